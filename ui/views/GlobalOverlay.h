#pragma once
// What the overlay "Global" shows, apart from any UI scene: a banner message (UIMSG_BANNER,
// UIMSG_BANNER_QUEUED, UIMSG_BANNER_2: a view such as "Banner1", "StayBanner1" or "Notice1" and a
// localisation key) sets that view's "Text" label; a timer message (UIMSG_TIMER: "TimerCharSelect"
// or "TimerEOF" and a count in frames at 60 a second) sets the view's "Count" label to the whole
// seconds left, rounded up. An empty text or a count of 0 or less hides the view. Other messages,
// and messages whose data is not what their id carries, change nothing. Main thread only.

#include <optional>
#include <string>

#include "ui/views/UIMessage.h"

class GlobalOverlay final {
public:
    static constexpr int kFramesPerSecond = 60;

    // One view's new state.
    struct Change {
        std::string view;
        // The label control that takes the text.
        std::string label;
        // Empty: the view is hidden.
        std::string text;
        // The text is shown as it stands; otherwise it is a localisation key.
        bool raw = false;

        bool Hides() const { return text.empty(); }
        bool operator==(const Change& other) const;
    };

    // The change a message asks for, or none.
    static std::optional<Change> ChangeFor(const UIMessage& message);
};
