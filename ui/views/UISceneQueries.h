#pragma once
// What the UI manager reads of and asks of the game scene, which sits above it: the scene's state
// and fight type, a pending platform invitation, and the online task shutdown its unspool logic
// requests. The screen library installs the game's answers; until then, and in the UI manager's
// own tests, each answers as a game without a scene (splash state, no fight, no invitation,
// nothing shut down). Main thread only.

class Scene;

class UISceneQueries {
public:
    // Scene states and fight types the manager tests.
    static constexpr int SCENE_SPLASH = 0;
    static constexpr int SCENE_MAIN_MENU = 1;
    static constexpr int SCENE_CHAR_SELECT = 2;
    static constexpr int SCENE_LOADING_FIGHT = 3;
    static constexpr int SCENE_FIGHT = 4;
    static constexpr int SCENE_BETWEEN_ROUNDS = 5;
    static constexpr int SCENE_QUICK_RESTART = 6;
    static constexpr int SCENE_CHECKING_ONLINE = 8;
    static constexpr int SCENE_STORY_MODE = 9;
    static constexpr int SCENE_STORY_FIGHT_END = 11;
    static constexpr int SCENE_ARCADE_FIGHT_END = 12;
    static constexpr int SCENE_TRAINING_FIGHT_END = 15;
    static constexpr int SCENE_ONLINE_FIGHT_END = 16;
    static constexpr int SCENE_EXIT_TO_MM = 17;
    static constexpr int FIGHT_TYPE_ONLINE = 1;
    static constexpr int FIGHT_TYPE_SCOREBOARD = 9;
    static constexpr int FIGHT_TYPE_NONE = 13;

    virtual int SceneState(const Scene* scene);
    virtual void SetSceneState(Scene* scene, int state, bool entered);
    virtual int FightType(const Scene* scene);
    virtual bool HasInvite(const Scene* scene);
    virtual bool IsOnlineFight(const Scene* scene);
    // Ends the current online task (NetworkManager::SetShutdownRequest).
    virtual void SetShutdownRequest(Scene* scene, bool shutDown, int reason, bool flag);

    // `installed` stays owned by the caller; null restores the answers of a game without a scene.
    static void Install(UISceneQueries* installed);
    static UISceneQueries& Get();

protected:
    ~UISceneQueries() = default;
};
