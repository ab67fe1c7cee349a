#include "include_Z/Scene/SceneRandomPicks.h"

#include <algorithm>
#include <cstddef>
#include <functional>

#include "include_Z/Scene/Scene.h"
#include "system/LogManager.h"
#include "system/ZRNG.h"

#include "morvane/poison_clock.h"

namespace {

// Draws are repeated while they hit a refused value. Past this many, the first allowed value from
// the last draw onwards is taken, so a pick ends even with one allowed value among many.
constexpr int kMaxDraws = 1024;

ZRNG gGlobalRNGForOfflineThings;

// An index in 0..n-1 (n > 0).
int Draw(ZRNG& rng, int n) {
    return std::clamp(rng.IRange(0, n), 0, n - 1);
}

// A draw in 0..n-1 that `allowed` accepts; the caller has made sure one exists.
int DrawAllowed(ZRNG& rng, int n, const std::function<bool(int)>& allowed) {
    int value = Draw(rng, n);
    for (int draws = 1; !allowed(value); ++draws) {
        if (draws >= kMaxDraws) {
            while (!allowed(value)) {
                value = (value + 1) % n;
            }
            break;
        }
        value = Draw(rng, n);
    }
    return value;
}

bool AnyAllowed(int n, const std::function<bool(int)>& allowed) {
    for (int i = 0; i < n; ++i) {
        if (allowed(i)) {
            return true;
        }
    }
    return false;
}

bool IsSlotInRange(int side, int slot) {
    return side >= 0 && side < CharSelect::kNumSides && slot >= 0 &&
           slot < CharSelect::kSlotsPerSide;
}

}  // namespace

ZRNG& SceneRandomPicks::GetGlobalRNGForOfflineThings() {
    return gGlobalRNGForOfflineThings;
}

void SceneRandomPicks::MakeRandomCharacter(CharSelect::InfoStruct (*teams)[3], int& side, int& slot,
                                           int& characterIndex) {
    characterIndex = -1;
    const int count = mScene->mCharSelect.GetNumCharacters();
    if (teams == nullptr || !IsSlotInRange(side, slot) || count == 0) {
        return;
    }
    const bool beta = mScene->mCharSelect.GetSceneLinks().betaMode;
    const CharSelect::InfoStruct* team = teams[side];
    const auto allowed = [&](int i) {
        const CharSelect::SelectData& c =
            *mScene->mCharSelect.GetCharacterFileFromCharacterIndex(i);
        if (!c.mShown || (c.mBetaOnly && !beta)) {
            return false;
        }
        return std::none_of(team, team + CharSelect::kSlotsPerSide,
                            [i](const CharSelect::InfoStruct& other) {
                                return other.mState != 0 && other.mCharacterIndex == i;
                            });
    };
    if (!AnyAllowed(count, allowed)) {
        gLogManager.Log(
            "SceneRandomPicks::MakeRandomCharacter: no free character for side %d slot %d\n", side,
            slot);
        return;
    }
    ZRNG& rng = GetGlobalRNGForOfflineThings();
    const int index = DrawAllowed(rng, count, allowed);

    CharSelect::InfoStruct& record = teams[side][slot];
    const CharSelect::SelectData& character =
        *mScene->mCharSelect.GetCharacterFileFromCharacterIndex(index);
    characterIndex = index;
    record.mCharacterFile = &character;
    record.mCharacterIndex = index;
    record.mAssistIndex = -1;
    record.mAssistValue = 0;
    if (!character.mValues.empty()) {
        const int entry = Draw(rng, static_cast<int>(character.mValues.size()));
        const size_t assist = character.mValues[static_cast<size_t>(entry)];
        // The list comes from the character file: an entry past the assists means no assist.
        if (assist < character.mAssists.size()) {
            record.mAssistIndex = static_cast<int>(assist);
            record.mAssistValue = character.mAssists[assist].mValue;
        } else {
            gLogManager.Log(
                "SceneRandomPicks::MakeRandomCharacter: %s lists assist %zu of %zu; no assist\n",
                character.mListName.c_str(), assist, character.mAssists.size());
        }
    }
    PickRandomCharacterColor(teams, side, slot);
    record.mState = 8;
}

void SceneRandomPicks::PickRandomCharacterColor(CharSelect::InfoStruct (*teams)[3], int& side,
                                                int& slot) {
    if (teams == nullptr || !IsSlotInRange(side, slot)) {
        return;
    }
    CharSelect::InfoStruct& record = teams[side][slot];
    const int character = record.mCharacterIndex;
    if (!mScene->mCharSelect.IsValidCharacterIndex(character)) {
        return;
    }
    const int n = mScene->mCharSelect.GetNumPermittedColorChoices(character);
    // The scene's own records are the ones the other sides have settled on.
    const auto free = [&](int r) {
        for (int otherSide = 0; otherSide < CharSelect::kNumSides; ++otherSide) {
            if (otherSide == side) {
                continue;
            }
            for (int position = 0; position < CharSelect::kSlotsPerSide; ++position) {
                const CharSelect::InfoStruct& other =
                    *mScene->mCharSelect.GetInfo(otherSide, position);
                if (other.mState >= 5 && other.mCharacterIndex == character &&
                    other.mColor == r + 1) {
                    return false;
                }
            }
        }
        return true;
    };
    ZRNG& rng = GetGlobalRNGForOfflineThings();
    // With every colour taken the first draw stands: a clash beats no colour at all.
    const int r = AnyAllowed(n, free) ? DrawAllowed(rng, n, free) : Draw(rng, n);
    record.mColor = std::clamp(r + 1, 1, n);
}
