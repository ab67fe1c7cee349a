/*
 * Answers the UI's questions by reading and writing fields of the Scene passed in, with fixed
 * answers when that pointer is null.
 */
#include "ui/views/GameSceneUIQueries.h"

#include "include_Z/Scene/Scene.h"
#include "system/LogManager.h"

int GameSceneUIQueries::SceneState(const Scene* scene) {
    return scene != nullptr ? scene->mSceneState : SCENE_SPLASH;
}

// The state is stored unchecked, `entered` has no effect, and a null scene drops the request.
void GameSceneUIQueries::SetSceneState(Scene* scene, int state, bool /*entered*/) {
    if (scene != nullptr) {
        scene->mSceneState = state;
    }
}

int GameSceneUIQueries::FightType(const Scene* scene) {
    return scene != nullptr ? scene->mFightType : 0;
}

bool GameSceneUIQueries::HasInvite(const Scene* /*scene*/) {
    return false;
}

void GameSceneUIQueries::SetShutdownRequest(Scene* /*scene*/, bool shutDown, int reason,
                                            bool flag) {
    gLogManager.Log("SetShutdownRequest(%d, %d, %d): no online task to end", shutDown ? 1 : 0,
                    reason, flag ? 1 : 0);
}
