#pragma once
// The online loader pop-up (view "OnlineLoader" of "GenericLoader.gbs"): a loading animation and
// one status line fed by the online manager's messages, Select to abandon the online task and the
// attack buttons for the online manager. The online manager adds and removes it; when it goes
// without the task having been cancelled, the main menu is told "startingmp". Its logic is
// OnlineLoaderStatus. Main thread only.

#include <cstdint>
#include <memory>

#include "ui/views/OnlineLoaderStatus.h"
#include "ui/views/manager/UIHandler.h"

namespace Dodov {
class Label;
}

struct UILoaderPrivate {
    Dodov::Scene* uiScene = nullptr;
    OnlineLoaderStatus status;
};

class MenuQueries;
class OnlineScreenPorts;
class UIGenericOnlineLoaderHandler final : public UIHandler {
public:
    // `online`: the manager the loader's attack buttons reach; `menus`: the online task's end.
    UIGenericOnlineLoaderHandler(const UIScreenContext& context, Dodov::View* view,
                                 OnlineScreenPorts& online, MenuQueries& menus);
    ~UIGenericOnlineLoaderHandler() override;

    void OnAnimationEnded(void* sender, uint32_t animationId) override;
    void OnAnimationFirstFrame(void*, uint32_t) override {}
    void Update(ZInput* input) override;
    void Init() override;
    void Deinit() override;
    void PassMsg(UIMessage message) override;

    const OnlineLoaderStatus& Status() const { return mPrivate->status; }
    Dodov::Label* StatusLabel() const { return mStatusLabel; }

private:
    OnlineScreenPorts& mOnline;
    MenuQueries& mMenus;
    void OnSceneReady(Dodov::Scene& scene, Dodov::View& view) override;
    std::shared_ptr<UILoaderPrivate> mPrivate;
    int64_t mLoadingAnim = -1;
    Dodov::Label* mStatusLabel = nullptr;
};
