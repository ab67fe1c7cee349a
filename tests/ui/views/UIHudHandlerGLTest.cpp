// The fight HUD's frame on a real context: the UI manager brings the HUD up with the game's own
// "InGame.gbs" and "PrePostHud.gbs", their pictures and texts, over a fight whose facts the test
// sets: player 2 took a three-hit combo and then a knock-out. The frame shows the hit counter
// and the round-result banner, drawn through the UI manager; it is kept as a picture.

#include "ui/views/UIHudHandler.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "qz/gl.h"
#include "qz/renderer.h"
#include "render/Renderer.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/ui/views/HudFixture.h"
#include "tests/ui/views/OffscreenFrame.h"
#include "tests/ui/views/ScreenGLSupport.h"
#include "ui/runtime/Control.h"
#include "ui/runtime/Sprite.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/UIMessageData.h"

namespace {

// How many pixels of the control's box have exactly this colour.
int Count(const CapturedPixels& px, const Dodov::Control* c, uint32_t rgb) {
    const VectorMath::Vector2 at = c->GetAbsolutePosition();
    const VectorMath::Vector2 size = c->GetSize();
    return CountColour(px, static_cast<int>(at.x), static_cast<int>(at.y),
                       static_cast<int>(at.x + size.x), static_cast<int>(at.y + size.y), rgb);
}

// How many of the picture's pixels of this colour the frame shows in the same colour at the
// control's place, read straight and read mirrored left to right. The picture is the game's own
// uncompressed 32-bit DDS (its header, then B, G, R, A from the top row) at the control's size.
struct Agreement {
    int inPicture = 0;
    int straight = 0;
    int mirrored = 0;
};
Agreement CompareWithPicture(const CapturedPixels& px, const Dodov::Control* c,
                             const std::string& dds, uint32_t rgb) {
    constexpr size_t kHeader = 128;
    const int w = static_cast<int>(c->GetSize().x);
    const int h = static_cast<int>(c->GetSize().y);
    Agreement a;
    if (dds.size() != kHeader + static_cast<size_t>(w) * h * 4) {
        return a;
    }
    const VectorMath::Vector2 at = c->GetAbsolutePosition();
    const int x0 = static_cast<int>(at.x);
    const int y0 = static_cast<int>(at.y);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(dds.data()) + kHeader +
                            (static_cast<size_t>(y) * w + x) * 4;
            const uint32_t texel = (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
            if (p[3] != 0xFF || texel != rgb) {
                continue;
            }
            ++a.inPicture;
            a.straight += px.RGB(x0 + x, y0 + y) == rgb ? 1 : 0;
            a.mirrored += px.RGB(x0 + w - 1 - x, y0 + y) == rgb ? 1 : 0;
        }
    }
    return a;
}

}  // namespace

TEST(UIHudHandlerGL, ComboCounterAndKnockOutBanner) {
    const std::map<std::string, std::string> packages = BuiltUiContent();
    GLTestContext gl(1280, 720, packages);
    gl.renderer().init_3d_renderer();
    qz::set_framebuffer(*gl.renderer().GetQzRenderer(), 1280, 720);
    Localizer localizer;
    localizer.LoadLocalization();
    hudtest::FightGame game;
    hudtest::HudScreen screen(&game);
    ASSERT_TRUE(screen.UntilReady(60));

    // Three hits on player 2, his life down to a third.
    HudMember& p2 = game.hud.facts.members[3];
    p2.comboSerial = 1;
    p2.life = 330.0f;
    for (int hits = 1; hits <= 3; ++hits) {
        p2.hitsTaken = hits;
        game.hud.comboTotals[0] = hits;
        screen.Frame();
    }
    for (int i = 0; i < 10; ++i) {
        screen.Frame();
    }
    OffscreenFrame target;
    CapturedPixels px = target.Draw(&screen.ui);
    Dodov::View* combo = screen.View("HUD_Combo");
    EXPECT_GT(Count(px, combo->GetControl("P1_Combo_Ones"), 0xFFC830), 40);
    // The "3" reads the way its picture is drawn: its stroke on the right, not mirrored.
    const auto three = packages.find("temp/UI/Win/Textures/HUD/combo_number_03_color.dds");
    ASSERT_NE(three, packages.end());
    const Agreement digit =
        CompareWithPicture(px, combo->GetControl("P1_Combo_Ones"), three->second, 0xFFC830);
    ASSERT_GT(digit.inPicture, 200);
    EXPECT_GE(digit.straight * 100, digit.inPicture * 95)
        << digit.straight << " of " << digit.inPicture << " pixels as drawn";
    EXPECT_LT(digit.mirrored * 100, digit.inPicture * 90)
        << digit.mirrored << " of " << digit.inPicture << " pixels mirrored";
    // Player 2's bar is drawn a third long.
    const Dodov::Control* bar = screen.View("HUD")->GetControl("P2_F1_energybar");
    EXPECT_NEAR(bar->GetSize().x, 480.0f * 0.33f, 2.0f);

    // The knock-out: player 1 wins with 80 % life.
    game.hud.facts.roundEnd = 4;
    game.hud.facts.perfect = {false, false};
    const std::map<std::string, int> lives = {{"P1_WIN_KO", 80}};
    screen.ui.SendMsg(MakeUIMessage<UIMSG_ROUND_RESULT>(lives));
    for (int i = 0; i < 30; ++i) {
        screen.Frame();
    }
    px = target.Draw(&screen.ui);
    WritePng(TestOutputPath("hud"), px);
    const Dodov::Control* header = screen.PrePostView("Round Win")->GetControl("Posthud_Header");
    EXPECT_GT(Count(px, header, 0xFFD040), 200)
        << std::hex << dynamic_cast<const Dodov::Sprite*>(header)->GetTexture() << " "
        << dynamic_cast<const Dodov::Sprite*>(header)->GetColor() << " " << header->mEnabled << " "
        << header->GetSize().x << " " << header->GetAbsolutePosition().y;
}
