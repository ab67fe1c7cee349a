#pragma once
// The scene's enums, constants and the plain records its callers pass, apart from the scene
// itself, so a library that needs a scene state, a match state or a fight type includes this and
// not Scene.h. Scene derives from SceneTypes, so every name here still reads Scene::NAME.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "render/Color32BGRA.h"

class CompressedImage;
class SpriteData;
class TiledSprite;
class ZSprite;

struct SceneTypes {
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
        FIGHT_TYPE_ARCADE = 5,
        FIGHT_TYPE_QUICK_MATCH = 6,
        FIGHT_TYPE_TRIALS = 7,
        FIGHT_TYPE_PRACTICE = 8,
        FIGHT_TYPE_SCOREBOARD = 9,
        FIGHT_TYPE_CREDITS = 10,
        FIGHT_TYPE_NONE = 13,
    };
    static constexpr int kNumSlots = 6;
    static constexpr int kNumMatchStates = 20;
    // Fight types 1 and 9.
    static bool IsOnlineFightType(int fightType) { return (fightType & ~8) == 1; }
    // What the team sizes of a match decide, before any special condition.
    struct MatchRules {
        // No side has partners: rounds are fought one knock-out at a time.
        bool downs = false;
        // Team ratio of each side, 1..3.
        std::array<int, 2> ratios{{1, 1}};
    };
    // Rounds a side needs to win. `specialRounds` is -1 when no special condition sets it.
    struct RoundsInput {
        int fightType = FIGHT_TYPE_NONE;
        bool tournamentMode = false;
        std::array<int, 2> teamSizes{{1, 1}};
        int numRoundsSetting = 2;
        int numRoundsTeamsSetting = 1;
        int specialRounds = -1;
    };
    // What match loading takes from character select for each character slot.
    struct MatchSlot {
        // The character file's game path; empty for an empty slot.
        std::string fileName;
        // The character list's name of the character; its HUD art is named after it.
        std::string characterName;
        // Set on character select when the slot fights.
        bool takesPart = false;
        // The earlier slot whose definition this one copies; -1 when read from its file.
        int copiedFrom = -1;
        // Frames the slot's assist uses.
        std::vector<uint16_t> assistFrames;
        // Palette number counted from 1.
        int colour = 1;
        int voiceSet = 0;
        int assist = -1;
        int assistValue = 0;
        // Not shown on the select screen: such a character does not fight.
        bool hidden = false;
    };
    // Indices of the fight's effect values in mEffectValues.
    enum EffectValue_Enum {
        EFFECT_SUPER_FLASH_DARKEN = 0,
        EFFECT_SUPER_FLASH_ZOOM = 6,
        EFFECT_KO_EFFECT_LENGTH = 3,
        EFFECT_CAMERA_CONTROL_BLEND = 15,
    };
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
    // Where each effect value lives in mEffectValues.
    enum FightEffect_Enum : int {
        FX_SUPER_FLASH_DARKEN = 0,
        FX_SUPER_SHADOW_AMOUNT = 1,
        FX_FIGHT_FADE = 2,
        FX_KO_EFFECT_LENGTH = 3,
        FX_HUD_VALUE = 4,
        FX_SUPER_FLASH_LENGTH = 5,
        FX_SUPER_FLASH_ZOOM = 6,
        FX_SLOW_MOTION_FRAMES = 7,
        FX_LIFEBAR_FILL_1 = 8,
        FX_LIFEBAR_FILL_2 = 9,
        FX_MUSIC_VOLUME = 10,
        FX_TEMBREL_COUNTER = 11,
        FX_TEMBREL_FADE = 12,
        FX_FX_CLOCK = 13,
        FX_SUPER_FINISH_FRAMES = 14,
        FX_CAMERA_CONTROL_BLEND = 15,
    };
    // Timer ticks per displayed second.
    static constexpr int kTicksPerSecond = 125;
    // What the match state lets reach the fighters this frame.
    struct InputGate {
        bool give = false;
        bool doNotActOnNewInputs = false;
        bool disallowButtonPresses = false;
    };
    // How this frame gets one compressed picture into the decompression atlas.
    struct imgRenderInfo_struct {
        // 0 copied from the previous frame's atlas buffer, 2 decoded from the definition's art
        // memory, 3 decoded from its point-character art memory at `offset`.
        int mode = 0;
        const SpriteData* definition = nullptr;
        int picType = 1;
        // The frame's art memory type, 6 for a fallback picture.
        int artMemoryType = 0;
        int offset = 0;
    };
    // One entry per picture, in address order; kept by the scene so a frame allocates nothing.
    using ImageRenderPlan = std::vector<std::pair<CompressedImage*, imgRenderInfo_struct>>;
    // The draw list: objects with the palette and shader-feature sprites each draws with.
    struct DrawList {
        std::vector<ZSprite*> objects;
        std::vector<TiledSprite*> paletteSprites;
        std::vector<TiledSprite*> featureSprites;
        int count = 0;
    };
    static constexpr int kNumPaletteSprites = kNumSlots + 1;
    // mRenderGroups[4] and [5] draw the UI manager: one below the fighters, one above them (or
    // above everything while only the overlay is to be seen).
    static constexpr int kFirstUIRenderGroup = 4;
    static constexpr int kNumUIRenderGroups = 2;
    // One frame of the training strip: five colours and the frame counter.
    struct FrameAttributeRecord {
        std::array<Color32BGRA, 5> colours;
        int32_t counter = 0;
    };
    // A screen rectangle in pixels (y from the top) and its colour.
    struct ScreenBox {
        float x0, x1, y0, y1;
        Color32BGRA colour;
    };

protected:
    // What the characters tell the Tembrel music layer this frame, per side.
    struct TembrelInputs {
        std::array<bool, 2> trigger{};
        std::array<bool, 2> assistsAway{{true, true}};
        std::array<bool, 2> assistHurt{};
    };
    static constexpr int kMaxCountedWins = 25;
    // What a match end writes outside the fight, made once per match and only from a played
    // frame: a match end reached first in a re-simulated frame leaves it pending for the next
    // played frame that still finds the match over.
    struct MatchEndWrites {
        bool pending = false;
        bool done = false;
        // 0 or 1: the side whose win is counted; -1 none.
        int winner = -1;
    };
};
