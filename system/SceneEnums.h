#pragma once
// The game's scene states, fight types, match states and round results: the one list every
// library uses, from the shell and the fight code up to the screens. The scene (SceneTypes) and the
// screens' scene queries (ui/views/UISceneQueries.h) derive from it, so each name also reads
// Scene::NAME or UISceneQueries::NAME. No other file restates these numbers.

#include <cstdint>

struct SceneEnums {
    enum SceneState_Enum : int32_t {
        SCENE_INSTALL = -1,
        SCENE_SPLASH = 0,
        SCENE_MAIN_MENU = 1,
        SCENE_CHAR_SELECT = 2,
        SCENE_LOADING_FIGHT = 3,
        SCENE_FIGHT = 4,
        SCENE_BETWEEN_ROUNDS = 5,
        SCENE_QUICK_RESTART = 6,
        SCENE_LOADING_REPLAY = 7,
        SCENE_CHECKING_ONLINE = 8,
        SCENE_STORY_MODE = 9,
        SCENE_CUTSCENE = 10,
        SCENE_STORY_FIGHT_END = 11,
        SCENE_ARCADE_FIGHT_END = 12,
        SCENE_GENERIC_WHERE_TO = 13,
        SCENE_TRAINING_MODE = 14,
        SCENE_TRAINING_FIGHT_END = 15,
        SCENE_ONLINE_FIGHT_END = 16,
        SCENE_EXIT_TO_MM = 17,
        // Three steps of the controller remapping; the first draws nothing.
        SCENE_REMAP_CONTROLLER = 18,
        SCENE_REMAP_CONTROLLER_2 = 19,
        SCENE_REMAP_CONTROLLER_3 = 20,
        SCENE_REMAP_DONE_TO_MENU = 21,
        SCENE_REMAP_DONE_TO_VERSUS = 22,
    };
    enum FightType_Enum : int32_t {
        FIGHT_TYPE_LOCAL_VERSUS = 0,
        FIGHT_TYPE_ONLINE = 1,
        FIGHT_TYPE_STORY = 4,
        // Arcade runs and survival runs; the scene's survival flag tells them apart.
        FIGHT_TYPE_ARCADE = 5,
        FIGHT_TYPE_QUICK_MATCH = 6,
        // Challenges, tutorials and trials.
        FIGHT_TYPE_TRIALS = 7,
        FIGHT_TYPE_PRACTICE = 8,
        FIGHT_TYPE_SCOREBOARD = 9,
        FIGHT_TYPE_CREDITS = 10,
        // A cutscene replayed from the art gallery, which the player returns to afterwards.
        FIGHT_TYPE_GALLERY_CUTSCENE = 12,
        FIGHT_TYPE_NONE = 13,
    };
    // Fight types 1 and 9.
    static constexpr bool IsOnlineFightType(int fightType) { return (fightType & ~8) == 1; }
    enum MatchState_Enum : int32_t {
        MATCH_STATE_INTRO = 0,
        MATCH_STATE_INTRO_POSES = 1,
        MATCH_STATE_ROUND_CALL_START = 2,
        MATCH_STATE_ROUND_CALL = 3,
        MATCH_STATE_READY_START = 4,
        MATCH_STATE_READY = 5,
        MATCH_STATE_FIGHT_START = 6,
        MATCH_STATE_FIGHT = 7,
        MATCH_STATE_DOWN = 8,
        MATCH_STATE_DOWN_REVIVE_START = 9,
        MATCH_STATE_DOWN_REVIVE = 10,
        MATCH_STATE_DOWN_CALL_START = 11,
        MATCH_STATE_DOWN_CALL = 12,
        MATCH_STATE_DOWN_RESUME = 13,
        MATCH_STATE_ROUND_OVER = 14,
        MATCH_STATE_VICTORY_POSES = 15,
        MATCH_STATE_VICTORY_WAIT = 16,
        MATCH_STATE_RESULT = 17,
        MATCH_STATE_ABORTED = 18,
        MATCH_STATE_FINISHED = 19,
    };
    enum RoundResult_Enum : int32_t {
        ROUND_RESULT_NONE = 0,
        ROUND_RESULT_P1_TIMEOUT = 1,
        ROUND_RESULT_P2_TIMEOUT = 2,
        ROUND_RESULT_DRAW = 3,
        ROUND_RESULT_P1_KO = 4,
        ROUND_RESULT_P2_KO = 5,
        ROUND_RESULT_DOUBLE_KO = 6,
        ROUND_RESULT_DISCONNECT = 7,
    };
    static constexpr int kNumMatchStates = 20;
};
