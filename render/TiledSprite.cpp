/*
 * Draws a textured quad, or vertices given by the caller, through its own effect or through a
 * true-colour sprite. An Init method chooses the technique and uploads the quad, the setters
 * change pictures and vertices, and UpdateRenderable puts the drawable into a render group and
 * passes on the current values. A nonzero fx32Id selects the true-colour path, which needs
 * SetTrueColorSpriteMap to have been called before SetFX32. Groups receive a plain pointer to the
 * drawable, so the sprite must outlive their use of it.
 */
#include "render/TiledSprite.h"

#include <algorithm>
#include <cmath>

#include <boost/make_shared.hpp>

#include "qz/shader_params.h"
#include "render/Camera.h"
#include "render/RenderGroup.h"
#include "render/Renderer.h"
#include "render/StageLights.h"
#include "render/Texture.h"
#include "render/TrueColorSprite.h"

namespace sp = shader_params;

namespace {

boost::shared_ptr<qz::sprite_map>& TrueColorSprites() {
    // One map serves every TiledSprite; this holder keeps it alive until another is set or the
    // program ends.
    static boost::shared_ptr<qz::sprite_map> sprites;
    return sprites;
}

// A key beyond any real distance: the entry sorts after every light that reaches the sprite.
constexpr float kNoLight = 1e12f;
constexpr float kQuarterTurn = 1.5707964f;

struct QuadVertex {
    float x, y, z, u, v;
};

Matrix44 Translation(float x, float y, float z) {
    Matrix44 m;
    // The offset sits in the fourth row, so points are row vectors and a product of matrices
    // applies its left factor first.
    m.at(3, 0) = x;
    m.at(3, 1) = y;
    m.at(3, 2) = z;
    return m;
}

}  // namespace

TiledSprite::TiledSprite() = default;

TiledSprite::~TiledSprite() = default;

bool TiledSprite::InitForUVs(const char* technique) {
    if (!mRenderable.SetEffect("TiledSprite") ||
        !mRenderable.SetTechnique(technique != nullptr ? technique : "PaletteGradient")) {
        return false;
    }
    static const uint16_t kIndices[6] = {0, 1, 2, 2, 1, 3};
    // The corners span 0 to 1, so the scale alone sets the size: unrotated, a scale of (64, 32)
    // covers 64 by 32 units up and right from the position. v falls as y rises, which puts the
    // picture's first row at the top.
    static const QuadVertex kQuad[4] = {
        {0, 1, 0, 0, 0}, {0, 0, 0, 0, 1}, {1, 1, 0, 1, 0}, {1, 0, 0, 1, 1}};
    mRenderable.SetIndexBuffer(kIndices, 6, Renderable::kStatic);
    mRenderable.SetVertexBuffer(kQuad, 4, Renderable::kPosTex, Renderable::kStatic);
    return true;
}

bool TiledSprite::InitFromTexture(const boost::shared_ptr<Texture>& texture,
                                  const char* technique) {
    SetTexture(texture);
    return InitForUVs(technique);
}

bool TiledSprite::InitWithNewTexture(int width, int height, int bytesPerPixel, int pool,
                                     const char* technique) {
    mainTexture = boost::make_shared<Texture>();
    // The InitAs methods all arrive here with dynamic usage and differ at most in the pool, which
    // Texture ignores.
    mainTexture->Init(width, height, Texture::NumBytesToFormat(bytesPerPixel), Texture::kDynamic,
                      static_cast<Texture::MemPool>(pool));
    spriteWidth = width;
    spriteHeight = height;
    return InitForUVs(technique);
}

bool TiledSprite::InitAsStatic(int width, int height, int bytesPerPixel, const char* technique) {
    return InitWithNewTexture(width, height, bytesPerPixel, Texture::kPoolManaged, technique);
}

bool TiledSprite::InitAsDynamic(int width, int height, int bytesPerPixel, const char* technique) {
    return InitWithNewTexture(width, height, bytesPerPixel, Texture::kPoolManaged, technique);
}

bool TiledSprite::InitAsSystemMem(int width, int height, int bytesPerPixel, const char* technique) {
    return InitWithNewTexture(width, height, bytesPerPixel, Texture::kPoolSystem, technique);
}

void TiledSprite::SetTexture(const boost::shared_ptr<Texture>& texture) {
    mainTexture = texture;
    spriteWidth = texture ? texture->GetWidth() : 0;
    spriteHeight = texture ? texture->GetHeight() : 0;
    // Clearing entry 0 is enough: UpdateRenderable tests that entry alone and reads the other two
    // only when it is set.
    extraDiffuseTextures[0] = nullptr;
}

void TiledSprite::UnsetTexture() {
    mainTexture.reset();
    spriteWidth = spriteHeight = 0;
    extraDiffuseTextures[0] = nullptr;
}

void TiledSprite::SetExtraDiffuseTextures(Texture* const textures[3]) {
    // These are plain pointers that the sprite does not own, so the textures must stay alive while
    // they are set. A null first entry returns the sprite to mainTexture.
    std::copy(textures, textures + 3, extraDiffuseTextures);
}

void TiledSprite::SetUVInfo(const void* vertices, int count, Renderable::VertexDecl decl,
                            float scaleX, float scaleY) {
    // The quad's six indices would not fit the new vertices, so they are replaced by an empty set.
    mRenderable.SetIndexBuffer(nullptr, 0, Renderable::kDynamic);
    mRenderable.SetVertexBuffer(vertices, count, decl, Renderable::kDynamic);
    // Returns the sprite to its own effect. Unlike SetFX32 with id 0 this keeps trueColorSprite,
    // which a later SetFX32 can use again.
    fx32Id = 0;
    fx32Blending = 0;
    scale = {scaleX, scaleY};
}

void TiledSprite::SetTrueColorSpriteMap(const boost::shared_ptr<qz::sprite_map>& sprites) {
    TrueColorSprites() = sprites;
}

void TiledSprite::SetFX32(uint32_t id, int32_t frame, uint8_t blending) {
    fx32Id = id;
    fx32Frame = frame;
    fx32Blending = blending;
    if (id == 0) {
        trueColorSprite.reset();
        return;
    }
    Renderer* renderer = Renderer::Get();
    // Made at the first nonzero id for which the renderer, its qz renderer and the sprite map all
    // exist. Until then it stays null and UpdateRenderable adds nothing for this sprite; the next
    // SetFX32 call tries again.
    if (!trueColorSprite && renderer != nullptr && renderer->GetQzRenderer() &&
        TrueColorSprites()) {
        trueColorSprite = create_true_color_sprite(renderer->GetQzRenderer(), TrueColorSprites());
    }
}

Matrix44 TiledSprite::ModelToWorld() const {
    Matrix44 m;
    m.at(0, 0) = scale.x;
    m.at(1, 1) = scale.y;
    if (rotation != 0.0f) {
        Matrix44 rz;
        const float c = std::cos(rotation);
        const float s = std::sin(rotation);
        rz.at(0, 0) = c;
        rz.at(0, 1) = s;
        rz.at(1, 0) = -s;
        rz.at(1, 1) = c;
        // Scaling has already happened, so the pivot is in scaled units from the sprite's origin.
        // With pivot (32, 0) and a quarter turn, the origin moves to (-32, 0), turns to (0, -32)
        // and ends at (32, -32), while the pivot point stays put.
        m = m * Translation(-pivot.x, -pivot.y, -pivot.z) * rz *
            Translation(pivot.x, pivot.y, pivot.z);
    }
    return m * Translation(position.x, position.y, position.z);
}

Vector4 TiledSprite::NormalMirrorFlipParams() const {
    // A scale of exactly 0 counts as mirrored.
    const float fx = scale.x > 0.0f ? 1.0f : -1.0f;
    const float fy = scale.y > 0.0f ? 1.0f : -1.0f;
    // Beyond a quarter turn either way the x pair changes sign and the y pair does not. The angle
    // is compared as stored, without wrapping it to one turn.
    if (std::fabs(rotation) > kQuarterTurn) {
        return {-2.0f * fx, 2.0f * fy, fx, -fy};
    }
    // Taken as factor and offset, 2 and -1 map 0..1 to -1..1, and -2 and 1 map it to the reverse.
    return {2.0f * fx, 2.0f * fy, -fx, -fy};
}

void TiledSprite::NearestPointLights(const StageLights& stage,
                                     LightAndDistForSorting out[4]) const {
    // A block is 16 units before scaling, and a mirrored sprite gets a negative extent. With
    // blockWidth 4, scale.x -1 and position.x 100, w is -64, the centre 68 and the bounds 36 to
    // 100; the absolute values keep x0 below x1. Rotation is not considered.
    const float w = blockWidth * scale.x * 16.0f;
    const float h = blockHeight * scale.y * 16.0f;
    const float cx = position.x + w / 2;
    const float cy = position.y + h / 2;
    const float x0 = cx - std::fabs(w) / 2;
    const float x1 = cx + std::fabs(w) / 2;
    const float y0 = cy - std::fabs(h) / 2;
    const float y1 = cy + std::fabs(h) / 2;
    LightAndDistForSorting all[StageLights::kMaxPtLights];
    for (int i = 0; i < StageLights::kMaxPtLights; ++i) {
        // Entries that stay unused keep index -1, which tells UpdateRenderable to skip them.
        all[i] = {kNoLight, -1};
        if (i >= stage.numPtLights) {
            continue;
        }
        const StageLights::PointLight& l = stage.ptLights[i];
        const float dz = l.position.z - position.z;
        // Clamping the light into the rectangle gives the sprite's closest point, and squared
        // distances avoid a root. A light of radius 10 at the sprite's depth, exactly 10 units off
        // its right edge, is kept, since 100 < 100 is false.
        const float nx = std::min(std::max(l.position.x, x0), x1);
        const float ny = std::min(std::max(l.position.y, y0), y1);
        const float reach = (l.position.x - nx) * (l.position.x - nx) +
                            (l.position.y - ny) * (l.position.y - ny) + dz * dz;
        if (l.radius * l.radius < reach) {
            continue;
        }
        // Reach is judged from the closest point, but the ranking goes by distance to the centre.
        const float d = (l.position.x - cx) * (l.position.x - cx) +
                        (l.position.y - cy) * (l.position.y - cy) + dz * dz;
        // Key 0 puts a flagged light ahead of others, though only once it has passed the reach
        // test.
        all[i] = {l.nearest ? 0.0f : d, i};
    }
    std::partial_sort(all, all + 4, all + StageLights::kMaxPtLights,
                      LightAndDistForSorting::sortFunc);
    std::copy(all, all + 4, out);
}

void TiledSprite::UpdateRenderable(RenderGroup* group) {
    if (fx32Id != 0) {
        // The true-colour effect gets only its model matrix; none of the own values change.
        if (trueColorSprite) {
            change_appearance(*trueColorSprite, fx32Id, fx32Frame, fx32Blending);
            set_sprite_alpha(*trueColorSprite, spriteAlpha);
            RenderableBase& drawable = get_renderable(*trueColorSprite);
            // Inserting at the front places this sprite before whatever the group already holds.
            group->renderables.insert(group->renderables.begin(), &drawable);
            drawable.SetModelToWorld(ModelToWorld());
        }
        return;
    }
    group->renderables.insert(group->renderables.begin(), &mRenderable);
    mRenderable.SetModelToWorld(ModelToWorld());
    Renderable& r = mRenderable;
    if (extraDiffuseTextures[0] != nullptr) {
        r.SetEffectTexture(sp::gDiffuseTexture, extraDiffuseTextures[0]);
        r.SetEffectTexture(sp::gDiffuseTexture2, extraDiffuseTextures[1]);
        r.SetEffectTexture(sp::gDiffuseTexture3, extraDiffuseTextures[2]);
    } else {
        r.SetEffectTexture(sp::gDiffuseTexture, mainTexture.get());
    }
    // A null pointer skips the call, here and in the two tests below, so nothing in this method
    // clears a texture set by an earlier update.
    if (paletteSprite != nullptr) {
        r.SetEffectTexture(sp::gPaletteTexture, paletteSprite->mainTexture.get());
    }
    if (shaderFeatureSprite != nullptr) {
        r.SetEffectTexture(sp::gShaderFeatureTexture, shaderFeatureSprite->mainTexture.get());
    }
    if (chowderTexture != nullptr) {
        r.SetEffectTexture(sp::gChowderTexture, chowderTexture);
    }

    const StageLights& stage = StageLights::Current();
    Vector3 ambient = stage.ambient;
    // Both arrays hold two vectors per light for four lights and are sent whole, so lights from an
    // earlier update do not linger.
    Vector3 dirLights[8];
    Vector3 ptLights[8];
    float invRadii[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Clamping keeps a count outside 0..4 from running past the stage's array.
    const int dirCount = std::min(std::max(stage.numDirLights, 0), StageLights::kMaxDirLights);
    for (int i = 0; i < dirCount; ++i) {
        dirLights[2 * i] = stage.dirLights[i][0];
        dirLights[2 * i + 1] = stage.dirLights[i][1];
    }
    LightAndDistForSorting nearest[4];
    NearestPointLights(stage, nearest);
    for (int j = 0; j < 4; ++j) {
        if (nearest[j].index < 0) {
            continue;
        }
        const StageLights::PointLight& l = stage.ptLights[nearest[j].index];
        ptLights[2 * j] = l.colour;
        ptLights[2 * j + 1] = l.position;
        // The shader gets the inverse, so radius 200 becomes 0.005; unused slots stay at 0.
        invRadii[j] = 1.0f / l.radius;
    }
    r.SetEffectVector3(sp::gAmbientColor, &ambient);
    if (group->camera != nullptr) {
        r.SetEffectVector3(sp::gCameraPosition, &group->camera->position);
    }
    r.SetEffectVector3Array(sp::gDirLights, dirLights, 8);
    r.SetEffectVector3Array(sp::gPtLights, ptLights, 8);
    r.SetEffectFloatArray(sp::gPtLightInvRadii, invRadii, 4);

    const Vector4 mirror = NormalMirrorFlipParams();
    r.SetEffectVector4(sp::gNormalMirrorFlipParams, &mirror);
    r.SetEffectFloat(sp::gSpriteAlpha, &spriteAlpha);
    // The fourth component carries the percentages of colours 1 and 3, while colours 2 and 4 get a
    // fixed 1.
    const Vector4 colours[4] = {
        {paletteFXColor[0].x, paletteFXColor[0].y, paletteFXColor[0].z, paletteFXColor1Pct},
        {paletteFXColor[1].x, paletteFXColor[1].y, paletteFXColor[1].z, 1.0f},
        {paletteFXColor[2].x, paletteFXColor[2].y, paletteFXColor[2].z, paletteFXColor3Pct},
        {paletteFXColor[3].x, paletteFXColor[3].y, paletteFXColor[3].z, 1.0f}};
    r.SetEffectVector4(sp::gPaletteFXColor1Pct, &colours[0]);
    r.SetEffectVector4(sp::gPaletteFXColor2Alpha, &colours[1]);
    r.SetEffectVector4(sp::gPaletteFXColor3Pct, &colours[2]);
    r.SetEffectVector4(sp::gPaletteFXColor4Alpha, &colours[3]);
    r.SetEffectFloat(sp::gFloorShadowFadeDist, &floorShadowFadeDist);
    r.SetEffectFloat(sp::gFloorShadowYPos, &floorShadowYPos);
    const Vector3 beam{beamStretch, static_cast<float>(beamStretchStart), shadowZOffset};
    r.SetEffectVector3(sp::gBeamStretchParams_AndShadowZOffset, &beam);
    // Comes last, after every value above has been set on the renderable.
    r.UpdateShaderParams();
}
