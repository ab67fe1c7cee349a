/*
 * Runs the option menu engine one update at a time against a host that supplies menu files, input
 * and stored options and logs the calls it receives. A menu opens through set-up, activation and
 * the end of its intro; until then it is busy and has no rows. After that, input moves the cursor
 * or a value, and the outcome is read from the menu data, the option containers, the row labels
 * and the log. Closing runs through the outro and one more update, after which the engine reports
 * that it is finished. The later tests put the button configuration, pause menu and lobby through
 * the same steps.
 */
#include "ui/views/Options/OptionMenuEngine.h"

#include <memory>

#include <gtest/gtest.h>

#include "system/GameOptions.h"
#include "tests/ui/views/Options/RecordingOptionHost.h"

namespace {

// DefaultChoice is a choice in its own place as well as the starting one: Music offers 0, 50, 100
// and starts on the last, Rounds offers 1, 3, 5 and starts in the middle. Many tests rely on these
// positions and on the row order, so a new row belongs at the end, and the row counts change with
// it.
const char* const kOptionsFile =
    "TopText: GameOptions\n"
    "Option:\nType: Setting\nText: Music\nChoice: 0\nChoice: 50\nDefaultChoice: 100\n"
    "Keyword: OPT_INT_MUSIC\n"
    "Option:\nType: Setting\nText: Rounds\nChoice: 1\nDefaultChoice: 3\nChoice: 5\n"
    "Keyword: OPT_INT_NUM_ROUNDS\n"
    "Option:\nType: Setting\nText: Language\nDefaultChoice: Default\nChoice: English\n"
    "Restart: Yes\nKeyword: OPT_STR_GAME_LANGUAGE\n"
    "Option:\nType: Submenu\nText: Voices\nKeyword: voices.ini\n"
    "Option:\nType: Advance\nText: Defaults\nKeyword: ACT_RESTORE_DEFAULTS\n";

// Set-up, activation and the end of the intro: the menu takes input.
void OpenUntilReady(OptionMenuEngine* engine, RecordingOptionHost* host) {
    engine->Init();
    engine->OnActivated();
    engine->OnActivationEnded();
    // The engine is told which animation ended by the value the host recorded when it started, so
    // this must come after the activation that plays the intro.
    engine->OnAnimationEnded(host->played["P1MenuIntro"]);
}

// The files are filled in after the engine is constructed but before it is opened, so a test can
// replace options.ini or any host setting between building a Screen and calling Open.
struct Screen {
    explicit Screen(int kind = OptionMenuEngine::OMT_OPTIONS,
                    const std::string& file = "options.ini")
        : engine(&host, kind, file, "GameOptions") {
        host.files["options.ini"] = kOptionsFile;
        host.files["voices.ini"] =
            "Option:\nType: Setting\nText: Announcer\nDefaultChoice: AnnouncerMale\n"
            "Choice: AnnouncerFemale\nKeyword: OPT_STR_ANNOUNCER_VOICE\n";
        host.viewAnimations = {"P1MenuIntro", "P1MenuOutro", "P1MenuUpOn", "P1MenuDownOn"};
    }
    // Opened until the menu takes input; the log and sounds start empty after it unless
    // `keepLog`.
    void Open(bool keepLog = false) {
        // Clearing the records afterwards means that what a test finds in them was caused by its
        // own actions and not by the opening.
        OpenUntilReady(&engine, &host);
        if (!keepLog) {
            host.log.clear();
            host.sounds.clear();
        }
    }
    PlayerMenuData& Menu() { return engine.Menus()[0]; }
    // One frame with the given input for player 1.
    void Frame(const OptionMenuHost::MenuInput& input) {
        host.input[0] = input;
        engine.Update();
    }
    // Presses and releases.
    void Press(OptionMenuHost::MenuInput input) {
        // The empty frame is the release. Without it, a second press would be taken for the same
        // key still held and would wait for the repeat delay.
        Frame(input);
        Frame({});
    }

    // Comes before the engine because the engine's constructor receives its address; swapping the
    // two would have the engine built over a host that doesn't exist yet.
    RecordingOptionHost host;
    OptionMenuEngine engine;
};

OptionMenuHost::MenuInput Down() {
    OptionMenuHost::MenuInput in;
    in.down = true;
    return in;
}
OptionMenuHost::MenuInput Right() {
    OptionMenuHost::MenuInput in;
    in.right = true;
    return in;
}
OptionMenuHost::MenuInput Accept() {
    OptionMenuHost::MenuInput in;
    in.accept = true;
    return in;
}
OptionMenuHost::MenuInput Cancel() {
    OptionMenuHost::MenuInput in;
    in.cancel = true;
    return in;
}

// Opens the menu step by step instead of through Open, to show what exists at each stage. Music
// takes its stored 50 over the file's 100, while the stored 7 for Rounds matches none of 1, 3, 5.
TEST(OptionMenuEngine, OpeningBuildsTheRowsFromTheStoredValues) {
    Screen s;
    s.host.gameOptions.SetOptionInt("OPT_INT_MUSIC", 50);
    s.host.gameOptions.SetOptionInt("OPT_INT_NUM_ROUNDS", 7);  // no choice shows it
    s.engine.Init();
    EXPECT_EQ(s.engine.SceneFile(), "Options.gbs");
    EXPECT_EQ(s.engine.ViewName(), "MediumOptions");
    EXPECT_TRUE(s.engine.Suspended());
    s.engine.OnActivated();
    EXPECT_EQ(s.host.viewLabels["TitleTxt"], "loc:GameOptions");
    s.engine.OnActivationEnded();
    EXPECT_TRUE(s.Menu().Busy);
    // Rows are cloned when the intro ends, not at activation, so there must be none here.
    EXPECT_TRUE(s.host.Calls("clone").empty());
    s.engine.OnAnimationEnded(s.host.played["P1MenuIntro"]);
    EXPECT_FALSE(s.Menu().Busy);
    EXPECT_TRUE(s.Menu().Ready);
    // Five entries from the file and the Back entry the engine adds.
    ASSERT_EQ(s.Menu().Options.size(), 6u);
    EXPECT_EQ(s.Menu().Options.back().text, "BackOption");
    // Rows that hold a value are set up as choices; the submenu, the action and Back have no value
    // and use the plain set-up.
    EXPECT_EQ(s.host.Calls("clone"),
              (std::vector<std::string>{"clone 0 0 ChoiceSetup", "clone 0 1 ChoiceSetup",
                                        "clone 0 2 ChoiceSetup", "clone 0 3 AdvSetup",
                                        "clone 0 4 AdvSetup", "clone 0 5 AdvSetup"}));
    // Rows count from 0 and the view's slots from 1, so row 2 lands in P1Slot3.
    EXPECT_TRUE(s.host.Called("place 0 2 ChoiceGRP@P1Slot3"));
    EXPECT_EQ(s.host.rowLabels["0 0 ChoiceOptTxt"], "50");
    EXPECT_EQ(s.host.rowLabels["0 1 ChoiceOptTxt"], "3");  // the file's default stays
    // The fallback is written back as well as shown, so the stored 7 is replaced by 3 and the
    // option agrees with the row.
    EXPECT_EQ(GameOptions::GetAsInt(s.host.gameOptions, "OPT_INT_NUM_ROUNDS"), 3);
    EXPECT_TRUE(s.host.Called("rowanim 0 0 AdvSelect") ||
                s.host.Called("rowanim 0 0 ChoiceSelect"));
    EXPECT_EQ(s.host.sounds, (std::vector<std::string>{"MenuOpen"}));
}

// An online end-of-match menu that only this machine's player answers: its own keys (controller
// 0) drive its own menu, whichever seat it plays, and nothing drives the opponent's menu here.
TEST(OptionMenuEngine, AnOnlineEndMenuTakesOnlyTheLocalPlayersKeysForItsOwnMenu) {
    const char* const kEndFile =
        "Option:\nType: Advance\nText: Again\nKeyword: Again\n"
        "Option:\nType: Advance\nText: Main\nKeyword: ToMain\n";
    // With -1 no seat is singled out and the two controllers drive their own menus. With 0 or 1,
    // controller 0 drives that seat's menu and controller 1 drives nothing.
    for (const int local : {-1, 0, 1}) {
        Screen s(OptionMenuEngine::OMT_QUICK_RESTART, "endgamevs.ini");
        s.host.files["endgamevs.ini"] = kEndFile;
        s.host.fightType = 1;
        // The second menu has an intro of its own, and its end is reported separately below.
        s.host.viewAnimations.push_back("P2MenuIntro");
        s.host.localMenu = local;
        s.engine.Init();
        s.engine.OnActivated();
        s.engine.OnActivationEnded();
        s.engine.OnAnimationEnded(s.host.played["P1MenuIntro"]);
        s.engine.OnAnimationEnded(s.host.played["P2MenuIntro"]);
        ASSERT_EQ(s.engine.Menus().size(), 2u);
        // Controller 0 presses Down; controller 1 presses Down too, on the next frame.
        s.host.input[0] = Down();
        // Press and release take separate updates, and the controllers go one after the other, so
        // a move can be traced to the controller that made it.
        s.engine.Update();
        s.host.input[0] = {};
        s.engine.Update();
        s.host.input[1] = Down();
        s.engine.Update();
        s.host.input[1] = {};
        s.engine.Update();
        const int moved[2] = {s.engine.Menus()[0].Selection, s.engine.Menus()[1].Selection};
        if (local < 0) {
            EXPECT_EQ(moved[0], 1);
            EXPECT_EQ(moved[1], 1);
        } else {
            EXPECT_EQ(moved[local], 1) << local;
            // For local 1, controller 0's Down shows up in menu 1, and menu 0 stays at 0 although
            // controller 1 pressed as well.
            EXPECT_EQ(moved[1 - local], 0) << local;
        }
    }
}

TEST(OptionMenuEngine, CursorMovesWrapOrStopWithTheirSounds) {
    // The menu has six rows, indices 0 to 5. From 5, one step down wraps to 0 if asked, or stays
    // silently if not; the host's noWrap overrides the request and plays the end sound. A step of
    // -3 from 1 would give -2 and is clamped to 0, which still counts as a move.
    const struct {
        int from;
        int delta;
        bool wrap;
        bool noWrap;
        int to;
        std::vector<std::string> sounds;
    } cases[] = {
        {5, 1, true, false, 0, {"MenuSelectV"}},  {5, 1, false, false, 5, {}},
        {5, 1, true, true, 5, {"MenuSelectEnd"}}, {1, -3, false, false, 0, {"MenuSelectV"}},
        {0, -1, true, false, 5, {"MenuSelectV"}},
    };
    for (const auto& c : cases) {
        Screen s;
        s.Open();
        s.host.noWrap = c.noWrap;
        s.Menu().Selection = c.from;
        s.engine.ChangeSelection(0, c.delta, c.wrap);
        EXPECT_EQ(s.Menu().Selection, c.to) << c.from << " " << c.delta;
        EXPECT_EQ(s.host.sounds, c.sounds) << c.from << " " << c.delta;
    }
}

TEST(OptionMenuEngine, TheCursorPassesOverChooseNextEntries) {
    Screen s;
    s.host.files["options.ini"] =
        "Option:\nText: A\nOption:\nText: Skip\nKeyword: ACT_CHOOSENEXT\nOption:\nText: C\n";
    s.Open();
    s.engine.ChangeSelection(0, 1, true);
    // One step from A would land on index 1, but that entry passes the cursor on, so it ends on C.
    EXPECT_EQ(s.Menu().Selection, 2);
    // A menu of nothing else: the chain ends instead of circling.
    Screen t(OptionMenuEngine::OMT_LOBBY);
    t.host.files["options.ini"] =
        "Option:\nKeyword: ACT_CHOOSENEXT\nOption:\nKeyword: ACT_CHOOSENEXT\n";
    t.Open();
    t.engine.ChangeSelection(0, 1, true);
    // Which of the two entries it stops on is left open; what matters is that the call returns and
    // the index is within the menu.
    EXPECT_GE(t.Menu().Selection, 0);
    EXPECT_LT(t.Menu().Selection, 2);
}

TEST(OptionMenuEngine, OpeningCopiesTheTitleAndEntryWhenAsked) {
    Screen s;
    s.host.copyToClipboard = true;
    s.host.viewLabels["TitleTxt"] = "";
    OpenUntilReady(&s.engine, &s.host);
    ASSERT_FALSE(s.host.clipboard.empty());
    // Nothing was stored for Music, so the copied text carries the file's default, 100, after the
    // title and the caption.
    EXPECT_EQ(s.host.clipboard.back(), "loc:GameOptions: <Music> - <100>");
}

TEST(OptionMenuEngine, ScrollingRebuildsTheWindow) {
    Screen s;
    std::string file;
    // Fourteen entries and the added Back make fifteen, more than the eleven slots, so the list
    // has to scroll.
    for (int i = 0; i < 14; ++i) {
        file += "Option:\nText: Entry" + std::to_string(i) + "\n";
    }
    s.host.files["options.ini"] = file;
    s.Open();
    EXPECT_EQ(s.Menu().Slots.size(), 11u);
    s.Menu().Selection = 10;
    // Index 10 is the last of the eleven visible rows. Moving to 11 shifts the window by one, so
    // the first slot now shows Entry1; the jump of -11 brings both cursor and window back to 0.
    s.engine.ChangeSelection(0, 1, false);
    EXPECT_EQ(s.Menu().ScrollTop, 1);
    EXPECT_EQ(s.host.rowLabels["0 0 AdvTxt"], "Entry1");
    s.engine.ChangeSelection(0, -11, false);
    EXPECT_EQ(s.Menu().Selection, 0);
    EXPECT_EQ(s.Menu().ScrollTop, 0);
    EXPECT_EQ(s.host.rowLabels["0 0 AdvTxt"], "Entry0");
}

TEST(OptionMenuEngine, ValueStepsWriteApplyAndRefuseAtTheEnds) {
    Screen s;
    s.Open();
    // Music: left steps to 50, writes it and applies it at once.
    s.engine.ChangeChoiceSelection(0, false);
    EXPECT_EQ(GameOptions::GetAsInt(s.host.gameOptions, "OPT_INT_MUSIC"), 50);
    EXPECT_TRUE(s.host.Called("apply OPT_INT_MUSIC"));
    EXPECT_TRUE(s.host.Called("rowanim 0 0 ChoiceLeft"));
    EXPECT_EQ(s.host.rowLabels["0 0 ChoiceOptTxt"], "50");
    EXPECT_EQ(s.host.sounds, (std::vector<std::string>{"MenuSelectH"}));
    EXPECT_TRUE(s.engine.OptionsChanged());
    // Right twice: the second is refused with the end sound; rounds only write.
    s.host.sounds.clear();
    s.engine.ChangeChoiceSelection(0, true);
    s.engine.ChangeChoiceSelection(0, true);
    EXPECT_EQ(s.host.sounds, (std::vector<std::string>{"MenuSelectH", "MenuSelectEnd"}));
    s.Menu().Selection = 1;
    s.host.log.clear();
    // Rounds opens on 3 and steps to 5, its last choice, which is why the right arrow goes. The
    // log was cleared first, so an apply found here could not be left over from Music.
    s.engine.ChangeChoiceSelection(0, true);
    EXPECT_EQ(GameOptions::GetAsInt(s.host.gameOptions, "OPT_INT_NUM_ROUNDS"), 5);
    EXPECT_TRUE(s.host.Calls("apply").empty());
    EXPECT_TRUE(s.host.Called("rowanim 0 1 HideRArrow"));
    EXPECT_FALSE(s.engine.RestartNeeded());
    s.Menu().Selection = 2;
    // Language is the row marked "Restart: Yes" in the file. Rounds, changed just before, has no
    // such mark and left the flag unset.
    s.engine.ChangeChoiceSelection(0, true);
    EXPECT_TRUE(s.engine.RestartNeeded());
}

TEST(OptionMenuEngine, AHeldDirectionRepeatsSilentlyOnTheFixedTimetable) {
    Screen s;
    std::string file;
    // The menu must be longer than the number of moves: 100 held frames give 21, so the cursor
    // can't reach the end and cut the timetable short.
    for (int i = 0; i < 120; ++i) {
        file += "Option:\nText: E" + std::to_string(i) + "\n";
    }
    s.host.files["options.ini"] = file;
    s.Open();
    std::vector<int> moves;
    for (int frame = 1; frame <= 100; ++frame) {
        const int before = s.Menu().Selection;
        // Uses Frame, not Press: the key stays down from one update to the next, which is what
        // starts the repeats.
        s.Frame(Down());
        if (s.Menu().Selection != before) {
            moves.push_back(frame);
        }
    }
    std::vector<int> expected = {1};
    // The first press moves at once, then nothing happens until frame 31. From there it moves
    // every 4 frames up to 87, and the next gap leads to 91, where the 2-frame pace starts.
    for (int f = 31; f <= 87; f += 4) {
        expected.push_back(f);
    }
    for (int f = 91; f <= 99; f += 2) {
        expected.push_back(f);
    }
    EXPECT_EQ(moves, expected);
    // A held right on the last choice: one end sound, then the repeats are silent.
    Screen r;
    r.Open();
    r.host.sounds.clear();
    // Music already stands on its last choice, so the first frame is refused with the sound. Forty
    // frames go beyond the wait of 30 seen above, so repeats are covered too.
    for (int frame = 0; frame < 40; ++frame) {
        r.Frame(Right());
    }
    EXPECT_EQ(r.host.sounds, (std::vector<std::string>{"MenuSelectEnd"}));
}

TEST(OptionMenuEngine, SubmenusStackAndBackReturns) {
    Screen s;
    s.Open();
    s.Menu().Selection = 3;
    s.Press(Accept());
    // A Submenu row's keyword is the name of the file to open, so accepting row 3 loads voices.ini
    // in the same engine.
    EXPECT_EQ(s.engine.MenuFile(), "voices.ini");
    // One setting and the added way back. In a submenu that entry is LastMenuOption, where the top
    // menu has BackOption.
    ASSERT_EQ(s.Menu().Options.size(), 2u);
    EXPECT_EQ(s.Menu().Options[1].text, "LastMenuOption");
    s.host.log.clear();
    s.Menu().Selection = 1;
    s.Press(Accept());
    EXPECT_EQ(s.engine.MenuFile(), "options.ini");
    // The cursor returns to the row that opened the submenu, so its position has to be kept with
    // the file on the stack.
    EXPECT_EQ(s.Menu().Selection, 3);
    EXPECT_EQ(s.Menu().Options.back().text, "BackOption");
    EXPECT_TRUE(s.host.Called("applyall"));

    // Cancel in the submenu goes back to the menu too; only from the top does it close.
    s.Menu().Selection = 3;
    s.Press(Accept());
    ASSERT_EQ(s.engine.MenuFile(), "voices.ini");
    s.Press(Cancel());
    EXPECT_EQ(s.engine.MenuFile(), "options.ini");
    EXPECT_EQ(s.Menu().Selection, 3);
    EXPECT_FALSE(s.Menu().Closing);
    // The same key now closes, because no menu is left below this one.
    s.Press(Cancel());
    EXPECT_TRUE(s.Menu().Closing);
}

// Each screen names the keys it answers to on its key line.
TEST(OptionMenuEngine, TheKeyLineNamesTheScreensKeys) {
    const std::pair<int, const char*> cases[] = {
        {OptionMenuEngine::OMT_OPTIONS, "loc:OPTIONS_KEYS"},
        {OptionMenuEngine::OMT_BUTTON_CONFIG, "loc:BUTTONCONFIG_KEYS"},
    };
    for (const auto& c : cases) {
        Screen s(c.first);
        s.host.viewLabels["KeyHelpTxt"] = "";
        s.engine.Init();
        s.engine.OnActivated();
        EXPECT_EQ(s.host.viewLabels["KeyHelpTxt"], c.second) << c.first;
    }
}

TEST(OptionMenuEngine, ClosingSavesChangedOptionsOnceAndReports) {
    const bool changes[] = {false, true};
    for (bool change : changes) {
        Screen s;
        s.Open();
        if (change) {
            // Music goes from 100 to 50, which is enough to mark the options as changed.
            s.engine.ChangeChoiceSelection(0, false);
        }
        s.Press(Cancel());
        EXPECT_TRUE(s.Menu().Closing);
        EXPECT_TRUE(s.host.Called("viewanim P1MenuOutro"));
        // Closing has two stages: Cancel starts the outro, and the engine finishes on the update
        // after the outro's end is reported.
        s.engine.OnAnimationEnded(s.host.played["P1MenuOutro"]);
        s.engine.Update();
        EXPECT_TRUE(s.engine.IsFinished());
        EXPECT_EQ(s.host.Calls("save gameoptions").size(), change ? 1u : 0u);
        EXPECT_EQ(s.host.Calls("applynoninteractive").size(), change ? 1u : 0u);
        // The button configuration is saved on closing whether or not an option changed; the game
        // options are saved after a change.
        EXPECT_EQ(s.host.Calls("save buttonconfig").size(), 1u);
        EXPECT_EQ(s.host.Calls("removeview 1").size(), 1u);
        EXPECT_EQ(GameOptions::GetAsString(s.host.gameOptions, "OPT_STR_OPTIONSSTATUS", ""),
                  "Closed");
        // An extra update and Deinit after the finish must not save a second time.
        s.engine.Update();
        s.engine.Deinit();
        EXPECT_EQ(s.host.Calls("save gameoptions").size(), change ? 1u : 0u);
    }
}

TEST(OptionMenuEngine, RestoringDefaultsRereadsTheValues) {
    Screen s;
    s.host.restoreNeedsLanguage = true;
    s.Open();
    // Written straight into the container after opening, so the row still shows 100. The restore
    // on this host leaves the 0 in place, and the row can come to show it only by reading the
    // value again.
    s.host.gameOptions.SetOptionInt("OPT_INT_MUSIC", 0);
    s.Menu().Selection = 4;
    s.Press(Accept());
    EXPECT_TRUE(s.host.Called("restoredefaults"));
    EXPECT_TRUE(s.host.Called("applyall"));
    // The flag follows from the host's restoreNeedsLanguage: no Restart row was touched here.
    EXPECT_TRUE(s.engine.RestartNeeded());
    EXPECT_EQ(s.Menu().Options[0].choiceIndex, 0);
    EXPECT_EQ(s.host.rowLabels["0 0 ChoiceOptTxt"], "0");
    // Closing then asks for the restart dialog.
    s.Press(Cancel());
    EXPECT_TRUE(s.host.Called("adddialog RestartRequired"));
}

TEST(OptionMenuEngine, ADialogConfirmsItsChoiceAndWraps) {
    Screen s(OptionMenuEngine::OMT_DIALOG, "exitgame.ini");
    s.host.files["exitgame.ini"] =
        "TopText: ExitGame\nOption:\nType: Confirm\nText: Sure\nChoice: Yes\nChoice: No\n"
        "Keyword: OPT_STR_EXITGAME_NO_SAVE\n";
    s.Open();
    EXPECT_EQ(s.engine.ViewName(), "SPDialog");
    // A dialog is left by answering it, so the single row from the file is all there is.
    EXPECT_EQ(s.Menu().Options.size(), 1u);  // no Back entry
    EXPECT_EQ(s.host.rowLabels["0 0 ChoiceTxt1"], "Yes");
    EXPECT_EQ(s.host.rowLabels["0 0 ChoiceTxt3"], "No");
    // The file names no default and the dialog opens on "No", the second choice, so a step to the
    // right runs past the end.
    s.engine.ChangeChoiceSelection(0, true);  // past "No" wraps to "Yes"
    EXPECT_EQ(s.Menu().Options[0].CurrentChoice(), "Yes");
    // The animation numbers are the label slots: "Yes" sits in slot 1 and "No" in slot 3.
    EXPECT_TRUE(s.host.Called("rowanim 0 0 ConfirmSelect1"));
    EXPECT_TRUE(s.host.Called("rowanim 0 0 ConfirmDeselect3"));
    s.Press(Accept());
    EXPECT_EQ(GameOptions::GetAsString(s.host.gameOptions, "OPT_STR_EXITGAME_NO_SAVE", ""), "Yes");
    EXPECT_TRUE(s.Menu().Closing);

    Screen n(OptionMenuEngine::OMT_DIALOG, "exitgame.ini");
    n.host.files = s.host.files;
    // With wrapping off, the same step is refused: the choice stays on "No" and the end sound
    // plays.
    n.host.noWrap = true;
    n.Open();
    n.engine.ChangeChoiceSelection(0, true);
    EXPECT_EQ(n.Menu().Options[0].CurrentChoice(), "No");
    EXPECT_EQ(n.host.sounds, (std::vector<std::string>{"MenuSelectEnd"}));
}

TEST(OptionMenuEngine, AnOkDialogShowsItsMessageKey) {
    // For this kind the second argument is the key of the message, not a file name, so no file is
    // supplied and the engine makes the single OK row itself.
    Screen s(OptionMenuEngine::OMT_OK_DIALOG, "VideoModeRefused");
    s.Open();
    // The kind turns into the ordinary dialog during opening, so code that checks Kind() sees one
    // dialog kind; the view's name still differs.
    EXPECT_EQ(s.engine.Kind(), OptionMenuEngine::OMT_DIALOG);
    EXPECT_EQ(s.engine.ViewName(), "OKDialog");
    EXPECT_EQ(s.host.viewLabels["TitleTxt"], "loc:VideoModeRefused");
    ASSERT_EQ(s.Menu().Options.size(), 1u);
    EXPECT_EQ(s.Menu().Options[0].choices, (std::vector<std::string>{"OK"}));
    // A lone choice goes into the middle slot, 2, where a pair would take 1 and 3.
    EXPECT_EQ(s.host.rowLabels["0 0 ChoiceTxt2"], "OK");
}

TEST(OptionMenuEngine, VideoSettingsApplyOrAreRefusedWithAMessage) {
    for (bool works : {true, false}) {
        Screen s(OptionMenuEngine::OMT_VIDEO_OPTIONS, "video.ini");
        s.host.files["video.ini"] =
            "Option:\nType: VideoSetting\nText: ScreenMode\nChoice: Windowed\nChoice: Fullscreen\n"
            "Keyword: OPT_INT_VIDEO_SCREEN_MODE\n"
            "Option:\nType: VideoSetting\nText: Resolution\nKeyword: OPT_STR_VIDEO_RESOLUTION\n"
            "Option:\nType: VideoSetting\nText: Window\n"
            "Keyword: OPT_STR_WINDOWED_VIDEO_RESOLUTION\n"
            "Option:\nText: Apply\nKeyword: ACT_APPLY_VIDEO_SETTINGS\n";
        // Listed with the larger mode first, while the row offers them smallest first. A choice's
        // index is therefore not its mode's index: 1920x1080 is choice 1 but mode 0.
        s.host.modes = {{60, 1920, 1080}, {60, 1280, 720}};
        s.host.current = {-1, 0, 1280.0f, 720.0f};
        s.host.videoModeWorks = works;
        s.Open();
        EXPECT_EQ(s.Menu().Options[1].choices, (std::vector<std::string>{"1280x720", "1920x1080"}));
        // The window row starts from the current size on the host, since neither the file nor the
        // options give one.
        EXPECT_EQ(s.Menu().Options[2].CurrentChoice(), "1280x720");
        s.engine.ChangeChoiceSelection(0, true);  // fullscreen
        s.Menu().Selection = 1;
        s.engine.ChangeChoiceSelection(0, true);  // 1920x1080, mode 0
        s.Menu().Selection = 3;
        s.Press(Accept());
        // The 0 is the mode's place in the host's list; the choice's own index would have been 1.
        // The size after it is the window row's value, which was left alone.
        EXPECT_TRUE(s.host.Called("video 0 1280x720"));
        int32_t mode = -1;
        // The settings are stored once the mode has been set successfully. After a refusal the key
        // must be absent, so the return value is what is tested.
        const bool stored = s.host.videoSettings.GetOptionInt("OPT_INT_VIDEO_SCREEN_MODE", &mode);
        EXPECT_EQ(stored, works);
        EXPECT_EQ(s.engine.VideoSettingsApplied(), works);
        EXPECT_EQ(s.host.Called("adddialog VideoModeRefused"), !works);
    }
}

TEST(OptionMenuEngine, RowsShowRawTextsArrowsAndChoiceSlots) {
    Screen s;
    s.host.files["options.ini"] =
        "Option:\nText: _RAW_ Plain words\n"
        "Option:\nType: Setting\nText: Only\nChoice: One\nKeyword: OPT_STR_TEST\n"
        "Option:\nType: Setting\nText: Assist\nChoice: Off\nChoice: On\n"
        "Keyword: OPT_STR_RIGHTSTICKASSIST\n";
    // Keeps the log, because the labels and arrows checked first are set while the menu opens.
    s.Open(true);
    // The _RAW_ mark is taken off and the rest is shown as it stands, without a lookup as a text
    // key.
    EXPECT_TRUE(s.host.Called("label 0 0 AdvTxt=raw:Plain words"));
    EXPECT_TRUE(s.host.Called("rowanim 0 1 HideRArrow"));
    EXPECT_TRUE(s.host.Called("rowanim 0 1 ShowLArrow"));
    // Leaving a value row puts its caption back and plays its deselect.
    s.Menu().Selection = 1;
    s.host.log.clear();
    s.engine.ChangeSelection(0, 1, false);
    EXPECT_TRUE(s.host.Called("label 0 1 ChoiceTxt=Only"));
    EXPECT_TRUE(s.host.Called("rowanim 0 1 ChoiceDeselect"));
    EXPECT_TRUE(s.host.Called("rowanim 0 2 ChoiceSelect"));
    // A per-player value of the menu's player (player 1 here) carries its number.
    s.engine.ChangeChoiceSelection(0, true);
    std::string stored;
    // The key with the player's 0 at its end has to exist; a value stored under the plain keyword
    // would make this return false.
    EXPECT_TRUE(s.host.gameOptions.GetOptionString("OPT_STR_RIGHTSTICKASSIST0", &stored));
    EXPECT_EQ(stored, "On");

    // A dialog's two choices take slots 1 and 3; slot 2 is cleared.
    Screen d(OptionMenuEngine::OMT_DIALOG, "ask.ini");
    d.host.files["ask.ini"] =
        "Option:\nType: Confirm\nText: Sure\nChoice: Yes\nChoice: No\n"
        "Keyword: OPT_STR_SAMPLECONFIRM\n";
    d.Open();
    EXPECT_EQ(d.host.rowLabels["0 0 ChoiceTxt1"], "Yes");
    EXPECT_EQ(d.host.rowLabels["0 0 ChoiceTxt2"], "");
    EXPECT_EQ(d.host.rowLabels["0 0 ChoiceTxt3"], "No");
}

TEST(OptionMenuEngine, AValueScrolledOutOfViewChangesWithoutShowingIt) {
    Screen s;
    std::string file;
    for (int i = 0; i < 12; ++i) {
        file += "Option:\nText: E" + std::to_string(i) + "\n";
    }
    file += "Option:\nType: Setting\nText: Late\nChoice: 1\nChoice: 2\nKeyword: OPT_INT_TEST\n";
    s.host.files["options.ini"] = file;
    s.Open();
    PlayerMenuData& menu = s.Menu();
    s.host.log.clear();
    // The window shows rows 0 to 10 from the top, so row 12 has no slot. The value must still
    // change and be stored, choice 1 being "2", but a label or animation call would hit a slot
    // that belongs to another row.
    s.engine.ChangeChoiceTo(&menu.Options[12], 12, 0, 1);
    EXPECT_EQ(menu.Options[12].choiceIndex, 1);
    EXPECT_EQ(GameOptions::GetAsInt(s.host.gameOptions, "OPT_INT_TEST"), 2);
    EXPECT_TRUE(s.host.Calls("rowanim").empty());
    EXPECT_TRUE(s.host.Calls("label").empty());
}

TEST(OptionMenuEngine, AReturnToTheMainMenuClosesTheScreenOnce) {
    Screen s;
    s.Open();
    // Stays set for both updates, as a return that takes several frames would. The second update
    // must not start the outro again.
    s.host.unspooling = true;
    s.engine.Update();
    s.engine.Update();
    EXPECT_EQ(s.host.Calls("viewanim P1MenuOutro").size(), 1u);
    EXPECT_TRUE(s.Menu().Closing);
    s.engine.OnAnimationEnded(s.host.played["P1MenuOutro"]);
    s.engine.Update();
    EXPECT_TRUE(s.engine.IsFinished());
    EXPECT_EQ(s.host.Calls("save buttonconfig").size(), 1u);
}

}  // namespace

namespace {

// The button configuration shows a column per player where both are at the controls, in the
// menus' scene or the fight's (which keeps its two-column view for one menu).
TEST(OptionMenuEngineButtonConfig, ColumnsFollowTheSceneAndTheFight) {
    // One expected outcome: the scene and fight on the left lead to the number of menus, the files
    // and the first player. The touched pair has meaning for two menus and is not compared for
    // one.
    struct Case {
        int state;
        int fight;
        int kind;
        size_t menus;
        const char* scene;
        const char* view;
        int firstPlayer;
        bool touched[2];
    };
    const int main = OptionMenuEngine::kSceneMainMenu;
    const int select = OptionMenuEngine::kSceneCharSelect;
    const int fight = OptionMenuEngine::kSceneFight;
    const int one = OptionMenuEngine::OMT_BUTTON_CONFIG;
    const int p2 = OptionMenuEngine::OMT_BUTTON_CONFIG_P2;
    const int both = OptionMenuEngine::OMT_BUTTON_CONFIG_BOTH;
    // In the character select, the second player's request gives two columns with the second
    // touched in a local versus, but in practice it gives one column whose first player is 1. In a
    // fight the two-column view stays even for a single menu, as the last row shows.
    const Case cases[] = {
        {main, 13, one, 2, "Options.gbs", "MediumOptions2P", 0, {true, false}},
        {main, 13, both, 2, "Options.gbs", "MediumOptions2P", 0, {true, true}},
        {select,
         OptionMenuEngine::kFightLocalVersus,
         p2,
         2,
         "Options.gbs",
         "MediumOptions2P",
         0,
         {false, true}},
        {select,
         OptionMenuEngine::kFightPractice,
         one,
         1,
         "Options.gbs",
         "MediumOptions",
         0,
         {false, false}},
        {select,
         OptionMenuEngine::kFightPractice,
         p2,
         1,
         "Options.gbs",
         "MediumOptions",
         1,
         {false, false}},
        {fight,
         OptionMenuEngine::kFightPractice,
         one,
         2,
         "InGame.gbs",
         "MediumOptions2P",
         0,
         {true, false}},
        {fight,
         OptionMenuEngine::kFightOnline,
         one,
         2,
         "InGame.gbs",
         "MediumOptions2P",
         0,
         {true, false}},
        {fight, 5, one, 1, "InGame.gbs", "MediumOptions2P", 0, {false, false}},
    };
    for (const Case& c : cases) {
        RecordingOptionHost host;
        host.sceneState = c.state;
        host.fightType = c.fight;
        OptionMenuEngine engine(&host, c.kind, "buttonconfigCOMP2.ini", "ButtonConfig");
        // Init alone settles the layout, so the engine is not activated and no file is supplied.
        engine.Init();
        ASSERT_EQ(engine.Menus().size(), c.menus) << c.state << " " << c.fight;
        EXPECT_EQ(engine.SceneFile(), c.scene) << c.state << " " << c.fight;
        EXPECT_EQ(engine.ViewName(), c.view) << c.state << " " << c.fight;
        EXPECT_EQ(engine.FirstPlayer(), c.firstPlayer) << c.state << " " << c.fight;
        // The three kinds passed in end up as one; who asked is kept in Touched and FirstPlayer
        // instead.
        EXPECT_EQ(engine.Kind(), OptionMenuEngine::OMT_BUTTON_CONFIG);
        if (c.menus == 2) {
            EXPECT_EQ(engine.Menus()[0].Touched, c.touched[0]) << c.state << " " << c.kind;
            EXPECT_EQ(engine.Menus()[1].Touched, c.touched[1]) << c.state << " " << c.kind;
        }
    }
}

// The pause menu's move-list row opens the pausing team's list (no entry named) over the menu,
// which stays open under it.
TEST(OptionMenuEnginePause, MoveListRowOpensThePausingTeamsList) {
    RecordingOptionHost host;
    host.sceneState = OptionMenuEngine::kSceneFight;
    host.pausingPlayer = 0;
    host.files["pausemenu.ini"] =
        "TopText: PAUSE_TITLE\nOption:\nType: Advance\nText: PAUSE_MOVELIST\n"
        "Keyword: ACT_MOVELIST_CURRENT\n";
    host.viewAnimations = {"P1MenuIntro", "P1MenuOutro"};
    OptionMenuEngine engine(&host, OptionMenuEngine::OMT_PAUSE, "pausemenu.ini",
                            "GameOptionsPause");
    OpenUntilReady(&engine, &host);
    engine.DoMenuAction(0, "ACT_MOVELIST_CURRENT");
    // The space with nothing after it is an empty entry name.
    EXPECT_EQ(host.Calls("movelist"), std::vector<std::string>{"movelist "});
    EXPECT_FALSE(engine.Menus()[0].Closing);
    EXPECT_FALSE(engine.IsFinished());
}

// The sparring toggle changed by the pause outside the menu: the rows keyed by it show the
// stored choice again when the scene says the training state changed.
TEST(OptionMenuEnginePause, TheSparringRowShowsTheStoredChoiceAfterTheTrainingStateChanged) {
    RecordingOptionHost host;
    host.sceneState = OptionMenuEngine::kSceneFight;
    host.pausingPlayer = 0;
    host.fightType = 0;
    host.files["pausemenuvs.ini"] =
        "TopText: PAUSE_TITLE\nOption:\nType: Setting\nText: PAUSE_SPARRING\n"
        "DefaultChoice: Off\nChoice: On\nKeyword: OPT_STR_TRAININGMODE_NO_SAVE\n";
    host.viewAnimations = {"P1MenuIntro", "P1MenuOutro"};
    OptionMenuEngine engine(&host, OptionMenuEngine::OMT_PAUSE, "pausemenuvs.ini",
                            "GameOptionsPause");
    OpenUntilReady(&engine, &host);
    // Row 0 is the pause menu's own Resume.
    const std::string label = "0 1 ChoiceOptTxt";
    ASSERT_EQ(host.rowLabels[label], "Off");
    // Written past the menu, so the row goes on showing Off until ShowTrainingModeChoices reads
    // the option again.
    GameOptions::Set(&host.gameOptions, "OPT_STR_TRAININGMODE_NO_SAVE", "On");
    engine.ShowTrainingModeChoices();
    EXPECT_EQ(host.rowLabels[label], "On");
    EXPECT_EQ(engine.Menus()[0].Options[1].CurrentChoice(), "On");
    GameOptions::Set(&host.gameOptions, "OPT_STR_TRAININGMODE_NO_SAVE", "Off");
    engine.ShowTrainingModeChoices();
    EXPECT_EQ(host.rowLabels[label], "Off");
}

// The practice pause menu closed inside its practice settings opens there again next time, the
// cursor where it was (scrolled into view) and Back leading to the pause menu; closed on the
// pause menu itself it keeps nothing. A changed value reaches the practice as the menu closes.
TEST(OptionMenuEnginePause, PracticeSettingsReopenWhereThePauseMenuClosed) {
    RecordingOptionHost host;
    host.sceneState = OptionMenuEngine::kSceneFight;
    host.fightType = OptionMenuEngine::kFightPractice;
    host.pausingPlayer = 0;
    host.gameOptions.SetOptionString("OPT_STR_OPTIONSSTATUS", "Nothing");
    // The engines below are given an empty file name, so they must pick this one from the pause
    // kind and the practice fight.
    host.files["pausemenutr.ini"] =
        "Option:\nType: Submenu\nText: PAUSE_TRAININGOPTIONS\nKeyword: trainingoptInGame.ini\n"
        "Option:\nType: Advance\nText: PAUSE_TOMAIN\nKeyword: ACT_EXITCONFIRM\n";
    std::string settings;
    // Twelve rows are more than the eight that show, so a cursor on row 10 needs a scrolled
    // window. They share one keyword, which makes no difference to positions.
    for (int row = 0; row < 12; ++row) {
        settings += "Option:\nType: Setting\nText: Row" + std::to_string(row) +
                    "\nDefaultChoice: Off\nChoice: On\nKeyword: OPT_STR_TRAININGGRID\n";
    }
    host.files["trainingoptInGame.ini"] = settings;
    host.viewAnimations = {"P1MenuIntro", "P1MenuOutro"};
    // Puts a new engine over the same host, so whatever survives from one opening to the next has
    // to be kept by the host. The log is cleared so that later checks concern this engine alone.
    const auto open = [&](std::unique_ptr<OptionMenuEngine>* engine) {
        *engine = std::make_unique<OptionMenuEngine>(&host, OptionMenuEngine::OMT_PAUSE, "",
                                                     "GameOptionsPause");
        OpenUntilReady(engine->get(), &host);
        host.log.clear();
    };
    std::unique_ptr<OptionMenuEngine> engine;
    open(&engine);
    ASSERT_EQ(engine->MenuFile(), "pausemenutr.ini");
    // Row 0 is the Resume entry the engine adds, which puts the file's submenu row at index 1.
    engine->ChangeSelection(0, 1, true);
    engine->AddSubmenu(0, engine->Menus().at(0).Options.at(1).keyword);
    ASSERT_EQ(engine->MenuFile(), "trainingoptInGame.ini");
    engine->ChangeSelection(0, 10, false);
    engine->ChangeChoiceSelection(0, true);
    // Ends the engine while the practice settings are still on top. That is when the changed value
    // is applied and the stack of menus is handed to the host.
    engine->Deinit();
    EXPECT_TRUE(host.Called("applytraining pause"));
    ASSERT_EQ(host.savedStacks.size(), 1u);

    open(&engine);
    // Opening takes the saved stack away, so one saved position serves one opening.
    EXPECT_TRUE(host.savedStacks.empty());
    EXPECT_EQ(engine->MenuFile(), "trainingoptInGame.ini");
    const PlayerMenuData& menu = engine->Menus().at(0);
    EXPECT_EQ(menu.Selection, 10);
    // The window moves just far enough to have row 10 as its last: 10 - 8 + 1 = 3.
    EXPECT_EQ(menu.ScrollTop, 3);  // eight rows show
    EXPECT_EQ(menu.Options.back().text, "LastMenuOption");
    engine->DoMenuAction(0, "ACT_BACK");
    EXPECT_EQ(engine->MenuFile(), "pausemenutr.ini");
    // The saved stack includes the menu below, so Back finds the submenu row under the cursor
    // although this engine never opened the submenu from there.
    EXPECT_EQ(engine->Menus().at(0).Selection, 1);
    engine->Deinit();
    // Nothing changed this time; the pause menu itself is not kept.
    EXPECT_FALSE(host.Called("applytraining pause"));
    EXPECT_TRUE(host.savedStacks.empty());
    open(&engine);
    EXPECT_EQ(engine->MenuFile(), "pausemenutr.ini");
}

}  // namespace

TEST(OptionMenuEngineLobby, LobbyRowsReachTheLobbyItsScreensAndTheMainMenu) {
    // An empty calls list means the action must reach neither the lobby nor another screen. The
    // kick and join rows show that lobbyMenu is not needed by every action.
    const struct {
        const char* action;
        bool lobbyMenu;
        bool locked;
        std::vector<std::string> calls;  // the log after the action
        bool closes;
    } cases[] = {
        {"ACT_LOBBY_INVITE", true, false, {"lobby Lobby 26 0"}, false},
        {"ACT_LOBBY_READY", true, false, {"lobby Lobby 23 0"}, false},
        // The lobby locked the menu for its match.
        {"ACT_LOBBY_READY", true, true, {}, false},
        {"ACT_LOBBY_CREATE", true, false, {"lobby LobbyCreate 0 0"}, false},
        {"ACT_LOBBY_CANCEL", true, false, {"addview LobbyQuit"}, false},
        {"ACT_LOBBY_TITLE", true, false, {"addview LobbyTitles"}, false},
        {"OPT_STR_LOBBY_OPTION_REGION", true, false, {"addview LobbyOptionsRegion"}, false},
        {"OPT_STR_LOBBY_OPTION_SIZE", true, false, {"addview LobbyOptionsSize"}, false},
        {"OPT_STR_LOBBY_OPTION_PRIVATE_SIZE",
         true,
         false,
         {"addview LobbyOptionsPrivateSize"},
         false},
        {"OPT_STR_LOBBY_OPTION_SKILL", true, false, {"addview LobbyOptionsSkill"}, false},
        {"OPT_STR_LOBBY_OPTION_TYPE", true, false, {"addview LobbyOptionsType"}, false},
        // Outside the lobby's own menus these rows do nothing.
        {"ACT_LOBBY_INVITE", false, false, {}, false},
        {"ACT_LOBBY_CANCEL", false, false, {}, false},
        {"ACT_LOBBY_TITLE", false, false, {}, false},
        // The member menus act anywhere and close.
        {"OPT_LOBBY_KICK", false, false, {"lobby Lobby 31 0"}, true},
        {"OPT_LOBBY_JOIN_AS_PLAYER", false, false, {"lobby MainMenu 28 0"}, true},
        {"OPT_LOBBY_JOIN_AS_SPECTATOR", false, false, {"lobby MainMenu 33 0"}, true},
        {"OPT_LOBBY_CHALLENGE", false, false, {"adddialog NotYet"}, true},
        {"OPT_LOBBY_SPECTATE", false, false, {"adddialog NotYet"}, true},
    };
    for (const auto& c : cases) {
        Screen s;
        s.Open();
        s.host.lobbyCreate = c.lobbyMenu;
        s.Menu().Locked = c.locked;
        s.engine.DoMenuAction(0, c.action);
        std::vector<std::string> calls;
        for (const std::string& line : s.host.log) {
            // rfind with position 0 tests for a prefix. It leaves out the row animations and
            // labels that a closing menu may also log, so the exact comparison below covers the
            // three kinds of call that matter.
            if (line.rfind("lobby ", 0) == 0 || line.rfind("addview ", 0) == 0 ||
                line.rfind("adddialog ", 0) == 0) {
                calls.push_back(line);
            }
        }
        EXPECT_EQ(calls, c.calls) << c.action << (c.lobbyMenu ? " in the lobby" : "");
        EXPECT_EQ(s.Menu().Closing || s.Menu().Closed, c.closes) << c.action;
    }
}

TEST(OptionMenuEngineLobby, APickerHandsItsRowToTheCreationMenuAndCloses) {
    Screen s;
    s.Open();
    s.host.pickerKind = 17;
    // Moves the cursor to row 1, which is the last number in the expected call; the 17 before it
    // is the picker kind set above.
    s.Press(Down());
    s.engine.DoMenuAction(0, "ACT_NOTHING");
    EXPECT_TRUE(s.host.Called("lobby LobbyCreate 17 1")) << s.host.log.size();
    EXPECT_EQ(s.engine.StatusText(), "Closed");
}

TEST(OptionMenuEngineLobby, OnlineWorkNeedsTheOnlineCheckButRejectingAndPracticeDoNot) {
    // An empty value says two things: the option stays unset and the menu stays open. The last
    // check reads it that way, taking a non-empty value to mean that the menu closes.
    const struct {
        const char* action;
        bool allowed;
        const char* key;
        const char* value;  // the option afterwards ("" untouched)
    } cases[] = {
        {"ACT_ACCEPTPING", true, "OPT_STR_MPCONFIRMPING_NO_SAVE", "accept"},
        {"ACT_ACCEPTPING", false, "OPT_STR_MPCONFIRMPING_NO_SAVE", ""},
        {"ACT_REJECTPING", false, "OPT_STR_MPCONFIRMPING_NO_SAVE", "reject"},
        {"ACT_ONLINE_RANKED", true, "OPT_STR_MMTODO", "ACT_ONLINE_RANKED"},
        {"ACT_ONLINE_RANKED", false, "OPT_STR_MMTODO", ""},
        {"ACT_ONLINE_CREATE_UNRANKED", false, "OPT_STR_MMTODO", ""},
        {"ACT_ONLINE_SEARCH_UNRANKED", false, "OPT_STR_MMTODO", ""},
        {"ACT_PRACTICE", false, "OPT_STR_MMTODO", "ACT_PRACTICE"},
    };
    for (const auto& c : cases) {
        Screen s;
        s.Open();
        s.host.onlineAllowed = c.allowed;
        s.engine.DoMenuAction(0, c.action);
        EXPECT_EQ(GameOptions::GetAsString(s.host.gameOptions, c.key, ""), c.value)
            << c.action << (c.allowed ? "" : " refused");
        // A refused action leaves the menu open.
        EXPECT_EQ(s.Menu().Closing || s.Menu().Closed, *c.value != '\0') << c.action;
    }
}
