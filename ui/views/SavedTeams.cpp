/*
 * Turns the line-up on screen into one line of text in the game options, and back again. Saving
 * builds the text, puts it through the same check that loading uses, and stores it when it differs
 * from what the slot holds. Loading checks the stored text against the character list before it
 * changes the player's places, so a refused text leaves the line-up alone. The links are copied at
 * construction, so the fight type and flags stay as they were then; select and options must be set
 * before a save or load.
 */
#include "ui/views/SavedTeams.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "include_Z/Scene/CharSelect.h"
#include "platformd/log/RefusalLog.h"
#include "system/OptionsContainer.h"
#include "system/SceneEnums.h"
#include "system/ZOutput.h"
#include "ui/views/CharSelectStates.h"

namespace {

constexpr const char* kKeys[SavedTeams::kSlots] = {
    "OPT_STR_SAVEDTEAM_ONE",  "OPT_STR_SAVEDTEAM_TWO",  "OPT_STR_SAVEDTEAM_THREE",
    "OPT_STR_SAVEDTEAM_FOUR", "OPT_STR_SAVEDTEAM_FIVE", "OPT_STR_SAVEDTEAM_SIX"};

// A problem that names the team member (1 to 3) it is about.
std::string Numbered(const char* format, int number) {
    char line[160];
    std::snprintf(line, sizeof line, format, number);
    return line;
}

// A run of blanks yields no empty token: "T1  3" with two blanks gives two tokens, and a text of
// blanks alone gives none.
std::vector<std::string> SplitAtBlanks(const std::string& text) {
    std::vector<std::string> tokens;
    std::string token;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!token.empty()) {
                tokens.push_back(token);
            }
            token.clear();
        } else {
            token += c;
        }
    }
    // The last token has no blank after it to push it.
    if (!token.empty()) {
        tokens.push_back(token);
    }
    return tokens;
}

// A token read as a decimal number: its leading digits, 0 when it has none or is absent. A
// number beyond the int range is held at the range's end, where every check refuses it.
int ReadNumber(const std::vector<std::string>& tokens, size_t at) {
    if (at >= tokens.size()) {
        return 0;
    }
    // Read wider than int so that a huge number is clamped instead of wrapping into the valid
    // range. "12x" reads as 12, "x" as 0.
    const long long value = std::strtoll(tokens[at].c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

const char* SavedTeams::SlotKey(int slot) {
    return slot >= 1 && slot <= kSlots ? kKeys[slot - 1] : nullptr;
}

// Macro 1 starts from slot 1 and Macro 2 from slot 2; the direction adds 0, 2 or 4. Macro 2 with
// dir 7 gives 2 + 2 = 4, Macro 1 with dir 2 gives 1 + 4 = 5. A dir outside both groups, 0
// included, adds nothing, so the result stays within 1 to 6.
int SavedTeams::SlotForRequest(bool macro1, int dir) {
    int slot = macro1 ? 1 : 2;
    if (dir == 5 || dir == 6 || dir == 7) {
        slot += 2;
    } else if (dir == 1 || dir == 2 || dir == 3) {
        slot += 4;
    }
    return slot;
}

bool SavedTeams::OKToSaveTeam(int player) const {
    if (mLinks.skippingLoading || player < 0 || player > 1 ||
        (player == 1 && mLinks.sideTwoInactive)) {
        return false;
    }
    if (mLinks.fightType == SceneEnums::FIGHT_TYPE_STORY ||
        mLinks.fightType == SceneEnums::FIGHT_TYPE_TRIALS || mLinks.online) {
        return false;
    }
    // Side 2 may save up to and including FIGHT_TYPE_ONLINE. The comparison relies on the order of
    // the enum, so the place given to a new fight type decides the answer here.
    return !(player == 1 && mLinks.fightType > SceneEnums::FIGHT_TYPE_ONLINE);
}

// Differs from saving in two ways: being online does not forbid it, and side 2 is also let through
// in quick match and practice.
bool SavedTeams::OKToLoadTeam(int player) const {
    if (mLinks.skippingLoading || player < 0 || player > 1 ||
        (player == 1 && mLinks.sideTwoInactive)) {
        return false;
    }
    if (mLinks.fightType == SceneEnums::FIGHT_TYPE_STORY ||
        mLinks.fightType == SceneEnums::FIGHT_TYPE_TRIALS) {
        return false;
    }
    return !(player == 1 && mLinks.fightType > SceneEnums::FIGHT_TYPE_ONLINE &&
             mLinks.fightType != SceneEnums::FIGHT_TYPE_QUICK_MATCH &&
             mLinks.fightType != SceneEnums::FIGHT_TYPE_PRACTICE);
}

// Checks the form alone; whether the values fit the character list is left to Problem. On false,
// slot and members are left as they were.
bool SavedTeams::Parse(const std::string& text, int* slot, Member members[3]) {
    const std::vector<std::string> tokens = SplitAtBlanks(text);
    if (tokens.size() < 2 || tokens[0].size() != 2 || tokens[0][0] != 'T' || tokens[0][1] < '1' ||
        tokens[0][1] > '6') {
        return false;
    }
    // One header and three members of four tokens each make 13.
    if (tokens.size() > 13) {
        return false;
    }
    *slot = tokens[0][1] - '0';
    // Member m starts at token 1 + 4m, so the third takes tokens 9 to 12. A text cut short does
    // not make a smaller team: a missing character token reads as index 0, not as the -2 of an
    // empty place.
    for (size_t m = 0; m < 3; ++m) {
        members[m].character = ReadNumber(tokens, 1 + m * 4);
        members[m].palette = ReadNumber(tokens, 2 + m * 4);
        members[m].assist = ReadNumber(tokens, 3 + m * 4);
        members[m].voice = ReadNumber(tokens, 4 + m * 4);
    }
    return true;
}

// The order of the checks matters: the character range comes first because the lookups by
// character index rely on it. The first problem found is the one returned.
std::string SavedTeams::Problem(const std::string& text) const {
    int slot = 0;
    Member members[3];
    if (!Parse(text, &slot, members)) {
        return "not a saved team's text";
    }
    const CharSelect& select = *mLinks.select;
    // Every character of the list may be saved; the highest index is the count minus one.
    const int highest = select.GetNumCharacters() - 1;
    for (int m = 0; m < 3; ++m) {
        const Member& member = members[m];
        // The first place may not be empty, so -2 is out of range there. A -1 passes this range
        // check but is refused further down.
        const int lowest = m == 0 ? -1 : -2;
        if (member.character < lowest || member.character > highest) {
            return Numbered("character %d is outside valid range", m + 1);
        }
        // The other values of an empty place are not looked at, so whatever they hold cannot make
        // the text unfit.
        if (member.character >= 0) {
            const CharSelect::SelectData* data =
                select.GetCharacterFileFromCharacterIndex(member.character);
            if (member.palette < 0 || member.palette > data->mPaletteCount) {
                return Numbered("palette %d is outside valid range", m + 1);
            }
            if (member.assist < -1 || member.assist >= static_cast<int>(data->mAssists.size())) {
                return Numbered("assist %d is outside valid range", m + 1);
            }
            if (member.voice != 0 && member.voice != 1) {
                return Numbered("alt voice %d is outside valid range", m + 1);
            }
        }
        // Keeps the members packed from the front. As the first place must be filled, the count
        // taken below is also the index after the last member, and the final loop can run from 0
        // to count - 1 without meeting an empty place.
        if (m == 2 && member.character != -2 && members[1].character == -2) {
            return "Slot 3 active without Slot 2";
        }
    }
    int count = 0;
    for (int m = 0; m < 3; ++m) {
        if (members[m].character == -1) {
            return Numbered("character %d has no character", m + 1);
        }
        count += members[m].character >= 0 ? 1 : 0;
        for (int other = 0; other < m; ++other) {
            // Two empty places both hold -2, so the comparison is limited to real indexes.
            if (members[m].character >= 0 && members[other].character == members[m].character) {
                return Numbered("character %d appears twice", m + 1);
            }
        }
    }
    for (int m = 0; m < count; ++m) {
        const CharSelect::SelectData* data =
            select.GetCharacterFileFromCharacterIndex(members[m].character);
        if (data->mBetaOnly && !mLinks.betaMode) {
            return Numbered(
                "beta mode character can't be used outside of beta mode for character %d", m + 1);
        }
        // A team of one skips this check, so an assist of -1 passes for it. From two members on,
        // each needs an assist for which the character list has a name.
        if (count >= 2 && select.GetAssistNameByCharacterIndex(members[m].character,
                                                               members[m].assist) == nullptr) {
            return Numbered("assist is not valid for character %d", m + 1);
        }
    }
    return "";
}

bool SavedTeams::ValidateSavedTeam(const std::string& text) const {
    const std::string problem = Problem(text);
    if (!problem.empty()) {
        ZOutputFunc("save validation error - %s\n", problem.c_str());
    }
    return problem.empty();
}

// Checks neither argument: SaveTeam vets the player beforehand, and a bad slot shows up in the
// validation, since slot 7 gives the header "T7", which Parse refuses.
std::string SavedTeams::BuildTeamText(int slot, int player) const {
    std::string text = "T" + std::to_string(slot);
    for (int m = 0; m < 3; ++m) {
        const CharSelect::InfoStruct* info = mLinks.select->GetInfo(player, m);
        // An empty place is written as -2 whatever index it still holds. Its colour, assist and
        // voice are written as they stand, which is harmless because Problem ignores them there.
        const int character = info->mState == SLOT_EMPTY ? -2 : info->mCharacterIndex;
        text += " " + std::to_string(character) + " " + std::to_string(info->mColor) + " " +
                std::to_string(info->mAssistIndex) + " " + (info->mVoiceChoice != 0 ? "1" : "0");
    }
    return text;
}

bool SavedTeams::SaveTeam(int slot, int player) {
    if (!OKToSaveTeam(player)) {
        return false;
    }
    const std::string text = BuildTeamText(slot, player);
    // Stops a line-up that loading would refuse before the options are touched.
    if (!ValidateSavedTeam(text)) {
        ZOutputFunc("Save failed; Team string '%s' is invalid.\n", text.c_str());
        return false;
    }
    const char* key = SlotKey(slot);
    if (key == nullptr) {
        ZOutputFunc("Save failed; Team string '%s' is valid but the save to slot %d failed.\n",
                    text.c_str(), slot);
        return false;
    }
    // An unchanged text is not stored again and the result is false, so a caller cannot take false
    // as a sign that the slot lacks this team.
    std::string current;
    mLinks.options->GetOptionString(key, &current);
    if (current == text) {
        ZOutputFunc("String '%s' already present in Slot %d, not saved.\n", text.c_str(), slot);
        return false;
    }
    mLinks.options->SetOptionString(key, text);
    if (mLinks.storeOptions && !mLinks.storeOptions()) {
        ZOutputFunc("SavedTeams::SaveTeam: the options could not be written for slot %d\n", slot);
    }
    ZOutputFunc("String '%s' saved in Slot %d.\n", text.c_str(), slot);
    return true;
}

int SavedTeams::LoadTeam(int slot, int player) {
    if (!OKToLoadTeam(player)) {
        return 0;
    }
    const char* key = SlotKey(slot);
    if (key == nullptr) {
        ZOutputFunc("Load failed; Slot %d is invalid.\n", slot);
        return 0;
    }
    std::string text;
    mLinks.options->GetOptionString(key, &text);
    int textSlot = 0;
    Member members[3];
    const std::string problem = Problem(text);
    // Problem keeps the members it parsed to itself, so the text is parsed once more for the
    // values. The slot asked for decides which option is read; the digit in the header just has to
    // be valid.
    if (!problem.empty() || !Parse(text, &textSlot, members)) {
        // An empty slot is nothing saved yet; anything else came out of the save file wrong.
        if (!text.empty()) {
            theRefusalLog.Note("a saved team that does not fit the roster", "slot %d \"%s\": %s",
                               slot, text.c_str(), problem.c_str());
        }
        return 0;
    }
    CharSelect& select = *mLinks.select;
    // The old line-up goes first, so its colours do not count against the new members'.
    for (int m = 0; m < 3; ++m) {
        select.ClearSlot(player, m, SLOT_EMPTY);
    }
    int count = 0;
    // Members keep their place. One that TakeSavedMember turns down is not counted, but the rest
    // are still tried, so the result can be lower than the size of the saved team.
    for (int m = 0; m < 3; ++m) {
        const Member& member = members[m];
        if (member.character == -2) {
            continue;
        }
        count += select.TakeSavedMember(player, m, member.character, member.palette, member.assist,
                                        member.voice != 0)
                     ? 1
                     : 0;
    }
    ZOutputFunc("Slot %d loaded.\n", slot);
    return count;
}
