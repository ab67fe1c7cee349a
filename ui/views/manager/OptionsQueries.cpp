#include "ui/views/manager/OptionsQueries.h"

#include "system/GameOptions.h"
#include "system/SaveData.h"

namespace {

class NoOptionsAnswers final : public OptionsQueries {};

}  // namespace

OptionsContainer* OptionsQueries::GameOptions() {
    return nullptr;
}

OptionsContainer* OptionsQueries::ButtonConfig() {
    return nullptr;
}

OptionsContainer* OptionsQueries::VideoSettings() {
    return nullptr;
}

void OptionsQueries::ApplyGameOptionNow(const std::string&) {}

void OptionsQueries::ApplyAllGameOptions() {}

void OptionsQueries::ApplyNonInteractiveGameOptions() {}

bool OptionsQueries::RestoreDefaultOptions() {
    return false;
}

bool OptionsQueries::ApplyVideoSettings(int, int, int) {
    return false;
}

void OptionsQueries::UnlockPaletteCode() {}

void OptionsQueries::BeginPracticeTraining() {}

bool OptionsQueries::ApplyTrainingModeOptions() {
    return false;
}

bool OptionsQueries::PracticeTrainingRuns() const {
    return false;
}

void OptionsQueries::KeepPauseMenuStack(const SavedMenuStack&) {}

OptionsQueries::SavedMenuStack OptionsQueries::TakePauseMenuStack() {
    return {};
}

std::string OptionsQueries::GameOptionText(const std::string& key, const std::string& fallback) {
    const OptionsContainer* options = GameOptions();
    return options != nullptr ? GameOptions::GetAsString(*options, key, fallback) : fallback;
}

void OptionsQueries::SetGameOption(const std::string& key, const std::string& text) {
    if (OptionsContainer* options = GameOptions()) {
        GameOptions::Set(options, key, text);
    }
}

bool OptionsQueries::CheckAndResetGameOption(const std::string& key, const std::string& expected,
                                             const std::string& replacement) {
    OptionsContainer* options = GameOptions();
    return options != nullptr && GameOptions::CheckAndReset(options, key, expected, replacement);
}

bool OptionsQueries::SaveGameOptions() {
    const OptionsContainer* options = GameOptions();
    return options != nullptr && theSaveData.SaveOptionsContainer(*options);
}

OptionsQueries& OptionsQueries::None() {
    static NoOptionsAnswers none;
    return none;
}
