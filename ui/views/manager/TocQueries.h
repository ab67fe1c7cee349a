#pragma once
// What the tables of contents (story, extras, challenges, trials) ask of the game: the story
// helper, a challenge or a node's fight started, an extras chapter begun, the last challenge's
// result and the extras' and challenges' marks in the save data. This base answers as a game
// without a scene (nothing starts, no result); None() is that game. Main thread only.

#include <memory>
#include <string>

struct ChallengeData;
class StoryModeHelper;

class TocQueries {
public:
    TocQueries() = default;
    TocQueries(const TocQueries&) = delete;
    TocQueries& operator=(const TocQueries&) = delete;

    // Hands `challenge` to the game as a challenge fight (fight type 7) that starts at character
    // select, with the player's team fixed unless the challenge lets the player pick. False when
    // the game refused the description; character select starts all the same. Without a scene:
    // false and nothing happens.
    virtual bool StartChallenge(const ChallengeData& challenge);
    // The game's story-mode helper, shared by the tables of contents and the flows that finish
    // their nodes. Without a scene: none.
    virtual std::shared_ptr<StoryModeHelper> StoryHelper();
    // The extras' chapter of `character`: the story helper loads the extras' table of contents,
    // re-evaluates its nodes and takes (character, timeline position) as its current node, which
    // the scene also keeps as the story's next character. False (nothing changed) without a
    // scene, or when the extras hold no such node.
    virtual bool BeginExtraStory(const std::string& character, int timeline);
    // Starts the fight file `fileName` (under "temp/") of a table of contents' node as a fight
    // of `fightType` from character select. Without a scene: nothing happens.
    virtual void StartTocFight(const std::string& fileName, int fightType);
    // The last challenge fight's end, taken over once: true with the challenge's index and its
    // result (0 cleared, 1 failed) when one is kept, which is then forgotten. Without a scene or
    // a result: false, and *index -1 and *result 2.
    virtual bool TakeLastChallengeResult(int* index, int* result);
    // The extras' progress kept in the save data (the gallery's and the tutorials' and trials'
    // tables' marks): the value under `key` ("" when none), a value stored (kept until the next
    // write) and the save file written. Without a scene: "" and nothing kept or written.
    virtual std::string ExtrasProgress(const std::string& key) const;
    virtual void SetExtrasProgress(const std::string& key, const std::string& value);
    virtual void SaveExtrasProgress();
    // The challenges' beaten flags kept in the save data ("" when none), and new flags kept in
    // their place with the save file written. Without a scene: "" and nothing kept or written.
    virtual std::string ChallengeBeatenFlags() const;
    virtual void SaveChallengeBeatenFlags(const std::string& flags);

    // The answers of a game without a scene.
    static TocQueries& None();

protected:
    ~TocQueries() = default;
};
