/*
 * Builds a sub-screen's option list from text, then tracks the cursor, the scroll position and the
 * chosen values over that list. Parse appends to mOptions, so a fresh screen needs Clear first,
 * and Open comes after Parse because it checks the wanted index against the list size. Step and
 * CycleChoice then work on mSelection, and OptionInSlot maps visible slots to options through
 * mTop. Setting values go to the game options under the option's keyword, and GetOptionSelection
 * finds a stored value again among the choices. CheckOptionsAction stands apart from the list and
 * only turns stored dialog answers into action words.
 */
#include "ui/views/MainMenuSubscreen.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "platformd/log/RefusalLog.h"
#include "system/OptionsContainer.h"
#include "system/StringTokenizer.h"
#include "system/ZOutput.h"
#include "ui/views/manager/OptionsQueries.h"

namespace {

// Compares only the keyword's length, so the token may be longer than the keyword.
bool StartsWith(const char* token, const char* keyword) {
    return std::strncmp(token, keyword, std::strlen(keyword)) == 0;
}

// Uses up the remaining tokens of the line. Runs of blanks collapse into one, and a line with
// nothing after its keyword gives an empty string.
std::string Rest(StringTokenizer* tokens) {
    std::string rest;
    while (tokens->HasMoreTokens()) {
        if (!rest.empty()) {
            rest += ' ';
        }
        rest += tokens->NextToken();
    }
    return rest;
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// Erases at most one option; later ones with the same keyword stay. Does nothing when none
// matches.
void RemoveFirstWithKeyword(std::vector<SubscreenOption>* options, const char* keyword) {
    const auto it = std::find_if(options->begin(), options->end(),
                                 [&](const SubscreenOption& o) { return o.keyword == keyword; });
    if (it != options->end()) {
        options->erase(it);
    }
}

}  // namespace

// Built on the first call and kept for the program's life, so the returned reference stays valid.
// A keyword meant for a sub-screen file has to be listed here, or Parse replaces it.
const std::vector<std::string>& MainMenuSubscreen::Vocabulary() {
    static const std::vector<std::string> words = {
        "ACT_INVALID",
        "ACT_NOTHING",
        "ACT_STORY",
        "ACT_ARCADE",
        "ACT_QUICKMATCH",
        "ACT_LOCAL_MP",
        "ACT_LOBBY_CREATE",
        "ACT_LOBBY_SETTINGS",
        "ACT_LOBBY_SEARCH",
        "ACT_LOBBY_INVITE",
        "ACT_LOCAL_MP_TOURNAMENT",
        "ACT_ONLINE_RANKED",
        "ACT_LEADERBOARD",
        "ACT_ACHIEVEMENTS",
        "ACT_GGPO",
        "ACT_TUTORIAL",
        "ACT_PRACTICE_OPT",
        "ACT_EXTRAS",
        "ACT_OPTIONS",
        "ACT_TESTCONFIRM",
        "ACT_SP_SUB",
        "ACT_VS_SUB",
        "ACT_VIDEOOPTIONS",
        "ACT_LOBBY_SUB",
        "ACT_OPTIONS_SUB",
        "ACT_TRAIN_SUB",
        "ACT_EXTRAS_SUB",
        "ACT_LEADERBOARD_SUB",
        "ACT_HELP_SUB",
        "ACT_ONLINE_CREATE_UNRANKED_OPTIONS",
        "ACT_ONLINE_SEARCH_UNRANKED_OPTIONS",
        "ACT_ONLINE_RANKED_OPTIONS",
        "ACT_ONLINE_CREATE_UNRANKED",
        "ACT_ONLINE_SEARCH_UNRANKED",
        "ACT_VS_DO_INVITE",
        "ACT_BACK",
        "ACT_CREDITSNORMAL",
        "ACT_CREDITSCONT",
        "ACT_EXTRAS_GALLERY",
        "ACT_EXTRAS_WISPETH",
        "ACT_CHALLENGES",
        "ACT_SURVIVAL",
        "ACT_TRIALS",
        "ACT_ONLINE_INVITES",
        "ACT_HELPSCREEN",
        "ACT_BUTTONCONFIG",
        "ACT_CONTROLLERREMAP",
        "OPT_STR_SPDIFFICULTY",
        "OPT_STR_LOBBY_OPTION_REGION",
        "OPT_STR_LOBBY_OPTION_SIZE",
        "OPT_STR_LOBBY_OPTION_PRIVATE_SIZE",
        "OPT_STR_LOBBY_OPTION_SKILL",
        "OPT_STR_LOBBY_OPTION_TYPE",
        "OPT_LOBBY_JOIN_AS_PLAYER",
        "OPT_LOBBY_SPECTATE",
        "OPT_LOBBY_JOIN_AS_SPECTATOR",
        "OPT_LOBBY_CHALLENGE",
        "ACT_VIEW_XBPARTYSESSIONS",
        "ACT_MOVELISTS",
        "ACT_LOAD_REPLAY",
        "SWITCH_TO_BETA_STEAM",
        "SWITCH_TO_RELEASE_STEAM",
    };
    return words;
}

bool MainMenuSubscreen::IsValidKeyword(const std::string& word) {
    const std::vector<std::string>& words = Vocabulary();
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Works in two passes: the first reads the lines into options, the second checks the finished
// options and stores their defaults. The second has to wait, because the choices of a Setting can
// follow its Type line.
int MainMenuSubscreen::Parse(const std::string& fileName, const std::string& text,
                             const Build& build, bool omitBack, OptionsQueries* options) {
    int defaultCursor = 0;
    // Index of the option the field lines apply to; -1 before the first "Option:" line.
    int current = -1;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // The cut is made anywhere in the line, even inside a word: "Text: A#1" leaves the text
        // "A".
        const size_t hash = line.find('#');
        if (hash != std::string::npos) {
            line.erase(hash);
        }
        StringTokenizer tokens(line.c_str(), nullptr);
        if (!tokens.HasMoreTokens()) {
            continue;
        }
        const std::string first = tokens.NextToken();
        // Points into the local copy `first`, so it stays valid while further tokens are read.
        const char* key = first.c_str();
        if (StartsWith(key, "TopText:")) {
            continue;
        }
        if (StartsWith(key, "Option:")) {
            mOptions.emplace_back();
            // Counts from the start of the whole list, including options that were there before
            // this call.
            current = static_cast<int>(mOptions.size()) - 1;
            continue;
        }
        if (StartsWith(key, "DefaultCursorPos")) {
            // Gives 0 when the line comes before any option. If the line occurs more than once,
            // the last one counts.
            defaultCursor = std::max(current, 0);
            continue;
        }
        if (current < 0) {
            continue;
        }
        SubscreenOption& option = mOptions[static_cast<size_t>(current)];
        if (StartsWith(key, "Type:")) {
            const std::string value = tokens.NextToken();
            if (value == "Advance") {
                option.type = SubscreenOption::kAdvance;
            } else if (value == "Setting") {
                option.type = SubscreenOption::kSetting;
                // Selects the first choice before any has been read, which is why the index is
                // checked against the list later. It also overwrites an earlier DefaultChoice, so
                // the Type line has to precede that one.
                option.choiceIndex = 0;
            } else {
                // The value is data: it goes out as text, never as a format.
                theRefusalLog.Note("a main menu file option of an unknown Type",
                                   "%s: option %d: %s", fileName.c_str(), current + 1,
                                   value.c_str());
            }
        } else if (StartsWith(key, "Text:")) {
            option.text = Rest(&tokens);
        } else if (StartsWith(key, "Choice:")) {
            option.choices.push_back(Rest(&tokens));
        } else if (StartsWith(key, "DefaultChoice:")) {
            option.choices.push_back(Rest(&tokens));
            // The index of the choice just added: a DefaultChoice after two Choice lines selects
            // index 2.
            option.choiceIndex = static_cast<int32_t>(option.choices.size()) - 1;
        } else if (StartsWith(key, "Description:")) {
            option.description = Rest(&tokens);
        } else if (StartsWith(key, "P1Lock:")) {
            option.p1Lock = std::string(tokens.NextToken()) == "true";
        } else if (StartsWith(key, "Keyword:")) {
            const std::string word = tokens.NextToken();
            // An unknown word keeps the option in the list but replaces its keyword; "ACT_EXIT",
            // for example, is not in the vocabulary and becomes "ACT_INVALID".
            option.keyword = IsValidKeyword(word) ? word : "ACT_INVALID";
        } else if (StartsWith(key, "ModeLimit:")) {
            const std::string limit = tokens.NextToken();
            if ((limit == "BetaOnly" && !build.betaMode) ||
                (limit == "RetailOnly" && build.betaMode)) {
                // The erase invalidates the reference `option`, so nothing after it in this pass
                // may use it.
                mOptions.erase(mOptions.begin() + current);
                --current;
            }
        }
    }
    if (!build.hasArtGallery) {
        RemoveFirstWithKeyword(&mOptions, "ACT_EXTRAS_GALLERY");
    }
    if (!build.replaysEnabled) {
        RemoveFirstWithKeyword(&mOptions, "ACT_LOAD_REPLAY");
    }
    for (SubscreenOption& option : mOptions) {
        // A Setting without choices cannot be shown or cycled: it becomes an inert option.
        if (option.type == SubscreenOption::kSetting && option.choices.empty()) {
            theRefusalLog.Note("a main menu file setting without choices", "%s: \"%s\"",
                               fileName.c_str(), option.text.c_str());
            option.type = SubscreenOption::kAdvance;
            option.choiceIndex = -1;
            option.keyword = "ACT_INVALID";
            continue;
        }
        // Only an option whose stored text is empty receives the default, so a value chosen
        // earlier survives reopening the screen.
        if (options != nullptr && option.choiceIndex >= 0 &&
            option.choiceIndex < static_cast<int32_t>(option.choices.size()) &&
            options->GameOptionText(option.keyword, "").empty()) {
            options->SetGameOption(option.keyword,
                                   option.choices[static_cast<size_t>(option.choiceIndex)]);
        }
    }
    // Added after the passes above, so the back option is always last and takes no part in the
    // removals or the storing of defaults.
    if (!omitBack) {
        SubscreenOption back;
        back.text = "BackOption";
        back.description = "BackToMain";
        back.keyword = "ACT_BACK";
        mOptions.push_back(back);
    }
    return defaultCursor;
}

int MainMenuSubscreen::GetOptionSelection(const OptionsContainer& options,
                                          const SubscreenOption& option) {
    std::string value;
    if (Contains(option.keyword, "OPT_INT")) {
        int32_t number = 0;
        if (!options.GetOptionInt(option.keyword, &number)) {
            return -1;
        }
        // A stored 3 is compared as "3" and matches only a choice written exactly so. The empty
        // text for -999 can match only an empty choice, such as one from a bare "Choice:" line.
        value = number == -999 ? std::string() : std::to_string(number);
    } else if (Contains(option.keyword, "OPT_STR")) {
        if (!options.GetOptionString(option.keyword, &value)) {
            return -1;
        }
    } else {
        return -1;
    }
    const auto it = std::find(option.choices.begin(), option.choices.end(), value);
    return it == option.choices.end() ? -1 : static_cast<int>(it - option.choices.begin());
}

std::string MainMenuSubscreen::CheckOptionsAction(OptionsQueries* options) {
    struct Row {
        const char* key;
        const char* expected;
        const char* reset;
        const char* result;
    };
    static const Row kRows[] = {
        {"OPT_STR_SAMPLECONFIRM", "Yes", "No", "ACT_LOCAL_MP"},
        {"OPT_STR_MMTODO", "ACT_ONLINE_CREATE_UNRANKED", "NONE", "ACT_ONLINE_CREATE_UNRANKED"},
        {"OPT_STR_MMTODO", "ACT_ONLINE_SEARCH_UNRANKED", "NONE", "ACT_ONLINE_SEARCH_UNRANKED"},
        {"OPT_STR_MMTODO", "ACT_ONLINE_RANKED", "NONE", "ACT_ONLINE_RANKED"},
        {"OPT_STR_MMTODO", "ACT_START_ONLINE", "NONE", "ACT_START_ONLINE"},
        {"OPT_STR_MMTODO", "ACT_PRACTICE", "NONE", "ACT_PRACTICE"},
        {"OPT_STR_TOLEADERBOARDS_NO_SAVE", "Yes", "No", "ACT_LEADERBOARD"},
        {"OPT_STR_TOACHIEVEMENTS_NO_SAVE", "Yes", "No", "ACT_ACHIEVEMENTS"},
        {"OPT_STR_EXITGAME_NO_SAVE", "Yes", "No", "ACT_EXIT"},
    };
    std::string result;
    if (options == nullptr) {
        return result;
    }
    // The loop does not stop at a match: each row is checked, and the last match wins. With both
    // the leaderboards and the exit dialog answered "Yes", the result is "ACT_EXIT". The order of
    // the rows is therefore their priority, lowest first.
    for (const Row& row : kRows) {
        if (options->CheckAndResetGameOption(row.key, row.expected, row.reset)) {
            result = row.result;
        }
    }
    return result;
}

void MainMenuSubscreen::Open(int selection, int defaultCursor, int slots) {
    mSlots = slots;
    mOptionsChanged = false;
    mTop = 0;
    const int count = static_cast<int>(mOptions.size());
    // `defaultCursor` is taken without a range check; for an empty list it can be 0, which is why
    // Selected and CycleChoice test the index themselves.
    mSelection = selection >= 0 && selection < count ? selection : defaultCursor;
    mPrevSelection = mSelection;
    // Puts a cursor beyond the first page in the last slot: selection 7 with 6 slots gives mTop 2.
    if (mSelection >= mSlots) {
        mTop = mSelection - (mSlots - 1);
    }
}

bool MainMenuSubscreen::Step(int step, bool noWrap) {
    const int count = static_cast<int>(mOptions.size());
    if (count == 0) {
        return false;
    }
    // Updated even when the cursor then stays put, so after a blocked step both selections are
    // equal.
    mPrevSelection = mSelection;
    // Only the sign of `step` matters, and 0 counts as a step back.
    int next = mSelection + (step > 0 ? 1 : -1);
    if (noWrap) {
        next = std::min(std::max(next, 0), count - 1);
    } else {
        // In C++ the remainder of a negative number is negative or zero, so `count` is added
        // before the second remainder: from 0 back in a list of 5, -1 becomes 4. With a single
        // option the result equals the selection and the step reports no change.
        next = (next % count + count) % count;
    }
    if (next == mSelection) {
        return false;
    }
    mSelection = next;
    ScrollToSelection();
    return true;
}

bool MainMenuSubscreen::CycleChoice(int step, OptionsQueries* options) {
    if (mSelection < 0 || mSelection >= static_cast<int>(mOptions.size())) {
        return false;
    }
    SubscreenOption& option = mOptions[static_cast<size_t>(mSelection)];
    const int n = static_cast<int>(option.choices.size());
    if (option.type != SubscreenOption::kSetting || n == 0) {
        return false;
    }
    const int old = option.choiceIndex;
    // Adding n - 1 steps left without going negative: with 3 choices, index 0 becomes (0 + 2) % 3
    // = 2. With one choice the index stays the same, so nothing is stored or marked as changed.
    option.choiceIndex = step > 0 ? (old + 1) % n : (old + n - 1) % n;
    if (option.choiceIndex == old) {
        return false;
    }
    // Set even when `options` is null, since it records that the shown choice changed.
    mOptionsChanged = true;
    if (options != nullptr) {
        options->SetGameOption(option.keyword,
                               option.choices[static_cast<size_t>(option.choiceIndex)]);
    }
    return true;
}

// Slots past the end of a short list give -1, as do slot numbers outside 0 to mSlots - 1.
int MainMenuSubscreen::OptionInSlot(int slot) const {
    const int index = mTop + slot;
    return slot >= 0 && slot < mSlots && index < static_cast<int>(mOptions.size()) ? index : -1;
}

// Empties only the list. mSelection and mTop keep their values, so Selection() still gives the old
// cursor while Selected() returns null.
void MainMenuSubscreen::Clear() {
    mOptions.clear();
}

// The pointer leads into mOptions, so it must not be kept across a Clear or a Parse.
const SubscreenOption* MainMenuSubscreen::Selected() const {
    return mSelection >= 0 && mSelection < static_cast<int>(mOptions.size())
               ? &mOptions[static_cast<size_t>(mSelection)]
               : nullptr;
}

// Scrolls no further than needed, and not at all while the cursor is visible. With 6 slots and
// mTop 0, moving to option 6 gives mTop 1; wrapping from the last option to the first brings mTop
// back to 0.
void MainMenuSubscreen::ScrollToSelection() {
    if (mSelection - mTop >= mSlots) {
        mTop = mSelection - mSlots + 1;
    }
    if (mSelection < mTop) {
        mTop = mSelection;
    }
}
