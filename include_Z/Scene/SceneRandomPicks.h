#pragma once
// Random characters and colours for fight files, challenges and character select's random pick,
// drawn from the offline generator so they never touch the fight's random state. A component of
// the scene, which owns it and outlives it; it reads the scene's character select. Main thread
// only.

#include "include_Z/Scene/CharSelect.h"

class Scene;
class ZRNG;

class SceneRandomPicks final {
public:
    explicit SceneRandomPicks(Scene* scene) : mScene(scene) {}
    SceneRandomPicks(const SceneRandomPicks&) = delete;
    SceneRandomPicks& operator=(const SceneRandomPicks&) = delete;

    // Fills the record of `side` and `slot` in `teams` (sides of three records) with a random
    // shown character that no used record of that side (the record itself included) holds, a
    // random assist from its list and a random colour, and marks it chosen. characterIndex is -1,
    // and the record left as it was, when the side and slot are out of range or no character can
    // be chosen.
    void MakeRandomCharacter(CharSelect::InfoStruct (*teams)[3], int& side, int& slot,
                             int& characterIndex);
    // A random permitted colour for the record, avoiding the colours that other sides' fixed
    // records of the scene's character select hold for the same character; when every colour
    // clashes the draw stands. Nothing happens for a record without a valid character.
    void PickRandomCharacterColor(CharSelect::InfoStruct (*teams)[3], int& side, int& slot);
    // The generator of every random choice away from the fight (menus, fight files, stage
    // picks), so those choices never touch the fight's random state. Seeded from the process
    // clock.
    static ZRNG& GetGlobalRNGForOfflineThings();

private:
    Scene* mScene;
};
