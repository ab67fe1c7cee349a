#pragma once
// Hit sparks: every effect of the fight that is not a fighter (hit and block sparks, announcer
// cuts, pause flashes, level-ups) is a fight object copied from the scene's hit-spark template.
// What it shows is the spark definition's own logic, steered by five slots written here. A
// component of the scene, which owns it and outlives it. Main thread only.

#include <array>
#include <cstdint>

#include "system/int_point_struct.h"

class Scene;
class ZSprite;

class SceneHitSparks final {
public:
    explicit SceneHitSparks(Scene* scene) : mScene(scene) {}
    SceneHitSparks(const SceneHitSparks&) = delete;
    SceneHitSparks& operator=(const SceneHitSparks&) = delete;

    // A new spark object from the template, null while sparks are disallowed
    // (Scene::bDisallowNewHitsparks) or the fight list is full. Infinite level a, kind b, event c
    // (a float's value or a hash's bits), stun fraction d. A negative channel becomes -10.
    ZSprite* CreateNewHitSpark(int_point_struct point, int channel, bool facingRight, float a,
                               float b, float c, float d = 0.0f);
    ZSprite* CreateNewHitSpark(int_point_struct point, int channel, bool facingRight, float a,
                               float b, unsigned c, float d = 0.0f);
    // The scene's own announcer, pause and result sparks: the event hash only, channel -10.
    ZSprite* CreateNewHitSpark(int_point_struct point, int channel, bool facingRight,
                               uint32_t event);
    // The same, with the slot-op random seed kept, so a pause never changes the fight.
    ZSprite* CreateSeedNeutralSpark(int_point_struct point, uint32_t event);
    // After the object update: a spark for each point whose meter level rose, and for each
    // point whose counter-hit palette timer rose (values before the update; -1 none).
    void CreateLevelUpSparks(const std::array<int, 2>& levelsBefore);
    void CreateCounterHitSparks(const std::array<int, 2>& timersBefore);
    // The values those two compare: each point's meter level and counter-hit timer now.
    std::array<int, 2> PointMeterLevels() const;
    std::array<int, 2> PointCounterHitTimers() const;

private:
    Scene* mScene;
};
