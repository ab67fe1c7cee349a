#include "ui/views/VantorelleScreens.h"

#include <memory>

#include "ui/views/GameSceneUIQueries.h"
#include "ui/views/UIFlyingTextHandler.h"
#include "ui/views/UIViewTable.h"

namespace {

GameSceneUIQueries gSceneQueries;

}  // namespace

void VantorelleScreens::Register() {
    UIViewTable& table = UIViewTable::Game();
    UIViewTable::Row global;
    global.create = [](Scene* scene, Dodov::View*) {
        return std::make_unique<UIFlyingTextHandler>(scene, nullptr);
    };
    table.Register("Global", global);
    UISceneQueries::Install(&gSceneQueries);
}

void VantorelleScreens::Unregister() {
    UIViewTable::Game().Clear();
    UISceneQueries::Install(nullptr);
}
