/*
 * Keeps the state of every team slot on the character select and answers questions about the
 * characters, assists and colours that can go in it. A slot normally moves from choosing a
 * character, through collecting and settling a colour, to accepting it, which ties the character's
 * file to the slot; the assist follows. Slot states decide what counts as taken: other slots see a
 * character or colour once its owner has reached the matching state. Saved members and peer slots
 * skip those steps and are filled in one call. Most setters return false and change nothing when
 * side or slot is out of range.
 */
#include "include_Z/Scene/CharSelect.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "render/Renderer.h"
#include "system/ChunkReader.h"
#include "system/GameStateFiles.h"
#include "system/SaveData.h"

#include "morvane/poison_clock.h"

namespace {

// Fight types the colour rules treat apart.
constexpr int FIGHT_TYPE_LOCAL_VERSUS = 0;
constexpr int FIGHT_TYPE_STORY = 4;

// Slot states: at and above these the character, then the colour, is fixed.
constexpr int kCharacterFixedState = SLOT_PICK_COLOR;
// The uniqueness checks compare states with >=, so the order of the slot states matters: inserting
// or moving one changes which slots block a character or colour.
constexpr int kColorFixedState = SLOT_PICK_ASSIST;
constexpr int kColourButtons = 6;

constexpr uint32_t kFlagsReaderBytes = 300;

// A colour pick's button code and its palette number: each row maps the first to the second.
struct PaletteCode {
    int code;
    int palette;
};
// Codes are button masks, so buttons 0 and 1 together make 3, which stands for palette 16.
// GetButtonsCorrespondingToPalette holds the reverse table; a change here must be made there too.
constexpr PaletteCode kPaletteCodes[] = {{3, 16}, {4, 3},  {5, 32}, {6, 56},
                                         {8, 4},  {16, 5}, {32, 6}, {56, 8}};

bool InRange(int side, int slot) {
    return side >= 0 && side < CharSelect::kNumSides && slot >= 0 &&
           slot < CharSelect::kSlotsPerSide;
}

// Relies on SLOT_EMPTY being the lowest state and SLOT_DONE the highest.
bool IsSlotState(int state) {
    return state >= SLOT_EMPTY && state <= SLOT_DONE;
}

}  // namespace

CharSelect::CharSelect() {
    // Every slot starts finished, so the select counts as done until the screen opens it.
    for (Team& team : mSlots) {
        for (InfoStruct& slot : team) {
            slot.mState = SLOT_DONE;
        }
    }
    mRenderGroup.sortKey = 1.0f;
    mRenderGroup.subSortKey = 1.0f;
    mRenderGroup.clearDepthValue = 1.0f;
}

CharSelect::~CharSelect() = default;

void CharSelect::Render() {
    // The select frame starts from a cleared screen; the UI draws everything on it.
    mRenderGroup.renderables.clear();
    mRenderGroup.clearColor = true;
    mRenderGroup.clearDepth = true;
    if (Renderer* renderer = Renderer::Get()) {
        renderer->AddRenderGroup(&mRenderGroup);
    }
}

// Looks at the teams in use alone, and an empty slot does not hold the select up. With no team in
// use the answer is true.
bool CharSelect::IsDone() const {
    for (int side = 0; side < mNumTeamsInUse; ++side) {
        for (const InfoStruct& slot : mSlots[static_cast<size_t>(side)]) {
            if (slot.mState != SLOT_EMPTY && slot.mState != SLOT_DONE) {
                return false;
            }
        }
    }
    return true;
}

void CharSelect::SetNumTeamsInUse(int n) {
    // The clamp keeps loops that run up to this count inside mSlots.
    mNumTeamsInUse = std::clamp(n, 0, kNumSides);
}

const CharSelect::InfoStruct* CharSelect::SideSlot(int side, int slot) const {
    return InRange(side, slot) ? &mSlots[static_cast<size_t>(side)][slot] : nullptr;
}

CharSelect::InfoStruct* CharSelect::GetInfo(int side, int slot) {
    return InRange(side, slot) ? &mSlots[static_cast<size_t>(side)][slot] : nullptr;
}

const CharSelect::InfoStruct* CharSelect::GetInfo(int side, int slot) const {
    return SideSlot(side, slot);
}

// Reads as many teams as mSlots holds, whatever number is in use, so the argument must point to a
// full array. Character file pointers are copied as they are.
void CharSelect::SetInfo(const Team* teams) {
    if (teams == nullptr) {
        return;
    }
    for (size_t side = 0; side < mSlots.size(); ++side) {
        std::copy(teams[side], teams[side] + kSlotsPerSide, mSlots[side]);
    }
}

const CharSelect::SelectData* CharSelect::GetCharacterFileFromCharacterIndex(int i) const {
    return IsValidCharacterIndex(i) ? &mCharacters[static_cast<size_t>(i)] : nullptr;
}

// The match is exact, including case, and the first one wins. The index is written in every case,
// -1 meaning no match.
const CharSelect::SelectData* CharSelect::GetCharacterFileFromDisplayName(const char* name,
                                                                          int& index) const {
    index = -1;
    if (name == nullptr) {
        return nullptr;
    }
    for (size_t i = 0; i < mCharacters.size(); ++i) {
        if (mCharacters[i].mDisplayName == name) {
            index = static_cast<int>(i);
            return &mCharacters[i];
        }
    }
    return nullptr;
}

int CharSelect::GetRealIndexFromDisplayIndex(int d) const {
    // Hidden characters carry -1, which is no place on the select screen.
    if (d < 0) {
        return -1;
    }
    for (size_t i = 0; i < mCharacters.size(); ++i) {
        if (mCharacters[i].mDisplayIndex == d) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CharSelect::GetDisplayIndexFromRealIndex(int i) const {
    const SelectData* character = GetCharacterFileFromCharacterIndex(i);
    return character != nullptr ? character->mDisplayIndex : -1;
}

int CharSelect::GetNumSelectableCharacters() const {
    // A character with either flag counts once, so one that is shown but cannot be selected is
    // included.
    return static_cast<int>(std::count_if(
        mCharacters.begin(), mCharacters.end(),
        [](const SelectData& character) { return character.mShown || character.mSelectable; }));
}

// Goes by the file tied to the slot, not by mCharacterIndex. A slot that merely points at a
// character has an index but gives null here until AcceptColour or one of the filling methods sets
// the file.
const CharSelect::SelectData* CharSelect::SlotCharacter(int side, int slot) const {
    const InfoStruct* info = SideSlot(side, slot);
    return info != nullptr ? info->mCharacterFile : nullptr;
}

const CharSelect::TransitionData* CharSelect::SlotAssist(int side, int slot) const {
    const SelectData* character = SlotCharacter(side, slot);
    if (character == nullptr) {
        return nullptr;
    }
    const int assist = SideSlot(side, slot)->mAssistIndex;
    // An index of -1 means no assist is chosen and ends here as null.
    if (assist < 0 || assist >= static_cast<int>(character->mAssists.size())) {
        return nullptr;
    }
    return &character->mAssists[static_cast<size_t>(assist)];
}

const char* CharSelect::GetDisplayNameFor(int side, int slot) const {
    const SelectData* character = SlotCharacter(side, slot);
    return character != nullptr ? character->mDisplayName.c_str() : nullptr;
}

const char* CharSelect::GetAssistStateNameFor(int side, int slot) const {
    const TransitionData* assist = SlotAssist(side, slot);
    return assist != nullptr ? assist->mStateName.c_str() : nullptr;
}

const std::vector<uint16_t>* CharSelect::GetAssistFramesUsedFor(int side, int slot) const {
    const TransitionData* assist = SlotAssist(side, slot);
    return assist != nullptr ? &assist->mFramesUsed : nullptr;
}

// Ignores case and returns the position in the full assist list, the one mAssistIndex uses.
// GetAssistIndexFromDisplayName differs in both respects, so their results cannot be swapped.
void CharSelect::GetAssistFromDisplayName(int character, const char* name, int& index,
                                          int& value) const {
    index = -1;
    value = -1;
    const SelectData* data = GetCharacterFileFromCharacterIndex(character);
    if (data == nullptr || name == nullptr) {
        return;
    }
    for (size_t i = 0; i < data->mAssists.size(); ++i) {
        if (strcasecmp(data->mAssists[i].mStateName.c_str(), name) == 0) {
            index = static_cast<int>(i);
            value = data->mAssists[i].mValue;
            return;
        }
    }
}

// Returns the place of the name among the distinct names, in order of first appearance. With the
// assists A, A, B, the name B gives 1, though it stands at 2 in the full list. Case matters here.
int CharSelect::GetAssistIndexFromDisplayName(int character, const char* name) const {
    const SelectData* data = GetCharacterFileFromCharacterIndex(character);
    if (data == nullptr || name == nullptr) {
        return -1;
    }
    // Pointers suffice because the assist list is not changed while this runs.
    std::vector<const std::string*> distinct;
    for (const TransitionData& assist : data->mAssists) {
        const bool seen =
            std::any_of(distinct.begin(), distinct.end(),
                        [&](const std::string* other) { return *other == assist.mStateName; });
        if (!seen) {
            if (assist.mStateName == name) {
                return static_cast<int>(distinct.size());
            }
            distinct.push_back(&assist.mStateName);
        }
    }
    return -1;
}

const char* CharSelect::GetDefaultAssistNameByCharacterIndex(int character, int which) const {
    const SelectData* data = GetCharacterFileFromCharacterIndex(character);
    if (data == nullptr || which < 0 || which > 1) {
        return nullptr;
    }
    return GetAssistNameByCharacterIndex(character,
                                         data->mDefaultAssists[static_cast<size_t>(which)]);
}

const char* CharSelect::GetAssistNameByCharacterIndex(int character, int assist) const {
    const SelectData* data = GetCharacterFileFromCharacterIndex(character);
    if (data == nullptr || assist < 0 || assist >= static_cast<int>(data->mAssists.size())) {
        return nullptr;
    }
    return data->mAssists[static_cast<size_t>(assist)].mStateName.c_str();
}

void CharSelect::SetDefaultAssistInformation(int side, int slot, int which) {
    InfoStruct* info = GetInfo(side, slot);
    if (info == nullptr || which < 0 || which > 1) {
        return;
    }
    const SelectData* data = GetCharacterFileFromCharacterIndex(info->mCharacterIndex);
    // Cleared first, so a character without a usable default ends up with no assist instead of
    // keeping an earlier one.
    info->mAssistIndex = -1;
    info->mAssistValue = 0;
    if (data != nullptr) {
        SetupAssistByTransition(info, data->mDefaultAssists[static_cast<size_t>(which)]);
    }
}

// Looks the character up by index, so it works before the slot's file is set. On failure the slot
// is left untouched, and callers that want no assist must clear it themselves.
bool CharSelect::SetupAssistByTransition(InfoStruct* slot, int assist) const {
    if (slot == nullptr) {
        return false;
    }
    const SelectData* data = GetCharacterFileFromCharacterIndex(slot->mCharacterIndex);
    if (data == nullptr || assist < 0 || assist >= static_cast<int>(data->mAssists.size())) {
        return false;
    }
    slot->mAssistIndex = assist;
    slot->mAssistValue = data->mAssists[static_cast<size_t>(assist)].mValue;
    return true;
}

bool CharSelect::ClearSlot(int side, int slot, int state) {
    InfoStruct* info = GetInfo(side, slot);
    if (info == nullptr || !IsSlotState(state)) {
        return false;
    }
    *info = InfoStruct();
    info->mState = state;
    return true;
}

// Checks its arguments before the loop, so a bad state cannot leave the side half cleared.
bool CharSelect::ClearSide(int side, int firstState) {
    if (!InRange(side, 0) || !IsSlotState(firstState)) {
        return false;
    }
    for (int slot = 0; slot < kSlotsPerSide; ++slot) {
        ClearSlot(side, slot, slot == 0 ? firstState : SLOT_EMPTY);
    }
    return true;
}

// With two members, slot 0 picks a fighter, slot 1 waits and any further slot is empty. Earlier
// choices on the side are wiped.
bool CharSelect::OpenTeam(int side, int members) {
    if (!InRange(side, 0) || members < 1 || members > kSlotsPerSide) {
        return false;
    }
    for (int slot = 0; slot < kSlotsPerSide; ++slot) {
        ClearSlot(side, slot,
                  slot == 0 ? SLOT_PICK_FIGHTER : (slot < members ? SLOT_WAITING : SLOT_EMPTY));
    }
    return true;
}

bool CharSelect::SetSlotState(int side, int slot, int state) {
    InfoStruct* info = GetInfo(side, slot);
    if (info == nullptr || !IsSlotState(state)) {
        return false;
    }
    info->mState = state;
    return true;
}

bool CharSelect::PointAtCharacter(int side, int slot, int character) {
    InfoStruct* info = GetInfo(side, slot);
    // Once the character is fixed, moving the cursor can no longer change it; ChooseCharacter has
    // no such check and can replace it.
    if (info == nullptr || !IsValidCharacterIndex(character) ||
        info->mState >= kCharacterFixedState) {
        return false;
    }
    info->mCharacterIndex = character;
    return true;
}

// Does not check for a duplicate on the team; CheckCharacterUniqueness answers that separately.
bool CharSelect::ChooseCharacter(int side, int slot, int character, bool random) {
    InfoStruct* info = GetInfo(side, slot);
    if (info == nullptr || !IsValidCharacterIndex(character)) {
        return false;
    }
    info->mCharacterIndex = character;
    info->mRandomFlag = random ? 1 : 0;
    // Must start at zero, because AddColourButton adds bits to it and a leftover colour would mix
    // into the new mask.
    info->mColor = 0;
    info->mState = SLOT_PICK_COLOR;
    return true;
}

bool CharSelect::AddColourButton(int side, int slot, int button) {
    InfoStruct* info = GetInfo(side, slot);
    if (info == nullptr || button < 0 || button >= kColourButtons) {
        return false;
    }
    // While the colour is being picked, mColor is a mask of buttons and not a palette number:
    // buttons 3, 4 and 5 give 8 + 16 + 32 = 56. SettleColour with remap turns it into a palette.
    info->mColor |= 1 << button;
    return true;
}

bool CharSelect::SetColour(int side, int slot, int colour) {
    InfoStruct* info = GetInfo(side, slot);
    if (info == nullptr) {
        return false;
    }
    // GetNumPermittedColorChoices returns at least 1, so the bounds are never reversed, which
    // std::clamp does not allow.
    info->mColor = std::clamp(colour, 1, GetNumPermittedColorChoices(info->mCharacterIndex));
    return true;
}

// Pass remap for a button mask, and just once: mask 8 becomes palette 4, and a second pass would
// read that 4 as a mask and make it 3. Settle before the slot reaches SLOT_PICK_ASSIST, or it
// finds its own colour taken and moves on to another.
bool CharSelect::SettleColour(int side, int slot, bool remap) {
    InfoStruct* info = GetInfo(side, slot);
    if (info == nullptr) {
        return false;
    }
    EnsureUniqueColorChoice(*info, remap);
    return true;
}

// Ties the character's file to the slot and drops any earlier assist. The state is not advanced;
// that takes a separate SetSlotState.
bool CharSelect::AcceptColour(int side, int slot) {
    InfoStruct* info = GetInfo(side, slot);
    if (info == nullptr) {
        return false;
    }
    info->mCharacterFile = GetCharacterFileFromCharacterIndex(info->mCharacterIndex);
    info->mAssistIndex = -1;
    info->mAssistValue = 0;
    return true;
}

bool CharSelect::SetAlternateVoice(int side, int slot, bool alternate) {
    InfoStruct* info = GetInfo(side, slot);
    if (info == nullptr) {
        return false;
    }
    info->mVoiceChoice = alternate ? 1 : 0;
    return true;
}

// A slot out of range reaches SetupAssistByTransition as null and fails there, so state and reset
// flag change only when the assist is valid.
bool CharSelect::ChooseRecordedAssist(int side, int slot, int assist) {
    InfoStruct* info = GetInfo(side, slot);
    if (!SetupAssistByTransition(info, assist)) {
        return false;
    }
    info->mState = SLOT_ASSIST_CHOSEN;
    info->mResetFlag = 1;
    return true;
}

bool CharSelect::SetKeepRecordedAssist(int side, int slot, bool keep) {
    InfoStruct* info = GetInfo(side, slot);
    if (info == nullptr) {
        return false;
    }
    info->mResetFlag = keep ? 1 : 0;
    return true;
}

bool CharSelect::ClearAssist(int side, int slot) {
    InfoStruct* info = GetInfo(side, slot);
    if (info == nullptr) {
        return false;
    }
    info->mAssistIndex = -1;
    info->mAssistValue = 0;
    return true;
}

bool CharSelect::SetFirstOfCharacter(int side, int slot, bool first) {
    InfoStruct* info = GetInfo(side, slot);
    if (info == nullptr) {
        return false;
    }
    info->mFirstOfCharacter = first ? 1 : 0;
    return true;
}

bool CharSelect::TakeSavedMember(int side, int slot, int character, int colour, int assist,
                                 bool alternateVoice) {
    InfoStruct* info = GetInfo(side, slot);
    if (info == nullptr || !IsValidCharacterIndex(character)) {
        return false;
    }
    *info = InfoStruct();
    // Still picking its colour while the colour is made unique, so it does not count itself.
    info->mState = SLOT_PICK_COLOR;
    info->mCharacterIndex = character;
    info->mCharacterFile = GetCharacterFileFromCharacterIndex(character);
    info->mColor = colour;
    // An assist the character lacks does not reject the member; it joins with none.
    if (!SetupAssistByTransition(info, assist)) {
        info->mAssistIndex = -1;
        info->mAssistValue = 0;
    }
    info->mVoiceChoice = alternateVoice ? 1 : 0;
    // Needs the character index and colour set above. The saved colour is already a palette
    // number, so it is not remapped, but it may still change if it is locked or taken.
    EnsureUniqueColorChoice(*info, false);
    info->mState = SLOT_DONE;
    return true;
}

bool CharSelect::TakePeerSlot(int side, int slot, const InfoStruct& theirs) {
    InfoStruct* info = GetInfo(side, slot);
    if (info == nullptr) {
        return false;
    }
    // A state outside the known range is treated as an empty slot.
    info->mState = IsSlotState(theirs.mState) ? theirs.mState : SLOT_EMPTY;
    info->mResetFlag = theirs.mResetFlag;
    info->mCharacterIndex = theirs.mCharacterIndex;
    info->mRandomFlag = theirs.mRandomFlag;
    info->mColor = theirs.mColor;
    info->mVoiceChoice = theirs.mVoiceChoice;
    info->mFirstOfCharacter = theirs.mFirstOfCharacter;
    // An unused slot carries character index 0 like any other: looked up, it would become a
    // member of the peer's team on this machine only, and the two fights would differ.
    info->mCharacterFile = info->mState != SLOT_EMPTY
                               ? GetCharacterFileFromCharacterIndex(theirs.mCharacterIndex)
                               : nullptr;
    info->mAssistIndex = -1;
    info->mAssistValue = 0;
    if (info->mCharacterFile != nullptr) {
        // The assist value is looked up from this machine's own character data, not taken from the
        // peer.
        SetupAssistByTransition(info, theirs.mAssistIndex);
    }
    if (info->mCharacterFile == nullptr && info->mState >= kCharacterFixedState) {
        // A character this machine does not have cannot fight: the slot stays unchosen.
        info->mState = SLOT_PICK_FIGHTER;
    }
    return true;
}

// Slots that are still choosing do not block a character, and the slot asked about is skipped. A
// position out of range gives true.
bool CharSelect::CheckCharacterUniqueness(int character, int side, int slot) const {
    if (!InRange(side, slot)) {
        return true;
    }
    for (int other = 0; other < kSlotsPerSide; ++other) {
        const InfoStruct& info = mSlots[static_cast<size_t>(side)][other];
        if (other != slot && info.mState >= kCharacterFixedState &&
            info.mCharacterIndex == character) {
            return false;
        }
    }
    return true;
}

// Moves the slot's character on by `step` until no other fixed slot of the side holds it. If no
// free one can be reached, the starting character is put back, so callers cannot take the result
// as unique.
void CharSelect::EnsureUniqueCharacterOnTeam(InfoStruct& slot, int side, int slotIndex,
                                             int step) const {
    const int count = GetNumCharacters();
    if (!InRange(side, slotIndex) || count == 0) {
        return;
    }
    if (step == 0) {
        // A step of zero would stay on the same clash.
        step = 1;
    }
    const int start = slot.mCharacterIndex;
    // Each move steps from the current index, so `count` moves visit every character the step
    // can reach; more would only go round again.
    for (int moves = 0; moves <= count; ++moves) {
        int clash = -1;
        for (int other = 0; other < kSlotsPerSide && clash < 0; ++other) {
            const InfoStruct& info = mSlots[static_cast<size_t>(side)][other];
            if (other != slotIndex && info.mState >= kCharacterFixedState &&
                info.mCharacterIndex == slot.mCharacterIndex) {
                clash = info.mCharacterIndex;
            }
        }
        if (clash < 0) {
            return;
        }
        // Wraps both ways: with 10 characters, 9 and step 1 give 20 % 10 = 0, and 0 and step -1
        // give 9. Steps below -count leave a negative remainder, which the next line corrects. The
        // wide type prevents overflow for large steps.
        const long long next = (static_cast<long long>(clash) + count + step) % count;
        slot.mCharacterIndex = static_cast<int>(next < 0 ? next + count : next);
    }
    slot.mCharacterIndex = start;
}

// A story fight allows one colour whatever the character has, and so does an unknown character.
int CharSelect::GetNumPermittedColorChoices(int character) const {
    if (mLinks.fightType != nullptr && *mLinks.fightType == FIGHT_TYPE_STORY) {
        return 1;
    }
    const SelectData* data = GetCharacterFileFromCharacterIndex(character);
    // A character file without a palette count still has its first colour.
    return data != nullptr ? std::max(1, data->mPaletteCount) : 1;
}

// Compares across all teams in use, so the same character on both sides needs two colours. The
// slot is not excluded from the search: it counts itself once its own colour is fixed.
bool CharSelect::IsColorTaken(const InfoStruct& slot, int color) const {
    for (int side = 0; side < mNumTeamsInUse; ++side) {
        for (const InfoStruct& other : mSlots[static_cast<size_t>(side)]) {
            if (other.mState >= kColorFixedState && other.mCharacterIndex == slot.mCharacterIndex &&
                other.mColor == color) {
                return true;
            }
        }
    }
    return false;
}

bool CharSelect::IsColorLocked(const SelectData& character, int color) const {
    // A local versus fight in tournament mode opens every colour. A link that is null counts as
    // not being in that mode.
    const bool tournament = mLinks.tournamentMode != nullptr && *mLinks.tournamentMode &&
                            mLinks.fightType != nullptr &&
                            *mLinks.fightType == FIGHT_TYPE_LOCAL_VERSUS;
    if (tournament) {
        return false;
    }
    char key[300];
    // Builds a save key such as "Name_Pal3"; a colour is open when the value saved under it is
    // "U".
    std::snprintf(key, sizeof key, "%s_Pal%d", character.mDisplayName.c_str(), color);
    return theSaveData.Get(key) != "U";
}

void CharSelect::EnsureUniqueColorChoice(InfoStruct& slot, bool remap) const {
    if (remap) {
        slot.mColor = RemapPaletteNumberHelper(slot.mColor);
    }
    const int n = GetNumPermittedColorChoices(slot.mCharacterIndex);
    const SelectData* character = GetCharacterFileFromCharacterIndex(slot.mCharacterIndex);
    slot.mColor = std::clamp(slot.mColor, 1, n);
    const int start = slot.mColor;
    // Tries each permitted colour once, wrapping from n back to 1: with n = 3 and a start of 2 the
    // order is 2, 3, 1. If all are locked or taken, the colour ends at the start value, so it can
    // still be a duplicate.
    do {
        const bool locked = character != nullptr && IsColorLocked(*character, slot.mColor);
        if (!locked && !IsColorTaken(slot, slot.mColor)) {
            return;
        }
        slot.mColor = slot.mColor % n + 1;
    } while (slot.mColor != start);
}

int CharSelect::RemapPaletteNumberHelper(int n) {
    for (const PaletteCode& row : kPaletteCodes) {
        if (row.code == n) {
            return row.palette;
        }
    }
    // Numbers outside the table are their own palette: button 0 alone gives 1, button 1 alone
    // gives 2.
    return n;
}

void CharSelect::GetButtonsCorrespondingToPalette(int palette, bool buttons[6]) {
    struct Row {
        int palette;
        int code;
        bool first;
    };
    // The first button has its own column because the loop below starts at bit 1. Palette 16 gives
    // code 3 with first set, so buttons 0 and 1 are pressed.
    static constexpr Row kRows[] = {{3, 4, false},  {4, 8, false}, {5, 16, false}, {6, 32, false},
                                    {8, 56, false}, {16, 3, true}, {32, 5, true},  {56, 6, false}};
    int code = palette;
    // For a palette not in the table, the number itself is the mask and its lowest bit is the
    // first button.
    bool first = (palette & 1) != 0;
    for (const Row& row : kRows) {
        if (row.palette == palette) {
            code = row.code;
            first = row.first;
            break;
        }
    }
    buttons[0] = first;
    for (int bit = 1; bit < 6; ++bit) {
        buttons[bit] = (code & (1 << bit)) != 0;
    }
}

// Tells whether bit 0 is set in the byte that follows the first four bytes at the file's offset. A
// short read counts as not set.
bool FoitCharSelectUsefulStringFunc(const GameState::physical_file& file) {
    // The reader's position is 32 bits wide; a larger offset would wrap in the cast below and read
    // from the wrong place.
    if (file.disk_path.empty() || file.offset > UINT32_MAX) {
        return false;
    }
    ChunkReader reader(kFlagsReaderBytes);
    reader.Open(file.disk_path);
    reader.SetPosition(static_cast<uint32_t>(file.offset));
    uint32_t sectionWord = 0;
    uint8_t flags = 0;
    // The order of the reads matters: the four-byte word is read to get past it, and its value is
    // not used.
    return reader.Read(&sectionWord, 4) == 4 && reader.Read(&flags, 1) == 1 && (flags & 1) != 0;
}
