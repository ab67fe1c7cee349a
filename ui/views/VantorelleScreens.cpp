#include "ui/views/VantorelleScreens.h"

#include <memory>

#include "ui/views/GameSceneUIQueries.h"
#include "ui/views/SplashHandler.h"
#include "ui/views/UIAskOnlineHandler.h"
#include "ui/views/UIAttractHandler.h"
#include "ui/views/UIFlyingTextHandler.h"
#include "ui/views/UIHelpHandler.h"
#include "ui/views/UIHudHandler.h"
#include "ui/views/UIHudHooks.h"
#include "ui/views/UIMainMenuHandler.h"
#include "ui/views/UIStartupHandler.h"
#include "ui/views/UIViewTable.h"

namespace {

GameSceneUIQueries gSceneQueries;

// The scene's calls to the HUD's life-bar fragments.
class HudLifeBarBits final : public UIHudHooks {
public:
    void UpdateLifeBarBits() override { UIHudHandler::LifeBarBit::Update(); }
    void RenderLifeBarBits() override { UIHudHandler::LifeBarBit::Render(); }
    void SaveLifeBarBits(std::vector<uint8_t>* bytes) override {
        UIHudHandler::LifeBarBit::SaveTo(bytes);
    }
    void LoadLifeBarBits(const std::vector<uint8_t>& bytes) override {
        UIHudHandler::LifeBarBit::LoadFrom(bytes);
    }
};

HudLifeBarBits gHudHooks;

// A row whose handler finds its own views in the UI scene it loads.
template <class Handler>
UIViewTable::Row RowOf() {
    UIViewTable::Row row;
    row.create = [](Scene* scene, Dodov::View*) {
        return std::make_unique<Handler>(scene, nullptr);
    };
    return row;
}

UIViewTable::Row HelpRow(bool inGame) {
    UIViewTable::Row row;
    row.create = [inGame](Scene* scene, Dodov::View*) {
        return std::make_unique<UIHelpHandler>(scene, nullptr, inGame);
    };
    return row;
}

}  // namespace

void VantorelleScreens::Register() {
    UIViewTable& table = UIViewTable::Game();
    table.Register("Global", RowOf<UIFlyingTextHandler>());
    table.Register("Startup", RowOf<UIStartupHandler>());
    table.Register("Attract", RowOf<UIAttractHandler>());
    table.Register("Splash_2ND", RowOf<SplashHandler>());
    table.Register("MainMenu", RowOf<UIMainMenuHandler>());
    table.Register("AskOnline", RowOf<UIAskOnlineHandler>());
    table.Register("HelpScreen", HelpRow(false));
    table.Register("HelpScreenInGame", HelpRow(true));
    UISceneQueries::Install(&gSceneQueries);
    UIHudHooks::Install(&gHudHooks);
}

void VantorelleScreens::Unregister() {
    UIViewTable::Game().Clear();
    UISceneQueries::Install(nullptr);
    UIHudHooks::Install(nullptr);
}
