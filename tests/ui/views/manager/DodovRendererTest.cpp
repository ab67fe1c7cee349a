/*
 * Checks the parts of the UI render back end that can be tested without a GL context. They are the
 * mapping of texture names to files, the handling of textures that are missing or skipped, and the
 * growth of the vertex storage over a frame.
 */
#include "ui/views/manager/DodovRenderer.h"

#include <gtest/gtest.h>

#include "tests/ui/runtime/SceneFixture.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/System.h"

namespace {

TEST(DodovRenderer, MapsTexturePathsIntoTheUiFolder) {
    struct Case {
        const char* path;
        const char* locale;
        const char* file;  // null: refused
    };
    // Backslashes become slashes, and .dds replaces the extension or is added. A locale goes
    // before the file name, not the folder, and the dot in "dir.v2" is not taken for an extension.
    // Absolute paths, drive letters and paths that climb out of the UI folder are refused.
    const Case cases[] = {
        {"Textures\\Menu\\Frame.png", "", "temp/UI/Win/Textures/Menu/Frame.dds"},
        {"Textures\\Menu\\Frame.png", "de", "temp/UI/Win/Textures/Menu/de.Frame.dds"},
        {"Frame.png", "de", "temp/UI/Win/de.Frame.dds"},
        {"dir.v2/Frame", "", "temp/UI/Win/dir.v2/Frame.dds"},
        {"..\\..\\secret.png", "", nullptr},
        {"a/../../b.png", "", nullptr},
        {"/etc/passwd", "", nullptr},
        {"C:\\x.png", "", nullptr},
    };
    for (const Case& c : cases) {
        std::string file;
        const bool ok = DodovRenderer::TextureFileName(c.path, c.locale, &file);
        EXPECT_EQ(ok, c.file != nullptr) << c.path;
        if (c.file != nullptr) {
            EXPECT_EQ(file, c.file) << c.path;
        }
    }
}

TEST(DodovRenderer, MissingOrSkippedTexturesStayUnloaded) {
    DodovRenderer renderer;
    // The switch is static and so shared by all renderers. It has to be turned off again or later
    // loads would be skipped as well.
    DodovRenderer::SetSKIPLoadingThings(true);
    renderer.OnLoadTexture(5, "a.png");
    DodovRenderer::SetSKIPLoadingThings(false);
    EXPECT_FALSE(renderer.IsTextureLoaded(5));
    renderer.OnLoadTexture(5, "no_such_file.png");
    EXPECT_FALSE(renderer.IsTextureLoaded(5));
    renderer.OnUnloadTexture(9);  // an id never loaded is ignored
    EXPECT_FALSE(renderer.IsTextureLoaded(9));
}

TEST(DodovRenderer, GrowsItsVertexStorageByAtLeastAQuarter) {
    DodovRenderer renderer;
    renderer.OnDrawBegin();
    ASSERT_NE(renderer.AllocateVertices(10500), nullptr);
    EXPECT_EQ(renderer.VertexCapacity(), 10500u);
    // One vertex too many adds a quarter of 10500, which is 2625, giving 13125.
    Dodov::GUIVertex* more = renderer.AllocateVertices(1);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(renderer.VertexCapacity(), 13125u);
    // A difference of 1 also shows that growing did not move the vertices already handed out.
    // 10501 + 5000 = 15501 exceeds 13125 by 2376, so one more step of 2625 is enough.
    EXPECT_EQ(renderer.AllocateVertices(5000) - more, 1);  // handed out right after
    EXPECT_EQ(renderer.VertexCapacity(), 15750u);  // a shortfall of 2376 still grows by 2625
    renderer.OnDrawBegin();
    EXPECT_EQ(renderer.VerticesUsed(), 0u);
    EXPECT_EQ(renderer.VertexCapacity(), 15750u);  // never shrinks
}

}  // namespace
