/*
 * Applies overlay steps to real views and translates animation ids back into slots. Run takes the
 * steps in order, picks the view and label for each, and stores the handle of every slotted
 * animation. Ended then matches a finished animation's id against those handles, so the handler
 * can tell the overlay which slot is over. Bind supplies the scene and main view, while the
 * interrupt view is looked up when it opens and forgotten when it closes.
 */
#include "ui/views/GlobalOverlayView.h"

#include <utility>

#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/UIHandler.h"

namespace {
constexpr const char* kInterruptView = "2P Interrupt";
using Slot = GlobalOverlay::Slot;
}  // namespace

GlobalOverlayView::GlobalOverlayView(Listen listen) : mListen(std::move(listen)) {
    // -1 marks a slot without an animation.
    mAnims.fill(-1);
}

void GlobalOverlayView::Bind(Dodov::Scene* scene, Dodov::View* view) {
    mScene = scene;
    mView = view;
}

// Gives no slot for animations not kept in one, such as the intro.
std::optional<Slot> GlobalOverlayView::Ended(uint32_t id, bool interrupt) {
    for (size_t slot = 0; slot < mAnims.size(); ++slot) {
        // Only slots of the view that reported the end are compared, so an equal id on the other
        // view cannot match.
        if ((slot == static_cast<size_t>(Slot::kInterrupt)) == interrupt &&
            ViewAnimations::Is(mAnims[slot], id)) {
            mAnims[slot] = -1;
            return static_cast<Slot>(slot);
        }
    }
    return std::nullopt;
}

void GlobalOverlayView::Run(const GlobalOverlay::Steps& steps, GlobalOverlay* overlay) {
    using Kind = GlobalOverlay::Step::Kind;
    for (const GlobalOverlay::Step& step : steps) {
        // Steps that name no slot carry the default kBanner and so go to the main view.
        const bool interrupt = step.slot == Slot::kInterrupt && step.kind != Kind::kPlayFree;
        Dodov::View* view = interrupt ? mInterruptView : mView;
        // A reference, so the Stop and Play calls below update the stored handle itself.
        int64_t& anim = mAnims[static_cast<size_t>(step.slot)];
        // The cast gives null for a missing control or one that is not a label, and the text and
        // colour cases then do nothing.
        auto* label = view != nullptr && !step.control.empty()
                          ? dynamic_cast<Dodov::Label*>(view->GetControl(step.control.c_str()))
                          : nullptr;
        switch (step.kind) {
            case Kind::kText:
            case Kind::kRawText:
                if (label != nullptr && step.kind == Kind::kRawText) {
                    label->SetRawText(step.text.c_str(), true);
                } else if (label != nullptr) {
                    label->SetText(step.text.c_str());
                }
                break;
            case Kind::kColour:
                if (label != nullptr) {
                    label->SetColor(step.colour);
                }
                break;
            case Kind::kArcadeAlpha:
                if (label != nullptr) {
                    // Replaces only the top byte: alpha 0x80 on 0xFF102030 gives 0x80102030.
                    label->SetColor((label->GetColor() & 0x00FFFFFFu) | (step.colour << 24));
                    label->SetDropShadow(static_cast<int>(0xDEADBEEFu));
                }
                break;
            case Kind::kPlay:
                // Must come before Play: once the handle is overwritten, the earlier animation
                // could no longer be stopped through its slot.
                ViewAnimations::Stop(view, &anim);
                anim = ViewAnimations::Play(view, step.text.c_str());
                break;
            case Kind::kStop:
                ViewAnimations::Stop(view, &anim);
                break;
            case Kind::kPlayFree:
                // The returned handle is dropped, so Ended will not recognise this animation.
                ViewAnimations::Play(view, step.text.c_str());
                break;
            case Kind::kPlaceStayBanner:
                if (view != nullptr) {
                    Dodov::Control* group = view->GetControl("BannerGRP");
                    Dodov::Control* place = view->GetControl("StayBannerGRP");
                    if (group != nullptr && place != nullptr) {
                        group->SetPosition(place->GetPosition());
                    }
                }
                break;
            case Kind::kOpenInterrupt:
                mInterruptView = UIHandler::GetViewByName(kInterruptView, mScene);
                if (mInterruptView == nullptr) {
                    // Without the view no animation would ever end, so the end is reported here.
                    // The overlay answers with kCloseInterrupt, which finds mInterruptView null
                    // and does nothing, so the recursion stops there and the next challenger can
                    // try again.
                    Run(overlay->AnimationEnded(Slot::kInterrupt), overlay);
                    break;
                }
                // Listening starts before activation, so nothing the view reports while opening is
                // missed.
                mListen(mInterruptView, true);
                mScene->ActivateView(kInterruptView);
                mInterruptView->mDrawPass = 1;
                anim = -1;
                break;
            case Kind::kCloseInterrupt:
                if (mInterruptView != nullptr) {
                    // The listener is removed while the pointer is still held, before the view is
                    // deactivated.
                    mListen(mInterruptView, false);
                    mScene->DeactivateView(kInterruptView);
                    mInterruptView = nullptr;
                }
                break;
            case Kind::kReloadFonts:
                if (mScene != nullptr && mView != nullptr) {
                    mScene->ReloadFonts();
                }
                break;
        }
    }
}
