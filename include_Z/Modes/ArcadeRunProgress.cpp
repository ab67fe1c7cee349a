/*
 * Rebuilds a run from its saved list of won positions and extends that list after each win. Resume
 * turns the list into completed nodes, lets the helper work out what they unlock and picks a
 * current node. NodeWon reads that current node, records the win, saves, and moves the current
 * node on, so one must have been set before it is called. The two functions that take a save key
 * parse and rewrite the list text, keeping it sorted and free of duplicates.
 */
#include "include_Z/Modes/ArcadeRunProgress.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "include_Z/Modes/StoryProgress.h"
#include "system/SaveData.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

std::string ArcadeRunProgress::ProgressKey(const std::string& timeline) {
    return "RunProgress" + timeline;
}

std::vector<int32_t> ArcadeRunProgress::StoredPositions(const std::string& timeline) {
    return PositionsStoredUnder(ProgressKey(timeline));
}

// Rewrites the whole list instead of appending to its text: "1 3" with 2 added becomes "1 2 3".
// Words the parse skips are therefore dropped from the stored text as well.
void ArcadeRunProgress::StorePositionUnder(const std::string& key, int32_t position) {
    std::vector<int32_t> stored = PositionsStoredUnder(key);
    if (std::find(stored.begin(), stored.end(), position) == stored.end()) {
        stored.push_back(position);
        std::sort(stored.begin(), stored.end());
    }
    std::string text;
    for (int32_t p : stored) {
        text += (text.empty() ? "" : " ") + std::to_string(p);
    }
    theSaveData.Set(key, text);
}

std::vector<int32_t> ArcadeRunProgress::PositionsStoredUnder(const std::string& key) {
    std::istringstream in(theSaveData.Get(key));
    std::vector<int32_t> positions;
    std::string word;
    while (in >> word) {
        // strtol sets errno on overflow but does not clear it, so a stale value would reject a
        // good number.
        errno = 0;
        char* end = nullptr;
        const long value = std::strtol(word.c_str(), &end, 10);
        // The whole word must be a number: "7x" stops at the x and is skipped. The range test
        // matters where long has 64 bits, since 3000000000 converts there without ERANGE.
        if (end == word.c_str() || *end != '\0' || errno == ERANGE || value < INT32_MIN ||
            value > INT32_MAX) {
            continue;
        }
        positions.push_back(static_cast<int32_t>(value));
    }
    // unique removes only neighbouring duplicates, so the sort has to come first.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

bool ArcadeRunProgress::Resume(StoryModeHelper* helper, const std::string& timeline) {
    helper->SetCurrentNode(timeline, -1);
    const auto found = helper->GetTimelines().find(timeline);
    if (found == helper->GetTimelines().end()) {
        ZOutputFunc("ArcadeRunProgress: no timeline %s is loaded\n", timeline.c_str());
        return false;
    }
    for (int32_t position : StoredPositions(timeline)) {
        // Only nodes the table has: a stale entry from an edited table is ignored.
        if (found->second.nodes.count(position) != 0) {
            helper->SetStoryNodeStatus(timeline, position, StoryModeHelper::kNodeCompleted);
        }
    }
    // Comes after the loop so that the unlock evaluation can see the restored wins.
    helper->CheckAllNodesForUnlock();
    for (const auto& node : found->second.nodes) {
        if (helper->CheckUnlock(timeline, node.first) == StoryModeHelper::kNodeUnlocked) {
            helper->SetCurrentNode(timeline, node.first);
            return true;
        }
    }
    return false;
}

ArcadeRunProgress::Won ArcadeRunProgress::NodeWon(StoryModeHelper* helper,
                                                  const std::vector<std::string>& team) {
    Won won;
    const std::string timeline = helper->GetCurrentTimeline();
    const int32_t position = helper->GetCurrentPosition();
    const StoryModeHelper::storyNode node = helper->getStoryNode(timeline, position);
    helper->SetStoryNodeStatus(timeline, position, StoryModeHelper::kNodeCompleted);

    if (node.progressionUnlock == "Story" + timeline) {
        theSaveData.Set("Story" + timeline, "C");
        won.runCompleted = true;
        won.storyCompleted = true;
    } else if (!node.progressionUnlock.empty() && node.progressionUnlock == timeline) {
        for (const std::string& member : team) {
            // An empty team slot would otherwise write a mark under the bare key "Arcade".
            if (!member.empty()) {
                theSaveData.Set("Arcade" + member, "C");
            }
        }
        won.runCompleted = true;
    }
    // The stored run is an arcade run's: a story's timeline of the same name keeps none, so a
    // won story fight never moves that fighter's arcade run on.
    const bool arcadeRun = helper->GetLoadedTable() != StoryModeHelper::kTableStory;
    if (arcadeRun && won.runCompleted) {
        theSaveData.Set(ProgressKey(timeline), "");
    } else if (arcadeRun) {
        StorePositionUnder(ProgressKey(timeline), position);
    } else {
        StoryProgress::Record(*helper, timeline, position);
    }
    // A failed save is only logged; the run still moves on in memory.
    if (!theSaveData.Save()) {
        ZOutputFunc("ArcadeRunProgress: the run's progress could not be saved\n");
    }

    std::vector<StoryModeHelper::nodeIdentifier> opened;
    helper->getWouldBeUnlockedNodes(&opened, timeline, position);
    for (const StoryModeHelper::nodeIdentifier& id : opened) {
        if (id.timelineName != timeline) {
            ZOutputFunc("Why are we getting a new timeline for Arcade mode? Contact Rurik! ");
            continue;
        }
        // The lowest position wins: 5 then 3 leaves 3. The empty-name test lets the first
        // candidate in, which the default position of -1 would otherwise beat.
        if (won.next.timelineName.empty() || id.position < won.next.position) {
            won.next = id;
        }
    }
    helper->SetCurrentNode(won.next.timelineName, won.next.position);
    helper->SetContinuing(true);
    return won;
}
