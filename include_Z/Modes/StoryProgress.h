#pragma once
// Story mode's progress across runs of the game: the completed nodes of each story timeline (its
// scenes, fights and credits) are kept in the main save data under "StoryProgress" + the
// timeline's name, as ascending positions ("1 2 3"), so that the story's table of contents shows
// them completed after a restart. The story table's statuses live in its StoryModeHelper; this
// only copies the completed marks to and from the save data. Main thread only.

#include <cstdint>
#include <string>

class StoryModeHelper;

class StoryProgress final {
public:
    static std::string ProgressKey(const std::string& timeline);

    // Marks the stored nodes of every loaded story timeline completed (positions the table does
    // not have are ignored). Nothing unless `helper` holds the story table.
    static void Restore(StoryModeHelper* helper);
    // Stores (timeline, position) as completed. Nothing unless `helper` holds the story table;
    // the save file is not written (the caller saves).
    static void Record(const StoryModeHelper& helper, const std::string& timeline,
                       int32_t position);
    // Completes the helper's current node, records it and writes the save file (a failed write is
    // logged under `who`). Returns whether the timeline goes on past that node.
    static bool CompleteCurrentNode(StoryModeHelper& helper, const char* who);
};
