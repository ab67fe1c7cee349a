// Dialogue lines of the cutscene sequencer: the frames, headers, text swaps, voices and advance.
#include <cstdio>

#include "system/ZOutput.h"
#include "ui/views/CutscenePlayer.h"

namespace {

// The standard frame shows a whole text in one label; the cinematic one shows it one display line
// at a time through ShowLine, so the two labels are filled differently in OnDialogueEnd.
constexpr const char* kDialogueLabel = "DialogueLabel";
constexpr const char* kCineDialogueLabel = "CineDialogueLabel";

// The header labels and animations of one side in one frame mode.
struct HeaderNames {
    const char* label;
    const char* enable;
    const char* disable;
};

// The cinematic set differs from the standard one by the prefix "Cine", so Header(true, true)
// gives "CineLeftHeaderLabel" with "CineEnableLeftHeader" and "CineDisableLeftHeader".
HeaderNames Header(bool left, bool cinematic) {
    if (cinematic) {
        return left ? HeaderNames{"CineLeftHeaderLabel", "CineEnableLeftHeader",
                                  "CineDisableLeftHeader"}
                    : HeaderNames{"CineRightHeaderLabel", "CineEnableRightHeader",
                                  "CineDisableRightHeader"};
    }
    return left ? HeaderNames{"LeftHeaderLabel", "EnableLeftHeader", "DisableLeftHeader"}
                : HeaderNames{"RightHeaderLabel", "EnableRightHeader", "DisableRightHeader"};
}

// Fractions of the voice's length after which a text moves on to display line 1, 2 and 3, by
// the index of its last display line.
double LineFraction(int lastLineIndex, int nextLine) {
    // An entry of 40.0 asks for forty times the voice's length, so for those steps the advance
    // comes in practice from the voice's end and not from the timer.
    static const double kFractions[3][3] = {
        {0.65, 1.0, 40.0}, {0.35, 0.73, 40.0}, {0.28, 0.55, 0.79}};
    const int row = lastLineIndex <= 1 ? 0 : lastLineIndex == 2 ? 1 : 2;
    return kFractions[row][nextLine - 1];
}

}  // namespace

// In a voiced line the stored text is a key to look up; in an unvoiced one it is already the text
// to show.
std::string CutscenePlayer::Text(const StoryDialogueLine& line, const std::string& text) const {
    return line.mVoiced ? mHost->Localize(text) : text;
}

// Starts the front event's line or, when ContinueDialogue calls it again, moves that line to its
// next display line. Which of the two happens depends on mNextLine and mFrameOpen, which
// DoDialogue and OnDialogueEnd read.
void CutscenePlayer::TextEvent() {
    if (!mDialogueOn && !mCineDialogueOn) {
        // No frame to show the line in: it shows nothing and starts no arrow.
        mArrowAnim = 0;
        return;
    }
    // With an empty queue the arrow still starts, but no text changes.
    if (!mEvents.empty()) {
        DoDialogue(mEvents.front().mDialogue);
    }
    mArrowAnim = PlayDialogue(mDialogueOn ? "DialogueArrowAnimate" : "CineDialogueArrowAnimate");
}

// Starts the animations for a line and its voice; the text itself is kept in mCurrentText and
// reaches the label in OnDialogueEnd, once the old text has faded. A closed frame first plays an
// intro, an open one swaps text and headers in place.
void CutscenePlayer::DoDialogue(const StoryDialogueLine& line) {
    mCurrentText = Text(line, line.mText);
    const bool leftSpeaks = line.mLeftHeader != kStoryNoHeader;
    const bool rightSpeaks = line.mRightHeader != kStoryNoHeader;
    if (!mFrameOpen) {
        mIntroLine = true;
        const bool cinematic = !mDialogueOn;
        // The label is blanked so that the frame does not slide in with the text of an earlier
        // scene.
        mHost->SetLabel(cinematic ? kCineDialogueLabel : kDialogueLabel, " ");
        uint32_t& intro = cinematic ? mCineIntroAnim : mIntroAnim;
        // The intro animation brings in one header at most, so the left side wins when both are
        // named.
        if (leftSpeaks) {
            mCurrentHeader = Text(line, line.mLeftHeader);
            mHost->SetLabel(Header(true, cinematic).label, mCurrentHeader);
            intro = PlayDialogue(cinematic ? "Cine_Intro_Left" : "Dialogue_Intro_Left");
            mLeftHeaderHidden = false;
        } else if (rightSpeaks) {
            mCurrentHeader = Text(line, line.mRightHeader);
            mHost->SetLabel(Header(false, cinematic).label, mCurrentHeader);
            intro = PlayDialogue(cinematic ? "Cine_Intro_Right" : "Dialogue_Intro_Right");
            mRightHeaderHidden = false;
        } else {
            intro = PlayDialogue(cinematic ? "CineDialogueIntro" : "DialogueIntro");
        }
        mFrameOpen = true;
        mHost->StopVoices();
        if (line.mVoiceSound1 >= 0) {
            mHost->PlayVoice(line.mVoiceSound1);
            if (cinematic) {
                // Timed advance compares against this start, and it is taken for the cinematic
                // frame because that is the one which splits a text into display lines.
                mTimerStart = mHost->Seconds();
            }
        }
        // The intro already shows the header, so the header code below must not run; readiness
        // comes from mIntroLine when the text has faded in.
        return;
    }
    if (mDialogueOn) {
        mTextOffAnim = PlayDialogue("TextOff");
        mHost->StopVoices();
        if (line.mVoiceSound1 >= 0) {
            mHost->PlayVoice(line.mVoiceSound1);
        }
    }
    if (mCineDialogueOn) {
        mTextOffAnim = PlayDialogue("CineTextOff");
        // Later display lines leave the voice running, since one recording may cover the whole
        // text.
        if (mNextLine == -1 || mNextLine == 0) {
            mHost->StopVoices();
        }
        if (line.mVoiceSound1 != -1) {
            // Each display line with its own voice part starts it on the same channel.
            if (mNextLine == 0) {
                mHost->PlayVoice(line.mVoiceSound1);
                mTimerStart = mHost->Seconds();
            } else if (mNextLine == 1 && !line.mVoiceFile2.empty() && line.mVoiceSound2 >= 0) {
                mHost->PlayVoice(line.mVoiceSound2);
            } else if (mNextLine == 2 && !line.mVoiceFile3.empty() && line.mVoiceSound3 >= 0) {
                mHost->PlayVoice(line.mVoiceSound3);
            }
        }
    }
    if (leftSpeaks) {
        ShowHeader(true, Text(line, line.mLeftHeader));
    } else {
        HideHeader(true);
    }
    if (rightSpeaks) {
        ShowHeader(false, Text(line, line.mRightHeader));
    } else {
        HideHeader(false);
    }
    // Without a speaker there may be no header animation to wait for, so the line is made ready
    // here.
    if (!leftSpeaks && !rightSpeaks) {
        mDialogueReady = true;
    }
}

// Brings a side's header to the given name with as little animation as possible. Whichever path is
// taken, mDialogueReady gets set: at once if nothing changes, or in OnDialogueEnd when the enable
// animation ends.
void CutscenePlayer::ShowHeader(bool left, const std::string& name) {
    mCurrentHeader = name;
    bool& hidden = left ? mLeftHeaderHidden : mRightHeaderHidden;
    for (const bool cinematic : {false, true}) {
        if (!(cinematic ? mCineDialogueOn : mDialogueOn)) {
            continue;
        }
        const HeaderNames names = Header(left, cinematic);
        const bool same = mHost->LabelText(names.label) == name;
        if (!same && hidden) {
            mHost->SetLabel(names.label, name);
            (left ? mLeftHeaderOnAnim : mRightHeaderOnAnim) = PlayDialogue(names.enable);
        } else if (!same) {
            // The new name is set once the header is out of sight.
            (left ? mLeftHeaderSwapAnim : mRightHeaderSwapAnim) = PlayDialogue(names.disable);
        } else if (hidden) {
            (left ? mLeftHeaderOnAnim : mRightHeaderOnAnim) = PlayDialogue(names.enable);
        } else {
            // The right name is already visible, so no animation end will come to release the
            // line.
            mDialogueReady = true;
        }
    }
    // Cleared after the loop, so that both frames are judged by the same earlier state.
    hidden = false;
}

// The end of the disable animation is handled in OnMessageEnd, not in OnDialogueEnd. A header that
// is already hidden plays nothing.
void CutscenePlayer::HideHeader(bool left) {
    bool& hidden = left ? mLeftHeaderHidden : mRightHeaderHidden;
    for (const bool cinematic : {false, true}) {
        if ((cinematic ? mCineDialogueOn : mDialogueOn) && !hidden) {
            (left ? mLeftHeaderOffAnim : mRightHeaderOffAnim) =
                PlayDialogue(Header(left, cinematic).disable);
        }
    }
    hidden = true;
}

// Decides whether the current line may end or move on. An mNextLine of -1 means that no display
// lines are left, and the line then ends when headers, text and an advance request have all
// arrived.
void CutscenePlayer::ContinueDialogue() {
    if (mNextLine == -1) {
        if (mDialogueReady && mTextComplete && mAdvanceRequested) {
            FinishLine();
        }
        return;
    }
    if (mTextComplete) {
        if (mDialogueReady) {
            FinishLine();
        }
        return;
    }
    // The request is consumed here, and mLineAdvancing blocks another step until the text swap in
    // OnDialogueEnd clears it; otherwise two quick requests could skip a display line.
    if (mAdvanceRequested && !mLineAdvancing) {
        mHost->Stop(ViewKind::kDialogue, mArrowAnim);
        PlayDialogue("DialogueArrowOff");
        mAdvanceRequested = false;
        mLineAdvancing = true;
        TextEvent();
    }
}

// The flags are reset before FinishEvent, so that it runs with no readiness or request left over
// from this line.
void CutscenePlayer::FinishLine() {
    mHost->Stop(ViewKind::kDialogue, mArrowAnim);
    PlayDialogue("DialogueArrowOff");
    mArrowAnim = kNone;
    mDialogueReady = false;
    mTextComplete = false;
    mAdvanceRequested = false;
    mIntroLine = false;
    mLineAdvancing = false;
    mNextLine = -1;
    FinishEvent();
}

// A set mark stops AdvanceRequests from making a timed request for that step; at -1 no mark is
// touched.
void CutscenePlayer::MarkLine(StoryDialogueLine* line) {
    if (mNextLine == 0 || mNextLine == 2) {
        line->mLineTwoDone = 1;
    } else if (mNextLine == 1) {
        line->mLineOneDone = 1;
    } else if (mNextLine == 3) {
        line->mLineThreeDone = 1;
    }
}

// Raises mAdvanceRequested from two sources, the end of the voice or the time played so far;
// ContinueDialogue acts on it.
void CutscenePlayer::AdvanceRequests() {
    if (mEvents.empty()) {
        return;
    }
    StoryDialogueLine& line = mEvents.front().mDialogue;
    if (mHost->VoiceEnded(mSettings.voiceEndPause) || mAdvanceWithoutVoice) {
        mAdvanceRequested = true;
        mHost->ClearVoiceEnd();
        // If display lines remain and there is no second voice part, the next call raises a
        // request without waiting for another voice end.
        mAdvanceWithoutVoice = mNextLine != -1 && line.mVoiceSound2 == -1;
        return;
    }
    if (mNextLine == -1 || line.mVoiceSeconds <= 0.0) {
        return;
    }
    const double t = mHost->Seconds() - mTimerStart;
    // This also keeps mNextLine within 1 to 3 for the table in LineFraction and for kWhich below.
    if (t <= 0.0 || mNextLine < 1 || mNextLine > 3) {
        return;
    }
    uint8_t& mark = mNextLine == 1   ? line.mLineOneDone
                    : mNextLine == 2 ? line.mLineTwoDone
                                     : line.mLineThreeDone;
    if (t > LineFraction(mLastLineIndex, mNextLine) * line.mVoiceSeconds && mark == 0) {
        static const char* const kWhich[] = {"One", "Two", "Three"};
        ZOutputFunc(
            "(CS2013) Multi-line %s -- %f seconds played, %f seconds total, %f%% complete\n",
            kWhich[mNextLine - 1], t, line.mVoiceSeconds, t / line.mVoiceSeconds);
        mAdvanceRequested = true;
        mark = 1;
    }
}

// Moves the line on when one of its animations ends: intro, text off, text on, with the headers in
// parallel. The id must be a real one, since kNone would match fields that are idle. Returns true
// if a handled step ended; the two intro text-on ids are cleared without counting as handled.
bool CutscenePlayer::OnDialogueEnd(uint32_t id) {
    bool handled = false;
    if (id == mIntroAnim) {
        mIntroAnim = kNone;
        // The first line goes through text off even though its label is blank, because the end of
        // that animation is what puts mCurrentText into the label.
        if (mIntroLine) {
            mTextOffAnim = PlayDialogue("TextOff");
        } else {
            mIntroTextOnAnim = PlayDialogue("TextOn");
        }
        handled = true;
    }
    if (id == mCineIntroAnim) {
        mCineIntroAnim = kNone;
        if (mIntroLine) {
            mTextOffAnim = PlayDialogue("CineTextOff");
        } else {
            mCineIntroTextOnAnim = PlayDialogue("CineTextOn");
        }
        handled = true;
    }
    if (id == mIntroTextOnAnim) {
        mIntroTextOnAnim = kNone;
    }
    if (id == mCineIntroTextOnAnim) {
        mCineIntroTextOnAnim = kNone;
    }
    if (id == mTextOffAnim) {
        mTextOffAnim = kNone;
        if (mDialogueOn) {
            mHost->SetLabel(kDialogueLabel, mCurrentText);
            mTextOnAnim = PlayDialogue("TextOn");
        }
        if (mCineDialogueOn) {
            // Counts the display lines once per text by asking for them in turn until the status
            // is not 1. A text of three lines answers 1, 1, 2, so last becomes 2 and the log says
            // 3. If all four answers are 1, last stays 4.
            if (mNextLine == 0) {
                int last = 4;
                for (int i = 0; i < 4; ++i) {
                    if (mHost->ShowLine(kCineDialogueLabel, mCurrentText, i) != 1) {
                        last = i;
                        break;
                    }
                }
                ZOutputFunc("(CS2013) The multi-line text is %d TOTAL lines\n", last + 1);
                mLastLineIndex = last;
            }
            // Asked again after the count, because the probing calls left the label on another
            // line. Status 1 means more lines follow, 2 means this is the last; three lines take
            // mNextLine from 0 to 1, 2 and then -1.
            const int status = mHost->ShowLine(kCineDialogueLabel, mCurrentText, mNextLine);
            if (status == 1) {
                ++mNextLine;
                mTextOnAnim = PlayDialogue("CineTextOn");
            } else if (status == 2) {
                mNextLine = -1;
                mTextOnAnim = PlayDialogue("CineTextOn");
            } else {
                // Nothing was shown, so there is no fade-in to wait for and the text counts as
                // complete at once.
                mNextLine = -1;
                mTextComplete = true;
            }
            mLineAdvancing = false;
        }
        handled = true;
    }
    if (id == mTextOnAnim) {
        mTextOnAnim = kNone;
        if (mNextLine == -1) {
            mTextComplete = true;
        }
        // The intro brought the header in with the frame, so no header animation will make this
        // line ready.
        if (mIntroLine) {
            mDialogueReady = true;
        }
        handled = true;
    }
    for (uint32_t* on : {&mLeftHeaderOnAnim, &mRightHeaderOnAnim, &mLeftHeaderSwapOnAnim,
                         &mRightHeaderSwapOnAnim}) {
        if (id == *on) {
            *on = kNone;
            mDialogueReady = true;
            handled = true;
        }
    }
    // Second half of a header change: the old name is now out of sight, so the new one is set and
    // faded in, and the end of that animation makes the line ready.
    for (const bool left : {true, false}) {
        uint32_t& swap = left ? mLeftHeaderSwapAnim : mRightHeaderSwapAnim;
        if (id != swap) {
            continue;
        }
        swap = kNone;
        for (const bool cinematic : {false, true}) {
            if (cinematic ? mCineDialogueOn : mDialogueOn) {
                const HeaderNames names = Header(left, cinematic);
                mHost->SetLabel(names.label, mCurrentHeader);
                (left ? mLeftHeaderSwapOnAnim : mRightHeaderSwapOnAnim) =
                    PlayDialogue(names.enable);
            }
        }
        handled = true;
    }
    return handled;
}
