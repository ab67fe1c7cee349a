/*
 * Turns messages, animation ends and frames into lists of view steps, and remembers just enough to
 * decide the next ones. Receive sorts messages to Banner, Countdown and ArcadeBanners, which
 * append through Text, Play and Stop. Play and Stop also keep mRunning in line with the steps they
 * emit, so a slot's animation should be started or stopped through them. The handler must report
 * ends to AnimationEnded, because queued banners and the closing of the interrupt depend on it.
 * Steps are carried out in list order.
 */
#include "ui/views/GlobalOverlay.h"

#include "system/ZOutput.h"
#include "ui/views/manager/UIMessageData.h"

namespace {

using Slot = GlobalOverlay::Slot;
using Kind = GlobalOverlay::Step::Kind;

struct BannerKind {
    const char* kind;
    const char* show;
    const char* hide;
    const char* label;
    Slot slot;
};
// Banner1 and StayBanner1 write to the same label, so the later text replaces the earlier one,
// although their animations run in separate slots.
const BannerKind kBanners[] = {
    {"Banner1", "Banner1", "HideBanner1", "MessageTXT", Slot::kBanner},
    {"StayBanner1", "BannerStay1", "HideBannerStay1", "MessageTXT", Slot::kStay},
    {"Notice1", "Notice1", "HideNotice1", "NoticeTXT", Slot::kNotice},
};

const BannerKind* FindBanner(const std::string& kind) {
    for (const BannerKind& banner : kBanners) {
        if (kind == banner.kind) {
            return &banner;
        }
    }
    return nullptr;
}

constexpr const char* kLoadingLabel = "LoadingTXT";

// Hiding keeps the white channels and sets alpha to 0, so the control and its text stay in place.
GlobalOverlay::Step Colour(const char* control, bool shown) {
    return {Kind::kColour, control, "", shown ? 0xFFFFFFFFu : 0x00FFFFFFu};
}

}  // namespace

// The intro uses no slot, so it never counts as running and no other animation stops it.
GlobalOverlay::Steps GlobalOverlay::Opened(bool beta) const {
    return {{Kind::kPlayFree, "", "Intro"},
            {Kind::kRawText, "BetaTXT", "BETA"},
            Colour("BetaTXT", beta)};
}

GlobalOverlay::Steps GlobalOverlay::Receive(const UIMessage& message, bool beta) {
    Steps steps;
    // A message dropped here changes no state: a banner sent without a view is not queued for
    // later either.
    if (!mViewBound && message.id != UIMSG_TIMER && message.id != UIMSG_OVERLAY_TEXT) {
        return steps;
    }
    switch (message.id) {
        case UIMSG_TIMER:
            // A null payload adds no step, here and in the cases below.
            if (const auto* timer = UIMessageData<UITimerMessage>(message)) {
                Countdown(timer->name, timer->value, &steps);
            }
            break;
        case UIMSG_BANNER:
        case UIMSG_BANNER_2:
            if (const auto* pair = UIMessageData<UIMessagePair>(message)) {
                // The two banner messages differ only in whether the text is shown raw or goes
                // through the text table.
                Banner(pair->name, pair->text, message.id == UIMSG_BANNER_2, &steps);
            }
            break;
        case UIMSG_BANNER_QUEUED:
            if (const auto* pair = UIMessageData<UIMessagePair>(message)) {
                // Only "Banner1" can queue, and an empty text is ignored here instead of hiding
                // the banner. When QueueBanner answers true the banner starts now; later ones are
                // fetched in AnimationEnded.
                if (pair->name == "Banner1" && !pair->text.empty() &&
                    mCountdown.QueueBanner(pair->text, Running(Slot::kBanner))) {
                    Banner("Banner1", pair->text, false, &steps);
                }
            }
            break;
        case UIMSG_LANGUAGE_CHANGED:
            steps.push_back({Kind::kReloadFonts});
            break;
        case UIMSG_NEW_CHALLENGER:
            // A second challenger while the interrupt shows cuts its animation short; the view
            // then stays until it opens again.
            if (mInterruptOpen) {
                Stop(Slot::kInterrupt, &steps);
            } else {
                mInterruptOpen = true;
                steps.push_back({Kind::kOpenInterrupt});
            }
            break;
        case UIMSG_OVERLAY_TEXT:
            if (const auto* text = UIMessageData<std::string>(message)) {
                // Remembered even without a view, so that Frame knows there is a line to clear.
                mLoadingShown = !text->empty();
                Text(kLoadingLabel, *text, true, &steps);
                steps.push_back(Colour(kLoadingLabel, !text->empty()));
            }
            break;
        case UIMSG_BETA_CHANGED:
            // The mark follows the caller's `beta`, not the message's payload.
            steps.push_back(Colour("BetaTXT", beta));
            break;
        case UIMSG_ARCADE_BANNERS:
            if (const auto* record = UIMessageData<UIArcadeBanners>(message)) {
                ArcadeBanners(*record, &steps);
            }
            break;
        default:
            break;
    }
    return steps;
}

GlobalOverlay::Steps GlobalOverlay::AnimationEnded(Slot slot) {
    Steps steps;
    // Must come first: Banner below may start the next animation in this slot and set the flag
    // again, which a later clearing would undo.
    mRunning[static_cast<size_t>(slot)] = false;
    if (slot == Slot::kBanner) {
        std::string next;
        // Showing and hiding share this slot, so the end of either brings on the next queued text.
        if (mCountdown.NextBanner(&next)) {
            Banner("Banner1", next, false, &steps);
        }
    } else if (slot == Slot::kArcade) {
        // Puts the last record's alpha back on both lines once the show or hide animation is over.
        ArcadeAlpha(&steps);
    } else if (slot == Slot::kInterrupt && mInterruptOpen) {
        mInterruptOpen = false;
        steps.push_back({Kind::kCloseInterrupt});
    }
    return steps;
}

// The interrupt's animation waits for its view to finish opening. If the interrupt was closed
// meanwhile, nothing plays.
GlobalOverlay::Steps GlobalOverlay::InterruptShown() {
    Steps steps;
    if (mInterruptOpen) {
        Play(Slot::kInterrupt, "2P Interrupt", &steps);
    }
    return steps;
}

GlobalOverlay::Steps GlobalOverlay::Frame(bool skipped, bool loadingReplay) {
    Steps steps;
    std::string text;
    // Tick is not called on a skipped frame, so skipped frames do not count towards the countdown.
    if (!skipped && mCountdown.Tick(&text)) {
        Text(mTimerLabel, text, true, &steps);
    }
    // Runs on skipped frames too. Clearing the flag makes the line's removal a single event
    // instead of one per frame.
    if (mLoadingShown && !loadingReplay) {
        mLoadingShown = false;
        Text(kLoadingLabel, "", true, &steps);
        steps.push_back(Colour(kLoadingLabel, false));
    }
    return steps;
}

// Shows a banner, or hides it when `text` is empty. An unknown kind adds no step.
void GlobalOverlay::Banner(const std::string& kind, const std::string& text, bool raw,
                           Steps* steps) {
    const BannerKind* banner = FindBanner(kind);
    if (banner == nullptr) {
        return;
    }
    const bool stay = banner->slot == Slot::kStay;
    // Stops whatever this slot plays before either branch, so a repeated banner starts afresh.
    Stop(banner->slot, steps);
    if (!text.empty()) {
        Text(banner->label, text, raw, steps);
        Play(banner->slot, banner->show, steps);
        if (stay) {
            mStayShown = true;
            steps->push_back({Kind::kPlaceStayBanner});
        }
    } else if (!stay) {
        Play(banner->slot, banner->hide, steps);
    } else if (mStayShown) {
        // Hiding runs in a slot of its own. Clearing mStayShown means a second empty text plays
        // nothing, whereas the other banners play their hide animation every time.
        Play(Slot::kStayHide, banner->hide, steps);
        mStayShown = false;
    }
}

// Starts or, with 0 frames, hides a countdown. There is one label and one counter, so starting
// "TimerEOF" takes over from a running "TimerCharSelect". An unknown name leaves the current
// countdown untouched.
void GlobalOverlay::Countdown(const std::string& name, int32_t frames, Steps* steps) {
    const bool charSelect = name == "TimerCharSelect";
    if (!charSelect && name != "TimerEOF") {
        ZOutputFunc("Overlay: no countdown named %s\n", name.c_str());
        return;
    }
    mTimerLabel = charSelect ? "CharSelectTimer" : "EOFTimer";
    const std::string text = mCountdown.Start(frames);
    // Both countdowns share these two slots, so an earlier show or hide may still be running in
    // either.
    Stop(Slot::kTimerShow, steps);
    Stop(Slot::kTimerHide, steps);
    if (frames != 0) {
        Text(mTimerLabel, text, true, steps);
        Play(Slot::kTimerShow, charSelect ? "ShowCharSelectTimer" : "ShowEOFTimer", steps);
    } else {
        Play(Slot::kTimerHide, charSelect ? "HideCharSelectTimer" : "HideEOFTimer", steps);
    }
}

// Needs no Stop beforehand, because a kPlay step itself ends what the slot was playing.
void GlobalOverlay::Play(Slot slot, const std::string& name, Steps* steps) {
    mRunning[static_cast<size_t>(slot)] = true;
    steps->push_back({Kind::kPlay, "", name, 0, slot});
}

void GlobalOverlay::Stop(Slot slot, Steps* steps) {
    mRunning[static_cast<size_t>(slot)] = false;
    steps->push_back({Kind::kStop, "", "", 0, slot});
}

void GlobalOverlay::Text(const std::string& control, const std::string& text, bool raw,
                         Steps* steps) {
    steps->push_back({raw ? Kind::kRawText : Kind::kText, control, text});
}

void GlobalOverlay::ArcadeBanners(const UIArcadeBanners& record, Steps* steps) {
    if (record.tag != mApplicationId) {
        return;
    }
    // The animation plays only when visibility changes; alpha and texts below are applied for
    // every matching record.
    if (record.show != mArcadeShown) {
        mArcadeShown = record.show;
        Play(Slot::kArcade, record.show ? "ArcadeBanners_Show" : "ArcadeBanners_Hide", steps);
    }
    mArcadeAlpha = record.alpha;
    ArcadeAlpha(steps);
    const std::pair<const char*, const std::string*> lines[] = {{"Arcade_TXT_1", &record.line1},
                                                                {"Arcade_TXT_2", &record.line2}};
    for (const auto& line : lines) {
        if (!line.second->empty()) {
            // An empty line leaves the label as it is, while a single space clears it. This lets a
            // record change one line only.
            Text(line.first, *line.second == " " ? std::string() : *line.second, true, steps);
        }
    }
}

void GlobalOverlay::ArcadeAlpha(Steps* steps) const {
    for (const char* control : {"Arcade_TXT_1", "Arcade_TXT_2"}) {
        // The alpha travels in the low byte of `colour`; whoever carries out the step shifts it
        // into place.
        steps->push_back({Kind::kArcadeAlpha, control, "", mArcadeAlpha});
    }
}
