// Scenes number their textures on their own: two loaded scenes that both use texture 100 (and
// font pages after it) must each draw their own picture, and unloading one must leave the other's
// loaded.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/runtime/SceneFixture.h"
#include "tests/ui/runtime/TextFixture.h"
#include "ui/runtime/Font.h"
#include "ui/runtime/Graphics.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/System.h"
#include "ui/runtime/View.h"

namespace {

// Keeps textures by id as the game's back end does: a load under an id already loaded is ignored
// and an unload frees the id. Records the texture of each drawn batch.
class TextureTable final : public Dodov::IRenderer {
public:
    TextureTable() { storage.reserve(4096); }
    void OnLoadTexture(int id, const char* path) override { files.emplace(id, path); }
    void OnUnloadTexture(int id) override { files.erase(id); }
    bool IsTextureLoaded(int id) const override { return files.count(id) != 0; }
    void OnDrawBegin() override { used = 0; }
    void OnCommitVertexBuffer(const Dodov::GUIVertex*, unsigned) override {}
    void OnDrawBatch(const Dodov::DrawBatch& batch) override { drawn.push_back(batch.texture); }
    Dodov::GUIVertex* AllocateVertices(int n) override {
        if (used + static_cast<size_t>(n) > storage.capacity()) {
            return nullptr;
        }
        storage.resize(used + static_cast<size_t>(n));
        Dodov::GUIVertex* first = storage.data() + used;
        used += static_cast<size_t>(n);
        return first;
    }
    // The file loaded under an id, or "" when none is.
    std::string File(unsigned id) const {
        const auto found = files.find(static_cast<int>(id));
        return found != files.end() ? found->second : std::string();
    }

    std::map<int, std::string> files;
    std::vector<unsigned> drawn;
    std::vector<Dodov::GUIVertex> storage;
    size_t used = 0;
};

// One view with a sprite on texture 100 (the given file) and a one-page font named `font`.
std::string NumberedFromHundred(const std::string& file, const std::string& font) {
    return R"({"fonts": [{"id": 1, "name": ")" + font +
           R"(", "size": 20, "ascent": 16, "pages": 1, "pageWidth": 256, "pageHeight": 256,
                "glyphs": )" +
           uitest::FontGlyphs() + R"(}],
      "textures": [{"id": 100, "file": ")" +
           file + R"("}],
      "views": [{"name": "Main", "size": [1280, 720], "controls": [
        {"kind": "sprite", "name": "S", "texture": ")" +
           file + R"(", "size": [100, 50]}]}]})";
}

struct TwoScenes {
    TwoScenes() { rt.system.SetRenderer(&table); }

    Dodov::Scene* Open(const std::string& file, const std::string& font) {
        Dodov::Scene* scene = rt.Load(NumberedFromHundred(file, font));
        if (scene != nullptr) {
            EXPECT_EQ(scene->ActivateView("Main"), 1);
        }
        return scene;
    }
    // The file behind the one batch the scene's view draws.
    std::string DrawnFile(Dodov::Scene* scene) {
        Dodov::Graphics* graphics = rt.system.GetGraphics();
        table.drawn.clear();
        graphics->Begin();
        scene->GetView("Main")->Draw(graphics);
        graphics->End();
        EXPECT_EQ(table.drawn.size(), 1u);
        return table.drawn.empty() ? std::string() : table.File(table.drawn[0]);
    }
    std::string PageFile(Dodov::Scene* scene) {
        const Dodov::Font* font = scene->GetFont(1u);
        if (font == nullptr || font->GetTextures().Count() != 1) {
            return std::string();
        }
        return table.File(font->GetTextures()[0]);
    }

    TextureTable table;
    uitest::Runtime rt;
};

TEST(SceneTextureIDs, ScenesNumberingFromTheSameIdKeepTheirOwnTextures) {
    TwoScenes t;
    Dodov::Scene* menu = t.Open("menu.png", "MenuFont");
    Dodov::Scene* gallery = t.Open("gallery.png", "GalleryFont");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(t.DrawnFile(menu), "menu.png");
    EXPECT_EQ(t.DrawnFile(gallery), "gallery.png");
    EXPECT_EQ(t.PageFile(menu), "Fonts\\MenuFont_0.png");
    EXPECT_EQ(t.PageFile(gallery), "Fonts\\GalleryFont_0.png");
    std::vector<std::string> listed;
    gallery->for_each_texture(
        [&](uint32_t id, const char*) { listed.push_back(t.table.File(id)); });
    EXPECT_EQ(listed, std::vector<std::string>{"gallery.png"});

    // Unloading the menu frees its textures and pages only.
    ASSERT_EQ(t.rt.system.UnloadScene(menu), Dodov::RESULT_OK);
    EXPECT_EQ(t.DrawnFile(gallery), "gallery.png");
    EXPECT_EQ(t.PageFile(gallery), "Fonts\\GalleryFont_0.png");
    for (const auto& entry : t.table.files) {
        EXPECT_EQ(entry.second.find("enu"), std::string::npos) << entry.second << " left loaded";
    }

    // A scene loaded after it, in the ids the menu gave back, sees none of the menu's pictures.
    Dodov::Scene* credits = t.Open("credits.png", "CreditsFont");
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(t.DrawnFile(credits), "credits.png");
    EXPECT_EQ(t.PageFile(credits), "Fonts\\CreditsFont_0.png");
    EXPECT_EQ(t.DrawnFile(gallery), "gallery.png");
}

TEST(SceneTextureIDs, IdsBeyondASceneRangeReachNoBackEnd) {
    TwoScenes t;
    Dodov::Scene* scene = t.Open("menu.png", "MenuFont");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->RendererTextureID(Dodov::Graphics::kTextureRangeSpan), 0xFFFFFFFFu);
    EXPECT_EQ(scene->RendererTextureID(0xFFFFFFFFu), 0xFFFFFFFFu);
    EXPECT_NE(scene->RendererTextureID(100), 0xFFFFFFFFu);
}

}  // namespace
