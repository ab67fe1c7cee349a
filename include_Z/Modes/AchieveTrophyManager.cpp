/*
 * Counts progress toward numbered achievements and passes unlocks and progress reports to
 * TrophyManager. One shared record, gTrophies, holds the fight conditions, roster, counters,
 * earned flags and combo marks, so SetFightConditions and SetRoster must be up to date before the
 * checks that read them. A typical check filters on those conditions, changes a counter or a saved
 * mark, and then calls UnlockTrophy or UpdateTrophy. InitSaveVars has to load the counters before
 * SetSaveVars stores them, or the defaults replace the saved progress.
 */
#include "include_Z/Modes/AchieveTrophyManager.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "include_Z/Character/SpriteState.h"
#include "include_Z/Modes/StoryModeHelper.h"
#include "include_Z/Modes/TrophyManager.h"
#include "system/DJB2Hash.h"
#include "system/SaveData.h"
#include "system/SceneEnums.h"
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

// The first three goals are numbers of counted CheckTagsOf calls, since their counters grow by one
// per call. kExtraDamageGoal is instead a sum of values read from the extra damage slot.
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
    uint32_t rirur = DJB2Hash("Rirur");
    uint32_t verer = DJB2Hash("Verer");
    uint32_t autograph = DJB2Hash("Autograph");
    // The owners of the super-finish flags, in the order of their "CharsSupered%i" keys; this
    // order names saved keys and never changes.
    std::array<uint32_t, AchieveTrophyManager::kNumSupered> supered{
        {DJB2Hash("Rirur"), DJB2Hash("Torvia"), DJB2Hash("Mirabonde"), DJB2Hash("Dudever"),
         DJB2Hash("Quellasin"), DJB2Hash("Brassmoor"), DJB2Hash("RoboTallow"), DJB2Hash("Duzovuv"),
         DJB2Hash("Nelvra"), DJB2Hash("Wispeth"), DJB2Hash("Brindlecog"), DJB2Hash("MsTallow"),
         DJB2Hash("Vuzadi"), DJB2Hash("Daraz")}};
    // The seven transformations of a Vuzadi combo, by the tag that marks each.
    std::array<uint32_t, 7> transformations{
        {DJB2Hash("Torvia"), DJB2Hash("Mirabonde"), DJB2Hash("Dudever"), DJB2Hash("Quellasin"),
         DJB2Hash("Brindlecog"), DJB2Hash("MsTallow"), DJB2Hash("Vedizuror")}};
};

// Built on first use, so the hashing is done once and not at each check.
const Hashes& H() {
    static const Hashes hashes;
    return hashes;
}

// Everything the manager keeps between calls, in one record, so ResetAll cannot miss a part.
struct TrophyRecord {
    AchieveTrophyManager::FightConditions conditions;
    AchieveTrophyManager::Counters counters;
    // Set by UnlockTrophy to stop a second grant. InitSaveVars does not load these flags, so they
    // hold only for the life of this record.
    std::array<bool, AchieveTrophyManager::kNumTrophyFlags> achieved{};
    std::vector<AchieveTrophyManager::RosterEntry> roster;
    // Per combo: the transformations seen and whether the combo already counted.
    std::array<bool, 7> vuzadiTransform{};
    bool vuzadiComboCompleted = false;
    bool allWorldsVisitedOnRandom = false;
    // Per team slot: the combo a teammate's knock-out caught this character in; -1 none.
    std::array<int, 6> comboMarkers{{-1, -1, -1, -1, -1, -1}};
    // The guest character's horn finishes (0..25), loaded once per process.
    int ruziveCount = 0;
    bool ruziveInited = false;
    std::function<void()> bannerSink;
};
// Shared by all the static methods below, with no locking around it.
TrophyRecord gTrophies;

constexpr int kRuziveMost = 25;

bool Has(const SpriteState* state, uint32_t tag) {
    // A null state has no tags, so Enters treats a missing previous state as not having the tag
    // and counts the entry.
    return state != nullptr && state->HasTag(tag);
}

// The state enters the tag: `current` has it and `previous` has not.
bool Enters(const SpriteState* previous, const SpriteState* current, uint32_t tag) {
    return Has(current, tag) && !Has(previous, tag);
}

int32_t ReadInt(const char* key) {
    // Text that does not start with a number reads as 0.
    return static_cast<int32_t>(std::strtol(theSaveData.Get(key).c_str(), nullptr, 10));
}

int64_t ReadInt64(const char* key) {
    return static_cast<int64_t>(std::strtoll(theSaveData.Get(key).c_str(), nullptr, 10));
}

void WriteInt(const char* key, int64_t value) {
    // Room for the longest 64-bit value, which needs 20 characters with its sign, and the
    // terminator.
    char text[32];
    std::snprintf(text, sizeof(text), "%" PRId64, value);
    theSaveData.Set(key, text);
}

}  // namespace

void AchieveTrophyManager::SetFightConditions(const FightConditions& conditions) {
    gTrophies.conditions = conditions;
}

const AchieveTrophyManager::Counters& AchieveTrophyManager::GetCounters() {
    return gTrophies.counters;
}

void AchieveTrophyManager::ResetAll() {
    // This also drops the conditions, the roster and the banner sink, which must be set again. The
    // horn count is marked as not loaded, so InitRuziveCount will read it afresh.
    gTrophies = TrophyRecord();
}

// Fills the counters from the saved text. The keys must stay the same as those in SetSaveVars, and
// a key changed in only one of the two would lose its progress.
void AchieveTrophyManager::InitSaveVars() {
    Counters& c = gTrophies.counters;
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
    // Only the exact text N loads as not yet bursted. Anything else keeps CheckBurstOf from asking
    // for its trophy.
    c.hasBursted = theSaveData.Get("Bursted") != "N";
    c.numPalEquip = ReadInt("numPaletteEquipped");
    c.numPoison = ReadInt("VedizurorNumPoison");
    for (size_t i = 0; i < c.charactersSupered.size(); ++i) {
        c.charactersSupered[i] = theSaveData.Get("CharsSupered" + std::to_string(i)) == "1";
    }
    c.comboQuips = theSaveData.Get("ComboQuips");
    // The number unlocked is not saved on its own but counted from the marks: "0110" gives 2.
    c.comboQuipsUnlocked =
        static_cast<int32_t>(std::count(c.comboQuips.begin(), c.comboQuips.end(), '1'));
}

// Puts the counters into theSaveData without calling Save, so writing them out is left to the
// caller. The horn count is not among them; CheckRuziveCountOf stores it itself.
void AchieveTrophyManager::SetSaveVars() {
    const Counters& c = gTrophies.counters;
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
    WriteInt("numPaletteEquipped", c.numPalEquip);
    WriteInt("VedizurorNumPoison", c.numPoison);
    for (size_t i = 0; i < c.charactersSupered.size(); ++i) {
        theSaveData.Set("CharsSupered" + std::to_string(i), c.charactersSupered[i] ? "1" : "0");
    }
    theSaveData.Set("ComboQuips", c.comboQuips);
}

void AchieveTrophyManager::SetRoster(const std::vector<RosterEntry>& roster) {
    gTrophies.roster = roster;
}

// Turns a request into a grant. Some ids are sent at once, ids 0, 1, 3 and 13 must first pass a
// test against saved data, and the remaining valid ones are granted as asked. An id outside the
// flag range, or one already earned, returns immediately.
void AchieveTrophyManager::UnlockTrophy(int id) {
    if (id < 0 || id >= kNumTrophyFlags || gTrophies.achieved[static_cast<size_t>(id)]) {
        return;
    }
    const auto grant = [](int granted, bool setFlag) {
        // The flag is set even when there is no TrophyManager, so later requests for the id in
        // this record do nothing. Callers pass false for ids that may be sent again and again.
        if (setFlag) {
            gTrophies.achieved[static_cast<size_t>(granted)] = true;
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
            for (const RosterEntry& c : gTrophies.roster) {
                if (c.shownAt < 0 || c.shownAt > 13) {
                    continue;
                }
                // Both numbers come from the roster, so SetRoster must have run before this
                // request. A story is complete when its saved text is exactly C.
                ++considered;
                complete += theSaveData.Get("Story" + c.name) == "C" ? 1 : 0;
            }
            // Progress is reported even when the goal is not met yet, but not while spectating.
            if (!gTrophies.conditions.spectating && TrophyManager::instance != nullptr) {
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
            // Trophy 18 is granted only from here, as a side effect of asking for 1. Requested
            // directly, it is reported as invalid further down.
            if (!gTrophies.achieved[18] && lessons.CheckAllSpecialsForUnlock()) {
                grant(18, true);
            }
            return;
        }
        case 3: {
            if (gTrophies.conditions.spectating) {
                return;
            }
            int assists = 0;
            for (const RosterEntry& c : gTrophies.roster) {
                // Each assist that was ever picked is a '1' in the character's text, so "101" adds
                // 2. Characters that cannot be selected add nothing.
                assists += c.selectable ? ones(theSaveData.Get(c.name + "Assist")) : 0;
            }
            const auto matches = [](const char* key) {
                return std::atoi(theSaveData.Get(key).c_str());
            };
            // At least 30 assists and 10 matches with each team size are needed. CheckTeamSize
            // stops its counters at 10, which is just enough to pass the test for more than 9.
            if (assists > 29 && matches("TeamSingle") > 9 && matches("TeamDouble") > 9 &&
                matches("TeamTriple") > 9) {
                grant(3, true);
            }
            return;
        }
        case 13: {
            if (gTrophies.conditions.spectating) {
                return;
            }
            int palettes = 0;
            for (const RosterEntry& c : gTrophies.roster) {
                palettes += c.selectable ? ones(theSaveData.Get(c.name + "Pals")) : 0;
            }
            // With no new palette since the last count, there is nothing to grant or report.
            if (palettes == gTrophies.counters.numPalEquip) {
                return;
            }
            // Grants only when the total crosses the goal: going from 59 to 60 does, and from 60
            // to 61 only reports. The old total is saved with the counters, so the crossing is
            // remembered between sessions.
            if (gTrophies.counters.numPalEquip <= 59 && palettes > 59) {
                grant(13, true);
            }
            UpdateTrophy(13, palettes, 60, false);
            // Stored last, because the crossing test above needs the earlier total.
            gTrophies.counters.numPalEquip = palettes;
            return;
        }
        default:
            break;
    }
    // Lists the ids that may be granted on request alone. A new trophy of that kind has to be
    // added here, or it ends in the invalid message.
    const bool exists = id == 2 || (id >= 4 && id <= 12) || id == 14 || id == 15 ||
                        (id >= 19 && id <= 21) || id == 23 || id == 24 || (id >= 34 && id <= 42);
    if (!exists) {
        ZOutputFunc("Unlock Trophy # %d is invalid\n", id);
        return;
    }
    grant(id, true);
}

void AchieveTrophyManager::UpdateTrophy(int id, int current, int goal, bool force) {
    if (gTrophies.conditions.spectating || TrophyManager::instance == nullptr) {
        return;
    }
    TrophyManager::instance->UpdateTrophy(id, current, goal, force);
}

bool AchieveTrophyManager::GetTrophyAchieved(int id) {
    return id >= 0 && id < kNumTrophyFlags && gTrophies.achieved[static_cast<size_t>(id)];
}

// The common filter for fight events. It admits only live play in the fight or round-over states,
// and leaves out trials, practice, replays, pauses, online training and spectating.
bool AchieveTrophyManager::Counts(int playerNum) {
    const FightConditions& c = gTrophies.conditions;
    if (c.fightType == SceneEnums::FIGHT_TYPE_TRIALS ||
        c.fightType == SceneEnums::FIGHT_TYPE_PRACTICE || c.replayPlayback || c.paused ||
        c.onlineTraining || c.spectating) {
        return false;
    }
    // With the AI in use, player 2's actions earn nothing.
    if (c.usingAI && playerNum == 2) {
        return false;
    }
    if (c.matchState != SceneEnums::MATCH_STATE_FIGHT &&
        c.matchState != SceneEnums::MATCH_STATE_ROUND_OVER) {
        return false;
    }
    // Each peer drops the other side's actions: the room host ignores player 2 and the other peer
    // ignores player 1.
    if (c.online && playerNum == (c.roomHost ? 2 : 1)) {
        return false;
    }
    return true;
}

// Adds one event, unlocks at the goal and reports the new count. With goal 100 and cap 101, the
// 100th event unlocks, the next moves to 101, and the count stays there. Where cap equals goal,
// later events fall back to the goal and ask again, and the earned flag turns those requests away.
void AchieveTrophyManager::CountEvent(int32_t* counter, int goal, int cap, int id) {
    *counter += 1;
    if (*counter > goal) {
        *counter = cap;
    }
    if (*counter == goal) {
        UnlockTrophy(id);
    }
    UpdateTrophy(id, *counter, goal, false);
}

// Compares a character's last and current states to count moves, and adds up time for the
// slot-based goals. It must be called once per frame for those times to mean frames, since each
// call adds one.
void AchieveTrophyManager::CheckTagsOf(const SlotValueHolder& character,
                                       const SpriteState* previous, const SpriteState* current) {
    const FightConditions& cond = gTrophies.conditions;
    Counters& c = gTrophies.counters;
    // Handled before Counts, which rejects practice outright.
    if (cond.fightType == SceneEnums::FIGHT_TYPE_PRACTICE) {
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
    // Most branches count the moment of a state change and need this. The MsTallow and Duzovuv
    // branches add up time instead, so they run on unchanged states too.
    const bool changed = previous != current;
    // Treats the listed tags as one group: going from HeronCall to HeronDive is not a new entry,
    // because the previous state already had a tag of the group.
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
        // Counted when the success state ends, not when it begins. Moving on to a ThrowTech state
        // means that the throw was escaped, so it adds nothing.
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
        // Skipped frames are left out, so the time grows only on frames that were not skipped.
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
    // The flag is saved with the counters, so only the first burst asks for the trophy.
    if (Has(current, H().burst) && !gTrophies.counters.hasBursted) {
        gTrophies.counters.hasBursted = true;
        UnlockTrophy(12);
    }
}

// Looks at one hit from the attacker's side. The attacker may be an object that a character owns,
// which is why some branches accept either its own name or its leader's. The extra damage and
// transformation parts run on their own, while the later branches exclude one another.
void AchieveTrophyManager::CheckHitsOf(const HitParties& p) {
    if (p.attacker == nullptr || p.defender == nullptr) {
        return;
    }
    const SlotValueHolder& a = *p.attacker;
    if (!Counts(static_cast<int>(a.GetCurrentValueOf(kPlayerNum)))) {
        return;
    }
    // The attacker or its leader must be the point character, so hits by a partner acting on its
    // own are ignored.
    if (!(a.GetCurrentValueOf(kIsPoint) != 0.0f ||
          (p.leader != nullptr && p.leader->GetCurrentValueOf(kIsPoint) != 0.0f))) {
        return;
    }
    const Hashes& h = H();
    Counters& c = gTrophies.counters;
    const uint32_t name = a.GetAsHashCurrentValueOf(kMyName);
    const uint32_t leaderName =
        p.leader != nullptr ? p.leader->GetAsHashCurrentValueOf(kMyName) : 0;

    if (name == h.brindlecog && a.GetCurrentValueOf(kExtraDamage) > 0.0f) {
        const uint64_t before = c.extraDamageDone;
        // The cast drops the fraction, so 12.9 adds 12. The sum stays at one past the goal once it
        // is exceeded, which keeps it in the int range needed for the report.
        c.extraDamageDone += static_cast<uint64_t>(a.GetCurrentValueOf(kExtraDamage));
        if (c.extraDamageDone > kExtraDamageGoal) {
            c.extraDamageDone = kExtraDamageGoal + 1;
        }
        // Compares the totals before and after, because a hit can jump over the goal: 142990 plus
        // 20 is capped at 143001 and still unlocks, once.
        if (before < kExtraDamageGoal && c.extraDamageDone >= kExtraDamageGoal) {
            UnlockTrophy(9);
        }
        // Reported at its first damage and whenever its share of the goal passes a milestone.
        const auto share = [](uint64_t v) { return static_cast<double>(v) / kExtraDamageGoal; };
        bool passed = before == 0;
        // A report goes out only when one hit carries the share over a step. From 14000 to 14500
        // passes 10 percent, which is 14300, while 14500 to 15000 passes nothing.
        for (const double milestone : {0.1, 0.25, 0.5, 0.75, 0.9}) {
            passed = passed || (share(before) < milestone && share(c.extraDamageDone) >= milestone);
        }
        if (passed) {
            UpdateTrophy(9, static_cast<int>(c.extraDamageDone), static_cast<int>(kExtraDamageGoal),
                         before == 0);
        }
    }
    if (name == h.vuzadi || leaderName == h.vuzadi) {
        // No combo hits on the defender means that a new combo is starting, so the transformations
        // seen so far are forgotten.
        if (p.defenderComboHits == 0) {
            gTrophies.vuzadiTransform.fill(false);
            gTrophies.vuzadiComboCompleted = false;
        }
        if (p.attackerState != nullptr) {
            // Tags are gathered over all the hits of the combo, so the seven transformations may
            // come in any order and from different states.
            for (const uint32_t tag : p.attackerState->mTags) {
                for (size_t i = 0; i < h.transformations.size(); ++i) {
                    gTrophies.vuzadiTransform[i] =
                        gTrophies.vuzadiTransform[i] || tag == h.transformations[i];
                }
            }
        }
        bool all = true;
        for (const bool seen : gTrophies.vuzadiTransform) {
            all = all && seen;
        }
        // Later hits of the same combo still find all seven marks, and the flag keeps them from
        // counting again.
        if (all && !gTrophies.vuzadiComboCompleted) {
            gTrophies.vuzadiComboCompleted = true;
            CountEvent(&c.numChange, 15, 16, 11);
        }
    }
    if (leaderName == h.nelvra) {
        // The leader's state is tested, not the attacker's, and each hit that lands during a clone
        // state counts.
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
            // The length of the saved marks decides how many items exist. Item names are built
            // from the index, so Item0 belongs to the first mark.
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
                // With marks "101", a hit by Item1 gives "111", and three marks out of three
                // unlock. Hitting with an item that is already marked changes nothing.
                if (dropped == c.dudeverItems.size()) {
                    UnlockTrophy(6);
                }
                return;
            }
        }
    } else if (name == h.vedizuror &&
               p.defender->GetCurrentValueOf(kPlayerNum) == a.GetCurrentValueOf(kPlayerNum) &&
               p.defender->GetCurrentValueOf(kTeamPos) < 0.0f) {
        // Reached when the one hit is on the attacker's own side and has a negative team position.
        CountEvent(&c.numRevive, 40, 41, 10);
    }
}

namespace {

// Online, the room host counts side 1 only and the other peer side 2 only (sides 1 and 2).
bool CountsSide(int side) {
    const AchieveTrophyManager::FightConditions& c = gTrophies.conditions;
    return !c.online || side == (c.roomHost ? 1 : 2);
}

// The match-load and stage checks: versus and online only, never a replay, an online training
// match or a spectated one.
bool SelectionCounts() {
    const AchieveTrophyManager::FightConditions& c = gTrophies.conditions;
    // Unlike Counts, this does not look at the match state or at pauses.
    return (c.fightType == SceneEnums::FIGHT_TYPE_LOCAL_VERSUS ||
            c.fightType == SceneEnums::FIGHT_TYPE_ONLINE) &&
           !c.replayPlayback && !c.onlineTraining && !c.spectating;
}

}  // namespace

// Returns the index of the character's saved flag. Verer gets kNumSupered, one past the last flag,
// and an unknown name gets -1, so callers must check both ends before using it as an index.
int AchieveTrophyManager::SuperIndex(uint32_t nameHash) {
    const Hashes& h = H();
    for (size_t i = 0; i < h.supered.size(); ++i) {
        if (h.supered[i] == nameHash) {
            return static_cast<int>(i);
        }
    }
    return nameHash == h.verer ? kNumSupered : -1;
}

void AchieveTrophyManager::CheckTeamSize(const int* teamSizes) {
    if (teamSizes == nullptr || !SelectionCounts()) {
        return;
    }
    static const char* const kKeys[] = {"TeamSingle", "TeamDouble", "TeamTriple"};
    for (int side = 0; side < 2; ++side) {
        const int size = teamSizes[side];
        // teamSizes must hold two entries. Offline both sides count, so two teams of one raise
        // TeamSingle by 2 in a single match; online only the local side does.
        if (size < 1 || size > 3 || !CountsSide(side + 1)) {
            continue;
        }
        const char* key = kKeys[size - 1];
        const int matches = ReadInt(key);
        // Stops at 10, which is all that trophy 3 asks for.
        if (matches < 10) {
            WriteInt(key, matches + 1);
        }
    }
}

void AchieveTrophyManager::CheckAssistSelection(const std::string& name, int assistIndex,
                                                int side) {
    if (!SelectionCounts() || !CountsSide(side) || assistIndex < 0) {
        return;
    }
    const std::string key = name + "Assist";
    std::string marks = theSaveData.Get(key);
    // The text's length is how many assists the character has.
    if (static_cast<size_t>(assistIndex) >= marks.size()) {
        return;
    }
    // Marking an assist twice leaves the text unchanged, so trophy 3 counts different assists and
    // not picks.
    marks[static_cast<size_t>(assistIndex)] = '1';
    theSaveData.Set(key, marks);
}

void AchieveTrophyManager::CheckPaletteSelection(const std::string& name, int paletteIndex,
                                                 int side) {
    if (!SelectionCounts() || !CountsSide(side) || paletteIndex < 0) {
        return;
    }
    const std::string key = name + "Pals";
    std::string marks = theSaveData.Get(key);
    // Palette text grows to fit, unlike the assist text: picking index 4 with "01" saved first
    // gives "01000" and then "01001".
    if (marks.size() < static_cast<size_t>(paletteIndex) + 1) {
        marks.resize(static_cast<size_t>(paletteIndex) + 1, '0');
    }
    marks[static_cast<size_t>(paletteIndex)] = '1';
    theSaveData.Set(key, marks);
}

void AchieveTrophyManager::OpponentSuperedToDeath(uint32_t nameHash) {
    if (gTrophies.conditions.spectating) {
        return;
    }
    const int index = SuperIndex(nameHash);
    // The boss's finishes record nothing: it owns no flag.
    if (index < 0 || index >= kNumSupered) {
        return;
    }
    std::array<bool, kNumSupered>& flags = gTrophies.counters.charactersSupered;
    const auto count = [&flags]() {
        return static_cast<int>(std::count(flags.begin(), flags.end(), true));
    };
    // Counted on both sides of the write, so finishing with the same character again reports no
    // progress.
    const int before = count();
    flags[static_cast<size_t>(index)] = true;
    const int after = count();
    // Stays true for later finishes as well; the earned flag in UnlockTrophy absorbs those
    // requests.
    if (after == kNumSupered) {
        UnlockTrophy(24);
    }
    if (after > before) {
        UpdateTrophy(24, after, kNumSupered, false);
    }
}

void AchieveTrophyManager::CheckRirurFanClubTrophyOf(uint32_t winnerName, bool autograph,
                                                     int teamSize) {
    const FightConditions& c = gTrophies.conditions;
    // All the conditions must hold together: a team of one at most, the active Challenge15 trial,
    // and a win by Rirur that ends in an autograph.
    if (teamSize <= 1 && c.challengeActive && c.fightType == SceneEnums::FIGHT_TYPE_TRIALS &&
        c.challengeName == "Challenge15" && winnerName == H().rirur && autograph) {
        UnlockTrophy(40);
    }
}

// Has to run before CheckRuziveCountOf. Otherwise counting starts at 0 and the first finish
// overwrites the saved number.
void AchieveTrophyManager::InitRuziveCount() {
    if (gTrophies.ruziveInited) {
        return;
    }
    // Set before the text is read, so a save without a count is also treated as loaded and later
    // calls return at once.
    gTrophies.ruziveInited = true;
    gTrophies.ruziveCount = 0;
    const std::string text = theSaveData.Get("RuziveCount");
    if (text.empty()) {
        return;
    }
    gTrophies.ruziveCount =
        std::clamp(static_cast<int>(std::strtol(text.c_str(), nullptr, 10)), 0, kRuziveMost);
    // A count that is already full unlocks the palette again without the banner, in case the save
    // does not have it yet.
    if (gTrophies.ruziveCount > 24) {
        UnlockRuzive(false);
    }
}

void AchieveTrophyManager::CheckRuziveCountOf(bool attackerHornblast, int attackerPlayerNum,
                                              bool sideAllDown) {
    if (gTrophies.conditions.betaMode || !attackerHornblast || !Counts(attackerPlayerNum)) {
        return;
    }
    bool grew = false;
    // Any horn finish counts up to 24, but the step from 24 to 25 needs the whole side to be down.
    // At 24, a finish with someone still standing changes and saves nothing.
    if (gTrophies.ruziveCount < 24) {
        ++gTrophies.ruziveCount;
        grew = true;
    } else if (sideAllDown && gTrophies.ruziveCount < kRuziveMost) {
        ++gTrophies.ruziveCount;
        grew = true;
    }
    if (grew) {
        WriteInt("RuziveCount", gTrophies.ruziveCount);
        // Saved at once, so the count does not depend on a later SetSaveVars.
        theSaveData.Save();
        ZOutputFunc("Ruzive count %d\n", gTrophies.ruziveCount);
    }
    if (gTrophies.ruziveCount > 24) {
        UnlockRuzive(true);
    }
}

int AchieveTrophyManager::GetRuziveCount() {
    return gTrophies.ruziveCount;
}

void AchieveTrophyManager::UnlockRuzive(bool banner) {
    // The test avoids another save when the palette is already unlocked. The banner below does not
    // depend on it.
    if (theSaveData.Get("Brassmoor_Pal26") != "U") {
        theSaveData.Set("Brassmoor_Pal26", "U");
        theSaveData.Save();
    }
    if (banner && gTrophies.bannerSink != nullptr) {
        gTrophies.bannerSink();
    }
}

void AchieveTrophyManager::SetBannerSink(std::function<void()> sink) {
    gTrophies.bannerSink = std::move(sink);
}

void AchieveTrophyManager::CheckComboQuip(int quipIndex, int /*unused*/) {
    const FightConditions& c = gTrophies.conditions;
    std::string& quips = gTrophies.counters.comboQuips;
    // A quip that is already marked ends the call, so each one counts once. The length of the
    // saved text limits which indices are accepted.
    if (c.replayPlayback || c.onlineTraining || c.spectating || quipIndex < 0 ||
        static_cast<size_t>(quipIndex) >= quips.size() ||
        quips[static_cast<size_t>(quipIndex)] == '1') {
        return;
    }
    quips[static_cast<size_t>(quipIndex)] = '1';
    // One above the goal of 50, so the equality below is met when the count goes from 49 to 50 and
    // not by later quips.
    gTrophies.counters.comboQuipsUnlocked = std::min(gTrophies.counters.comboQuipsUnlocked + 1, 51);
    if (gTrophies.counters.comboQuipsUnlocked == 50) {
        UnlockTrophy(2);
    }
    UpdateTrophy(2, gTrophies.counters.comboQuipsUnlocked, 50, false);
}

void AchieveTrophyManager::CheckFundedTrophy(int value) {
    if (value == 829 && !gTrophies.conditions.spectating) {
        UnlockTrophy(42);
    }
}

void AchieveTrophyManager::CheckWorldSelectionOf(int stageIndex, std::vector<StageMark>* stages) {
    if (stages == nullptr || !SelectionCounts() || stageIndex < 0 ||
        static_cast<size_t>(stageIndex) >= stages->size()) {
        return;
    }
    std::vector<StageMark>& list = *stages;
    size_t picked = static_cast<size_t>(stageIndex);
    // A stage can stand in for another: if stage 2 has countsAs 0, picking it marks stage 0. Only
    // one link is followed, and a target outside the list leaves the pick as it is.
    const int target = list[picked].countsAs;
    if (target >= 0 && static_cast<size_t>(target) < list.size()) {
        picked = static_cast<size_t>(target);
    }
    // A repeat visit cannot complete the set, so the scan is skipped.
    if (list[picked].visited) {
        return;
    }
    list[picked].visited = true;
    for (const StageMark& stage : list) {
        // Only stages saved as unlocked and open to random selection are required. Stages that
        // count as another one are not required themselves, as their visits went to the target.
        if (theSaveData.Get(stage.name) != "U" || stage.excludeFromRandom) {
            ZOutputFunc("World %s is being ignored for World Warrior Princess.\n",
                        stage.name.c_str());
            continue;
        }
        if (stage.countsAs < 0 && !stage.visited) {
            ZOutputFunc("Have not visited all worlds on Random yet...\n");
            return;
        }
    }
    if (gTrophies.allWorldsVisitedOnRandom) {
        ZOutputFunc("Have not visited all worlds on Random yet...\n");
        return;
    }
    ZOutputFunc("Unlocking 'World Warrior Princess'!\n");
    // Kept for the life of the record, so a fresh stage list that is completed again does not ask
    // a second time.
    gTrophies.allWorldsVisitedOnRandom = true;
    UnlockTrophy(14);
}

void AchieveTrophyManager::ResetComboMarkers() {
    gTrophies.comboMarkers.fill(-1);
}

// Unlocks when two characters of one side are knocked out in the same combo. Each call handles one
// knock-out: it tests the marker left by an earlier one, then marks the teammates who are still
// being hit.
void AchieveTrophyManager::CheckHappyBirthdayOf(const std::array<SlotCombo, 6>& slots, int slot) {
    const FightConditions& c = gTrophies.conditions;
    if (slot < 0 || slot >= 6 || c.fightType == SceneEnums::FIGHT_TYPE_TRIALS ||
        c.fightType == SceneEnums::FIGHT_TYPE_PRACTICE || c.paused) {
        return;
    }
    // Slots 0 to 2 are side 0 and slots 3 to 5 are side 1, so slot 4 gives side 1.
    const int side = slot / 3;
    if ((c.usingAI && side == 0) || (c.matchState != SceneEnums::MATCH_STATE_FIGHT &&
                                     c.matchState != SceneEnums::MATCH_STATE_ROUND_OVER)) {
        return;
    }
    const SlotCombo& down = slots[static_cast<size_t>(slot)];
    // Copied now because the loop at the end rewrites the markers of the whole side, this slot's
    // included.
    const int marker = gTrophies.comboMarkers[static_cast<size_t>(slot)];
    // Online only the opponent's characters count: the local player's own knock-outs do not.
    const bool ownSide = c.online && side == (c.roomHost ? 0 : 1);
    if (marker != -1 && marker == down.comboId && !c.replayPlayback && !c.onlineTraining &&
        !c.spectating && !ownSide) {
        UnlockTrophy(15);
    }
    // If slot 0 falls while slot 1 is in combo 7, slot 1 is marked 7; when slot 1 then falls in
    // combo 7, the test above passes. Absent mates, those not being hit and the fallen slot itself
    // get -1, which clears older marks.
    for (int k = side * 3; k < side * 3 + 3; ++k) {
        const SlotCombo& mate = slots[static_cast<size_t>(k)];
        gTrophies.comboMarkers[static_cast<size_t>(k)] =
            k != slot && mate.present && mate.comboHits > 0 ? mate.comboId : -1;
    }
}
