/*
 * Gives every virtual question of CharSelectQueries a neutral answer (null, false, an empty string
 * or no action), so an implementation overrides only what it can serve.
 */
#include "ui/views/manager/CharSelectQueries.h"

namespace {

// The base's protected destructor rules out a static object of the base itself, so this empty
// class supplies one.
class NoCharSelectAnswers final : public CharSelectQueries {};

}  // namespace

CharSelect* CharSelectQueries::TeamSlotsToFill() {
    return nullptr;
}

WorldList* CharSelectQueries::StageToChoose() {
    return nullptr;
}

bool CharSelectQueries::StagePreset() const {
    return false;
}

bool CharSelectQueries::TournamentMode() const {
    return false;
}

bool CharSelectQueries::LocalIsPlayer2() const {
    return false;
}

bool CharSelectQueries::RankedBlindPick() const {
    return false;
}

void CharSelectQueries::FillComputerTeam() {}

bool CharSelectQueries::KeepRunTeam() {
    return false;
}

bool CharSelectQueries::ChallengeLoaded() const {
    return false;
}

bool CharSelectQueries::ChallengeRestarted() const {
    return false;
}

void CharSelectQueries::ResetGamesWon() {}

void CharSelectQueries::StartInputRecording() {}

void CharSelectQueries::PlayAnnouncerOnChannel(const std::string&, const std::string&, int, int) {}

const CharSelect* CharSelectQueries::SelectionShown() const {
    return nullptr;
}

const WorldList* CharSelectQueries::StagesShown() const {
    return nullptr;
}

std::string CharSelectQueries::SaveFileValue(const std::string&) const {
    return std::string();
}

bool CharSelectQueries::SaveOptionsToFile(const OptionsContainer&) {
    return false;
}

// Built at the first call and shared by all later callers; it has no data members, so no caller
// can change what another sees.
CharSelectQueries& CharSelectQueries::None() {
    static NoCharSelectAnswers none;
    return none;
}
