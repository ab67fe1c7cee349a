#include "ui/views/UIPlatformOverlayHandler.h"

#include <cstdio>
#include <string>

#include "include_Z/Character/ZInput.h"
#include "platform/PlatformOverlay.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/UIMessageData.h"
#include "ui/views/UISceneQueries.h"
#include "ui/views/UIScreenContext.h"
#include "ui/views/VantorelleUI.h"

namespace {

constexpr int kBackButton = 13;
constexpr int32_t kDrawLast = 1000;
constexpr uint32_t kLit = 0xFFFFFFFFu;
constexpr uint32_t kDim = 0xFF8898A8u;

Dodov::Label* LabelOf(Dodov::View* view, const std::string& name) {
    return view != nullptr ? dynamic_cast<Dodov::Label*>(view->GetControl(name.c_str())) : nullptr;
}

}  // namespace

UIPlatformOverlayHandler::UIPlatformOverlayHandler(const UIScreenContext& context,
                                                   Dodov::View* view)
    : UIHandler(context, view) {
    mName = "PlatformOverlay";
}

void UIPlatformOverlayHandler::Init() {
    LoadScene(kSceneFile, kViewName, kDrawLast);
}

void UIPlatformOverlayHandler::OnSceneReady(Dodov::Scene& scene, Dodov::View& view) {
    if (mView != nullptr) {
        return;
    }
    mView = &view;
    scene.ActivateView(kViewName);
    mView->mDrawPass = 1;
    UIHandler::Init();
    mSceneReady = true;
}

const char* UIPlatformOverlayHandler::StateText(const PlatformOverlayPage& page, int row,
                                                char* buffer, int size) {
    const PlatformOverlayPage::Row& r = page.rows.at(static_cast<size_t>(row));
    switch (page.kind) {
        case PlatformOverlayPage::Kind::kAchievements:
            if (r.goal > 0) {
                std::snprintf(buffer, static_cast<size_t>(size), "Locked  %d/%d", r.progress,
                              r.goal);
                return buffer;
            }
            // The count line under the list has no state.
            return r.lit ? "Unlocked" : r.text.compare(0, 3, "...") == 0 ? "" : "Locked";
        case PlatformOverlayPage::Kind::kInvite:
            return r.lit ? "Online" : "";
        default:
            return "";
    }
}

void UIPlatformOverlayHandler::Show(const PlatformOverlayPage& page) {
    if (Dodov::Label* title = LabelOf(mView, "OverlayTitle")) {
        title->SetRawText(page.title.c_str(), true);
    }
    if (Dodov::Label* close = LabelOf(mView, "OverlayClose")) {
        close->SetRawText(page.closeHint.c_str(), true);
    }
    char buffer[32];
    for (int i = 0; i < kRows; ++i) {
        Dodov::Label* text = LabelOf(mView, "OverlayRow" + std::to_string(i + 1));
        Dodov::Label* state = LabelOf(mView, "OverlayState" + std::to_string(i + 1));
        const bool used = i < static_cast<int>(page.rows.size());
        if (text != nullptr) {
            text->SetRawText(used ? page.rows[static_cast<size_t>(i)].text.c_str() : "", true);
            text->SetColor(used && page.rows[static_cast<size_t>(i)].lit ? kLit : kDim);
        }
        if (state != nullptr) {
            state->SetRawText(used ? StateText(page, i, buffer, sizeof buffer) : "", true);
        }
    }
}

void UIPlatformOverlayHandler::Update(ZInput* input) {
    const PlatformOverlayPage* page = Context().Game().PlatformOverlayShown();
    if (page != nullptr && input != nullptr &&
        (input[0].GetButton(kBackButton) == ZInput::kPressed ||
         input[1].GetButton(kBackButton) == ZInput::kPressed)) {
        Context().Game().ClosePlatformOverlay();
        page = nullptr;
    }
    if (page == nullptr && !mLeaving) {
        mLeaving = true;
        Context().UI().ScheduleRemoveView(1, false);
    }
}

void UIPlatformOverlayHandler::UpdatePassive(ZInput* /*input*/) {
    // Drawn from the page while it is open, also under a screen pushed over it.
    const PlatformOverlayPage* page = Context().Game().PlatformOverlayShown();
    if (page != nullptr && mSceneReady) {
        Show(*page);
    }
}
