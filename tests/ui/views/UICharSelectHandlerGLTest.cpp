// The character-select screen's frame on a real context: the UI manager opens it from the view
// table with the game's own UI scene "Charselect.gbs", its pictures and texts; scripted keys take
// both players to the fighter grid, and the frame shows their cursors and the hovered fighters
// on the pedestals (player 2's mirrored), drawn through the UI manager. Checked by pixels; the
// frame is kept as a picture.

#include "ui/views/UICharSelectHandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "include_Z/Scene/CharSelect.h"
#include "qz/gl.h"
#include "qz/renderer.h"
#include "render/Renderer.h"
#include "system/GameOptions.h"
#include "system/OptionsContainer.h"
#include "tests/common/DdsPicture.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/common/QzFiles.h"
#include "tests/ui/views/CharSelectFixture.h"
#include "tests/ui/views/OffscreenFrame.h"
#include "tests/ui/views/ScreenGLSupport.h"
#include "ui/runtime/Control.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"
#include "ui/views/ui_draw_characters.h"

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kYellow = 0xFFFF00;

// Every file of the built UI package, under its game path.
void AddUiPackage(std::map<std::string, std::string>* files) {
    const std::filesystem::path root =
        std::filesystem::path(VT_BINARY_DIR) / "content" / "packages" / "ui-win";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        (*files)[std::filesystem::relative(entry.path(), root).generic_string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
}

// A select sprite of a fighter: a 64 x 96 figure, its left half palette index 1 and its right
// half index 2, in two palettes (red and green, blue and yellow).
void AddFighter(const std::string& name, std::map<std::string, std::string>* files) {
    const std::string base = ui_draw_characters::BaseName(name);
    qz_files::SpriteFile f;
    f.atlas = base;
    f.palette_size = 4;
    f.tile_width = 32;
    f.tile_height = 32;
    f.tiles = {{0, 0, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 0}, {1, 1, 1, 0}, {0, 2, 0, 0}, {1, 2, 1, 0}};
    f.frames = {{0, 6, 4, 0, 96}};
    f.sprites = {{"idle", 0, 1, 0, 0}};
    std::vector<uint32_t> atlas(64 * 32);
    for (size_t i = 0; i < atlas.size(); ++i) {
        atlas[i] = i % 64 < 32 ? 0x01000000u : 0x02000000u;
    }
    const std::string folder = "temp/true_color_sprites/";
    (*files)[folder + base + ".spr.msb"] = qz_files::Write(f);
    (*files)[folder + base + ".dds"] = DdsPicture(64, 32, atlas);
    (*files)[folder + base + "_a.dds"] =
        DdsPicture(4, 1, {0, 0xFF000000u | kRed, 0xFF000000u | kGreen, 0});
    (*files)[folder + base + "_b.dds"] =
        DdsPicture(4, 1, {0, 0xFF000000u | kBlue, 0xFF000000u | kYellow, 0});
}

std::map<std::string, std::string> ScreenFiles() {
    std::map<std::string, std::string> files;
    AddUiPackage(&files);
    AddFighter("Brasca", &files);
    AddFighter("Lioth", &files);
    return files;
}

// The colours met along row y from x0 to x1, each once, in order.
std::vector<uint32_t> ColoursAlong(const CapturedPixels& px, int y, int x0, int x1) {
    std::vector<uint32_t> seen;
    for (int x = x0; x < x1; ++x) {
        const uint32_t c = px.RGB(x, y);
        if ((c == kRed || c == kGreen || c == kBlue || c == kYellow) &&
            (seen.empty() || seen.back() != c)) {
            seen.push_back(c);
        }
    }
    return seen;
}

// The game as the screen asks it: local versus on the test's characters and stage list.
class TestGame final : public UISceneQueries {
public:
    TestGame(CharSelect* select, WorldList* worlds) : mSelect(select), mWorlds(worlds) {
        // A loaded container (an empty one takes no values).
        options.SetOptionString("OPT_STR_OPTIONSSTATUS", "Nothing");
    }
    int SceneState() const override { return SCENE_CHAR_SELECT; }
    int FightType() const override { return fightType; }
    CharSelect* TeamSlotsToFill() override { return mSelect; }
    WorldList* StageToChoose() override { return mWorlds; }
    const CharSelect* SelectionShown() const override { return mSelect; }
    const WorldList* StagesShown() const override { return mWorlds; }
    OptionsContainer* GameOptions() override { return &options; }

    OptionsContainer options;
    int fightType = 0;  // 1: an online fight

private:
    CharSelect* mSelect;
    WorldList* mWorlds;
};

bool Reddish(uint32_t c) {
    return (c >> 16) > 0xC0 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60;
}
bool Bluish(uint32_t c) {
    return (c & 0xFF) > 0xC0 && (c >> 16) < 0x60;
}

// The two fighters of ScreenFiles with two palettes each and `extraFlags` among their select
// flags, and the yard as the one stage.
void ListBrascaAndLioth(uint8_t extraFlags, CharacterListFiles* characters, CharSelect* select,
                        WorldList* worlds) {
    std::vector<TestCharacter> list(2);
    list[0].listName = "Brasca";
    list[1].listName = "Lioth";
    for (TestCharacter& c : list) {
        const std::string base = ui_draw_characters::BaseName(c.listName);
        c.paletteNames = {base + "_a.tga", base + "_b.tga"};
        c.palettes = 2;
        c.flags |= extraFlags;
    }
    characters->AddListed(list);
    select->Init(CharacterListFiles::kListPath);
    WorldList::WorldFileInfo yard;
    yard.name = "Yard";
    yard.pictureName = "yard";
    worlds->mWorldList.push_back(yard);
}

}  // namespace

TEST(UICharSelectHandlerGL, BothCursorsOnTheGridAndTheirFightersOnThePedestals) {
    CharacterListFiles characters;
    CharSelect select;
    WorldList worlds;
    ListBrascaAndLioth(0, &characters, &select, &worlds);

    GLTestContext gl(1280, 720, ScreenFiles());
    gl.renderer().init_3d_renderer();
    qz::set_framebuffer(*gl.renderer().GetQzRenderer(), 1280, 720);
    Localizer localizer;
    localizer.LoadLocalization();
    VantorelleScreens::Register();
    {
        TestGame game(&select, &worlds);
        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView("CharSelectBackground");
        ASSERT_NE(ui.GetActiveView("CharSelectBackground"), nullptr);
        Dodov::Scene* uiScene = ui.GetActiveScene("Charselect.gbs");
        ASSERT_NE(uiScene, nullptr);

        // Both players take a team of two; player 1 hovers Brasca, player 2 Lioth.
        ScriptPad pads[2];
        const auto frame = [&](int player, int dir, std::vector<int> buttons) {
            ZInput inputs[2] = {pads[0].Next(player == 0 ? dir : ZInput::kDirNeutral,
                                             player == 0 ? buttons : std::vector<int>{}),
                                pads[1].Next(player == 1 ? dir : ZInput::kDirNeutral,
                                             player == 1 ? buttons : std::vector<int>{})};
            ui.Update(inputs, true);
        };
        for (int i = 0; i < 4; ++i) {
            frame(0, ZInput::kDirNeutral, {});
        }
        for (int player = 0; player < 2; ++player) {
            frame(player, ZInput::kDirNeutral, {ZInput::kJab});
            for (int i = 0; i < 3; ++i) {
                frame(player, ZInput::kDirNeutral, {});
            }
            frame(player, player == 0 ? ZInput::kDirBack : ZInput::kDirForward, {});
            for (int i = 0; i < 3; ++i) {
                frame(player, ZInput::kDirNeutral, {});
            }
        }
        for (int i = 0; i < 30; ++i) {
            frame(0, ZInput::kDirNeutral, {});
        }

        OffscreenFrame target;
        const CapturedPixels px = target.Draw(&ui, 1);
        WritePng(TestOutputPath("charsel"), px);

        // Player 1's red frame around the cell left of the middle, player 2's blue one right of
        // it (the grid's fourth row: cells 9 and 11).
        Dodov::View* display = uiScene->GetView("CharSelectFighters");
        ASSERT_NE(display, nullptr);
        const VectorMath::Vector2 first = display->GetControl("TopRowFirstSelect")->GetPosition();
        const VectorMath::Vector2 below =
            display->GetControl("BottomRowFirstSelect")->GetPosition();
        const VectorMath::Vector2 second = display->GetControl("TopRowSecondSelect")->GetPosition();
        const int x1 = static_cast<int>(first.x);
        const int y1 = static_cast<int>(first.y + 3 * (below.y - first.y));
        const int x2 = static_cast<int>(first.x + 2 * (second.x - first.x));
        EXPECT_TRUE(Reddish(px.RGB(x1 + 1, y1 + 40))) << std::hex << px.RGB(x1 + 1, y1 + 40);
        EXPECT_TRUE(Bluish(px.RGB(x2 + 1, y1 + 40))) << std::hex << px.RGB(x2 + 1, y1 + 40);

        // The hovered fighters stand over their pedestals: player 1's facing right (red then
        // green), player 2's mirrored (green then red).
        const VectorMath::Vector2 p1 =
            display->GetControl("P1_F1_Placement")->GetAbsolutePosition();
        const VectorMath::Vector2 p2 =
            display->GetControl("P2_F1_Placement")->GetAbsolutePosition();
        bool seen = false;
        for (int y = static_cast<int>(p1.y) - 200; y < static_cast<int>(p1.y) + 100 && !seen; ++y) {
            const std::vector<uint32_t> left =
                ColoursAlong(px, y, static_cast<int>(p1.x) - 80, static_cast<int>(p1.x) + 80);
            const std::vector<uint32_t> right =
                ColoursAlong(px, y, static_cast<int>(p2.x) - 80, static_cast<int>(p2.x) + 80);
            if (left.size() == 2 && right.size() == 2) {
                seen = true;
                EXPECT_EQ(left, (std::vector<uint32_t>{kRed, kGreen})) << y;
                EXPECT_EQ(right, (std::vector<uint32_t>{kGreen, kRed})) << y;
            }
        }
        EXPECT_TRUE(seen);
        ui.DeinitViews();
    }
    VantorelleScreens::Unregister();
}

// A fighter only the beta build has, picked offline: the shell's beta prompt opens over the
// grid; "Yes" switches to the beta build once the dialog has gone.
TEST(UICharSelectHandlerGL, ABetaFighterOpensTheBetaPromptAndYesSwitches) {
    CharacterListFiles characters;
    CharSelect select;
    WorldList worlds;
    ListBrascaAndLioth(CharacterSelectInfo::kBetaOnly, &characters, &select, &worlds);

    std::map<std::string, std::string> files = ScreenFiles();
    for (const auto& file : BuiltPackages({"ui"})) {
        files.insert(file);
    }
    GLTestContext gl(1280, 720, files);
    Localizer localizer;
    localizer.LoadLocalization();
    VantorelleScreens::Register();
    {
        VantorelleUI ui;
        struct BetaShell final : KeyShell {
            void PromptBetaSwitch() override { ui->AddView("BetaSwitch"); }
            void SetBetaEnabled(bool beta) override { switched.push_back(beta); }
            VantorelleUI* ui = nullptr;
            std::vector<bool> switched;
        } shell;
        shell.ui = &ui;
        const ScreenShell::Installation installed{&shell};
        TestGame game(&select, &worlds);
        ui.Init(&game);
        ui.AddView("CharSelectBackground");
        ScriptPad pad;
        const auto frames = [&](int count, int dir = ZInput::kDirNeutral,
                                std::vector<int> buttons = {}) {
            for (int i = 0; i < count; ++i) {
                shell.input.SampleInputs();
                ZInput inputs[2] = {pad.Next(i == 0 ? dir : ZInput::kDirNeutral,
                                             i == 0 ? buttons : std::vector<int>{}),
                                    ZInput(ZInput::kDirNeutral, false)};
                ui.Update(inputs, true);
            }
        };
        const auto press = [&](int key) {
            shell.input.OnKeyDown(key, false);
            frames(2);
            shell.input.OnKeyUp(key, false);
            frames(3);
        };
        frames(4);
        frames(4, ZInput::kDirBack);  // a team of one
        frames(4, ZInput::kDirNeutral, {ZInput::kJab});
        frames(4, ZInput::kDirBack);                      // onto Brasca
        frames(30, ZInput::kDirNeutral, {ZInput::kJab});  // picked: the prompt
        ASSERT_NE(ui.GetActiveView("BetaSwitch"), nullptr);
        EXPECT_TRUE(shell.switched.empty());
        OffscreenFrame target;
        target.Draw(&ui, 1);  // the dialog's scene textures load on its first drawing
        const CapturedPixels asked = target.Draw(&ui, 1);
        WritePng(TestOutputPath("charselect-beta-prompt"), asked);
        EXPECT_GT(CountColour(asked, 310, 236, 970, 292, 0xE0C040u), 50);  // the question

        press(37);   // the dialog starts on "No": left to "Yes"
        press('A');  // accept
        frames(5);
        EXPECT_EQ(ui.GetActiveView("BetaSwitch"), nullptr);
        EXPECT_EQ(shell.switched, std::vector<bool>{true});
        ui.DeinitViews();
    }
    VantorelleScreens::Unregister();
}

// An online team finished: the confirmation dialog opens over the grid; cancel backs out of it
// to the team (a new pick asks again), and "Yes" locks the team in.
TEST(UICharSelectHandlerGL, AFinishedOnlineTeamIsConfirmedOrBackedOutOf) {
    CharacterListFiles characters;
    CharSelect select;
    WorldList worlds;
    ListBrascaAndLioth(0, &characters, &select, &worlds);

    std::map<std::string, std::string> files = ScreenFiles();
    for (const auto& file : BuiltPackages({"ui"})) {
        files.insert(file);
    }
    GLTestContext gl(1280, 720, files);
    Localizer localizer;
    localizer.LoadLocalization();
    VantorelleScreens::Register();
    {
        VantorelleUI ui;
        InstalledKeyShell shell;
        TestGame game(&select, &worlds);
        game.fightType = 1;
        ui.Init(&game);
        ui.AddView("CharSelectBackground");
        ScriptPad pad;
        const auto frames = [&](int count, int dir = ZInput::kDirNeutral,
                                std::vector<int> buttons = {}) {
            for (int i = 0; i < count; ++i) {
                shell.input.SampleInputs();
                ZInput inputs[2] = {pad.Next(i == 0 ? dir : ZInput::kDirNeutral,
                                             i == 0 ? buttons : std::vector<int>{}),
                                    ZInput(ZInput::kDirNeutral, false)};
                ui.Update(inputs, true);
            }
        };
        const auto press = [&](int key) {
            shell.input.OnKeyDown(key, false);
            frames(2);
            shell.input.OnKeyUp(key, false);
            frames(3);
        };
        // Confirms each step (fighter, colour, assist) until the dialog asks; false if it never
        // does.
        const auto finishTeam = [&] {
            for (int step = 0; step < 8 && !ui.GetActiveView("CharSelectConfirm"); ++step) {
                frames(30, ZInput::kDirNeutral, {ZInput::kJab});
            }
            return ui.GetActiveView("CharSelectConfirm") != nullptr;
        };
        frames(4);
        frames(4, ZInput::kDirBack);  // a team of one
        frames(4, ZInput::kDirNeutral, {ZInput::kJab});
        frames(4, ZInput::kDirBack);  // onto Brasca
        ASSERT_TRUE(finishTeam());
        EXPECT_EQ(GameOptions::GetAsString(game.options, "OPT_STR_CONFIRM_CHARSELECT", ""), "No");
        OffscreenFrame target;
        target.Draw(&ui, 1);  // the dialog's scene textures load on its first drawing
        const CapturedPixels asked = target.Draw(&ui, 1);
        WritePng(TestOutputPath("s2-charselect-confirm"), asked);
        EXPECT_GT(CountColour(asked, 310, 236, 970, 292, 0xE0C040u), 50);  // the question

        press(27);  // cancel: back to the team
        frames(30);
        EXPECT_EQ(ui.GetActiveView("CharSelectConfirm"), nullptr);
        EXPECT_EQ(GameOptions::GetAsString(game.options, "OPT_STR_CONFIRM_CHARSELECT", ""), "No");
        // The last member is open again: confirming it asks again.
        ASSERT_TRUE(finishTeam());

        press(37);   // "No" first: left to "Yes"
        press('A');  // accept
        frames(30);
        EXPECT_EQ(ui.GetActiveView("CharSelectConfirm"), nullptr);
        EXPECT_EQ(GameOptions::GetAsString(game.options, "OPT_STR_CONFIRM_CHARSELECT", ""), "Yes");
        // A confirmed team asks no more.
        frames(60, ZInput::kDirNeutral, {ZInput::kJab});
        EXPECT_EQ(ui.GetActiveView("CharSelectConfirm"), nullptr);
        ui.DeinitViews();
    }
    VantorelleScreens::Unregister();
}
