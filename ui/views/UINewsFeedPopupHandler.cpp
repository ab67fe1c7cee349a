/*
 * Runs the pop-up as a small state machine driven by animation ids. Init requests the scene,
 * OnSceneReady finds the controls and sets ready, and a ShowNews call that came earlier is
 * replayed from there. Update turns menu input into a result that switches the buttons, opens a
 * link, or starts a page change or the closing fade. Swapping the item and removing the handler
 * wait for OnAnimationEnded, when the matching animation has finished. The private struct carries
 * the bundle, the choice and the ids between these calls.
 */
#include "ui/views/UINewsFeedPopupHandler.h"

#include <vector>

#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/Sprite.h"
#include "ui/runtime/View.h"
#include "ui/views/NewsBannerRotation.h"
#include "ui/views/NewsPopupChoice.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/UINewsFeed.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UIScreenContext.h"
#include "ui/views/manager/VantorelleUI.h"
#include "web/NewsBundle.h"
#include "web/WWWUtil.h"

struct UINewsFeedPopupPrivate {
    NewsBundle bundle;
    NewsPopupChoice choice;
    bool ready = false;
    bool pending = false;
    int pendingIndex = 0;
    // Ids of the running animations, -1 for none. Animation ids are uint32_t, so in 64 bits -1
    // cannot equal a real one.
    int64_t openAnim = -1;
    int64_t fadeAnim = -1;
    int64_t pageAnim = -1;
    Dodov::Scene* scene = nullptr;
    Dodov::Sprite* layers[3] = {nullptr, nullptr, nullptr};
    Dodov::Control* headerGroup = nullptr;
    // The group's position as loaded from the scene, kept as the fixed base for each item's
    // offset.
    float headerGroupPos[2] = {0.0f, 0.0f};
    Dodov::Label* header = nullptr;
    Dodov::Label* body = nullptr;
    Dodov::Label* pips = nullptr;
    Dodov::Label* question = nullptr;
    Dodov::Label* msg = nullptr;
    Dodov::Label* button = nullptr;
};

UINewsFeedPopupHandler::UINewsFeedPopupHandler(const UIScreenContext& context, Dodov::View* view,
                                               ScreenShell& shell)
    : UIHandler(context, view),
      mShell(shell),
      mPrivate(std::make_shared<UINewsFeedPopupPrivate>()) {
    mName = "NewsPopup";
}

UINewsFeedPopupHandler::~UINewsFeedPopupHandler() = default;

int UINewsFeedPopupHandler::CurrentIndex() const {
    return mPrivate->choice.Index();
}

bool UINewsFeedPopupHandler::YesSelected() const {
    return mPrivate->choice.Yes();
}

void UINewsFeedPopupHandler::Init() {
    LoadScene(kDodovSceneName, kDodovViewName);
}

void UINewsFeedPopupHandler::OnSceneReady(Dodov::Scene& scene, Dodov::View& view) {
    UINewsFeedPopupPrivate& p = *mPrivate;
    if (p.ready) {
        return;
    }
    mView = &view;
    // The cast gives null for a control of another type, so it counts as missing just like an
    // absent one.
    const auto label = [this](const char* name) {
        return mView != nullptr ? dynamic_cast<Dodov::Label*>(mView->GetControl(name)) : nullptr;
    };
    p.header = label("Popup_Banner_Header_TXT");
    p.body = label("Popup_Banner_Body_TXT");
    p.pips = label("NewsFeed_PopUp_Pip_Bar_TXT");
    p.question = label("Popup_Confirm_Question_TXT");
    p.msg = label("Msg_Label");
    p.button = label("Button_Label");
    // ready stays false on this path, so Update ignores input and a pending item is not shown
    // while the removal is waiting.
    if (!p.header || !p.body || !p.pips || !p.question || !p.msg || !p.button) {
        Context().UI().ScheduleRemoveView(1, false);
        return;
    }
    const char* layerNames[3] = {"Popup_Banner_Layer01", "Popup_Banner_Layer02",
                                 "Popup_Banner_Layer03"};
    // Unlike the labels, the layers and the header group are optional: a null one is skipped when
    // an item is shown.
    for (int i = 0; i < 3; ++i) {
        p.layers[i] = dynamic_cast<Dodov::Sprite*>(mView->GetControl(layerNames[i]));
    }
    p.headerGroup = mView->GetControl("Popup_Banner_Header_Move_GRP");
    if (p.headerGroup != nullptr) {
        p.headerGroupPos[0] = p.headerGroup->GetPosition().x;
        p.headerGroupPos[1] = p.headerGroup->GetPosition().y;
    }
    p.scene = &scene;
    scene.ActivateView(kDodovViewName);
    // Above the menu's own views.
    mView->mDrawPass = 1;
    UIHandler::Init();
    p.ready = true;
    // ready has to be set before this call, or ShowNews would only store the request again.
    if (p.pending) {
        p.pending = false;
        ShowNews(p.bundle, p.pendingIndex);
    }
}

void UINewsFeedPopupHandler::ShowNews(const NewsBundle& bundle, int index) {
    UINewsFeedPopupPrivate& p = *mPrivate;
    if (bundle.GetNewsItemCount() == 0) {
        return;
    }
    // Only the latest request is kept: a second call before the scene is ready replaces the bundle
    // and index of the first. An empty bundle has already been turned away above and does not
    // disturb a stored one.
    if (!p.ready) {
        p.bundle = bundle;
        p.pending = true;
        p.pendingIndex = index;
        return;
    }
    // Must come before PlayButtons, which reads from the choice whether this item has a link.
    ChangeNews(bundle, index);
    p.openAnim = ViewAnimations::Play(mView, "Popup_Anim_On");
    PlayButtons(true);
}

// Picks the Ok or the No/Yes set for the current item and turns the other off, since the previous
// item may have used it. With a link it always draws No as selected.
void UINewsFeedPopupHandler::PlayButtons(bool animated) {
    const bool link = mPrivate->choice.HasLink();
    if (link) {
        ViewAnimations::Play(mView, "Ok_Off");
        ViewAnimations::Play(mView, animated ? "No_Anim_On_SEL" : "No_On_SEL");
        ViewAnimations::Play(mView, animated ? "Yes_Anim_On_DES" : "Yes_On_DES");
    } else {
        ViewAnimations::Play(mView, animated ? "Ok_Anim_On_SEL" : "Ok_On_SEL");
        ViewAnimations::Play(mView, "No_Off");
        ViewAnimations::Play(mView, "Yes_Off");
    }
}

void UINewsFeedPopupHandler::ChangeNews(const NewsBundle& bundle, int index) {
    UINewsFeedPopupPrivate& p = *mPrivate;
    // The replay in OnSceneReady and the paging in OnAnimationEnded pass the kept bundle itself,
    // which needs no copy.
    if (&bundle != &p.bundle) {
        p.bundle = bundle;
    }
    const int count = p.bundle.GetNewsItemCount();
    // Looked up in the kept copy, so the item does not depend on how long the caller's bundle
    // lives.
    const NewsItem* item = p.bundle.GetNewsItem(index);
    if (item == nullptr || !p.ready) {
        return;
    }
    p.choice.Show(count, index, item->mRedirectURL);
    for (int i = 0; i < 3; ++i) {
        if (p.layers[i] != nullptr) {
            UINewsFeed::SetImageWithDynamicTexture(p.layers[i], i, item->GetPopupImage(i), true);
            p.layers[i]->SetHorzFlip(item->GetPopupImageFlip(i));
        }
    }
    p.header->SetText(item->mPopupHeaderText.c_str());
    p.header->SetTextAlignment(static_cast<Dodov::HoriAlignment>(item->mPopupHeaderAlign),
                               p.header->GetVerticalTextAlignment());
    p.body->SetText(item->mPopupBodyText.c_str());
    p.question->SetText(item->mPopupConfirmQuestion.c_str());
    if (p.headerGroup != nullptr) {
        // Offsets start from the saved base, not the current position, so they do not add up while
        // paging: with base x 100, an item with delta 20 sits at 120 and a next one with delta -5
        // at 95, not 115.
        p.headerGroup->SetPosition({p.headerGroupPos[0] + item->mPopupHeaderPosDeltaX,
                                    p.headerGroupPos[1] + item->mPopupHeaderPosDeltaY});
    }
    p.msg->SetRawText("", true);
    p.button->SetText("NewsFeedPopupButtonHelp");
    p.pips->SetRawText(
        NewsBannerRotation::PipDisplay(NewsBannerRotation::PipText(count, p.choice.Index()))
            .c_str(),
        true);
}

void UINewsFeedPopupHandler::Update(ZInput*) {
    UINewsFeedPopupPrivate& p = *mPrivate;
    if (!p.ready || p.bundle.GetNewsItemCount() == 0) {
        return;
    }
    const ScreenShell::MenuInput menu = mShell.ReadMenuInput();
    NewsPopupChoice::Frame frame;
    frame.accept = menu.accept[0];
    frame.back = menu.back[0];
    frame.horizontal = menu.horizontal[0];
    frame.page = menu.page[0];
    // The opening counts only until its first frame, where OnAnimationFirstFrame clears its id;
    // fading and paging count until they end.
    const bool animating = p.openAnim != -1 || p.fadeAnim != -1 || p.pageAnim != -1;
    const NewsPopupChoice::Result result = p.choice.Input(frame, animating);
    if (result.toggled) {
        ViewAnimations::Play(mView, p.choice.Yes() ? "No_On_DES" : "No_On_SEL");
        ViewAnimations::Play(mView, p.choice.Yes() ? "Yes_On_SEL" : "Yes_On_DES");
    }
    if (result.openLink) {
        const std::string& link = p.choice.Link();
        // The prefix is seven characters long, so "store::42" passes "42" on. A link shorter than
        // that compares unequal and goes to OpenURL.
        if (link.compare(0, 7, "store::") == 0) {
            WWWUtil::OpenStore(link.substr(7));
        } else {
            WWWUtil::OpenURL(link);
        }
    }
    // Closing wins over paging when both are reported. A link opened above does not by itself
    // close the pop-up.
    if (result.close) {
        Close();
    } else if (result.paged) {
        // The old item stays on screen during this animation; its end brings in the new one.
        p.pageAnim = ViewAnimations::Play(mView, "News_Boop_Up");
    }
}

void UINewsFeedPopupHandler::Close() {
    UINewsFeedPopupPrivate& p = *mPrivate;
    // Only starts the fade. The view and scene are let go when this id ends, so they remain valid
    // while the buttons animate out.
    p.fadeAnim = ViewAnimations::Play(mView, "News_Fade_Off");
    if (p.choice.HasLink()) {
        ViewAnimations::Play(mView, p.choice.Yes() ? "No_Anim_Off_DES" : "No_Anim_Off_SEL");
        ViewAnimations::Play(mView, p.choice.Yes() ? "Yes_Anim_Off_SEL" : "Yes_Anim_Off_DES");
    } else {
        ViewAnimations::Play(mView, "Ok_Anim_Off_SEL");
    }
}

void UINewsFeedPopupHandler::OnAnimationFirstFrame(void*, uint32_t id) {
    UINewsFeedPopupPrivate& p = *mPrivate;
    if (ViewAnimations::Is(p.openAnim, id)) {
        p.openAnim = -1;
    }
}

void UINewsFeedPopupHandler::OnAnimationEnded(void*, uint32_t id) {
    UINewsFeedPopupPrivate& p = *mPrivate;
    if (ViewAnimations::Is(p.openAnim, id)) {
        p.openAnim = -1;
    } else if (ViewAnimations::Is(p.fadeAnim, id)) {
        p.fadeAnim = -1;
        UIHandler::Deinit();
        mView->mDrawPass = 0;
        p.scene->DeactivateView(kDodovViewName);
        // Stops Update from reading input for a deactivated view, and makes a later ShowNews wait
        // for the next OnSceneReady.
        p.ready = false;
        Context().UI().ReleaseScene(kDodovSceneName);
        Context().UI().ScheduleRemoveView(1, false);
    } else if (ViewAnimations::Is(p.pageAnim, id)) {
        p.pageAnim = -1;
        // The texts and pictures change between the up and down animations. The buttons follow
        // without their intro, as the new item may differ in having a link.
        ChangeNews(p.bundle, p.choice.Index());
        ViewAnimations::Play(mView, "News_Boop_Down");
        PlayButtons(false);
    }
}
