/*
 * Checks SystemHelper first on its own, against the global flags in GameState, and then through
 * start-up with the save objects and a scene. Start-up is Init followed by ticks: the first Tick
 * loads the save objects, and a later one seeds progression and hands the saved options to the
 * scene once the main save data is loaded. The flags, the save objects and the scene pointer are
 * globals, so what one test leaves in them is what the next one meets.
 */
#include "system/SystemHelper.h"

#include <gtest/gtest.h>

#include "include_Z/Scene/Scene.h"
#include "system/ButtonConfigSaveData.h"
#include "system/GameState.h"
#include "system/GameStateCommandLine.h"
#include "system/PermissionMgr.h"
#include "system/VFS.h"
#include "system/VideoSettingsSaveData.h"
#include "tests/system/InstallTree.h"
#include "tests/system/SaveDataFixture.h"

namespace {

TEST(SystemHelper, InvitesArePendingUntilForgotten) {
    SystemHelper helper;
    EXPECT_FALSE(helper.GetHasInvite());
    helper.SetInvite(0x1234);
    EXPECT_TRUE(helper.GetHasInvite());
    EXPECT_EQ(helper.mInviteLobby, 0x1234u);
    // Forgetting clears the lobby along with the pending state, so an old lobby id cannot be read
    // afterwards.
    helper.ForgetHasInvite();
    EXPECT_FALSE(helper.GetHasInvite());
    EXPECT_EQ(helper.mInviteLobby, 0u);
    // A fake invite is pending too, although no lobby is passed in.
    helper.RecvFakeInvite();
    EXPECT_TRUE(helper.GetHasInvite());
}

TEST(SystemHelper, UnfocusedWindowCountsOnlyWithTheOldBehaviour) {
    struct Case {
        bool focus, minimized, overlay, ignoreFocus, open;
    };
    // The overlay alone counts as open UI, whatever the other flags say. A window that is
    // unfocused or minimized counts only while bIgnoreFocusState is false: {false, false, false,
    // false} is open, and the same window with ignoreFocus true is not.
    const Case cases[] = {
        {true, false, false, true, false},  {true, false, true, true, true},
        {true, false, true, false, true},   {false, false, false, true, false},
        {false, false, false, false, true}, {true, true, false, false, true},
        {true, true, false, true, false},
    };
    SystemHelper helper;
    for (const Case& c : cases) {
        GameState::bWindowHasFocus = c.focus;
        GameState::bWindowIsMinimized = c.minimized;
        GameState::bIgnoreFocusState = c.ignoreFocus;
        helper.SetOverlayActive(c.overlay);
        EXPECT_EQ(helper.IsSysUIOpen(), c.open)
            << c.focus << c.minimized << c.overlay << c.ignoreFocus;
    }
    // The flags outlive this test, so they are set to a focused, unminimized window whose focus is
    // ignored.
    GameState::bWindowHasFocus = true;
    GameState::bWindowIsMinimized = false;
    GameState::bIgnoreFocusState = true;
}

TEST(SystemHelper, QuitGameRequestsShutdown) {
    SystemHelper helper;
    // Cleared first, so that a true value afterwards can only come from QuitGame.
    GameState::ShutdownRequest = false;
    helper.QuitGame();
    EXPECT_TRUE(GameState::ShutdownRequest);
    GameState::ShutdownRequest = false;
}

TEST(SystemHelper, PlatformAnswersAreConstantHere) {
    SystemHelper helper;
    EXPECT_TRUE(helper.ReadyToPlay(false));
    EXPECT_FALSE(helper.IsOffline());
    EXPECT_TRUE(helper.IsLoggedIn());
    EXPECT_TRUE(helper.IsConnectedToService());
    EXPECT_FALSE(helper.IsBannedFromOnline());
    EXPECT_TRUE(helper.VerifyCanPlayOnline(0, true));
    EXPECT_TRUE(helper.VerifyCanViewLeaderboards());
    // Starting from false shows that neither the disconnect notices nor a presence change asks the
    // game to quit.
    GameState::ShutdownRequest = false;
    helper.ShowPeerDisconnectNotif();
    helper.ShowMothershipDisconnectNotif();
    helper.SetPresence(SystemHelper::PresenceMode{4});
    EXPECT_FALSE(GameState::ShutdownRequest);
}

// Zero and positive results are no error, even with the last argument true. A negative one returns
// true when that argument is false and ends the process when it is true; the death check runs that
// call in a child process, so the test itself goes on.
TEST(SystemHelper, NegativePlatformResultsAreReported) {
    EXPECT_FALSE(CheckSysErrorImpl(0, "Call", "file.cpp", 1, true));
    EXPECT_FALSE(CheckSysErrorImpl(5, "Call", "file.cpp", 1, false));
    EXPECT_TRUE(CheckSysErrorImpl(-3, "Call", "file.cpp", 1, false));
    EXPECT_DEATH(CheckSysErrorImpl(-3, "Call", "file.cpp", 1, true), "");
}

// Start-up over the first frame updates with the game's own three save objects, a scene and the
// platform either running or failed.
class SystemHelperStartUp : public SaveDataFixture {
protected:
    void SetUp() override {
        SaveDataFixture::SetUp();
        GameState::pScene = &mScene;
    }
    // The global pointer is dropped while mScene still exists, since the fixture's members are
    // destroyed only after TearDown.
    void TearDown() override {
        GameState::pScene = nullptr;
        SaveDataFixture::TearDown();
    }

    Scene mScene;
    SystemHelper mHelper;
};

TEST_F(SystemHelperStartUp, LoadsSaveDataOnTheFirstTickAndOptionsOnTheSecond) {
    {
        // An earlier run's save file, written by an object that is gone before start-up begins.
        // The prefix of a value gives its type: "S_saved" reaches the scene as the string "saved"
        // and "I_5" as the integer 5.
        SaveData earlier;
        Start(&earlier, false);
        earlier.Set("OPT_STR_NAME", "S_saved");
        earlier.Set("OPT_INT_ROUNDS", "I_5");
        ASSERT_TRUE(earlier.Save());
    }
    mHelper.Init();
    mHelper.Tick();
    // One tick loads all three save objects, but the scene gets its options only on the next.
    EXPECT_FALSE(mHelper.AreOptionsLoaded());
    EXPECT_EQ(theSaveData.mInitState, 1);
    EXPECT_TRUE(theSaveData.mLoaded);
    EXPECT_TRUE(theVideoSettingsSaveData.mLoaded);
    EXPECT_TRUE(theButtonConfigSaveData.mLoaded);
    EXPECT_EQ(theSaveData.GetSaveFilePath(), MainPath());
    // The button file is new: written from the defaults, "BUILD" repaired in memory.
    EXPECT_TRUE(Exists(UserDir() + "/buttonsettings.bin"));
    EXPECT_EQ(theButtonConfigSaveData.Get("BUILD"), SaveData::kBuildTag);
    EXPECT_EQ(Decode(Read(UserDir() + "/buttonsettings.bin")).count("BUILD"), 0u);
    EXPECT_EQ(Decode(Read(UserDir() + "/buttonsettings.bin")).count("FirstOption"), 1u);
    // The main file existed, so its backups rotated once.
    EXPECT_EQ(Read(BackupPath(1)), Read(MainPath()));
    std::string name;
    // The save already holds the name here, so a failed lookup shows that the scene has not been
    // given it yet.
    EXPECT_FALSE(mScene.mGameOptions.GetOptionString("OPT_STR_NAME", &name));

    mHelper.Tick();
    EXPECT_TRUE(mHelper.AreOptionsLoaded());
    EXPECT_TRUE(mScene.mGameOptions.GetOptionString("OPT_STR_NAME", &name));
    EXPECT_EQ(name, "saved");
    int32_t rounds = 0;
    EXPECT_TRUE(mScene.mGameOptions.GetOptionInt("OPT_INT_ROUNDS", &rounds));
    EXPECT_EQ(rounds, 5);

    // The scene now differs from the save. A third tick must neither copy the saved name back over
    // "changed" nor write the file again, so the file's bytes are compared too.
    mScene.mGameOptions.SetOptionString("OPT_STR_NAME", "changed");
    const std::string before = Read(MainPath());
    mHelper.Tick();
    EXPECT_TRUE(mHelper.AreOptionsLoaded());
    EXPECT_TRUE(mScene.mGameOptions.GetOptionString("OPT_STR_NAME", &name));
    EXPECT_EQ(name, "changed");
    EXPECT_EQ(Read(MainPath()), before);
}

TEST_F(SystemHelperStartUp, SecondTickSeedsProgressionBeforeTheOptions) {
    {
        SaveData earlier;
        Start(&earlier, false);
        earlier.Set("Kept", "player");
        ASSERT_TRUE(earlier.Save());
    }
    TempDir install;
    InstallTree tree(install.path());
    // "Fresh" is missing from the save and takes the seed's 1, while "Kept" already holds "player"
    // and must not become 9.
    tree.SetSeedFile(install.write("ProgressionInit.txt", "Fresh = 1\nKept = 9\n"));
    // The seed file has to be written and named before the tree is signed, and the signatures
    // handed over before the ticks, because seeding accepts only a file that verifies.
    tree.Sign();
    mHelper.Init();
    theVFS.Initialize(install.path());
    thePermissionMgr.InitHashes(tree.Signatures());

    mHelper.Tick();
    // Seeding waits for the second tick, after the save is loaded; otherwise there would be no
    // telling which keys the player already has.
    EXPECT_EQ(theSaveData.Get("Fresh"), "");
    mHelper.Tick();
    EXPECT_EQ(theSaveData.Get("Fresh"), "1");
    EXPECT_EQ(theSaveData.Get("Kept"), "player");
    // The seeded value is on disk as well, not just in memory.
    EXPECT_EQ(Decode(Read(MainPath())).at("Fresh"), "1");
    // Both globals are set back from the temporary install before it goes out of scope.
    theVFS.Initialize();
    thePermissionMgr.InitHashes();
}

TEST_F(SystemHelperStartUp, CompletesWhenThePlatformFailsToStart) {
    // The running platform is shut down first, so that the next start is a real attempt and can be
    // made to fail.
    SteamAPI_Shutdown();
    PlatformTest::SetInitFails(true);
    ASSERT_FALSE(SteamAPI_Init());
    mHelper.Init();
    mHelper.Tick();
    // Saving is switched off, but start-up still takes its usual two ticks and finishes, so the
    // game is not held up.
    EXPECT_FALSE(theSaveData.mSaveEnabled);
    EXPECT_FALSE(mHelper.AreOptionsLoaded());
    mHelper.Tick();
    EXPECT_TRUE(mHelper.AreOptionsLoaded());
    // Without a user nothing may be written: files would be unreadable under a real user's key.
    EXPECT_FALSE(Exists(mSaves.file("savedata.bin")));
    EXPECT_FALSE(Exists(mSaves.file("buttonsettings.bin")));
}

TEST_F(SystemHelperStartUp, OptionsWaitWhileTheMainSaveDataIsNotReady) {
    mHelper.Init();
    mHelper.Tick();
    // Clearing the flag after the first tick stands for a load still under way. The options step
    // is tried again on later ticks, so it completes on the first one that finds the flag true.
    theSaveData.mLoaded = false;
    mHelper.Tick();
    EXPECT_FALSE(mHelper.AreOptionsLoaded());
    theSaveData.mLoaded = true;
    mHelper.Tick();
    EXPECT_TRUE(mHelper.AreOptionsLoaded());
}

// The overlay's report arrives through the platform's callbacks, which are delivered when
// SteamAPI_RunCallbacks runs. It reaches the global theSystemHelper, not the fixture's mHelper, so
// the global is the one checked.
TEST_F(SystemHelperStartUp, OverlayReportsReachIsSysUIOpen) {
    ASSERT_TRUE(PlatformTest::InjectOverlayActivated(true));
    SteamAPI_RunCallbacks();
    EXPECT_TRUE(theSystemHelper.IsSysUIOpen());
    ASSERT_TRUE(PlatformTest::InjectOverlayActivated(false));
    SteamAPI_RunCallbacks();
    EXPECT_FALSE(theSystemHelper.IsSysUIOpen());
}

}  // namespace
