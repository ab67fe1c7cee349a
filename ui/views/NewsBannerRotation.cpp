/*
 * Counts idle frames and asks the caller for a hide animation when a turn is due. The caller must
 * report that animation's id through HideStarted, which blocks Tick and Input until AnimationEnded
 * sees the same id and moves the index. The show animation blocks them in the same way, without
 * moving anything.
 */
#include "ui/views/NewsBannerRotation.h"

void NewsBannerRotation::Start(int count) {
    mReady = true;
    mCount = count < 0 ? 0 : count;
    mIndex = 0;
    mTimer = 0;
    mStep = 1;
    mHideAnim = -1;
    mShowAnim = -1;
}

void NewsBannerRotation::Stop() {
    mReady = false;
    mHideAnim = -1;
    mShowAnim = -1;
}

bool NewsBannerRotation::Active(bool visible) const {
    return mReady && visible && mCount > 0 && !Turning();
}

NewsBannerRotation::Action NewsBannerRotation::Tick(bool visible) {
    if (!Active(visible)) {
        return Action::kNone;
    }
    // From 0, 300 calls pass and the 301st turns; from the -300 a manual turn sets, it is the
    // 601st.
    if (++mTimer <= kTurnFrames) {
        return Action::kNone;
    }
    mTimer = 0;
    // A single item never turns by itself.
    return mCount > 1 ? Action::kPlayHide : Action::kNone;
}

NewsBannerRotation::Action NewsBannerRotation::Input(int direction, bool newsButton,
                                                     bool heldLastFrame, bool visible) {
    if (!Active(visible)) {
        return Action::kNone;
    }
    if (newsButton) {
        mTimer = 0;
        return Action::kOpenPopup;
    }
    // Only a fresh press turns; a single item may turn too, wrapping back onto itself.
    if (direction != 0 && !heldLastFrame) {
        mStep = direction < 0 ? -1 : 1;
        mTimer = -kTurnFrames;
        return Action::kPlayHide;
    }
    return Action::kNone;
}

bool NewsBannerRotation::AnimationEnded(uint32_t id) {
    if (!mReady) {
        return false;
    }
    // The -1 test comes first because -1 cast to 32 bits would match id 4294967295.
    if (mHideAnim != -1 && static_cast<uint32_t>(mHideAnim) == id) {
        mHideAnim = -1;
        mIndex += mStep;
        // A backward step holds for one turn; later automatic turns go forward.
        mStep = 1;
        if (mIndex >= mCount) {
            mIndex = 0;
        } else if (mIndex < 0) {
            mIndex = mCount - 1;
        }
        return true;
    }
    if (mShowAnim != -1 && static_cast<uint32_t>(mShowAnim) == id) {
        mShowAnim = -1;
    }
    return false;
}

// Turns "{arlh}{pipf}{pipe}{arrh}" into "< O o >".
std::string NewsBannerRotation::PipDisplay(const std::string& tokens) {
    static const struct {
        const char* token;
        const char* text;
    } kGlyphs[] = {{"{arlh}", "<"}, {"{arrh}", ">"}, {"{pipf}", "O"}, {"{pipe}", "o"}};
    std::string text;
    for (size_t at = 0; at < tokens.size();) {
        bool matched = false;
        for (const auto& glyph : kGlyphs) {
            const std::string token = glyph.token;
            if (tokens.compare(at, token.size(), token) == 0) {
                text += text.empty() ? "" : " ";
                text += glyph.text;
                at += token.size();
                matched = true;
                break;
            }
        }
        // Text that is no known token is copied character by character, with no space added.
        if (!matched) {
            text += tokens[at++];
        }
    }
    return text;
}

std::string NewsBannerRotation::PipText(int count, int index) {
    std::string text = "{arlh}";
    for (int j = 0; j < count; ++j) {
        text += j == index ? "{pipf}" : "{pipe}";
    }
    return text + "{arrh}";
}
