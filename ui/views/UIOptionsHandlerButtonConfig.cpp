// The button configuration screen's capture prompt: the overlay view "QuicksetControls" of the
// options scene, with a title label and intro and outro animations per player menu.
#include "include_Z/Controls/ButtonConfigStorage.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/View.h"
#include "ui/views/ButtonConfigNames.h"
#include "ui/views/UIOptionsHandler.h"

// mQuickset is set only for the button configuration kind, and only if the scene has the view;
// otherwise the overlay calls do nothing.
void UIOptionsHandler::PlayOverlayAnimation(const std::string& name) {
    if (mQuickset != nullptr) {
        mQuickset->PlayAnimation(name.c_str(), 0, 0, false, false, Dodov::RemapDataPtr(),
                                 VectorMath::Matrix4());
    }
}

void UIOptionsHandler::UseOneMenuPromptLayout() {
    if (mQuickset == nullptr) {
        return;
    }
    // Moves the first player's panel to a fixed place and hides its fade. Nothing here puts them
    // back.
    if (Dodov::Control* panel = mQuickset->GetControl("P1_Menu")) {
        panel->SetPosition(VectorMath::Vector2{426.0f, 229.0f});
    }
    if (Dodov::Control* fade = mQuickset->GetControl("P1_BGFade")) {
        fade->mEnabled = false;
    }
}

void UIOptionsHandler::SetOverlayLabel(const std::string& name, const std::string& text,
                                       bool localise, uint32_t colour) {
    auto* label = mQuickset != nullptr
                      ? dynamic_cast<Dodov::Label*>(mQuickset->GetControl(name.c_str()))
                      : nullptr;
    if (label == nullptr) {
        return;
    }
    // Localised text is passed as a key through SetText, other text is shown as given. The colour
    // applies to both.
    if (localise) {
        label->SetText(text.c_str());
    } else {
        label->SetRawText(text.c_str(), false);
    }
    label->SetColor(colour);
}

void UIOptionsHandler::PlayRefusedSound() {
    PlayMenuSound("MenuSelectEnd");
}

void UIOptionsHandler::CopyLabelToClipboard(const std::string& label, const std::string& suffix) {
    if (!CopiesImportantText() || mQuickset == nullptr) {
        return;
    }
    // Copies what the label holds at this moment, so its text must be set before this call. The
    // suffix goes only to the clipboard, not to the screen.
    auto* control = dynamic_cast<Dodov::Label*>(mQuickset->GetControl(label.c_str()));
    if (control != nullptr) {
        CopyToClipboard(std::string(control->GetText().CStr()) + suffix);
    }
}

void UIOptionsHandler::BindingsChanged(int menu, int player) {
    // The menu is updated before its displayed entries are reset, so the reset comes after the new
    // bindings are in.
    mButtonConfig.updateMenu(menu, player);
    mEngine.ResetDisplayedMenuSetEntries(menu);
}
