/*
 * Copies completed-node marks between the story table and stored position lists, one list per
 * timeline key. Restore reads the lists into the helper, so the table must be loaded first;
 * CompleteCurrentNode runs the helper's own completion, passes the finished node to Record and
 * then writes the save file.
 */
#include "include_Z/Modes/StoryProgress.h"

#include "include_Z/Modes/ArcadeRunProgress.h"
#include "include_Z/Modes/StoryModeHelper.h"

#include "system/SaveData.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

std::string StoryProgress::ProgressKey(const std::string& timeline) {
    return "StoryProgress" + timeline;
}

void StoryProgress::Restore(StoryModeHelper* helper) {
    if (helper->GetLoadedTable() != StoryModeHelper::kTableStory) {
        return;
    }
    for (const auto& timeline : helper->GetTimelines()) {
        for (int32_t position :
             ArcadeRunProgress::PositionsStoredUnder(ProgressKey(timeline.first))) {
            if (timeline.second.nodes.count(position) != 0) {
                helper->SetStoryNodeStatus(timeline.first, position,
                                           StoryModeHelper::kNodeCompleted);
            }
        }
    }
}

void StoryProgress::Record(const StoryModeHelper& helper, const std::string& timeline,
                           int32_t position) {
    if (helper.GetLoadedTable() != StoryModeHelper::kTableStory || timeline.empty()) {
        return;
    }
    ArcadeRunProgress::StorePositionUnder(ProgressKey(timeline), position);
}

bool StoryProgress::CompleteCurrentNode(StoryModeHelper& helper, const char* who) {
    // Both are copied before completing, since that may make the next node current, and Record
    // must store the node just finished.
    const std::string timeline = helper.GetCurrentTimeline();
    const int32_t position = helper.GetCurrentPosition();
    const bool goesOn = helper.CompleteCurrentNode();
    Record(helper, timeline, position);
    // Runs even when Record stored nothing, and its failure leaves the return value unchanged.
    if (!theSaveData.Save()) {
        ZOutputFunc("%s: the story's progress could not be saved\n", who);
    }
    return goesOn;
}
