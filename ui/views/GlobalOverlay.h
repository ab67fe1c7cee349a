#pragma once
// What the overlay "Global" shows, without its scene: it takes the overlay's messages, the ends
// of its animations and one call per frame, and answers the steps its handler carries out on the
// view (texts, colours, animations by slot, the staying banner's place, the new-challenger
// interrupt). Banners: "Banner1" (queued ones follow one another), "StayBanner1" (moved to its
// own place, hidden only while shown), "Notice1"; an empty text hides one. Countdowns:
// "TimerCharSelect" and "TimerEOF" (OverlayCountdown). The line shown while a replay loads goes
// once the scene no longer loads one. Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/views/OverlayCountdown.h"
#include "ui/views/manager/UIMessage.h"

class GlobalOverlay final {
public:
    // The overlay's animations, one handle each in the handler.
    enum class Slot {
        kBanner,
        kStay,
        kStayHide,
        kNotice,
        kTimerShow,
        kTimerHide,
        kInterrupt,
        kArcade
    };
    static constexpr size_t kSlotCount = 8;

    struct Step {
        enum class Kind {
            kText,             // `control` shows `text` through the text table
            kRawText,          // `control` shows `text` as it is
            kColour,           // `control` takes `colour` (0xAARRGGBB)
            kPlay,             // stops `slot`'s animation, then plays `text` in it
            kStop,             // stops `slot`'s animation
            kPlayFree,         // plays `text` kept in no slot
            kPlaceStayBanner,  // the banner group moves to the staying banner's place
            kOpenInterrupt,    // the interrupt view opens; its activation ends in InterruptShown
            kCloseInterrupt,   // the interrupt view closes
            kReloadFonts,      // the scene's fonts follow the language
            kArcadeAlpha,      // `control`'s colour keeps its channels, takes alpha `colour`
        };
        Kind kind;
        std::string control{};
        std::string text{};
        uint32_t colour = 0;
        Slot slot = Slot::kBanner;

        bool operator==(const Step& other) const {
            return kind == other.kind && control == other.control && text == other.text &&
                   colour == other.colour && slot == other.slot;
        }
    };
    using Steps = std::vector<Step>;

    // Whether the handler has its view: without one, banners, the interrupt, fonts and the beta
    // mark are ignored (countdowns and the loading line still keep their state).
    void SetViewBound(bool bound) { mViewBound = bound; }
    // The view's activation started: its intro and the beta mark.
    Steps Opened(bool beta) const;
    // One message to "Global"; `beta` is whether the beta mark shows now.
    Steps Receive(const UIMessage& message, bool beta);
    // The slot's animation ended.
    Steps AnimationEnded(Slot slot);
    // The interrupt view finished opening.
    Steps InterruptShown();
    // One drawn frame: `skipped` when the game skips it, `loadingReplay` while the scene loads one.
    Steps Frame(bool skipped, bool loadingReplay);

    // Arcade banners answer only records tagged with this id (the platform's application id).
    void SetApplicationId(uint32_t id) { mApplicationId = id; }
    bool ArcadeBannersShown() const { return mArcadeShown; }

    bool Running(Slot slot) const { return mRunning[static_cast<size_t>(slot)]; }
    bool InterruptOpen() const { return mInterruptOpen; }

private:
    void ArcadeBanners(const UIArcadeBanners& record, Steps* steps);
    void ArcadeAlpha(Steps* steps) const;
    void Banner(const std::string& kind, const std::string& text, bool raw, Steps* steps);
    void Countdown(const std::string& name, int32_t frames, Steps* steps);
    void Play(Slot slot, const std::string& name, Steps* steps);
    void Stop(Slot slot, Steps* steps);
    static void Text(const std::string& control, const std::string& text, bool raw, Steps* steps);

    OverlayCountdown mCountdown;
    std::array<bool, kSlotCount> mRunning{};
    std::string mTimerLabel;
    bool mStayShown = false;
    bool mLoadingShown = false;
    bool mInterruptOpen = false;
    bool mViewBound = false;
    uint32_t mApplicationId = 0;
    bool mArcadeShown = false;
    uint8_t mArcadeAlpha = 0;
};
