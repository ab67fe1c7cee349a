#pragma once
// The move-list screen's logic, without a scene or window: the selected move and the window of
// six visible rows (wrapping at both ends), auto-repeat of held directions (a step on the first
// frame, on the 31st, then every 4th), closing on Select or Escape (not while opening) or on an
// attack or Start in a non-empty list, and switching lists: through the character list's entries
// (browse-all; "Universal" and playable characters only) or through the pausing team's members.
// Lists are read through the given reader. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "include_Z/Modes/MoveListFile.h"

class MoveListBrowser final {
public:
    static constexpr int kVisibleRows = 6;

    struct Frame {
        bool select = false;                                         // Select or Escape went down
        bool confirm = false;                                        // an attack or Start went down
        bool up = false, down = false, left = false, right = false;  // held
    };
    // Reads a move-list file into the list (appending, keeping the title when it has none).
    using ReadList = std::function<void(const std::string& fileName, MoveListFile::List*)>;
    // Whether an entry of the character list names a playable character.
    using Playable = std::function<bool(const std::string& entry)>;

    // Browse-all over `characters`, starting at the entry `fileName` names (0 when none does).
    MoveListBrowser(const std::string& fileName, std::vector<std::string> characters, ReadList read,
                    Playable playable);
    // The pausing team's members (their character names), starting at `current`; switching is
    // offered for two or more.
    MoveListBrowser(std::vector<std::string> team, int current, ReadList read);

    // One frame; true when something shown changed. `opening` holds Select and steps back.
    bool Update(const Frame& frame, bool opening);
    bool ExitRequested() const { return mExitRequested; }

    const MoveListFile::List& List() const { return mList; }
    const std::string& ListFile() const { return mListFile; }
    int Selected() const { return mSelected; }
    int TopIndex() const { return mTopIndex; }
    bool Switches() const { return mBrowseAll || mTeam.size() >= 2; }
    // "(+) " for an indented move, its name, "\n", its description; keys through `localize`.
    std::string ClipboardText(const std::function<std::string(const std::string&)>& localize) const;

    void ChangeSelection(int step);
    void ChangeCharacter(int step);

private:
    void Load(const std::string& fileName);

    ReadList mRead;
    Playable mPlayable;
    MoveListFile::List mList;
    std::string mListFile;
    bool mBrowseAll = false;
    std::vector<std::string> mCharacters;
    int mCharacterIndex = 0;
    std::vector<std::string> mTeam;
    int mTeamCurrent = 0;
    int mSelected = 0;
    int mTopIndex = 0;
    int mRepeatCount = 0;
    bool mStepDue = false;
    bool mExitRequested = false;
};
