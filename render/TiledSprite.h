#pragma once
// The game's flat picture: a unit quad (or, for compressed sprite images, a list of block quads)
// drawn with the effect "TiledSprite" through its own Renderable, carrying what the sprite shaders
// need: main, extra, palette, shader-feature and overlay textures, palette-effect colours,
// floor-shadow and beam-stretch values, alpha, mirroring and the stage lights nearest to it.
// World units: the quad spans (0, 0)..(1, 1) scaled by `scale`, y up; its top edge samples the
// picture's first row. Main thread only (GL).
//
// A non-zero fx32Id shows a true-colour sprite effect (TrueColorSprite) in place of the picture,
// made on first use from the game renderer's qz renderer and the sprite map the scene hands over
// with SetTrueColorSpriteMap; without either, such a sprite draws nothing.

#include <boost/shared_ptr.hpp>
#include <cstdint>

#include "render/Matrix44.h"
#include "render/Renderable.h"
#include "render/Vectors.h"

namespace qz {
struct sprite_map;
}
struct RenderGroup;
struct StageLights;
class Texture;
class TrueColorSprite;

struct LightAndDistForSorting {
    float distance = 0.0f;
    int32_t index = -1;
    static bool sortFunc(const LightAndDistForSorting& a, const LightAndDistForSorting& b) {
        return a.distance < b.distance;
    }
};

class TiledSprite final {
public:
    TiledSprite();
    ~TiledSprite();
    TiledSprite(const TiledSprite&) = delete;
    TiledSprite& operator=(const TiledSprite&) = delete;

    // Effect "TiledSprite", the technique (null = "PaletteGradient") and the unit quad. False
    // when the technique could not be set.
    bool InitForUVs(const char* technique);
    bool InitInternals(const char* technique) { return InitForUVs(technique); }
    bool InitFromTexture(const boost::shared_ptr<Texture>& texture, const char* technique);
    // A new texture of the size (Texture::Init, dynamic usage), then InitForUVs.
    bool InitAsStatic(int width, int height, int bytesPerPixel, const char* technique);
    bool InitAsDynamic(int width, int height, int bytesPerPixel, const char* technique);
    bool InitAsSystemMem(int width, int height, int bytesPerPixel, const char* technique);
    void SetTexture(const boost::shared_ptr<Texture>& texture);
    void UnsetTexture();
    void SetExtraDiffuseTextures(Texture* const textures[3]);
    // Replaces the quad by `count` vertices of `decl` (dynamic, no index buffer) drawn at the
    // given scale; switches the true-colour form off.
    void SetUVInfo(const void* vertices, int count, Renderable::VertexDecl decl, float scaleX,
                   float scaleY);
    void SetFX32(uint32_t id, int32_t frame, uint8_t blending);
    // Puts the sprite at the front of `group` and sets its matrix and shader values.
    void UpdateRenderable(RenderGroup* group);

    // The model-to-world matrix of the current position, pivot, rotation and scale.
    Matrix44 ModelToWorld() const;
    // (2fx, 2fy, -fx, -fy) with f = +1 for a positive scale, -1 otherwise; x negated past a
    // quarter turn.
    Vector4 NormalMirrorFlipParams() const;
    // Up to four point lights of `stage` reaching the sprite's rectangle, nearest first (flagged
    // lights first of all); unused entries have index -1.
    void NearestPointLights(const StageLights& stage, LightAndDistForSorting out[4]) const;

    // The scene's true-colour sprite map, which true-colour effects are drawn from (empty: none).
    static void SetTrueColorSpriteMap(const boost::shared_ptr<qz::sprite_map>& sprites);
    const boost::shared_ptr<TrueColorSprite>& GetTrueColorSprite() const { return trueColorSprite; }

    static void ToggleShaderDebugVal(int) {}
    static int GetDebugVal(int) { return 0; }

    Renderable& GetRenderable() { return mRenderable; }
    const Renderable& GetRenderable() const { return mRenderable; }

    uint32_t fx32Id = 0;
    int32_t fx32Frame = 0;
    uint8_t fx32Blending = 0;
    Vector3 position;
    Vector3 pivot;
    float rotation = 0.0f;
    Vector2 scale{1.0f, 1.0f};
    float spriteAlpha = 1.0f;
    uint16_t blockWidth = 0;
    uint16_t blockHeight = 0;
    Vector3 paletteFXColor[4] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    float paletteFXColor1Pct = 0.0f;
    float paletteFXColor3Pct = 0.0f;
    float floorShadowFadeDist = 0.0f;
    float floorShadowYPos = 0.0f;
    float beamStretch = 0.0f;
    int32_t beamStretchStart = 0;
    float shadowZOffset = 0.0f;
    boost::shared_ptr<Texture> mainTexture;
    // Not owned.
    Texture* extraDiffuseTextures[3] = {nullptr, nullptr, nullptr};
    int32_t spriteWidth = 0;
    int32_t spriteHeight = 0;
    // Not owned: their main textures are the palette and shader-feature textures.
    TiledSprite* paletteSprite = nullptr;
    TiledSprite* shaderFeatureSprite = nullptr;
    Texture* chowderTexture = nullptr;
    // Exists while fx32Id is non-zero (when it could be made).
    boost::shared_ptr<TrueColorSprite> trueColorSprite;

private:
    bool InitWithNewTexture(int width, int height, int bytesPerPixel, int pool,
                            const char* technique);

    Renderable mRenderable;
};
