/*
 * Runs one pass of the main loop. FrameUpdate ticks the background services and the online
 * session, samples both players' inputs, steps the scene either through the session or offline,
 * then draws, drops or skips the frame. Two flags steer the step: advance says whether the
 * simulation may move, and held says the speed setting is what stopped it. The slow-motion mode,
 * its counter and the input delay queues persist between frames at file scope. Inputs are sampled
 * once the flags are settled, because a frame that does not advance normally gets blank inputs.
 */
#include <algorithm>
#include <string>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Controls/Controller.h"
#include "include_Z/Modes/TrainingModeOptions.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Sound/SoundEffect.h"
#include "morvane/circular_deque.h"
#include "platform/steam_api.h"
#include "render/DebugDraw.h"
#include "render/Renderer.h"
#include "system/ButtonConfigSaveData.h"
#include "system/FrameClock.h"
#include "system/FramePacing.h"
#include "system/GameOptions.h"
#include "system/GameState.h"
#include "system/GameStateCommandLine.h"
#include "system/GameStateGGPO.h"
#include "system/GameStateVideo.h"
#include "system/InputManager.h"
#include "system/Profiler.h"
#include "system/RemoteStorageFile.h"
#include "system/SaveData.h"
#include "system/SystemHelper.h"
#include "system/VFS.h"
#include "system/VideoSettingsSaveData.h"
#include "ui/views/manager/RemoteCharSelect2.h"
#include "web/HttpManager.h"

namespace GameState {
namespace {

constexpr Color32BGRA kWhite(255, 255, 255, 255);
constexpr Color32BGRA kOrange(255, 150, 0, 255);
constexpr Color32BGRA kPink(255, 0, 255, 255);
constexpr Color32BGRA kGreen(0, 255, 0, 255);

constexpr int kDebugKeySlower = 189;
constexpr int kDebugKeyFaster = 187;
constexpr int kDebugKeyToggle = 48;

// 0 off, 1 slow motion, 2 stopped.
int iSlowMoType = 0;
// In slow motion this counts the held frames. When stopped it is a one-shot flag: any non-zero
// value lets a single frame through.
int slowMoCount = 0;
// The delayed inputs, newest at the front. A queue holds one input more than the delay just
// before the oldest comes out, hence the extra slot.
using InputLag = mv::circular_deque<ZInput, kMaxOfflineDelayFrames + 1>;
InputLag p1InputLag;
InputLag p2InputLag;

// Seconds on the frame clock since `*mark`; moves the mark to now.
float Lap(uint64_t* mark) {
    const FrameClock& clock = GetFrameClock();
    const uint64_t now = clock.counter();
    // A counter reading behind the mark gives 0 ticks, because the unsigned subtraction would
    // otherwise wrap to a huge time.
    const uint64_t ticks = now >= *mark ? now - *mark : 0;
    *mark = now;
    return static_cast<float>(static_cast<double>(ticks) / static_cast<double>(clock.frequency()));
}

uint64_t Now() {
    return GetFrameClock().counter();
}

bool InOnlineFight() {
    return pScene != nullptr && pScene->IsOnlineFight();
}

// Reads pScene without a check, unlike InOnlineFight, so callers have to rule out a null scene
// first. The same holds for RunningUnpausedFight.
bool SlowMotionFightType() {
    return pScene->mFightType == Scene::FIGHT_TYPE_TRIALS ||
           pScene->mFightType == Scene::FIGHT_TYPE_PRACTICE || pScene->mReplays.IsReplayPlayback();
}

bool RunningUnpausedFight() {
    return !pScene->mPaused && pScene->mSceneState == Scene::SCENE_FIGHT &&
           pScene->Fight().mMatchState == Scene::MATCH_STATE_FIGHT;
}

// Debug slow motion ("-debugkeys"): false when this frame must not advance.
bool DebugSlowMotionAdvances() {
    // Leaving the allowed fight types, or the running fight below, switches the mode off, so a
    // stop cannot carry over into the next fight.
    if (InOnlineFight() || !SlowMotionFightType()) {
        iSlowMoType = 0;
        return true;
    }
    if (!RunningUnpausedFight() || bTheTypingOfTheVants) {
        iSlowMoType = 0;
        return true;
    }
    if (iSlowMoType == 1) {
        if (!bScreenCaptureMode) {
            DebugDraw::PrintDropShadow("DEBUG KEY: SLOW-MO", 640, 20, kWhite, 1, 5);
        }
        // Starting from 0, nine calls raise the count to 9 and hold the frame. The tenth makes it
        // 10, resets it and advances, so the fight runs at a tenth of its speed.
        if (++slowMoCount > 9) {
            slowMoCount = 0;
            return true;
        }
        return false;
    }
    if (iSlowMoType == 2) {
        if (!bScreenCaptureMode) {
            DebugDraw::PrintDropShadow("DEBUG KEY: GAME STOPPED", 640, 20, kWhite, 1, 5);
        }
        // HandleDebugFrameKeys sets the count to 1 when the slower key is pressed while stopped.
        // It is spent here on one frame, which gives single stepping.
        if (slowMoCount != 0) {
            slowMoCount = 0;
            return true;
        }
        return false;
    }
    return true;
}

// The practice / tutorial / replay speed setting: true when this frame is held back.
bool SlowMotionHolds() {
    if (InOnlineFight() || !SlowMotionFightType() || !RunningUnpausedFight()) {
        return false;
    }
    int speed = pScene->mFightType == Scene::FIGHT_TYPE_TRIALS
                    ? TrainingModeOptions::TrainingModeSlowMotionState
                    : pScene->mPracticeSlowMotion;
    // During a replay the playback's own speed replaces either setting chosen above.
    if (pScene->mReplays.IsReplayPlayback()) {
        speed = pScene->mReplays.GetReplayPlaybackSlowMoState();
    }
    const int counter = pScene->mSlowMotionFrameCounter + 1;
    // {counter limit, hold while counting (true) or on the reset frame (false)}
    struct Rule {
        int limit;
        bool holdWhileCounting;
    };
    // Indexed by speed - 1. Speed 1 runs three frames and holds the fourth, speed 2 holds every
    // second frame, speed 3 runs one frame in four and speed 4 one in ten.
    static constexpr Rule kRules[] = {{3, false}, {1, true}, {3, true}, {9, true}};
    // Any other value, 0 included, means full speed and leaves the counter untouched.
    if (speed < 1 || speed > 4) {
        return false;
    }
    const Rule& rule = kRules[speed - 1];
    if (counter > rule.limit) {
        pScene->SetSlowMotionFrameCounter(0);
        return !rule.holdWhileCounting;
    }
    pScene->SetSlowMotionFrameCounter(counter);
    return rule.holdWhileCounting;
}

// The "-ascendhigher" input delay in frames; absent or not positive means none.
int OfflineFrameDelay() {
    if (pScene == nullptr) {
        return 0;
    }
    // Built once: the key is too long for the short-string buffer and this runs every frame.
    static const std::string kKey = "OPT_INT_OFFLINE_FRAME_DELAY";
    return GameOptions::GetAsInt(pScene->mGameOptions, kKey);
}

// Pushes the fresh input and, once more than `delay` are queued, takes the oldest instead.
void DelayInput(InputLag* queue, int delay, ZInput* input) {
    queue->push_front(*input);
    // With a delay of 3 the first three calls only queue, so the fresh input passes through; the
    // fourth returns the first call's input. If the delay drops from 5 to 2, the loop pops four
    // entries and keeps the last one popped, which is the input from two calls ago.
    while (static_cast<int>(queue->size()) > delay) {
        *input = queue->back();
        queue->pop_back();
    }
}

void SampleFightInputs(bool advance, ZInput inputs[2]) {
    inputs[0].Init();
    inputs[1].Init();
    // A frame that does not advance leaves both inputs blank and does not touch the delay queues.
    // A paused scene is sampled anyway, since UpdatePauseState in OfflineStep is given these
    // inputs.
    if (!advance && !(pScene != nullptr && pScene->mPaused)) {
        return;
    }
    if (pInput != nullptr) {
        Controller::GetZInput(pInput, 0, inputs[0]);
        Controller::GetZInput(pInput, 1, inputs[1]);
    }
    ApplyOfflineInputDelay(inputs);
    // In this mode player 1's input is moved to player 2. With no session open and no PingConfirm
    // view, player 1 then gets a fixed input, so the same buttons do not drive both sides.
    if (Controller::IsRemoteMultiP2Mode()) {
        inputs[1] = inputs[0];
        if (GGPOState == 1 && pScene != nullptr &&
            pScene->mUI.GetActiveView("PingConfirm") == nullptr) {
            inputs[0] = ZInput(8, false);
        }
    }
}

void OfflineStep(bool advance, bool held, ZInput inputs[2]) {
    if (pScene == nullptr) {
        return;
    }
    const bool sysUIOpen = theSystemHelper.IsSysUIOpen();
    if (sysUIOpen && pScene->mSceneState == Scene::SCENE_FIGHT) {
        // A live link to the remote player or a lobby counts as online even before the fight
        // starts, because one side cannot stop a shared match for its own system UI.
        const bool online = (theRCS2.mFirstPacketReceived && theRCS2.mLinkLive) ||
                            InOnlineFight() || pScene->IsInLobby();
        if (!online) {
            // Trials and practice simply stop advancing while the system UI is open. Other fight
            // types get the pause menu opened first and stop once the scene reports itself paused.
            if (pScene->mFightType != Scene::FIGHT_TYPE_TRIALS &&
                pScene->mFightType != Scene::FIGHT_TYPE_PRACTICE) {
                if (pScene->mPaused) {
                    advance = false;
                } else {
                    pScene->mPause.DoPauseGame(0);
                }
            } else if (pScene->Fight().mMatchState == Scene::MATCH_STATE_FIGHT) {
                advance = false;
            }
        }
    }
    pScene->Update(advance, inputs);
    pScene->mReplays.UpdateReplayLoad();
    // A frame held by the speed setting normally carries blank inputs, so the pause logic is not
    // fed them. A debug stop does not set held, so pausing still works there.
    if (!held && !sysUIOpen) {
        pScene->mPause.UpdatePauseState(inputs);
    }
}

// A Start press during an online fight (or a sync test) means a menu opened where none should.
void ReportLocalStartButton(const ZInput inputs[2]) {
    const ZInput* watched = nullptr;
    if (InOnlineFight() && (gghelp.localPlayerIndex == 0 || gghelp.localPlayerIndex == 1)) {
        watched = &inputs[gghelp.localPlayerIndex];
    } else if (bGGPOSyncTest) {
        watched = &inputs[0];
    }
    if (watched != nullptr && watched->GetButton(12) == 0) {
        AddGGPOLogMessage(kPink, "GGPO - Local player pressed START!  Something bad happened?");
    }
}

// Throws away what was queued for drawing during the update, so that an undrawn frame does not
// leave its work to be drawn with the next one.
void ClearFrameDrawing() {
    if (pRenderer != nullptr) {
        pRenderer->ClearRenderGroups();
    }
    if (pScene != nullptr) {
        pScene->mUI.ClearDrawing();
    }
    DebugDraw::ClearDrawing();
}

void DrawFrame() {
    uint64_t mark = Now();
    if (pScene != nullptr) {
        pScene->Render();
        _rollbackProfiling_Render_Render = Lap(&mark);
        pScene->mPause.RenderPauseScreen();
        _rollbackProfiling_Render_RenderPauseScreen = Lap(&mark);
    }
    if (pRenderer != nullptr) {
        pRenderer->SubmitDrawCommands();
        _rollbackProfiling_Render_SubmitDrawCommands = Lap(&mark);
    }
    _rollbackProfiling_Render = _rollbackProfiling_Render_Render +
                                _rollbackProfiling_Render_RenderPauseScreen +
                                _rollbackProfiling_Render_SubmitDrawCommands;
}

// The scene does not want this frame drawn and no time is being given back: true when the
// drawing was dropped.
bool DropFastForwardFrame() {
    if (pScene == nullptr || !pScene->IsCurrentFrameSkipped()) {
        return false;
    }
    if (accumulatedExtraFramesAheadForGGPO > 0) {
        // Extra frames are only owed to a remote player, so outside an online fight the count is
        // dropped.
        if (!InOnlineFight()) {
            accumulatedExtraFramesAheadForGGPO = 0;
        } else if (!bIgnoredPreviousSkipForGGPO) {
            // Every second skip is ignored while frames are owed. With 2 owed, four skip requests
            // in a row are drawn, dropped, drawn and dropped, and the count goes 1, 1, 0, 0.
            bIgnoredPreviousSkipForGGPO = true;
            --accumulatedExtraFramesAheadForGGPO;
            AddGGPOLogMessage(kGreen,
                              "GGPO intentionally ignoring Turbo-skipped frame to resync! %d "
                              "remaining",
                              accumulatedExtraFramesAheadForGGPO);
            return false;
        }
    }
    bIgnoredPreviousSkipForGGPO = false;
    ClearFrameDrawing();
    return true;
}

void DrawWithPacing() {
    const PacingDecision decision = PacingBeginFrame();
    if (decision == PacingDecision::Skip) {
        ClearFrameDrawing();
        return;
    }
    DrawFrame();
    PacingEndDrawnFrame();
}

void HandleDebugFrameKeys() {
    if (!bAllowDebugFrameByFrameKeys || pScene == nullptr || pInput == nullptr) {
        return;
    }
    if (InOnlineFight() || !SlowMotionFightType() || pScene->mPaused || bTheTypingOfTheVants) {
        return;
    }
    if (pInput->GetRawKeyWasPressed(kDebugKeySlower)) {
        // Already at the slowest mode, so the key asks for one single step instead.
        if (iSlowMoType == 2) {
            slowMoCount = 1;
        } else {
            iSlowMoType = iSlowMoType + 1 > 2 ? 2 : iSlowMoType + 1;
        }
    }
    if (pInput->GetRawKeyWasPressed(kDebugKeyFaster)) {
        iSlowMoType = iSlowMoType - 1 < 0 ? 0 : iSlowMoType - 1;
    }
    if (pInput->GetRawKeyWasPressed(kDebugKeyToggle)) {
        // Slow motion counts as on, so the toggle returns it to full speed rather than stopping
        // the game.
        iSlowMoType = iSlowMoType == 0 ? 2 : 0;
    }
}

}  // namespace

void ApplyOfflineInputDelay(ZInput inputs[2]) {
    // The cap keeps the queues within their fixed number of slots, whatever value the option
    // holds.
    const int delay = std::min(OfflineFrameDelay(), kMaxOfflineDelayFrames);
    if (delay > 0 && !InOnlineFight()) {
        DelayInput(&p1InputLag, delay, &inputs[0]);
        DelayInput(&p2InputLag, delay, &inputs[1]);
    } else {
        // Inputs queued before the delay went off must not come out when it is switched on again.
        p1InputLag.destroy();
        p2InputLag.destroy();
    }
}

void FrameUpdate() {
    if (Profiler::s_pProfiler != nullptr) {
        Profiler::s_pProfiler->Tick();
    }
    // Reports rollbacks recorded by gTESTggpoAdvance since the last report; -1 means there were
    // none. With the fight at frame 120 and a start of 113 it logs 7 frames.
    if (ggpoLastRollbackStart >= 0) {
        const int frame = pScene != nullptr ? pScene->Fight().mFightFrameNumber : 0;
        AddGGPOLogMessage(kOrange, "GGPO rolled back %d frames, %d ms! (%d to %d)",
                          frame - ggpoLastRollbackStart, ggpoLastRollbackTimeMS,
                          ggpoLastRollbackStart, frame);
        ggpoLastRollbackStart = -1;
        ggpoLastRollbackTimeMS = -1;
    }

    bool advance = true;
    SteamAPI_RunCallbacks();
    bool held = false;
    if (pScene != nullptr) {
        if (bAllowDebugFrameByFrameKeys && !DebugSlowMotionAdvances()) {
            advance = false;
        }
        if (SlowMotionHolds()) {
            advance = false;
            held = true;
        }
    }

    theVFS.Tick();
    RemoteStorageFile::Tick();
    theRCS2.Tick();
    theSaveData.Tick();
    theVideoSettingsSaveData.Tick();
    theButtonConfigSaveData.Tick();
    theSystemHelper.Tick();
    if (pHttpManager != nullptr) {
        pHttpManager->Tick();
    }

    const int soundFrame = SoundEffect::_gSoundFrameNumber;
    // After a rollback the range starts at the earliest sound frame that was simulated again;
    // otherwise both ends are the current frame. The mark is cleared right after so that it counts
    // once.
    SoundEffect::UpdateInternals(
        soundFrame, ggpoLastRollbackSoundFrameNum > 0 ? ggpoLastRollbackSoundFrameNum : soundFrame);
    ggpoLastRollbackSoundFrameNum = -1;

    if (restorekeys && pScene != nullptr) {
        ResetKeys();
    }

    // May close the session and change GGPOState, so it has to run before the state is tested
    // below.
    TickGGPOSession();

    uint64_t stageMark = Now();
    if (pInput != nullptr) {
        pInput->SampleInputs();
    }
    if (pScene != nullptr && pScene->mPaused) {
        advance = false;
    }
    if (!Controller::IsPlayerAssigned(0)) {
        Controller::ReAssignPlayer(0);
    }

    ZInput inputs[2];
    SampleFightInputs(advance, inputs);
    _rollbackProfiling_Inputs = Lap(&stageMark);

    ReportLocalStartButton(inputs);
    // State 5 is the ready state that PrepareGGPO_Match sets. It stays set while players are still
    // synchronising, and UpdateGGPO handles that wait itself.
    if (GGPOState == 5) {
        UpdateGGPO(inputs, advance);
        _rollbackProfiling_GGPOUpdate = Lap(&stageMark);
    } else {
        OfflineStep(advance, held, inputs);
    }
    _rollbackProfiling_Update = Lap(&stageMark);

    if (!DropFastForwardFrame()) {
        ApplyDesiredVideoMode();
        // Offline only: an online fight keeps its pacing even with this option set. Pacing is
        // reset because these frames are drawn outside its bookkeeping.
        if (bNOFrameSkip && !InOnlineFight()) {
            bAutoFrameSkipIsActive = false;
            DrawFrame();
            ResetPacing();
        } else {
            DrawWithPacing();
        }
    }

    if (Profiler::s_pProfiler != nullptr) {
        Profiler::s_pProfiler->UpdateStats();
    }
    // Keys are read after the step, so a press takes effect on the next frame.
    HandleDebugFrameKeys();
}

}  // namespace GameState
