#pragma once
// The game's character-selection data, one object inside the scene. At start-up Init reads the
// character list and the character-select head of every listed character file: that gives the
// selectable characters (their index is their position among the files kept, the same on every
// machine with the same data) and the art memory budgets of a match. After Init the character
// list never changes, so SelectData pointers stay valid for the object's lifetime. The object
// also holds the choices of four sides of three team slots (character, colour, assist, voice),
// written by the select screen, fight files, random picks, peers and replays.
//
// Indices that arrive from outside (a peer, a replay, a fight file) go through
// IsValidCharacterIndex or the null-returning lookups before use. Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "include_Z/Character/ZMotion.h"
#include "include_Z/Scene/CharSelectSlotStates.h"
#include "render/RenderGroup.h"

namespace GameState {
struct physical_file;
}

class CharSelect final {
public:
    static constexpr int kNumSides = 4;
    static constexpr int kSlotsPerSide = 3;

    // One assist a character offers.
    struct TransitionData {
        ZMotion mMotion;  // charge times 0
        std::string mStateName;
        int16_t mValue = 0;
        std::vector<uint16_t> mFramesUsed;
    };

    // One character of the list.
    struct SelectData {
        std::string mListName;  // the line of the character list
        std::string mFilePath;  // "temp/" + list name + ".foit"
        uint64_t mFileOffset = 0;
        uint64_t mFileSize = 0;
        std::string mDisplayName;
        int mDisplayIndex = -1;  // -1 when not shown
        int mPaletteCount = 0;
        uint32_t mExtraValue = 0;  // kept for the select screen; nothing here reads it
        std::array<int, 2> mDefaultAssists{{-1, -1}};  // indices into mAssists, -1 none
        int32_t mPointCharacterCPUBytes = 0;
        int32_t mAlwaysLoadedVRAMBytes = 0;
        int32_t mStreamingHelpArtBytes = 0;
        bool mShown = false;
        bool mSelectable = false;
        bool mBetaOnly = false;
        bool mFurtherFlag = false;
        std::vector<std::string> mPaletteNames;
        std::vector<TransitionData> mAssists;
        // Assist indices a random pick draws from. Read from the file: an entry may be out of
        // range for mAssists.
        std::vector<uint16_t> mValues;
    };

    // One team slot. States are CharSelectSlotStates: SLOT_EMPTY and SLOT_DONE mean unused or
    // finished, from SLOT_PICK_COLOR on the character is fixed, from SLOT_PICK_ASSIST on the
    // colour. The select screen changes a slot through the named functions below.
    struct InfoStruct {
        int mState = 0;
        uint8_t mResetFlag = 1;
        int mCharacterIndex = 0;
        uint8_t mRandomFlag = 0;
        int mColor = 0;  // palette number from 1; 0 none
        const SelectData* mCharacterFile = nullptr;
        int mAssistIndex = -1;
        int mAssistValue = 0;
        // 0 default, 1 alternate set; from a fight file or a peer 0x80 English, 0x81 Japanese,
        // 0x82 alternate.
        uint8_t mVoiceChoice = 0;
        uint8_t mFirstOfCharacter = 0;
    };
    using Team = InfoStruct[kSlotsPerSide];

    // Art memory a match may need, from the largest characters of the list. Byte counts; the
    // arrays hold the largest values in ascending order. Sums are 64-bit: the values come from
    // files and six of them may pass 2 GB.
    struct MemoryBudgets {
        int64_t mPointCharacterCPUBytes = 0;  // room for the two largest point characters
        std::array<int64_t, 6> mAlwaysLoadedVRAM{};
        int64_t mAlwaysLoadedVRAMSum = 0;
        int64_t mLargestPrevPointCharacterFrame = 0;
        std::array<int64_t, 3> mLargestAssistVRAM{};  // one team's assists
        std::array<std::string, 3> mLargestAssistNames;
        int64_t mAssistVRAMSum = 0;
        std::array<int64_t, 6> mStreamingHelpArt{};
        int64_t mStreamingHelpArtSum = 0;
    };

    // What the select rules read of the scene. The pointers are the scene's own members and
    // must outlive this object; unset, the fight is no story fight and not in tournament mode.
    struct SceneLinks {
        const int* fightType = nullptr;
        const bool* tournamentMode = nullptr;
        // BetaUtil::IsBetaAllowed() and BetaUtil::sBetaMode; fixed for a run.
        bool betaMode = false;
    };

    CharSelect();
    ~CharSelect();
    CharSelect(const CharSelect&) = delete;
    CharSelect& operator=(const CharSelect&) = delete;

    // Reads the character list (called once with "temp/char_ruvur.txt"). Missing files and
    // damaged heads are skipped with a log line; a list that leaves no character ends the
    // process with exit code 1 and a message on standard error.
    void Init(const std::string& listPath);
    void SetSceneLinks(const SceneLinks& links) { mLinks = links; }
    const SceneLinks& GetSceneLinks() const { return mLinks; }

    // Adds the select frame's clearing group to the renderer (none without a renderer).
    void Render();
    const RenderGroup& GetRenderGroup() const { return mRenderGroup; }

    // No team is in use, or every slot of the teams in use is finished or unused.
    bool IsDone() const;
    // Sides in use, 0-4 (the select screen sets it; other values are clamped).
    void SetNumTeamsInUse(int n);
    int GetNumTeamsInUse() const { return mNumTeamsInUse; }

    // Null unless side is 0-3 and slot 0-2.
    InfoStruct* GetInfo(int side, int slot);
    const InfoStruct* GetInfo(int side, int slot) const;
    // Copies all twelve slots from `teams` (four sides); null is ignored.
    void SetInfo(const Team* teams);
    // The four sides' slots, for callers that take a table of teams.
    Team* GetTeams() { return mSlots.data(); }

    int GetNumCharacters() const { return static_cast<int>(mCharacters.size()); }
    bool IsValidCharacterIndex(int i) const { return i >= 0 && i < GetNumCharacters(); }
    // Null for an index out of range.
    const SelectData* GetCharacterFileFromCharacterIndex(int i) const;
    // The first character whose display name is `name` exactly, and its index; null and -1 when
    // none.
    const SelectData* GetCharacterFileFromDisplayName(const char* name, int& index) const;
    // The first character with display index d; -1 when none or d is negative.
    int GetRealIndexFromDisplayIndex(int d) const;
    // -1 for an index out of range or a hidden character.
    int GetDisplayIndexFromRealIndex(int i) const;
    // Characters that are shown or selectable.
    int GetNumSelectableCharacters() const;

    // For a slot (side 0-3, slot 0-2; null otherwise): its character's display name, null
    // without a character record; its assist's state name and frame list, null without a
    // character record or assist.
    const char* GetDisplayNameFor(int side, int slot) const;
    const char* GetAssistStateNameFor(int side, int slot) const;
    const std::vector<uint16_t>* GetAssistFramesUsedFor(int side, int slot) const;

    // The first assist of `character` whose state name is `name` ignoring case: its index and
    // value, or -1 and -1.
    void GetAssistFromDisplayName(int character, const char* name, int& index, int& value) const;
    // Position of `name` among the character's distinct assist state names (first occurrences
    // in assist order, compared exactly); -1 when absent.
    int GetAssistIndexFromDisplayName(int character, const char* name) const;
    // State name of default assist `which` (0 or 1); null when there is none.
    const char* GetDefaultAssistNameByCharacterIndex(int character, int which) const;
    // Null when either index is out of range.
    const char* GetAssistNameByCharacterIndex(int character, int assist) const;
    // The slot's assist becomes its character's default assist `which`, with that assist's value
    // (-1 and 0 when the character has none).
    void SetDefaultAssistInformation(int side, int slot, int which);
    // False for a null slot, a character or assist index out of range; else stores the assist
    // index and its value.
    bool SetupAssistByTransition(InfoStruct* slot, int assist) const;

    // False when another slot of the side whose character is fixed holds `character`.
    bool CheckCharacterUniqueness(int character, int side, int slot) const;
    // Steps the slot's character index by `step` (1 for 0), wrapping, until no other slot of the
    // side with a fixed character holds it. When every character is taken the slot keeps the
    // character it had.
    void EnsureUniqueCharacterOnTeam(InfoStruct& slot, int side, int slotIndex, int step) const;

    // 1 in story fights, otherwise the character's palette count; never below 1, since every
    // character has its first colour.
    int GetNumPermittedColorChoices(int character) const;
    // Moves the slot's colour (clamped to the permitted ones) to the next colour that no slot
    // with a fixed colour has for the same character and that is unlocked; when none is, the
    // clamped colour stays. With `remap` the colour is first a button code
    // (RemapPaletteNumberHelper).
    void EnsureUniqueColorChoice(InfoStruct& slot, bool remap) const;
    // The changes the select screen makes to a slot (side 0-3, slot 0-2), each keeping the
    // slot's rules. Each returns false and changes nothing for a slot out of range or a change
    // the rules refuse; states are CharSelectSlotStates values (SLOT_EMPTY..SLOT_DONE).
    //
    // The slot is emptied (no character, colour, assist or voice) and left at `state`.
    bool ClearSlot(int side, int slot, int state);
    // Every slot of the side emptied: the first at `firstState`, the others unused.
    bool ClearSide(int side, int firstState);
    // A new team of `members` (1-3): the first member picks a fighter, the next ones wait, the
    // rest are unused.
    bool OpenTeam(int side, int members);
    // The slot moves on to `state`; what it holds stays.
    bool SetSlotState(int side, int slot, int state);
    // The character under the player's cursor, shown while the slot's character is not fixed;
    // refused once it is fixed or for an index out of range.
    bool PointAtCharacter(int side, int slot, int character);
    // The character is fixed (drawn at random or picked); the colour is chosen next, from none.
    // Refused for an index out of range.
    bool ChooseCharacter(int side, int slot, int character, bool random);
    // Attack button `button` (0-5) held during the quick colour pick joins the slot's button
    // code.
    bool AddColourButton(int side, int slot, int button);
    // The colour being picked, clamped to the character's permitted ones; not yet made unique.
    bool SetColour(int side, int slot, int colour);
    // The colour picked is made unique as EnsureUniqueColorChoice does; with `remap` the slot
    // holds a quick pick's button code.
    bool SettleColour(int side, int slot, bool remap);
    // The colour is fixed: the slot takes its character's record, and its assist is chosen anew.
    bool AcceptColour(int side, int slot);
    // The character's alternate voice set, or its default one.
    bool SetAlternateVoice(int side, int slot, bool alternate);
    // A recorded motion named assist `assist` of the slot's character: stored with its value,
    // the slot asks whether to keep it, the answer at yes. Refused for an assist out of range.
    bool ChooseRecordedAssist(int side, int slot, int assist);
    // The player's answer to keeping the recorded assist.
    bool SetKeepRecordedAssist(int side, int slot, bool keep);
    // The slot has no assist (index -1, value 0).
    bool ClearAssist(int side, int slot);
    // The slot is the first of its character among the sides (the fight loads it once).
    bool SetFirstOfCharacter(int side, int slot, bool first);
    // The slot takes a peer's copy of it. The copy is outside data: a state out of range becomes
    // unused, the character record is this machine's own (none for an unused slot), the assist
    // is kept only when the character has it, and a slot whose character this machine does not
    // have goes back to the fighter choice.
    bool TakePeerSlot(int side, int slot, const InfoStruct& theirs);
    // A member of a saved team, already checked against the list: the slot holds the character
    // (its record too), the colour made unique, the assist (none when the character lacks it)
    // and the voice, and is done. Refused for an index out of range.
    bool TakeSavedMember(int side, int slot, int character, int colour, int assist,
                         bool alternateVoice);

    // Button code of a colour pick to its palette number and back again.
    static int RemapPaletteNumberHelper(int n);
    static void GetButtonsCorrespondingToPalette(int palette, bool buttons[6]);

    const MemoryBudgets& GetMemoryBudgets() const { return mBudgets; }

private:
    // Reads one kept file's head into `out`; false when the head is damaged.
    bool ReadCharacter(const std::string& listName, SelectData* out);
    void AddToBudgets(const SelectData& character, uint32_t largestAssist);
    void FinishBudgets();
    void LogBudgets() const;
    void AssignDisplayOrder();
    bool IsColorTaken(const InfoStruct& slot, int color) const;
    bool IsColorLocked(const SelectData& character, int color) const;
    const InfoStruct* SideSlot(int side, int slot) const;
    const SelectData* SlotCharacter(int side, int slot) const;
    const TransitionData* SlotAssist(int side, int slot) const;

    std::vector<SelectData> mCharacters;
    std::array<Team, kNumSides> mSlots{};
    int mNumTeamsInUse = 0;
    MemoryBudgets mBudgets;
    // The two largest point characters, for mPointCharacterCPUBytes.
    int64_t mLargestPointCharacter = 0;
    int64_t mSecondLargestPointCharacter = 0;
    RenderGroup mRenderGroup;
    SceneLinks mLinks;
};

// Bit 0 of the select flags of the character file `file` (its head read from the file's bytes on
// disk); false when the head cannot be read.
bool FoitCharSelectUsefulStringFunc(const GameState::physical_file& file);
