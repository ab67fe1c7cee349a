/*
 * Turns the text values of the training menu into the flags and codes that practice uses, and
 * picks which dummy recording slot plays. Apply starts each menu option from its default on every
 * call, so a key that is absent or holds an unknown name falls back instead of keeping the
 * previous setting. The dummy's behaviour, the current slot and the recording state go into
 * `record`, while the recorded inputs stay in mSlotInputs. A slot counts as recorded when its
 * length in `record` is above 0; the reversal check and the slot choice both rely on this.
 */
#include "include_Z/Modes/TrainingModeOptions.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "system/OptionsContainer.h"

#include "morvane/poison_clock.h"

int TrainingModeOptions::TrainingModeSlowMotionState = 0;

namespace {

// The value of the first name in `names` equal to `text`, else `otherwise`.
struct Named {
    const char* name;
    int value;
};

// N is deduced from the array, so callers can pass a braced list in place. The comparison is
// exact: "on" does not match "On" and yields `otherwise`.
template <size_t N>
int Lookup(const std::string& text, const Named (&names)[N], int otherwise) {
    for (const Named& n : names) {
        if (text == n.name) {
            return n.value;
        }
    }
    return otherwise;
}

// The codes equal kRefill, kHold and kStartWith, so a Lookup result can be stored directly in a
// mode member.
const Named kRefillModes[] = {{"Refill", 0}, {"Hold", 1}, {"StartWith", 2}};
const Named kNthHit[] = {{"1stHit", 1}, {"2ndHit", 2},  {"3rdHit", 3}, {"4thHit", 4},
                         {"5thHit", 5}, {"6thHit", 6},  {"7thHit", 7}, {"8thHit", 8},
                         {"9thHit", 9}, {"10thHit", 10}};

// Leading decimal integer of `text`; false when it does not start with one.
bool LeadingInt(const std::string& text, long* value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    *value = std::strtol(begin, &end, 10);
    // strtol leaves `end` at `begin` when it reads no digits, which tells a missing number from a
    // real 0.
    return end != begin;
}

// "NN%" as a fraction clamped to 0.01-1 (0.01 when no number reads).
float PercentFraction(const std::string& text) {
    long n = 0;
    if (!LeadingInt(text, &n)) {
        return 0.01f;
    }
    // "50%" gives 0.5, "150%" gives 1 and "0%" gives 0.01. Zero cannot come out, so callers can
    // give it a meaning of its own: one pixel of life, or normal undizzy.
    return std::clamp(static_cast<float>(n) / 100.0f, 0.01f, 1.0f);
}

bool IsPercentText(const std::string& text) {
    return text.size() >= 2 && text.back() == '%';
}

}  // namespace

TrainingModeOptions::TrainingModeOptions() {
    for (std::vector<ZInput>& inputs : mSlotInputs) {
        // Sized once to the longest recording, which keeps the fixed length SlotInputs promises.
        inputs.resize(kMaxRecordingFrames);
        for (ZInput& input : inputs) {
            input.Init();
        }
    }
    record.SetTrainingModeIPSTriggeredHitHash(0);
}

void TrainingModeOptions::Apply(const OptionsContainer* options, int fightType) {
    const bool trial = fightType == kTrialsFightType;
    // Each key read: false when absent, so the value keeps its default.
    std::string text;
    // Every read shares `text`, so a value must be used or copied before the next key is read.
    // Null `options` makes each read fail, which is how the defaults are restored.
    const auto str = [options, &text](const char* key) {
        return options != nullptr && options->GetOptionString(key, &text);
    };
    const auto yes = [&](const char* key, const char* on) { return str(key) && text == on; };

    // Display options.
    showAttackData = !trial;
    advancedAttackData = false;
    if (str("OPT_STR_ATTACK_DATA")) {
        if (text == "Off") {
            showAttackData = false;
        } else if (text == "Simple") {
            showAttackData = true;
        } else if (text == "Advanced") {
            showAttackData = true;
            advancedAttackData = true;
        }
    }
    showHitstunBar = str("OPT_STR_HITSTUNBAR") ? text == "On" : !trial;
    inputDisplayType[0] = inputDisplayType[1] = 0;
    if (str("OPT_STR_INPUT_DISPLAY")) {
        // Copied because reading the display type below overwrites `text`.
        const std::string who = text;
        int code = 1;
        if (str("OPT_STR_INPUT_DISPLAY_TYPE")) {
            code = Lookup(text, {{"List", 1}, {"Stick", 2}, {"Both", 3}, {"All", 3}}, 1);
        }
        // "Both" with type "Stick" gives {2, 2}; "Player1" with no type key gives {1, 0}. Any
        // other player name switches both sides off.
        inputDisplayType[0] = who == "Player1" || who == "Both" ? code : 0;
        inputDisplayType[1] = who == "Player2" || who == "Both" ? code : 0;
    }
    // `text` holds the hitbox value only if this read succeeded, so `boxes` guards both tests.
    // "Advanced" sets all three flags; other values except "Off" set just the first.
    const bool boxes = str("OPT_STR_HITBOXES");
    showBoxes = boxes && text != "Off";
    showBoxDetail = showBoxDetail2 = boxes && text == "Advanced";
    showGrid = yes("OPT_STR_TRAININGGRID", "On");
    showCrossups = yes("OPT_STR_TRAININGSHOWCROSSUPS", "On");
    hideSuperFlashes = yes("OPT_STR_SKIPSUPERFLASHES", "Yes");

    // Resources of the fight.
    deathAllowed = yes("OPT_STR_DEATHALLOWED", "Yes");
    meterLevel = 5;
    if (str("OPT_STR_METERLEVEL")) {
        meterLevel = Lookup(text, {{"None", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"Max", 5}},
                            meterLevel);
    }
    meterSetting = str("OPT_STR_METERSETTING") ? Lookup(text, kRefillModes, kRefill) : kRefill;
    lifeLevel = 1.0f;
    if (str("OPT_STR_LIFEBAR_LEVEL")) {
        if (text == "1pixel") {
            lifeLevel = 0.0f;
        } else if (IsPercentText(text)) {
            lifeLevel = PercentFraction(text);
        }
    }
    lifeSetting = str("OPT_STR_LIFEBAR_SETTING") ? Lookup(text, kRefillModes, kRefill) : kRefill;
    undizzy = 0.0f;
    if (str("OPT_STR_UNDIZZY") && !text.empty() && text != "Normal") {
        // Two forms are accepted: "50%" gives 0.5, and a plain count is divided by 240, so "120"
        // also gives 0.5. Zero, negative or unreadable counts mean normal.
        if (IsPercentText(text)) {
            undizzy = PercentFraction(text);
        } else {
            long n = 0;
            undizzy = LeadingInt(text, &n) && n > 0
                          ? std::clamp(static_cast<float>(n) / 240.0f, 0.0f, 1.0f)
                          : 0.0f;
        }
    }

    // Dummy behaviour.
    selectButtonMode = kSelectSaveState;
    if (str("OPT_STR_SELECTBUTTON")) {
        selectButtonMode =
            Lookup(text, {{"DummyRecordPlayback", kSelectRecord}, {"Both", kSelectBoth}}, 0);
    }
    // These options live in `record`, so they travel with the fight savestates.
    TrainingModeRecord::Options& dummy = record.options;
    dummy.dummyAction =
        str("OPT_STR_DUMMYACTION")
            ? Lookup(text, {{"Crouch", 1}, {"Jump", 2}, {"SuperJump", 3}, {"None", 4}}, 0)
            : 0;
    // Shared by blocking and parrying, whose codes agree. Counter hits number the same names
    // differently (FirstHitOnly is 1 there, 3 here), so they need their own list.
    const Named kWhen[] = {{"AfterFirstHit", 1}, {"Always", 2}, {"FirstHitOnly", 3}, {"Random", 4}};
    dummy.blocking = str("OPT_STR_BLOCKING") ? Lookup(text, kWhen, 0) : 0;
    dummy.blockType = str("OPT_STR_BLOCKTYPE") ? Lookup(text, {{"Low", 1}, {"High", 2}}, 0) : 0;
    pushblockAfterHits = str("OPT_STR_PUSHBLOCKAFTERNHITS") ? Lookup(text, kNthHit, 0) : 0;
    pushblockAlways = false;
    // Runs after the hit count is read, because "Random" replaces that count with -1. "Always"
    // leaves the count alone and sets its own flag.
    if (str("OPT_STR_PUSHBLOCKHOWOFTEN")) {
        if (text == "Always") {
            pushblockAlways = true;
        } else if (text == "Random") {
            pushblockAfterHits = -1;
        }
    }
    dummy.throwTech = str("OPT_STR_THROWTECH")
                          ? Lookup(text, {{"Always", 1}, {"AfterFirstHit", 2}, {"Random", 3}}, 0)
                          : 0;
    staggerRecovery = yes("OPT_STR_STAGGERRECOVERY", "On");
    dummy.forcedCounterHit =
        str("OPT_STR_FORCECOUNTERHIT")
            ? Lookup(text,
                     {{"FirstHitOnly", 1}, {"Always", 2}, {"AfterFirstHit", 3}, {"Random", 4}}, 0)
            : 0;
    groundTech = 1;
    if (str("OPT_STR_GROUNDTECH")) {
        groundTech = Lookup(text, {{"Never", 0}, {"Backward", 1}, {"Forward", 2}, {"Random", 3}},
                            groundTech);
    }
    // Set before the lookup, which passes it back as the fallback: "3rdHit" gives 3, an unknown
    // name keeps 1.
    escapeInfinitesAfterHits = 1;
    if (str("OPT_STR_ESCAPEINFCOMBOS")) {
        if (text == "Never") {
            escapeInfinitesAfterHits = 0;
        } else if (text == "Random") {
            escapeInfinitesAfterHits = -1;
        } else {
            escapeInfinitesAfterHits = Lookup(text, kNthHit, escapeInfinitesAfterHits);
        }
    }
    int32_t delay = 0;
    burstDelay = options != nullptr && options->GetOptionInt("OPT_INT_BURSTDELAY", &delay)
                     ? std::clamp(static_cast<int>(delay), 0, 60)
                     : 0;

    // Recording playback.
    playbackMode =
        str("OPT_STR_PLAYBACKMODE")
            ? Lookup(text, {{"Repeat", kPlayRepeat}, {"AsReversal", kPlayAsReversal}}, kPlayOnce)
            : kPlayOnce;
    playbackSideCorrection = !yes("OPT_STR_PLAYBACKSIDECORRECTION", "Off");
    // The default slot is the second one.
    int slot = 1;
    int choice = kSlotChosen;
    if (str("OPT_STR_PLAYBACKSLOT")) {
        // "Sequential" and "Random" are not slot numbers, so they start from slot 0 and only set
        // the choice. A number such as "3" gives slot 2 with kSlotChosen.
        slot = Lookup(text, {{"1", 0}, {"2", 1}, {"3", 2}}, 0);
        choice =
            Lookup(text, {{"Sequential", kSlotSequential}, {"Random", kSlotRandom}}, kSlotChosen);
    }
    // Must come before the two assignments below, which would hide the change and let a recording
    // or playback run on in another slot.
    if (slot != record.currentSlot || choice != playbackSlotChoice) {
        record.recordingState = TrainingModeRecord::kIdle;
    }
    record.currentSlot = slot;
    playbackSlotChoice = choice;

    slowMotion = str("OPT_STR_SLOWMOTION") ? Lookup(text,
                                                    {{"Off", kSlowOff},
                                                     {"75%", kSlow75},
                                                     {"50%", kSlow50},
                                                     {"25%", kSlow25},
                                                     {"10%", kSlow10}},
                                                    kSlowOff)
                                           : kSlowOff;
    dummy.parrying = str("OPT_STR_PARRYING") ? Lookup(text, kWhen, 0) : 0;
    // The stored value falls as the chosen level rises: "4" gives 555 and "Max" gives 0.
    hungerLevel = 1000;
    if (str("OPT_STR_TRAINING_VAVORUZI_HUNGER_LEVEL")) {
        hungerLevel = Lookup(text,
                             {{"None", 1000},
                              {"0", 999},
                              {"1", 888},
                              {"2", 777},
                              {"3", 666},
                              {"4", 555},
                              {"5", 444},
                              {"6", 333},
                              {"7", 222},
                              {"8", 111},
                              {"Max", 0}},
                             hungerLevel);
    }
    hungerMode = str("OPT_STR_TRAINING_VAVORUZI_HUNGER_MODE")
                     ? Lookup(text, kRefillModes, kStartWith)
                     : kStartWith;
    // No option key sets these, so a normal Apply leaves them as they are and only a restore of
    // the defaults clears them.
    if (options == nullptr) {
        trainingActive = false;
        sparringMode = false;
        extraBoxDisplay = false;
        TrainingModeSlowMotionState = kSlowOff;
    }
}

void TrainingModeOptions::ResetUnsavedValues() {
    const TrainingModeRecord::FrameData tracker = record.frameData;
    record.ResetSavestateBookkeeping();
    record.frameData = tracker;
}

void TrainingModeOptions::ClearAllDummyRecordings() {
    for (int slot = 0; slot < TrainingModeRecord::kNumSlots; ++slot) {
        // Resets the slot's bookkeeping only; the length of 0 is what marks its remaining inputs
        // as unused.
        record.EmptySlot(slot);
    }
}

bool TrainingModeOptions::IsReadyToPlayAnyReversalRecording() const {
    // kIdle and kPlaying both pass the state tests, so a running playback does not block a
    // reversal.
    return playbackMode == kPlayAsReversal &&
           record.recordingState != TrainingModeRecord::kControlling &&
           record.recordingState != TrainingModeRecord::kRecording &&
           record.reversalStartedThisFrame == 0 && record.AnySlotRecorded();
}

void TrainingModeOptions::ChooseNextValidPlaybackSlot() {
    // The loops below end only at a recorded slot, so without this return they would never finish
    // when all are empty.
    if (!record.AnySlotRecorded()) {
        return;
    }
    const auto recorded = [this](int slot) {
        return record.slots[static_cast<size_t>(slot)].length > 0;
    };
    // With kSlotChosen neither branch runs and the current slot stays, even if it is empty.
    if (playbackSlotChoice == kSlotSequential) {
        int slot = record.currentSlot;
        do {
            // The search starts after the current slot and wraps. From slot 2 with only slot 1
            // recorded it tries 0, then 1; if only the current slot is recorded it comes back to
            // it.
            slot = (slot + 1) % TrainingModeRecord::kNumSlots;
        } while (!recorded(slot));
        record.currentSlot = slot;
    } else if (playbackSlotChoice == kSlotRandom) {
        do {
            // Drawn from the record's generator so a re-simulated frame picks the same slot; empty
            // slots are drawn again.
            record.currentSlot = record.DrawRange(0, 1000) % TrainingModeRecord::kNumSlots;
        } while (!recorded(record.currentSlot));
    }
}

void TrainingModeOptions::CycleBoxDisplay() {
    // The order fixes the bit numbers used in kCycle: 16 is the hitstun bar, 3 the first two box
    // flags.
    bool* const flags[5] = {&showBoxes, &showBoxDetail, &showBoxDetail2, &extraBoxDisplay,
                            &showHitstunBar};
    // Each step of the cycle as the set of flags it shows (bit i = flag i).
    static constexpr unsigned kCycle[5] = {0u, 16u, 3u, 4u, 8u};
    unsigned now = 0;
    for (int i = 0; i < 5; ++i) {
        now |= *flags[i] ? 1u << i : 0u;
    }
    // A combination outside the cycle counts as none.
    int step = 0;
    // Boxes, both details and the hitstun bar together make 23, which matches no entry, so step
    // stays 0 and the bar alone comes next.
    for (int i = 0; i < 5; ++i) {
        if (kCycle[i] == now) {
            step = i;
        }
    }
    // The remainder wraps the last step (8) back to 0, all flags off.
    const unsigned next = kCycle[(step + 1) % 5];
    for (int i = 0; i < 5; ++i) {
        *flags[i] = (next >> i & 1u) != 0;
    }
}
