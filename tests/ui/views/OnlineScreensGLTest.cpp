// The online screens on a real context with the game's built "Main.gbs", "GenericLoader.gbs",
// "Options.gbs", menu files, fonts and texts, over a game whose online manager is a recorder: the
// ranked confirm dialog shows the player's rating and opens the searching screen, which starts
// the ranked search once it has appeared; the loader pop-up shows the manager's texts (keys
// translated) and cancels the task on Select; the ping confirmation shows the opponent's figures
// with the quality colour and the advised delay. Checked by the screens' state and by pixels.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "system/OptionsContainer.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/ui/views/ScreenGLSupport.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/UIConfirmRankedHandler.h"
#include "ui/views/UIGenericOnlineLoaderHandler.h"
#include "ui/views/UIOptionsHandler.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/OnlineScreenPorts.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

class RecordedOnline final : public OnlineScreenPorts {
public:
    bool HasMyTrueSkill() const override { return skillKnown; }
    double MyTrueSkillMean() const override { return 25.0; }
    double MyTrueSkillSigma() const override { return 25.0 / 3.0; }
    void QueryMyTrueSkill() override { calls.push_back("query skill"); }
    void FindRankedMatch() override { calls.push_back("ranked"); }
    void PrepareUnrankedRoom(const OptionsContainer&) override { calls.push_back("create"); }
    void PrepareUnrankedSearch(const OptionsContainer&) override { calls.push_back("search"); }
    void JoinLobbyByInvite() override { calls.push_back("invite"); }
    void LoaderButtonPressed() override { calls.push_back("button"); }
    int OpponentPing(unsigned* pingMs) override {
        *pingMs = ping;
        return 0;
    }
    unsigned OpponentJitter() override { return jitter; }
    bool OpponentOnWifi() override { return wifi; }
    bool RankedMatch() const override { return ranked; }
    int DrawPingOffsetMs() override { return 5; }
    void ApplyInputDelaySetting() override { calls.push_back("delay"); }
    int NumInLobby() override { return 0; }

    bool skillKnown = true;
    unsigned ping = 87;
    unsigned jitter = 12;
    bool wifi = false;
    bool ranked = false;
    std::vector<std::string> calls;
};

class OnlineGame final : public UISceneQueries {
public:
    int SceneState() const override { return state; }
    void SetSceneState(int s, bool) override { state = s; }
    void SetShutdownRequest(bool, int screens, bool) override { shutdowns.push_back(screens); }
    OnlineScreenPorts& OnlineScreens() override { return online; }

    int state = SCENE_MAIN_MENU;
    RecordedOnline online;
    std::vector<int> shutdowns;
};

struct Pads {
    ZInput inputs[2] = {ZInput(8, false), ZInput(8, false)};
    // One frame with `button` of player `player` pressed, then frames without.
    void Press(VantorelleUI* ui, int player, int button, int after = 1) {
        inputs[player].SetButton(button, ZInput::kPressed);
        ui->Update(inputs, true);
        inputs[player].SetButton(button, ZInput::kUp);
        Frames(ui, after);
    }
    void Frames(VantorelleUI* ui, int count) {
        for (int i = 0; i < count; ++i) {
            ui->Update(inputs, true);
        }
    }
};

std::string LabelText(VantorelleUI* ui, const char* scene, const char* view, const char* name) {
    Dodov::Scene* s = ui->GetActiveScene(scene);
    Dodov::View* v = s != nullptr ? s->GetView(view) : nullptr;
    auto* label = v != nullptr ? dynamic_cast<Dodov::Label*>(v->GetControl(name)) : nullptr;
    return label != nullptr ? label->GetText().CStr() : "<none>";
}

class OnlineScreensGL : public ::testing::Test {
protected:
    OnlineScreensGL() : context(1280, 720, BuiltUiContent()) {
        localizer.LoadLocalization();
        VantorelleScreens::Register();
        ui.Init(&game);
        ui.AddView("Global");
    }
    ~OnlineScreensGL() override {
        ui.DeinitViews();
        VantorelleScreens::Unregister();
    }

    GLTestContext context;
    Localizer localizer;
    OnlineGame game;
    VantorelleUI ui;
    Pads pads;
};

TEST_F(OnlineScreensGL, RankedConfirmShowsTheRatingAndOpensTheSearch) {
    ui.AddView("Online_RankedConfirm");
    // A confirm during the activation animation is ignored.
    pads.Press(&ui, 0, 0, 30);
    ASSERT_EQ(ui.GetAllUIHandlerNames(), "Global Online_RankedConfirm ");
    EXPECT_EQ(game.state, UISceneQueries::SCENE_CHECKING_ONLINE);
    EXPECT_EQ(LabelText(&ui, "Main.gbs", "Online_RankedConfirm", "SkillLabel"), "25.000000");
    EXPECT_EQ(LabelText(&ui, "Main.gbs", "Online_RankedConfirm", "ConfidenceLabel"), "8.333333");
    const CapturedPixels shown = DrawUi(&ui);
    WritePng(TestOutputPath("online-confirm"), shown);
    // The gold title over the dark panel, the white rating figures, the gold emblem.
    EXPECT_GT(CountColour(shown, 470, 200, 960, 250, 0xE0C040u), 50);
    EXPECT_GT(CountNear(shown, 730, 270, 960, 360, 0xFFFFFFu, 30), 80);
    EXPECT_GT(CountColour(shown, 326, 210, 454, 338, 0xE0C040u), 1000);
    EXPECT_TRUE(game.online.calls.empty());

    // Player 2's Fierce confirms: the searching screen opens, and starts the ranked search only
    // once it has appeared; the dialog stays below it, deinitialised.
    pads.Press(&ui, 1, 2, 1);
    EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global Online_RankedConfirm Online_RankedSearch ");
    EXPECT_TRUE(game.online.calls.empty());
    pads.Frames(&ui, 20);
    EXPECT_EQ(game.online.calls, std::vector<std::string>{"ranked"});
    const auto* dialog =
        dynamic_cast<const UIConfirmRankedHandler*>(ui.GetActiveView("Online_RankedConfirm"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->IsInitialised());
    const CapturedPixels searching = DrawUi(&ui);
    WritePng(TestOutputPath("online-searching"), searching);
    EXPECT_GT(CountColour(searching, 40, 612, 1240, 668, 0xE0C040u), 100);
}

TEST_F(OnlineScreensGL, RankedConfirmAsksForAnUnknownRatingAndSelectCancels) {
    game.online.skillKnown = false;
    ui.AddView("Online_RankedConfirm");
    pads.Frames(&ui, 30);
    EXPECT_FALSE(game.online.calls.empty());
    EXPECT_EQ(game.online.calls.front(), "query skill");
    EXPECT_EQ(LabelText(&ui, "Main.gbs", "Online_RankedConfirm", "SkillLabel"), "");
    pads.Press(&ui, 1, 13, 3);
    EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global ");
}

TEST_F(OnlineScreensGL, LoaderShowsTheManagersTextsAndCancelsOnSelect) {
    ui.AddView("OnlineLoader");
    // Texts that come before the pop-up has appeared wait; a key shows its translation.
    const std::string first = "Please Wait... Initializing Matchmaking_360";
    const std::string error = "ERROR_ROOM_CREATE";
    ui.SendMsgToView("OnlineLoader", MakeUIMessage<UIMSG_STATUS_TEXT>(first), true);
    ui.SendMsgToView("OnlineLoader", MakeUIMessage<UIMSG_STATUS_TEXT>(error), true);
    const auto* loader =
        dynamic_cast<const UIGenericOnlineLoaderHandler*>(ui.GetActiveView("OnlineLoader"));
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->Status().Waiting(), 2u);
    pads.Frames(&ui, 15);
    ASSERT_NE(loader->StatusLabel(), nullptr);
    EXPECT_EQ(loader->Status().Waiting(), 0u);
    EXPECT_STREQ(loader->StatusLabel()->GetText().CStr(), "The room could not be created.");
    const CapturedPixels shown = DrawUi(&ui);
    WritePng(TestOutputPath("online-loader"), shown);
    // The white message on the panel and the turning gold ring.
    EXPECT_GT(CountNear(shown, 400, 310, 1010, 410, 0xFFFFFFu, 30), 150);
    EXPECT_GT(CountNear(shown, 280, 312, 376, 408, 0xE0C040u, 40), 40);
    // An attack button goes to the online manager; Select of player 2 abandons the task.
    pads.Press(&ui, 0, 3);
    EXPECT_EQ(game.online.calls, std::vector<std::string>{"button"});
    pads.Press(&ui, 1, 13);
    EXPECT_EQ(game.shutdowns, std::vector<int>{1});  // no main menu under it: the pop-up alone
}

TEST_F(OnlineScreensGL, ALoaderOpenedForAFailureShowsItWithoutTheBusyRing) {
    // As the online manager puts the pop-up up again when the opponent leaves during the count
    // to start: the error and the stop of the busy animation come before it has appeared.
    ui.AddView("OnlineLoader");
    const std::string left = "ERROR_JOINING_NO_LONGER_AVAILABLE";
    const std::string loading = "loading";
    const std::string hide = "hideloading";
    ui.SendMsgToView("OnlineLoader", MakeUIMessage<UIMSG_STATUS_TEXT>(left), true);
    ui.SendMsgToView("OnlineLoader", MakeUIMessage<UIMSG_LOADING_DONE>(loading), true);
    ui.SendMsgToView("OnlineLoader", MakeUIMessage<UIMSG_ANIMATE>(hide), true);
    const auto* loader =
        dynamic_cast<const UIGenericOnlineLoaderHandler*>(ui.GetActiveView("OnlineLoader"));
    ASSERT_NE(loader, nullptr);
    pads.Frames(&ui, 15);
    ASSERT_NE(loader->StatusLabel(), nullptr);
    EXPECT_STREQ(loader->StatusLabel()->GetText().CStr(), "That room is no longer available.");
    const CapturedPixels shown = DrawUi(&ui);
    WritePng(TestOutputPath("online-loader-opponent-left"), shown);
    EXPECT_GT(CountNear(shown, 400, 310, 1010, 410, 0xFFFFFFu, 30), 150);
    // No turning gold ring: nothing is under way any more.
    EXPECT_LT(CountNear(shown, 280, 312, 376, 408, 0xE0C040u, 40), 10);
}

TEST_F(OnlineScreensGL, PingDialogShowsTheFiguresColourAndDelay) {
    game.online.ping = 150;
    game.online.jitter = 12;
    game.online.wifi = true;
    ui.AddView("PingConfirm");
    ui.SendMsgToView("PingConfirm",
                     MakeUIMessage<UIMSG_SET_LABEL>(UIMessagePair{"Header_Text", "Player 1"}),
                     true);
    ui.SendMsgToView(
        "PingConfirm",
        MakeUIMessage<UIMSG_SET_LABEL>(UIMessagePair{"Opponent_Text", "NEW CHALLENGER"}), true);
    pads.Frames(&ui, 30);
    const auto* dialog = dynamic_cast<const UIOptionsHandler*>(ui.GetActiveView("PingConfirm"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Engine().ViewName(), "PingDialog");
    EXPECT_EQ(LabelText(&ui, "Options.gbs", "PingDialog", "PingValueTXT"), "150MS ^ JT12 ^ WIFI");
    EXPECT_EQ(LabelText(&ui, "Options.gbs", "PingDialog", "GGPOSuggestValueTXT"), "1-2");
    EXPECT_EQ(LabelText(&ui, "Options.gbs", "PingDialog", "Opponent_Text"), "NEW CHALLENGER");
    EXPECT_EQ(dialog->PingColour(), "PingColorYellow");
    ASSERT_EQ(dialog->Engine().Menus().at(0).Options.size(), 2u);
    EXPECT_EQ(dialog->Engine().Menus()[0].Options[0].keyword, "ACT_ACCEPTPING");
    const CapturedPixels shown = DrawUi(&ui);
    WritePng(TestOutputPath("online-ping"), shown);
    // The yellow light and figures, the gold header, the marked gold "accept" row.
    EXPECT_GT(CountColour(shown, 940, 276, 972, 308, 0xE0D040u), 500);
    EXPECT_GT(CountColour(shown, 290, 140, 990, 190, 0xE0C040u), 50);
    EXPECT_GT(CountColour(shown, 390, 396, 890, 436, 0xE0C040u), 1000);
    // The opponent declined: the message shows over the rows.
    ui.SendMsgToView("PingConfirm", MakeUIMessage<UIMSG_COMMAND>(std::string("SHUTDOWN_REJECTED")),
                     true);
    pads.Frames(&ui, 12);
    const CapturedPixels declined = DrawUi(&ui);
    EXPECT_GT(CountNear(declined, 310, 270, 970, 430, 0xFFFFFFu, 30), 200);
}

TEST_F(OnlineScreensGL, RankedPingTakesItsOffsetAndALowPingStaysAsItIs) {
    game.online.ranked = true;
    for (const unsigned ping : {100u, 20u}) {
        game.online.ping = ping;
        game.online.jitter = 0;
        ui.AddView("PingConfirm");
        pads.Frames(&ui, 20);
        const auto* dialog = dynamic_cast<const UIOptionsHandler*>(ui.GetActiveView("PingConfirm"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->PingOffsetMs(), 5);
        EXPECT_EQ(LabelText(&ui, "Options.gbs", "PingDialog", "PingValueTXT"),
                  ping == 100 ? "105MS" : "20MS");
        ui.ScheduleRemoveView(1, false);
        pads.Frames(&ui, 3);
        EXPECT_EQ(ui.GetAllUIHandlerNames(), "Global ");
    }
}

}  // namespace
