#pragma once
// One road test's game process state: the player's data folder (XDG_DATA_HOME) and saves in a
// temporary folder of its own, the build's package signatures and a fake frame clock. Start runs
// GameState::Init; the end of the object runs GameState::DeInit when Start succeeded, so a failed
// assertion leaves no game behind for the next test either. The online tests that start several
// processes set themselves up instead.

#include <string>

#include "system/DataSignatures.h"
#include "system/GameState.h"
#include "system/PermissionMgr.h"
#include "tests/common/TempDir.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/system/FakeFrameClock.h"
#include "tests/system/OwnSaves.h"

class RoadGame final {
public:
    RoadGame() : mUserData("XDG_DATA_HOME", mUser.path().c_str()), mSaves(mUser.path()) {
        thePermissionMgr.SetBuiltInSignatures(&BuiltInDataSignatures());
    }
    ~RoadGame() { Stop(); }
    RoadGame(const RoadGame&) = delete;
    RoadGame& operator=(const RoadGame&) = delete;

    // GameState::Init's answer.
    bool Start(const std::string& commandLine = "") {
        mStarted = GameState::Init(commandLine);
        return mStarted;
    }
    // GameState::DeInit, once; for a test that looks at what the game left behind.
    void Stop() {
        if (mStarted) {
            GameState::DeInit();
            mStarted = false;
        }
    }
    FakeFrameClock* Clock() { return &mClock; }
    // The player's data folder.
    const TempDir& User() const { return mUser; }

private:
    TempDir mUser;
    ScopedEnv mUserData;
    OwnSaves mSaves;
    FakeFrameClock mClock;
    bool mStarted = false;
};
