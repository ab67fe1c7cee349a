#pragma once
// The UI runtime's render back end in the game. Textures of UI scene files are read by id from
// the data packages as DDS pictures (a locale variant preferred) and shared by file name while
// any holder keeps them; textures other parts of the game own are borrowed per batch through the
// installed sources. The drawing layer writes its vertices straight into this back end's frame
// array; every batch becomes one draw of a "Dodov" drawable with the technique its texture
// source needs, in UI space (1280 x 720, y down) over the whole frame. Mask shapes are written
// into the stencil and limit the batches drawn while their mask is current. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "render/Vectors.h"
#include "system/Seam.h"
#include "ui/runtime/IRenderer.h"

class Renderable;
class Texture;
namespace mv {
class binary_reader;
}

class DodovRenderer final : public Dodov::IRenderer {
public:
    // Textures other parts of the game serve by id while the UI draws; all borrowed for one draw.
    // A seam of the system/Seam.h shape: the scene installs its sources for its lifetime. The
    // defaults serve none, so batches naming them are not drawn, and say the splash screen.
    class TextureSources {
    public:
        // Portrait picture 0..2 of a player slot (0..5), and that slot's palette.
        virtual const Texture* HUDPortrait(int /*slot*/, int /*index*/) { return nullptr; }
        virtual const Texture* Palette(int /*slot*/) { return nullptr; }
        virtual const Texture* SuperflashCard(int /*slot*/) { return nullptr; }
        // The three super-flash values of the fight.
        virtual Vector3 SuperflashValues() { return Vector3(); }
        virtual const Texture* DeathTexture(int /*slot*/) { return nullptr; }
        virtual const Texture* StoryTexture(int /*id*/) { return nullptr; }
        virtual const Texture* GalleryTexture(int /*id*/) { return nullptr; }
        virtual const Texture* AvatarTexture(int /*id*/) { return nullptr; }
        // News pictures (render flag 128); without one, the news banner's (NewsPictures).
        virtual const Texture* NewsTexture(int /*id*/) { return nullptr; }
        // The game scene's state; 0 is the splash screen.
        virtual int SceneState() { return 0; }

        // The installed sources, else those that serve none; never null.
        static TextureSources& Get();
        // Sources are installed: only then is the death card's background (no picture) drawn.
        static bool IsInstalled() { return Seam<TextureSources>::IsInstalled(); }
        using Installation = Seam<TextureSources>::Installation;

    protected:
        ~TextureSources() = default;
    };

    static constexpr unsigned kInitialVertices = 10500;
    static constexpr unsigned kMinimumGrowth = 2625;

    DodovRenderer();
    ~DodovRenderer() override;
    DodovRenderer(const DodovRenderer&) = delete;
    DodovRenderer& operator=(const DodovRenderer&) = delete;

    void OnLoadTexture(int id, const char* path) override;
    void OnUnloadTexture(int id) override;
    bool IsTextureLoaded(int id) const override;
    void OnDrawBegin() override;
    void OnDrawEnd() override;
    void OnCommitVertexBuffer(const Dodov::GUIVertex* vertices, unsigned count) override;
    void OnDrawBatch(const Dodov::DrawBatch& batch) override;
    void SetStencilState(StencilState state) override;
    // Storage for n more vertices of this frame; the address may change with the next call.
    Dodov::GUIVertex* AllocateVertices(int n) override;

    // Reads a DDS picture, or returns the live texture already read under that name (letter
    // case aside).
    boost::shared_ptr<Texture> ReadTexture(mv::binary_reader& reader, const std::string& name);
    // The texture loaded for an id, or null.
    boost::shared_ptr<Texture> GetTexture(int id) const;
    // The file name a scene's texture path is read from: '\' becomes '/', the extension ".dds",
    // under "temp/UI/Win/"; with a locale, its code and a '.' go before the file's own name.
    // Null when the path would leave that folder.
    static bool TextureFileName(const std::string& path, const std::string& locale,
                                std::string* out);

    // While set, no UI texture or sound loads and no UI sound plays.
    static void SetSKIPLoadingThings(bool skip);
    static bool GetSKIPLoadingThings() { return _bSKIPLoadingThings; }

    unsigned VertexCapacity() const { return static_cast<unsigned>(mVertices.size()); }
    unsigned VerticesUsed() const { return mUsed; }
    static uint32_t s_maxVertices;

private:
    void MakeDrawables();
    // The texture, drawable and parameters of a batch; false when it is not drawn.
    bool Choose(const Dodov::DrawBatch& batch, Renderable** drawable);

    std::vector<Dodov::GUIVertex> mVertices;
    // Ordinary drawables in technique order, then the mask-shape drawable.
    std::vector<std::unique_ptr<Renderable>> mDrawables;
    std::map<std::string, boost::weak_ptr<Texture>> mNameCache;
    std::map<int, boost::shared_ptr<Texture>> mTextures;
    float mTextureBias = -1.0f;
    unsigned mUsed = 0;
    // Where the batches being drawn count their vertices from, and where the next commit's do.
    unsigned mRegionStart = 0;
    unsigned mNextRegion = 0;
    StencilState mStencil = STENCIL_OFF;

    static bool _bSKIPLoadingThings;
};
