/*
 * Reads a table-of-contents file and the timeline files it names into mTimelines, and tracks in
 * mNodeStatus which story nodes are locked, open or completed. One table is loaded at a time:
 * BeginLoad drops the previous one, DoLoad walks the list and LoadCharacterTimeline parses each
 * file. Unlock states are worked out on demand by CheckNodeForUnlock, which follows a node's
 * conditions through other timelines and stores what it finds. Locked is only a provisional
 * result, which ResetLocked withdraws after a pass. Completion comes from outside that evaluation:
 * from the save data, CompleteCurrentNode or SetStoryNodeStatus.
 */
#include "include_Z/Modes/StoryModeHelper.h"

#include <strings.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "system/LineByLineReader.h"
#include "system/SaveData.h"
#include "system/StringTokenizer.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

namespace {

// Returned by reference when a lookup finds nothing, so the getters need no null result.
const StoryModeHelper::CharacterTimeline kEmptyTimeline{};
const StoryModeHelper::storyNode kEmptyNode{};

// Only the prefix is compared, so a keyword may carry a tail: "FileName:" matches "FileName".
bool BeginsWithNoCase(const char* text, const char* prefix) {
    return strncasecmp(text, prefix, strlen(prefix)) == 0;
}

// "%d" reading: digits after an optional sign, anything else reads as 0; out of range clamps.
int32_t ReadInt(const char* text) {
    errno = 0;
    const long value = std::strtol(text, nullptr, 10);
    // Both tests are needed because long may be wider than 32 bits: "3000000000" then reads
    // without ERANGE and is clamped by the comparison with INT_MAX, while a number too big for
    // long itself sets ERANGE and is clamped by its sign.
    if (errno == ERANGE || value > INT_MAX) {
        return value < 0 ? INT_MIN : INT_MAX;
    }
    return value < INT_MIN ? INT_MIN : static_cast<int32_t>(value);
}

// Joins the remaining tokens with one space each, so the spacing of the original line is not kept.
std::string RestOfLine(StringTokenizer* tokens) {
    std::string text;
    while (tokens->HasMoreTokens()) {
        if (!text.empty()) {
            text += ' ';
        }
        text += tokens->NextToken();
    }
    return text;
}

bool IsSpecials(const std::string& name) {
    return strcasecmp(name.c_str(), "Specials1") == 0 ||
           strcasecmp(name.c_str(), "Specials2") == 0 || strcasecmp(name.c_str(), "Specials3") == 0;
}

void TraceMissingTimeline(const std::string& name) {
    ZOutputFunc(
        "\n\nCan not find a timeline for requested character \"%s\"\nEnsure the name is spelled "
        "correctly, and that a .stm exists with that name and is mentioned in the .ini\n",
        name.c_str());
}

}  // namespace

// True when the table is already loaded and the caller has nothing to read. Otherwise the old data
// is dropped and the new table is marked as loaded before any file is opened, because the node
// checks in LoadCharacterTimeline depend on mLoadedTable.
bool StoryModeHelper::BeginLoad(int32_t table) {
    if (mLoadedTable == table) {
        return true;
    }
    if (mLoadedTable != kTableNone) {
        ResetData();
    }
    mLoadedTable = table;
    return false;
}

void StoryModeHelper::LoadStoryMode() {
    if (!BeginLoad(kTableStory)) {
        DoLoad("storymode/toc.ini");
    }
}

void StoryModeHelper::LoadArcadeStoryMode() {
    if (!BeginLoad(kTableArcadeStory)) {
        DoLoad("arcade/story/arcade.ini");
    }
}

void StoryModeHelper::LoadArcadeRandomMode() {
    if (!BeginLoad(kTableRandom)) {
        DoLoad("arcade/random/arcade.ini");
    }
}

void StoryModeHelper::LoadSurvivalMode(bool close) {
    if (close) {
        // This list shares its table id with the random and survival lists, so BeginLoad could
        // take it for already loaded. The reset and the id are therefore done by hand, and every
        // call with `close` reads the file again.
        ResetData();
        mLoadedTable = kTableRandom;
        DoLoad("arcade/random/survivalclose.ini");
    } else if (!BeginLoad(kTableRandom)) {
        DoLoad("arcade/random/survival.ini");
    }
}

void StoryModeHelper::LoadTrainingMode(bool trials) {
    if (!BeginLoad(kTableTraining)) {
        DoLoad(trials ? "training/trialsTOC.ini" : "training/trainingTOC.ini");
    }
}

void StoryModeHelper::LoadExtras() {
    if (!BeginLoad(kTableArcadeStory)) {
        DoLoad("arcade/extras/extrasTOC.ini");
    }
}

// Timeline files are named relative to the list's own folder: for "storymode/toc.ini" the folder
// is "storymode/", and an entry "a.stm" is read as "storymode/a.stm". The "temp/" prefix is added
// only when a file is opened, so it must not be part of the paths passed on.
void StoryModeHelper::DoLoad(const std::string& path) {
    const std::shared_ptr<line_by_line_reader> reader = new_line_by_line_reader("temp/" + path);
    if (!reader) {
        ZOutputFunc("UNABLE TO LOAD %s story mode!  FIX IT!\n", path.c_str());
        return;
    }
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    while (const char* line = read_line(reader)) {
        StringTokenizer tokens(line, nullptr);
        const std::string first = tokens.NextToken();
        // Unlike the timeline keywords, this one is case-sensitive, and the file name must be a
        // separate token after it. Other lines are skipped.
        if (first.compare(0, 5, "File:") != 0) {
            continue;
        }
        const std::string file = tokens.NextToken();
        if (!file.empty()) {
            LoadCharacterTimeline(folder + file);
        }
    }
}

// Parses line by line into one working `node`, which a divider line closes and files under its
// position. Header keywords such as CharName write to the timeline itself and may stand anywhere
// in the file.
void StoryModeHelper::LoadCharacterTimeline(const std::string& path) {
    const std::shared_ptr<line_by_line_reader> reader = new_line_by_line_reader("temp/" + path);
    if (!reader) {
        ZOutputFunc("UNABLE TO LOAD %s story mode!  FIX IT!\n", path.c_str());
        return;
    }
    CharacterTimeline timeline;
    storyNode node;
    bool begun = false;
    bool duplicated = false;
    bool betaOnly = false;
    int nodeStartLine = 0;
    int lineNumber = 0;

    // Checks the finished node, stores it if it passes, and clears the working node and its flags
    // for the next one. Every failed check is reported, not just the first, so one run shows all
    // that a node lacks.
    const auto closeNode = [&]() {
        bool rejected = false;
        const auto reject = [&](const char* what) {
            ZOutputFunc(
                "Node starting on line %d has the default value for %s. Please ensure it is "
                "correct.\n",
                nodeStartLine, what);
            rejected = true;
        };
        if (node.position == kNoPosition) {
            reject("TimelinePos");
        }
        // A credits node plays no file, so it alone may leave the name out.
        if (node.fileName.empty() && node.type != kNodeCredits) {
            reject("the FileName");
        }
        // The type, text and picture are demanded only for the story table; nodes of the other
        // tables are stored without them.
        if (mLoadedTable == kTableStory) {
            if (node.type == kNodeUnknown) {
                reject("StoryType");
            }
            if (node.displayText.empty()) {
                reject("DisplayText");
            }
            if (node.previewImg.empty()) {
                reject("PreviewImg");
            }
        }
        // A dropped node leaves no trace in the map, so its position stays free for a later node.
        if (!rejected && !duplicated && !betaOnly) {
            timeline.nodes[node.position] = node;
        }
        // Without this the next node would inherit the fields, conditions and flags of this one.
        node.Init();
        duplicated = false;
        betaOnly = false;
    };

    while (const char* line = read_line(reader)) {
        ++lineNumber;
        StringTokenizer tokens(line, nullptr);
        if (!tokens.HasMoreTokens()) {
            continue;
        }
        const std::string keyword = tokens.NextToken();
        const char* key = keyword.c_str();
        // Every keyword but the node divider and "BetaOnly" needs a value.
        const auto value = [&]() -> const char* {
            if (!tokens.HasMoreTokens()) {
                ZOutputFunc("Line %d missing its value.\n", lineNumber);
                return nullptr;
            }
            return tokens.NextToken();
        };
        if (BeginsWithNoCase(key, "StoryNode") || BeginsWithNoCase(key, "ArcadeNode")) {
            // The first divider has no node before it, so there is nothing to close.
            if (begun) {
                closeNode();
            }
            begun = true;
            nodeStartLine = lineNumber;
        } else if (BeginsWithNoCase(key, "CharName")) {
            // On a missing value the field keeps what it held; the line is reported and parsing
            // goes on. The other single-value keywords below do the same.
            if (const char* v = value()) {
                timeline.name = v;
            }
        } else if (BeginsWithNoCase(key, "CharIcon")) {
            if (const char* v = value()) {
                timeline.icon = v;
            }
        } else if (BeginsWithNoCase(key, "RowIndex")) {
            if (const char* v = value()) {
                timeline.rowIndex = ReadInt(v);
            }
        } else if (BeginsWithNoCase(key, "NodeType")) {
            if (const char* v = value()) {
                if (BeginsWithNoCase(v, "Fight")) {
                    node.type = kNodeFight;
                } else if (BeginsWithNoCase(v, "Scene")) {
                    node.type = kNodeScene;
                    ZOutputFunc(
                        "NodeType Scene is DEPRECATED!  Please do not use it!  It will just lead "
                        "to a blank screen.\n");
                } else if (BeginsWithNoCase(v, "NewScene")) {
                    node.type = kNodeNewScene;
                } else if (BeginsWithNoCase(v, "Credits")) {
                    node.type = kNodeCredits;
                } else {
                    node.type = kNodeUnknown;
                    ZOutputFunc("Line %d: Unknown Type %s.\n", lineNumber, v);
                }
            }
        } else if (BeginsWithNoCase(key, "FileName")) {
            if (const char* v = value()) {
                node.fileName = v;
            }
        } else if (BeginsWithNoCase(key, "DisplayName")) {
            // Display names and texts may hold several words, so they take the rest of the line
            // where other keywords take one token.
            if (tokens.HasMoreTokens()) {
                node.displayName = RestOfLine(&tokens);
            } else {
                ZOutputFunc("Line %d missing its value.\n", lineNumber);
            }
        } else if (BeginsWithNoCase(key, "DisplayText")) {
            if (tokens.HasMoreTokens()) {
                node.displayText = RestOfLine(&tokens);
            } else {
                ZOutputFunc("Line %d missing its value.\n", lineNumber);
            }
        } else if (BeginsWithNoCase(key, "PreviewImg")) {
            if (const char* v = value()) {
                node.previewImg = v;
            }
        } else if (BeginsWithNoCase(key, "TimeLinePos")) {
            if (const char* v = value()) {
                node.position = ReadInt(v);
                // Only nodes already stored are compared, so the first valid node at a position
                // wins and the later one is dropped when it is closed.
                if (timeline.nodes.count(node.position) != 0) {
                    ZOutputFunc(
                        "Line %d has a duplicated timelinePos! This node will be ignored.\n",
                        lineNumber);
                    duplicated = true;
                }
            }
        } else if (BeginsWithNoCase(key, "UnlockCondition")) {
            // Takes two tokens, a timeline name and a position: "Name 3" asks for node 3 of
            // timeline Name. A line with fewer adds no condition. Repeated lines add up, and all
            // of their nodes must be completed.
            if (!tokens.HasMoreTokens()) {
                ZOutputFunc("Line %d missing a first value.\n", lineNumber);
                continue;
            }
            nodeIdentifier condition;
            condition.timelineName = tokens.NextToken();
            if (!tokens.HasMoreTokens()) {
                ZOutputFunc("Line %d missing a second value.\n", lineNumber);
                continue;
            }
            condition.position = ReadInt(tokens.NextToken());
            node.unlockConditions.push_back(condition);
        } else if (BeginsWithNoCase(key, "ProgessionUnlock")) {
            if (const char* v = value()) {
                node.progressionUnlock = v;
            }
        } else if (BeginsWithNoCase(key, "NodeUnlockedImg")) {
            if (const char* v = value()) {
                node.nodeUnlockedImg = v;
            }
        } else if (BeginsWithNoCase(key, "NodeCompletedImg")) {
            if (const char* v = value()) {
                node.nodeCompletedImg = v;
            }
        } else if (BeginsWithNoCase(key, "BetaOnly")) {
            betaOnly = true;
        }
    }
    if (!timeline.nodes.empty()) {
        // The map is ordered by position, so this marks the highest position, not the node written
        // last in the file. CompleteCurrentNode does not continue past it.
        timeline.nodes.rbegin()->second.lastNode = true;
    }
    const std::string name = timeline.name;
    // Filed under the CharName value, which unlock conditions must use too. A second file with the
    // same name replaces the first.
    mTimelines[name] = std::move(timeline);
}

// Ends the life of every timeline and node reference handed out by the getters. Completions go
// with the status map, so they have to be read from the save data or set again after the next
// load.
void StoryModeHelper::ResetData() {
    mLoadedTable = kTableNone;
    mCurrentTimeline.clear();
    mFurtherText.clear();
    mCurrentPosition = -1;
    mCurrentSceneFile.clear();
    mContinuing = false;
    mTimelines.clear();
    mNodeStatus.clear();
}

const StoryModeHelper::CharacterTimeline& StoryModeHelper::getTimelineByCharacter(
    const std::string& name) const {
    // Looked up with find because operator[] would add an empty timeline for a misspelled name.
    const auto found = mTimelines.find(name);
    if (found == mTimelines.end()) {
        TraceMissingTimeline(name);
        return kEmptyTimeline;
    }
    return found->second;
}

const StoryModeHelper::storyNode& StoryModeHelper::getStoryNode(const std::string& name,
                                                                int32_t position) const {
    const CharacterTimeline& timeline = getTimelineByCharacter(name);
    const auto found = timeline.nodes.find(position);
    return found != timeline.nodes.end() ? found->second : kEmptyNode;
}

const StoryModeHelper::storyNode& StoryModeHelper::getCurrentNode() const {
    return getStoryNode(mCurrentTimeline, mCurrentPosition);
}

// Creates the entry if there is none and does not check that such a node is loaded.
void StoryModeHelper::SetStoryNodeStatus(const std::string& name, int32_t position,
                                         NodeUnlockStatus status) {
    mNodeStatus[name][position] = status;
}

// Reads without adding an entry. That matters because getUnlockedNodes and readTutorialSaveData
// walk the status map and would see entries made by a mere query.
StoryModeHelper::NodeUnlockStatus StoryModeHelper::StatusOf(const std::string& name,
                                                            int32_t position) const {
    const auto timeline = mNodeStatus.find(name);
    if (timeline == mNodeStatus.end()) {
        return kNodeNotEvaluated;
    }
    const auto node = timeline->second.find(position);
    return node != timeline->second.end() ? node->second : kNodeNotEvaluated;
}

// Opens a node when every one of its conditions names a completed node; an open but unfinished
// node does not satisfy a condition. Results are stored in the status map, so a node reached by
// several paths is evaluated once per pass. Callers run ResetLocked afterwards, or a locked result
// would stick.
StoryModeHelper::NodeUnlockStatus StoryModeHelper::CheckNodeForUnlock(const std::string& name,
                                                                      int32_t position) {
    const NodeUnlockStatus known = StatusOf(name, position);
    // Completed and unlocked are final here: neither is evaluated again until the data is reset or
    // the status is set from outside.
    if (known != kNodeNotEvaluated) {
        return known;
    }
    const auto timeline = mTimelines.find(name);
    if (timeline == mTimelines.end() || timeline->second.nodes.count(position) == 0) {
        // A condition naming a node that is not loaded: it has no conditions of its own, so it
        // is open but never completed. Nothing is stored for it.
        return kNodeUnlocked;
    }
    // Marked locked while its conditions are evaluated, so a cycle of conditions locks itself.
    SetStoryNodeStatus(name, position, kNodeLocked);
    // A copy: evaluating conditions writes the status map, never the timelines, but stay safe.
    const std::vector<nodeIdentifier> conditions =
        timeline->second.nodes.at(position).unlockConditions;
    // With A needing B and B needing A, A is marked locked, then B; B finds A locked and returns
    // locked, and so does A. A node without conditions skips the loop and opens.
    for (const nodeIdentifier& condition : conditions) {
        if (CheckNodeForUnlock(condition.timelineName, condition.position) != kNodeCompleted) {
            return kNodeLocked;
        }
    }
    SetStoryNodeStatus(name, position, kNodeUnlocked);
    return kNodeUnlocked;
}

// Puts locked nodes back to not evaluated, so a condition completed later can open them. The
// entries themselves stay in the map, where readTutorialSaveData can still find them.
void StoryModeHelper::ResetLocked() {
    for (auto& timeline : mNodeStatus) {
        for (auto& node : timeline.second) {
            if (node.second == kNodeLocked) {
                node.second = kNodeNotEvaluated;
            }
        }
    }
}

int32_t StoryModeHelper::CheckUnlock(const std::string& name, int32_t position) {
    const NodeUnlockStatus status = CheckNodeForUnlock(name, position);
    ResetLocked();
    // Locked is reported as 0; the other states keep their enum value.
    return status == kNodeLocked ? 0 : status;
}

// Gives every loaded node an entry in the status map. Locked marks are kept until the whole pass
// is over, which spares evaluating shared conditions again. The walk over mTimelines stays valid
// because evaluation writes only mNodeStatus.
void StoryModeHelper::CheckAllNodesForUnlock() {
    for (const auto& timeline : mTimelines) {
        for (const auto& node : timeline.second.nodes) {
            CheckNodeForUnlock(timeline.first, node.first);
        }
    }
    ResetLocked();
}

// Reports stored states only and evaluates nothing, so CheckAllNodesForUnlock has to run first for
// a full answer. `count` is the number of timelines with at least one open or completed node, not
// the length of the list: two open nodes in one timeline and one in another give a list of 3 and a
// count of 2.
void StoryModeHelper::getUnlockedNodes(std::vector<nodeIdentifier>* list, int32_t* count) const {
    list->clear();
    *count = 0;
    for (const auto& timeline : mNodeStatus) {
        bool any = false;
        for (const auto& node : timeline.second) {
            if (node.second == kNodeUnlocked || node.second == kNodeCompleted) {
                list->push_back({timeline.first, node.first});
                any = true;
            }
        }
        if (any) {
            ++*count;
        }
    }
}

// Finds the nodes that completing `name`/`position` would open, without marking it completed. The
// given node counts as met, and every other condition must be completed already. If X needs A 1
// and B 2, asking about A 1 lists X only when B 2 is completed. Results are appended to `list`,
// which is not cleared; the return value counts just those added here.
int32_t StoryModeHelper::getWouldBeUnlockedNodes(std::vector<nodeIdentifier>* list,
                                                 const std::string& name, int32_t position) {
    const nodeIdentifier done{name, position};
    int32_t added = 0;
    for (const auto& timeline : mTimelines) {
        for (const auto& node : timeline.second.nodes) {
            const std::vector<nodeIdentifier>& conditions = node.second.unlockConditions;
            bool names = false;
            for (const nodeIdentifier& c : conditions) {
                names = names || c == done;
            }
            // Nodes that do not depend on the given node are passed over, even when they are open
            // already.
            if (!names) {
                continue;
            }
            bool all = true;
            for (const nodeIdentifier& c : conditions) {
                if (c == done) {
                    continue;
                }
                const NodeUnlockStatus status = CheckNodeForUnlock(c.timelineName, c.position);
                ResetLocked();
                if (status != kNodeCompleted) {
                    all = false;
                    break;
                }
            }
            if (all) {
                list->push_back({timeline.first, node.first});
                ++added;
            }
        }
    }
    return added;
}

// Timeline name and position run together, "Name" and 3 giving "Name3". Stored progress is looked
// up under this key, so changing its form would lose existing completions.
std::string StoryModeHelper::TutorialSaveKey(const std::string& name, int32_t position) {
    return name + std::to_string(position);
}

// Marks the current node completed and moves on by itself only when exactly one node would open
// and this is not the timeline's last. With none or several to choose from it returns false and
// leaves the current node as it is.
bool StoryModeHelper::CompleteCurrentNode() {
    // Copied because SetCurrentNode below changes what is current.
    const std::string name = mCurrentTimeline;
    const int32_t position = mCurrentPosition;
    std::vector<nodeIdentifier> wouldOpen;
    const int32_t count = getWouldBeUnlockedNodes(&wouldOpen, name, position);
    const bool lastNode = getStoryNode(name, position).lastNode;
    SetStoryNodeStatus(name, position, kNodeCompleted);
    if (count != 1 || lastNode) {
        return false;
    }
    // The list started empty and the count is 1, so the first element exists.
    SetCurrentNode(wouldOpen[0].timelineName, wouldOpen[0].position);
    SetContinuing(true);
    return true;
}

// Visits only nodes that have an entry in the status map, so CheckAllNodesForUnlock must run
// before it on fresh data. Nodes that depend on a completion found here open at their next
// evaluation.
void StoryModeHelper::readTutorialSaveData() {
    for (auto& timeline : mNodeStatus) {
        for (auto& node : timeline.second) {
            // Only "C" changes anything; with another value the node keeps its state and is never
            // set back.
            if (theSaveData.Get(TutorialSaveKey(timeline.first, node.first)) == "C") {
                node.second = kNodeCompleted;
            }
        }
    }
}

// Tells whether every node of the timelines accepted by `pick` is completed; with no accepted
// timeline or node the answer is true. `stopEarly` returns at the first unfinished node. Without
// it the walk goes on after the answer is known, so `pick` still runs for every timeline and every
// accepted node is evaluated.
template <typename Pick>
bool StoryModeHelper::AllCompleted(Pick pick, bool stopEarly) {
    bool all = true;
    for (const auto& timeline : mTimelines) {
        if (!pick(timeline.first, timeline.second)) {
            continue;
        }
        for (const auto& node : timeline.second.nodes) {
            const NodeUnlockStatus status = CheckNodeForUnlock(timeline.first, node.first);
            ResetLocked();
            if (status != kNodeCompleted) {
                all = false;
                if (stopEarly) {
                    return false;
                }
            }
        }
    }
    return all;
}

// Leaves the Specials timelines out of the answer. The filter also traces each chapter it accepts,
// and since the walk does not stop early, the trace covers them all.
bool StoryModeHelper::checkTutorialSaveDataForProgression() {
    return AllCompleted(
        [](const std::string& key, const CharacterTimeline& timeline) {
            if (IsSpecials(timeline.name)) {
                return false;
            }
            ZOutputFunc("\nChapter: <%s, {name=%s, icon=%s, idx=%i, #nodes=%i\n", key.c_str(),
                        timeline.name.c_str(), timeline.icon.c_str(), timeline.rowIndex,
                        static_cast<int>(timeline.nodes.size()));
            for (const auto& node : timeline.nodes) {
                ZOutputFunc("Node: <%i, {dispName=%s, file=%s, pos=%i, text=%s\n", node.first,
                            node.second.displayName.c_str(), node.second.fileName.c_str(),
                            node.second.position, node.second.displayText.c_str());
            }
            return true;
        },
        false);
}

// Considers only the Specials timelines, matched by name without regard to case. When none is
// loaded the result is true.
bool StoryModeHelper::CheckAllSpecialsForUnlock() {
    return AllCompleted([](const std::string&,
                           const CharacterTimeline& timeline) { return IsSpecials(timeline.name); },
                        false);
}

// Takes in every loaded timeline, Specials included, and stops at the first unfinished node.
bool StoryModeHelper::AreAllPermittedTutorialsCompleted() {
    return AllCompleted([](const std::string&, const CharacterTimeline&) { return true; }, true);
}
