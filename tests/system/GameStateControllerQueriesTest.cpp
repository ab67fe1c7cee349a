// The controls' banner requests reach the overlay through the scene's UI manager.
#include "system/GameStateControllerQueries.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Controls/ControllerSceneQueries.h"
#include "include_Z/Scene/Scene.h"
#include "system/GameState.h"
#include "ui/views/manager/UIHandler.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UIViewTable.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

// Records the banner messages that reach it as "name=text", so the test can compare the deliveries
// and their order.
class BannerOverlay final : public UIHandler {
public:
    // The list is borrowed: it belongs to the test and has to outlive the overlay.
    BannerOverlay(const UIScreenContext& context, std::vector<std::string>* shown)
        : UIHandler(context, nullptr), mShown(shown) {
        mName = "Global";
    }
    void PassMsg(UIMessage message) override {
        // A message carrying another kind of data gives null here and is not recorded.
        if (const UIMessagePair* pair = UIMessageData<UIMessagePair>(message)) {
            mShown->push_back(pair->name + "=" + pair->text);
        }
    }

private:
    std::vector<std::string>* mShown;
};

TEST(GameStateControllerQueries, BannerMessagesGoToTheNamedOverlay) {
    std::vector<std::string> shown;
    UIViewTable table;
    table.Register("Global",
                   UIViewTable::Row{[&shown](const UIScreenContext& context, Dodov::View*) {
                                        return std::make_unique<BannerOverlay>(context, &shown);
                                    },
                                    false, false});
    auto scene = std::make_unique<Scene>();
    scene->mUI.SetViewTable(&table);
    scene->mUI.AddView("Global");
    GameStateControllerQueries::Install();
    // Set after Install on purpose of the check: the scene is looked up when a banner is sent, not
    // when the queries are installed.
    GameState::pScene = scene.get();

    ControllerSceneQueries::Get().SendBannerMessage("Global", "Banner1", "PAD_CONNECTED");
    // No view named "Lobby" was added, so this banner must be dropped and not land in "Global".
    ControllerSceneQueries::Get().SendBannerMessage("Lobby", "Banner1", "NOBODY");
    EXPECT_EQ(shown, (std::vector<std::string>{"Banner1=PAD_CONNECTED"}));

    // With no scene the request must do nothing; the count of 1 below shows that nothing more
    // arrived.
    GameState::pScene = nullptr;
    ControllerSceneQueries::Get().SendBannerMessage("Global", "Banner1", "NO_SCENE");
    EXPECT_EQ(shown.size(), 1u);
    GameStateControllerQueries::Uninstall();
    scene->mUI.DeinitViews();
}

}  // namespace
