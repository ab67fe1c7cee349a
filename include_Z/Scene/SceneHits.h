#pragma once
// Who hits whom in one running fight frame. The box test is the fighter's (ZSprite::hasHit); this
// component of the scene fixes the order (ascending GUID, so the lower GUID wins a tie), one
// landing hit per victim, the pairs a shield object blocks, the sparks, and the bookkeeping after
// a hit. The scene owns it and outlives it; its scratch lists are reserved once. Main thread only.

#include <utility>
#include <vector>

#include "include_Z/Fighter/ZSprite.h"

class Scene;

class SceneHits final {
public:
    explicit SceneHits(Scene* scene) : mScene(scene) {}
    SceneHits(const SceneHits&) = delete;
    SceneHits& operator=(const SceneHits&) = delete;

    // Hit detection and processing of one running frame: shields, strikes, then throws.
    void ProcessHits();
    // True when the hit counts; `blockedPairs` are (attacker, victim) pairs a shield stopped.
    bool CheckAndProcessAHit(ZSprite* attacker, ZSprite* victim, ZSprite::HitCheckEnum kind,
                             const std::vector<std::pair<ZSprite*, ZSprite*>>& blockedPairs);
    void DoStuffAfterAHit(ZSprite* attacker, ZSprite* victim);
    // After hit processing: a side's assist-used flag clears once the other side is out of
    // its combo.
    void ResetAssistUsedAfterHits();
    // Victims hit by a strike this frame.
    const std::vector<ZSprite*>& HitThisFrame() const { return mHitThisFrame; }

private:
    // The side (0 or 1) whose character slots hold `s`, -1 when none does.
    int SideOfCharacter(const ZSprite* s) const;

    Scene* mScene;
    std::vector<ZSprite*> mHitTestList;
    std::vector<ZSprite*> mHitThisFrame;
    std::vector<std::pair<ZSprite*, ZSprite*>> mBlockedPairs;
};
