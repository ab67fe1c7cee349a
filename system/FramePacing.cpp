/*
 * Holds measured time against a budget of 1/60 s per frame and turns the balance into a draw, a
 * skip or a sleep. PacingBeginFrame charges the time since the last timer mark and decides;
 * PacingEndDrawnFrame charges the drawing and sleeps if time is left over. Both measure through
 * TakeElapsedAndMark, so an interval is charged once, and both work on fAccumulatedDT and
 * iNumStillbornFrames.
 */
#include "system/FramePacing.h"

#include "render/Color32BGRA.h"
#include "system/FrameClock.h"
#include "system/FrameSyncTimer.h"
#include "system/GameState.h"
#include "system/GameStateGGPO.h"

namespace GameState {

const float FRAME_DT = 1.0f / 60.0f;
const int MAX_STILLBORN_FRAMES = 3;
const float MAX_SECONDS_BEHIND_BEFORE_RESETTING_FRAMESKIP = 0.25f;

float fAccumulatedDT = 0.0f;
int iNumStillbornFrames = 0;
bool bAutoFrameSkipIsActive = false;
int accumulatedExtraFramesAheadForGGPO = 0;
bool bIgnoredPreviousSkipForGGPO = false;

float _rollbackProfiling_Inputs = 0.0f;
float _rollbackProfiling_GGPOUpdate = 0.0f;
float _rollbackProfiling_Update = 0.0f;
float _rollbackProfiling_WaitFrameskip = 0.0f;
float _rollbackProfiling_Render = 0.0f;
float _rollbackProfiling_Render_Render = 0.0f;
float _rollbackProfiling_Render_RenderPauseScreen = 0.0f;
float _rollbackProfiling_Render_SubmitDrawCommands = 0.0f;

namespace {

// About a third of a 16.7 ms frame, so small timing jitter does not cost a drawn frame.
constexpr float kSkipThresholdSeconds = 0.0055f;
// About -0.83 ms; a smaller surplus is not slept but stays in the balance.
constexpr float kSleepThresholdSeconds = -1.0f / 1200.0f;
const Color32BGRA kRed(255, 0, 0, 255);

// Truncates toward zero, so 0.0167 s is logged as 16.
int WholeMs(float seconds) {
    return static_cast<int>(seconds * 1000.0f);
}

// A frame that fell behind and took long in some stage gets one line naming the stages.
void ReportSlowFrame(float frameSeconds) {
    // The three Render_ parts are left out because the Render total already contains them.
    const float stages = _rollbackProfiling_Inputs + _rollbackProfiling_GGPOUpdate +
                         _rollbackProfiling_Update + _rollbackProfiling_Render +
                         _rollbackProfiling_WaitFrameskip;
    if (fAccumulatedDT > kSkipThresholdSeconds && stages >= 0.02f) {
        AddGGPOLogMessage(kRed,
                          "FRAMESKIP: Frame took %d ms! Render prev frame: %d ms (%d/%d/%d), "
                          "Wait: %d ms, Input: %d ms, UpdateGGPO: %d ms, Update: %d ms, "
                          "accumulatedDT: %d ms",
                          WholeMs(frameSeconds), WholeMs(_rollbackProfiling_Render),
                          WholeMs(_rollbackProfiling_Render_Render),
                          WholeMs(_rollbackProfiling_Render_RenderPauseScreen),
                          WholeMs(_rollbackProfiling_Render_SubmitDrawCommands),
                          WholeMs(_rollbackProfiling_WaitFrameskip),
                          WholeMs(_rollbackProfiling_Inputs),
                          WholeMs(_rollbackProfiling_GGPOUpdate),
                          WholeMs(_rollbackProfiling_Update), WholeMs(fAccumulatedDT));
    }
    // Cleared whether or not a line was logged, so a stage that does not run next frame cannot
    // show an old time.
    _rollbackProfiling_Inputs = _rollbackProfiling_GGPOUpdate = _rollbackProfiling_Update = 0.0f;
    _rollbackProfiling_WaitFrameskip = _rollbackProfiling_Render = 0.0f;
    _rollbackProfiling_Render_Render = _rollbackProfiling_Render_RenderPauseScreen = 0.0f;
    _rollbackProfiling_Render_SubmitDrawCommands = 0.0f;
}

// Seconds since the last mark, then marks again. Without a timer (before start-up) nothing passes.
float TakeElapsedAndMark() {
    if (_pFrameSyncTimer == nullptr) {
        return 0.0f;
    }
    // Must be read before Mark, which overwrites the counter it is measured from.
    const float elapsed = _pFrameSyncTimer->ElapsedSeconds();
    _pFrameSyncTimer->Mark();
    return elapsed;
}

}  // namespace

PacingDecision PacingBeginFrame() {
    // With a debt of 2 ms and a measured 20 ms the balance is 2 - 16.7 + 20 = 5.3 ms and the frame
    // is drawn; a measured 21 ms gives 6.3 ms and a skip.
    fAccumulatedDT -= FRAME_DT;
    bAutoFrameSkipIsActive = true;
    const float frameSeconds = TakeElapsedAndMark();
    fAccumulatedDT += frameSeconds;
    ReportSlowFrame(frameSeconds);

    // Tested before the size of the debt: after three skips the frame is drawn even if the debt
    // has fallen meanwhile, and a debt of 0.3 s then gives DrawAfterStillborn, not DrawAfterStall.
    if (iNumStillbornFrames >= MAX_STILLBORN_FRAMES) {
        AddGGPOLogMessage(kRed,
                          "FRAMESKIP forcing a render after %d skipped frames in a row! "
                          "accumulatedDT reset",
                          MAX_STILLBORN_FRAMES);
        iNumStillbornFrames = 0;
        fAccumulatedDT = 0.0f;
        return PacingDecision::DrawAfterStillborn;
    }
    if (fAccumulatedDT > MAX_SECONDS_BEHIND_BEFORE_RESETTING_FRAMESKIP) {
        AddGGPOLogMessage(kRed,
                          "FRAMESKIP forcing a render after running %f ms behind! accumulatedDT "
                          "reset",
                          fAccumulatedDT * 1000.0f);
        iNumStillbornFrames = 0;
        fAccumulatedDT = 0.0f;
        return PacingDecision::DrawAfterStall;
    }
    if (fAccumulatedDT > kSkipThresholdSeconds) {
        ++iNumStillbornFrames;
        AddGGPOLogMessage(kRed,
                          "FRAMESKIP skipping a frame to catch up! %d ms acumulated DT "
                          "reminaing",
                          WholeMs(fAccumulatedDT));
        // The debt is kept, so the time saved by not drawing can pay it off.
        return PacingDecision::Skip;
    }
    // The stillborn count is left alone here; PacingEndDrawnFrame clears it.
    return PacingDecision::Draw;
}

void PacingEndDrawnFrame() {
    const float renderSeconds = TakeElapsedAndMark();
    fAccumulatedDT += renderSeconds;
    if (renderSeconds >= 0.02f) {
        AddGGPOLogMessage(kRed, "FRAMESKIP: Rendering took %d ms!", WholeMs(renderSeconds));
    }
    iNumStillbornFrames = 0;
    if (fAccumulatedDT < kSleepThresholdSeconds) {
        // A balance of -9.67 ms sleeps 9 ms, and the fraction is carried into the next frame.
        const int sleepMs = static_cast<int>(-fAccumulatedDT * 1000.0f);
        if (fAccumulatedDT < -FRAME_DT) {
            AddGGPOLogMessage(kRed, "FRAMESKIP sleeping for %d ms", sleepMs);
        }
        // The slept time is charged to the next frame's measured time, not taken off here.
        GetFrameClock().sleepMs(sleepMs);
        // This is the requested sleep, not a measured one; the next ReportSlowFrame reads it as
        // the wait.
        _rollbackProfiling_WaitFrameskip = static_cast<float>(sleepMs) / 1000.0f;
    }
}

void ResetPacing() {
    fAccumulatedDT = 0.0f;
    iNumStillbornFrames = 0;
    // Marking again keeps the time before the reset from being charged to the next frame.
    if (_pFrameSyncTimer != nullptr) {
        _pFrameSyncTimer->Mark();
    }
}

}  // namespace GameState
