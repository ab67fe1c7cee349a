// The UI render back end on a real context: a scene made with the scene builder (a label in a
// font page, a sprite limited by a mask, a slider and an arc) drawn into a frame buffer with a
// stencil and compared by pixels; and texture sharing by file name.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qz/gl.h"
#include "tests/common/DdsPicture.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/ui/runtime/SceneFixture.h"
#include "tests/ui/views/OffscreenFrame.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/System.h"
#include "ui/views/manager/DodovRenderer.h"
#include "ui/views/manager/MorvanePlugin.h"

namespace {

// The label's scale of 4 turns each 8 pixel glyph into 32 pixels and the advance of 10 into 40.
// The ring's words follow the arc record: 16 segments, radius 80, width 20, colour 0xFFFFFF00, a
// sweep of 90 from 0, clockwise.
const char* kScene = R"({"id": 1,
  "fonts": [{"id": 1, "name": "F", "size": 10, "ascent": 9, "pages": 1, "pageWidth": 16,
             "pageHeight": 16,
             "glyphs": [{"char": "A", "x": 0, "y": 0, "width": 8, "height": 8, "top": 8,
                         "advance": 10}]}],
  "textures": [{"id": 10, "file": "Textures\\white.png"}],
  "views": [{"name": "Main", "size": [1280, 720], "resources": [10], "controls": [
    {"kind": "label", "name": "Text", "font": "F", "text": "AA", "position": [100, 100],
     "size": [300, 100], "scale": [4, 4], "color": "#FFFF0000"},
    {"kind": "mask", "name": "Window", "texture": 10, "position": [400, 100], "size": [50, 50]},
    {"kind": "sprite", "name": "Clipped", "texture": 10, "position": [375, 75],
     "size": [100, 100], "color": "#FF00FF00", "mask": "Window"},
    {"kind": "slider", "name": "Bar", "position": [100, 300], "size": [220, 40],
     "thumbSize": [20, 20], "startTexture": 10, "middleTexture": 10, "endTexture": 10,
     "thumbTexture": 10, "color": "#FF0000FF"},
    {"kind": "custom", "name": "Ring", "tag": 1095910211, "position": [700, 100],
     "size": [200, 200], "words": [16, 80, 20, 4294967040, 90, 0, 1]}]}]})";

TEST(DodovRendererGL, DrawsAUiSceneWithClippingMasks) {
    // With white textures each pixel shows just the colour of its control.
    const std::string white = DdsPicture(2, 2, [](uint32_t, uint32_t) { return 0xFFFFFFFFu; });
    // Glyph A: an 8 x 8 white block at the page's corner.
    const std::string page = DdsPicture(
        16, 16, [](uint32_t x, uint32_t y) { return x < 8 && y < 8 ? 0xFFFFFFFFu : 0u; });
    // The context comes first because the frame and the renderer use GL. Its files carry the names
    // the renderer derives: "Textures\white.png" in the scene is read from
    // temp/UI/Win/Textures/white.dds.
    GLTestContext gl(
        1280, 720,
        {{"temp/UI/Win/Textures/white.dds", white}, {"temp/UI/Win/Fonts/F_0.dds", page}});
    OffscreenFrame frame;
    EXPECT_TRUE(frame.Complete());

    // Renderer and plugin are declared before the system, which is given pointers to them, so they
    // are destroyed after it.
    DodovRenderer renderer;
    MorvanePlugin plugin;
    Dodov::System system(0);
    // Both are set before the scene is loaded, since the scene's textures go through the renderer
    // and its custom control is made by the plugin.
    system.SetRenderer(&renderer);
    system.AddPlugin(&plugin);
    system.SetResolution(1280, 720);
    std::vector<uint8_t> bytes = uitest::Build(kScene);
    Dodov::Scene* scene = nullptr;
    // A fatal check, because scene is dereferenced right after it.
    ASSERT_EQ(system.LoadScene(bytes.data(), static_cast<unsigned>(bytes.size()), true, nullptr,
                               &scene, true, 0),
              1);
    ASSERT_EQ(scene->ActivateView("Main"), 1);
    EXPECT_TRUE(renderer.IsTextureLoaded(10));
    // No time passes in this update, so the picture does not depend on the clock.
    system.Update(0.0f);
    system.Draw();

    const CapturedPixels px = ReadFramebuffer(0, 0, 1280, 720);
    // Saved before the comparisons, so a failing run leaves a picture to look at.
    WritePng(TestOutputPath("dodov_scene"), px);
    struct Probe {
        const char* what;
        int x, y;
        uint32_t rgb;
    };
    // Positions count from the top left, like the scene's own. The glyphs span x 100 to 132 and
    // 140 to 172, so 135 is the gap. The mask covers 400 to 450 by 100 to 150, within a sprite
    // covering 375 to 475 by 75 to 175. The ring's centre is (800, 200): at 45 degrees radius 80
    // gives offsets of about 56, hence (856, 256), while (720, 200) is at the same radius but
    // outside the sweep.
    const Probe probes[] = {
        {"first glyph", 110, 110, 0xFF0000},
        {"second glyph", 150, 120, 0xFF0000},
        {"gap between glyphs", 135, 110, 0x000000},
        {"masked sprite inside the mask", 425, 125, 0x00FF00},
        {"masked sprite outside the mask", 385, 85, 0x000000},
        {"masked sprite below the mask", 425, 165, 0x000000},
        {"the mask itself is not shown", 445, 105, 0x00FF00},
        {"slider bar", 150, 320, 0x0000FF},
        {"slider above its pieces", 150, 305, 0x000000},
        {"arc at 45 degrees", 856, 256, 0xFFFF00},
        {"arc's empty side", 720, 200, 0x000000},
        {"arc's hole", 800, 200, 0x000000},
    };
    // Non-fatal, so one run reports every probe that is off.
    for (const Probe& p : probes) {
        EXPECT_EQ(px.RGB(p.x, p.y), p.rgb) << p.what;
    }
    // Unloaded while the system, the renderer and the GL context are all still alive.
    system.UnloadScene(scene);
}

TEST(DodovRendererGL, SharesTexturesByFileName) {
    // Just one file exists. Names that differ only in their extension lead to it, because the
    // extension is replaced by .dds.
    const std::string red = DdsPicture(2, 2, [](uint32_t, uint32_t) { return 0xFFFF0000u; });
    GLTestContext gl(1280, 720, {{"temp/UI/Win/a.dds", red}});
    DodovRenderer renderer;
    renderer.OnLoadTexture(1, "a.png");
    renderer.OnLoadTexture(2, "a.tga");  // the same file
    renderer.OnLoadTexture(3, "missing.png");
    ASSERT_TRUE(renderer.IsTextureLoaded(1));
    EXPECT_FALSE(renderer.IsTextureLoaded(3));
    // The same texture object, not two with equal contents.
    EXPECT_EQ(renderer.GetTexture(1), renderer.GetTexture(2));
    // A raw pointer remembers which object it was without becoming another holder that would keep
    // it alive.
    const Texture* first = renderer.GetTexture(1).get();
    // Id 2 still holds the texture, so dropping id 1 must not free it.
    renderer.OnUnloadTexture(1);
    EXPECT_TRUE(renderer.IsTextureLoaded(2));
    renderer.OnLoadTexture(1, "a.png");  // another holder kept it: not read again
    EXPECT_EQ(renderer.GetTexture(1).get(), first);
    renderer.OnLoadTexture(1, "other.png");  // an id already loaded is not read again
    EXPECT_EQ(renderer.GetTexture(1).get(), first);
}

}  // namespace
