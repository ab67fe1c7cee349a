#include "ui/views/manager/OptionsQueries.h"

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

std::vector<OptionsQueries::SavedMenuStack>* OptionsQueries::SavedSubmenuStacks() {
    return nullptr;
}

OptionsQueries& OptionsQueries::None() {
    static NoOptionsAnswers none;
    return none;
}
