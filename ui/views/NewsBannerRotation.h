#pragma once
// The main-menu news banner's turning, without any UI: which item shows, when it turns by itself
// (after 300 idle visible frames, 300 more after a manual turn), the turn's direction, and the
// two turn animations ("News_Banner_Anim_Off" then "News_Banner_Anim_On") it waits for. The
// caller plays the animations and reports their instance ids and ends. Main thread only.

#include <cstdint>
#include <string>

class NewsBannerRotation final {
public:
    static constexpr int kTurnFrames = 300;

    enum class Action {
        kNone,
        kPlayHide,   // play "News_Banner_Anim_Off" and report its id with HideStarted
        kOpenPopup,  // open the news pop-up on Index()
    };

    // A feed of `count` items arrived: item 0, timer 0.
    void Start(int count);
    void Stop();
    bool Ready() const { return mReady; }
    int Count() const { return mCount; }
    int Index() const { return mIndex; }
    int Timer() const { return mTimer; }
    bool Turning() const { return mHideAnim != -1 || mShowAnim != -1; }
    // Timer back to 0 (the box was shown again).
    void ResetTimer() { mTimer = 0; }

    // One frame; `visible` is whether the box is shown.
    Action Tick(bool visible);
    // The carousel's input of one frame.
    Action Input(int direction, bool newsButton, bool heldLastFrame, bool visible);
    void HideStarted(int64_t id) { mHideAnim = id; }
    void ShowStarted(int64_t id) { mShowAnim = id; }
    // An animation of the view ended. True when it was the hide: the index moved, and the caller
    // shows item Index() and plays "News_Banner_Anim_On".
    bool AnimationEnded(uint32_t id);
    // The running turn animations, -1 for none (to stop them).
    int64_t HideAnim() const { return mHideAnim; }
    int64_t ShowAnim() const { return mShowAnim; }

    // "{arlh}", a filled pip for `index` and an empty one for every other item, "{arrh}".
    static std::string PipText(int count, int index);
    // The pip text as the UI font draws it: the font has no picture glyphs, so the arrows and
    // pips become text every font page has ("<", "O" filled, "o" empty, ">", spaced).
    static std::string PipDisplay(const std::string& tokens);

private:
    bool Active(bool visible) const;

    bool mReady = false;
    int mCount = 0;
    int mIndex = 0;
    int mTimer = 0;
    int mStep = 1;
    int64_t mHideAnim = -1;
    int64_t mShowAnim = -1;
};
