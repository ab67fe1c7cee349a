#include "ui/views/UISceneQueries.h"

namespace {

class NoScene final : public UISceneQueries {};

NoScene gNoScene;
UISceneQueries* gInstalled = nullptr;

}  // namespace

int UISceneQueries::SceneState(const Scene*) {
    return SCENE_SPLASH;
}
void UISceneQueries::SetSceneState(Scene*, int, bool) {}
int UISceneQueries::FightType(const Scene*) {
    return 0;
}
bool UISceneQueries::HasInvite(const Scene*) {
    return false;
}
bool UISceneQueries::IsOnlineFight(const Scene* scene) {
    const int type = FightType(scene);
    return type == FIGHT_TYPE_ONLINE || type == FIGHT_TYPE_SCOREBOARD;
}
void UISceneQueries::SetShutdownRequest(Scene*, bool, int, bool) {}

void UISceneQueries::Install(UISceneQueries* installed) {
    gInstalled = installed;
}

UISceneQueries& UISceneQueries::Get() {
    return gInstalled != nullptr ? *gInstalled : static_cast<UISceneQueries&>(gNoScene);
}
