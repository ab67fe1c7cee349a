/*
 * Collects the choices of two players after a fight and reduces them to one outcome. Each player
 * has a cursor, holding the choice, and a flag saying it is made; Take changes them from a menu
 * word and may decide for the other player too, while the two Force functions set them directly.
 * Resolve and KeepsMusic only read this state. Resolve looks at the cursors and not at the flags,
 * so its answer is meaningful only once both choices are made.
 */
#include "include_Z/Modes/EndOfFightChoices.h"

#include "morvane/poison_clock.h"

namespace {

// A word's index is its choice number, so the order here must match the choice constants that Take
// compares against.
const char* const kWords[] = {"Again",         "ChangeCharacter", "ChangeStage", "PlayRecording",
                              "SaveRecording", "ToMain",          "ToLobby"};
constexpr int32_t kWordCount = static_cast<int32_t>(sizeof(kWords) / sizeof(kWords[0]));

}  // namespace

std::string EndOfFightChoices::EoFChoiceNumToString(int32_t choice) {
    return choice >= 0 && choice < kWordCount ? kWords[choice] : "";
}

int32_t EndOfFightChoices::EoFStringToChoiceNum(const std::string& text) {
    for (int32_t i = 0; i < kWordCount; ++i) {
        if (text == kWords[i]) {
            return i;
        }
    }
    return kNone;
}

void EndOfFightChoices::Reset() {
    // Cursor 0 is the number of the first word, "Again".
    mCursor = {{0, 0}};
    mMade = {{false, false}};
    mLobbyRestart = false;
}

EndOfFightChoices::Effects EndOfFightChoices::Take(int player, const std::string& word,
                                                   const Facts& facts) {
    Effects effects;
    if (player < 0 || player > 1) {
        return effects;
    }
    const size_t i = static_cast<size_t>(player);
    const size_t other = 1 - i;
    // A made choice is locked; only "Reopened" gets past, and it normally ends in the default
    // case, which unlocks it.
    if (mMade[i] && word != "Reopened") {
        return effects;
    }
    // After a lobby restart the cursor stays put, so even "Reopened" runs the switch with the old
    // choice and leaves it made.
    if (!mLobbyRestart) {
        mCursor[i] = EoFStringToChoiceNum(word);
    }
    // Follows the word lookup so that it can override it, but "Again" below still wins over it.
    if (facts.tournamentPadLost) {
        mCursor[i] = kToMain;
    }
    if (word == "Again") {
        mCursor[i] = kAgain;
        mMade[i] = true;
    } else {
        switch (mCursor[i]) {
            case kAgain:
            case kChangeCharacter:
            case kChangeStage:
            case kPlayRecording:
                mMade[i] = true;
                break;
            case kSaveRecording:
                // The save is only requested through the effects; the choice itself then counts as
                // "Again".
                effects.saveReplay = facts.canSaveReplay;
                mCursor[i] = kAgain;
                mMade[i] = true;
                break;
            case kToMain:
                mMade[i] = true;
                // The other player's choice is settled as well, yet Resolve still sees this player
                // leaving and refuses the rematch.
                mCursor[other] = kAgain;
                mMade[other] = true;
                break;
            case kToLobby:
                mMade[i] = true;
                mCursor[other] = kToLobby;
                mMade[other] = true;
                mLobbyRestart = true;
                break;
            default:
                // "Reopened", "Nothing" and unknown words: not chosen (again) yet.
                mMade[i] = false;
                break;
        }
    }
    // One choice serves both players here, but a choice the other has already made is not
    // overwritten.
    if (!facts.eachPlayerChooses && mMade[i] && !mMade[other]) {
        mCursor[other] = mCursor[i];
        mMade[other] = true;
    }
    return effects;
}

// Skips the lock and the knock-on effects of Take: the other player's choice stays untouched.
void EndOfFightChoices::Force(int player, int32_t choice) {
    if (player < 0 || player > 1) {
        return;
    }
    mCursor[static_cast<size_t>(player)] = choice;
    mMade[static_cast<size_t>(player)] = true;
}

EndOfFightChoices::Shortcut EndOfFightChoices::QuitShortcut(const std::array<bool, 2>& open,
                                                            int numInLobby, bool opponent,
                                                            bool quarters) {
    Shortcut s;
    for (size_t p = 0; p < 2 && !s.bothToLobby; ++p) {
        if (!open[p]) {
            continue;
        }
        // In a lobby of two with an opponent, a player leaves alone, except player 0 when quarters
        // is set. In any other lobby one open entry sends both, and the loop ends.
        const bool pair = numInLobby == 2 && opponent && (p == 1 || !quarters);
        if (pair) {
            s.words[p] = "ToLobby";
        } else if (numInLobby > 0) {
            s.words = {{"ToLobby", "ToLobby"}};
            s.bothToLobby = true;
        } else {
            s.words[p] = "ToMain";
        }
    }
    return s;
}

const char* EndOfFightChoices::RestartMenu(bool trials, int numInLobby, bool opponent,
                                           bool quarters) {
    // Three in the lobby give no menu; two with an opponent and no quarters continue to the
    // choices below.
    if (numInLobby > 0 && !(numInLobby == 2 && opponent && !quarters)) {
        return "";
    }
    if (trials) {
        return "TrainingRestart";
    }
    return numInLobby > 0 ? "LobbyRestart" : "QuickRestart";
}

void EndOfFightChoices::ForceLobbyRestart() {
    mCursor = {{kToLobby, kToLobby}};
    mMade = {{true, true}};
    mLobbyRestart = true;
}

EndOfFightChoices::Result EndOfFightChoices::Resolve() const {
    const int32_t c0 = mCursor[0];
    const int32_t c1 = mCursor[1];
    const auto leaves = [](int32_t c) { return c == kToMain || c == kToLobby; };
    Result r;
    // Player 0's leaving choice is the result; otherwise it is the lobby, with a rematch only if
    // player 1 is not leaving.
    if (mLobbyRestart) {
        if (leaves(c0)) {
            r.result = static_cast<EoFChoice>(c0);
            r.rematch = false;
        } else {
            r.result = kToLobby;
            r.rematch = !leaves(c1);
        }
        return r;
    }
    const auto either = [c0, c1](int32_t c) { return c0 == c || c1 == c; };
    // Order is priority: a stage change beats a recording, which beats "Again". Leaving for the
    // main menu also reports a character change, so callers need rematch to tell the two apart.
    if (either(kToMain) || either(kChangeCharacter) || either(kChangeStage)) {
        r.result = kChangeCharacter;
    } else if (either(kPlayRecording)) {
        r.result = kPlayRecording;
    } else {
        r.result = kAgain;
    }
    r.rematch = !leaves(c0) && !leaves(c1);
    return r;
}

bool EndOfFightChoices::KeepsMusic(bool randomStage) const {
    if (randomStage) {
        return false;
    }
    for (size_t i = 0; i < 2; ++i) {
        // A player who has not chosen yet does not stop the music.
        if (mMade[i] && mCursor[i] != kAgain) {
            return false;
        }
    }
    return true;
}
