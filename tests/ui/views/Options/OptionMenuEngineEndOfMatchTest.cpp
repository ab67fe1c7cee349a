// The end-of-match menus' files and rows that depend on the game: the training end menu's file
// after a challenge, the row that leads back to the challenges (or on to the next new section),
// and the gallery music menu's rows, which hand their track to the gallery.
#include "ui/views/Options/OptionMenuEngine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system/GameOptions.h"
#include "tests/ui/views/Options/RecordingOptionHost.h"

namespace {

// Walks the engine through its opening in the order it needs: set-up, activation, then the end of
// the intro. The last call passes the value the host recorded under P1MenuIntro, so the intro has
// to be among the host's viewAnimations and to have started before this line reads it.
void OpenUntilReady(OptionMenuEngine* engine, RecordingOptionHost* host) {
    engine->Init();
    engine->OnActivated();
    engine->OnActivationEnded();
    engine->OnAnimationEnded(host->played["P1MenuIntro"]);
}

TEST(OptionMenuEngineEndOfMatch, TheTrainingEndMenuAfterAChallengeLeadsBackToTheChallenges) {
    // The restart flag matters once a challenge is loaded: without one, both of its values keep
    // the ordinary training file.
    const struct {
        bool loaded;
        bool restarted;
        const char* file;
    } cases[] = {
        {false, false, "endgametraining.ini"},
        {false, true, "endgametraining.ini"},
        {true, false, "endgamechal.ini"},
        {true, true, "endgamechalselect.ini"},
    };
    for (const auto& c : cases) {
        RecordingOptionHost host;
        host.sceneState = OptionMenuEngine::kSceneFight;
        host.challengeLoaded = c.loaded;
        host.challengeRestarted = c.restarted;
        // The same file name is passed in for the four cases, so a different MenuFile afterwards
        // is the choice Init made from the two challenge flags.
        OptionMenuEngine engine(&host, OptionMenuEngine::OMT_TRAINING_RESTART,
                                "endgametraining.ini", "TrainingRestart");
        engine.Init();
        EXPECT_EQ(engine.MenuFile(), c.file) << c.loaded << c.restarted;
    }
}

TEST(OptionMenuEngineEndOfMatch, TheNewSectionRowChoosesTheChallengesAfterAChallenge) {
    for (bool challenge : {true, false}) {
        RecordingOptionHost host;
        host.sceneState = OptionMenuEngine::kSceneFight;
        host.challengeLoaded = challenge;
        // Both files get the same row, so whichever one Init picks, the keyword is ACT_NEWTUT. The
        // difference between ToChal and NextNew then comes from the challenge flag alone.
        host.files["endgamechal.ini"] = host.files["endgametraining.ini"] =
            "TopText: EOF_TITLE\nOption:\nType: Advance\nText: EOF_TOCHAL\nKeyword: ACT_NEWTUT\n";
        host.viewAnimations = {"P1MenuIntro", "P1MenuOutro"};
        OptionMenuEngine engine(&host, OptionMenuEngine::OMT_TRAINING_RESTART,
                                "endgametraining.ini", "TrainingRestart");
        OpenUntilReady(&engine, &host);
        // An empty action stands for the selected row's own keyword, here ACT_NEWTUT.
        engine.DoMenuAction(0, "");
        EXPECT_EQ(GameOptions::GetAsString(host.gameOptions, "OPT_STR_RESTARTCHOICE0", ""),
                  challenge ? "ToChal" : "NextNew");
        EXPECT_TRUE(engine.Menus()[0].Closing || engine.Menus()[0].Closed) << challenge;
    }
}

TEST(OptionMenuEngineEndOfMatch, AMusicRowHandsItsTrackToTheGalleryAndTheMenuStays) {
    RecordingOptionHost host;
    host.files["bgmselect.ini"] =
        "TopText: BGM_TITLE\n"
        "Option:\nType: Advance\nText: BGM_MENU\nDescription: Menu\nKeyword: ACT_BGM\n"
        "Option:\nType: Advance\nText: BGM_TRIALS\nDescription: Story17\nKeyword: ACT_BGM\n";
    host.viewAnimations = {"P1MenuIntro", "P1MenuOutro", "P1MenuUpOn", "P1MenuDownOn"};
    OptionMenuEngine engine(&host, OptionMenuEngine::OMT_MUSIC_MENU, "bgmselect.ini",
                            "ArtGalleryBGM");
    OpenUntilReady(&engine, &host);
    engine.DoMenuAction(0, "");
    // Moving the cursor by hand picks the second row. The track handed over is the row's
    // Description, so the two calls give Menu and then Story17.
    engine.Menus()[0].Selection = 1;
    engine.DoMenuAction(0, "");
    EXPECT_EQ(host.Calls("music"), (std::vector<std::string>{"music Menu", "music Story17"}));
    EXPECT_FALSE(engine.Menus()[0].Closing);
    // Back closes it and tells the gallery.
    engine.DoMenuAction(0, "ACT_BACK");
    // The outro's end is not reported here, so the exit command is looked for after Deinit, which
    // ends the menu without waiting for the animation.
    engine.Deinit();
    EXPECT_TRUE(host.Called("command ArtGallery exit"));
}

}  // namespace
