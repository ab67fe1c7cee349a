#pragma once
// The cutscene sequencer: plays a script's story events (ui/views/StoryEvents.h) one after the
// other, once per frame, on two views: the dialogue view (dialogue frames, headers, portraits,
// advance arrow) and the script view (the script's own animations). It knows no UI runtime,
// scene or sound device: everything it shows, plays or asks goes through its Host, and the
// views' animation notifications come back through OnDialogueAnimationEnded and
// OnScriptAnimationEnded. Animation ids are counted per view, so ids of the two views are never
// compared with each other; kNone (all bits set) means no animation.
//
// One event runs at a time: DoEvent either starts the front event or, on a later call, finishes
// it, so every start and every finish takes its own frame. A dialogue line is ready once its
// header and text animations have settled; an advance press, the voice end plus a pause (with
// automatic play) or, for a line shown one display line at a time, a fraction of the voice's
// length moves it on. Message events switch frame modes, close, clear or fade the frames and
// change the music. Main thread only.

#include <cstdint>
#include <list>
#include <string>

#include "ui/views/StoryEvents.h"

class CutscenePlayer final {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    static constexpr uint32_t kActivated = 0xF0000000u;
    static constexpr int kPersistentSlots = 5;

    enum class ViewKind { kDialogue, kScript };

    class Host {
    public:
        virtual ~Host() = default;
        // Plays the named animation whole; its instance id, or 0 when the view has none such.
        virtual uint32_t Play(ViewKind view, const char* name) = 0;
        // Stopping reports the end through the notifications; an id not playing is ignored.
        virtual void Stop(ViewKind view, uint32_t id) = 0;
        virtual void SetSpeed(ViewKind view, uint32_t id, float speed) = 0;
        // Current time in seconds of a script-view animation, and setting it.
        virtual float ScriptTime(uint32_t id) = 0;
        virtual void SetScriptTime(uint32_t id, float seconds) = 0;
        // Dialogue-view labels by name: raw text, and showing one display line of a text (1: more
        // lines follow, 2: it is the last line, 0: no such line or no text).
        virtual void SetLabel(const char* label, const std::string& text) = 0;
        virtual std::string LabelText(const char* label) = 0;
        virtual int ShowLine(const char* label, const std::string& text, int line) = 0;
        virtual std::string Localize(const std::string& key) = 0;
        // Points a sprite control at a story texture slot (loading a shot picture first).
        virtual void SwapPicture(const StoryAssetInfoLite& asset) = 0;
        virtual void StopVoices() = 0;
        virtual void PlayVoice(int sound) = 0;
        // The voice has ended at least `pauseSeconds` ago; clearing that mark.
        virtual bool VoiceEnded(float pauseSeconds) = 0;
        virtual void ClearVoiceEnd() = 0;
        // A steady clock in seconds for the voice timer.
        virtual double Seconds() = 0;
        virtual void StopMusic() = 0;
        // Loads and starts the pair at `volume` unless it is the music already loaded; false then.
        virtual bool StartMusic(const std::string& start, const std::string& loop,
                                float volume) = 0;
        // The cutscene ended (the list ran empty or a player skipped): record progress, leave.
        virtual void Completed() = 0;
    };

    // One player's buttons this frame: an advance button (attack buttons but Medium Kick) down,
    // and the skip (Start) pressed.
    struct PlayerInput {
        bool confirm = false;
        bool skip = false;
    };

    struct Settings {
        bool autoPlay = true;
        float voiceEndPause = 0.0f;  // seconds after a voice ends before automatic advance
        bool gameOverScreen = false;
        bool hasVoices = false;
    };

    // The advance test over Light Punch, Medium Punch, Hard Punch, Light Kick, Medium Kick and
    // Hard Kick: a key or pad code equal to one of them but Medium Kick (a d-pad direction also
    // matches its left-stick twin). `key`/`pad` are the first pressed codes; a null key map means
    // a player without keyboard, so only the pad counts.
    static bool IsConfirm(int key, int pad, const int* keyCodes, const int padCodes[6]);
    // The d-pad direction's left-stick twin and back; -1 for other codes.
    static int PadTwin(int code);

    // What leaving the cutscene does to the game: the scene state to enter (-1: none), whether
    // the fight type becomes "none" first and whether character select skips its asset reload.
    struct Exit {
        int state = -1;
        bool fightTypeNone = false;
        bool skipCharacterSelectAssets = false;
    };
    static Exit ExitFor(bool returnToMenu, int fightType);

    CutscenePlayer(Host* host, std::list<StoryEvent> events, const Settings& settings);

    // The dialogue view's activation ended; `sceneName` is the script's UI scene. False (logged)
    // when there is none, so playback never starts.
    bool OnDialogueActivated(const std::string& sceneName);
    // The script view was found and its callbacks registered.
    void OnScriptViewBound() { mSceneViewBound = true; }

    void Update(const PlayerInput inputs[2]);
    void DoEvent();
    void OnDialogueAnimationEnded(uint32_t id);
    void OnScriptAnimationEnded(uint32_t id);
    // A message embedded in an animation (legacy hand-over and music).
    void OnMessage(const std::string& text);
    // The music table: the start and loop parts of a key; false for a key not in it.
    static bool MusicFor(const std::string& key, std::string* start, std::string* loop);
    void ChangeMusic(const std::string& name);
    void CutsceneCompleted();

    // For the handler and tests.
    bool Playing() const { return mPlaying; }
    bool InputEnabled() const { return mInputEnabled == 1; }
    bool Finished() const { return mCompleted; }
    size_t EventsLeft() const { return mEvents.size(); }
    int Phase() const { return mPhase; }
    int ControlsToFade() const { return mControlsToFade; }
    bool FrameOpen() const { return mFrameOpen; }
    bool DialogueOn() const { return mDialogueOn; }
    bool CineDialogueOn() const { return mCineDialogueOn; }
    bool LeftPortraitHidden() const { return mLeftPortraitHidden; }
    bool RightPortraitHidden() const { return mRightPortraitHidden; }
    bool DialogueReady() const { return mDialogueReady; }
    int NextLine() const { return mNextLine; }
    int LastLineIndex() const { return mLastLineIndex; }

private:
    // One-shot play into a member.
    uint32_t PlayDialogue(const char* name) { return mHost->Play(ViewKind::kDialogue, name); }
    void StartEvent(StoryEvent* event);
    void FinishEvent();
    void StartAnim(const StoryEvent& event);
    void StartPortrait(const StoryEvent& event);
    void ContinueDialogue();
    void FinishLine();
    void TextEvent();
    void DoDialogue(const StoryDialogueLine& line);
    void ShowHeader(bool left, const std::string& name);
    void HideHeader(bool left);
    void MSGEvent(const StoryEvent& event);
    void CloseFrame(bool cinematic);
    void FadePortrait(bool left);
    void AdvanceRequests();
    void MarkLine(StoryDialogueLine* line);
    bool OnDialogueEnd(uint32_t id);
    void OnPortraitEnd(uint32_t id);
    void OnMessageEnd(uint32_t id);
    std::string Text(const StoryDialogueLine& line, const std::string& text) const;

    Host* mHost;
    std::list<StoryEvent> mEvents;
    Settings mSettings;

    bool mConfirmPressed[4] = {false, false, false, false};
    bool mConfirmPressedBefore[4] = {true, true, true, true};

    bool mDialogueOn = false;
    bool mCineDialogueOn = false;
    bool mPlaying = false;
    bool mSceneViewActivated = false;
    bool mSceneViewBound = false;
    bool mDialogueReady = false;
    bool mTextComplete = false;
    bool mAnimDone = false;
    bool mAdvanceRequested = false;
    bool mPortraitAnimDone = false;
    bool mPortraitEnableDone = true;
    bool mMessageDone = false;
    bool mQueueFinished = false;
    bool mIntroLine = false;
    bool mLineAdvancing = false;
    bool mLegacyAnimPlaying = false;
    bool mLegacyEventsAllowed = true;
    bool mLegacyAnimStopped = true;
    bool mLegacyLoop = false;
    bool mLeftPortraitHidden = true;
    bool mRightPortraitHidden = true;
    bool mLeftPortraitLarge = false;
    bool mRightPortraitLarge = false;
    bool mLeftSmallFlip = false;
    bool mRightSmallFlip = false;
    bool mLeftLargeFlip = false;
    bool mRightLargeFlip = false;
    bool mLeftHeaderHidden = true;
    bool mRightHeaderHidden = true;
    bool mFadingAll = false;
    bool mAdvanceWithoutVoice = false;
    bool mFrameOpen = false;
    bool mCompleted = false;

    int mNextLine = -1;
    int mLastLineIndex = 0;
    int mInputEnabled = 0;
    int mPhase = 0;
    int mControlsToFade = 0;
    std::string mCurrentText;
    std::string mCurrentHeader;
    float mLoopStartTime = 0.0f;
    double mTimerStart = 0.0;

    uint32_t mIntroAnim = kNone;
    uint32_t mCloseTextAnim = kNone;
    uint32_t mIntroTextOnAnim = kNone;
    uint32_t mOutroAnim = kNone;
    uint32_t mClearAnim = kNone;
    uint32_t mCineIntroAnim = kNone;
    uint32_t mCineCloseTextAnim = kNone;
    uint32_t mCineIntroTextOnAnim = kNone;
    uint32_t mCineOutroAnim = kNone;
    uint32_t mLeftHeaderOnAnim = kNone;
    uint32_t mRightHeaderOnAnim = kNone;
    uint32_t mLeftHeaderOffAnim = kNone;
    uint32_t mRightHeaderOffAnim = kNone;
    uint32_t mLeftHeaderSwapAnim = kNone;
    uint32_t mRightHeaderSwapAnim = kNone;
    uint32_t mLeftHeaderSwapOnAnim = kNone;
    uint32_t mRightHeaderSwapOnAnim = kNone;
    uint32_t mTextOnAnim = kNone;
    uint32_t mTextOffAnim = kNone;
    uint32_t mScriptAnim = kNone;
    uint32_t mPortraitAnim = kNone;
    uint32_t mLeftToLargeAnim = kNone;
    uint32_t mRightToLargeAnim = kNone;
    uint32_t mLeftToSmallAnim = kNone;
    uint32_t mRightToSmallAnim = kNone;
    uint32_t mPortraitEnableAnim = kNone;
    uint32_t mLeftPortraitFadeAnim = kNone;
    uint32_t mRightPortraitFadeAnim = kNone;
    uint32_t mArrowAnim = kNone;
    uint32_t mLeftHeaderFadeAnim = kNone;
    uint32_t mRightHeaderFadeAnim = kNone;
    uint32_t mPortraitStepAnim = kNone;
    // Slot n (1..5) at index n - 1.
    uint32_t mPersistentAnim[kPersistentSlots] = {kNone, kNone, kNone, kNone, kNone};
};
