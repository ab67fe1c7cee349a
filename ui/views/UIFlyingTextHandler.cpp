#include "ui/views/UIFlyingTextHandler.h"

#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/GlobalOverlay.h"
#include "ui/views/UIMessageData.h"
#include "ui/views/VantorelleUI.h"

UIFlyingTextHandler::UIFlyingTextHandler(const UIScreenContext& context, Dodov::View* view)
    : UIHandler(context, view) {
    mName = "Global";
}

void UIFlyingTextHandler::Init() {
    UIHandler::Init();
    if (!mSceneHeld) {
        mSceneHeld = true;
        Context().UI().AddScene(kSceneFile, &mUIScene);
        mSceneReady = mUIScene != nullptr;
    }
}

void UIFlyingTextHandler::Deinit() {
    if (mSceneHeld) {
        Context().UI().ReleaseScene(kSceneFile);
    }
    mSceneHeld = false;
    mUIScene = nullptr;
    UIHandler::Deinit();
}

void UIFlyingTextHandler::PassMsg(UIMessage message) {
    if (message.id == UIMSG_SCENE_LOADED) {
        const Dodov::Scene* loaded = UIMessageData<Dodov::Scene>(message);
        mSceneReady = mSceneReady || (loaded != nullptr && loaded == mUIScene);
        return;
    }
    const std::optional<GlobalOverlay::Change> change = GlobalOverlay::ChangeFor(message);
    if (!change || mUIScene == nullptr) {
        return;
    }
    if (change->Hides()) {
        mUIScene->DeactivateView(change->view.c_str());
        return;
    }
    Dodov::View* view = UIHandler::GetViewByName(change->view, mUIScene);
    if (view == nullptr) {
        return;
    }
    if (auto* label = dynamic_cast<Dodov::Label*>(view->GetControl(change->label.c_str()))) {
        if (change->raw) {
            label->SetRawText(change->text.c_str(), true);
        } else {
            label->SetText(change->text.c_str());
        }
    }
    mUIScene->ActivateView(view);
}
