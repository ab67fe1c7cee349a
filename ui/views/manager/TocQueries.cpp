/*
 * Answers each table-of-contents question as a game without a scene would, so callers can ask
 * without first checking that a scene exists.
 */
#include "ui/views/manager/TocQueries.h"

namespace {

// Needed because the base's destructor is protected, so a static TocQueries could not itself be
// declared.
class NoTocAnswers final : public TocQueries {};

}  // namespace

bool TocQueries::StartChallenge(const ChallengeData&) {
    return false;
}

std::shared_ptr<StoryModeHelper> TocQueries::StoryHelper() {
    return nullptr;
}

bool TocQueries::BeginExtraStory(const std::string&, int) {
    return false;
}

void TocQueries::StartTocFight(const std::string&, int) {}

// Both outputs are written although nothing is taken; 2 is neither cleared (0) nor failed (1).
bool TocQueries::TakeLastChallengeResult(int* index, int* result) {
    *index = -1;
    *result = 2;
    return false;
}

std::string TocQueries::ExtrasProgress(const std::string&) const {
    return std::string();
}

void TocQueries::SetExtrasProgress(const std::string&, const std::string&) {}

void TocQueries::SaveExtrasProgress() {}

std::string TocQueries::ChallengeBeatenFlags() const {
    return std::string();
}

void TocQueries::SaveChallengeBeatenFlags(const std::string&) {}

TocQueries& TocQueries::None() {
    static NoTocAnswers none;
    return none;
}
