#pragma once
// The global overlay's countdown and banner queue, without its scene. A countdown request of F
// frames shows F - 15 frames (never below 0) as whole seconds rounded up at the start and then
// ticks once per drawn frame, the text changing on every whole second; a request of 0 hides it.
// Queued banners wait for the showing one to end and come out in arrival order. Main thread
// only.

#include <cstdint>
#include <deque>
#include <string>

class OverlayCountdown final {
public:
    // Starts (frames > 0) or hides (0) the countdown; the text to show at once ("" when hiding).
    std::string Start(int32_t frames);
    // One drawn frame; true with the new text in `text` when the shown number changes.
    bool Tick(std::string* text);
    int32_t FramesLeft() const { return mFrames; }
    bool Active() const { return mActive; }

    // A banner text for the queue: true when it is to be shown now (no banner running), else it
    // waits.
    bool QueueBanner(const std::string& text, bool bannerRunning);
    // The running banner ended: the next queued text, if any.
    bool NextBanner(std::string* text);
    size_t QueuedBanners() const { return mQueue.size(); }

private:
    int32_t mFrames = 0;
    bool mActive = false;
    std::deque<std::string> mQueue;
};
