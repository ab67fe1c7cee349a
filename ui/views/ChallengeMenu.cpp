/*
 * Keeps a list of challenges with one selected and turns both players' inputs into leave, start
 * and page actions for the caller. Each challenge's menuState, 0 cleared, 1 lost or 2 new, is what
 * the save flags, remark keys and panel texts share. LoadBeaten has to come before TakeLastResult,
 * because it sets each state to 0 or 2 and so wipes out a loss. PanelTexts builds the labels and a
 * running summary side by side for the selected challenge.
 */
#include "ui/views/ChallengeMenu.h"

#include <utility>

ChallengeMenu::ChallengeMenu(std::vector<ChallengeData> challenges)
    : mChallenges(std::move(challenges)) {}

const ChallengeData* ChallengeMenu::Current() const {
    if (mSelected < 0 || mSelected >= static_cast<int>(mChallenges.size())) {
        return nullptr;
    }
    return &mChallenges[static_cast<size_t>(mSelected)];
}

void ChallengeMenu::Page(int delta) {
    const int count = static_cast<int>(mChallenges.size());
    // Wraps at both ends: with 5 challenges, forward from 4 gives 0 and back from 0 gives 4. An
    // empty list ends at 0 or -1, and Current gives null for either.
    mSelected += delta;
    if (mSelected < 0) {
        mSelected = count - 1;
    } else if (mSelected >= count) {
        mSelected = 0;
    }
}

// Each player adds at most one action per call: cancel goes before accept, and accept before
// paging. Player 0 is handled first, so paging by that player already changes the selection that
// player 1's input acts on.
std::vector<ChallengeMenu::Action> ChallengeMenu::Step(const PlayerInput inputs[2]) {
    std::vector<Action> actions;
    for (int p = 0; p < 2; ++p) {
        Held& held = mHeld[p];
        const PlayerInput& in = inputs[p];
        const bool directionNow = in.direction != 8;
        bool repeated = false;
        if (directionNow && held.directionBefore) {
            // Past 225 the count goes on from 31, which keeps the five-frame rhythm.
            held.repeatFrames = held.repeatFrames + 1 > 225 ? 31 : held.repeatFrames + 1;
            // The count is 0 on the frame of the press, so repeats come 35, 40, 45 frames later
            // and so on up to 225. The next frame sets 31, and 35 follows four frames after that.
            repeated = held.repeatFrames > 30 && held.repeatFrames % 5 == 0;
        } else {
            held.repeatFrames = 0;
        }
        const bool newCancel = in.cancel && !held.cancelBefore;
        const bool newAccept = in.accept && !held.acceptBefore;
        // Only a change from 8, the neutral value, is a new direction. Sliding from 2 to 0 without
        // passing 8 pages no earlier than the next repeat.
        const bool newDirection = directionNow && !held.directionBefore;
        held.acceptBefore = in.accept;
        held.cancelBefore = in.cancel;
        held.directionBefore = directionNow;
        if (newCancel) {
            actions.push_back(Action::Leave);
        } else if (newAccept) {
            if (Current() != nullptr) {
                actions.push_back(Action::Start);
            }
        } else if ((newDirection || repeated) && (in.direction == 0 || in.direction == 4)) {
            Page(in.direction == 4 ? -1 : 1);
            actions.push_back(in.direction == 4 ? Action::PageBack : Action::PageForward);
        }
    }
    return actions;
}

bool ChallengeMenu::LoadBeaten(const std::string& saved) {
    if (mChallenges.empty() || mChallenges.size() > kFlagCount) {
        return false;
    }
    // A saved string of any other length is taken as no challenge beaten. Flags beyond the end of
    // the list are ignored.
    const std::string flags = saved.size() == kFlagCount ? saved : std::string(kFlagCount, '0');
    bool all = true;
    for (size_t i = 0; i < mChallenges.size(); ++i) {
        mChallenges[i].menuState = flags[i] == '1' ? 0 : 2;
        all = all && flags[i] == '1';
    }
    return all;
}

std::string ChallengeMenu::BeatenFlags(const std::string& saved) const {
    if (mChallenges.empty() || mChallenges.size() > kFlagCount) {
        return std::string();
    }
    // Starts from the saved flags so that positions past the end of the list survive. With three
    // challenges in states 0, 1 and 2 the string begins 100: a loss is stored as not beaten, and
    // the next load shows it as new.
    std::string flags = saved.size() == kFlagCount ? saved : std::string(kFlagCount, '0');
    for (size_t i = 0; i < mChallenges.size(); ++i) {
        flags[i] = mChallenges[i].menuState == 0 ? '1' : '0';
    }
    return flags;
}

bool ChallengeMenu::AllCleared() const {
    // Without this test an empty list would pass the loop and count as cleared.
    if (mChallenges.empty() || mChallenges.size() > kFlagCount) {
        return false;
    }
    for (const ChallengeData& c : mChallenges) {
        if (c.menuState != 0) {
            return false;
        }
    }
    return true;
}

void ChallengeMenu::TakeLastResult(int index, int result) {
    if (index < 0 || index >= static_cast<int>(mChallenges.size())) {
        return;
    }
    // The selection moves for any result, but only 1 marks a loss, and only on a new challenge: a
    // cleared one stays cleared.
    mSelected = index;
    ChallengeData& c = mChallenges[static_cast<size_t>(index)];
    if (result == 1 && c.menuState == 2) {
        c.menuState = 1;
    }
}

std::string ChallengeMenu::RemarkKey(int number) const {
    const ChallengeData* c = Current();
    if (c == nullptr) {
        return std::string();
    }
    const char* kind = c->menuState == 0 ? "Cleared" : c->menuState == 1 ? "Lost" : "New";
    return std::string("Zorrel") + kind + std::to_string(number);
}

int ChallengeMenu::NextRemarkNumber(int previous, const std::function<int()>& draw) {
    int n = draw();
    // The first draw counts as try 1, so at most 100 draws are made. If all of them equal the
    // previous number, it is returned again, so a draw that knows one number cannot loop forever.
    for (int tries = 1; n == previous && tries < 100; ++tries) {
        n = draw();
    }
    return n;
}

namespace {

std::string Percent(float fraction) {
    // The cast cuts off the rest: 0.5 gives 50 and 0.255 gives 25. The callers put the result into
    // a text key.
    return std::to_string(static_cast<int>(fraction * 100.0f));
}

// "MultiString {1} {2} ..." over the texts of a list of words with a key prefix; one text stands
// alone. The column and whether the summary names it.
std::string ListText(const std::vector<std::string>& words, const std::string& prefix,
                     const std::string& skip, const ChallengeMenu::Lookup& L,
                     const ChallengeMenu::Format& F) {
    std::vector<std::string> texts;
    std::string key = "MultiString";
    for (const std::string& w : words) {
        // A skipped word takes no number: of three words with the middle one skipped, the key is
        // MultiString {1} {2}.
        if (w == skip) {
            continue;
        }
        texts.push_back(L(prefix + w));
        key += " {" + std::to_string(texts.size()) + "}";
    }
    if (texts.size() >= 2) {
        return F(key, texts);
    }
    return texts.empty() ? std::string() : texts.front();
}

}  // namespace

ChallengeMenu::Panel ChallengeMenu::PanelTexts(const std::vector<std::string>& names,
                                               const Lookup& L, const Format& F) const {
    Panel panel;
    const ChallengeData* c = Current();
    if (c == nullptr) {
        return panel;
    }
    auto& out = panel.labels;
    std::string& s = panel.summary;
    const std::string n = std::to_string(mSelected + 1);
    out["Challenge_Number_TXT"] = F("{1}/{2}", {n, std::to_string(mChallenges.size())});
    s = "Challenge " + n + ": ";
    const char* const titles[][2] = {
        {"Header_TXT", "Chal_Header"},       {"Header_Column_01", "PlayerColumn"},
        {"Header_Column_02", "EnemyColumn"}, {"Health_Title_01", "Health"},
        {"Meter_Title_01", "Meter"},         {"Drama_Title_01", "Drama"},
        {"Locked_Title_01", "Locked"},       {"Damage_Title_01", "AllowedDmg"}};
    for (const auto& t : titles) {
        out[t[0]] = L(t[1]);
    }
    out["Challenge_Name_TXT"] = L(c->name);
    s += " " + out["Challenge_Name_TXT"] + ". ";
    s += c->menuState == 0 ? "Cleared! " : c->menuState == 1 ? "Failed. " : "";
    out["Status_TXT"] = L(c->menuState == 0   ? "Chal_Cleared"
                          : c->menuState == 1 ? "Chal_Failed"
                                              : "Chal_New");
    const std::string win = c->winCondition == "KO" ? L("KO")
                            : c->winCondition == "TIME" || c->winCondition == "SURVIVAL"
                                ? L("TIME")
                                : std::string();
    // Only a negative limit reads as infinite; 0 is shown as 0.
    const std::string time = c->timeLimit < 0 ? L("Meter_Infinite") : std::to_string(c->timeLimit);
    out["Challenger_Parameters_TXT"] = F("SuccessCond {1} {2}", {win, time});
    s += " " + out["Challenger_Parameters_TXT"] + ". ";
    auto team = [&](const std::vector<ChalCharaInfo>& fighters, const std::string& prefix) {
        std::vector<std::string> args;
        for (const ChalCharaInfo& f : fighters) {
            // Indexes outside names are dropped before the count is checked. Two fighters left
            // give a key such as EnemyTeam: {1} {2}; none or more than three give a blank label.
            if (f.characterIndex >= 0 && f.characterIndex < static_cast<int>(names.size())) {
                args.push_back(L(names[static_cast<size_t>(f.characterIndex)]));
            }
        }
        if (args.empty() || args.size() > 3) {
            return std::string();
        }
        std::string key = prefix + ":";
        for (size_t i = 1; i <= args.size(); ++i) {
            key += " {" + std::to_string(i) + "}";
        }
        return F(key, args);
    };
    out["Player_Team_TXT"] = c->playerPicksTeam ? F("PlayerTeam: {1}", {L("AnyChar")})
                                                : team(c->playerTeam, "PlayerTeam");
    // A free team choice appears in the label only.
    if (!c->playerPicksTeam) {
        s += " " + out["Player_Team_TXT"] + ". ";
    }
    out["Enemy_Team_TXT"] = team(c->enemyTeam, "EnemyTeam");
    s += " " + out["Enemy_Team_TXT"] + ". ";
    auto modeWord = [&](int mode) {
        return mode == ChallengeData::kModeRegenerate ? L("Health_Regen")
               : mode == ChallengeData::kModeDrain    ? L("Health_Drain")
                                                      : std::string();
    };
    for (int side = 0; side < 2; ++side) {
        const bool p = side == 0;
        const std::string col = p ? "_Column_01" : "_Column_02";
        const std::string who = p ? "Player" : "Enemy";
        const float health = p ? c->playerHealth : c->enemyHealth;
        const int healthMode = p ? c->playerHealthMode : c->enemyHealthMode;
        const std::string h = L("Health_" + Percent(health));
        out["Health" + col] =
            healthMode == 0 ? h : F("MultiString {1} {2}", {h, modeWord(healthMode)});
        // The summary names only what differs from the usual start: health of 1.0 and, further
        // down, a meter of 100.0 are left out when their mode is 0, while the labels are filled in
        // either way.
        if (healthMode != 0 || health != 1.0f) {
            s += " " + who + " health: " + out["Health" + col] + ". ";
        }
        const float meter = p ? c->playerMeter : c->enemyMeter;
        const int meterMode = p ? c->playerMeterMode : c->enemyMeterMode;
        const std::string bars = std::to_string(static_cast<int>(meter / 100.0f));
        if (meterMode == 0) {
            out["Meter" + col] = L("Meter_" + bars);
        } else if (meterMode == ChallengeData::kModeHold) {
            // Only whole bars count: a held meter of 450 is 4 bars and looks up Meter_4_Hold, and
            // from 500 up it is shown as infinite.
            out["Meter" + col] = static_cast<int>(meter / 100.0f) > 4
                                     ? L("Meter_Infinite")
                                     : L("Meter_" + bars + "_Hold");
        } else {
            out["Meter" + col] =
                F("MultiString {1} {2}", {L("Meter_" + bars), modeWord(meterMode)});
        }
        if (meterMode != 0 || meter != 100.0f) {
            s += " " + who + " meter: " + out["Meter" + col] + ". ";
        }
        const float drama = p ? c->playerDrama : c->enemyDrama;
        const int dramaMode = p ? c->playerDramaMode : c->enemyDramaMode;
        // Drama shares the health texts, so 0.5 looks up Health_50, and it stays out of the
        // summary.
        const std::string d = L("Health_" + Percent(drama));
        out["Drama" + col] = dramaMode == 5 ? F("MultiString {1} {2}", {d, L("Drama_Double")}) : d;
        const std::vector<std::string>& locked = p ? c->playerLockedTags : c->enemyLockedTags;
        out["Locked" + col] = ListText(locked, "Locked_", p ? "AlphaCounter" : "", L, F);
        // The test looks at the first entry alone, so a list led by None, or by All for the damage
        // below, stays out of the summary whatever follows it.
        if (!locked.empty() && locked.front() != "None") {
            s += " " + who + " locked actions: " + out["Locked" + col] + ". ";
        }
        const std::vector<std::string>& allowed =
            p ? c->playerAllowedDamage : c->enemyAllowedDamage;
        out["Damage" + col] = ListText(allowed, "AllowedDmg_", "", L, F);
        if (!allowed.empty() && allowed.front() != "All") {
            s += " " + who + " allowed damage from: " + out["Damage" + col] + ". ";
        }
    }
    return panel;
}
