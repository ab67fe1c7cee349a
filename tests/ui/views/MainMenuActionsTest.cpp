/*
 * Feeds action words to MainMenuActions::Dispatch and compares the calls it makes on its host,
 * written as one string, so both the choice of effects and their order are checked. The host's
 * answers (connected, busy, opens) decide whether a word acts at all or how far it gets. A second
 * test builds the record for a new lobby from an option container, first empty and then filled, to
 * tell defaults from stored values.
 */
#include "ui/views/MainMenuActions.h"

#include <gtest/gtest.h>

#include "system/OptionsContainer.h"

namespace {

// Writes every call down; the answers are set per case.
class RecordingHost final : public MainMenuActions::Host {
public:
    // The defaults describe a connected, idle menu without gallery or replays, in which
    // ACT_EXTRAS_GALLERY and ACT_LOAD_REPLAY log nothing.
    bool connected = true;
    bool online = true;
    bool busy = false;
    bool gallery = false;
    bool replays = false;
    std::string log;

    void OpenSubscreen(const std::string& file) override { Add("sub " + file); }
    void OpenLobbyBrowser() override { Add("lobby"); }
    void CloseSubscreen() override { Add("close"); }
    // Answer of both AddView overloads. False plays a screen that fails to open; the attempt is
    // still logged, because Add runs before the return.
    bool opens = true;

    bool AddView(const std::string& view) override {
        Add("view " + view);
        return opens;
    }
    bool AddView(const std::string& view, const std::string& p) override {
        Add("view " + view + " " + p);
        return opens;
    }
    void StartMode(int fightType) override { Add("mode " + std::to_string(fightType)); }
    void LeaveFor(int fightType) override { Add("leave " + std::to_string(fightType)); }
    void OpenControllerRemap(int state, bool tournament) override {
        Add("remap " + std::to_string(state) + (tournament ? " t" : ""));
    }
    bool IsConnected(bool) override { return connected; }
    bool OnlineAllowed() override { return online; }
    bool LeaderboardsAllowed() override { return true; }
    bool ReplaysEnabled() override { return replays; }
    bool HasArtGallery() override { return gallery; }
    bool LobbyBusy() override { return busy; }
    void RunSpecial(const std::string& word) override { Add("special " + word); }
    void OpenAchievements() override { Add("achievements"); }
    void LoadReplay() override { Add("replay"); }
    void HandleInvite() override { Add("invite"); }
    void LobbySearch() override { Add("search"); }
    void LobbyCreate() override { Add("create"); }
    void SetBeta(bool beta) override { Add(beta ? "beta" : "release"); }
    void Quit() override { Add("quit"); }

private:
    // The separator goes only between calls, so a single call logs as "close" and two as "view
    // TrainingMode_TOC_New; leave 7", and an untouched host keeps an empty log.
    void Add(const std::string& call) { log += (log.empty() ? "" : "; ") + call; }
};

}  // namespace

TEST(MainMenuActions, WordsBecomeTheirEffects) {
    struct Case {
        const char* word;
        const char* log;
        bool connected;
        bool busy;
    };
    // An empty log means the word had no effect: ACT_BACK closes the subscreen on an idle host but
    // does nothing while the lobby is busy, ACT_LEADERBOARD_SUB needs a connection, and unknown or
    // empty words are dropped.
    const Case cases[] = {
        {"ACT_SP_SUB", "sub singlePlayer.ini", true, false},
        {"ACT_VS_SUB", "sub versusSTEAM.ini", true, false},
        {"ACT_HELP_SUB", "sub helpSTEAM.ini", true, false},
        {"ACT_LEADERBOARD_SUB", "sub leaderboardsSTEAM.ini", true, false},
        {"ACT_LEADERBOARD_SUB", "", false, false},
        {"ACT_ACHIEVEMENTS", "", false, false},
        {"ACT_ARCADE", "mode 5", true, false},
        {"ACT_STORY", "mode 4", true, false},
        {"ACT_PRACTICE", "mode 8", true, false},
        {"ACT_LOCAL_MP", "remap 18", true, false},
        {"ACT_LOCAL_MP_TOURNAMENT", "remap 18 t", true, false},
        {"ACT_CONTROLLERREMAP", "remap 20", true, false},
        {"ACT_HELPSCREEN", "view HelpScreen", true, false},
        {"ACT_OPTIONS", "view GameOptions", true, false},
        {"ACT_OPTIONS_SUB", "", true, false},
        {"ACT_TUTORIAL", "view TrainingMode_TOC_New; leave 7", true, false},
        {"ACT_CREDITSCONT", "view CreditsNormal credits_contrib_2013.ini; leave 10", true, false},
        {"ACT_EXTRAS_GALLERY", "", true, false},
        {"ACT_LOAD_REPLAY", "", true, false},
        {"ACT_BACK", "close", true, false},
        {"ACT_BACK", "", true, true},
        {"ACT_LOBBY_CREATE", "", true, true},
        {"ACT_ONLINE_RANKED_OPTIONS", "", false, false},
        {"ACT_ONLINE_RANKED", "special ACT_ONLINE_RANKED", true, false},
        {"ACT_START_ONLINE", "leave 1", true, false},
        {"ACT_EXIT", "quit", true, false},
        {"ACT_NOTHING", "", true, false},
        {"OPT_STR_SPDIFFICULTY", "", true, false},
        {"ACT_CHALLENGES", "view Challenges", true, false},
        {"", "", true, false},
    };
    for (const Case& c : cases) {
        // A fresh host per case starts with an empty log, so no call carries over.
        RecordingHost host;
        host.connected = c.connected;
        host.busy = c.busy;
        MainMenuActions::Dispatch(c.word, &host);
        EXPECT_EQ(host.log, c.log) << c.word;
    }
    // A screen that does not open keeps the menu: nothing leaves.
    RecordingHost missing;
    // ACT_TUTORIAL above logs its view and then a leave; here the refused view must be the whole
    // log.
    missing.opens = false;
    MainMenuActions::Dispatch("ACT_TRIALS", &missing);
    EXPECT_EQ(missing.log, "view TrainingMode_TOC_Trials");
}

TEST(MainMenuActions, ANewLobbyOpensFromTheStoredSettingsOrTheirDefaults) {
    // An empty container makes every field fall back, including the two whose default is not zero:
    // name number 31 and size 6.
    OptionsContainer none;
    const LobbyOption defaults = MainMenuActions::CreateLobbyRecord(none);
    EXPECT_TRUE(defaults.isHost);
    EXPECT_EQ(defaults.region, 0);
    EXPECT_EQ(defaults.skill, 0);
    EXPECT_EQ(defaults.lobbyType, 0);
    EXPECT_EQ(defaults.nameNumber, 31);
    EXPECT_EQ(defaults.lobbySize, 6);
    EXPECT_EQ(defaults.privateSize, 0);
    // What the lobby saved as its presets comes back.
    OptionsContainer stored;
    // Each value differs from its default above (size 8 against 6, name 4 against 31), so a key
    // that is not read shows up as a mismatch.
    stored.SetOptionInt("OPT_INT_LOBBY_OPTION_REGION", 2);
    stored.SetOptionInt("OPT_INT_LOBBY_OPTION_SKILL", 1);
    stored.SetOptionInt("OPT_INT_LOBBY_OPTION_TYPE", 3);
    stored.SetOptionInt("OPT_INT_LOBBY_OPTION_NAME", 4);
    stored.SetOptionInt("OPT_INT_LOBBY_OPTION_SIZE", 8);
    stored.SetOptionInt("OPT_INT_LOBBY_OPTION_PRIVATE_SIZE", 2);
    const LobbyOption chosen = MainMenuActions::CreateLobbyRecord(stored);
    EXPECT_TRUE(chosen.isHost);
    EXPECT_EQ(chosen.region, 2);
    EXPECT_EQ(chosen.skill, 1);
    EXPECT_EQ(chosen.lobbyType, 3);
    EXPECT_EQ(chosen.nameNumber, 4);
    EXPECT_EQ(chosen.lobbySize, 8);
    EXPECT_EQ(chosen.privateSize, 2);
}
