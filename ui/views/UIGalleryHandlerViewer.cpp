// The gallery's picture viewer: opening, switching and closing through the viewer view's
// animations, pan and zoom input, and the info line that cycles through name, artist and
// description.
#include <boost/shared_ptr.hpp>

#include "include_Z/Character/ZInput.h"
#include "render/Texture.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/Sprite.h"
#include "ui/runtime/View.h"
#include "ui/views/UIGalleryHandler.h"
#include "ui/views/UIGalleryPrivate.h"
#include "ui/views/ViewAnimations.h"

namespace {

using P = UIGalleryPrivate;
constexpr const char* kViewerView = "ArtGallery_Viewer";

// Counts a held button as well as a fresh press, so it cannot tell an edge. ViewerStep therefore
// reads the one-shot actions only under buttonEdge, while its zoom relies on the held state to go
// on from frame to frame.
bool Down(const ZInput& input, int button) {
    const int state = input.GetButton(button);
    return state == ZInput::kPressed || state == ZInput::kHeld;
}

// Null when there is no viewer, or when the control is absent or is not a label; callers check
// before writing.
Dodov::Label* InfoLine(Dodov::View* viewer) {
    return viewer != nullptr
               ? dynamic_cast<Dodov::Label*>(viewer->GetControl("Bottom_Art_Desc_TXT"))
               : nullptr;
}

}  // namespace

// A negative entry means no animation. The entry is left as it is, so a caller that needs it empty
// has to set it to -1 itself.
void UIGalleryHandler::StopSub(int index) {
    const int64_t id = mPrivate->subViewAnims[index];
    if (id >= 0 && mViewerView != nullptr) {
        mViewerView->StopAnimation(static_cast<uint32_t>(id));
    }
}

// The state is zeroed before the two stops, so an end reported for either id, even from inside a
// stop, can no longer reach AdvanceCycle. With mTitleCycling off, the end of "Infobar_On" starts
// no new cycle either.
void UIGalleryHandler::StopCycles() {
    P& p = *mPrivate;
    p.mTitleCycling = false;
    // The entries keep their ids: their ends no longer match while the cycle state is 0.
    p.mInfoCycleState = 0;
    StopSub(P::kShortCycle);
    StopSub(P::kLongCycle);
}

// Serves two cases, told apart by mPendingPicture. At -1 the viewer is being opened: the view is
// activated and OnSubAnimationEnded carries on from there. Otherwise DeactivateSubView has just
// selected another picture in a viewer that is already up, so title, frame and info bar are set
// going here.
void UIGalleryHandler::ActivateSubView() {
    P& p = *mPrivate;
    AssetInfo* selected = p.grid.Selected();
    if (selected == nullptr) {
        return;
    }
    // The mark is cleared twice, on the grid's entry and on the catalogue's, which mIndex finds.
    // Clearing one alone would leave the two lists disagreeing.
    selected->mUnviewed = false;
    p.catalog.Entries()[selected->mIndex].mUnviewed = false;
    // Copied so that the path used below does not depend on the grid's entry staying in place
    // while the view loads.
    const AssetInfo entry = *selected;
    Dodov::Scene* scene = mGalleryView != nullptr ? mGalleryView->GetScene() : nullptr;
    if (scene != nullptr && scene->ViewExists(kViewerView)) {
        scene->LoadView(scene->GetViewIndex(kViewerView), 1280.0f, 720.0f);
        mViewerView = scene->GetView(kViewerView);
    }
    ShowPicture(entry.mPath);
    // Read after ShowPicture, because the frame is opened with the size of the texture now shown.
    // Without a texture it opens with 0 by 0.
    const Texture* picture = GetGalleryTexByID(1);
    p.viewer.Open(picture != nullptr ? static_cast<float>(picture->GetWidth()) : 0.0f,
                  picture != nullptr ? static_cast<float>(picture->GetHeight()) : 0.0f);
    if (mViewerView != nullptr) {
        if (auto* art = mViewerView->GetControl("Art_Holder")) {
            art->SetSize(VectorMath::Vector2{p.viewer.mSize.x, p.viewer.mSize.y});
            art->SetPosition(VectorMath::Vector2{p.viewer.mCenter.x, p.viewer.mCenter.y});
        }
        for (const auto& help :
             {std::pair<const char*, const char*>{"Help_TXT_1", "HelpTXT1_Sub"},
              std::pair<const char*, const char*>{"Help_TXT_2", "HelpTXT2_Sub"}}) {
            if (auto* label = dynamic_cast<Dodov::Label*>(mViewerView->GetControl(help.first))) {
                label->SetText(help.second);
            }
        }
    }
    if (p.mPendingPicture == -1) {
        if (mViewerView != nullptr) {
            // Registered before ActivateView, since the activation's end is what starts "BG_On".
            // The handler is added on opening and removed on closing, both under mPendingPicture
            // == -1; a switch does neither, so it stays registered once.
            mViewerView->mOnAnimationEnded.AddHandler(this, &UIGalleryHandler::OnSubAnimationEnded);
            scene->ActivateView(kViewerView);
            mViewerView->mDrawPass = 1;
        }
        // The grid's running animations are stopped before its exit plays; -1 marks an entry with
        // nothing to stop.
        for (int i = 0; i < 12; ++i) {
            if (p.galleryAnims[i] != -1) {
                StopGallery(i);
            }
        }
        ViewAnimations::Play(mGalleryView, "Art_Gallery_Out");
        return;
    }
    // Must be reset here: a position left behind would turn the next "Infobar_Off" end into
    // another switch, and the next opening would be taken for one too.
    p.mPendingPicture = -1;
    p.mSwitchingPicture = false;
    SetTitle();
    InitArtFrame();
    // With the bar shown, the end of "Infobar_On" starts the cycle and sets mViewerReady. With it
    // hidden there is no such end to wait for, so both happen at once.
    if (!p.mInfobarHidden) {
        p.subViewAnims[P::kInfobarOn] = ViewAnimations::Play(mViewerView, "Infobar_On");
    } else {
        if (p.mTitleCycling) {
            StartInfoCycle();
        }
        p.mViewerReady = true;
    }
}

// Also has two cases: without a pending picture it takes the viewer down and brings the grid back,
// with one it moves the selection and reuses the open view.
void UIGalleryHandler::DeactivateSubView() {
    P& p = *mPrivate;
    if (p.mPendingPicture == -1) {
        if (mViewerView != nullptr) {
            // Removed before the view is deactivated, so that this handler is not called for the
            // deactivation.
            mViewerView->mOnAnimationEnded.RemoveHandler(this,
                                                         &UIGalleryHandler::OnSubAnimationEnded);
            mViewerView->GetScene()->UnLoadViewResources(kViewerView);
            mViewerView->GetScene()->DeactivateView(kViewerView);
        }
        ShowPicture(std::string());
        InitActiveFrames(false);
        p.galleryAnims[P::kArtGalleryIn] = ViewAnimations::Play(mGalleryView, "ArtGallery_In");
        return;
    }
    // ActivateSubView takes its picture from the grid's selection, so the selection moves first.
    // mPendingPicture stays set across the call, which is how that method knows it is a switch.
    p.grid.SelectPosition(p.mPendingPicture);
    ActivateSubView();
}

// Without a description the short cycle alternates artist and name with waits of "Wait_100f"; with
// one the long cycle alternates description and artist with "Wait_70f". The state set here names
// the animation whose end AdvanceCycle handles next.
void UIGalleryHandler::StartInfoCycle() {
    P& p = *mPrivate;
    const AssetInfo* entry = p.grid.Selected();
    if (entry == nullptr || entry->mDescription.empty()) {
        p.subViewAnims[P::kShortCycle] = ViewAnimations::Play(mViewerView, "Wait_100f");
        p.mInfoCycleState = 1;
    } else {
        p.subViewAnims[P::kLongCycle] = ViewAnimations::Play(mViewerView, "Wait_70f");
        p.mInfoCycleState = 7;
    }
}

// One step of the info line, run when the cycle's current animation ends: each case starts the
// next animation and stores the state that awaits it. The text is replaced only between "Desc_Off"
// and "Desc_On", so the change itself is not seen.
void UIGalleryHandler::AdvanceCycle(bool longCycle) {
    P& p = *mPrivate;
    const AssetInfo* selected = p.grid.Selected();
    // Stands in when nothing is selected. It is a named local because the reference below may bind
    // to it for the rest of the call.
    const AssetInfo none;
    const AssetInfo& e = selected != nullptr ? *selected : none;
    int64_t& slot = p.subViewAnims[longCycle ? P::kLongCycle : P::kShortCycle];
    const auto play = [&](const char* name, int next) {
        slot = ViewAnimations::Play(mViewerView, name);
        p.mInfoCycleState = next;
    };
    Dodov::Label* line = InfoLine(mViewerView);
    const auto rawText = [&](const std::string& text) {
        if (line != nullptr) {
            line->SetRawText(text.c_str(), false);
        }
    };
    if (!longCycle) {
        // The states run 1, 6, 5, 4, 3, 2 and back to 1: the line goes off, the artist comes on
        // and waits, the line goes off, the name comes on and waits.
        switch (p.mInfoCycleState) {
            case 1:
                play("Desc_Off", 6);
                break;
            case 6:
                rawText(e.mArtistName);
                play("Desc_On", 5);
                break;
            case 5:
                play("Wait_100f", 4);
                break;
            case 4:
                play("Desc_Off", 3);
                break;
            case 3:
                rawText(e.mName);
                play("Desc_On", 2);
                break;
            case 2:
                play("Wait_100f", 1);
                break;
            default:
                break;
        }
        return;
    }
    switch (p.mInfoCycleState) {
        case 7:
            play("Desc_Off", 9);
            break;
        case 9: {
            int status = 0;
            if (line != nullptr) {
                line->SetRawLineTwo(e.mDescription.c_str(), p.mInfoLine, status);
            }
            p.mInfoLineStatus = status;
            if (status == 1) {
                ++p.mInfoLine;
                play("Desc_On", 8);
            } else if (status == 0 || status == 2) {
                p.mInfoLine = 0;
                play("Desc_On", 5);
            }
            break;
        }
        case 8:
            play("Wait_70f", 7);
            break;
        case 5:
            play("Wait_70f", 4);
            break;
        case 4:
            play("Desc_Off", 6);
            break;
        // Reached through 5 and 4, after mInfoLine went back to 0, so the artist is read from its
        // first line. Going on to 8 then leads to the description again.
        case 6: {
            int status = 0;
            if (line != nullptr) {
                line->SetRawLineTwo(e.mArtistName.c_str(), p.mInfoLine, status);
            }
            p.mInfoLineStatus = status;
            play("Desc_On", 8);
            break;
        }
        default:
            break;
    }
}

// Chains the viewer's sequences by matching each ended id with its entry. Opening runs activation,
// "BG_On", "Infobar_On", ready; closing runs "Infobar_Off", "BG_Off", DeactivateSubView.
void UIGalleryHandler::OnSubAnimationEnded(void*, uint32_t id) {
    P& p = *mPrivate;
    std::array<int64_t, 6>& anims = p.subViewAnims;
    if (id == ViewAnimations::kActivated) {
        if (mGalleryView != nullptr) {
            mGalleryView->mDrawPass = 1;
        }
        anims[P::kBgOn] = ViewAnimations::Play(mViewerView, "BG_On");
    } else if (ViewAnimations::Is(anims[P::kBgOn], id)) {
        anims[P::kBgOn] = -1;
        SetTitle();
        InitArtFrame();
        if (!p.mInfobarHidden) {
            anims[P::kInfobarOn] = ViewAnimations::Play(mViewerView, "Infobar_On");
        } else {
            p.mViewerReady = true;
        }
    } else if (ViewAnimations::Is(anims[P::kInfobarOn], id)) {
        anims[P::kInfobarOn] = -1;
        if (p.mTitleCycling) {
            StartInfoCycle();
        }
        p.mViewerReady = true;
    } else if (ViewAnimations::Is(anims[P::kInfobarOff], id)) {
        anims[P::kInfobarOff] = -1;
        // The bar goes off for three reasons: closing, which is tested first and so wins over a
        // pending picture, switching, and the player hiding it, after which input is simply
        // accepted again.
        if (p.mMode == 1) {
            anims[P::kBgOff] = ViewAnimations::Play(mViewerView, "BG_Off");
        } else if (p.mPendingPicture != -1) {
            DeactivateSubView();
        } else {
            p.mViewerReady = true;
        }
    } else if (ViewAnimations::Is(anims[P::kBgOff], id)) {
        anims[P::kBgOff] = -1;
        DeactivateSubView();
    } else if (ViewAnimations::Is(anims[P::kLongCycle], id) && p.mInfoCycleState != 0) {
        // Cleared before the call, because AdvanceCycle stores the next animation's id in this
        // same entry.
        anims[P::kLongCycle] = -1;
        AdvanceCycle(true);
    } else if (ViewAnimations::Is(anims[P::kShortCycle], id) && p.mInfoCycleState != 0) {
        anims[P::kShortCycle] = -1;
        AdvanceCycle(false);
    }
}

// A negative position means there is nothing to switch to and leaves the viewer untouched.
// Otherwise mPendingPicture is set before either path, since both DeactivateSubView and the end of
// "Infobar_Off" read it.
void UIGalleryHandler::SwitchTo(int position) {
    P& p = *mPrivate;
    if (position < 0) {
        return;
    }
    p.mSwitchingPicture = true;
    StopCycles();
    p.mPendingPicture = position;
    p.mViewerReady = false;
    if (p.mInfobarHidden) {
        DeactivateSubView();
    } else {
        p.subViewAnims[P::kInfobarOff] = ViewAnimations::Play(mViewerView, "Infobar_Off");
    }
}

// Mode 1 makes the end of "Infobar_Off" go on to "BG_Off". A hidden bar has no exit to play, so
// the background goes at once.
void UIGalleryHandler::CloseViewer() {
    P& p = *mPrivate;
    p.mReturnedFromViewer = true;
    StopCycles();
    if (!p.mInfobarHidden) {
        p.subViewAnims[P::kInfobarOff] = ViewAnimations::Play(mViewerView, "Infobar_Off");
    } else {
        p.subViewAnims[P::kBgOff] = ViewAnimations::Play(mViewerView, "BG_Off");
    }
    p.mMode = 1;
}

// A button edge triggers at most one action, the first match in the chain, and suppresses panning
// for that frame. Zoom is tested separately, so it can run alongside either.
void UIGalleryHandler::ViewerStep(int player, const ZInput& in, bool buttonEdge) {
    P& p = *mPrivate;
    const int current = p.grid.SelectedPosition();
    if (buttonEdge) {
        if (Down(in, ZInput::kFwd) || Down(in, ZInput::kSelect)) {
            CloseViewer();
        } else if (Down(in, ZInput::kShort)) {
            SwitchTo(GalleryViewerFrame::FindPicture(p.grid.Assets(), current, true));
        } else if (Down(in, ZInput::kJab)) {
            SwitchTo(GalleryViewerFrame::FindPicture(p.grid.Assets(), current, false));
        } else if (Down(in, ZInput::kStrong)) {
            // The cycle is stopped before the bar moves, and mViewerReady stays false until the
            // bar's animation ends.
            StopCycles();
            p.mViewerReady = false;
            p.mInfobarHidden = !p.mInfobarHidden;
            if (p.mInfobarHidden) {
                p.subViewAnims[P::kInfobarOff] = ViewAnimations::Play(mViewerView, "Infobar_Off");
            } else {
                SetTitle();
                p.subViewAnims[P::kInfobarOn] = ViewAnimations::Play(mViewerView, "Infobar_On");
            }
        }
    } else if (mDirHeld[player]) {
        p.viewer.Pan(in.GetDir());
        if (auto* art = mViewerView != nullptr ? mViewerView->GetControl("Art_Holder") : nullptr) {
            art->SetPosition(VectorMath::Vector2{p.viewer.mCenter.x, p.viewer.mCenter.y});
        }
    }
    if (mAttackHeld[player]) {
        const bool in1 = Down(in, ZInput::kRH);
        // With both buttons held, kRH decides the direction.
        if (in1 || Down(in, ZInput::kFierce)) {
            p.viewer.Zoom(in1);
            InitArtFrame();
        }
    }
}
