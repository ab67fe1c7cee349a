#pragma once
// Frame pacing: one FrameUpdate is one simulation frame; the pacing only decides whether the
// frame is drawn and how long to sleep after it. A time debt grows by the measured frame time and
// shrinks by 1/60 s per frame; above 5.5 ms the frame is not drawn (at most three in a row, and a
// debt above 0.25 s is forgiven), and a drawn frame that ends ahead of schedule sleeps the surplus
// in whole milliseconds. Main thread only.

namespace GameState {

extern const float FRAME_DT;
extern const int MAX_STILLBORN_FRAMES;
extern const float MAX_SECONDS_BEHIND_BEFORE_RESETTING_FRAMESKIP;

// Real time spent minus frames completed x 1/60, in seconds.
extern float fAccumulatedDT;
// Frames not drawn in a row because of the debt.
extern int iNumStillbornFrames;
extern bool bAutoFrameSkipIsActive;
// Frames the rollback time sync asked to give back.
extern int accumulatedExtraFramesAheadForGGPO;
extern bool bIgnoredPreviousSkipForGGPO;

// Stage times in seconds, only for the slow-frame diagnostic line: this frame's input sampling,
// online and offline simulation step, and the previous frame's drawing (with its three parts)
// and sleep. Cleared after every paced drawing decision.
extern float _rollbackProfiling_Inputs;
extern float _rollbackProfiling_GGPOUpdate;
extern float _rollbackProfiling_Update;
extern float _rollbackProfiling_WaitFrameskip;
extern float _rollbackProfiling_Render;
extern float _rollbackProfiling_Render_Render;
extern float _rollbackProfiling_Render_RenderPauseScreen;
extern float _rollbackProfiling_Render_SubmitDrawCommands;

enum class PacingDecision {
    Draw,
    // Drawn although behind: three frames in a row were skipped; the debt is forgotten.
    DrawAfterStillborn,
    // Drawn although behind: more than 0.25 s behind; the debt is forgotten.
    DrawAfterStall,
    // Not drawn, to catch up.
    Skip,
};

// Charges this frame's time to the debt and decides about drawing.
PacingDecision PacingBeginFrame();
// After a drawn frame: charges the drawing time, then sleeps off a surplus.
void PacingEndDrawnFrame();
// Debt and stillborn count to 0 and the timer marked (forced draws, unpaced drawing, time sync).
void ResetPacing();

}  // namespace GameState
