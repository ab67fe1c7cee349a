// The end-of-fight states of the online, story/arcade and training fights (the rematch menu's is
// SceneQuickRestart.cpp). Each keeps the finished fight animating and nothing more: from the
// frame after it is entered, while the match's result stands, one fight step a frame with the
// run flag true; the scene stays in the state until a screen moves it.
#include "include_Z/Character/ZInput.h"
#include "include_Z/Scene/Scene.h"
#include "render/Color32BGRA.h"
#include "render/DebugDraw.h"
#include "render/Rect.h"
#include "system/ShellRollbackHooks.h"

#include "morvane/poison_clock.h"

void Scene::KeepFinishedFightRunning(ZInput* inputs) {
    // No step on the entry frame: the fight step would take the state's first frame for a new
    // round.
    if (!mStateJustEntered && mFight.mRoundResult != 0) {
        Fight_Update(true, inputs);
    }
}

void Scene::ArcadeFightEnd_Update(bool /*runFrame*/, ZInput* inputs) {
    KeepFinishedFightRunning(inputs);
}

void Scene::TrainingFightEnd_Update(bool /*runFrame*/, ZInput* inputs) {
    KeepFinishedFightRunning(inputs);
}

void Scene::OnlineFightEnd_Update(bool /*runFrame*/, ZInput* inputs) {
    if (mKeptOutcomeSet) {
        // A rollback marked the match as disconnected after it had been decided.
        mFight.mRoundResult = mKeptMatchOutcome;
        mKeptOutcomeSet = false;
        mKeptMatchOutcome = 0;
    }
    KeepFinishedFightRunning(inputs);
}

void Scene::TrainingFightEnd_Render() {
    Fight_Render();
    DebugDraw::UpdateRenderables(mCameras[0].get());
}

void Scene::RenderFinishedFightDimmed(bool fade) {
    Fight_Render();
    if (fade) {
        DebugDraw::DrawScreenFade(Effect(FX_FIGHT_FADE), Color32BGRA(0, 0, 0, 255), 1);
    }
    const Rect<float> screen{0.0f, 1.0f, 0.0f, 1.0f};
    const Color32BGRA dim = Color32BGRA::FromArgb(0x3f000000u);
    DebugDraw::DrawScreenRect(screen, dim);
    DebugDraw::DrawScreenRect(screen, dim);
}

void Scene::SettleMatchEndWritesAfterPlayedFrame() {
    if (ShellRollbackHooks::Get().GGPOIsRollback()) {
        return;
    }
    if (mSceneState == SCENE_FIGHT || mSceneState == SCENE_BETWEEN_ROUNDS) {
        // The match is being fought (again): a match end seen only in a re-simulation that a
        // later one undid writes nothing, and the next match end writes anew.
        mMatchEndWrites = MatchEndWrites();
        return;
    }
    SettleMatchEndWrites();
}
