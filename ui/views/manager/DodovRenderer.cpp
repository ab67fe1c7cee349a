/*
 * Turns the UI runtime's draw batches into draw calls of the game's renderer and keeps the
 * textures that scene files name, by id. In a frame, OnDrawBegin resets the vertex counters,
 * AllocateVertices hands out room in one shared array, OnCommitVertexBuffer marks which part of it
 * the following batches count from, and OnDrawBatch draws one batch from that part. Choose picks
 * the drawable and texture from the batch's flags and the current stencil state. OnDrawEnd
 * switches the stencil off again.
 */
#include "ui/views/manager/DodovRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include <SDL_opengl.h>

#include "morvane/binary_reader.h"
#include "morvane/input_file.h"
#include "platformd/log/RefusalLog.h"
#include "qz/shader_params.h"
#include "render/Matrix44.h"
#include "render/Renderable.h"
#include "render/Texture.h"
#include "system/ShellDataHooks.h"
#include "system/ZOutput.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/ScreenPictures.h"

bool DodovRenderer::_bSKIPLoadingThings = false;
// Follows the size of mVertices: the constructor sets it back and AllocateVertices raises it with
// each growth.
uint32_t DodovRenderer::s_maxVertices = DodovRenderer::kInitialVertices;

namespace sp = shader_params;

namespace {

// Keeps the base's own answers; TextureSources::Get() passes it to Seam as the fallback.
class ServesNone final : public DodovRenderer::TextureSources {};

ServesNone gServesNone;

// Drawables in this order; the last one writes mask shapes into the stencil.
const char* const kTechniques[] = {"Default",
                                   "Untextured",
                                   "Palettized",
                                   "SuperflashCard",
                                   "ZazevDeathPortrait",
                                   "ZazevDeathBackground",
                                   "Default",
                                   "Default",
                                   "Mask"};
// Indices into mDrawables, which MakeDrawables fills in the order of kTechniques, so both lists
// must change together. kPictures and kAvatars use the same technique as kDefault but have
// renderables of their own.
enum Drawable {
    kDefault = 0,
    kUntextured = 1,
    kPalettized = 2,
    kSuperflash = 3,
    kDeathPortrait = 4,
    kDeathBackground = 5,
    kPictures = 6,
    kAvatars = 7,
    kMask = 8,
};

constexpr unsigned kNoTexture = 0xFFFFFFFFu;

// Textures the title screen shows only while it is up.
const char* const kTitleTextures[] = {"Textures/Title Screen/shield",
                                      "Textures/Title Screen/thorns", "Textures/Title Screen/logo",
                                      "Textures/Title Screen/morvane"};

// Case is ignored and at most 28 characters are compared. The shield and thorns names are exactly
// that long, so a longer path that begins with one of them matches too.
bool IsTitleTexture(const char* path) {
    for (const char* name : kTitleTextures) {
        if (strncasecmp(path, name, 28) == 0) {
            return true;
        }
    }
    return false;
}

std::string Upper(std::string text) {
    for (char& c : text) {
        // toupper is undefined for negative values, which a plain char above 127 can be, hence the
        // unsigned cast.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// An empty pointer means there is no such file; OnLoadTexture then tries the next name.
boost::shared_ptr<mv::binary_reader> ReadWhole(const std::string& path) {
    boost::shared_ptr<mv::input_file> file = ShellDataHooks::Get().BindFile(path);
    if (!file) {
        return boost::shared_ptr<mv::binary_reader>();
    }
    return file->open_read(0);
}

// The share of the stored top level that the picture covers: 100 wide in a level 128 wide gives
// 0.78125. A level size of 0 falls back to the picture's own size, giving 1, and the zero tests
// avoid a division by 0.
Vector2 UVBias(const Texture& texture) {
    const int storedW =
        texture.GetLevel0Width() != 0 ? texture.GetLevel0Width() : texture.GetWidth();
    const int storedH =
        texture.GetLevel0Height() != 0 ? texture.GetLevel0Height() : texture.GetHeight();
    Vector2 bias;
    bias.x =
        storedW != 0 ? static_cast<float>(texture.GetWidth()) / static_cast<float>(storedW) : 1.0f;
    bias.y =
        storedH != 0 ? static_cast<float>(texture.GetHeight()) / static_cast<float>(storedH) : 1.0f;
    return bias;
}

}  // namespace

DodovRenderer::DodovRenderer() : mVertices(kInitialVertices) {
    s_maxVertices = kInitialVertices;
}

DodovRenderer::~DodovRenderer() {
    mTextures.clear();
    mNameCache.clear();
    // Releases the drawables from last to first, an order that clearing the container would not
    // promise.
    while (!mDrawables.empty()) {
        mDrawables.pop_back();
    }
}

void DodovRenderer::SetSKIPLoadingThings(bool skip) {
    _bSKIPLoadingThings = skip;
    ZOutputFunc("Set SKIP LOADING TEXTURES: %s\n", skip ? "Yes!" : "No...");
}

// Builds the file name for a scene's texture path: `Textures\Menu\icon.png` with locale `fr`
// becomes `temp/UI/Win/Textures/Menu/fr.icon.dds`. A refused path returns false and leaves `out`
// untouched.
bool DodovRenderer::TextureFileName(const std::string& path, const std::string& locale,
                                    std::string* out) {
    std::string name = path;
    // Done before the checks, so that they catch `..\` as well as `../`.
    std::replace(name.begin(), name.end(), '\\', '/');
    // Scene files name textures inside the UI folder: nothing absolute, nothing above it.
    if (name.empty() || name[0] == '/' || name.find(':') != std::string::npos || name == ".." ||
        name.compare(0, 3, "../") == 0 || name.find("/../") != std::string::npos ||
        (name.size() >= 3 && name.compare(name.size() - 3, 3, "/..") == 0)) {
        return false;
    }
    const size_t dot = name.rfind('.');
    const size_t slash = name.rfind('/');
    // Only a dot after the last slash starts an extension; `v1.2/icon` keeps its folder name
    // whole.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        name.erase(dot);
    }
    name = "temp/UI/Win/" + name + ".dds";
    if (!locale.empty()) {
        name.insert(name.rfind('/') + 1, locale + ".");
    }
    *out = name;
    return true;
}

// An id that already holds a texture keeps it whatever path comes in, until OnUnloadTexture
// empties it. A load that fails leaves the entry empty, so IsTextureLoaded stays false and a later
// call tries again.
void DodovRenderer::OnLoadTexture(int id, const char* path) {
    if (_bSKIPLoadingThings) {
        ZOutputFunc("SKIPPED loading %s\n", path != nullptr ? path : "");
        return;
    }
    boost::shared_ptr<Texture>& entry = mTextures[id];
    if (entry || path == nullptr) {
        return;
    }
    const int state = TextureSources::Get().SceneState();
    // Title textures load only in scene state 0.
    if (IsTitleTexture(path) && state != 0) {
        ZOutputFunc("SKIPPING LOADING \"%s\" (scenestate %d)\n", path, state);
        return;
    }
    std::string plain;
    std::string localised;
    if (!TextureFileName(path, "", &plain) ||
        !TextureFileName(path, Localizer::GetLocale(), &localised)) {
        theRefusalLog.Note("a UI texture path outside the game's files", "%s", path);
        return;
    }
    // The localised file wins and the plain one is the fallback. `name` follows the file actually
    // opened, because ReadTexture uses it as the cache key.
    std::string name = localised;
    boost::shared_ptr<mv::binary_reader> reader = ReadWhole(localised);
    if (!reader) {
        name = plain;
        reader = ReadWhole(plain);
    }
    if (!reader) {
        theRefusalLog.Note("a UI texture that cannot be read", "%s", localised.c_str());
        return;
    }
    entry = ReadTexture(*reader, name);
}

// Ids that name the same file share one texture. The cache holds weak references, so it keeps
// nothing alive itself, and upper-case keys make names that differ only in case one entry. A file
// that does not parse as DDS gives an empty pointer and is not cached.
boost::shared_ptr<Texture> DodovRenderer::ReadTexture(mv::binary_reader& reader,
                                                      const std::string& name) {
    const std::string key = Upper(name);
    const auto cached = mNameCache.find(key);
    if (cached != mNameCache.end()) {
        if (boost::shared_ptr<Texture> live = cached->second.lock()) {
            return live;
        }
    }
    boost::shared_ptr<Texture> texture(new Texture());
    if (!texture->InitFromDDS(reader)) {
        return boost::shared_ptr<Texture>();
    }
    mNameCache[key] = texture;
    // One expired entry goes per read, so the cache shrinks as textures are dropped.
    for (auto it = mNameCache.begin(); it != mNameCache.end(); ++it) {
        if (it->second.expired()) {
            mNameCache.erase(it);
            // Leaving at once also matters because the erased iterator may not be advanced.
            break;
        }
    }
    return texture;
}

// Drops this id's hold only; the texture lives on while another id or caller shares it.
void DodovRenderer::OnUnloadTexture(int id) {
    const auto found = mTextures.find(id);
    if (found != mTextures.end()) {
        found->second.reset();
    }
}

bool DodovRenderer::IsTextureLoaded(int id) const {
    const auto found = mTextures.find(id);
    return found != mTextures.end() && static_cast<bool>(found->second);
}

boost::shared_ptr<Texture> DodovRenderer::GetTexture(int id) const {
    const auto found = mTextures.find(id);
    return found != mTextures.end() ? found->second : boost::shared_ptr<Texture>();
}

void DodovRenderer::MakeDrawables() {
    for (const char* technique : kTechniques) {
        std::unique_ptr<Renderable> drawable(new Renderable());
        drawable->SetEffect("Dodov");
        drawable->SetTechnique(technique);
        drawable->primitiveType = 4;
        mDrawables.push_back(std::move(drawable));
    }
}

void DodovRenderer::OnDrawBegin() {
    mUsed = 0;
    mRegionStart = 0;
    mNextRegion = 0;
    // The drawables need the game's renderer: made at the first frame that has it.
    if (mDrawables.empty() && Renderable::AreStaticsReady()) {
        MakeDrawables();
    }
    // Together the two matrices map a 1280 by 720 canvas with y running down onto the whole
    // screen. The corner (0, 0, 0) moves to (-640, 360, -640); the projection scales y to 360 * 16
    // / 9 = 640 and divides by 640, which gives (-1, 1), the top left.
    Matrix44 worldToView;
    const float view[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, -640, 360, -640, 1};
    std::copy(view, view + 16, worldToView.m);
    Matrix44 viewToClip;
    const float clip[16] = {1, 0,        0,  0, 0, 16.0f / 9.0f, 0, 0, 0,
                            0, -1.0001f, -1, 0, 0, -0.10001f,    0};
    std::copy(clip, clip + 16, viewToClip.m);
    for (auto& drawable : mDrawables) {
        drawable->SetEffectMatrix(sp::gWorldToView, &worldToView);
        drawable->SetEffectMatrix(sp::gViewToClip, &viewToClip);
    }
}

// Whatever is drawn after the UI must not be masked, nor find colour writes still switched off.
void DodovRenderer::OnDrawEnd() {
    SetStencilState(STENCIL_OFF);
}

// The arguments go unused because the vertices already lie in mVertices. If 60 vertices are in use
// at the first commit and 100 at the second, the second region starts at 60, and a batch with
// vertexStart 12 begins at vertex 72.
void DodovRenderer::OnCommitVertexBuffer(const Dodov::GUIVertex*, unsigned) {
    // The committed batches count from the end of the previous commit.
    mRegionStart = mNextRegion;
    mNextRegion = mUsed;
}

void DodovRenderer::SetStencilState(StencilState state) {
    // Asking for the current state again does nothing, so several shapes drawn in a row in the
    // mask state add up in one mask instead of clearing it each time.
    if (state == mStencil || mDrawables.empty()) {
        mStencil = state;
        return;
    }
    mStencil = state;
    switch (state) {
        case STENCIL_WRITE_MASK:
            // Clears the mask to 0, then lets shapes write 1 wherever they are drawn, with colour
            // writes off so that they stay invisible.
            glEnable(GL_STENCIL_TEST);
            glClearStencil(0);
            glClear(GL_STENCIL_BUFFER_BIT);
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            break;
        case STENCIL_TEST_MASK:
            // Draws only where a mask shape left a 1, and leaves the mask itself unchanged.
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_EQUAL, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            break;
        default:
            glDisable(GL_STENCIL_TEST);
            // Needed when the mask state goes straight to off, since that state closed the colour
            // writes.
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            break;
    }
}

DodovRenderer::TextureSources& DodovRenderer::TextureSources::Get() {
    return Seam<TextureSources>::Get(gServesNone);
}

// Picks the renderable for a batch and sets its textures and shader values; false means the batch
// is not drawn. The flag tests run in order and the first match wins, so a batch with several
// flags follows the earliest branch.
bool DodovRenderer::Choose(const Dodov::DrawBatch& batch, Renderable** drawable) {
    const Texture* texture = nullptr;
    int which = kDefault;
    bool setBias = true;
    float bias = 1.0f;
    const int id = static_cast<int>(batch.texture);
    const Dodov::RenderFlags flags = batch.renderFlags;
    TextureSources& sources = TextureSources::Get();
    if (batch.texture == kNoTexture) {
        which = kUntextured;
        bias = 0.0f;
    } else if (flags == 0) {
        texture = GetTexture(id).get();
        which = kDefault;
    } else if ((flags & 0x80) && sources.NewsTexture(id) == nullptr) {
        texture = NewsPictures::Get().Picture(id);
        which = kDefault;
    } else if (flags & 0x02) {
        // Ids count from 1 here and the sources from 0, so id 1 asks for portrait 0.
        texture = sources.HUDPortrait(id - 1, 0);
        which = kPalettized;
    } else if (flags & 0x04) {
        texture = sources.SuperflashCard(id - 1);
        which = kSuperflash;
    } else if (flags & 0x40) {
        // Ids 1 to 7 are portraits with textures 0 to 6; other ids draw the background, which
        // always asks for texture 0.
        if (id >= 1 && id <= 7) {
            texture = sources.DeathTexture(id - 1);
            which = kDeathPortrait;
        } else if (TextureSources::IsInstalled()) {
            // Drawn with or without the card's picture, but only while a game serves cards.
            texture = sources.DeathTexture(0);
            which = kDeathBackground;
            setBias = false;
        } else {
            return false;
        }
    } else if (flags & 0x08) {
        texture = sources.StoryTexture(id);
        which = kPictures;
    } else if (flags & 0x20) {
        texture = sources.GalleryTexture(id);
        which = kPictures;
    } else if (flags & 0x10) {
        texture = sources.AvatarTexture(id);
        which = kAvatars;
    } else if (flags & 0x80) {
        texture = sources.NewsTexture(id);
        which = kDefault;
    } else {
        return false;
    }
    // Untextured shapes and the death background may go without a texture; the others are dropped.
    if (which != kUntextured && which != kDeathBackground && texture == nullptr) {
        return false;
    }
    if (mStencil == STENCIL_WRITE_MASK) {
        // The change of `which` also skips the palette and superflash values below, so a mask
        // shape gets just its texture and plain bias.
        which = kMask;  // the shape goes into the stencil, not onto the frame
    }
    Renderable* d = mDrawables[static_cast<size_t>(which)].get();
    if (setBias) {
        mTextureBias = bias;
        d->SetEffectFloat(sp::gTextureBias, &mTextureBias);
    }
    if (texture != nullptr) {
        d->SetEffectTexture(sp::gDiffuseTexture, texture);
        if (setBias) {
            Vector2 uv = UVBias(*texture);
            if (which == kPalettized) {
                // The palettized drawable gets the texture's size in texels here instead of the
                // covered share, plus the palette and two further portrait textures of the same
                // id.
                uv.x = static_cast<float>(texture->GetWidth());
                uv.y = static_cast<float>(texture->GetHeight());
                d->SetEffectTexture(sp::gPaletteTexture, sources.Palette(id - 1));
                d->SetEffectTexture(sp::gDiffuseTexture2, sources.HUDPortrait(id - 1, 1));
                d->SetEffectTexture(sp::gDiffuseTexture3, sources.HUDPortrait(id - 1, 2));
            }
            d->SetEffectVector2(sp::gDodovUVBias, &uv);
        }
    }
    if (which == kSuperflash) {
        const Vector3 v = sources.SuperflashValues();
        Vector3 effect;
        // With source values (0.25, 0.8, -3.7) the shader gets x = 0.75 * 0.8 = 0.6, y = 0.25 and
        // z = 3, the sign and fraction dropped.
        effect.x = (1.0f - v.x) * v.y;
        effect.y = v.x;
        effect.z = static_cast<float>(static_cast<int>(std::fabs(v.z)));
        d->SetEffectVector3(sp::gScreenEffectVals, &effect);
    }
    *drawable = d;
    return true;
}

void DodovRenderer::OnDrawBatch(const Dodov::DrawBatch& batch) {
    if (mDrawables.empty()) {
        return;
    }
    const unsigned first = mRegionStart + batch.vertexStart;
    // Comparing with what is left after `first` avoids a sum that could overflow: with 100
    // vertices used and `first` at 90, a count of 12 exceeds the 10 left and the batch is dropped.
    if (batch.vertexCount == 0 || first > mUsed || batch.vertexCount > mUsed - first) {
        return;  // vertices this frame never handed out
    }
    Renderable* drawable = nullptr;
    if (!Choose(batch, &drawable)) {
        return;
    }
    Matrix44 model;
    std::copy(batch.transform.m, batch.transform.m + 16, model.m);
    drawable->SetModelToWorld(model);
    drawable->SetVertexBuffer(mVertices.data() + first, static_cast<int>(batch.vertexCount),
                              Renderable::kPosTexColor, Renderable::kDynamic);
    drawable->primitiveType = 4;
    drawable->UpdateShaderParams();
    drawable->SubmitDrawCommands(nullptr);
}

// Hands out the next n vertices of the frame for the caller to fill. Growing may move the array,
// so a returned pointer must not be used after a later call.
Dodov::GUIVertex* DodovRenderer::AllocateVertices(int n) {
    if (n < 0) {
        return nullptr;
    }
    const unsigned needed = mUsed + static_cast<unsigned>(n);
    if (needed > s_maxVertices || needed > mVertices.size()) {
        const unsigned have = static_cast<unsigned>(mVertices.size());
        const unsigned shortfall = needed - have;
        // Grows by at least kMinimumGrowth, so a run of small requests does not resize every time.
        // With 1000 slots, 990 used and 60 asked for, the shortfall is 50.
        mVertices.resize(have + std::max(shortfall, kMinimumGrowth));
        s_maxVertices = static_cast<uint32_t>(mVertices.size());
    }
    Dodov::GUIVertex* first = mVertices.data() + mUsed;
    mUsed = needed;
    return first;
}
