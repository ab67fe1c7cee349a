#pragma once
// The game side of achievements: the fight's checks that count progress toward them, the counters
// kept in the main save data, and the ids earned in this process. Static class: process-wide
// state, nothing constructs it. Nothing here changes the fight; the fight step skips the checks
// in frames a rollback re-simulates. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "include_Z/Character/SlotValueHolder.h"

class SpriteState;

// The fight checks (CheckTags, CheckBurst, CheckHits) with their counting conditions; the
// match-load checks (team sizes, assists, palettes); the match-end checks (two of a team knocked
// out by one combo, a super finish, the guest character's horn finishes, the fan-club
// challenge); the HUD's (combo quips, the combo counter's number) and the stage's (every
// eligible stage drawn at random); the counters' save keys, the ids earned, and the ids
// evaluated from the save data when asked for (0 every story of the roster, 1 the lessons, 3
// assists and team sizes, 13 palettes). A grant or a progress report reaches the platform back
// end through TrophyManager. The combo markers of the team check are not part of savestates:
// the scene runs the match-end checks only in frames a rollback does not re-simulate.
class AchieveTrophyManager final {
public:
    static constexpr int kNumTrophyFlags = 96;

    // What the counting conditions ask of the fight; the scene sets it before each frame's checks.
    struct FightConditions {
        int fightType = -1;
        bool replayPlayback = false;
        bool paused = false;
        bool onlineTraining = false;
        bool spectating = false;
        bool usingAI = false;
        int matchState = 0;
        bool online = false;
        // Online: this side hosts the room (counts side 1's characters, the peer side 2's).
        bool roomHost = false;
        // The frame is not drawn (the frame counters do not count it).
        bool frameSkipped = false;
        // Beta mode: the guest character's finishes do not count.
        bool betaMode = false;
        // A challenge is active, and its name.
        bool challengeActive = false;
        std::string challengeName;
    };

    // The counters of the fight checks, as stored under their save keys.
    struct Counters {
        int32_t numAirDashCancel = 0;
        int32_t numThrowSuccess = 0;
        int32_t numSoldierCall = 0;
        int64_t timeNoHead = 0;
        std::string dudeverItems;
        uint64_t extraDamageDone = 0;
        int64_t timeDuzovuvHold = 0;
        int64_t timeTraining = 0;
        int32_t numWispethOperas = 0;
        int32_t numDarazCounterhits = 0;
        int32_t numNelvraTagTeamed = 0;
        int32_t numRoboTallowExplode = 0;
        int32_t numBrassmoorParries = 0;
        int32_t numRevive = 0;
        int32_t numChange = 0;
        bool hasBursted = false;
        // The last palette-mark total reported (id 13).
        int32_t numPalEquip = 0;
        // Read and written back unchanged.
        int32_t numPoison = 0;
        // One flag per playable character whose super finished an opponent (SuperIndex).
        std::array<bool, 14> charactersSupered{};
        std::string comboQuips;
        int32_t comboQuipsUnlocked = 0;
    };
    static constexpr int kNumSupered = 14;
    // The place of a character's flag among charactersSupered (and its "CharsSupered%i" key) by
    // its name hash: 0..13 the playable characters, 14 the boss (no flag), -1 anyone else.
    static int SuperIndex(uint32_t nameHash);

    static void SetFightConditions(const FightConditions& conditions);
    // Loads the counters from the main save data (at match load); SetSaveVars writes them back
    // without saving the file.
    static void InitSaveVars();
    static void SetSaveVars();
    static const Counters& GetCounters();
    // Every counter and earned id as at the process's start.
    static void ResetAll();

    // The character-select list as the evaluated ids read it: each entry's name, its place on
    // the select screen (-1 when not shown) and whether it is selectable. The scene sets it.
    struct RosterEntry {
        std::string name;
        int shownAt = -1;
        bool selectable = false;
    };
    static void SetRoster(const std::vector<RosterEntry>& roster);

    // -1 is ignored; an id already earned in this process is not granted again. Ids 0, 1 and 3
    // are granted only when the save data shows their goal reached; 16 and 52-66 are sent every
    // time; an id without an achievement is logged.
    static void UnlockTrophy(int id);
    static bool GetTrophyAchieved(int id);
    // A progress report; dropped while spectating an online match.
    static void UpdateTrophy(int id, int current, int goal, bool force);

    // --- Match load. Both sides' team sizes (1..3); fight types 0 and 1 only.
    static void CheckTeamSize(const int* teamSizes);
    // The assist or palette index chosen for a character of `side` (1 or 2).
    static void CheckAssistSelection(const std::string& name, int assistIndex, int side);
    static void CheckPaletteSelection(const std::string& name, int paletteIndex, int side);

    // --- Match end. Two characters of one team knocked out by the same combo: what the check
    // reads of each of the six team slots, and the slot just knocked out. The combo markers are
    // cleared at each round start (ResetComboMarkers).
    struct SlotCombo {
        bool present = false;
        // Grows whenever a combo against the character ends.
        int comboId = 0;
        int comboHits = 0;
    };
    static void CheckHappyBirthdayOf(const std::array<SlotCombo, 6>& slots, int slot);
    static void ResetComboMarkers();
    // The name hash of the character whose super finished the match.
    static void OpponentSuperedToDeath(uint32_t nameHash);
    // A won match's winner (its name hash and whether its state carries "Autograph").
    static void CheckRirurFanClubTrophyOf(uint32_t winnerName, bool autograph, int teamSize);
    // The guest character's count: loaded once per process (character select), grown by
    // finishes with a "Hornblast" state. `attackerPlayerNum` is the finisher's side (1 or 2);
    // `sideAllDown` whether every character of the knocked-out side is at or below 0 life.
    static void InitRuziveCount();
    static void CheckRuziveCountOf(bool attackerHornblast, int attackerPlayerNum, bool sideAllDown);
    static int GetRuziveCount();
    // Unlocks the guest's palette; `banner` asks for the banner (SetBannerSink).
    static void UnlockRuzive(bool banner);
    // Where the banner of a palette unlock goes (the UI's "Global" view); none by default.
    static void SetBannerSink(std::function<void()> sink);

    // --- HUD.
    static void CheckComboQuip(int quipIndex, int);
    static void CheckFundedTrophy(int value);

    // --- Stages. One entry of the stage list as the stage check reads and marks it.
    struct StageMark {
        std::string name;
        int countsAs = -1;
        bool excludeFromRandom = false;
        bool visited = false;
    };
    // A stage drawn at random; marks its visit (or that of the stage it counts as).
    static void CheckWorldSelectionOf(int stageIndex, std::vector<StageMark>* stages);
    template <class Entry>
    static void CheckWorldSelection(int stageIndex, std::vector<Entry>* stages) {
        std::vector<StageMark> marks;
        marks.reserve(stages->size());
        for (const Entry& e : *stages) {
            marks.push_back({e.name, e.countsAs, e.excludeFromRandom, e.visited});
        }
        CheckWorldSelectionOf(stageIndex, &marks);
        for (size_t i = 0; i < marks.size(); ++i) {
            (*stages)[i].visited = marks[i].visited;
        }
    }

    // Once per fight frame for each side's point, with the state it was in at the previous call.
    template <class Sprite>
    static void CheckTags(Sprite* character, const SpriteState* previous,
                          const SpriteState* current) {
        if (character != nullptr) {
            CheckTagsOf(character->mSlots, previous, current);
        }
    }
    template <class Sprite>
    static void CheckBurst(Sprite* character, const SpriteState* previous,
                           const SpriteState* current) {
        if (character != nullptr) {
            CheckBurstOf(character->mSlots, previous, current);
        }
    }
    // After every hit that counts.
    template <class Sprite>
    static void CheckHits(Sprite* attacker, Sprite* defender) {
        if (attacker == nullptr || defender == nullptr) {
            return;
        }
        const Sprite* leader = attacker->GetLeader();
        HitParties p;
        p.attacker = &attacker->mSlots;
        p.attackerState = attacker->mState;
        p.leader = leader != nullptr ? &leader->mSlots : nullptr;
        p.leaderState = leader != nullptr ? leader->mState : nullptr;
        p.defender = &defender->mSlots;
        p.defenderComboHits = defender->mComboHits;
        CheckHitsOf(p);
    }

    // What CheckHits reads of the two objects and the attacker's leader (none allowed).
    struct HitParties {
        const SlotValueHolder* attacker = nullptr;
        const SpriteState* attackerState = nullptr;
        const SlotValueHolder* leader = nullptr;
        const SpriteState* leaderState = nullptr;
        const SlotValueHolder* defender = nullptr;
        int defenderComboHits = 0;
    };
    static void CheckTagsOf(const SlotValueHolder& character, const SpriteState* previous,
                            const SpriteState* current);
    static void CheckBurstOf(const SlotValueHolder& character, const SpriteState* previous,
                             const SpriteState* current);
    static void CheckHitsOf(const HitParties& parties);

private:
    // The counting conditions for a character of side `playerNum`.
    static bool Counts(int playerNum);
    // Adds one to an event counter, capped; the id is earned when the count reaches the goal.
    static void CountEvent(int32_t* counter, int goal, int cap, int id);
};
