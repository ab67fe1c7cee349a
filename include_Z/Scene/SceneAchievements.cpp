// The scene's calls into the achievement checks outside the fight frame's own (CheckTags,
// CheckBurst, CheckHits): the match load's, the knock-outs', the match end's. None runs in a frame
// a rollback re-simulates, so a grant or a counter never counts twice.
#include <array>
#include <string>
#include <vector>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Modes/AchieveTrophyManager.h"
#include "include_Z/Scene/Scene.h"
#include "system/DJB2Hash.h"
#include "ui/views/manager/UIMessageData.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

// Characters with no file are skipped, so an entry's position is not its real index. With three
// characters and no file for index 1, the second entry describes character 2 and carries that
// character's display index.
void Scene::SetAchievementRoster() {
    std::vector<AchieveTrophyManager::RosterEntry> roster;
    for (int i = 0; i < mCharSelect.GetNumCharacters(); ++i) {
        const CharSelect::SelectData* c = mCharSelect.GetCharacterFileFromCharacterIndex(i);
        if (c != nullptr) {
            roster.push_back(
                {c->mListName, mCharSelect.GetDisplayIndexFromRealIndex(i), c->mSelectable});
        }
    }
    AchieveTrophyManager::SetRoster(roster);
}

// Conditions, save variables and roster are handed over before the first check, so the checks that
// follow run against this match's setup.
void Scene::CheckMatchLoadAchievements() {
    if (IsUpdateRollback()) {
        return;
    }
    SetAchievementConditions();
    AchieveTrophyManager::InitSaveVars();
    SetAchievementRoster();
    const int sizes[2] = {mTeamSizes[0], mTeamSizes[1]};
    AchieveTrophyManager::CheckTeamSize(sizes);
    for (int slot = 0; slot < kNumSlots; ++slot) {
        const MatchSlot& match = mMatchSlots[static_cast<size_t>(slot)];
        if (mCharacterSpriteData[static_cast<size_t>(slot)] == nullptr) {
            continue;
        }
        // The sprite data's own name stands in when the match slot has none; the null test above
        // must stay ahead of this dereference.
        const std::string name =
            match.characterName.empty()
                ? mCharacterSpriteData[static_cast<size_t>(slot)]->getNameString()
                : match.characterName;
        // Slots 0 to 2 give side 1 and slots 3 to 5 give side 2: for slot 4, 4 / 3 + 1 = 2.
        const int side = slot / 3 + 1;
        AchieveTrophyManager::CheckAssistSelection(name, match.assist, side);
        // Colours are counted from 1; a character's palettes from 0.
        AchieveTrophyManager::CheckPaletteSelection(name, match.colour - 1, side);
    }
    // Skipped only when both hold: a lobby player who is not spectating still gets these unlocks.
    if (!(IsInLobby() && IsOnlineSpectating())) {
        AchieveTrophyManager::UnlockTrophy(3);
        AchieveTrophyManager::UnlockTrophy(13);
    }
}

void Scene::CheckKnockOutAchievements(int slot) {
    const ZSprite* down = GetCharacter(slot);
    if (down == nullptr || IsUpdateRollback()) {
        return;
    }
    // Empty slots keep their default entry, so index and slot number stay equal. The array's size
    // must cover kNumSlots.
    std::array<AchieveTrophyManager::SlotCombo, 6> combos{};
    for (int k = 0; k < kNumSlots; ++k) {
        if (const ZSprite* c = GetCharacter(k)) {
            combos[static_cast<size_t>(k)] = {true, c->mComboId, c->mComboHits};
        }
    }
    AchieveTrophyManager::CheckHappyBirthdayOf(combos, slot);
    const ZSprite* leader = down->GetLeader();
    // The combo check above runs for any character knocked out; the rest is for a leader, or one
    // with no leader set.
    if (leader != nullptr && leader != down) {
        return;
    }
    const ZSprite* attacker = down->GetAttacker();
    if (attacker == nullptr) {
        return;
    }
    static const uint32_t kHornblast = DJB2Hash("Hornblast");
    bool sideAllDown = true;
    // Integer division rounds down to the side's first slot: slot 5 gives 5 / 3 * 3 = 3, so the
    // loop covers 3 to 5.
    const int first = slot / 3 * 3;
    for (int k = first; k < first + 3; ++k) {
        const ZSprite* mate = GetCharacter(k);
        // An absent mate counts as down. The loop includes the fallen character too, so its life
        // must already be at zero or below for the side to count as beaten.
        sideAllDown = sideAllDown && (mate == nullptr || mate->Slot(LIFEBAR) <= 0.0f);
    }
    AchieveTrophyManager::CheckRuziveCountOf(attacker->CurrentStateHasTag(kHornblast),
                                             attacker->SlotInt(PLAYERNUM), sideAllDown);
}

void Scene::CheckSuperFinishAchievement(const ZSprite* loser) {
    if (loser == nullptr || IsUpdateRollback()) {
        return;
    }
    // Only the knock-out that decides the match counts.
    const size_t winnerSide = loser->SlotInt(PLAYERNUM) == 1 ? 1 : 0;
    // The win must already be in mRoundsWon when this runs: with two rounds needed and a count
    // still at 1, the deciding knock-out would be turned away.
    if (mFight.mRoundsWon[winnerSide] < mRoundsToWin) {
        return;
    }
    const ZSprite* finisher = loser->GetThrower();
    if (finisher == nullptr) {
        finisher = loser->GetAttacker();
    }
    // Credit goes to the finisher's leader, so the name passed on is the leader's even if another
    // character landed the finish. Without a leader the finisher keeps it.
    if (finisher != nullptr && finisher->GetLeader() != nullptr) {
        finisher = finisher->GetLeader();
    }
    if (finisher != nullptr) {
        AchieveTrophyManager::OpponentSuperedToDeath(
            finisher->mSlots.GetAsHashCurrentValueOf(MYNAME));
    }
}

void Scene::CheckMatchWonAchievements(int winner) {
    if (winner < 0 || winner > 1 || IsUpdateRollback()) {
        return;
    }
    // Side 0 maps to number 0 and side 1 to 3, the first of each side's three.
    const ZSprite* point = GetPlayerByNum(winner * 3);
    if (point == nullptr) {
        return;
    }
    static const uint32_t kAutograph = DJB2Hash("Autograph");
    SetAchievementConditions();
    AchieveTrophyManager::CheckRirurFanClubTrophyOf(point->mSlots.GetAsHashCurrentValueOf(MYNAME),
                                                    point->CurrentStateHasTag(kAutograph),
                                                    mTeamSizes[static_cast<size_t>(winner)]);
}
