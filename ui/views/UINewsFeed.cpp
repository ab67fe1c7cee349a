/*
 * Feeds the items of a news bundle into three layer sprites and three labels, and swaps them in
 * step with animations. Init finds the controls and asks the news manager for a bundle; OnFeed
 * keeps it, shows item 0 and makes the banner ready. From then on Update and HandleInput ask
 * mRotation what to do and play the hide animation, whose end loads the next item and plays the
 * show animation. Sprites carry only a picture id, which GetTexByID resolves in two static slot
 * lists. These lists are shared by all instances, so one DeInit empties them for every banner.
 */
#include "ui/views/UINewsFeed.h"

#include <optional>

#include <boost/shared_ptr.hpp>

#include "morvane/binary_reader.h"
#include "morvane/input_file.h"
#include "render/Texture.h"
#include "system/ShellDataHooks.h"
#include "system/ZOutput.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Sprite.h"
#include "ui/runtime/View.h"
#include "ui/views/UINewsFeedPopupHandler.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/DodovRenderer.h"
#include "ui/views/manager/ScreenPictures.h"
#include "ui/views/manager/VantorelleUI.h"
#include "web/NewsBundle.h"
#include "web/NewsManager.h"

namespace {

// The banner's pictures are a static table (GetTexByID answers only between a banner's Init and
// DeInit), so one installation serves every banner for the rest of the process.
void InstallNewsPictures() {
    // The installation is given the address of `pictures`, so both are statics. Later calls find
    // it in place and do nothing.
    static NewsPictures pictures(&UINewsFeed::GetTexByID);
    static std::optional<NewsPictures::Installation> installation;
    if (!installation) {
        installation.emplace(&pictures);
    }
}

std::vector<std::shared_ptr<Texture>> sBannerTextures;
std::vector<std::shared_ptr<Texture>> sPopupTextures;

// Pictures are small; anything larger is not one of ours.
constexpr uint64_t kMostPictureBytes = 16 * 1024 * 1024;

// Each slot gets an empty texture rather than null, and three entries are what the `% 3` lookups
// in GetTexByID rely on.
void SizeSlots(std::vector<std::shared_ptr<Texture>>* slots) {
    slots->resize(3);
    for (std::shared_ptr<Texture>& slot : *slots) {
        slot = std::make_shared<Texture>();
    }
}

}  // namespace

UINewsFeed::~UINewsFeed() {
    // The view may be gone by now: only the pictures are let go.
    mView = nullptr;
    // With mView null, DeInit skips stopping the animations, which would reach into the view.
    DeInit();
}

std::string UINewsFeed::PicturePath(const std::string& name, bool popup) {
    std::string relative = name;
    for (char& c : relative) {
        if (c == '\\') {
            c = '/';
        }
    }
    // The name comes from the web: it may only pick a picture inside the news folder.
    size_t start = 0;
    while (true) {
        const size_t slash = relative.find('/', start);
        // For the last part `slash` is npos, and the huge length is cut at the string's end. "a/b"
        // yields "a" and "b" and passes; "/b" and "a/" each yield an empty part and are refused.
        const std::string part = relative.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") {
            return "";
        }
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return std::string("newsfeed/textures/") + (popup ? "popup/" : "banner/") + relative + ".dds";
}

void UINewsFeed::SetImageWithDynamicTexture(Dodov::Sprite* sprite, int layer,
                                            const std::string& name, bool popup) {
    std::vector<std::shared_ptr<Texture>>& slots = popup ? sPopupTextures : sBannerTextures;
    // Layers outside 0..2 are clamped, so -1 uses slot 0 and 5 uses slot 2. Pop-up layer 1 gets id
    // 11, which GetTexByID turns back into slot 1.
    const int slot = layer < 0 ? 0 : (layer > 2 ? 2 : layer);
    const unsigned id = static_cast<unsigned>(slot + (popup ? 10 : 0));
    if (slots.size() < 3) {
        slots.resize(3);
    }
    // A renderer still drawing the old picture keeps it alive until it lets go.
    slots[slot] = std::make_shared<Texture>();
    // The slot has already been renewed, so even without a sprite the old picture is let go.
    if (sprite == nullptr) {
        return;
    }
    const std::string path = name.empty() || name == "BLANK" ? "" : PicturePath(name, popup);
    const boost::shared_ptr<mv::input_file> file =
        path.empty() ? nullptr : ShellDataHooks::Get().BindFile(path);
    // The size is checked before the file is opened for reading, so an oversized picture is never
    // loaded.
    const boost::shared_ptr<mv::binary_reader> reader =
        file && file->size() <= kMostPictureBytes ? file->open_read(0) : nullptr;
    if (!reader || !slots[slot]->InitFromDDS(*reader, file->size())) {
        // Blank and refused names give an empty path and stay silent; only a picture that was
        // looked for and could not be used is logged.
        if (!path.empty()) {
            ZOutputFunc("UINewsFeed: no news picture %s\n", path.c_str());
        }
        sprite->SetTexture(kBlankPicture, 0, 0);
        return;
    }
    // The sprite gets the slot's id, not the texture itself, so the picture is found through
    // GetTexByID.
    sprite->SetTexture(0xFFFFFFFFu, 128, id);
}

const Texture* UINewsFeed::GetTexByID(int id) {
    // Both lists are filled and cleared together, and this test guards the indexing below. Ids
    // wrap within their list: 4 gives banner slot 1, and 12 gives pop-up slot 2.
    if (sPopupTextures.empty() || sBannerTextures.empty()) {
        return nullptr;
    }
    if (id < 0) {
        return sBannerTextures[0].get();
    }
    if (id < 10) {
        return sBannerTextures[static_cast<size_t>(id % 3)].get();
    }
    return sPopupTextures[static_cast<size_t>((id - 10) % 3)].get();
}

void UINewsFeed::Init(Dodov::View* view) {
    mView = view;
    if (view == nullptr) {
        return;
    }
    mLayerSprites.assign(3, nullptr);
    SizeSlots(&sBannerTextures);
    SizeSlots(&sPopupTextures);
    InstallNewsPictures();
    for (int i = 0; i < 3; ++i) {
        mLayerSprites[i] = dynamic_cast<Dodov::Sprite*>(view->GetControl(kLayerNames[i]));
        // Leaving here means no feed is requested and the state does not move on to waiting.
        if (mLayerSprites[i] == nullptr) {
            return;
        }
        SetImageWithDynamicTexture(mLayerSprites[i], i, "BLANK", false);
    }
    mHeaderLabel = dynamic_cast<Dodov::Label*>(view->GetControl("NewsFeed_Header_TXT"));
    mBodyLabel = dynamic_cast<Dodov::Label*>(view->GetControl("NewsFeed_Body_TXT"));
    mPipLabel = dynamic_cast<Dodov::Label*>(view->GetControl("NewsFeed_Pip_Bar_TXT"));
    mHeaderGroup = view->GetControl("NewsFeed_Header_Move_GRP");
    if (mHeaderGroup != nullptr) {
        mHeaderGroupPos[0] = mHeaderGroup->GetPosition().x;
        mHeaderGroupPos[1] = mHeaderGroup->GetPosition().y;
    }
    if (mHeaderLabel == nullptr || mBodyLabel == nullptr || mPipLabel == nullptr) {
        return;
    }
    for (Dodov::Label* label : {mHeaderLabel, mBodyLabel, mPipLabel}) {
        label->SetRawText("", true);
    }
    mRotation.Stop();
    // Set before the request, because OnFeed moves the state to 2 and a later write would undo
    // that if the completion ran at once.
    mState = 1;
    NewsManager* news = NewsManager::Current();
    if (news == nullptr) {
        return;
    }
    const std::weak_ptr<int> alive = mAlive;
    news->GetNewsBundle([this, alive](NewsBundle* bundle) {
        // This has to be tested before `this` is used, since the banner may be destroyed by the
        // time the feed arrives.
        if (!alive.expired()) {
            OnFeed(bundle);
        }
    });
}

void UINewsFeed::OnFeed(NewsBundle* bundle) {
    if (mState == 3 || bundle == nullptr) {
        return;
    }
    mNewsBundle = bundle;
    const int count = bundle->GetNewsItemCount();
    // An empty bundle also makes the banner ready, but no item is loaded and no frame animation is
    // played.
    mRotation.Start(count);
    if (count > 0) {
        LoadNewsItem(0);
    }
    mState = 2;
    // A banner that is still hidden gets its frame animation later, from SetVisible.
    if (mVisible && count > 0) {
        ViewAnimations::Play(mView, "News_Frame_Anim_On");
        PlaceHeaderGroup(0);
    }
}

void UINewsFeed::PlaceHeaderGroup(int index) {
    const NewsItem* item = mNewsBundle != nullptr ? mNewsBundle->GetNewsItem(index) : nullptr;
    if (mHeaderGroup == nullptr || item == nullptr) {
        return;
    }
    // The offset is added to the position saved in Init, not to the current one, so repeated calls
    // don't add up: 100 with an offset of 20 stays at 120.
    mHeaderGroup->SetPosition({mHeaderGroupPos[0] + item->mBannerTextPosDeltaX,
                               mHeaderGroupPos[1] + item->mBannerTextPosDeltaY});
}

void UINewsFeed::LoadNewsItem(int index) {
    const NewsItem* item = mNewsBundle != nullptr ? mNewsBundle->GetNewsItem(index) : nullptr;
    if (item == nullptr) {
        return;
    }
    // Folds the index into the bundle's range for the pip bar and the header's place; with three
    // items, index 4 becomes 1.
    const int shown = index % mNewsBundle->GetNewsItemCount();
    // The size test covers a call before Init, when there are no layer sprites yet.
    for (int i = 0; i < 3 && i < static_cast<int>(mLayerSprites.size()); ++i) {
        SetImageWithDynamicTexture(mLayerSprites[i], i, item->GetBannerImage(i), false);
        mLayerSprites[i]->SetHorzFlip(item->GetBannerImageFlip(i));
    }
    mHeaderLabel->SetText(item->mBannerHeaderText.c_str());
    // The vertical alignment is read back and passed on unchanged, as an item sets only the
    // horizontal one.
    mHeaderLabel->SetTextAlignment(static_cast<Dodov::HoriAlignment>(item->mBannerHeaderAlign),
                                   mHeaderLabel->GetVerticalTextAlignment());
    mBodyLabel->SetText(item->mBannerBodyText.c_str());
    mBodyLabel->SetTextAlignment(static_cast<Dodov::HoriAlignment>(item->mBannerBodyAlign),
                                 mBodyLabel->GetVerticalTextAlignment());
    PlaceHeaderGroup(shown);
    mPipLabel->SetRawText(NewsBannerRotation::PipDisplay(
                              NewsBannerRotation::PipText(mNewsBundle->GetNewsItemCount(), shown))
                              .c_str(),
                          true);
}

void UINewsFeed::Update() {
    if (mView == nullptr || mState != 2) {
        return;
    }
    if (mRotation.Tick(mVisible) == NewsBannerRotation::Action::kPlayHide) {
        // The rotation keeps the animation's id so that AnimationEnded can recognise its end; the
        // item itself is not changed yet.
        mRotation.HideStarted(ViewAnimations::Play(mView, "News_Banner_Anim_Off"));
    }
}

void UINewsFeed::HandleInput(int direction, bool newsButton, bool heldLastFrame) {
    if (mView == nullptr || mState != 2) {
        return;
    }
    switch (mRotation.Input(direction, newsButton, heldLastFrame, mVisible)) {
        case NewsBannerRotation::Action::kNone:
            break;
        case NewsBannerRotation::Action::kPlayHide:
            mRotation.HideStarted(ViewAnimations::Play(mView, "News_Banner_Anim_Off"));
            break;
        case NewsBannerRotation::Action::kOpenPopup:
            if (mUI == nullptr) {
                break;
            }
            mUI->AddView("NewsPopup");
            // The view is looked up after it was added, and if it is absent or of another type
            // nothing is shown.
            if (auto* popup =
                    dynamic_cast<UINewsFeedPopupHandler*>(mUI->GetActiveView("NewsPopup"))) {
                popup->ShowNews(*mNewsBundle, mRotation.Index());
            }
            break;
    }
}

void UINewsFeed::OnAnimationEnded(void*, uint32_t id) {
    if (mNewsBundle == nullptr || mState != 2 || !mVisible) {
        return;
    }
    // The new item is loaded after the hide has ended and before the show begins, so the change
    // happens while the banner is off.
    if (mRotation.AnimationEnded(id)) {
        LoadNewsItem(mRotation.Index());
        mRotation.ShowStarted(ViewAnimations::Play(mView, "News_Banner_Anim_On"));
    }
}

void UINewsFeed::SetVisible(bool visible, bool immediate) {
    // Stored even when no feed has arrived, because OnFeed reads it to decide whether to play the
    // frame animation.
    mVisible = visible;
    if (mState != 2 || mNewsBundle == nullptr || mNewsBundle->GetNewsItemCount() == 0) {
        return;
    }
    if (visible) {
        ViewAnimations::Play(mView, immediate ? "News_Frame_On" : "News_Frame_Anim_On");
        mRotation.ResetTimer();
        PlaceHeaderGroup(mRotation.Index());
    } else {
        ViewAnimations::Play(mView, immediate ? "News_Frame_Off" : "News_Frame_Anim_Off");
    }
}

void UINewsFeed::DeInit() {
    // Set first, so that a feed arriving later is dropped by OnFeed.
    mState = 3;
    sBannerTextures.clear();
    sPopupTextures.clear();
    if (mView != nullptr) {
        // Both ids are read before mRotation.Stop below, and copied because ViewAnimations::Stop
        // takes a pointer to an id.
        int64_t hide = mRotation.HideAnim();
        int64_t show = mRotation.ShowAnim();
        ViewAnimations::Stop(mView, &hide);
        ViewAnimations::Stop(mView, &show);
    }
    mRotation.Stop();
}
