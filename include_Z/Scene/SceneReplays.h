#pragma once
// Replays: recording the inputs of local versus and online matches with their random seeds,
// saving the record to the next numbered replay beside its side file (or to the crash file),
// playing a replay back with player 1's playback controls and rewind list, the replay chooser,
// and input sequences for scripts and authors. Everything is off unless replays are on
// ("-enablereplays" given and the replay folder known); the index queries then answer -1.
// The scene owns one (Scene::mReplays) and hands it to whoever drives replays; it reads and
// changes the scene only through the scene's own functions and public values. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "include_Z/Modes/InputRecorder.h"
#include "include_Z/Modes/InputSequenceCapture.h"
#include "include_Z/Modes/ReplayChooser.h"
#include "include_Z/Modes/ReplayPlayback.h"

class Scene;
class ZInput;

class SceneReplays final {
public:
    explicit SceneReplays(Scene* scene) : mScene(scene) {}
    SceneReplays(const SceneReplays&) = delete;
    SceneReplays& operator=(const SceneReplays&) = delete;

    // Input recording (local versus and online fights, while replays are on). A match starts:
    // empties the record and allows a save; also ends any playback.
    void StartInputRecording();
    // A round start at which no side has won a round yet, unless playing back.
    void ClearRecordedInputs();
    // Once per fight frame, with the inputs the frame uses and the seeds taken before it ran; the
    // entry is the match frame counter's frame, so a re-simulated frame overwrites its entry.
    void RecordInputs(const ZInput* p1, const ZInput* p2, int32_t slotOpSeed, int32_t soundSeed);
    // The match is over: the record goes to the next numbered replay beside its side file.
    void SaveInputRecordToNextReplay();
    // Finds the next free replay number (once per process) and shows the start-up banner.
    void InitAutoInputRecordFileIndex();
    // The next replay's number; -1 when replays are off or the numbers are used up.
    int GetAutoInputRecordIndex() const;
    // Playback. Loads replay `number` and its side file and sets up the fight; false when the
    // replay is missing, damaged or names an invalid team.
    bool StartInputPlayback(int number);
    // Loads a record file through the game file lookup: form 0 the replay form, any other value
    // the sequence form. False when it cannot be read.
    bool ReadReplayInputsFromFile(const std::string& path, int form);
    // Before each fight frame: the frame's recorded inputs (neutral past the end); false when no
    // playback runs.
    bool PlaybackInputs(ZInput* p1, ZInput* p2, const ZInput* live);
    // Player 1's playback controls, while a replay plays and the game is not paused.
    void ReplayPlaybackInteractivity_Update(bool runFrame, const ZInput* live);
    // Fast forward leaves this frame undrawn.
    bool IsReplayFrameSkipped() const;
    int GetInputPlaybackIndex() const;
    // The replay's player names while one plays; null otherwise.
    const char* GetReplayP1Name() const;
    const char* GetReplayP2Name() const;
    // The replay chooser (SCENE_LOADING_REPLAY); `input` is player 1's input of the frame and
    // `otherInput` player 2's (either may be null). Either player may cancel.
    void LoadingReplay_Update(bool runFrame, const ZInput* input,
                              const ZInput* otherInput = nullptr);
    void LoadingReplay_Render();
    // The end-of-match menu's "watch the replay": the chooser loads the match just saved at once
    // (the saved match is made sure of first). False when there is none to watch.
    bool WatchLastReplay();
    // The authors' capture of player 1's inputs into "recorded/new_sequence.seq".
    void InputSequenceHelper();
    // Reads input sequence "temp/" + name; the queue is emptied first and stays empty on failure.
    void LoadInputSequence(std::vector<ZInput>* queue, const std::string& name);
    // The rewind list's pending load, once per shell frame.
    void UpdateReplayLoad();
    // A local versus replay plays.
    bool IsReplayPlayback() const;
    int GetReplayPlaybackSlowMoState() const;
    // The record so far goes to the crash replay.
    void SaveInputRecordOnGameCrash();
    // Online fights: the round-start random seeds of the input record are the current ones.
    void CaptureInputRecordingRandomSeeds();

    InputRecorder mInputRecorder;
    ReplayPlayback mReplayPlayback;
    ReplayChooser mReplayChooser;
    InputSequenceCapture mSequenceCapture;
    // The round time limit in seconds (-1 none); the fight step sets it at every round start.
    int32_t mMatchLengthInSecondsForReplay = 0;
    bool mReplayNumberSearched = false;

private:
    // Empties the record, allows a save and resets the sequence marks.
    void BeginRecord();
    void ShowReplayBanner(const std::string& text);
    std::string ReplaySideFileText() const;
    void SaveInputRecord(bool crash);
    // Each side's team: empty slots, or selectable characters none of which appears twice.
    bool ReplayTeamsValid() const;

    Scene* mScene;
};
