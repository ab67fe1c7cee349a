#include "include_Z/Modes/TypingOfTheVants.h"

#include "morvane/poison_clock.h"

namespace {

constexpr int kSceneFight = 4;
constexpr int kMatchRunning = 7;

TypingOfTheVants::SceneQueries* gQueries = nullptr;

}  // namespace

void TypingOfTheVants::Install(SceneQueries* queries) {
    gQueries = queries;
}

TypingOfTheVants* TypingOfTheVants::GetInstance() {
    // Holds no resource, so its destruction at exit changes nothing a late caller could see.
    static TypingOfTheVants instance;
    return &instance;
}

bool TypingOfTheVants::IsEnabled() const {
    const SceneQueries* q = gQueries;
    return q != nullptr && q->IsSwitchOn() && q->HasScene() && !q->IsOnlineMatch() &&
           !q->HasTrainingOptions() && q->GetSceneState() == kSceneFight &&
           q->GetMatchState() == kMatchRunning && !q->IsPaused();
}

bool TypingOfTheVants::IsEnteringAWord() const {
    return IsEnabled() && mCurrentWord != nullptr && mTickPeriod > 0;
}

void TypingOfTheVants::StartWord(const std::string* word) {
    mCurrentWord = word;
    mTickPeriod = word != nullptr ? kRunningTickPeriod : 0;
    mTickCounter = 0;
}

void TypingOfTheVants::StopWordTimer() {
    mTickPeriod = 0;
}

void TypingOfTheVants::Restart() {
    mCurrentWord = nullptr;
    mTickPeriod = 0;
    mTickCounter = 0;
    mActiveFrames = 0;
}

void TypingOfTheVants::Update(bool& advance) {
    if (!IsEnabled()) {
        return;
    }
    ++mActiveFrames;
    if (mCurrentWord != nullptr && mTickPeriod > 0) {
        ++mTickCounter;
        advance = mTickCounter % mTickPeriod == 0;
    }
}
