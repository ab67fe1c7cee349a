#pragma once
// The scene's side of runs over a table of contents (arcade, story, survival, tutorials and
// trials): the run's StoryModeHelper, shared with the screens that show the table; the
// end-of-fight menu state the story, arcade and training end states share (cursor, confirmation,
// the closing fade); and the steps of those states that need nothing private of the scene: which
// fight file a run's current node names, a won arcade node's progress and unlocks, a won
// challenge's mark. It is also the tables of contents' answerer (ui/views/TocQueries.h): the
// story helper, a challenge or a node's fight started, an extras chapter begun and the last
// challenge's result. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "include_Z/Modes/StoryModeHelper.h"
#include "ui/views/manager/TocQueries.h"

struct Camera;
class OptionsContainer;
class Scene;
class ZInput;

class SceneStoryRuns final : public TocQueries {
public:
    // A run's parts alone (no scene): the tables' answers below need `scene`, which outlives
    // this object.
    SceneStoryRuns() = default;
    explicit SceneStoryRuns(Scene* scene) : mScene(scene) {}

    // The end-of-fight menu of the story, arcade and training end states.
    struct Menu {
        // Per player, the highlighted option; 5 is the back-to-main marker.
        std::array<int, 2> cursor{{-1, -1}};
        std::array<bool, 2> confirmed{{false, false}};
        // A menu direction has been held since the cursor last moved.
        std::array<bool, 2> directionHeld{{false, false}};
        bool keepMusic = false;
        // The closing wipe, 0 to at most 1.1.
        float fade = 0.0f;
        int optionCount = 0;
        int tryAgainIndex = -1;
        int continueIndex = -1;
        int hearAboutIndex = -1;
        int saveQuitIndex = -1;
        StoryModeHelper::nodeIdentifier nextNode{"", -1};
        StoryModeHelper::nodeIdentifier otherStoryNode{"", -1};
        // Leaving was asked for elsewhere and both players' choices were set to leave.
        bool shortcutDone = false;
        // The choice was made and the menu view told; frames since, while its columns close.
        bool menuClosing = false;
        int closingFrames = 0;
        // A choice that leaves the state was carried out; an unknown word is carried out once.
        bool choiceCarriedOut = false;
        // The story chapter's fight was won (its entry frame's outcome).
        bool chapterWon = false;
    };

    // The run's table; null when no run goes on.
    const std::shared_ptr<StoryModeHelper>& Helper() const { return mHelper; }
    void SetHelper(std::shared_ptr<StoryModeHelper> helper) { mHelper = std::move(helper); }
    void DropHelper() { mHelper.reset(); }

    // An end state's first frame: nothing highlighted but player 1's first entry, no nodes.
    void ResetMenu();
    // One frame of menu navigation for `player`: the cursor moves once per press of up or down
    // (wrapping over the option count); an attack button pressed while the two-kick button is
    // up confirms.
    void MoveCursor(int player, const ZInput& input);
    // Whether the music goes on into the next fight: only when every confirmed choice is the
    // first entry and the stage was not drawn at random.
    bool KeepsMusic(bool randomStage) const;
    // One frame of the closing fade (music volume, local sounds); true once it has completed.
    bool FadeStep(bool musicFades, bool randomStage);

    // The fight file ("temp/" + the node's file) of an arcade run's current node for a team
    // whose point fighter is `pointName`. A run that is not going on for that fighter starts, or
    // resumes at its first unwon node from the saved progress. "" when the table has no fight
    // for it.
    std::string ArcadeNodeFightFile(const std::string& pointName);

    // The option key of player `player`'s end-of-fight choice word.
    static std::string ChoiceKey(int player);
    // Leaving was asked for elsewhere (a pending invitation, a disconnection, a request to go to
    // the leaderboards, the achievements or out of the game): unless the pause menu is up or it
    // was done already, both players' choices become "ToMain" (a real choice already confirmed
    // stands) and true is returned.
    bool TakeShortcut(OptionsContainer* options, bool pauseOpen, bool invite, int32_t outcome);

    // The story chapter's own end menu over the finished fight, driven by player 1's fight input:
    // after a loss "Try Again?" and "Save and Quit!"; after a win "Continue the Tale!" (the next
    // node of the chapter), "Hear about <name>!" (a node of another story it opened) and "Save
    // and Quit!". The won node is marked completed by every way out but "Try Again?", and every
    // way out but that one leads to the story mode screen. `fightFrame` runs one fight frame;
    // `restart` restarts the match in place.
    void ChapterFightEnd(Scene* scene, const ZInput* inputs,
                         const std::function<void()>& fightFrame,
                         const std::function<void()>& restart);
    // Builds the chapter end's menu from the run's table (first frame).
    void BuildChapterEndMenu(bool won);
    // The banner over the chapter end's menu.
    std::string ChapterEndBanner() const;
    // The entries' texts in menu order.
    std::vector<std::string> ChapterEndEntries() const;
    // Draws the chapter end over the fight `fightRender` draws.
    void DrawChapterEnd(Camera* camera, const std::function<void()>& fightRender) const;

    // Marks challenge `index` (0-254) beaten in "ChallengeBeaten": a value of any other length
    // than 255 is first replaced by 255 '0's. False, with nothing written, for an index outside.
    static bool MarkChallengeBeaten(int index);

    // The tables of contents' answers; StoryHelper makes the run's table when there is none.
    bool StartChallenge(const ChallengeData& challenge) override;
    std::shared_ptr<StoryModeHelper> StoryHelper() override;
    bool BeginExtraStory(const std::string& character, int timeline) override;
    void StartTocFight(const std::string& fileName, int fightType) override;
    bool TakeLastChallengeResult(int* index, int* result) override;
    // The save file's keys.
    std::string ExtrasProgress(const std::string& key) const override;
    void SetExtrasProgress(const std::string& key, const std::string& value) override;
    void SaveExtrasProgress() override;
    std::string ChallengeBeatenFlags() const override;
    void SaveChallengeBeatenFlags(const std::string& flags) override;

    Menu menu;

private:
    Scene* mScene = nullptr;
    std::shared_ptr<StoryModeHelper> mHelper;
};
