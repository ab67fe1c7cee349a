// The social lobby's own option screens on a real context with the game's built "Options.gbs",
// menu files and texts, over a screen named "Lobby" that keeps what it is told, driven by key
// events: each screen's frame with its rows (saved as test_output/lobby-<screen>.png); the
// player's lobby settings stepping their region and skill; the leave confirmation opened by the
// waiting menu's cancel and its "Leave lobby" row, whose No returns and whose Yes leaves; the
// host's kick dialog, whose Yes alone has the lobby kick; and the dialogs and member menu closing
// themselves when the lobby is left.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "system/GameOptions.h"
#include "system/OptionsContainer.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/ui/views/OptionScreenGLTest.h"
#include "tests/ui/views/ScreenGLSupport.h"
#include "ui/views/UIOptionsHandler.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/UIHandler.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIViewTable.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr int kAccept = 'A';
constexpr int kCancel = 27;  // Escape
constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr uint32_t kGold = 0xE0C040u;

// A screen that keeps the option codes and command words it is sent, named "Lobby" or, for the
// browser's join choice, "MainMenu".
class LobbyRecorder final : public UIHandler {
public:
    LobbyRecorder(const UIScreenContext& context, const char* name, std::vector<std::string>* heard)
        : UIHandler(context, nullptr), mHeard(heard) {
        mName = name;
    }
    void PassMsg(UIMessage message) override {
        if (const auto* update = UIMessageData<UILobbyUpdate>(message)) {
            mHeard->push_back("code " + std::to_string(update->kind));
        } else if (message.id == UIMSG_COMMAND) {
            if (const auto* word = UIMessageData<std::string>(message)) {
                mHeard->push_back("command " + *word);
            }
        }
    }

private:
    std::vector<std::string>* mHeard;
};

class LobbyOptionScreensGL : public OptionScreenGLTest<MainMenuOptionsGame> {
protected:
    void SetUp() override {
        ResetButtonMaps();
        mLocalizer.LoadLocalization();
        VantorelleScreens::Register();
        for (const char* name : {"Lobby", "MainMenu"}) {
            UIViewTable::Row row;
            row.create = [this, name](const UIScreenContext& context, Dodov::View*) {
                return std::unique_ptr<UIHandler>(
                    std::make_unique<LobbyRecorder>(context, name, &heard));
            };
            UIViewTable::Game().Register(name, row);
        }
        ui.Init(&game);
        ui.AddView("Global");
        ui.AddView("Lobby");
    }
    void TearDown() override {
        ui.DeinitViews();
        VantorelleScreens::Unregister();
        ResetButtonMaps();
    }

    std::vector<std::string> heard;
};

TEST_F(LobbyOptionScreensGL, EachScreenShowsItsTitleAndRows) {
    // Where the gold title is drawn: a menu's across its top, a dialog's above its box.
    struct Box {
        int x0, y0, x1, y1;
    };
    constexpr Box kMenuTitle{240, 56, 1040, 112};
    constexpr Box kDialogTitle{310, 236, 970, 292};
    struct Case {
        const char* view;
        const char* engineView;
        std::vector<std::string> keywords;
        Box title;
    };
    const Case cases[] = {
        {"LobbySettings",
         "MediumOptions",
         {"OPT_STR_LOBBY_SETTING_REGION", "OPT_STR_LOBBY_SETTING_SKILL", "ACT_BACK"},
         kMenuTitle},
        {"LobbyQuit", "SPDialog", {"OPT_STR_LOBBYQUIT_NO_SAVE"}, kDialogTitle},
        {"LobbyJoinType",
         "MediumOptions",
         {"OPT_LOBBY_JOIN_AS_PLAYER", "OPT_LOBBY_JOIN_AS_SPECTATOR", "ACT_BACK"},
         kMenuTitle},
        {"LobbyPicked",
         "MediumOptions",
         {"OPT_LOBBY_CHALLENGE", "OPT_LOBBY_SPECTATE", "ACT_BACK"},
         kMenuTitle},
        {"LobbyPickedHost", "SPDialog", {"OPT_LOBBY_KICK"}, kDialogTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        ui.AddView(c.view);
        Frames(30);
        ASSERT_EQ(ui.GetAllUIHandlerNames(), std::string("Global Lobby ") + c.view + " ");
        const UIOptionsHandler* screen = Screen(c.view);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->Engine().ViewName(), c.engineView);
        const PlayerMenuData& menu = screen->Engine().Menus().at(0);
        EXPECT_TRUE(menu.Ready);
        std::vector<std::string> keywords;
        for (const Option& option : menu.Options) {
            keywords.push_back(option.keyword);
            // Every caption and choice has its text in the table.
            EXPECT_NE(mLocalizer.GetString(option.text), option.text) << option.text;
            for (const std::string& choice : option.choices) {
                if (choice != "Yes" && choice != "No") {  // the same words in English
                    EXPECT_NE(mLocalizer.GetString(choice), choice) << choice;
                }
            }
        }
        EXPECT_EQ(keywords, c.keywords);
        const CapturedPixels shown = DrawUi(&ui);
        WritePng(TestOutputPath(std::string("lobby-") + c.view), shown);
        EXPECT_GT(CountNear(shown, c.title.x0, c.title.y0, c.title.x1, c.title.y1, kGold, 40), 50);
        // The dialogs start on "No" (the right-hand choice), the menus on their first row: both
        // marked gold.
        if (c.engineView == std::string("SPDialog")) {
            EXPECT_EQ(menu.Options[0].CurrentChoice(), "No");
            EXPECT_GT(CountNear(shown, 780, 420, 900, 460, kGold, 40), 40);
            EXPECT_EQ(CountNear(shown, 380, 420, 500, 460, kGold, 40), 0);
        } else {
            EXPECT_GT(CountColour(shown, 290, 136, 990, 176, kGold), 5000);
        }
        ui.RemoveView(c.view);
        Frames(2);
    }
    EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global Lobby ");
    EXPECT_TRUE(heard.empty());
}

TEST_F(LobbyOptionScreensGL, TheLobbySettingsStepTheRegionAndSkillAndBackCloses) {
    ui.AddView("LobbySettings");
    Frames(30);
    const UIOptionsHandler* settings = Screen("LobbySettings");
    ASSERT_NE(settings, nullptr);
    // Nothing stored yet: the first choices show.
    EXPECT_EQ(settings->Engine().Menus().at(0).Options[0].CurrentChoice(), "Region_1");
    EXPECT_EQ(settings->Engine().Menus().at(0).Options[1].CurrentChoice(), "MySkill_1");
    Press(kRight);
    Press(kRight);
    Press(kRight);
    EXPECT_EQ(Get("OPT_STR_LOBBY_SETTING_REGION"), "Region_4");
    Press(kDown);
    Press(kRight);
    Press(kRight);
    Press(kRight);  // past the last skill: it stays
    EXPECT_EQ(Get("OPT_STR_LOBBY_SETTING_SKILL"), "MySkill_3");
    Press(kLeft);
    EXPECT_EQ(Get("OPT_STR_LOBBY_SETTING_SKILL"), "MySkill_2");
    const CapturedPixels shown = DrawUi(&ui);
    WritePng(TestOutputPath("lobby-settings-changed"), shown);
    Press(kCancel);
    Frames(30);
    EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global Lobby ");
    EXPECT_EQ(Get("OPT_STR_OPTIONSSTATUS"), "Closed");

    // Opened again, it shows what is stored.
    ui.AddView("LobbySettings");
    Frames(30);
    settings = Screen("LobbySettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->Engine().Menus().at(0).Options[0].CurrentChoice(), "Region_4");
    EXPECT_EQ(settings->Engine().Menus().at(0).Options[1].CurrentChoice(), "MySkill_2");
    EXPECT_TRUE(heard.empty());
}

TEST_F(LobbyOptionScreensGL, LeavingAsksFirstNoReturnsToTheLobbyMenuAndYesLeaves) {
    ui.AddView("LobbyWait");
    Frames(40);
    ASSERT_NE(Screen("LobbyWait"), nullptr);
    ASSERT_EQ(Screen("LobbyWait")->Engine().Menus().at(0).Options.back().keyword,
              "ACT_LOBBY_CANCEL");

    // Cancel on the waiting menu asks; the dialog starts on No, and No returns to the menu.
    Press(kCancel);
    Frames(30);
    ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global Lobby LobbyWait LobbyQuit ");
    Press(kAccept);
    Frames(30);
    EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global Lobby LobbyWait ");
    EXPECT_EQ(Get("OPT_STR_LOBBYQUIT_NO_SAVE"), "No");
    EXPECT_TRUE(heard.empty());

    // The menu's "Leave lobby" row asks again; Yes leaves: the lobby is told and the menu goes.
    Press(kDown);
    Press(kDown);
    ASSERT_EQ(Screen("LobbyWait")->Engine().Menus().at(0).Selection, 2);
    Press(kAccept);
    Frames(30);
    ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global Lobby LobbyWait LobbyQuit ");
    Press(kLeft);
    EXPECT_EQ(Screen("LobbyQuit")->Engine().Menus().at(0).Options[0].CurrentChoice(), "Yes");
    const CapturedPixels shown = DrawUi(&ui);
    WritePng(TestOutputPath("lobby-quit-yes"), shown);
    Press(kAccept);
    Frames(40);
    EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global Lobby ");
    EXPECT_EQ(heard, std::vector<std::string>{"command 1"});
    EXPECT_EQ(Get("OPT_STR_LOBBYQUIT_NO_SAVE"), "No");  // taken once
}

TEST_F(LobbyOptionScreensGL, TheHostsKickDialogHasTheLobbyKickOnYesOnly) {
    ui.AddView("LobbyWaitHost");
    Frames(40);
    // The lobby opens the dialog over the host's menu when a member's box is selected.
    ui.AddView("LobbyPickedHost");
    Frames(30);
    ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global Lobby LobbyWaitHost LobbyPickedHost ");
    Press(kAccept);  // No
    Frames(30);
    EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global Lobby LobbyWaitHost ");
    EXPECT_TRUE(heard.empty());

    ui.AddView("LobbyPickedHost");
    Frames(30);
    Press(kLeft);
    Press(kAccept);  // Yes
    Frames(30);
    EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global Lobby LobbyWaitHost ");
    EXPECT_EQ(heard, std::vector<std::string>{"code 31"});
    EXPECT_EQ(Get("OPT_LOBBY_KICK"), "No");  // taken once

    // Cancel on the dialog answers nothing and kicks nobody.
    ui.AddView("LobbyPickedHost");
    Frames(30);
    Press(kCancel);
    Frames(30);
    EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global Lobby LobbyWaitHost ");
    EXPECT_EQ(heard, std::vector<std::string>{"code 31"});
}

// The browser's join choice tells the main menu how to join and closes; another member's menu
// says that challenges and watching are not offered yet.
TEST_F(LobbyOptionScreensGL, TheJoinChoiceTellsTheMainMenuAndTheMemberMenuAnswers) {
    ui.RemoveView("Lobby");
    ui.AddView("MainMenu");
    for (const int down : {0, 1}) {
        ui.AddView("LobbyJoinType");
        Frames(30);
        for (int i = 0; i < down; ++i) {
            Press(kDown);
        }
        Press(kAccept);
        Frames(30);
        EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global MainMenu ");
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"code 28", "code 33"}));

    ui.AddView("LobbyPicked");
    Frames(30);
    Press(kAccept);
    Frames(30);
    // The member menu finishes closing under the notice.
    EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global MainMenu LobbyPicked Dialog ");
    const UIOptionsHandler* notYet = Screen("Dialog");
    ASSERT_NE(notYet, nullptr);
    EXPECT_EQ(notYet->Engine().MenuFile(), "NotYet");
    Press(kAccept);
    Frames(40);
    EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global MainMenu ");
}

TEST_F(LobbyOptionScreensGL, LeavingTheLobbyClosesItsDialogsAndTheMemberMenu) {
    for (const char* view : {"LobbyQuit", "LobbyPickedHost", "LobbyPicked"}) {
        SCOPED_TRACE(view);
        ui.AddView(view);
        Frames(30);
        ASSERT_EQ(ui.GetAllUIHandlerNames(), std::string("Global Lobby ") + view + " ");
        ui.SetLeftLobby(true);
        Frames(40);
        // Only the screen itself goes; nothing is answered.
        EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global Lobby ");
        ui.SetLeftLobby(false);
    }
    EXPECT_NE(Get("OPT_LOBBY_KICK"), "Yes");
    EXPECT_NE(Get("OPT_STR_LOBBYQUIT_NO_SAVE"), "Yes");
    EXPECT_TRUE(heard.empty());

    // Other option screens stay when the lobby is left.
    ui.AddView("GameOptions");
    Frames(30);
    ui.SetLeftLobby(true);
    Frames(40);
    EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global Lobby GameOptions ");
}

}  // namespace
