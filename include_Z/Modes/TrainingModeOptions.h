#pragma once
// The practice options the fight step reads, embedded in the scene for its whole life: whether
// practice features are on, the five box-display flags, the input displays, the meter, life and
// hunger refills, knock- outs and the cross-up marker. Filled by the training options menu; with
// nothing set the values are the record's constructed ones. Main thread only.

// TODO: least form of the training options: the fields the fight step reads, with their
// constructed values; the option-container copy (ApplyTrainingModeOptions), the dummy settings
// and the recording slots come with the practice mode.
class TrainingModeOptions final {
public:
    // Meter and hunger refill modes: refill after each combo, hold every frame, or set once when
    // the fight starts.
    static constexpr int kRefill = 0;
    static constexpr int kHold = 1;
    static constexpr int kStartWith = 2;
    // Meter levels are bars of 100.
    static constexpr int kMeterPerLevel = 100;

    // The tutorial's slow-motion speed code (0-4), shared by the tutorial screens and the frame
    // loop.
    static int TrainingModeSlowMotionState;

    // The developer key's cycle of the five box-display flags: none, the fifth, the first and
    // second, the third, the fourth, then none again.
    void CycleBoxDisplay();

    bool trainingActive = false;
    bool sparringMode = false;
    // The five box-display flags, in this order.
    bool showBoxes = false;
    bool showBoxDetail = false;
    bool showBoxDetail2 = false;
    bool extraBoxDisplay = false;
    bool showHitstunBar = false;
    // 0 none, 1-4 that many bars, 5 maximum.
    int meterLevel = 5;
    int meterSetting = kRefill;
    bool deathAllowed = false;
    bool showCrossups = false;
    // Practice skips drawing the frames of a super flash.
    bool hideSuperFlashes = false;
    // Input display per side: 0 off, 1 list, 2 stick, 3 both ("List", "Stick", "Both").
    int inputDisplayType[2] = {0, 0};
    // The hunger value of the one character with a hunger meter (1000 none, 0 maximum).
    int hungerLevel = 3;
    int hungerMode = kStartWith;
};
