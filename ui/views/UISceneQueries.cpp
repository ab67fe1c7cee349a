#include "ui/views/UISceneQueries.h"

namespace {

class NoSceneQueries final : public UISceneQueries {};

}  // namespace

int UISceneQueries::SceneState() const {
    return SCENE_SPLASH;
}
void UISceneQueries::SetSceneState(int, bool) {}
int UISceneQueries::FightType() const {
    return 0;
}
bool UISceneQueries::HasInvite() const {
    return false;
}
void UISceneQueries::SetShutdownRequest(bool, int, bool) {}

bool UISceneQueries::IsOnlineFight() const {
    const int type = FightType();
    return type == FIGHT_TYPE_ONLINE || type == FIGHT_TYPE_SCOREBOARD;
}

UISceneQueries& UISceneQueries::NoScene() {
    static NoSceneQueries noScene;
    return noScene;
}
