#pragma once
// Saved teams: a player stores the line-up on screen in one of six slots of the game options
// ("OPT_STR_SAVEDTEAM_ONE" .. "OPT_STR_SAVEDTEAM_SIX") and loads it later to skip the choices.
//
// Text form (at most 63 bytes, as every text option): 13 tokens separated by blanks,
//   T<slot> then per member: character index (-2 = no member), palette number from 1, assist
//   index (-1 = none), alternative voice 0 or 1.
// e.g. "T2 1 1 -1 0 -2 0 -1 0 -2 0 -1 0" is a team of one in slot 2. A token that does not read as
// a number counts as 0, and so does a missing one; a fourteenth token or an unknown header is
// refused. Texts read from the save data are checked against the character list before use, so a
// text that no longer fits the data is refused, never loaded. Main thread only.

#include <functional>
#include <string>

class CharSelect;
class OptionsContainer;

class SavedTeams final {
public:
    static constexpr int kSlots = 6;

    struct Links {
        CharSelect* select = nullptr;
        OptionsContainer* options = nullptr;
        // Writes the game options to the save data at once; false on failure.
        std::function<bool()> storeOptions;
        int fightType = 13;
        bool online = false;
        bool betaMode = false;
        // The UI runtime is skipping its loading (no screen to save from).
        bool skippingLoading = false;
        // Side 2 takes no input (story, arcade, trials).
        bool sideTwoInactive = false;
    };

    explicit SavedTeams(const Links& links) : mLinks(links) {}

    // The option key of slot 1-6; null for any other number.
    static const char* SlotKey(int slot);
    // The slot of a save or load request: Macro 1 uses 1, 3, 5 and Macro 2 2, 4, 6, chosen by the
    // direction (neutral and sideways the first, up the second, down the third).
    static int SlotForRequest(bool macro1, int dir);

    bool OKToSaveTeam(int player) const;
    bool OKToLoadTeam(int player) const;
    // Checks a text against the rules above and the character list; false with a trace line.
    // A slot whose text fails it is refused when loaded, into the run log once per run.
    bool ValidateSavedTeam(const std::string& text) const;
    // The text of the player's current line-up for a slot.
    std::string BuildTeamText(int slot, int player) const;
    // Stores the player's line-up; true when the option changed and was written.
    bool SaveTeam(int slot, int player);
    // Fills the player's three team slots from a slot: the members become done (palettes made
    // unique). Returns the number of members loaded, 0 when refused.
    int LoadTeam(int slot, int player);

private:
    // What makes a text unfit for the character list, empty when it fits.
    std::string Problem(const std::string& text) const;

    struct Member {
        int character = -2;
        int palette = 0;
        int assist = -1;
        int voice = 0;
    };
    // Splits and reads a text; false when the header or the token count is wrong.
    static bool Parse(const std::string& text, int* slot, Member members[3]);

    Links mLinks;
};
