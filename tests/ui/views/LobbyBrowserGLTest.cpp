// The main menu's lobby browser on a real UI context with the game's own built scenes, pictures
// and texts, signed in to a real platform service (the connection check), over a social lobby
// helper whose search answers six lobbies, one of them full: the browser opens from the versus
// menu's action, searches with the filters of its left menu, lists the five with a free place in
// its boxes (owner, lobby name, region, type and head count), takes the focus with the arrow keys,
// moves the selection with the knob, joins the chosen lobby by its search index and hands its
// record to the lobby screen. The frame is saved as test_output/lobby-browser.png.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Scene/ScenePlatform.h"
#include "system/GameOptions.h"
#include "system/InputManager.h"
#include "system/Network/LobbyOption.h"
#include "system/OptionsContainer.h"
#include "system/SaveData.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/common/TempDir.h"
#include "tests/system/Network/LobbyScreenFakes.h"
#include "tests/system/Network/PlatformServiceProcess.h"
#include "tests/ui/views/ScreenGLSupport.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/LobbyList.h"
#include "ui/views/LobbyScreenView.h"
#include "ui/views/MainMenuSubscreen.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/UIMainMenuHandler.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/manager/LobbyBrowserServices.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr int kReturn = 13;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;

// The platform's search as the social lobby helper reports it: the list is ready once a search
// was asked for, and a join by search index succeeds when the index names a result.
class SearchLobby final : public lobbyfake::Lobby {
public:
    int GetNumLobbiesInList() const override { return static_cast<int>(results.size()); }
    bool IsLobbyListReady() const override { return ready; }
    void FinishSearch() override { ready = false; }
    bool DidLobbySearchFail() const override { return false; }
    bool GetLobbyInfoByIndex(int index, LobbyInfo** out) override {
        if (index < 0 || index >= GetNumLobbiesInList()) {
            return false;
        }
        *out = &results[static_cast<size_t>(index)];
        return true;
    }
    bool JoinLobbyBySearchIndex(int index) override {
        joinedIndex = index;
        return index >= 0 && index < GetNumLobbiesInList();
    }
    bool DidJoinSucceed() const override { return joinedIndex >= 0; }

    std::vector<lobbyfake::Info> results;
    bool ready = false;
    int joinedIndex = -1;
};

class Services final : public LobbyBrowserServices {
public:
    LobbyHelper* SocialLobbyHelper() override { return &helper; }
    bool PrepareLobbySearch(OptionsContainer& filters) override {
        searches.push_back(filters);
        helper.ready = true;
        return true;
    }
    void ShutdownLobby() override { ++shutdowns; }
    double ClockSeconds() override { return clock; }

    SearchLobby helper;
    std::vector<OptionsContainer> searches;
    int shutdowns = 0;
    double clock = 100.0;
};

class Game final : public UISceneQueries {
public:
    explicit Game(Services* services) : mServices(services) {}
    int SceneState() const override { return state; }
    void SetSceneState(int next, bool) override { state = next; }
    OptionsContainer* GameOptions() override { return &options; }
    OptionsContainer* ButtonConfig() override { return &buttons; }
    LobbyBrowserServices& LobbyBrowser() override { return *mServices; }
    // The sign-in and the lobby owners' avatars come from the real platform.
    bool SignedIn() const override { return platform.SignedIn(); }
    bool UserInfoPending(uint64_t user, bool nameOnly) override {
        return platform.UserInfoPending(user, nameOnly);
    }
    int UserAvatarImage(uint64_t user) override { return platform.UserAvatarImage(user); }
    bool AvatarPixels(int image, PlatformPicture* out) const override {
        return platform.AvatarPixels(image, out);
    }
    // The first visit is the test's save data's, as in the game.
    bool TakeFirstLobbyBrowserVisit() override {
        if (!theSaveData.Get("SET_LOBBY_OPTIONS").empty()) {
            return false;
        }
        theSaveData.Set("SET_LOBBY_OPTIONS", "true");
        return true;
    }

    OptionsContainer options;
    OptionsContainer buttons;
    ScenePlatform platform;
    int state = SCENE_SPLASH;

private:
    Services* mServices;
};

// Return and all four arrows.
class ArrowShell final : public KeyShell {
public:
    MenuInput ReadMenuInput() override {
        MenuInput menu;
        menu.start[0] = menu.start[1] = input.GetRawKeyWasPressed(kReturn);
        menu.vertical[0] = input.GetRawKeyWasPressed(kUp)     ? 1
                           : input.GetRawKeyWasPressed(kDown) ? -1
                                                              : 0;
        menu.horizontal[0] = input.GetRawKeyWasPressed(kRight)  ? 1
                             : input.GetRawKeyWasPressed(kLeft) ? -1
                                                                : 0;
        return menu;
    }
};

lobbyfake::Info Result(const char* owner, const char* ownerId, int name, int players, int size) {
    lobbyfake::Info info;
    info.options.SetOptionString("OwnerName", owner);
    info.options.SetOptionString("OwnerID", ownerId);
    info.options.SetOptionString("LobbyName", std::to_string(name));
    info.options.SetOptionString("LobbyMyRegion", "Region_2");
    info.options.SetOptionString("LobbyType_TrainingOrNot", "0");
    info.options.SetOptionString("LobbyPrivateSize", "0");
    info.members = players;
    info.size = size;
    return info;
}

std::string LabelText(Dodov::View* view, const std::string& name) {
    auto* label =
        view != nullptr ? dynamic_cast<Dodov::Label*>(view->GetControl(name.c_str())) : nullptr;
    return label != nullptr ? std::string(label->GetText().CStr()) : std::string("<none>");
}

// The real UI signed in to a real service, at the main menu with the lobby browser opened by its
// action word; `body` drives it from there. The frame `body` asked for is returned.
struct Browser {
    VantorelleUI* ui = nullptr;
    UIMainMenuHandler* menu = nullptr;
    Dodov::View* panel = nullptr;
    std::function<void(int)> frames;
    std::function<void(int)> press;
    // The option screens' directions count while a key is held over two frames.
    std::function<void(int)> hold;
};

// `firstVisit`: the save data has no lobby visit yet, so the browser opens the player's lobby
// settings over itself.
void RunBrowser(Services* services, const std::function<void(Browser&)>& body,
                bool firstVisit = false) {
    PlatformServiceProcess service;
    ASSERT_NE(service.Port(), 0);
    TempDir dirs;
    PlatformSession session(service.Address(), 9410, "Browser", dirs.file("browser"));
    ASSERT_TRUE(PlatformSession::PumpUntil([] { return SteamUser()->BLoggedOn(); }));

    ResetButtonMaps();
    GLTestContext context(1280, 720, BuiltUiContent());
    Localizer localizer;
    localizer.LoadLocalization();
    ArrowShell shell;
    std::optional<ScreenShell::Installation> installed(std::in_place, &shell);
    VantorelleScreens::Register();
    {
        Game game(services);
        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView("Global");
        ui.AddView("Splash_2ND");
        ZInput inputs[2];
        Browser browser;
        browser.ui = &ui;
        browser.frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                SteamAPI_RunCallbacks();
                shell.input.SampleInputs();
                ui.Update(inputs, true);
            }
        };
        browser.press = [&](int key) {
            shell.input.OnKeyDown(key, false);
            browser.frames(1);
            shell.input.OnKeyUp(key, false);
            browser.frames(3);
        };
        browser.hold = [&](int key) {
            shell.input.OnKeyDown(key, false);
            browser.frames(2);
            shell.input.OnKeyUp(key, false);
            browser.frames(3);
        };
        browser.frames(60);
        browser.press(kReturn);
        browser.frames(90);
        browser.menu = dynamic_cast<UIMainMenuHandler*>(ui.GetActiveView("MainMenu"));
        EXPECT_NE(browser.menu, nullptr);
        if (browser.menu != nullptr) {
            theSaveData.Set("SET_LOBBY_OPTIONS", firstVisit ? "" : "true");
            browser.menu->DoMenuAction("ACT_LOBBY_SUB");
            browser.frames(120);
            for (const VantorelleUI::SceneInfo& info : ui.GetSceneList()) {
                if (info.fileName == UIMainMenuHandler::kSceneFile && info.scene != nullptr) {
                    browser.panel = info.scene->GetActiveView("Lobby");
                }
            }
            EXPECT_NE(browser.panel, nullptr);
            if (browser.panel != nullptr) {
                body(browser);
            }
        }
        ui.DeinitViews();
    }
    VantorelleScreens::Unregister();
    installed.reset();
}

TEST(LobbyBrowserGL, SearchListsJoinableLobbiesAndJoiningHandsTheRecordToTheLobbyScreen) {
    Services services;
    services.helper.results = {Result("Ria", "76561197960287931", 3, 1, 4),
                               Result("Oskar", "76561197960287932", 7, 4, 4),  // full
                               Result("Mina", "76561197960287933", 12, 2, 6),
                               Result("Teo", "76561197960287934", 20, 0, 2),
                               Result("Lale", "76561197960287935", 5, 3, 8),
                               Result("Pim", "76561197960287936", 9, 1, 3)};
    CapturedPixels shown;
    RunBrowser(&services, [&](Browser& b) {
        const Localizer& localizer = *Localizer::Instance();
        ASSERT_EQ(b.menu->MenuMode(), 2);
        // One search with the left menu's filters; the full lobby is not listed.
        ASSERT_EQ(services.searches.size(), 1u);
        std::string region;
        EXPECT_TRUE(services.searches[0].GetOptionString("LobbyRegion", &region));
        EXPECT_EQ(region, "Any");
        std::string myRegion;
        EXPECT_TRUE(services.searches[0].GetOptionString("LobbyMyRegion", &myRegion));
        EXPECT_EQ(myRegion, "Region_1");
        const LobbyList& list = b.menu->Lobbies();
        ASSERT_EQ(list.Count(), 5);
        EXPECT_EQ(list.At(1)->ownerName, "Mina");
        EXPECT_EQ(list.At(1)->searchIndex, 2);
        EXPECT_EQ(LabelText(b.panel, "L1_Name"), "Ria");
        EXPECT_EQ(LabelText(b.panel, "L2_Name"), "Mina");
        EXPECT_EQ(LabelText(b.panel, "L4_Name"), "Lale");
        EXPECT_EQ(LabelText(b.panel, "Lobby_Description"),
                  localizer.FormatString("LOBBIES {1}", {"5"}));
        EXPECT_EQ(LabelText(b.panel, "L2_TXT_LBL2"),
                  localizer.FormatString("LOBBY HEADER {1} {2} {3}",
                                         {localizer.GetString("NewType0"), "2", "6"}));

        // The menu keeps the focus on a filter; from "Search" the right arrow gives it to the
        // list, whose selection moves with the knob.
        for (int i = 0; i < 4; ++i) {
            b.press(kDown);
        }
        b.press(kRight);
        ASSERT_FALSE(b.menu->LobbyMenuHasFocus());
        Dodov::Control* knob = b.panel->GetControl("Scrollknob");
        ASSERT_NE(knob, nullptr);
        const float knobTop = knob->GetPosition().y;
        b.press(kDown);
        b.frames(30);
        EXPECT_EQ(list.Selected(), 1);
        EXPECT_GT(knob->GetPosition().y, knobTop);
        shown = DrawUi(b.ui);
        WritePng(TestOutputPath("lobby-browser"), shown);

        // Return joins Mina's lobby by its search index and enters the lobby screen.
        b.press(kReturn);
        b.frames(30);
        EXPECT_EQ(services.helper.joinedIndex, 2);
        EXPECT_EQ(b.menu->MenuMode(), 3);
        EXPECT_NE(b.ui->GetActiveView("Lobby"), nullptr);

        // Leaving the lobby (its menu goes, then the lobby takes itself off the stack as its
        // leave ends) brings the player back to the browser, which searches again.
        b.frames(60);
        const size_t searchesBefore = services.searches.size();
        b.ui->RemoveView("LobbyWait");
        b.ui->ScheduleRemoveView(1, true);
        b.frames(150);
        EXPECT_EQ(b.ui->GetActiveView("Lobby"), nullptr);
        EXPECT_EQ(b.menu->MenuMode(), 2);
        EXPECT_GT(services.searches.size(), searchesBefore);
    });
    // The panel's boxes are drawn over the menu's right half.
    int lit = 0;
    for (int y = 140; y < 580; y += 4) {
        for (int x = 660; x < 1220; x += 4) {
            lit += shown.width > 0 && shown.RGB(x, y) != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 2000);
}

TEST(LobbyBrowserGL, AnEmptySearchTriesAgainAfterFiveSecondsAndBackClosesTheBrowser) {
    Services services;
    RunBrowser(&services, [&](Browser& b) {
        const Localizer& localizer = *Localizer::Instance();
        ASSERT_EQ(services.searches.size(), 1u);
        EXPECT_EQ(b.menu->Lobbies().Count(), 0);
        EXPECT_EQ(LabelText(b.panel, "Lobby_Description"),
                  localizer.FormatString("LOBBIES {1}", {"0"}));
        // The right arrow has no list to go to.
        for (int i = 0; i < 4; ++i) {
            b.press(kDown);
        }
        b.press(kRight);
        EXPECT_TRUE(b.menu->LobbyMenuHasFocus());
        services.clock += 4.9;
        b.frames(10);
        EXPECT_EQ(services.searches.size(), 1u);
        // A lobby appears; the next search, five seconds after the empty one, lists it.
        services.helper.results = {Result("Ria", "76561197960287931", 3, 1, 4)};
        services.clock += 0.2;
        b.frames(10);
        ASSERT_EQ(services.searches.size(), 2u);
        EXPECT_EQ(b.menu->Lobbies().Count(), 1);
        EXPECT_EQ(LabelText(b.panel, "Lobby_Description"),
                  localizer.FormatString("LOBBY {1}", {"1"}));
        services.clock += 60.0;
        b.frames(10);
        EXPECT_EQ(services.searches.size(), 2u);  // a list that shows lobbies stays

        // Back leaves for the versus menu on its lobby entry; the lobby task is shut down.
        b.menu->DoMenuAction("ACT_BACK");
        b.frames(90);
        EXPECT_EQ(b.menu->MenuMode(), 1);
        EXPECT_GE(services.shutdowns, 1);
        EXPECT_EQ(b.menu->Lobbies().Count(), 0);
        ASSERT_NE(b.menu->Subscreen().Selected(), nullptr);
        EXPECT_EQ(b.menu->Subscreen().Selected()->keyword, "ACT_LOBBY_SUB");
    });
}

TEST(LobbyBrowserGL, ALobbyEventJoinsTheSelectedLobbyAsASpectator) {
    Services services;
    services.helper.results = {Result("Ria", "76561197960287931", 3, 4, 4)};
    services.helper.results[0].size = 5;
    RunBrowser(&services, [&](Browser& b) {
        ASSERT_EQ(b.menu->Lobbies().Count(), 1);
        // Asked for by the lobby screen while the left menu has the focus: still a join.
        const UIScreenContext context = b.ui->ScreenContext();
        LobbyScreenView lobbyScreen(&context);
        lobbyScreen.SendMsgToMainMenu(33, 0);
        b.frames(30);
        EXPECT_EQ(services.helper.joinedIndex, 0);
        EXPECT_EQ(b.menu->MenuMode(), 3);
        EXPECT_EQ(services.shutdowns, 0);
    });
}

// The first visit ever opens the player's lobby settings over the browser; what the player sets
// there is read again when they close, so the browser's next search carries it. Later visits go
// straight to the browser.
TEST(LobbyBrowserGL, TheFirstVisitAsksForTheLobbySettingsAndTheNextSearchCarriesThem) {
    Services services;
    RunBrowser(
        &services,
        [&](Browser& b) {
            ASSERT_NE(b.ui->GetActiveView("LobbySettings"), nullptr)
                << b.ui->GetAllUIHandlerNames();
            EXPECT_EQ(theSaveData.Get("SET_LOBBY_OPTIONS"), "true");
            // The browser's first search went out with the defaults.
            ASSERT_EQ(services.searches.size(), 1u);
            std::string text;
            EXPECT_TRUE(services.searches[0].GetOptionString("LobbyMyRegion", &text));
            EXPECT_EQ(text, "Region_1");
            EXPECT_TRUE(services.searches[0].GetOptionString("LobbyMySkill", &text));
            EXPECT_EQ(text, "MySkill_1");

            // Region three to the right, skill one; Return on "Back" closes.
            for (int key : {kRight, kRight, kDown, kRight, kDown}) {
                b.hold(key);
            }
            b.press('A');
            b.frames(30);
            EXPECT_EQ(b.ui->GetActiveView("LobbySettings"), nullptr)
                << b.ui->GetAllUIHandlerNames();
            // The empty search tries again after five seconds with the new settings.
            services.clock += 5.1;
            b.frames(10);
            ASSERT_EQ(services.searches.size(), 2u);
            EXPECT_TRUE(services.searches[1].GetOptionString("LobbyMyRegion", &text));
            EXPECT_EQ(text, "Region_3");
            EXPECT_TRUE(services.searches[1].GetOptionString("LobbyMySkill", &text));
            EXPECT_EQ(text, "MySkill_2");

            // Back to the versus menu and into the browser again: no settings this time.
            b.menu->DoMenuAction("ACT_BACK");
            b.frames(90);
            b.menu->DoMenuAction("ACT_LOBBY_SUB");
            b.frames(60);
            EXPECT_EQ(b.ui->GetActiveView("LobbySettings"), nullptr)
                << b.ui->GetAllUIHandlerNames();
            EXPECT_EQ(b.menu->MenuMode(), 2);
        },
        true);
}

}  // namespace
