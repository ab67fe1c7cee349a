/*
 * Reaches one of three option containers through virtual getters and layers key-driven reads,
 * writes and saves on top. A helper first calls Options, which picks the getter for the set, and
 * then hands the container to the option or save functions. A null container ends the call with a
 * fallback, -1, false or no effect. A derived class that overrides the getters therefore gets
 * working helpers over its own data.
 */
#include "ui/views/manager/OptionsQueries.h"

#include "system/ButtonConfigSaveData.h"
#include "system/GameOptions.h"
#include "system/SaveData.h"
#include "system/VideoSettingsSaveData.h"

namespace {

// Inherits the base answers unchanged. Its own destructor is public, whereas the base's is
// protected.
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

// The getters are virtual, so a scene's override decides the container even though Options itself
// is not virtual.
OptionsContainer* OptionsQueries::Options(OptionSet set) {
    switch (set) {
        case OptionSet::Game:
            return GameOptions();
        case OptionSet::Buttons:
            return ButtonConfig();
        case OptionSet::Video:
            return VideoSettings();
    }
    // Reached only by a value outside the enumerators; callers then treat it as a set without a
    // container.
    return nullptr;
}

std::string OptionsQueries::OptionText(OptionSet set, const std::string& key,
                                       const std::string& fallback) {
    const OptionsContainer* options = Options(set);
    // Before the :: the compiler ignores functions, so this names GameOptions from
    // system/GameOptions.h and not the member function GameOptions().
    return options != nullptr ? GameOptions::GetAsString(*options, key, fallback) : fallback;
}

int32_t OptionsQueries::OptionNumber(OptionSet set, const std::string& key) {
    const OptionsContainer* options = Options(set);
    return options != nullptr ? GameOptions::GetAsInt(*options, key) : -1;
}

void OptionsQueries::SetOption(OptionSet set, const std::string& key, const std::string& text) {
    if (OptionsContainer* options = Options(set)) {
        GameOptions::Set(options, key, text);
    }
}

bool OptionsQueries::CheckAndResetOption(OptionSet set, const std::string& key,
                                         const std::string& expected,
                                         const std::string& replacement) {
    OptionsContainer* options = Options(set);
    // The null test must come first: it keeps CheckAndReset from being called without a container.
    return options != nullptr && GameOptions::CheckAndReset(options, key, expected, replacement);
}

bool OptionsQueries::SaveOptions(OptionSet set) {
    const OptionsContainer* options = Options(set);
    if (options == nullptr) {
        return false;
    }
    // Each set has its own save object, so a new OptionSet needs a case here as well as in
    // Options.
    switch (set) {
        case OptionSet::Game:
            return theSaveData.SaveOptionsContainer(*options);
        case OptionSet::Buttons:
            return theButtonConfigSaveData.SaveOptionsContainer(*options);
        case OptionSet::Video:
            return theVideoSettingsSaveData.SaveOptionsContainer(*options);
    }
    return false;
}

std::string OptionsQueries::GameOptionText(const std::string& key, const std::string& fallback) {
    return OptionText(OptionSet::Game, key, fallback);
}

void OptionsQueries::SetGameOption(const std::string& key, const std::string& text) {
    SetOption(OptionSet::Game, key, text);
}

bool OptionsQueries::CheckAndResetGameOption(const std::string& key, const std::string& expected,
                                             const std::string& replacement) {
    return CheckAndResetOption(OptionSet::Game, key, expected, replacement);
}

bool OptionsQueries::SaveGameOptions() {
    return SaveOptions(OptionSet::Game);
}

OptionsQueries& OptionsQueries::None() {
    static NoOptionsAnswers none;
    return none;
}
