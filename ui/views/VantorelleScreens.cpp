#include "ui/views/VantorelleScreens.h"

#include <memory>

#include "ui/views/GameSceneUIQueries.h"
#include "ui/views/UIFlyingTextHandler.h"
#include "ui/views/UIHudHandler.h"
#include "ui/views/UIHudHooks.h"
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

}  // namespace

void VantorelleScreens::Register() {
    UIViewTable& table = UIViewTable::Game();
    UIViewTable::Row global;
    global.create = [](Scene* scene, Dodov::View*) {
        return std::make_unique<UIFlyingTextHandler>(scene, nullptr);
    };
    table.Register("Global", global);
    UISceneQueries::Install(&gSceneQueries);
    UIHudHooks::Install(&gHudHooks);
}

void VantorelleScreens::Unregister() {
    UIViewTable::Game().Clear();
    UISceneQueries::Install(nullptr);
    UIHudHooks::Install(nullptr);
}
