#pragma once
// The main menu's sub-screens: a list of options read from a small text file under
// "temp/UI/Common/MainMenu/", each either leading somewhere (an Advance option, whose keyword is an
// action word of the menu) or a Setting cycling through fixed choices written at once to the game
// options. This class is the list and its selection, with no scene or UI: the screen handler
// shows what it says. Also the answers of the menu's confirmation dialogs. Main thread only.
//
// File format, line based ('#' starts a comment, a trailing CR is dropped). The first token of a
// line selects its meaning when it begins with one of these keywords (case-sensitive; text glued
// to the keyword in the same token is ignored); "the rest" is the following tokens joined by
// single blanks:
//   TopText: ...            ignored
//   Option:                 a new option (Advance, keyword "ACT_NOTHING"); becomes the current one
//   DefaultCursorPos        the cursor starts on the current option
//   Type: Advance|Setting   a Setting starts on its first choice; another value is logged
//   Text: / Description:    localisation keys of the option
//   Choice: / DefaultChoice:  a choice of a Setting (DefaultChoice also selects it)
//   P1Lock: true            only player 1 may confirm it (exactly "true")
//   Keyword: WORD           an action word or option key; one outside the vocabulary is
//                           "ACT_INVALID"
//   ModeLimit: BetaOnly|RetailOnly   removes the option outside / inside the beta build
// Field lines before the first "Option:" are ignored.

#include <cstdint>
#include <string>
#include <vector>

class OptionsContainer;
class OptionsQueries;

struct SubscreenOption {
    enum Type : uint32_t { kAdvance = 0, kSetting = 1 };
    uint32_t type = kAdvance;
    std::string text;
    std::string description;
    std::string keyword = "ACT_NOTHING";
    std::vector<std::string> choices;
    int32_t choiceIndex = -1;
    bool p1Lock = false;
};

class MainMenuSubscreen final {
public:
    // What the file's options depend on besides the file.
    struct Build {
        bool betaMode = false;
        bool hasArtGallery = false;
        bool replaysEnabled = false;
    };

    // The vocabulary of keywords a file may use (index 0 "ACT_INVALID").
    static const std::vector<std::string>& Vocabulary();
    static bool IsValidKeyword(const std::string& word);

    // Appends the options of `text` (the file `fileName`, for log lines) to the list, removes the
    // gallery and replay options the build lacks, stores each Setting's default choice into
    // the game options of `options` when that option is unset (null: not stored), and, unless
    // `omitBack`, appends the back option. Returns the file's default cursor index.
    int Parse(const std::string& fileName, const std::string& text, const Build& build,
              bool omitBack, OptionsQueries* options);

    // Index of the option's stored value among its choices: the "OPT_INT" integer as decimal
    // (-999 reads as empty) or the "OPT_STR" text; -1 for another key, an absent value or no
    // matching choice.
    static int GetOptionSelection(const OptionsContainer& options, const SubscreenOption& option);
    // The action an answered confirmation dialog of the game options asks for (resetting that
    // answer), or "" (also when `options` is null or has no game options).
    static std::string CheckOptionsAction(OptionsQueries* options);

    // Selection. Open puts the cursor on `selection` when it is a valid index, else on
    // `defaultCursor`, and scrolls so it is visible in `slots` slots.
    void Open(int selection, int defaultCursor, int slots);
    // Steps the selection by -1 or +1 (wrapping unless `noWrap`); true when it changed.
    bool Step(int step, bool noWrap);
    // Cycles the selected Setting's choice right (+1) or left (-1), always wrapping, and stores it
    // in the game options of `options` (null: not stored); true when the shown choice changed.
    bool CycleChoice(int step, OptionsQueries* options);
    // The option shown in slot `slot`, or -1.
    int OptionInSlot(int slot) const;

    void Clear();
    // The next Open starts on the file's default cursor.
    void ForgetSelection() { mSelection = -1; }
    // The next Open starts on `index` when the new list has it.
    void KeepSelection(int index) { mSelection = index; }
    const std::vector<SubscreenOption>& Options() const { return mOptions; }
    std::vector<SubscreenOption>& Options() { return mOptions; }
    int Selection() const { return mSelection; }
    int PreviousSelection() const { return mPrevSelection; }
    int Top() const { return mTop; }
    int Slots() const { return mSlots; }
    const SubscreenOption* Selected() const;
    // A value of a Setting was written since the last Open.
    bool OptionsChanged() const { return mOptionsChanged; }
    void ClearOptionsChanged() { mOptionsChanged = false; }

private:
    void ScrollToSelection();

    std::vector<SubscreenOption> mOptions;
    int mSelection = -1;
    int mPrevSelection = -1;
    int mTop = 0;
    int mSlots = 6;
    bool mOptionsChanged = false;
};
