#include "include_Z/Modes/AchieveTrophyManager.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "include_Z/Character/SpriteState.h"
#include "include_Z/Modes/StoryModeHelper.h"
#include "include_Z/Modes/TrophyManager.h"
#include "system/DJB2Hash.h"
#include "system/SaveData.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

namespace {

// Slots read (the slot-op language's numbering).
constexpr int kThrowing = 9;
constexpr int kPlayerNum = 25;
constexpr int kTeamPos = 26;
constexpr int kIsPoint = 27;
constexpr int kMyName = 47;
constexpr int kExtraDamage = 67;
constexpr int kCounterHit = 132;
constexpr int kUseAltFrames = 139;

constexpr int kFightTypeTrials = 7;
constexpr int kFightTypePractice = 8;
constexpr int kMatchStateFight = 7;
constexpr int kMatchStateRoundOver = 14;

constexpr int64_t kNoHeadGoal = 216000;
constexpr int64_t kHoldGoal = 18000;
constexpr int64_t kTrainingGoal = 1080000;
constexpr uint64_t kExtraDamageGoal = 143000;

struct Hashes {
    uint32_t torvia = DJB2Hash("Torvia");
    uint32_t mirabonde = DJB2Hash("Mirabonde");
    uint32_t dudever = DJB2Hash("Dudever");
    uint32_t quellasin = DJB2Hash("Quellasin");
    uint32_t brassmoor = DJB2Hash("Brassmoor");
    uint32_t roboTallow = DJB2Hash("RoboTallow");
    uint32_t duzovuv = DJB2Hash("Duzovuv");
    uint32_t nelvra = DJB2Hash("Nelvra");
    uint32_t wispeth = DJB2Hash("Wispeth");
    uint32_t brindlecog = DJB2Hash("Brindlecog");
    uint32_t msTallow = DJB2Hash("MsTallow");
    uint32_t vuzadi = DJB2Hash("Vuzadi");
    uint32_t daraz = DJB2Hash("Daraz");
    uint32_t vedizuror = DJB2Hash("Vedizuror");
    uint32_t attack = DJB2Hash("Attack");
    uint32_t airDash = DJB2Hash("AirDash");
    uint32_t grappleSuccess = DJB2Hash("GrappleSuccess");
    uint32_t throwTech = DJB2Hash("ThrowTech");
    uint32_t heronCall = DJB2Hash("HeronCall");
    uint32_t heronDive = DJB2Hash("HeronDive");
    uint32_t heronCharge = DJB2Hash("HeronCharge");
    uint32_t parry = DJB2Hash("Parry");
    uint32_t detModeExplosion = DJB2Hash("DetMode_Explosion");
    uint32_t dragonStance = DJB2Hash("DragonStance");
    uint32_t sing = DJB2Hash("Sing");
    uint32_t cloneL = DJB2Hash("CloneL");
    uint32_t cloneM = DJB2Hash("CloneM");
    uint32_t cloneH = DJB2Hash("CloneH");
    uint32_t burst = DJB2Hash("Burst");
    // The seven transformations of a Vuzadi combo, by the tag that marks each.
    std::array<uint32_t, 7> transformations{
        {DJB2Hash("Torvia"), DJB2Hash("Mirabonde"), DJB2Hash("Dudever"), DJB2Hash("Quellasin"),
         DJB2Hash("Brindlecog"), DJB2Hash("MsTallow"), DJB2Hash("Vedizuror")}};
};

const Hashes& H() {
    static const Hashes hashes;
    return hashes;
}

AchieveTrophyManager::FightConditions gConditions;
AchieveTrophyManager::Counters gCounters;
std::array<bool, AchieveTrophyManager::kNumTrophyFlags> gAchieved{};
std::vector<AchieveTrophyManager::RosterEntry> gRoster;
// Per combo: the transformations seen and whether the combo already counted.
std::array<bool, 7> gVuzadiTransform{};
bool gVuzadiComboCompleted = false;

bool Has(const SpriteState* state, uint32_t tag) {
    return state != nullptr && state->HasTag(tag);
}

// The state enters the tag: `current` has it and `previous` has not.
bool Enters(const SpriteState* previous, const SpriteState* current, uint32_t tag) {
    return Has(current, tag) && !Has(previous, tag);
}

int32_t ReadInt(const char* key) {
    return static_cast<int32_t>(std::strtol(theSaveData.Get(key).c_str(), nullptr, 10));
}

int64_t ReadInt64(const char* key) {
    return static_cast<int64_t>(std::strtoll(theSaveData.Get(key).c_str(), nullptr, 10));
}

void WriteInt(const char* key, int64_t value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%" PRId64, value);
    theSaveData.Set(key, text);
}

}  // namespace

void AchieveTrophyManager::SetFightConditions(const FightConditions& conditions) {
    gConditions = conditions;
}

const AchieveTrophyManager::Counters& AchieveTrophyManager::GetCounters() {
    return gCounters;
}

void AchieveTrophyManager::ResetAll() {
    gConditions = FightConditions();
    gCounters = Counters();
    gAchieved.fill(false);
    gVuzadiTransform.fill(false);
    gVuzadiComboCompleted = false;
}

void AchieveTrophyManager::InitSaveVars() {
    Counters& c = gCounters;
    c.numAirDashCancel = ReadInt("TorviaADC");
    c.numThrowSuccess = ReadInt("MirabondeThrows");
    c.numSoldierCall = ReadInt("QuellasinSoldier");
    c.timeNoHead = ReadInt64("MsTallowNoHead");
    c.dudeverItems = theSaveData.Get("DudeverItem");
    c.extraDamageDone = std::strtoull(theSaveData.Get("BrindlecogExDmg").c_str(), nullptr, 10);
    c.timeDuzovuvHold = ReadInt64("DuzovuvHold");
    c.timeTraining = ReadInt64("TimeTraining");
    c.numWispethOperas = ReadInt("NumWispethOperas");
    c.numDarazCounterhits = ReadInt("DarazCounterhits");
    c.numNelvraTagTeamed = ReadInt("NumNelvraTagTeamed");
    c.numRoboTallowExplode = ReadInt("RoboTallowExplode");
    c.numBrassmoorParries = ReadInt("BrassmoorParry");
    c.numRevive = ReadInt("VedizurorRevive_STEAM");
    c.numChange = ReadInt("VuzadiChange");
    c.hasBursted = theSaveData.Get("Bursted") != "N";
}

void AchieveTrophyManager::SetSaveVars() {
    const Counters& c = gCounters;
    WriteInt("TorviaADC", c.numAirDashCancel);
    WriteInt("MirabondeThrows", c.numThrowSuccess);
    WriteInt("QuellasinSoldier", c.numSoldierCall);
    WriteInt("MsTallowNoHead", c.timeNoHead);
    theSaveData.Set("DudeverItem", c.dudeverItems);
    char text[32];
    std::snprintf(text, sizeof(text), "%" PRIu64, c.extraDamageDone);
    theSaveData.Set("BrindlecogExDmg", text);
    WriteInt("DuzovuvHold", c.timeDuzovuvHold);
    WriteInt("TimeTraining", c.timeTraining);
    WriteInt("NumWispethOperas", c.numWispethOperas);
    WriteInt("DarazCounterhits", c.numDarazCounterhits);
    WriteInt("NumNelvraTagTeamed", c.numNelvraTagTeamed);
    WriteInt("RoboTallowExplode", c.numRoboTallowExplode);
    WriteInt("BrassmoorParry", c.numBrassmoorParries);
    WriteInt("VedizurorRevive_STEAM", c.numRevive);
    WriteInt("VuzadiChange", c.numChange);
    theSaveData.Set("Bursted", c.hasBursted ? "Y" : "N");
}

void AchieveTrophyManager::SetRoster(const std::vector<RosterEntry>& roster) {
    gRoster = roster;
}

void AchieveTrophyManager::UnlockTrophy(int id) {
    if (id < 0 || id >= kNumTrophyFlags || gAchieved[static_cast<size_t>(id)]) {
        return;
    }
    const auto grant = [](int granted, bool setFlag) {
        if (setFlag) {
            gAchieved[static_cast<size_t>(granted)] = true;
        }
        ZOutputFunc("Achievement %d earned\n", granted);
        if (TrophyManager::instance != nullptr) {
            TrophyManager::instance->UnlockTrophy(granted);
        }
    };
    const auto ones = [](const std::string& text) {
        return static_cast<int>(std::count(text.begin(), text.end(), '1'));
    };
    // The per-character stories and the guest ending are sent every time they are asked for.
    if (id > 51 || id == 16) {
        grant(id, false);
        return;
    }
    switch (id) {
        case 0: {
            // Every story of the first fourteen places on the select screen completed.
            int considered = 0;
            int complete = 0;
            for (const RosterEntry& c : gRoster) {
                if (c.shownAt < 0 || c.shownAt > 13) {
                    continue;
                }
                ++considered;
                complete += theSaveData.Get("Story" + c.name) == "C" ? 1 : 0;
            }
            if (!gConditions.spectating && TrophyManager::instance != nullptr) {
                TrophyManager::instance->UpdateTrophy(0, complete, considered, false);
            }
            if (complete == considered) {
                grant(0, true);
            }
            return;
        }
        case 1: {
            StoryModeHelper lessons;
            lessons.LoadTrainingMode(false);
            lessons.CheckAllNodesForUnlock();
            lessons.CheckAllSpecialsForUnlock();
            lessons.readTutorialSaveData();
            if (lessons.checkTutorialSaveDataForProgression()) {
                grant(1, true);
            }
            if (!gAchieved[18] && lessons.CheckAllSpecialsForUnlock()) {
                grant(18, true);
            }
            return;
        }
        case 3: {
            if (gConditions.spectating) {
                return;
            }
            int assists = 0;
            for (const RosterEntry& c : gRoster) {
                assists += c.selectable ? ones(theSaveData.Get(c.name + "Assist")) : 0;
            }
            const auto matches = [](const char* key) {
                return std::atoi(theSaveData.Get(key).c_str());
            };
            if (assists > 29 && matches("TeamSingle") > 9 && matches("TeamDouble") > 9 &&
                matches("TeamTriple") > 9) {
                grant(3, true);
            }
            return;
        }
        case 13:
            // Counted from the palettes chosen at match load, which this build does not record.
            ZOutputFunc("Unlock Trophy # %d is not evaluated in this build\n", id);
            return;
        default:
            break;
    }
    const bool exists = id == 2 || (id >= 4 && id <= 12) || id == 14 || id == 15 ||
                        (id >= 19 && id <= 21) || id == 23 || id == 24 || (id >= 34 && id <= 42);
    if (!exists) {
        ZOutputFunc("Unlock Trophy # %d is invalid\n", id);
        return;
    }
    grant(id, true);
}

bool AchieveTrophyManager::GetTrophyAchieved(int id) {
    return id >= 0 && id < kNumTrophyFlags && gAchieved[static_cast<size_t>(id)];
}

bool AchieveTrophyManager::Counts(int playerNum) {
    const FightConditions& c = gConditions;
    if (c.fightType == kFightTypeTrials || c.fightType == kFightTypePractice || c.replayPlayback ||
        c.paused || c.onlineTraining || c.spectating) {
        return false;
    }
    if (c.usingAI && playerNum == 2) {
        return false;
    }
    if (c.matchState != kMatchStateFight && c.matchState != kMatchStateRoundOver) {
        return false;
    }
    if (c.online && playerNum == (c.roomHost ? 2 : 1)) {
        return false;
    }
    return true;
}

void AchieveTrophyManager::CountEvent(int32_t* counter, int goal, int cap, int id) {
    *counter += 1;
    if (*counter > goal) {
        *counter = cap;
    }
    if (*counter == goal) {
        UnlockTrophy(id);
    }
}

void AchieveTrophyManager::CheckTagsOf(const SlotValueHolder& character,
                                       const SpriteState* previous, const SpriteState* current) {
    const FightConditions& cond = gConditions;
    Counters& c = gCounters;
    if (cond.fightType == kFightTypePractice) {
        // Time spent practising is all that counts in practice.
        if (!cond.frameSkipped && c.timeTraining <= kTrainingGoal) {
            ++c.timeTraining;
            if (c.timeTraining == kTrainingGoal) {
                UnlockTrophy(23);
            }
        }
        return;
    }
    if (!Counts(static_cast<int>(character.GetCurrentValueOf(kPlayerNum)))) {
        return;
    }
    const Hashes& h = H();
    const uint32_t name = character.GetAsHashCurrentValueOf(kMyName);
    const bool changed = previous != current;
    const auto entersAny = [&](std::initializer_list<uint32_t> tags) {
        bool had = false;
        bool has = false;
        for (const uint32_t tag : tags) {
            had = had || Has(previous, tag);
            has = has || Has(current, tag);
        }
        return has && !had;
    };
    if (name == h.torvia && changed) {
        if (Has(previous, h.attack) && Has(current, h.airDash)) {
            CountEvent(&c.numAirDashCancel, 100, 101, 4);
        }
    } else if (name == h.mirabonde && changed) {
        if (Has(previous, h.grappleSuccess) && !Has(current, h.grappleSuccess) &&
            !Has(current, h.throwTech)) {
            CountEvent(&c.numThrowSuccess, 100, 101, 5);
        }
    } else if (name == h.quellasin && changed) {
        if (entersAny({h.heronCall, h.heronDive, h.heronCharge})) {
            CountEvent(&c.numSoldierCall, 100, 101, 7);
        }
    } else if (name == h.roboTallow && changed) {
        if (Enters(previous, current, h.detModeExplosion)) {
            CountEvent(&c.numRoboTallowExplode, 50, 50, 39);
        }
    } else if (name == h.wispeth && changed) {
        if (entersAny({h.dragonStance, h.sing})) {
            CountEvent(&c.numWispethOperas, 100, 100, 34);
        }
    } else if (name == h.brassmoor && changed) {
        if (Enters(previous, current, h.parry)) {
            CountEvent(&c.numBrassmoorParries, 100, 100, 35);
        }
    } else if (name == h.msTallow) {
        if (character.GetCurrentValueOf(kUseAltFrames) > 0.0f && !cond.frameSkipped &&
            c.timeNoHead <= kNoHeadGoal) {
            if (++c.timeNoHead == kNoHeadGoal) {
                UnlockTrophy(8);
            }
        }
    } else if (name == h.duzovuv) {
        if (character.GetCurrentValueOf(kThrowing) != 0.0f && !cond.frameSkipped &&
            c.timeDuzovuvHold <= kHoldGoal) {
            if (++c.timeDuzovuvHold == kHoldGoal) {
                UnlockTrophy(38);
            }
        }
    }
}

void AchieveTrophyManager::CheckBurstOf(const SlotValueHolder& character,
                                        const SpriteState* previous, const SpriteState* current) {
    if (!Counts(static_cast<int>(character.GetCurrentValueOf(kPlayerNum))) || previous == current) {
        return;
    }
    if (Has(current, H().burst) && !gCounters.hasBursted) {
        gCounters.hasBursted = true;
        UnlockTrophy(12);
    }
}

void AchieveTrophyManager::CheckHitsOf(const HitParties& p) {
    if (p.attacker == nullptr || p.defender == nullptr) {
        return;
    }
    const SlotValueHolder& a = *p.attacker;
    if (!Counts(static_cast<int>(a.GetCurrentValueOf(kPlayerNum)))) {
        return;
    }
    if (!(a.GetCurrentValueOf(kIsPoint) != 0.0f ||
          (p.leader != nullptr && p.leader->GetCurrentValueOf(kIsPoint) != 0.0f))) {
        return;
    }
    const Hashes& h = H();
    Counters& c = gCounters;
    const uint32_t name = a.GetAsHashCurrentValueOf(kMyName);
    const uint32_t leaderName =
        p.leader != nullptr ? p.leader->GetAsHashCurrentValueOf(kMyName) : 0;

    if (name == h.brindlecog && a.GetCurrentValueOf(kExtraDamage) > 0.0f) {
        const uint64_t before = c.extraDamageDone;
        c.extraDamageDone += static_cast<uint64_t>(a.GetCurrentValueOf(kExtraDamage));
        if (c.extraDamageDone > kExtraDamageGoal) {
            c.extraDamageDone = kExtraDamageGoal + 1;
        }
        if (before < kExtraDamageGoal && c.extraDamageDone >= kExtraDamageGoal) {
            UnlockTrophy(9);
        }
    }
    if (name == h.vuzadi || leaderName == h.vuzadi) {
        if (p.defenderComboHits == 0) {
            gVuzadiTransform.fill(false);
            gVuzadiComboCompleted = false;
        }
        if (p.attackerState != nullptr) {
            for (const uint32_t tag : p.attackerState->mTags) {
                for (size_t i = 0; i < h.transformations.size(); ++i) {
                    gVuzadiTransform[i] = gVuzadiTransform[i] || tag == h.transformations[i];
                }
            }
        }
        bool all = true;
        for (const bool seen : gVuzadiTransform) {
            all = all && seen;
        }
        if (all && !gVuzadiComboCompleted) {
            gVuzadiComboCompleted = true;
            CountEvent(&c.numChange, 15, 16, 11);
        }
    }
    if (leaderName == h.nelvra) {
        if (Has(p.leaderState, h.cloneL) || Has(p.leaderState, h.cloneM) ||
            Has(p.leaderState, h.cloneH)) {
            CountEvent(&c.numNelvraTagTeamed, 15, 15, 36);
        }
    } else if (name == h.daraz && p.defender->GetCurrentValueOf(kCounterHit) > 0.0f) {
        CountEvent(&c.numDarazCounterhits, 50, 51, 37);
    } else if (name == h.dudever || leaderName == h.dudever) {
        if (p.attackerState == nullptr) {
            return;
        }
        for (const uint32_t tag : p.attackerState->mTags) {
            for (size_t i = 0; i < c.dudeverItems.size(); ++i) {
                char item[32];
                std::snprintf(item, sizeof(item), "Item%zu", i);
                if (tag != DJB2Hash(item)) {
                    continue;
                }
                c.dudeverItems[i] = '1';
                size_t dropped = 0;
                for (const char mark : c.dudeverItems) {
                    dropped += mark == '1' ? 1 : 0;
                }
                if (dropped == c.dudeverItems.size()) {
                    UnlockTrophy(6);
                }
                return;
            }
        }
    } else if (name == h.vedizuror &&
               p.defender->GetCurrentValueOf(kPlayerNum) == a.GetCurrentValueOf(kPlayerNum) &&
               p.defender->GetCurrentValueOf(kTeamPos) < 0.0f) {
        CountEvent(&c.numRevive, 40, 41, 10);
    }
}
