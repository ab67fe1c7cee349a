// The loading screen on a real context: locale choice, slide-show limits, character lists, and a
// frame drawn through the renderer when the animation is enabled.

#include "qz/loading.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qz/impl/renderer_object.h"
#include "qz/renderer.h"
#include "qz/sprites.h"
#include "render/Renderer.h"
#include "tests/common/DdsPicture.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/common/QzFiles.h"

namespace {

// One green 2 x 2 cell; `slides` frames of the slide show, 3 of the bomb.
std::string LoadingSprites(const std::string& locale, int slides) {
    // Frames are laid out back to back: the slide show takes 0 to slides - 1 and the bomb the 3
    // after it. With 10 slides that makes 13 frames, and the bomb starts at frame 10. Each frame
    // points at the same single tile.
    qz_files::SpriteFile f;
    f.atlas = "loading";
    f.tiles = {{0, 0, 0, 0}};
    for (int i = 0; i < slides + 3; ++i) {
        f.frames.push_back({0, 1, 1, 0, 0});
    }
    f.sprites = {{"slideshow", 0, slides, 0, 0}, {"bomb_" + locale, slides, 3, 0, 0}};
    return qz_files::Write(f);
}

// Members are destroyed in reverse order, so the renderer pointer is released before the context
// it draws with; keep gl declared first.
class LoadingWorld {
public:
    LoadingWorld()
        : gl(1280, 720,
             {{"temp/true_color_sprites/loading.dds",
               DdsPicture(2, 2, {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00})},
              {"temp/true_color_sprites/loading_en.spr.msb", LoadingSprites("en", 10)},
              {"temp/true_color_sprites/loading_jp.spr.msb", LoadingSprites("jp", 4)}}) {
        gl.renderer().init_3d_renderer();
        r = gl.renderer().GetQzRenderer();
    }

    boost::shared_ptr<qz::loading> Create(const std::string& locale, int selectable) {
        return qz::create_loading(
            r, [](const std::string& path) { return ShellDataHooks::Get().BindFile(path); }, locale,
            selectable);
    }

    GLTestContext gl;
    boost::shared_ptr<qz::renderer> r;
};

TEST(LoadingGL, TheLocaleChoosesTheSpritesAndTheCharactersLimitTheSlides) {
    LoadingWorld w;
    struct Case {
        const char* locale;
        int selectable;
        const char* bomb;
        unsigned slides;
    };
    // "de" has no sprite file of its own and falls back to English. The slide limit is the smaller
    // of the sprite's frame count and the selectable characters: 8 against 10 gives 8, and 8
    // against the Japanese 4 gives 4. A count of -1 sets no limit, so all 10 stay.
    const Case cases[] = {
        {"de", 8, "bomb_en", 8},
        {"en", -1, "bomb_en", 10},
        {"jp", 8, "bomb_jp", 4},
    };
    for (const Case& c : cases) {
        const boost::shared_ptr<qz::loading> l = w.Create(c.locale, c.selectable);
        ASSERT_TRUE(l) << c.locale;
        EXPECT_EQ(l->bomb->name, mv::name(c.bomb)) << c.locale;
        EXPECT_EQ(l->max_slideshow_frames, c.slides) << c.locale;
        EXPECT_EQ(qz::get_renderer(*l), w.r);
    }
    EXPECT_EQ(qz::loading_locale("fr"), "en");
}

TEST(LoadingGL, CharacterListsReplaceTheRandomSlide) {
    LoadingWorld w;
    const boost::shared_ptr<qz::loading> l = w.Create("en", -1);
    ASSERT_TRUE(l);
    // The 0 is skipped and the list stops at six entries, so 3, 4, 5, 6, 7, 8 are kept and 9 is
    // dropped. With characters to show, the slide index is -1.
    const std::vector<int> keeps = {3, 0, 4, 5, 6, 7, 8, 9};
    const boost::shared_ptr<qz::loading_detail::loading_animation> a =
        qz::begin_loading(*l, &keeps);
    EXPECT_EQ(l->slideshow_frame, -1);
    ASSERT_EQ(l->num_characters, 6);
    const int expected[6] = {3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(l->characters[i], expected[i]) << i;
    }
    // This list leaves no characters although it holds 5 and 7, so a random slide is chosen again,
    // somewhere in 0 to 9.
    const std::vector<int> none = {0, 5, 7};
    const boost::shared_ptr<qz::loading_detail::loading_animation> b = qz::begin_loading(*l, &none);
    EXPECT_EQ(l->num_characters, 0);
    EXPECT_GE(l->slideshow_frame, 0);
    EXPECT_LT(l->slideshow_frame, 10);
}

TEST(LoadingGL, EnablingDrawsAFrameOnlyOnceBegun) {
    LoadingWorld w;
    const boost::shared_ptr<qz::loading> l = w.Create("en", -1);
    ASSERT_TRUE(l);
    qz::set_framebuffer(*w.r, 1280, 720);
    // A black background means that green read back later can only come from the sprites.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Never begun: nothing happens.
    qz::enable_loading_animation(*l);
    EXPECT_EQ(ReadFramebuffer(640, 360, 1, 1).RGB(0, 0), 0x000000u);

    // Without a character list a random slide is picked. Every frame uses the same green tile, so
    // the pixels below do not depend on the pick.
    const boost::shared_ptr<qz::loading_detail::loading_animation> a =
        qz::begin_loading(*l, nullptr);
    qz::enable_loading_animation(*l);
    // One model unit is one pixel: the slide (a one-unit green tile above its origin) lands at the
    // centre, the bomb at the lower right.
    EXPECT_EQ(ReadFramebuffer(640, 360, 1, 1).RGB(0, 0), 0x00FF00u);
    // This point is 90% across (1280 * 0.9) and 10% up (720 * 0.1), since GL counts rows from the
    // bottom.
    EXPECT_EQ(ReadFramebuffer(1152, 72, 1, 1).RGB(0, 0), 0x00FF00u);
    // A point away from both sprites stays black, which rules out a fill of the whole screen.
    EXPECT_EQ(ReadFramebuffer(100, 600, 1, 1).RGB(0, 0), 0x000000u);
    qz::disable_loading_animation(*l);
}

// No files are supplied here, so the failed lookup has to come back as an empty pointer and not as
// an exception.
TEST(LoadingGL, AMissingSpriteFileGivesNoLoadingScreen) {
    GLTestContext gl;
    gl.renderer().init_3d_renderer();
    EXPECT_FALSE(qz::create_loading(
        gl.renderer().GetQzRenderer(),
        [](const std::string& path) { return ShellDataHooks::Get().BindFile(path); }, "en", 8));
}

}  // namespace
