/*
 * Ties a screen handler to its view's events and to the loading of its UI scene. Init and Deinit
 * add and remove the same three event handlers. Messages arrive through Deliver, which passes them
 * to PassMsg or, for a scene-loaded notice, lets a waiting LoadScene look for its view. Both paths
 * share the wanted view's name: while it is non-empty, a load is still waiting.
 */
#include "ui/views/manager/UIHandler.h"

#include <cstring>

#include "system/ZOutput.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/VantorelleUI.h"

bool UIHandler::_isArcadeBannerShowing = false;

UIHandler::UIHandler(const UIScreenContext& context, Dodov::View* view)
    : mContext(context), mView(view) {}

UIHandler::~UIHandler() {
    ZOutputFunc("\n~UIHandler() - %s\n", mName.c_str());
}

void UIHandler::Init() {
    if (mView != nullptr) {
        if (mName.empty()) {
            mName = mView->GetName();
        }
        // The events keep one registration per pair, so a second Init adds nothing; the member
        // pointers call through the virtual table, so overrides receive the events.
        mView->mOnAnimationEnded.AddHandler(this, &UIHandler::OnAnimationEnded);
        mView->mOnAnimationFirstFrame.AddHandler(this, &UIHandler::OnAnimationFirstFrame);
        mView->mOnMessage.AddHandler(this, &UIHandler::OnDodovMessage);
    }
    mSuspended = false;
    mInitialised = true;
}

void UIHandler::Deinit() {
    if (mView != nullptr) {
        mView->mOnAnimationEnded.RemoveHandler(this, &UIHandler::OnAnimationEnded);
        mView->mOnAnimationFirstFrame.RemoveHandler(this, &UIHandler::OnAnimationFirstFrame);
        mView->mOnMessage.RemoveHandler(this, &UIHandler::OnDodovMessage);
        // Only a handler with a view becomes suspended; without one the flag keeps its value.
        mSuspended = true;
    }
    mInitialised = false;
    mSceneReady = false;
}

void UIHandler::PassMsg(UIMessage /*message*/) {
    ZOutputFunc("Message was sent to UI Screen that does not support messages\n");
}

uint32_t UIHandler::GetAnimationLength(const char* animationName) {
    return mView != nullptr && animationName != nullptr ? mView->GetAnimationLength(animationName)
                                                        : 0;
}

Dodov::View* UIHandler::GetViewByName(const std::string& name, const Dodov::Scene* scene) {
    if (scene == nullptr) {
        return nullptr;
    }
    for (uint32_t i = 0; i < scene->GetNumViews(); ++i) {
        Dodov::View* view = scene->GetView(i);
        // The name is tested for null first, since comparing a std::string with a null pointer is
        // undefined.
        if (view != nullptr && view->GetName() != nullptr && name == view->GetName()) {
            return view;
        }
    }
    return nullptr;
}

void UIHandler::Deliver(UIMessage message) {
    // mUsesLoadScene stays set after the first LoadScene, so from then on these notices end here
    // even when no load is waiting.
    if (message.id == UIMSG_SCENE_LOADED && mUsesLoadScene) {
        if (Dodov::Scene* scene = UIMessageData<Dodov::Scene>(message)) {
            OfferScene(*scene);
        }
        return;
    }
    PassMsg(message);
}

bool UIHandler::LoadScene(const std::string& file, const std::string& view, int32_t orderKey) {
    mUsesLoadScene = true;
    // Set before AddScene, which may announce the scene during the call; OfferScene needs the name
    // by then.
    mPendingView = view;
    Dodov::Scene* scene = nullptr;
    // A scene already there is announced inside AddScene too; the first offer that finds the view
    // ends the wait, so the handler hears of it once.
    if (Context().UI().AddScene(file, &scene, true, orderKey) && scene != nullptr) {
        OfferScene(*scene);
        // True says only that the scene was there; if it lacks the view, the load goes on waiting
        // for a later notice.
        return true;
    }
    return false;
}

bool UIHandler::OfferScene(Dodov::Scene& scene) {
    if (mPendingView.empty()) {
        return false;
    }
    Dodov::View* view = GetViewByName(mPendingView, &scene);
    if (view == nullptr) {
        return false;
    }
    // Cleared before the callback so that OnSceneReady can start another LoadScene without its new
    // name being wiped afterwards.
    mPendingView.clear();
    OnSceneReady(scene, *view);
    return true;
}
