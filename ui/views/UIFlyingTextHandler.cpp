#include "ui/views/UIFlyingTextHandler.h"

#include "include_Z/Scene/Scene.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/VantorelleUI.h"

UIFlyingTextHandler::UIFlyingTextHandler(Scene* scene, Dodov::View* view) : UIHandler(scene, view) {
    mName = "Global";
}

void UIFlyingTextHandler::Init() {
    UIHandler::Init();
    if (!mSceneHeld && mScene != nullptr) {
        mSceneHeld = true;
        mScene->mUI.AddScene(kSceneFile, &mUIScene);
        mSceneReady = mUIScene != nullptr;
    }
}

void UIFlyingTextHandler::Deinit() {
    if (mSceneHeld && mScene != nullptr) {
        mScene->mUI.ReleaseScene(kSceneFile);
    }
    mSceneHeld = false;
    mUIScene = nullptr;
    UIHandler::Deinit();
}

void UIFlyingTextHandler::PassMsg(UIMessage message) {
    switch (message.id) {
        case UIMSG_SCENE_LOADED:
            if (message.data != nullptr && message.data == mUIScene) {
                mSceneReady = true;
            }
            break;
        case UIMSG_BANNER:
        case UIMSG_BANNER_QUEUED:
        case UIMSG_BANNER_2:
            if (const auto* pair = static_cast<const UIMessagePair*>(message.data)) {
                ShowView(pair->name, "Text", pair->text, false);
            }
            break;
        case UIMSG_TIMER:
            if (const auto* timer = static_cast<const UITimerMessage*>(message.data)) {
                // Values come in frames at 60 a second; the count shows whole seconds.
                ShowView(timer->name, "Count",
                         timer->value > 0 ? std::to_string((timer->value + 59) / 60) : "", true);
            }
            break;
        default:
            break;
    }
}

void UIFlyingTextHandler::ShowView(const std::string& viewName, const char* labelName,
                                   const std::string& text, bool raw) {
    if (mUIScene == nullptr) {
        return;
    }
    if (text.empty()) {
        mUIScene->DeactivateView(viewName.c_str());
        return;
    }
    Dodov::View* view = UIHandler::GetViewByName(viewName, mUIScene);
    if (view == nullptr) {
        return;
    }
    if (auto* label = dynamic_cast<Dodov::Label*>(view->GetControl(labelName))) {
        if (raw) {
            label->SetRawText(text.c_str(), true);
        } else {
            label->SetText(text.c_str());
        }
    }
    mUIScene->ActivateView(view);
}
