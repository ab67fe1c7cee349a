#pragma once
// The table of contents of one mode at a time (story, arcade, survival, extras, tutorials,
// trials): timelines of nodes read from text files in the data ("temp/" + path), and the unlock
// state of those nodes. A node unlocks when every node its conditions name is completed; completed
// marks come from the flows that finish a node (SetStoryNodeStatus(..., kNodeCompleted)) and, for
// tutorials and trials, from the save data ("<timeline><position>" = "C").
//
// Held through a shared pointer by the scene and by the screens that need one. Problems in the
// files go to the developer trace; loading keeps what it could read, and lookups of a missing
// timeline or node answer an empty one (nothing is added). Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class StoryModeHelper final {
public:
    enum NodeUnlockStatus : int32_t {
        kNodeNotEvaluated = 0,  // also what a locked result is reset to
        kNodeUnlocked = 1,
        kNodeCompleted = 2,
        kNodeLocked = 3,  // only between an evaluation and its reset
    };
    enum NodeType : int32_t {
        kNodeUnknown = 0,
        kNodeFight = 1,
        kNodeScene = 2,  // no longer used: it leads to a blank screen
        kNodeCredits = 3,
        kNodeNewScene = 4,
    };
    // Which table is loaded.
    enum LoadedTable : int32_t {
        kTableNone = 0,
        kTableStory = 1,
        kTableArcadeStory = 2,  // also the extras
        kTableRandom = 3,       // random arcade or survival
        kTableTraining = 4,     // tutorials or trials
    };
    static constexpr int32_t kNoPosition = -1337;

    struct nodeIdentifier {
        std::string timelineName;
        int32_t position = 0;
        bool operator==(const nodeIdentifier& other) const {
            return position == other.position && timelineName == other.timelineName;
        }
    };

    struct storyNode {
        int32_t type = kNodeUnknown;
        std::string fileName;
        int32_t position = kNoPosition;
        std::string displayText;
        std::string previewImg;
        std::string nodeUnlockedImg;
        std::string nodeCompletedImg;
        std::vector<nodeIdentifier> unlockConditions;
        // Set on the node with the highest position of its timeline.
        bool lastNode = false;
        std::string displayName;
        // A key the end-of-fight flows read (the data spells it "ProgessionUnlock").
        std::string progressionUnlock;

        void Init() { *this = storyNode(); }
    };

    struct CharacterTimeline {
        std::string name;
        std::string icon;
        int32_t rowIndex = 0;
        std::map<int32_t, storyNode> nodes;
    };

    using TimelineMap = std::map<std::string, CharacterTimeline>;
    using StatusMap = std::map<std::string, std::map<int32_t, NodeUnlockStatus>>;

    StoryModeHelper() = default;

    // Each loads its table unless that table is already loaded, dropping another one first.
    void LoadStoryMode();
    void LoadArcadeStoryMode();
    void LoadArcadeRandomMode();
    // The close variant is read afresh every time it is asked for.
    void LoadSurvivalMode(bool close);
    void LoadTrainingMode(bool trials);
    void LoadExtras();

    // Reads a table-of-contents file and every timeline file it lists, in file order.
    void DoLoad(const std::string& path);
    // Reads one timeline file and stores it under its name, replacing one stored there.
    void LoadCharacterTimeline(const std::string& path);
    void ResetData();

    // The stored timeline or node; an empty one (traced) when there is none. Valid until the next
    // load or reset.
    const CharacterTimeline& getTimelineByCharacter(const std::string& name) const;
    const storyNode& getStoryNode(const std::string& name, int32_t position) const;
    const storyNode& getCurrentNode() const;

    void SetStoryNodeStatus(const std::string& name, int32_t position, NodeUnlockStatus status);
    // Evaluates one node, memoising; locked results stay kNodeLocked until a reset.
    NodeUnlockStatus CheckNodeForUnlock(const std::string& name, int32_t position);
    // 0 for locked, otherwise the status; leaves no kNodeLocked behind.
    int32_t CheckUnlock(const std::string& name, int32_t position);
    void CheckAllNodesForUnlock();
    // Every unlocked or completed node (timelines by name, positions ascending); `*count` is the
    // number of timelines with at least one.
    void getUnlockedNodes(std::vector<nodeIdentifier>* list, int32_t* count) const;
    // Appends the nodes that completing (name, position) would unlock; returns how many.
    int32_t getWouldBeUnlockedNodes(std::vector<nodeIdentifier>* list, const std::string& name,
                                    int32_t position);
    // A story cutscene or the credits ended on the current node: it is marked completed, and
    // when completing it would unlock exactly one node and it is not the last of its timeline,
    // that node becomes current and the run goes on to it (continuing set). True when it goes on.
    bool CompleteCurrentNode();
    void readTutorialSaveData();
    bool checkTutorialSaveDataForProgression();
    bool CheckAllSpecialsForUnlock();
    bool AreAllPermittedTutorialsCompleted();
    // The save-data key of a tutorial or trial node: the name followed by the position.
    static std::string TutorialSaveKey(const std::string& name, int32_t position);

    const TimelineMap& GetTimelines() const { return mTimelines; }
    const StatusMap& GetNodeStatus() const { return mNodeStatus; }
    int32_t GetLoadedTable() const { return mLoadedTable; }

    const std::string& GetCurrentTimeline() const { return mCurrentTimeline; }
    int32_t GetCurrentPosition() const { return mCurrentPosition; }
    // Set when a node is started from a table of contents or a run goes on to the next node.
    void SetCurrentNode(const std::string& name, int32_t position) {
        mCurrentTimeline = name;
        mCurrentPosition = position;
    }
    // The cutscene script ("temp/" + it) the cutscene player plays for the current story node.
    const std::string& GetCurrentSceneFile() const { return mCurrentSceneFile; }
    void SetCurrentSceneFile(const std::string& file) { mCurrentSceneFile = file; }
    bool IsContinuing() const { return mContinuing; }
    void SetContinuing(bool continuing) { mContinuing = continuing; }
    const std::string& GetFurtherText() const { return mFurtherText; }
    void SetFurtherText(const std::string& text) { mFurtherText = text; }
    int32_t GetScreenCounter() const { return mScreenCounter; }
    void SetScreenCounter(int32_t counter) { mScreenCounter = counter; }

private:
    // True when the table was already loaded (nothing to do).
    bool BeginLoad(int32_t table);
    NodeUnlockStatus StatusOf(const std::string& name, int32_t position) const;
    void ResetLocked();
    // Evaluates every node of the timelines `pick` accepts; false when one is not completed.
    // `stopEarly` ends the pass at that node.
    template <typename Pick>
    bool AllCompleted(Pick pick, bool stopEarly);

    TimelineMap mTimelines;
    StatusMap mNodeStatus;
    std::string mCurrentTimeline;
    int32_t mCurrentPosition = -1;
    std::string mCurrentSceneFile;
    bool mContinuing = false;
    std::string mFurtherText;
    int32_t mLoadedTable = kTableNone;
    int32_t mScreenCounter = 0;
};
