// Message events, music and portraits of the cutscene sequencer.
#include <cstring>

#include "system/StringUtil.h"
#include "system/ZOutput.h"
#include "ui/views/CutscenePlayer.h"

namespace {

// One music key and its two file names, without the folder, which ChangeMusic puts in front.
struct MusicRow {
    const char* key;
    const char* start;
    const char* loop;
};

// Music parts under "temp/music/"; "blankmusic" is the silent half of a pair that has only a
// start or only a loop.
const MusicRow kMusic[] = {
    {"MUSIC_CAT", "qz_cat", "blankmusic"},
    {"MUSIC_CAT2", "qz_cat2", "blankmusic"},
    {"MUSIC_F", "qz_f1_intro", "qz_f1_loop"},
    {"MUSIC_K", "qz_k1_intro", "qz_k1_loop"},
    {"MUSIC_O", "blankmusic", "qz_o1_loop"},
    {"MUSIC_Q", "qz_q5_intro", "qz_q5_loop"},
    {"MUSIC_R", "qz_r2_intro", "qz_r2_loop"},
    {"MUSIC_S", "blankmusic", "qz_s3_extracredit"},
    {"MUSIC_U", "qz_u2_intro", "qz_u2_loop"},
    {"MUSIC_W", "qz_w4_intro", "qz_w4_loop"},
    {"MUSIC_Y", "qz_y1_intro", "qz_y1_loop"},
    {"MUSIC_NEWS", "qz_news_intro", "qz_news_loop"},
    {"MUSIC_02", "blankmusic", "qz02_dnb_loop"},
    {"MUSIC_03", "qz03_dnb_loop", "qz03_dnb_loop"},
    {"MUSIC_06", "qz06_dnb_loop", "qz06_dnb_loop"},
    {"MUSIC_21", "qz21_intro", "qz21_loop"},
    {"MUSIC_24", "qz24_intro", "qz24_loop"},
    {"MUSIC_31", "qz31_intro", "qz31_loop"},
    {"MUSIC_X1", "qz_x1_intro", "qz_x1_loop"},
    {"MUSIC_X2", "qz_x2_intro", "qz_x2_loop"},
    {"MUSIC_X3", "qz_x3_intro", "qz_x3_loop"},
    {"MUSIC_BOSS", "vant_boss_1", "vant_boss_2"},
    {"MUSIC_BLOODBATH", "qz_bloody_intro", "qz_bloody_loop"},
    {"MUSIC_RIRUR", "qz_rirur_1", "qz_rirur_2"},
};

// Portrait animation names: <verb><Side>Character<slot>[_1280], or <Side>ExpressionSwap<slot>.
std::string PortraitAnim(const char* verb, bool left, bool large, int slot) {
    std::string name = std::strcmp(verb, "Swap") == 0
                           ? std::string(left ? "Left" : "Right") + "ExpressionSwap"
                           : std::string(verb) + (left ? "Left" : "Right") + "Character";
    name += static_cast<char>('0' + slot);
    if (large) {
        name += "_1280";
    }
    return name;
}

}  // namespace

// The key must match exactly. On false, start and loop are left as they were.
bool CutscenePlayer::MusicFor(const std::string& key, std::string* start, std::string* loop) {
    for (const MusicRow& row : kMusic) {
        if (key == row.key) {
            *start = row.start;
            *loop = row.loop;
            return true;
        }
    }
    return false;
}

// A name that is not in the table leaves the current music alone, which matters because MSGEvent
// sends every text it does not know here.
void CutscenePlayer::ChangeMusic(const std::string& name) {
    if (name == "MUSIC_STOP") {
        mHost->StopMusic();
        return;
    }
    std::string start;
    std::string loop;
    if (!MusicFor(name, &start, &loop)) {
        return;
    }
    ZOutputFunc("Loading Music CUTSCENE2013\n");
    // Music sits lower under voiced scenes.
    if (mHost->StartMusic("temp/music/" + start, "temp/music/" + loop,
                          mSettings.hasVoices ? 0.63f : 0.9f)) {
        ZOutputFunc("Stopping Music\n");
    }
}

// Fades out the text and the visible headers of one frame. It adds the headers to mControlsToFade
// but not the text, so a caller that counts the whole frame must add the text and the outro
// itself.
void CutscenePlayer::CloseFrame(bool cinematic) {
    uint32_t& close = cinematic ? mCineCloseTextAnim : mCloseTextAnim;
    close = PlayDialogue(cinematic ? "CineTextOff" : "TextOff");
    if (!mLeftHeaderHidden) {
        mLeftHeaderFadeAnim =
            PlayDialogue(cinematic ? "CineDisableLeftHeader" : "DisableLeftHeader");
        ++mControlsToFade;
        // The hidden flags are shared by both frames, so when both are closed in turn the header
        // is faded and counted once.
        mLeftHeaderHidden = true;
    }
    if (!mRightHeaderHidden) {
        mRightHeaderFadeAnim =
            PlayDialogue(cinematic ? "CineDisableRightHeader" : "DisableRightHeader");
        ++mControlsToFade;
        mRightHeaderHidden = true;
    }
}

// Hides one portrait as part of a fade-all and counts it in mControlsToFade; a hidden one is not
// counted, as no animation would end for it.
void CutscenePlayer::FadePortrait(bool left) {
    bool& hidden = left ? mLeftPortraitHidden : mRightPortraitHidden;
    if (hidden) {
        return;
    }
    ++mControlsToFade;
    hidden = true;
    bool& large = left ? mLeftPortraitLarge : mRightPortraitLarge;
    // Each size has its own flip. When a portrait is hidden or swapped, a true flip stands for
    // slot 1 and a false one for slot 2.
    bool& flip = large ? (left ? mLeftLargeFlip : mRightLargeFlip)
                       : (left ? mLeftSmallFlip : mRightSmallFlip);
    // The name must be built before flip and large are cleared, as they are references to the
    // state it depends on.
    const std::string name = PortraitAnim("Disable", left, large, flip ? 1 : 2);
    flip = false;
    large = false;
    (left ? mLeftPortraitFadeAnim : mRightPortraitFadeAnim) = PlayDialogue(name.c_str());
}

// Runs one message of the script. Messages that need no waiting set mMessageDone here; closing an
// open frame and clearing the dialogue set it in OnMessageEnd, when their last animation ends.
void CutscenePlayer::MSGEvent(const StoryEvent& event) {
    const std::string& text = event.mName;
    // Turning a frame on sets a flag and shows nothing yet; the intro plays with the first line,
    // in DoDialogue.
    if (text == "DIALOGUE_ON") {
        mDialogueOn = true;
        mMessageDone = true;
    } else if (text == "DIALOGUE_CINE_ON") {
        mCineDialogueOn = true;
        mMessageDone = true;
    } else if (text == "DIALOGUE_OFF" || text == "DIALOGUE_CINE_OFF") {
        if (mFrameOpen) {
            const bool cinematic = text == "DIALOGUE_CINE_OFF";
            ZOutputFunc(cinematic ? "Cinematic Dialogue OFF!\n" : "Dialogue OFF!\n");
            // The message stays open while the text fades and the outro follows, a chain that
            // OnMessageEnd carries on.
            mFrameOpen = false;
            CloseFrame(cinematic);
        } else {
            // No frame to close: nothing would ever end the message.
            mMessageDone = true;
        }
    } else if (text == "DIALOGUE_CLEAR") {
        ZOutputFunc("CLEARING all dialogue frames!\n");
        // The visibility flags are left alone until this animation ends, and are then reset
        // together in OnMessageEnd.
        mClearAnim = PlayDialogue("Blank_All_Dialogue");
    } else if (text == "DIALOGUE_FADE_ALL") {
        ZOutputFunc("All active dialogue/portrait frames FADING.\n");
        // Set before the animations start, because OnMessageEnd reads it to decide between
        // counting down and playing the next step.
        mFadingAll = true;
        if (mFrameOpen) {
            if (mDialogueOn) {
                mDialogueOn = false;
                // Two for the text and the outro, which run side by side here. A standard frame
                // with one visible header and both portraits showing gives 2 + 1 + 2 = 5.
                mControlsToFade += 2;
                CloseFrame(false);
                mOutroAnim = PlayDialogue("DialogueOutro");
            }
            if (mCineDialogueOn) {
                mCineDialogueOn = false;
                mControlsToFade += 2;
                CloseFrame(true);
                mCineOutroAnim = PlayDialogue("CineDialogueOutro");
            }
            mFrameOpen = false;
        }
        FadePortrait(true);
        FadePortrait(false);
        // The script goes on at once; the fades finish in the background and are followed through
        // mControlsToFade.
        mMessageDone = true;
    } else if (text == "DIALOGUE_LEGACY_PLAY") {
        // Lets a looping script animation run on to its end at normal speed.
        if (mLegacyAnimPlaying) {
            mLegacyLoop = false;
            mHost->SetSpeed(ViewKind::kScript, mScriptAnim, 1.0f);
        }
        mMessageDone = true;
        // Drops the count of fades still running. A header or portrait that ends after this finds
        // 0, which OnMessageEnd logs instead of going below it.
        mControlsToFade = 0;
    } else if (text == "P_END") {
        const int slot = event.mPersistSlot;
        // Slots count from 1 in the event and from 0 in the array. A slot out of range or with
        // nothing playing is ignored, and the message still ends.
        if (slot >= 1 && slot <= kPersistentSlots && mPersistentAnim[slot - 1] != kNone) {
            mHost->Stop(ViewKind::kScript, mPersistentAnim[slot - 1]);
            mPersistentAnim[slot - 1] = kNone;
        }
        mMessageDone = true;
    } else if (text == "MUSIC_STOP") {
        mHost->StopMusic();
        mMessageDone = true;
    } else {
        ChangeMusic(text);
        mMessageDone = true;
    }
}

// Follows up the animations started by MSGEvent, CloseFrame, FadePortrait and HideHeader. Normally
// the text's end starts the outro and the outro's end completes the message; in a fade-all both
// already run, so each end just lowers the count.
void CutscenePlayer::OnMessageEnd(uint32_t id) {
    if (id == mCloseTextAnim) {
        mCloseTextAnim = kNone;
        if (mFadingAll) {
            --mControlsToFade;
        } else {
            mOutroAnim = PlayDialogue("DialogueOutro");
        }
    }
    if (id == mOutroAnim) {
        mOutroAnim = kNone;
        if (mFadingAll) {
            --mControlsToFade;
        } else {
            mMessageDone = true;
        }
        // The frame stays on until its outro has ended; in a fade-all the flag was cleared at the
        // start.
        mDialogueOn = false;
    }
    if (id == mCineCloseTextAnim) {
        mCineCloseTextAnim = kNone;
        if (mFadingAll) {
            --mControlsToFade;
        } else {
            mCineOutroAnim = PlayDialogue("CineDialogueOutro");
        }
    }
    if (id == mCineOutroAnim) {
        mCineOutroAnim = kNone;
        if (mFadingAll) {
            --mControlsToFade;
        } else {
            mMessageDone = true;
        }
        mCineDialogueOn = false;
    }
    for (uint32_t* fade : {&mLeftHeaderFadeAnim, &mRightHeaderFadeAnim, &mLeftPortraitFadeAnim,
                           &mRightPortraitFadeAnim}) {
        if (id != *fade) {
            continue;
        }
        *fade = kNone;
        if (mControlsToFade > 0) {
            --mControlsToFade;
        } else {
            ZOutputFunc(
                "Control animation ended, but _controlsToFade is already 0 or less. Did you want "
                "this to happen?\n");
        }
    }
    for (uint32_t* off : {&mLeftHeaderOffAnim, &mRightHeaderOffAnim}) {
        if (id != *off) {
            continue;
        }
        *off = kNone;
        if (mFadingAll) {
            --mControlsToFade;
        } else {
            // HideHeader started this one, and a line whose only header change is a hide becomes
            // ready here.
            mDialogueReady = true;
        }
    }
    // Everything is off the screen now, so the flags are brought in line with it. With mFrameOpen
    // false, the next line plays its intro again.
    if (id == mClearAnim) {
        mClearAnim = kNone;
        mLeftPortraitHidden = true;
        mRightPortraitHidden = true;
        mLeftPortraitLarge = false;
        mRightPortraitLarge = false;
        mLeftSmallFlip = false;
        mRightSmallFlip = false;
        mLeftHeaderHidden = true;
        mRightHeaderHidden = true;
        mDialogueOn = false;
        mCineDialogueOn = false;
        mFrameOpen = false;
        mMessageDone = true;
    }
}

// Picks the animation that takes one portrait from its present state to the wanted one: show,
// hide, swap the expression or change size. A size change takes two animations, the second of
// which is started by OnPortraitEnd.
void CutscenePlayer::StartPortrait(const StoryEvent& event) {
    mPortraitAnimDone = false;
    const StoryPortraitInfo& info = event.mPortraits;
    if (info.mLeftPortrait.empty() && info.mRightPortrait.empty()) {
        ZOutputFunc("Error - Portrait event specified with no portrait info.");
        mPortraitAnim = kNone;
        // Nothing would end it; it finishes on the next frame.
        mPortraitAnimDone = true;
        return;
    }
    // One event moves one side; if both are named, the left one is used.
    const bool left = !info.mLeftPortrait.empty();
    const std::string& value = left ? info.mLeftPortrait : info.mRightPortrait;
    bool& hidden = left ? mLeftPortraitHidden : mRightPortraitHidden;
    bool& large = left ? mLeftPortraitLarge : mRightPortraitLarge;
    bool& smallFlip = left ? mLeftSmallFlip : mRightSmallFlip;
    bool& largeFlip = left ? mLeftLargeFlip : mRightLargeFlip;
    const bool wantLarge = info.mExtraLarge != 0;
    std::string name;
    bool oneStep = true;
    if (hidden && wantLarge) {
        // Starting from a false flip, slot 1 is enabled and the flip becomes true, which makes
        // slot 1 the one that later swaps or hides.
        name = PortraitAnim("Enable", left, true, largeFlip ? 2 : 1);
        largeFlip = true;
        large = true;
        hidden = false;
    } else if (hidden) {
        name = PortraitAnim("Enable", left, false, smallFlip ? 2 : 1);
        smallFlip = true;
        hidden = false;
    } else if (has_prefix(value.c_str(), "_EMPTY") && large) {
        name = PortraitAnim("Disable", left, true, largeFlip ? 1 : 2);
        largeFlip = false;
        large = false;
        hidden = true;
    } else if (has_prefix(value.c_str(), "_EMPTY")) {
        name = PortraitAnim("Disable", left, false, smallFlip ? 1 : 2);
        smallFlip = false;
        hidden = true;
    } else if (!large && !wantLarge) {
        // With a true flip this plays "LeftExpressionSwap1" for the left side and sets the flip to
        // false, so the next swap plays "LeftExpressionSwap2".
        name = PortraitAnim("Swap", left, false, smallFlip ? 1 : 2);
        smallFlip = !smallFlip;
    } else if (large && wantLarge) {
        name = PortraitAnim("Swap", left, true, largeFlip ? 1 : 2);
        largeFlip = !largeFlip;
    } else if (!large) {
        name = PortraitAnim("Disable", left, false, smallFlip ? 1 : 2);
        oneStep = false;
        mPortraitEnableDone = false;
        // The new size is recorded while the old one is still fading; the choice below between the
        // to-large and to-small ids relies on it.
        large = true;
    } else {
        name = PortraitAnim("Disable", left, true, largeFlip ? 1 : 2);
        oneStep = false;
        mPortraitEnableDone = false;
        large = false;
    }
    mPortraitAnim = PlayDialogue(name.c_str());
    if (oneStep) {
        mPortraitStepAnim = mPortraitAnim;
    } else if (large) {
        (left ? mLeftToLargeAnim : mRightToLargeAnim) = mPortraitAnim;
    } else {
        (left ? mLeftToSmallAnim : mRightToSmallAnim) = mPortraitAnim;
    }
    // A speed of 0 means none was given. It applies to this animation alone, so the enable step of
    // a size change plays at its default speed.
    if (event.mAnimSpeed != 0.0f) {
        mHost->SetSpeed(ViewKind::kDialogue, mPortraitAnim, event.mAnimSpeed);
    }
}

// Ends a portrait step and starts the second half of a size change. After such a change
// mPortraitAnimDone is already true while the new size still fades in, so mPortraitEnableDone must
// be checked as well.
void CutscenePlayer::OnPortraitEnd(uint32_t id) {
    if (id == mPortraitAnim) {
        mPortraitAnimDone = true;
        for (const bool left : {true, false}) {
            uint32_t& toLarge = left ? mLeftToLargeAnim : mRightToLargeAnim;
            uint32_t& toSmall = left ? mLeftToSmallAnim : mRightToSmallAnim;
            if (id == toLarge) {
                bool& flip = left ? mLeftLargeFlip : mRightLargeFlip;
                // The flip belongs to the new size and keeps its value from the last time that
                // size was shown: false enables slot 1 and becomes true, true enables slot 2 and
                // becomes false.
                mPortraitEnableAnim =
                    PlayDialogue(PortraitAnim("Enable", left, true, flip ? 2 : 1).c_str());
                flip = !flip;
                toLarge = kNone;
            } else if (id == toSmall) {
                bool& flip = left ? mLeftSmallFlip : mRightSmallFlip;
                mPortraitEnableAnim =
                    PlayDialogue(PortraitAnim("Enable", left, false, flip ? 2 : 1).c_str());
                flip = !flip;
                toSmall = kNone;
            }
        }
        mPortraitAnim = kNone;
    }
    if (id == mPortraitEnableAnim) {
        mPortraitEnableDone = true;
        mPortraitEnableAnim = kNone;
    }
    if (id == mPortraitStepAnim) {
        mPortraitStepAnim = kNone;
    }
}
