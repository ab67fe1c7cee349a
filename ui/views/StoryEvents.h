#pragma once
// The records a cutscene script is read into and the cutscene player consumes, in script order:
// story events with their picture swaps, portraits and dialogue lines. Plain values (copies are
// deep; the swap list of a copied event is its own). Voice numbers index the story sound table
// (include_Z/Modes/StoryAssets.h), -1 meaning none; story texture slots are the table's ids.

#include <cstdint>
#include <list>
#include <string>

enum StoryEventType : int32_t {
    NULL_TYPE = 0,       // an event still being assembled
    ANIM_EVENT = 1,      // a script animation (optionally into a persistent slot)
    ANIM_LEGACY = 2,     // the one long animation that hands control over by messages
    PORTRAIT_EVENT = 3,  // show, swap or hide a side's portrait
    DIALOGUE_EVENT = 4,  // one dialogue line
    MSG_DIALOGUE = 5,    // a dialogue-frame message ("DIALOGUE_...")
    MSG_MUSIC = 6,       // a music change ("MUSIC...")
    MSG_P_END = 7,       // end a persistent animation slot
};

// "<empty>" in a header field: that side does not speak.
constexpr const char* kStoryNoHeader = "<empty>";
// "<base>" in a folder field: no sub-folder.
constexpr const char* kStoryBaseFolder = "<base>";

// A texture to create for a control once the script is read (the portraits).
struct StoryAssetInfo {
    std::string mControlName;
    std::string mFolder;
    std::string mFileName;  // without ".dds"
    uint8_t mPreload = 0;

    void Reset() { *this = StoryAssetInfo(); }
};

// A picture swap carried by an event. Controls beginning "Character" belong to the dialogue
// view and their slot is the story texture id; any other control belongs to the script view and
// its slot k is drawn through id portraitMax + k.
struct StoryAssetInfoLite {
    std::string mControlName;
    std::string mFolder;
    std::string mFileName;
    uint8_t mExtraLarge = 0;
    int32_t mTextureSlot = 0;

    void Reset() { *this = StoryAssetInfoLite(); }
};

struct StoryPortraitInfo {
    std::string mLeftPortrait;   // empty: this event does not name the left side
    std::string mRightPortrait;  // empty: this event does not name the right side
    uint8_t mExtraLarge = 0;
};

struct StoryDialogueLine {
    std::string mText;         // a localisation key, or raw text when not voiced
    std::string mLeftHeader;   // speaker name, or "<empty>" when the right side speaks
    std::string mRightHeader;  // speaker name, or "<empty>" when the left side speaks
    uint8_t mVoiced = 0;
    int32_t mVoiceSound1 = -1;
    int32_t mVoiceSound2 = -1;
    int32_t mVoiceSound3 = -1;
    std::string mVoiceFile1;
    std::string mVoiceFile2;
    std::string mVoiceFile3;
    double mVoiceSeconds = 0.0;  // single-file voices only; 0 for the three-part form
    uint8_t mLineThreeDone = 0;
    uint8_t mLineTwoDone = 0;
    uint8_t mLineOneDone = 0;
};

struct StoryEvent {
    StoryEventType mType = NULL_TYPE;
    std::list<StoryAssetInfoLite> mAssets;
    std::string mName;  // animation name, or the message text
    StoryPortraitInfo mPortraits;
    StoryDialogueLine mDialogue;
    float mAnimSpeed = 0.0f;  // 0: not given
    // Animations: n plays into persistent slot n, -n ends slot n, 0 none. "P_END": the slot.
    int32_t mPersistSlot = 0;

    void Reset() { *this = StoryEvent(); }
};
