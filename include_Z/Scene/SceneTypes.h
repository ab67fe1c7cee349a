#pragma once
// The scene's constants and the plain records its callers pass, apart from the scene itself, so a
// library that needs them includes this and not Scene.h. Its enums are system/SceneEnums.h.
// Scene derives from SceneTypes, so every name here still reads Scene::NAME.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "render/Color32BGRA.h"
#include "system/SceneEnums.h"

class CompressedImage;
class SpriteData;
class TiledSprite;
class ZSprite;

struct SceneTypes : SceneEnums {
    static constexpr int kNumSlots = 6;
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
