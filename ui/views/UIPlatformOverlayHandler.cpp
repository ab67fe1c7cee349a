/*
 * Shows the page the platform queries currently hold as a titled list of rows with a state text
 * beside each, in a scene of its own. Loading starts in Init, but the view is taken over only in
 * OnSceneReady, and drawing waits for that. The page is fetched anew on each update and not kept
 * here: UpdatePassive draws it, while Update closes it on the back button and removes the screen
 * once no page is left. Deinit hands the scene back.
 */
#include "ui/views/UIPlatformOverlayHandler.h"

#include <string>
#include <vector>

#include "include_Z/Character/ZInput.h"
#include "platform/PlatformOverlay.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/manager/PlatformQueries.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIScreenContext.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr int kBackButton = 13;
constexpr int32_t kDrawLast = 1000;
constexpr uint32_t kLit = 0xFFFFFFFFu;
constexpr uint32_t kDim = 0xFF8898A8u;

// Null covers a missing view, a missing control and a control that is not a label, and ShowText
// accepts it, so a scene may lack some of the labels.
Dodov::Label* LabelOf(Dodov::View* view, const std::string& name) {
    return view != nullptr ? dynamic_cast<Dodov::Label*>(view->GetControl(name.c_str())) : nullptr;
}

// A key is looked up in the scene's localisation (with its values), a name shown as given.
void ShowText(Dodov::Label* label, const PlatformOverlayText& text) {
    if (label == nullptr) {
        return;
    }
    // An empty text takes the raw path too, which is how unused rows and absent states are
    // blanked.
    if (text.literal || text.key.empty()) {
        label->SetRawText(text.key.c_str(), true);
        return;
    }
    std::string key = text.key;
    std::vector<std::string> values = text.args;
    std::vector<char*> argv;
    for (std::string& value : values) {
        // The pointers lead into the copied strings, so the copies must neither change nor go out
        // of scope before the call below.
        argv.push_back(&value[0]);
    }
    label->SetFormattedText(&key[0], static_cast<int>(argv.size()), argv.data());
}

}  // namespace

UIPlatformOverlayHandler::UIPlatformOverlayHandler(const UIScreenContext& context,
                                                   Dodov::View* view, PlatformQueries& platform)
    : UIHandler(context, view), mPlatform(platform) {
    mName = "PlatformOverlay";
}

void UIPlatformOverlayHandler::Init() {
    LoadScene(kSceneFile, kViewName, kDrawLast);
}

void UIPlatformOverlayHandler::OnSceneReady(Dodov::Scene& scene, Dodov::View& view) {
    // A second ready call is ignored, so the view is activated once until Deinit clears the
    // pointer.
    if (mView != nullptr) {
        return;
    }
    mView = &view;
    mScene = &scene;
    scene.ActivateView(kViewName);
    mView->mDrawPass = 1;
    // The base set-up waits until here instead of running in Init, because there is no view before
    // the scene is ready.
    UIHandler::Init();
    mSceneReady = true;
}

void UIPlatformOverlayHandler::Deinit() {
    UIHandler::Deinit();
    // Without a scene there is nothing to undo, so a repeated call runs only the base part. The
    // view is reset while its pointer is still held, and both pointers are cleared before the
    // scene is released.
    if (mScene != nullptr) {
        mView->mDrawPass = 0;
        mScene->DeactivateView(kViewName);
        mScene = nullptr;
        mView = nullptr;
        Context().UI().ReleaseScene(kSceneFile);
    }
}

PlatformOverlayText UIPlatformOverlayHandler::StateText(const PlatformOverlayPage& page, int row) {
    const PlatformOverlayPage::Row& r = page.rows.at(static_cast<size_t>(row));
    switch (page.kind) {
        case PlatformOverlayPage::Kind::kAchievements:
            // A goal takes precedence over the lit flag: progress 3 of goal 10 gives the progress
            // text with "3" and "10", lit or not. Only rows without a goal read as locked or
            // unlocked.
            if (r.goal > 0) {
                return PlatformOverlayText::Key(
                    PlatformOverlay::kLockedProgress,
                    {std::to_string(r.progress), std::to_string(r.goal)});
            }
            // The count line under the list has no state.
            if (!r.text.literal && r.text.key == PlatformOverlay::kMoreLocked) {
                return {};
            }
            return PlatformOverlayText::Key(r.lit ? PlatformOverlay::kUnlocked
                                                  : PlatformOverlay::kLocked);
        case PlatformOverlayPage::Kind::kInvite:
            return r.lit ? PlatformOverlayText::Key(PlatformOverlay::kOnline)
                         : PlatformOverlayText{};
        default:
            return {};
    }
}

void UIPlatformOverlayHandler::Show(const PlatformOverlayPage& page) {
    ShowText(LabelOf(mView, "OverlayTitle"), page.title);
    ShowText(LabelOf(mView, "OverlayClose"), page.closeHint);
    // All rows are written each time, so a page of three clears what a longer one left in the
    // rest. The labels count from 1, hence i + 1.
    for (int i = 0; i < kRows; ++i) {
        Dodov::Label* text = LabelOf(mView, "OverlayRow" + std::to_string(i + 1));
        Dodov::Label* state = LabelOf(mView, "OverlayState" + std::to_string(i + 1));
        const bool used = i < static_cast<int>(page.rows.size());
        ShowText(text, used ? page.rows[static_cast<size_t>(i)].text : PlatformOverlayText{});
        if (text != nullptr) {
            text->SetColor(used && page.rows[static_cast<size_t>(i)].lit ? kLit : kDim);
        }
        ShowText(state, used ? StateText(page, i) : PlatformOverlayText{});
    }
}

void UIPlatformOverlayHandler::Update(ZInput* input) {
    const PlatformOverlayPage* page = mPlatform.PlatformOverlayShown();
    // Either of two players may close the page, so the input must point to an array of at least
    // two.
    if (page != nullptr && input != nullptr &&
        (input[0].GetButton(kBackButton) == ZInput::kPressed ||
         input[1].GetButton(kBackButton) == ZInput::kPressed)) {
        mPlatform.ClosePlatformOverlay();
        page = nullptr;
    }
    // Also reached when the page was closed elsewhere. The flag keeps later updates from
    // scheduling a second removal, which would count against another view.
    if (page == nullptr && !mLeaving) {
        mLeaving = true;
        Context().UI().ScheduleRemoveView(1, false);
    }
}

void UIPlatformOverlayHandler::UpdatePassive(ZInput* /*input*/) {
    // Drawn from the page while it is open, also under a screen pushed over it.
    const PlatformOverlayPage* page = mPlatform.PlatformOverlayShown();
    if (page != nullptr && mSceneReady) {
        Show(*page);
    }
}
