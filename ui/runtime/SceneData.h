#pragma once
// The records of a UI scene file (".gbs") as they lie in the loaded block. All numbers are 32-bit
// little-endian; strings are fixed byte arrays holding NUL-terminated UTF-8. Variable-size records
// carry their total size at offset 4 and are chained by it. A block is checked whole by
// SceneValidator before any of these is read through, so the runtime may follow them directly.
// A few fields are written while the scene is loaded: reference counts and control layouts.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "ui/runtime/Vector2.h"

namespace Dodov {

// Record tags, compared as integers (the bytes in the file read backwards).
constexpr uint32_t kSceneMagic = 0x47475343;        // "CSGG"
constexpr uint32_t kSceneVersionBits = 0x3F733333;  // 0.95f
constexpr uint32_t kTagView = 0x47475657;
constexpr uint32_t kTagButton = 0x47425454;
constexpr uint32_t kTagGroup = 0x47475250;
constexpr uint32_t kTagLabel = 0x474C424C;
constexpr uint32_t kTagMask = 0x474D534B;
constexpr uint32_t kTagSlider = 0x47534C44;
constexpr uint32_t kTagSprite = 0x47535052;
constexpr uint32_t kTagTable = 0x4754424C;
constexpr uint32_t kTagToggle = 0x4754474C;
constexpr uint32_t kTagKeyFrame = 0x4B46524D;
constexpr uint32_t kTagMessageAction = 0x4D534741;
constexpr uint32_t kTagSoundAction = 0x534E4441;

struct SceneData {
    uint32_t magic;
    uint32_t unused;
    float version;
    uint32_t id;
    uint32_t numFonts;
    uint32_t numTextures;
    uint32_t numSounds;
    uint32_t numViews;
    uint32_t numMessages;
    // Offsets from the end of this header (byte 56).
    uint32_t fontOffset;
    uint32_t textureOffset;
    uint32_t soundOffset;
    uint32_t viewOffset;
    uint32_t messageOffset;
};

struct TextureData {
    uint32_t id;
    char fileName[256];
    int32_t refCount;
    uint32_t holderID;
    float u0, v0, u1, v1;
};

struct SoundData {
    uint32_t id;
    char name[256];
    int32_t refCount;
};

struct MessageData {
    uint32_t id;
    char text[64];  // may fill all 64 bytes without a terminator
};

struct GlyphData {
    uint32_t charCode;
    uint32_t isImageGlyph;
    uint32_t x, y, width, height;
    int32_t top;
    int32_t advance;
    int32_t leftOffset;
    uint32_t textureIndex;
};

struct FontData {
    uint32_t unused;
    uint32_t dataSize;
    uint32_t id;
    char name[64];
    uint32_t fontSize;
    uint32_t textureWidth;
    uint32_t textureHeight;
    int32_t ascent;
    uint32_t numTextures;
    uint32_t numGlyphs;
    // numGlyphs GlyphData records follow.
};

struct ControlData {
    uint32_t fourCC;
    uint32_t dataSize;
    uint32_t id;
    char name[64];
    VectorMath::Vector2 position;
    VectorMath::Vector2 center;
    VectorMath::Vector2 size;
    float rotation;
    uint32_t anchorFlags;
    int32_t maskID;
};

struct ViewData {
    ControlData header;
    uint32_t numTextures;
    uint32_t numSounds;
    uint32_t numControls;
    // Offsets from byte 140 of the record.
    uint32_t textureOffset;
    uint32_t soundOffset;
    uint32_t controlOffset;
    uint32_t animationOffset;
};

struct GroupData {
    ControlData header;
    uint32_t numControls;
    // child records follow
};

struct SpriteData {
    ControlData header;
    int32_t textureID;
    uint32_t color;
    float skew;
    uint32_t packedFlags;
    uint32_t numControls;
    // child records follow
};

struct MaskData {
    ControlData header;
    int32_t textureID;
    float skew;
    int32_t flipType;
};

struct LabelData {
    ControlData header;
    uint32_t fontID;
    uint32_t color;
    float scaleX;
    float scaleY;
    float skew;
    int32_t dropShadow;
    uint32_t horiAlignment;
    uint32_t vertAlignment;
    float leading;
    int32_t tracking;
    uint32_t textFit;
    uint32_t textLength;
    // textLength bytes of text follow
};

struct ButtonData {
    ControlData header;
    uint32_t defaultTextureID;
    uint32_t downTextureID;
    uint32_t fontID;
    uint32_t defaultColor;
    uint32_t downColor;
    float textScaleX;
    float textScaleY;
    uint32_t horiAlignment;
    uint32_t vertAlignment;
    uint32_t numActions;
    uint32_t textLength;
    // text, then numActions action records
};

struct SliderData {
    ControlData header;
    uint32_t thumbWidth;
    uint32_t thumbHeight;
    uint32_t startTextureID;
    uint32_t middleTextureID;
    uint32_t endTextureID;
    uint32_t thumbTextureID;
    int32_t minValue;
    int32_t maxValue;
    int32_t step;
    int32_t value;
    uint32_t color;
};

struct TableData {
    ControlData header;
    uint32_t unused;
    uint32_t rowSpacing;
};

struct ToggleData {
    ControlData header;
    uint32_t onTextureID;
    uint32_t offTextureID;
    uint32_t color;
};

struct AnimationListData {
    uint32_t unused[2];
    uint32_t numAnimations;
};

struct AnimationData {
    uint32_t unused;
    uint32_t dataSize;
    char name[64];
    uint32_t length;
    int32_t loopStart;
    int32_t loopEnd;
    uint32_t numChannels;
    uint32_t numMainKeyFrames;
    uint32_t mainKeyFrameOffset;  // from byte 96 of the record
    // channel records follow
};

struct ChannelData {
    uint32_t unused;
    uint32_t dataSize;
    uint32_t controlID;
    uint32_t numKeyFrames;
    // key frames follow
};

struct KeyFrameData {
    uint32_t fourCC;
    uint32_t dataSize;
    uint32_t frame;
    uint32_t easeType;
    int32_t easeAmount;
    float leftAbsolute, leftRelative;
    float rightAbsolute, rightRelative;
    float topAbsolute, topRelative;
    float bottomAbsolute, bottomRelative;
    uint32_t unused[2];
    VectorMath::Vector2 center;
    VectorMath::Vector2 position;
    VectorMath::Vector2 size;
    float rotation;
    // the animated kind's own values follow (checked against dataSize by the kind)
};

struct MainKeyFrameData {
    uint32_t unused;
    uint32_t dataSize;
    char name[64];
    uint32_t frame;
    uint32_t numActions;
    // action records follow
};

struct ActionData {
    uint32_t fourCC;
    uint32_t dataSize;
    uint32_t id;
    float parameter;
};

static_assert(sizeof(SceneData) == 56, "scene header layout");
static_assert(sizeof(TextureData) == 284, "texture entry layout");
static_assert(sizeof(SoundData) == 264, "sound entry layout");
static_assert(sizeof(MessageData) == 68, "message entry layout");
static_assert(sizeof(GlyphData) == 40, "glyph record layout");
static_assert(sizeof(FontData) == 100, "font record layout");
static_assert(sizeof(ControlData) == 112, "control header layout");
static_assert(sizeof(ViewData) == 140, "view record layout");
static_assert(sizeof(GroupData) == 116, "group record layout");
static_assert(sizeof(SpriteData) == 132, "sprite record layout");
static_assert(sizeof(MaskData) == 124, "mask record layout");
static_assert(sizeof(LabelData) == 160, "label record layout");
static_assert(sizeof(ButtonData) == 156, "button record layout");
static_assert(sizeof(SliderData) == 156, "slider record layout");
static_assert(sizeof(TableData) == 120, "table record layout");
static_assert(sizeof(ToggleData) == 124, "toggle record layout");
static_assert(sizeof(AnimationListData) == 12, "animation list layout");
static_assert(sizeof(AnimationData) == 96, "animation record layout");
static_assert(sizeof(ChannelData) == 16, "channel record layout");
static_assert(sizeof(KeyFrameData) == 88, "key frame layout");
static_assert(sizeof(MainKeyFrameData) == 80, "main key frame layout");
static_assert(sizeof(ActionData) == 16, "action layout");

// The record `bytes` past `base`, typed.
template <class T, class B>
T* RecordAt(B* base, size_t bytes) {
    using Byte = typename std::conditional<std::is_const<B>::value, const unsigned char,
                                           unsigned char>::type;
    return reinterpret_cast<T*>(reinterpret_cast<Byte*>(base) + bytes);
}

// Fixed-size name fields compared as NUL-terminated text (validated to end inside the field).
bool NameEquals(const char* field, const char* name);

}  // namespace Dodov
