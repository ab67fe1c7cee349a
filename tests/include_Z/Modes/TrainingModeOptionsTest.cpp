/*
 * Checks how TrainingModeOptions turns stored option texts into the values the mode works with,
 * and how it cycles box displays and picks playback slots. Apply is the centre: it reads an
 * options container, or falls back to defaults when given none, and rewrites the record. It can
 * run repeatedly on one object, and then a changed playback slot also affects a playback in
 * progress. Slot choice and reversal readiness work on the recordings in that record.
 */
#include "include_Z/Modes/TrainingModeOptions.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system/OptionsContainer.h"

namespace {

// Packs the five display flags into one value, so a whole state of the cycle is compared at once
// and a flag left on by mistake is noticed.
std::array<bool, 5> Flags(const TrainingModeOptions& o) {
    return {{o.showBoxes, o.showBoxDetail, o.showBoxDetail2, o.extraBoxDisplay, o.showHitstunBar}};
}

}  // namespace

TEST(TrainingModeOptions, TheDebugKeyCyclesTheBoxDisplays) {
    TrainingModeOptions o;
    // A fresh object has all flags off, so the first step lands on the hitstun bar alone. The
    // fifth step is all off again, which closes the cycle.
    const std::array<bool, 5> cycle[] = {
        {{false, false, false, false, true}},  {{true, true, false, false, false}},
        {{false, false, true, false, false}},  {{false, false, false, true, false}},
        {{false, false, false, false, false}},
    };
    for (const auto& expected : cycle) {
        o.CycleBoxDisplay();
        EXPECT_EQ(Flags(o), expected);
    }
    // A combination the cycle does not hold counts as none.
    o.showBoxes = true;
    o.showHitstunBar = true;
    o.CycleBoxDisplay();
    EXPECT_EQ(Flags(o), cycle[0]);
}

namespace {

// Keeps the options object and its container together, so a test can change a text and apply again
// to the same object. Run returns a reference into this struct, so the struct must be a named
// variable that outlives the reference.
struct Applied {
    TrainingModeOptions o;
    OptionsContainer options;

    Applied& Set(const char* key, const char* text) {
        options.SetOptionString(key, text);
        return *this;
    }
    TrainingModeOptions& Run(int fightType = 8) {
        o.Apply(&options, fightType);
        return o;
    }
};

}  // namespace

TEST(TrainingModeOptions, AnEmptyContainerGivesTheDefaults) {
    // Fight type 7 differs from 8 in just two of the defaults checked here: attack data and the
    // hitstun bar start switched off.
    for (const int fightType : {8, 7}) {
        SCOPED_TRACE(fightType);
        Applied a;
        a.options.ResetOptions();
        const TrainingModeOptions& o = a.Run(fightType);
        EXPECT_EQ(o.meterLevel, 5);
        EXPECT_EQ(o.lifeLevel, 1.0f);
        EXPECT_EQ(o.groundTech, 1);
        EXPECT_EQ(o.escapeInfinitesAfterHits, 1);
        EXPECT_EQ(o.hungerLevel, 1000);
        EXPECT_EQ(o.hungerMode, TrainingModeOptions::kStartWith);
        EXPECT_EQ(o.record.currentSlot, 1);
        EXPECT_EQ(o.playbackSlotChoice, 0);
        EXPECT_TRUE(o.playbackSideCorrection);
        EXPECT_EQ(o.showAttackData, fightType != 7);
        EXPECT_EQ(o.showHitstunBar, fightType != 7);
        EXPECT_FALSE(o.advancedAttackData);
        EXPECT_FALSE(o.showBoxes);
        EXPECT_EQ(o.inputDisplayType[0], 0);
        EXPECT_EQ(o.selectButtonMode, 0);
        EXPECT_EQ(o.record.options.blocking, 0);
        EXPECT_EQ(o.pushblockAfterHits, 0);
        EXPECT_EQ(o.slowMotion, 0);
        EXPECT_EQ(o.undizzy, 0.0f);
    }
    // The restored defaults are the same, and the constructed record differs from them.
    TrainingModeOptions constructed;
    EXPECT_EQ(constructed.hungerLevel, 3);
    EXPECT_EQ(constructed.groundTech, 0);
    EXPECT_EQ(constructed.record.currentSlot, 0);
    // Apply must clear this flag even when there is no container to read from.
    constructed.trainingActive = true;
    constructed.Apply(nullptr, 8);
    EXPECT_EQ(constructed.hungerLevel, 1000);
    EXPECT_EQ(constructed.groundTech, 1);
    EXPECT_EQ(constructed.record.currentSlot, 1);
    EXPECT_FALSE(constructed.trainingActive);
    // Each slot's input buffer has its full length after Apply, before anything is recorded.
    EXPECT_EQ(constructed.SlotInputs(2).size(), 3600u);
}

// Walks texts through Apply and checks the number or code each becomes, including texts that are
// out of range or malformed.
TEST(TrainingModeOptions, TextValuesReadAsTheirCodes) {
    struct Case {
        const char* key;
        const char* text;
        // A pointer to member lets one loop check different float fields.
        float TrainingModeOptions::*floatField;
        float expected;
    };
    // Life percentages are held between 0.01 and 1, so "0%" does not give zero. A text without a
    // number or without the percent sign falls back to full life, but "1pixel" is a case of its
    // own and goes below that floor. A bare undizzy number is a share of 240: 120 gives 0.5, 480
    // is cut to 1 and -5 is raised to 0.
    const Case floats[] = {
        {"OPT_STR_LIFEBAR_LEVEL", "0%", &TrainingModeOptions::lifeLevel, 0.01f},
        {"OPT_STR_LIFEBAR_LEVEL", "150%", &TrainingModeOptions::lifeLevel, 1.0f},
        {"OPT_STR_LIFEBAR_LEVEL", "40%", &TrainingModeOptions::lifeLevel, 0.4f},
        {"OPT_STR_LIFEBAR_LEVEL", "%", &TrainingModeOptions::lifeLevel, 1.0f},
        {"OPT_STR_LIFEBAR_LEVEL", "50", &TrainingModeOptions::lifeLevel, 1.0f},
        {"OPT_STR_LIFEBAR_LEVEL", "1pixel", &TrainingModeOptions::lifeLevel, 0.0f},
        {"OPT_STR_UNDIZZY", "120", &TrainingModeOptions::undizzy, 0.5f},
        {"OPT_STR_UNDIZZY", "480", &TrainingModeOptions::undizzy, 1.0f},
        {"OPT_STR_UNDIZZY", "-5", &TrainingModeOptions::undizzy, 0.0f},
        {"OPT_STR_UNDIZZY", "25%", &TrainingModeOptions::undizzy, 0.25f},
        {"OPT_STR_UNDIZZY", "Normal", &TrainingModeOptions::undizzy, 0.0f},
    };
    for (const Case& c : floats) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text);
        Applied a;
        EXPECT_FLOAT_EQ(a.Set(c.key, c.text).Run().*c.floatField, c.expected);
    }
    {
        Applied a;
        // The two pushblock options are read together: with "Random" the hit number from "3rdHit"
        // is not used and the value becomes -1.
        const TrainingModeOptions& o = a.Set("OPT_STR_PUSHBLOCKAFTERNHITS", "3rdHit")
                                           .Set("OPT_STR_PUSHBLOCKHOWOFTEN", "Random")
                                           .Run();
        EXPECT_EQ(o.pushblockAfterHits, -1);
        EXPECT_FALSE(o.pushblockAlways);
    }
    {
        Applied a;
        // "Both" turns the display on for each player. In the next block "Player2" leaves the
        // first player at 0 and the type "All" applies to the second alone.
        const TrainingModeOptions& o = a.Set("OPT_STR_INPUT_DISPLAY", "Both").Run();
        EXPECT_EQ(o.inputDisplayType[0], 1);
        EXPECT_EQ(o.inputDisplayType[1], 1);
    }
    {
        Applied a;
        const TrainingModeOptions& o = a.Set("OPT_STR_INPUT_DISPLAY", "Player2")
                                           .Set("OPT_STR_INPUT_DISPLAY_TYPE", "All")
                                           .Set("OPT_STR_HITBOXES", "Advanced")
                                           .Set("OPT_STR_ATTACK_DATA", "Advanced")
                                           .Set("OPT_STR_ESCAPEINFCOMBOS", "Random")
                                           .Set("OPT_STR_SELECTBUTTON", "Both")
                                           .Set("OPT_STR_FORCECOUNTERHIT", "AfterFirstHit")
                                           .Set("OPT_STR_BLOCKING", "FirstHitOnly")
                                           .Set("OPT_STR_SLOWMOTION", "25%")
                                           .Set("OPT_STR_TRAINING_VAVORUZI_HUNGER_LEVEL", "2")
                                           .Set("OPT_STR_PLAYBACKSLOT", "Sequential")
                                           .Run();
        EXPECT_EQ(o.inputDisplayType[0], 0);
        EXPECT_EQ(o.inputDisplayType[1], 3);
        EXPECT_TRUE(o.showBoxes && o.showBoxDetail && o.showBoxDetail2);
        EXPECT_TRUE(o.showAttackData && o.advancedAttackData);
        EXPECT_EQ(o.escapeInfinitesAfterHits, -1);
        EXPECT_EQ(o.selectButtonMode, TrainingModeOptions::kSelectBoth);
        EXPECT_EQ(o.record.options.forcedCounterHit, 3);
        EXPECT_EQ(o.record.options.blocking, 3);
        EXPECT_EQ(o.slowMotion, TrainingModeOptions::kSlow25);
        // The hunger text is a choice and not the amount itself: "2" stands for 777.
        EXPECT_EQ(o.hungerLevel, 777);
        // "Sequential" names no single slot, so the current slot starts at index 0 and the choice
        // field says how to go on from there.
        EXPECT_EQ(o.record.currentSlot, 0);
        EXPECT_EQ(o.playbackSlotChoice, TrainingModeOptions::kSlotSequential);
    }
    // The delay is clamped to the range 0 to 60; a value inside it, such as 20, passes unchanged.
    for (const int delay : {75, -3, 20}) {
        Applied a;
        a.options.SetOptionInt("OPT_INT_BURSTDELAY", delay);
        EXPECT_EQ(a.Run().burstDelay, delay == 75 ? 60 : delay < 0 ? 0 : delay);
    }
}

TEST(TrainingModeOptions, ChangingThePlaybackSlotStopsPlayback) {
    Applied a;
    a.Set("OPT_STR_PLAYBACKSLOT", "2").Run();
    a.o.record.recordingState = TrainingModeRecord::kPlaying;
    // Applying the same text again must not stop the playback, or any refresh of the options would
    // cut it off.
    a.Run();
    EXPECT_EQ(a.o.record.recordingState, TrainingModeRecord::kPlaying);
    // The texts count slots from 1 and the index from 0, so "3" selects index 2. The change of
    // index is what stops the playback.
    a.Set("OPT_STR_PLAYBACKSLOT", "3").Run();
    EXPECT_EQ(a.o.record.recordingState, TrainingModeRecord::kIdle);
    EXPECT_EQ(a.o.record.currentSlot, 2);
}

TEST(TrainingModeOptions, PlaybackSlotChoiceSkipsEmptySlots) {
    TrainingModeOptions o;
    o.Apply(nullptr, 8);
    // Nothing recorded: nothing chosen and no reversal ready.
    o.playbackSlotChoice = TrainingModeOptions::kSlotSequential;
    // With nothing recorded the search finds no slot and must end without moving: the index stays
    // at 1, the default that Apply set.
    o.ChooseNextValidPlaybackSlot();
    EXPECT_EQ(o.record.currentSlot, 1);
    o.playbackMode = TrainingModeOptions::kPlayAsReversal;
    EXPECT_FALSE(o.IsReadyToPlayAnyReversalRecording());

    // A slot counts as recorded once its length is above zero. Slot 1 stays empty, between two
    // filled ones.
    o.record.slots[0].length = 10;
    o.record.slots[2].length = 4;
    EXPECT_TRUE(o.IsReadyToPlayAnyReversalRecording());
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        o.ChooseNextValidPlaybackSlot();
        order.push_back(o.record.currentSlot);
    }
    // Starting from index 1 the search goes to 2, wraps round to 0 and then steps over the empty
    // slot 1 back to 2.
    EXPECT_EQ(order, (std::vector<int>{2, 0, 2, 0}));
    o.playbackSlotChoice = TrainingModeOptions::kSlotRandom;
    // Random picks cannot be predicted, so the test draws twenty times and only requires that the
    // empty slot never comes up.
    for (int i = 0; i < 20; ++i) {
        o.ChooseNextValidPlaybackSlot();
        EXPECT_NE(o.record.currentSlot, 1);
    }
    // Not while recording or controlling, nor twice in one frame.
    o.record.recordingState = TrainingModeRecord::kRecording;
    EXPECT_FALSE(o.IsReadyToPlayAnyReversalRecording());
    o.record.recordingState = TrainingModeRecord::kIdle;
    // The recording state is back to idle, so this flag alone has to block a second reversal.
    o.record.reversalStartedThisFrame = 1;
    EXPECT_FALSE(o.IsReadyToPlayAnyReversalRecording());
    // Clearing also resets the first button to -1, the value for no button, so no trace of the old
    // recording remains.
    o.ClearAllDummyRecordings();
    EXPECT_EQ(o.record.slots[0].length, 0);
    EXPECT_EQ(o.record.slots[0].firstButton, -1);
}
