#pragma once
// The stage choice of the character-select screen: one cursor over the scene's stage list plus
// Random (index = list size), shared by both players. A forward or back direction steps (player
// 2's direction wins), a held combination of two or more attack buttons jumps to the stage bound
// to that combination, and releasing the buttons of a press confirms once both teams are
// complete. A locked stage (its save-data value is not "U") is refused unless a fight file set
// it; Random draws among the unlocked stages. No UI: the screen reads the index and the flags.
// Main thread only.

#include <functional>
#include <string>

#include "include_Z/Character/ZInput.h"

class WorldList;
class ZRNG;

class StageChoice final {
public:
    struct Links {
        WorldList* worlds = nullptr;  // must outlive this object
        ZRNG* rng = nullptr;
        std::function<std::string(const std::string& key)> saveValue;
        bool online = false;
        bool localIsPlayer1 = true;
    };

    explicit StageChoice(const Links& links) : mLinks(links) {}

    // The stage view has opened: no press yet.
    void Open();
    // One frame with both players' inputs; true on the frame the stage is accepted (the screen
    // then plays the stage view's outro and goes to the fight).
    bool Choose(const ZInput inputs[2], bool fightersComplete);
    // The stage is settled before the choice (a fight file set it).
    void SetSettled(bool settled) { mSettled = settled; }
    // Online player 2: player 1 confirmed the stage this machine now shows.
    void Follow(bool random) {
        mSettled = mStageChosen = true;
        mRandomStage = random;
    }
    // The online stage countdown ran out.
    void SetAutoConfirm(bool on) { mAutoConfirm = on; }

    bool IsStageChosen() const { return mStageChosen; }
    bool IsRandomStage() const { return mRandomStage; }
    bool IsSettled() const { return mSettled; }
    int Presses() const { return mPressCounter; }
    // The combination bound to the current stage (0 for Random), for the button indicators.
    int CurrentCombination() const;
    // Whether a real stage is locked.
    bool IsLocked(int index) const;

private:
    int StepDirection(const ZInput inputs[2]) const;

    Links mLinks;
    int mPressCounter = 0;
    int mPresser = -1;
    int mCombination = 0;
    bool mStepLatch = false;
    bool mSettled = false;
    bool mStageChosen = false;
    bool mRandomStage = true;
    bool mAutoConfirm = false;
};
