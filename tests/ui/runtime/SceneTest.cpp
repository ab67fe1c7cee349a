/*
 * Checks how a scene counts the use of its resources, moves views in and out of the active list,
 * picks the views for each draw and numbers its font pages. Most tests load a small JSON scene
 * through the fixture, drive it by view name and compare the recorded back-end calls with exact
 * lists. Two tests patch the built bytes before loading, to reach states the JSON source does not
 * set up. Those patches rely on fixed byte offsets in the scene format and must change along with
 * it.
 */
#include "ui/runtime/Scene.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/runtime/SceneFixture.h"
#include "ui/runtime/Font.h"

namespace {

using uitest::Runtime;

// Views A and B share texture 1; B also uses the atlas picture 3 (held by texture 2) and a
// picture whose holder id names nothing (4); C has a 10-frame "OnDeactivate".
const char* const kScene = R"({
  "textures": [{"id": 1, "file": "shared.png"},
               {"id": 2, "file": "atlas.png"},
               {"id": 3, "file": "icon.png", "atlas": 2, "uv": [0, 0, 0.5, 0.5]},
               {"id": 4, "file": "orphan.png"}],
  "sounds": [{"id": 7, "name": "click.wav"}],
  "views": [
    {"name": "A", "resources": [1, 7]},
    {"name": "B", "resources": [1, 3, 4, 7]},
    {"name": "C", "resources": [2],
     "animations": [{"name": "OnDeactivate", "length": 10}]}
  ]
})";

// Builds kScene and then breaks the link between texture 4 and the texture that holds its picture.
std::vector<uint8_t> OrphanScene() {
    std::vector<uint8_t> bytes = uitest::Build(kScene);
    // Point texture 4's holder at id 99, which no entry has.
    uint32_t textures = 0;
    // Word 40 of the header holds the start of the texture table, counted from the end of the
    // 56-byte header.
    std::memcpy(&textures, &bytes[40], 4);
    textures += 56;
    const uint32_t holder = 99;
    // Texture records are 284 bytes long with the holder id at byte 264. Texture 4 is the fourth
    // record, so its holder lies 3 * 284 + 264 = 1116 bytes into the table.
    std::memcpy(&bytes[textures + 3 * 284 + 264], &holder, 4);
    return bytes;
}

TEST(Scene, CountsSharedTexturesAndLoadsEachFileOnce) {
    Runtime rt;
    std::vector<uint8_t> bytes = OrphanScene();
    Dodov::Scene* scene = nullptr;
    ASSERT_EQ(rt.system.LoadScene(bytes.data(), static_cast<unsigned>(bytes.size()), true, nullptr,
                                  &scene, true, 0),
              1);
    ASSERT_EQ(scene->ActivateView("A"), 1);
    ASSERT_EQ(scene->ActivateView("B"), 1);
    // shared.png once, the atlas once under its own id; the orphan loads nothing.
    EXPECT_EQ(rt.renderer.loads,
              (std::vector<std::pair<int, std::string>>{{1, "shared.png"}, {2, "atlas.png"}}));
    // Both views list sound 7, but only its first use reaches the back end.
    EXPECT_EQ(rt.sound.loads.size(), 1u);
    EXPECT_EQ(scene->GetHolderData(4), nullptr);
    EXPECT_EQ(scene->GetHolderData(3)->id, 2u);
    // An unknown id still yields a record that can be read, one whose holder id is 0xFFFFFFFF.
    EXPECT_EQ(scene->GetTextureData(77)->holderID, 0xFFFFFFFFu);
    EXPECT_EQ(scene->GetTextureID("icon.png"), 3u);
    EXPECT_EQ(scene->GetTextureID("none.png"), 0xFFFFFFFFu);

    std::vector<uint32_t> listed;
    scene->for_each_texture([&](uint32_t id, const char*) { listed.push_back(id); });
    // Texture 3 is missing because it lives in the atlas, and 4 because nothing was loaded for it.
    EXPECT_EQ(listed, (std::vector<uint32_t>{1, 2}));

    // Views without "OnDeactivate" stay active; release their resources by hand.
    scene->GetView("A")->OnDeactivate();
    // B still uses texture 1 and sound 7, so their counts only drop from 2 to 1 here.
    EXPECT_TRUE(rt.renderer.unloads.empty());
    scene->GetView("B")->OnDeactivate();
    EXPECT_EQ(rt.renderer.unloads, (std::vector<int>{1, 2}));
    EXPECT_EQ(rt.sound.unloads, (std::vector<unsigned>{7}));
    EXPECT_EQ(scene->UnloadResource(7), 0);  // count already 0
    EXPECT_EQ(scene->LoadResource(12345), 0);
}

TEST(Scene, UseCountsInTheFileAreNotTaken) {
    Runtime rt;
    std::vector<uint8_t> bytes = uitest::Build(kScene);
    uint32_t textures = 0;
    uint32_t sounds = 0;
    std::memcpy(&textures, &bytes[40], 4);
    std::memcpy(&sounds, &bytes[44], 4);
    // Texture 1 and sound 7 claim to be in use already, as far as a count goes.
    const int32_t full = INT32_MAX;
    // The use count sits at byte 260 of both texture and sound records. Texture 1 and sound 7 come
    // first in their tables, so no record stride is added.
    std::memcpy(&bytes[56 + textures + 260], &full, 4);
    std::memcpy(&bytes[56 + sounds + 260], &full, 4);
    Dodov::Scene* scene = nullptr;
    ASSERT_EQ(rt.system.LoadScene(bytes.data(), static_cast<unsigned>(bytes.size()), true, nullptr,
                                  &scene, true, 0),
              1);
    ASSERT_EQ(scene->ActivateView("A"), 1);
    EXPECT_EQ(rt.renderer.loads, (std::vector<std::pair<int, std::string>>{{1, "shared.png"}}));
    EXPECT_EQ(rt.sound.loads.size(), 1u);
    scene->GetView("A")->OnDeactivate();
    EXPECT_EQ(rt.renderer.unloads, (std::vector<int>{1}));
}

TEST(Scene, ActivatingAnActiveViewIsRefused) {
    Runtime rt;
    Dodov::Scene* scene = rt.Load(kScene);
    EXPECT_EQ(scene->ActivateView("A"), 1);
    // 18 means the view is already active; the refused call must not list it twice.
    EXPECT_EQ(scene->ActivateView("A"), 18);
    EXPECT_EQ(scene->GetNumActiveViews(), 1u);
    EXPECT_EQ(scene->ActivateView("Nope"), 13);
    EXPECT_EQ(scene->ActivateView(9u), 13);
    // 13 covers a view that exists but is not active, as well as names and indices that match
    // nothing.
    EXPECT_EQ(scene->DeactivateView("B"), 13);
}

TEST(Scene, DeactivationWaitsForItsAnimationAndCanBeCutShortByActivation) {
    Runtime rt;
    Dodov::Scene* scene = rt.Load(kScene);
    ASSERT_EQ(scene->ActivateView("A"), 1);
    ASSERT_EQ(scene->ActivateView("C"), 1);
    ASSERT_EQ(scene->DeactivateView("C"), 1);
    // Eight frames fall short of the ten in "OnDeactivate", so C is still listed and still holds
    // the atlas.
    for (int i = 0; i < 8; ++i) {
        scene->Update(1.0f);
    }
    EXPECT_EQ(scene->GetNumActiveViews(), 2u);
    // Activating it again finishes the deactivation at once and lists it anew, last.
    ASSERT_EQ(scene->ActivateView("A"), 18);
    // Only the difference counts, so unloads from earlier steps do not matter.
    const size_t unloadsBefore = rt.renderer.unloads.size();
    ASSERT_EQ(scene->ActivateView("C"), 1);
    EXPECT_EQ(rt.renderer.unloads.size(), unloadsBefore + 1);  // counted down, then up again
    EXPECT_EQ(rt.renderer.loads.back().second, "atlas.png");
    ASSERT_EQ(scene->GetNumActiveViews(), 2u);
    EXPECT_EQ(scene->GetActiveView(1u), scene->GetView("C"));

    ASSERT_EQ(scene->DeactivateView("C"), 1);
    // The boundary is exact: nine updates leave C active and the tenth removes it.
    for (int i = 0; i < 9; ++i) {
        scene->Update(1.0f);
    }
    EXPECT_EQ(scene->GetNumActiveViews(), 2u);
    scene->Update(1.0f);
    EXPECT_EQ(scene->GetNumActiveViews(), 1u);
    EXPECT_EQ(scene->GetActiveView("C"), nullptr);
}

TEST(Scene, DrawsEachViewInItsDrawPass) {
    Runtime rt;
    Dodov::Scene* scene = rt.Load(R"({"views": [
      {"name": "Zero", "controls": [{"kind": "custom", "tag": 1161974352, "name": "z", "size": [1, 1]}]},
      {"name": "One", "controls": [{"kind": "custom", "tag": 1161974352, "name": "o", "size": [1, 1]}]},
      {"name": "Hidden", "controls": [{"kind": "custom", "tag": 1161974352, "name": "h", "size": [1, 1]}]}]})");
    for (const char* name : {"Zero", "One", "Hidden"}) {
        ASSERT_EQ(scene->ActivateView(name), 1);
    }
    // Zero is left at its initial pass, which the first draw after an update shows.
    scene->GetView("One")->mDrawPass = 1;
    scene->GetView("Hidden")->mDrawPass = -1;
    // Returns the names drawn since the last call and empties the log. The name starts at index 2,
    // after a one-digit scene id and a colon, so control names here must be one letter long.
    auto drawn = [&]() {
        std::string names;
        for (const std::string& line : rt.plugin.log) {
            names += line.substr(2, 1);
        }
        rt.plugin.log.clear();
        return names;
    };
    // Each Draw after an update moves on one pass: the first shows pass 0, the second pass 1, and
    // the third finds no view in pass 2. Pass -1 is not reached this way.
    scene->Update(1.0f);
    scene->Draw();
    EXPECT_EQ(drawn(), "z");
    scene->Draw();
    EXPECT_EQ(drawn(), "o");
    scene->Draw();
    EXPECT_EQ(drawn(), "");
    scene->UpdateDrawOnly(1.0f, true);
    // After a skipped draw-only update the k-th draw shows pass k - 11.
    for (int i = 0; i < 9; ++i) {
        scene->Draw();
    }
    EXPECT_EQ(drawn(), "");
    scene->Draw();
    EXPECT_EQ(drawn(), "h");
    scene->Draw();
    EXPECT_EQ(drawn(), "z");
}

TEST(Scene, NumbersFontPagesAboveTheTexturesAndPrefersJapaneseVariants) {
    std::string textures;
    // Forty textures with ids 1 to 40 make 41 the first free id for a font page.
    for (int id = 1; id <= 40; ++id) {
        textures += std::string(id > 1 ? "," : "") + R"({"id": )" + std::to_string(id) +
                    R"(, "file": "t)" + std::to_string(id) + R"(.png"})";
    }
    const std::string source = R"({"textures": [)" + textures + R"(],
        "fonts": [{"id": 1, "name": "Body", "pages": 2}, {"id": 2, "name": "Title", "pages": 3},
                  {"id": 3, "name": "Title_JP", "pages": 1}],
        "views": [{"name": "V"}]})";
    for (const bool japanese : {false, true}) {
        // The locale is static and is read while a scene loads its fonts, so it must be set before
        // Load.
        Dodov::Scene::SetIsJPLocale(japanese);
        Runtime rt;
        Dodov::Scene* scene = rt.Load(source);
        std::vector<int> pages;
        for (const auto& load : rt.renderer.loads) {
            pages.push_back(load.first);
        }
        if (!japanese) {
            // Body takes 41 and 42, Title takes 43 to 45, and Title_JP gets no page outside the
            // Japanese locale.
            EXPECT_EQ(pages, (std::vector<int>{41, 42, 43, 44, 45}));
            EXPECT_EQ(rt.renderer.loads[2].second, "Fonts\\Title_0.png");
            EXPECT_EQ(scene->GetFont("Title")->GetID(), 2u);
            EXPECT_EQ(scene->GetFont(3u)->GetTextures().Count(), 0u);
        } else {
            // Title_JP stands in for Title with its single page 43, and both the name and the id
            // of Title now lead to font 3.
            EXPECT_EQ(pages, (std::vector<int>{41, 42, 43}));
            EXPECT_EQ(rt.renderer.loads[2].second, "Fonts\\Title_JP_0.png");
            EXPECT_EQ(scene->GetFont("Title")->GetID(), 3u);
            EXPECT_EQ(scene->GetFont(2u)->GetID(), 3u);
            EXPECT_EQ(scene->GetFont(2u)->GetTextures().Count(), 1u);
        }
        // The count covers the three font records, not the pages; each loaded page is unloaded
        // once on the way.
        EXPECT_EQ(scene->ReloadFonts(), 3u);
        EXPECT_EQ(rt.renderer.unloads.size(), pages.size());
    }
    // Put the shared locale back, or tests that run later would pick Japanese fonts.
    Dodov::Scene::SetIsJPLocale(false);
}

TEST(Scene, SceneWithoutViewsLoadsEmptyWithoutPreload) {
    Runtime rt;
    int preloads = 0;
    struct Counter {
        void On(void*, Dodov::Scene*) { ++*count; }
        int* count;
    } counter{&preloads};
    rt.system.mOnScenePreload.AddHandler(&counter, &Counter::On);
    Dodov::Scene* scene = rt.Load(R"({"id": 3, "fonts": [{"id": 1, "name": "F"}]})");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(preloads, 0);
    EXPECT_EQ(scene->GetNumViews(), 0u);
    // The font in the file is not set up either, though the load itself succeeds.
    EXPECT_EQ(scene->GetFont(1u), nullptr);
    rt.Load(R"({"views": [{"name": "V"}]})");
    EXPECT_EQ(preloads, 1);
}

}  // namespace
