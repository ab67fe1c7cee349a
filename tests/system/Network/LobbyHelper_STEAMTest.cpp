// The lobby helpers on the running platform's own callback pump where no service is needed: no
// lobby, requests the platform refuses at once, the spectators' packets, the host's messages
// handed in decoded, data updates, the protocol text.

#include "system/Network/LobbyHelper_STEAM.h"

#include <gtest/gtest.h>

#include "platform/PlatformTestApi.h"
#include "platform/steam_api.h"
#include "system/BuildStrings.h"
#include "system/Network/SocialLobbyHelper_STEAM.h"
#include "tests/common/TempDir.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/system/Network/LobbyTestSupport.h"

using lobbytest::IdOf;
using lobbytest::TestHooks;
using lobbytest::TestOwner;

namespace {

// A started platform that reaches no service (nothing listens on port 1).
class LobbyHelperOffline : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        ASSERT_TRUE(SteamAPI_Init());
        LobbyHelper_STEAM::StaticFrameBegin(true);
        mOwner.helper = &mHelper;
    }
    CSteamID Self() const { return SteamUser()->GetSteamID(); }

    ScopedEnv mNoService{"VANTORELLE_PLATFORM", "127.0.0.1:1"};
    TestHooks mHooks;
    LobbyHelperHooks::Installation mInstall{&mHooks};
    TestOwner mOwner;
    SocialLobbyHelper_STEAM mHelper{&mOwner};
};

const CSteamID kSomeLobby(77, CSteamID::kLobbyInstanceFlag, k_EUniversePublic, k_EAccountTypeChat);

}  // namespace

TEST_F(LobbyHelperOffline, WithoutALobbyEveryLobbyQueryRefuses) {
    EXPECT_EQ(mHelper.GetMaxPlayersInLobby(), -1);
    EXPECT_EQ(mHelper.GetNumPlayersInLobby(), 0);
    EXPECT_FALSE(mHelper.SetJoinable(true));
    EXPECT_FALSE(mHelper.SetMaxPlayersInLobby(4));
    EXPECT_FALSE(mHelper.IsHostOfLobby());
    EXPECT_FALSE(mHelper.SendMessageToLobby("TEST", 4));
    EXPECT_FALSE(mHelper.InviteUserToLobby(CSteamID(IdOf(9))));
    EXPECT_EQ(mHelper.GetPlayerInfoByIndex(0), nullptr);
    EXPECT_EQ(mHelper.GetOpponentByIndex(0), nullptr);
    EXPECT_EQ(mHelper.GetRankedSeed(), 42);
    EXPECT_FALSE(mHelper.CopyLobbyLinkToClipboard());
    EXPECT_FALSE(mHelper.StartInviteUIForLobby());
    LobbyInfo_STEAM info(kSomeLobby);
    EXPECT_FALSE(mHelper.GetLobbyInfo(&info));
    EXPECT_EQ(info.GetLobbyId(), kSomeLobby);
    LobbyInfo* entry = nullptr;
    EXPECT_FALSE(mHelper.GetLobbyInfoByIndex(0, &entry));
    EXPECT_FALSE(mHelper.JoinLobbyBySearchIndex(0));

    // A user id is no lobby id: refused, and nothing changes.
    mHelper.SetCurrentStatus(LOBBY_STATUS_LIST_READY);
    EXPECT_FALSE(mHelper.JoinLobby(Self()));
    EXPECT_EQ(mHelper.GetCurrentStatus(), LOBBY_STATUS_LIST_READY);
    EXPECT_TRUE(mOwner.errors.empty());
}

TEST_F(LobbyHelperOffline, RequestsThePlatformRefusesFailAtOnceWithTheirCodes) {
    // Whether the platform refuses at once or its connection fails a moment later, the answer
    // comes without waiting for good.
    const auto settled = [&](LobbyHelperStatus pending) {
        return lobbytest::PumpUntil([&] { return mHelper.GetCurrentStatus() != pending; });
    };
    OptionsContainer options;
    mHelper.CreateLobby(options, 4, 0);
    ASSERT_TRUE(settled(LOBBY_STATUS_CREATING));
    EXPECT_EQ(mHelper.GetCurrentStatus(), LOBBY_STATUS_CREATE_FAILED);
    EXPECT_EQ(mOwner.mode, MATCHMAKING_MODE_SOCIAL);
    ASSERT_EQ(mOwner.errors, std::vector<std::string>{"ERROR_ROOM_CREATE"});
    EXPECT_TRUE(mHelper.IsLobbyHelperEnabled());

    mHelper.SearchForLobby(options);
    ASSERT_TRUE(settled(LOBBY_STATUS_SEARCHING));
    EXPECT_EQ(mHelper.GetCurrentStatus(), LOBBY_STATUS_SEARCH_FAILED);
    EXPECT_TRUE(mHelper.DidLobbySearchFail());
    EXPECT_EQ(mOwner.result, NetworkCommon::NETWORK_RESULT_FAILED);

    // The entry fails: "ERROR_JOINING", and the lobby screen hears it before the main menu.
    EXPECT_TRUE(mHelper.JoinLobby(kSomeLobby));
    ASSERT_TRUE(settled(LOBBY_STATUS_JOINING));
    EXPECT_TRUE(mHelper.DidJoinFail());
    EXPECT_EQ(mOwner.errors.back(), "ERROR_JOINING");
    const std::vector<std::pair<std::string, int>> expected = {{"Lobby", 29}, {"MainMenu", 29}};
    EXPECT_EQ(mHooks.viewMessages, expected);
    EXPECT_EQ(mHelper.GetLobbyId(), CSteamID());

    mHelper.Shutdown();
    EXPECT_EQ(mHelper.GetCurrentStatus(), LOBBY_STATUS_IDLE);
    EXPECT_FALSE(mHelper.IsLobbyHelperEnabled());
    EXPECT_TRUE(mHelper.GetErrorString().empty());
}

TEST_F(LobbyHelperOffline, WithoutThePlatformShutdownChangesNothing) {
    mHelper.EnableLobbyHelper();
    mHelper.SetCurrentStatus(LOBBY_STATUS_JOIN_FAILED);
    SteamAPI_Shutdown();
    LobbyHelper_STEAM::StaticFrameBegin(false);
    EXPECT_FALSE(LobbyHelper_STEAM::CheckForSteam());
    mHelper.Shutdown();
    EXPECT_EQ(mHelper.GetCurrentStatus(), LOBBY_STATUS_JOIN_FAILED);
    EXPECT_TRUE(mHelper.IsLobbyHelperEnabled());
}

TEST_F(LobbyHelperOffline, SpectatorTableComesOnlyFromTheTargetAndOnlyOnce) {
    const CSteamID player1(IdOf(501));
    const CSteamID player2(IdOf(502));
    SpectateInfo_STEAM watch;
    watch.spectator = Self().ConvertToUint64();
    watch.player1 = player1.ConvertToUint64();
    watch.player2 = player2.ConvertToUint64();
    watch.watchesPlayer1 = false;
    watch.seed = 99;
    EXPECT_TRUE(mHelper.HandleSpectateInfo(&watch));
    EXPECT_TRUE(mHelper.IsSpectating());
    EXPECT_EQ(mHelper.GetSpectateTarget(), player2);
    EXPECT_EQ(mHelper.GetMatchSeed(), 99);
    // Neither player's "InGame" can be read: the match cannot be followed.
    EXPECT_FALSE(mHelper.CheckSpectatingValid());

    SpectatorCharSelect_STEAM table;
    table.table[0][0].mState = 5;
    table.table[0][0].mCharacterIndex = 2;
    table.table[0][1].mState = 0;  // empty slot: no file even with an index
    table.table[0][1].mCharacterIndex = 3;
    table.table[3][2].mState = 5;
    table.table[3][2].mCharacterIndex = 99;  // no such character
    table.stageIndex = 4;
    const auto bytes = table.Encode();
    SpectatorCharSelect_STEAM other = table;
    other.stageIndex = 8;
    const auto otherBytes = other.Encode();

    // From a member who is not the target, even first: ignored; and without a lobby the sender
    // is nobody's member, so it is not held for later either.
    EXPECT_TRUE(mHelper.HandleP2PMessage(player1, otherBytes.data(), 440));
    EXPECT_FALSE(mHelper.WasSpectatorCharSelectInfoReceived());
    EXPECT_FALSE(mHelper.GetEarlyCharSelectSender().IsValid());
    // Short, or not a table at all.
    EXPECT_TRUE(mHelper.HandleP2PMessage(player2, bytes.data(), 439));
    EXPECT_FALSE(mHelper.WasSpectatorCharSelectInfoReceived());
    EXPECT_FALSE(mHelper.HandleP2PMessage(player2, "SPC", 3));
    EXPECT_FALSE(mHelper.HandleP2PMessage(player2, "TEST", 4));

    EXPECT_TRUE(mHelper.HandleP2PMessage(player2, bytes.data(), 440));
    ASSERT_TRUE(mHelper.WasSpectatorCharSelectInfoReceived());
    EXPECT_TRUE(mHelper.HandleP2PMessage(player2, otherBytes.data(), 440));
    int stage = -1;
    ASSERT_TRUE(mHelper.GetSpectatorWorldIndex(stage));
    EXPECT_EQ(stage, 4);
    LobbyCharSelectInfo slot;
    ASSERT_TRUE(mHelper.GetSpectatorCharSelectInfo(0, 0, slot));
    EXPECT_EQ(slot.mCharacterFile, &mHooks.characterFiles[2]);
    ASSERT_TRUE(mHelper.GetSpectatorCharSelectInfo(0, 1, slot));
    EXPECT_EQ(slot.mCharacterFile, nullptr);
    ASSERT_TRUE(mHelper.GetSpectatorCharSelectInfo(3, 2, slot));
    EXPECT_EQ(slot.mCharacterFile, nullptr);
    EXPECT_FALSE(mHelper.GetSpectatorCharSelectInfo(4, 0, slot));
    EXPECT_FALSE(mHelper.GetSpectatorCharSelectInfo(0, -1, slot));

    char text[32] = {};
    int a = 7;
    int b = 8;
    ASSERT_TRUE(mHelper.GetSpectatorTargetConnectionInformation(text, a, b));
    EXPECT_EQ(std::string(text), std::to_string(player2.ConvertToUint64()));
    EXPECT_EQ(a + b, 15);

    mHelper.ResetMatchInfo();
    EXPECT_FALSE(mHelper.IsSpectating());
    EXPECT_FALSE(mHelper.WasSpectatorCharSelectInfoReceived());
    EXPECT_FALSE(mHelper.GetSpectatorWorldIndex(stage));
}

TEST_F(LobbyHelperOffline, HostMessagesNamingThisPlayerSetTheMatchUp) {
    const CSteamID host(IdOf(601));
    mOwner.unknown[host.ConvertToUint64()] = true;
    MatchInfo_STEAM info;
    info.seed = 1234;
    info.player1 = host.ConvertToUint64();
    info.player2 = Self().ConvertToUint64();
    mHelper.HandleMatchInfo(&info);
    EXPECT_TRUE(mHelper.WasMatchInfoReceived());
    EXPECT_FALSE(mHelper.IsPlayerOne());
    EXPECT_EQ(mHelper.GetMatchSeed(), 1234);
    EXPECT_EQ(mHelper.GetCurrentOpponent_Steam(), host);
    // The user manager does not know the host: no record handed out.
    EXPECT_EQ(mHelper.GetCurrentOpponent(), nullptr);
    std::string name;
    mHelper.GetOpponentName(name);
    EXPECT_EQ(name, "Tester");
    EXPECT_EQ(mOwner.hostName, "Tester");
    EXPECT_EQ(mHooks.viewMessages, (std::vector<std::pair<std::string, int>>{{"Lobby", 27}}));
    mHelper.InitiateGame();
    EXPECT_EQ(mOwner.matchesStarted, 1);

    // A kick for somebody else changes nothing; one for this player tells the screens.
    LobbyKick_STEAM kick;
    kick.target = host.ConvertToUint64();
    mHelper.HandleKickMsg(&kick);
    EXPECT_FALSE(mHooks.kicked);
    kick.target = Self().ConvertToUint64();
    mHelper.HandleKickMsg(&kick);
    EXPECT_TRUE(mHooks.kicked);
    const std::vector<std::pair<std::string, int>> expected = {
        {"Lobby", 27}, {"Lobby", 32}, {"MainMenu", 32}};
    EXPECT_EQ(mHooks.viewMessages, expected);

    // Spectate info for other players: the watched player 1 lists its spectator; a side that
    // does not match this player is ignored.
    SpectateInfo_STEAM watch;
    watch.spectator = IdOf(603);
    watch.player1 = Self().ConvertToUint64();
    watch.player2 = host.ConvertToUint64();
    watch.watchesPlayer1 = false;
    EXPECT_FALSE(mHelper.HandleSpectateInfo(&watch));
    EXPECT_EQ(mHelper.GetNumSpectators(), 0);
    watch.watchesPlayer1 = true;
    EXPECT_FALSE(mHelper.HandleSpectateInfo(&watch));
    EXPECT_FALSE(mHelper.HandleSpectateInfo(&watch));
    EXPECT_EQ(mHelper.GetNumSpectators(), 2);
}

TEST_F(LobbyHelperOffline, DataUpdatesMarkTheDataDirtyOnlyOnSuccess) {
    LobbyDataUpdate_t update;
    update.m_ulSteamIDLobby = kSomeLobby.ConvertToUint64();
    update.m_ulSteamIDMember = kSomeLobby.ConvertToUint64();
    update.m_bSuccess = 0;
    ASSERT_TRUE(PlatformTest::PostCallback(LobbyDataUpdate_t::kCallbackId, &update, sizeof update));
    SteamAPI_RunCallbacks();
    EXPECT_FALSE(mHelper.IsLobbyDataDirty());
    update.m_bSuccess = 1;
    ASSERT_TRUE(PlatformTest::PostCallback(LobbyDataUpdate_t::kCallbackId, &update, sizeof update));
    SteamAPI_RunCallbacks();
    EXPECT_TRUE(mHelper.IsLobbyDataDirty());
    EXPECT_FALSE(mHelper.IsLobbyListDirty());
}

TEST_F(LobbyHelperOffline, ProtocolIsTheBuildStringAndBetaMarksItself) {
    EXPECT_EQ(GetMatchmakerProtocolName(), "RETAIL-3.3.14");
    mHooks.beta = true;
    EXPECT_EQ(GetMatchmakerProtocolName(), std::string(GetBuildString(true)) + "-Beta");
}

TEST(LobbyInfo_STEAM, KeepsTheFirst63BytesOfAValue) {
    LobbyInfo_STEAM info;
    EXPECT_EQ(info.GetMetadataOptionsContainer().EntryCount(), 0u);
    info.SetMetadataString("LobbyName", std::string(70, 'n'));
    std::string value;
    ASSERT_TRUE(info.GetMetadataString("LobbyName", value));
    EXPECT_EQ(value, std::string(63, 'n'));
    int number = 5;
    EXPECT_FALSE(info.GetMetadataInt("RandSeed", number));
    EXPECT_EQ(number, 5);
}

namespace {

// A started platform on a real service of its own, and a social helper in a lobby it created.
class LobbyHelperOnService : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        ASSERT_NE(mService.Port(), 0) << "platformd did not start";
        ASSERT_TRUE(SteamAPI_Init());
        OptionsContainer options;
        options.SetOptionString("LobbyRegion", "Local");
        options.SetOptionString("LobbyMyRegion", "EU");
        options.SetOptionString("LobbySkill", "Any");
        options.SetOptionInt("LobbyType_TrainingOrNot", LOBBY_TYPE_QUARTERS);
        options.SetOptionInt("LobbyName", 3);
        options.SetOptionInt("LobbySize", 6);
        options.SetOptionInt("LobbyPrivateSize", 0);
        mGame.helper.CreateLobby(options, 6, 0);
        ASSERT_TRUE(
            mGame.Pump([&] { return mGame.helper.GetCurrentStatus() != LOBBY_STATUS_CREATING; }));
        ASSERT_TRUE(mGame.helper.DidJoinSucceed());
    }
    UserId& Self() { return *mGame.owner.FindUser(SteamUser()->GetSteamID()); }

    PlatformServiceProcess mService;
    ScopedEnv mAddress{"VANTORELLE_PLATFORM", mService.Address().c_str()};
    lobbytest::GameOf<SocialLobbyHelper_STEAM> mGame;
};

}  // namespace

TEST_F(LobbyHelperOnService, EntryIntoALobbyThatIsGoneReportsItsCode) {
    SocialLobbyHelper_STEAM& helper = mGame.helper;
    ASSERT_TRUE(helper.SendMessageToLobby("TEST", 4));
    ASSERT_TRUE(mGame.Pump([&] { return helper.HaveMessagesToRetrieve(); }));
    mGame.hooks.viewMessages.clear();
    // Joining leaves the current lobby first: its queue goes with it.
    ASSERT_TRUE(helper.JoinLobby(kSomeLobby));
    EXPECT_FALSE(helper.HaveMessagesToRetrieve());
    EXPECT_EQ(helper.GetCurrentStatus(), LOBBY_STATUS_JOINING);
    ASSERT_TRUE(mGame.Pump([&] { return helper.GetCurrentStatus() != LOBBY_STATUS_JOINING; }));
    EXPECT_TRUE(helper.DidJoinFail());
    ASSERT_FALSE(mGame.owner.errors.empty());
    EXPECT_EQ(mGame.owner.errors.back(), "ERROR_JOINING");
    const std::vector<std::pair<std::string, int>> expected = {{"Lobby", 29}, {"MainMenu", 29}};
    EXPECT_EQ(mGame.hooks.viewMessages, expected);
}

TEST_F(LobbyHelperOnService, AvatarsLoadOnceASecondAndNeverDuringAFight) {
    SocialLobbyHelper_STEAM& helper = mGame.helper;
    // The creation's pass and the platform's callbacks make the texture.
    ASSERT_TRUE(mGame.Pump([&] { return Self().GetAvatarTextureIndex() > 1000; }));
    const int handle = Self().GetAvatarImageHandle();
    EXPECT_EQ(Self().GetAvatarTextureIndex(), 1000 + handle);

    // A handle of 2 is asked again by the next pass, which waits for the end of the fight.
    Self().SetAvatarImageHandle(2);
    Self().SetAvatarTextureIndex(0);
    mGame.hooks.ticks += 1001;
    for (int state = 2; state <= 6; ++state) {
        mGame.hooks.sceneState = state;
        helper.Update();
        EXPECT_EQ(Self().GetAvatarImageHandle(), 2) << "scene state " << state;
    }
    mGame.hooks.sceneState = 0;
    helper.Update();
    EXPECT_EQ(Self().GetAvatarImageHandle(), handle);
    EXPECT_EQ(Self().GetAvatarTextureIndex(), 1000 + handle);
    EXPECT_TRUE(helper.IsLobbyDataDirty());

    // The period started again: no pass before another second.
    Self().SetAvatarImageHandle(2);
    mGame.hooks.ticks += 1000;
    helper.Update();
    EXPECT_EQ(Self().GetAvatarImageHandle(), 2);
    mGame.hooks.ticks += 1;
    helper.Update();
    EXPECT_EQ(Self().GetAvatarImageHandle(), handle);
}

TEST_F(LobbyHelperOnService, TheCreatorsLobbyCarriesItsDataAndLink) {
    SocialLobbyHelper_STEAM& helper = mGame.helper;
    EXPECT_TRUE(helper.IsHostOfLobby(&Self()));
    EXPECT_TRUE(helper.IsUserInLobby(Self()));
    EXPECT_EQ(helper.GetMaxPlayersInLobby(), 6);
    EXPECT_TRUE(helper.SetJoinable(true));
    helper.AccessLobbyInfo();
    EXPECT_EQ(helper.GetLobbyType(), LOBBY_TYPE_QUARTERS);
    EXPECT_EQ(helper.GetRankedSeed(), 42);  // a social lobby carries no seed
    // Values are decimal text; one that is not a number, or not a lobby type, changes nothing.
    struct Case {
        const char* seed;
        int expectedSeed;
        const char* type;
        LobbyType expectedType;
    };
    const Case cases[] = {{"0123", 123, "1", LOBBY_TYPE_ALL_PLAY},
                          {"12x", 42, "7", LOBBY_TYPE_ALL_PLAY},
                          {"-5", -5, "3", LOBBY_TYPE_TRAINING},
                          {"99999999999", 42, "-1", LOBBY_TYPE_TRAINING}};
    for (const Case& c : cases) {
        ASSERT_TRUE(helper.SetStringOnLobbyMetadata("RandSeed", c.seed));
        ASSERT_TRUE(helper.SetStringOnLobbyMetadata("LobbyType_TrainingOrNot", c.type));
        helper.AccessLobbyInfo();
        EXPECT_EQ(helper.GetRankedSeed(), c.expectedSeed) << c.seed;
        EXPECT_EQ(helper.GetLobbyType(), c.expectedType) << c.type;
    }
    // This platform's application id is 0, so there is no link to copy.
    EXPECT_FALSE(helper.CopyLobbyLinkToClipboard());
    EXPECT_TRUE(mGame.hooks.clipboard.empty());
    EXPECT_EQ(
        SocialLobbyHelper_STEAM::FormatLobbyLink(480, 109775240917090305ull, 76561197960265729ull),
        "steam://joinlobby/480/109775240917090305/76561197960265729");
    // The owner's data writers: a value missing from the options ends the lobby.
    EXPECT_FALSE(helper.SetIntFromOptionsOnLobbyMetadata("NoSuchOption"));
    EXPECT_EQ(helper.GetCurrentStatus(), LOBBY_STATUS_CREATE_FAILED);
    EXPECT_EQ(mGame.owner.errors.back(), "ERROR_ROOM_CREATE");
    EXPECT_FALSE(helper.GetLobbyId().IsValid());
    EXPECT_FALSE(helper.SetStringOnLobbyMetadata("Note", "x"));
}

namespace {

// Waits for the answer of one lobby-list request of its own.
class ListWaiter final {
public:
    void OnList(LobbyMatchList_t*, bool) { done = true; }
    CCallResult<ListWaiter, LobbyMatchList_t> result;
    bool done = false;
};

}  // namespace

TEST_F(LobbyHelperOnService, AnEntryAnswerAfterShutdownIsIgnored) {
    SocialLobbyHelper_STEAM& helper = mGame.helper;
    mGame.hooks.viewMessages.clear();
    ASSERT_TRUE(helper.JoinLobby(kSomeLobby));
    helper.Shutdown();
    // The service answers in order: once a later request is answered, so is the entry.
    ListWaiter waiter;
    waiter.result.Set(SteamMatchmaking()->RequestLobbyList(), &waiter, &ListWaiter::OnList);
    ASSERT_TRUE(lobbytest::PumpUntil([&] { return waiter.done; }));
    EXPECT_EQ(helper.GetCurrentStatus(), LOBBY_STATUS_IDLE);
    EXPECT_TRUE(mGame.hooks.viewMessages.empty());
    EXPECT_TRUE(mGame.owner.errors.empty());
}
