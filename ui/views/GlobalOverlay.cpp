#include "ui/views/GlobalOverlay.h"

#include "ui/views/UIMessageData.h"

bool GlobalOverlay::Change::operator==(const Change& other) const {
    return view == other.view && label == other.label && text == other.text && raw == other.raw;
}

std::optional<GlobalOverlay::Change> GlobalOverlay::ChangeFor(const UIMessage& message) {
    switch (message.id) {
        case UIMSG_BANNER:
        case UIMSG_BANNER_QUEUED:
        case UIMSG_BANNER_2:
            if (const UIMessagePair* banner = UIMessageData<UIMessagePair>(message)) {
                return Change{banner->name, "Text", banner->text, false};
            }
            return std::nullopt;
        case UIMSG_TIMER:
            if (const UITimerMessage* timer = UIMessageData<UITimerMessage>(message)) {
                const int32_t frames = timer->value;
                const std::string seconds =
                    frames > 0 ? std::to_string((frames + kFramesPerSecond - 1) / kFramesPerSecond)
                               : std::string();
                return Change{timer->name, "Count", seconds, true};
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}
