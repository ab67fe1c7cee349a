#pragma once
// The progress of a story or arcade run from node to node of its loaded table of contents
// (StoryModeHelper), kept in the main save data so a run goes on where it stopped after a restart:
// the positions won so far in a timeline are stored under "RunProgress" + the timeline's name
// ("1 2" after two won fights) and saved at once. Winning the node whose progression key names the
// timeline ends the run: the timeline's completion marks are written ("Story" + name or
// "Arcade" + each team member's name, "C") and its run progress is cleared. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "include_Z/Modes/StoryModeHelper.h"

class ArcadeRunProgress final {
public:
    static std::string ProgressKey(const std::string& timeline);

    // Marks the stored won nodes of `timeline` completed, evaluates the table and makes the
    // first playable node not yet won the helper's current node. False (current node left at
    // none) when the timeline is not loaded or has nothing left to play.
    static bool Resume(StoryModeHelper* helper, const std::string& timeline);

    struct Won {
        // The next node of the same timeline; an empty name when the won node opens none.
        StoryModeHelper::nodeIdentifier next{"", -1};
        // The run's last node was won: the completion marks are written.
        bool runCompleted = false;
        bool storyCompleted = false;
    };
    // Player 1 won the helper's current node: marks it completed, stores an arcade run's progress
    // (not a story's) or the completion marks, and saves; `team` names player 1's fighters for
    // the arcade marks. The next node becomes current (continuing flag set) when there is one.
    static Won NodeWon(StoryModeHelper* helper, const std::vector<std::string>& team);

    // The positions stored as won for `timeline`, ascending; malformed entries are skipped.
    static std::vector<int32_t> StoredPositions(const std::string& timeline);
    // The same for any save key holding such a list, and adding one position to it (kept
    // ascending, each once). The save file is not written.
    static std::vector<int32_t> PositionsStoredUnder(const std::string& key);
    static void StorePositionUnder(const std::string& key, int32_t position);
};
