// The social lobby screen on a real UI context with the game's own lobby scene, pictures and text
// table: three members in a lobby (this player hosting, one guest ready with a good ping and a
// microphone, one with a poor one), the screen started from the game's view table, its boxes
// drawn from the lobby's members with their avatar pictures, the box cursor moved by the lobby's
// menus, the host's countdown digits, and the screen leaving for good. Checked by pixels and by
// the members' lobby data.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "qz/gl.h"
#include "render/Texture.h"
#include "system/InputManager.h"
#include "system/Network/LobbyRoom.h"
#include "system/OptionsContainer.h"
#include "system/ShellSceneHooks.h"
#include "system/ShellSystemHooks.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/common/TempDir.h"
#include "tests/system/Network/LobbyRoomFakes.h"
#include "tests/ui/views/OffscreenFrame.h"
#include "tests/ui/views/ScreenGLSupport.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/UILobbyHandler.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/manager/DodovRenderer.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/UIGameSeams.h"
#include "ui/views/manager/UIHandler.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIScreenContext.h"
#include "ui/views/manager/UIViewTable.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

std::string BuiltContent(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadBuiltFile("ui-win", path, &bytes)) << path;
    return bytes;
}

// The scene's answer for the lobby screen: services over a lobby of three.
class LobbyGame final : public UISceneQueries {
public:
    explicit LobbyGame(LobbyRoomServices* services) : mServices(services) {}
    LobbyRoomServices& LobbyServices() override { return *mServices; }
    void SetFightType(int type) override { fightType = type; }
    int fightType = -1;

private:
    LobbyRoomServices* mServices;
};

// Avatar pictures as the avatar list would serve them: a flat face of the member's colour.
class Avatars final : public DodovRenderer::TextureSources {
public:
    static constexpr uint32_t kColors[] = {0x3070E0, 0x40B070, 0xC060C0};

    Avatars() {
        for (const uint32_t color : kColors) {
            std::vector<uint8_t> pixels(64 * 64 * 4);
            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x) {
                    const bool face = (x - 32) * (x - 32) + (y - 28) * (y - 28) < 18 * 18;
                    const uint32_t rgb = face ? color : 0x202020;
                    uint8_t* p = &pixels[static_cast<size_t>(y * 64 + x) * 4];
                    p[0] = static_cast<uint8_t>(rgb >> 16);
                    p[1] = static_cast<uint8_t>(rgb >> 8);
                    p[2] = static_cast<uint8_t>(rgb);
                    p[3] = 255;
                }
            }
            mTextures.push_back(std::make_unique<Texture>());
            EXPECT_TRUE(mTextures.back()->InitFromBMP(pixels.data(), 64, 64, 4));
        }
    }
    const Texture* AvatarTexture(int id) override {
        return id >= 1 && id <= static_cast<int>(mTextures.size())
                   ? mTextures[static_cast<size_t>(id - 1)].get()
                   : nullptr;
    }

private:
    std::vector<std::unique_ptr<Texture>> mTextures;
    const DodovRenderer::TextureSources::Installation mInstalled{this};
};

// The important-text clipboard switched on, and what it was given.
class ClipboardOn final : public ShellSceneHooks, public ShellSystemHooks {
public:
    bool CopiesImportantTextToClipboard() override { return true; }
    void CopyImportantTextToClipboard(const char* text) override { copied.emplace_back(text); }
    std::vector<std::string> copied;
    ShellSceneHooks::Installation scene{this};
    ShellSystemHooks::Installation system{this};
};

std::map<std::string, std::string> LobbyFiles() {
    std::map<std::string, std::string> files = {
        {"temp/UI/Win/Lobby.gbs", BuiltContent("temp/UI/Win/Lobby.gbs")},
        {"localization/en_loc.json", BuiltContent("localization/en_loc.json")},
        {"temp/UI/Win/Fonts/Menu_0.dds", BuiltContent("temp/UI/Win/Fonts/Menu_0.dds")}};
    for (const auto& entry : std::filesystem::directory_iterator(BuiltPackageRoot("ui-win") /
                                                                 "temp/UI/Win/Textures/Online")) {
        const std::string name = "temp/UI/Win/Textures/Online/" + entry.path().filename().string();
        files[name] = BuiltContent(name);
    }
    return files;
}

bool Near(uint32_t rgb, uint32_t want, int tolerance) {
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((rgb >> shift) & 0xFF);
        const int b = static_cast<int>((want >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) {
            return false;
        }
    }
    return true;
}

TEST(UILobbyHandlerGL, ThreeMembersInTheirBoxesAndTheCountdown) {
    GLTestContext context(1280, 720, LobbyFiles());
    Localizer localizer;
    localizer.LoadLocalization();
    VantorelleScreens::Register();
    {
        // This player (member 0) hosts; the room's own lobby helper is the party's first.
        lobbyfake::Party party(3);
        party.users[1]->pingMs = 45.0f;
        party.users[1]->jitterMs = 3.0f;
        party.users[2]->pingMs = 240.0f;
        party.users[2]->jitterMs = 1.0f;
        party.users[2]->wifi = true;
        party.users[1]->data["IsReady"] = "true";
        party.users[1]->data["WINS"] = "3";
        party.users[1]->data["PLAYS"] = "5";
        party.users[1]->data["hasMic"] = "true";
        party.users[0]->data["hasMic"] = "true";
        Avatars avatars;
        for (int i = 0; i < 3; ++i) {
            party.users[static_cast<size_t>(i)]->SetAvatarTextureIndex(i + 1);
        }
        party.viewer = party.users[0]->GetPlatformId();
        party.at(0).lobby.peers = nullptr;
        party.at(0).lobby.echo = true;
        LobbyGame game(&party.at(0).services);

        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView("Lobby");
        ASSERT_NE(ui.GetActiveScene("Lobby.gbs"), nullptr);
        // The main menu hands over the lobby it created: four places, all play.
        LobbyOption created;
        created.lobbySize = 4;
        created.lobbyType = LOBBY_TYPE_ALL_PLAY;
        created.nameNumber = 1;
        ui.SendDataToView("Lobby", &created);
        OffscreenFrame frame;
        ZInput inputs[2];
        for (int i = 0; i < 60; ++i) {
            ui.Update(inputs, true);
        }
        // The lobby's menus move the box cursor onto the guest's box, right of this player's;
        // with the important-text clipboard on, each box under it is copied as text.
        ClipboardOn clipboard;
        for (const int move : {12, 12}) {
            ui.SendMsgToView("Lobby", MakeUIMessage<UIMSG_LOBBY_UPDATE>(UILobbyUpdate{9, move}),
                             true);
        }
        for (int i = 0; i < 20; ++i) {
            ui.Update(inputs, true);
        }
        const CapturedPixels shown = frame.Draw(&ui);
        WritePng(TestOutputPath("Lobby"), shown);
        EXPECT_EQ(clipboard.copied, (std::vector<std::string>{"Player1 : 0/0 wins : ping 0",
                                                              "Player2 : 0/5 wins : ping 45"}));
        // Down to the empty fourth place.
        ui.SendMsgToView("Lobby", MakeUIMessage<UIMSG_LOBBY_UPDATE>(UILobbyUpdate{9, 14}), true);
        EXPECT_EQ(clipboard.copied.back(), "(blank box)");

        // Each member's avatar in its box (the face's centre), the cursor's frame around the
        // guest's box and the microphones of this player and the guest, not of the third.
        const int boxX[] = {40, 680, 40};
        const int boxY[] = {150, 150, 290};
        for (int box = 0; box < 3; ++box) {
            EXPECT_TRUE(
                Near(shown.RGB(boxX[box] + 12 + 48, boxY[box] + 12 + 42), Avatars::kColors[box], 8))
                << "avatar of box " << box + 1;
        }
        EXPECT_TRUE(Near(shown.RGB(680 - 6 + 2, 150 + 40), 0xF0C030, 8)) << "cursor frame";
        EXPECT_FALSE(Near(shown.RGB(40 - 6 + 2, 150 + 40), 0xF0C030, 8)) << "cursor left box 1";
        const uint32_t mic = 0xE0E8F0;
        EXPECT_TRUE(Near(shown.RGB(40 + 458 + 16, 150 + 48 + 8), mic, 8));
        EXPECT_TRUE(Near(shown.RGB(680 + 458 + 16, 150 + 48 + 8), mic, 8));
        EXPECT_FALSE(Near(shown.RGB(40 + 458 + 16, 290 + 48 + 8), mic, 8));

        // Four places: three members' boxes and an empty fourth place are in (their panels'
        // inner colour); nothing stands in a fifth place (the lobby's background).
        const uint32_t panel = 0x1C2230;
        EXPECT_TRUE(Near(shown.RGB(40 + 300, 150 + 110), panel, 6));
        EXPECT_TRUE(Near(shown.RGB(680 + 300, 150 + 110), panel, 6));
        EXPECT_TRUE(Near(shown.RGB(40 + 300, 290 + 110), panel, 6));
        EXPECT_TRUE(Near(shown.RGB(680 + 300, 290 + 110), panel, 6));
        EXPECT_FALSE(Near(shown.RGB(40 + 300, 430 + 110), panel, 6));
        // The guest's good ping lights green, the far one's red (right light of each box).
        const int lightY = 12 + 12;
        const uint32_t greenOn = 0x40E060;
        const uint32_t redOn = 0xF04040;
        bool green = false;
        bool red = false;
        for (int box : {1, 2}) {
            const int x = (box % 2 == 0 ? 40 : 680) + 492 + 14;
            const int y = (box / 2 == 0 ? 150 : 290) + lightY;
            green = green || Near(shown.RGB(x, y), greenOn, 8);
            red = red || Near(shown.RGB(x, y), redOn, 8);
        }
        EXPECT_TRUE(green);
        EXPECT_TRUE(red);

        // Readying this player starts the host's countdown; its digits show 10 after a frame.
        ui.SendMsgToView("Lobby", MakeUIMessage<UIMSG_LOBBY_UPDATE>(UILobbyUpdate{23, 0}), true);
        for (int i = 0; i < 3; ++i) {
            party.at(0).lobby.dataDirty = true;
            ui.Update(inputs, true);
        }
        EXPECT_EQ(party.Data(0, "IsReady"), "true");
        EXPECT_EQ(party.Data(0, "Counting"), "true");
        party.clock += 0.5;
        for (int i = 0; i < 30; ++i) {
            ui.Update(inputs, true);
        }
        const CapturedPixels counting = frame.Draw(&ui);
        WritePng(TestOutputPath("Lobby_countdown"), counting);
        // The "1" of the tens digit is drawn in white in its cell.
        int white = 0;
        for (int y = 68; y < 132; ++y) {
            for (int x = 592; x < 640; ++x) {
                white += counting.RGB(x, y) == 0xFFFFFFu ? 1 : 0;
            }
        }
        EXPECT_GT(white, 100);

        // Leaving for good: the screen plays its leave animation and removes itself, and the
        // lobby's option screens learn it left. The host's creation menu, open since the intro,
        // is gone first, as its own leave row takes it away before the lobby goes.
        EXPECT_TRUE(ui.IsHandlerInStack("LobbyCreate"));
        ui.RemoveView("LobbyCreate");
        EXPECT_FALSE(ui.HasLeftLobby());
        ui.SendMsgToView("Lobby", MakeUIMessage<UIMSG_COMMAND>(std::string("1")), true);
        EXPECT_TRUE(ui.HasLeftLobby());
        for (int i = 0; i < 30; ++i) {
            ui.Update(inputs, true);
        }
        EXPECT_EQ(party.at(0).services.ended, 1);
        EXPECT_EQ(ui.GetActiveView("Lobby"), nullptr);
        ui.DeinitViews();
    }
    VantorelleScreens::Unregister();
}

// A new host's lobby opens its creation menu once the screen's intro has played (a member gets
// the waiting menu); the menu's "Create lobby" has the lobby made on the platform with the
// lobby's name, size and private places, under a wait dialog that closes once it is made.
TEST(UILobbyHandlerGL, ANewHostsCreationMenuCreatesTheLobby) {
    GLTestContext context(1280, 720, LobbyFiles());
    Localizer localizer;
    localizer.LoadLocalization();
    VantorelleScreens::Register();
    for (const bool host : {true, false}) {
        SCOPED_TRACE(host ? "new host" : "member");
        lobbyfake::Party party(2);
        const int self = host ? 0 : 1;
        party.viewer = party.users[static_cast<size_t>(self)]->GetPlatformId();
        party.at(self).lobby.peers = nullptr;
        LobbyGame game(&party.at(self).services);
        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView("Lobby");
        LobbyOption record;
        record.lobbySize = 4;
        record.privateSize = 1;
        record.lobbyType = LOBBY_TYPE_ALL_PLAY;
        record.nameNumber = 9;
        record.isHost = host;
        ui.SendDataToView("Lobby", &record);
        ZInput inputs[2];
        for (int i = 0; i < 60; ++i) {
            ui.Update(inputs, true);
        }
        EXPECT_EQ(ui.IsHandlerInStack("LobbyCreate"), host);
        EXPECT_EQ(ui.IsHandlerInStack("LobbyWait"), !host);
        if (host) {
            // What the menu's "Create lobby" row sends its own screen.
            ui.SendMsgToView("LobbyCreate", MakeUIMessage<UIMSG_LOBBY_UPDATE>(UILobbyUpdate{0, 0}),
                             true);
            for (int i = 0; i < 3; ++i) {
                ui.Update(inputs, true);
            }
            EXPECT_EQ(party.at(self).services.prepared, 1);
            ASSERT_EQ(party.at(self).lobby.created.size(), 1u);
            EXPECT_EQ(party.at(self).lobby.created[0].size, 4);
            EXPECT_EQ(party.at(self).lobby.created[0].privateSize, 1);
            int32_t name = 0;
            EXPECT_TRUE(party.at(self).services.lastOptions.GetOptionInt("LobbyName", &name));
            EXPECT_EQ(name, 9);
            // While the platform makes it a wait dialog shows; once made, the dialog closes and
            // the host's waiting menu takes the creation menu's place.
            EXPECT_TRUE(ui.IsHandlerInStack("Dialog"));
            party.at(self).lobby.status = LOBBY_STATUS_IN_LOBBY;
            for (int i = 0; i < 10; ++i) {
                ui.Update(inputs, true);
            }
            EXPECT_FALSE(ui.IsHandlerInStack("Dialog"));
            EXPECT_FALSE(ui.IsHandlerInStack("LobbyCreate"));
            EXPECT_TRUE(ui.IsHandlerInStack("LobbyWaitHost"));
        }
        ui.DeinitViews();
    }
    VantorelleScreens::Unregister();
}

std::string LabelText(Dodov::View* view, const char* name) {
    const auto* label = dynamic_cast<const Dodov::Label*>(view->GetControl(name));
    return label != nullptr ? label->GetText().CStr() : "(none)";
}

// Eight members in an eight-place lobby: the cursor goes down past the third row, the grid
// scrolls one row (its first box shows the third member), the scroll knob reaches the bottom of
// its travel, and coming back up scrolls back.
TEST(UILobbyHandlerGL, TheCursorScrollsAnEightPlaceLobby) {
    GLTestContext context(1280, 720, LobbyFiles());
    Localizer localizer;
    localizer.LoadLocalization();
    VantorelleScreens::Register();
    {
        lobbyfake::Party party(8);
        party.viewer = party.users[0]->GetPlatformId();
        party.at(0).lobby.peers = nullptr;
        party.at(0).lobby.echo = true;
        LobbyGame game(&party.at(0).services);
        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView("Lobby");
        LobbyOption created;
        created.lobbySize = 8;
        created.lobbyType = LOBBY_TYPE_ALL_PLAY;
        created.nameNumber = 2;
        ui.SendDataToView("Lobby", &created);
        ZInput inputs[2];
        const auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                ui.Update(inputs, true);
            }
        };
        frames(60);
        Dodov::Scene* scene = ui.GetActiveScene("Lobby.gbs");
        ASSERT_NE(scene, nullptr);
        Dodov::View* view = scene->GetView("Lobby");
        ASSERT_NE(view, nullptr);
        const Dodov::Control* knob = view->GetControl("Scrollknob");
        ASSERT_NE(knob, nullptr);
        const float top = knob->GetPosition().y;
        EXPECT_EQ(LabelText(view, "P1_Name"), "Player1");

        const auto move = [&](int value) {
            ui.SendMsgToView("Lobby", MakeUIMessage<UIMSG_LOBBY_UPDATE>(UILobbyUpdate{9, value}),
                             true);
            frames(15);
        };
        for (const int value : {12, 14, 14, 14}) {
            move(value);
        }
        OffscreenFrame frame;
        const CapturedPixels scrolled = frame.Draw(&ui);
        WritePng(TestOutputPath("Lobby_scrolled"), scrolled);
        EXPECT_EQ(LabelText(view, "P1_Name"), "Player3") << "one row scrolled";
        // The first box took its new member's lights: a good ping, green.
        EXPECT_TRUE(Near(scrolled.RGB(40 + 492 + 14, 150 + 24), 0x40E060, 8));
        EXPECT_EQ(LabelText(view, "P5_Name"), "Player7");
        EXPECT_EQ(LabelText(view, "P6_Name"), "Player8");
        // The knob at the bottom of its travel: the track's 360 less twice its height.
        EXPECT_FLOAT_EQ(knob->GetPosition().y, top + 360.0f - 2.0f * knob->GetSize().y);
        // The scroll bar is in for more than six places; the cursor's frame is around the fifth
        // box on screen (bottom left).
        EXPECT_TRUE(Near(scrolled.RGB(1257, 300), 0x5A6478, 8)) << "scroll bar";
        EXPECT_TRUE(
            Near(scrolled.RGB(1257, static_cast<int>(knob->GetPosition().y) + 20), 0xF0C030, 8))
            << "scroll knob";
        EXPECT_TRUE(Near(scrolled.RGB(40 - 6 + 2, 430 + 40), 0xF0C030, 8));

        // The host's member menu kicks the member under the cursor, whatever value it sends.
        ui.SendMsgToView("Lobby", MakeUIMessage<UIMSG_LOBBY_UPDATE>(UILobbyUpdate{31, 0}), true);
        EXPECT_EQ(party.at(0).lobby.kicked,
                  (std::vector<uint64_t>{party.users[6]->GetPlatformId()}));

        for (const int value : {13, 13, 13}) {
            move(value);
        }
        EXPECT_EQ(LabelText(view, "P1_Name"), "Player1") << "scrolled back";
        EXPECT_FLOAT_EQ(knob->GetPosition().y, top);
        ui.DeinitViews();
    }
    VantorelleScreens::Unregister();
}

// The lobby screens the view table makes reach the game's lobby services; in a game without a
// scene each keeps services of its own, whose options the other never reads.
TEST(UILobbyHandlerGL, WithoutASceneEachLobbyScreenKeepsItsOwnServices) {
    VantorelleScreens::Register();
    const UIViewTable::Row* row = UIViewTable::Game().Find("Lobby");
    ASSERT_NE(row, nullptr);
    const auto make = [row](const UIScreenContext& context) {
        std::unique_ptr<UIHandler> made = row->create(context, nullptr);
        return std::unique_ptr<UILobbyHandler>(dynamic_cast<UILobbyHandler*>(made.release()));
    };
    {
        VantorelleUI ui;
        ui.Init(UIGameSeams());
        const std::unique_ptr<UILobbyHandler> first = make(UIScreenContext(&ui));
        const std::unique_ptr<UILobbyHandler> second = make(UIScreenContext(&ui));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->Services().SocialLobbyHelper(), nullptr) << "no lobby to find";
        first->Services().GameOptions().SetOptionString("OPT_STR_LOBBY_SETTING_REGION", "EU");
        std::string region;
        second->Services().GameOptions().GetOptionAsString("OPT_STR_LOBBY_SETTING_REGION", &region);
        EXPECT_EQ(region, "");
        first->Services().GameOptions().GetOptionAsString("OPT_STR_LOBBY_SETTING_REGION", &region);
        EXPECT_EQ(region, "EU");
    }
    {
        lobbyfake::Services services;
        LobbyGame game(&services);
        VantorelleUI ui;
        ui.Init(&game);
        const std::unique_ptr<UILobbyHandler> first = make(UIScreenContext(&ui));
        const std::unique_ptr<UILobbyHandler> second = make(UIScreenContext(&ui));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(&first->Services(), &services);
        EXPECT_EQ(&second->Services(), &services);
    }
    VantorelleScreens::Unregister();
}

// A shell whose input manager takes the test's key presses.
class KeyShell final : public ScreenShell {
public:
    explicit KeyShell(const std::string& dir) : input(InputManager::MappingDirs{dir, dir}) {}
    const InputManager* Input() override { return &input; }
    InputManager input;
    ScreenShell::Installation installed{this};
};

// Ctrl+C (either Control) copies the lobby's link; C alone does not.
TEST(UILobbyHandlerGL, ControlCCopiesTheLobbyLink) {
    GLTestContext context(1280, 720, LobbyFiles());
    Localizer localizer;
    localizer.LoadLocalization();
    TempDir dirs;
    KeyShell shell(dirs.path());
    VantorelleScreens::Register();
    {
        lobbyfake::Party party(2);
        party.viewer = party.users[0]->GetPlatformId();
        party.at(0).lobby.peers = nullptr;
        LobbyGame game(&party.at(0).services);
        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView("Lobby");
        ZInput inputs[2];
        const auto press = [&](std::vector<int> keys) {
            for (const int key : keys) {
                shell.input.OnKeyDown(key, false);
                shell.input.SampleInputs();
            }
            ui.Update(inputs, true);
            for (const int key : keys) {
                shell.input.OnKeyUp(key, false);
            }
            shell.input.SampleInputs();
            ui.Update(inputs, true);
        };
        press({0x43});
        EXPECT_EQ(party.at(0).lobby.linkCopies, 0) << "C alone";
        press({0x11, 0x43});
        EXPECT_EQ(party.at(0).lobby.linkCopies, 1);
        press({0xA3, 0x43});
        EXPECT_EQ(party.at(0).lobby.linkCopies, 2);
        EXPECT_EQ(game.fightType, UISceneQueries::FIGHT_TYPE_NONE) << "the lobby sets up no fight";
        ui.DeinitViews();
    }
    VantorelleScreens::Unregister();
}

// A lobby game whose scene takes the watched fight when asked, and the scene states it is sent.
class SpectatingGame final : public UISceneQueries {
public:
    explicit SpectatingGame(LobbyRoomServices* services) : mServices(services) {}
    LobbyRoomServices& LobbyServices() override { return *mServices; }
    bool SetSpectatedFight(LobbyHelper* helper) override {
        fightsTaken += helper != nullptr ? 1 : 0;
        return helper != nullptr;
    }
    void SetSceneState(int state, bool) override { states.push_back(state); }
    int fightsTaken = 0;
    std::vector<int> states;

private:
    LobbyRoomServices* mServices;
};

// The main menu under the lobby, reduced to its view.
class MenuView final : public UIHandler {
public:
    MenuView(const UIScreenContext& context, Dodov::View* view) : UIHandler(context, view) {
        mName = "MainMenu_New";
    }
};

bool Playing(Dodov::View* view, const char* animation) {
    return view != nullptr && view->GetActiveAnimations(animation).Count() > 0;
}

// A spectator whose watched fight arrived, with both players in their game: the screen hands the
// fight to the scene, publishes that it is in a game and leaves for the match. The boxes of the
// lobby's places slide out, keeping their contents, and the main menu's message line goes.
TEST(UILobbyHandlerGL, ASpectatorLaunchLeavesForTheMatch) {
    std::map<std::string, std::string> files = LobbyFiles();
    files["temp/UI/Win/Main.gbs"] = BuiltContent("temp/UI/Win/Main.gbs");
    GLTestContext context(1280, 720, files);
    Localizer localizer;
    localizer.LoadLocalization();
    VantorelleScreens::Register();
    {
        lobbyfake::Party party(3);
        party.viewer = party.users[0]->GetPlatformId();
        party.at(0).lobby.peers = nullptr;
        SpectatingGame game(&party.at(0).services);
        VantorelleUI ui;
        ui.Init(&game);
        UIViewTable::Row menuRow;
        menuRow.create = &MakeScreen<MenuView>;
        menuRow.needsView = true;
        UIViewTable::Game().Register("MainMenu_New", menuRow);
        ui.AddScene("Main.gbs", true);
        ASSERT_NE(ui.GetActiveScene("Main.gbs"), nullptr);
        ui.AddView("MainMenu_New");
        UIHandler* menu = ui.GetActiveView("MainMenu_New");
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(menu->GetView(), nullptr);
        // The lobby browser and the globe behind it, as the join left them.
        Dodov::Scene* mainScene = ui.GetActiveScene("Main.gbs");
        mainScene->ActivateView("MainMenu_New");
        mainScene->ActivateView("MainMenu_BG");
        mainScene->ActivateView("Lobby");
        ui.AddView("Lobby");
        LobbyOption created;
        created.lobbySize = 4;
        created.lobbyType = LOBBY_TYPE_ALL_PLAY;
        ui.SendDataToView("Lobby", &created);
        OffscreenFrame frame;
        ZInput inputs[2];
        for (int i = 0; i < 60; ++i) {
            ui.Update(inputs, true);
        }
        UIHandler* lobby = ui.GetActiveView("Lobby");
        ASSERT_NE(lobby, nullptr);
        EXPECT_TRUE(game.states.empty());
        const auto litPixels = [](const CapturedPixels& pixels) {
            int lit = 0;
            for (size_t i = 0; i + 3 < pixels.rgba.size(); i += 4) {
                lit += pixels.rgba[i] + pixels.rgba[i + 1] + pixels.rgba[i + 2] > 60 ? 1 : 0;
            }
            return lit;
        };
        const int litInLobby = litPixels(frame.Draw(&ui));

        lobbyfake::Lobby& helper = party.at(0).lobby;
        helper.spectating = true;
        helper.spectatorInfo = true;
        helper.spectatingValid = true;
        ui.Update(inputs, true);
        EXPECT_EQ(game.fightsTaken, 1);
        EXPECT_EQ(game.states, std::vector<int>{UISceneQueries::SCENE_LOADING_FIGHT});
        EXPECT_EQ(party.Data(0, "InGame"), "true");
        Dodov::View* view = lobby->GetView();
        for (int box = 1; box <= 4; ++box) {
            EXPECT_TRUE(Playing(view, ("Player_0" + std::to_string(box) + "_Out").c_str()))
                << "box " << box;
        }
        EXPECT_FALSE(Playing(view, "Player_05_Out")) << "beyond the lobby's places";
        EXPECT_TRUE(Playing(view, "Lobby_Out"));
        EXPECT_TRUE(Playing(menu->GetView(), "MessageHide"));
        // Going into a match keeps what the boxes show for the return.
        const auto* name = dynamic_cast<const Dodov::Label*>(view->GetControl("P1_Name"));
        ASSERT_NE(name, nullptr);
        EXPECT_STRNE(name->GetText().CStr(), "");

        // Once the lobby has gone out, nothing of it, of the lobby browser (its "Joining the
        // lobby..." line) or of the main menu and its globe is left to be drawn under the
        // match's screens; the lobby stays on the stack.
        for (int i = 0; i < 600 && Playing(view, "Lobby_Out"); ++i) {
            ui.Update(inputs, true);
        }
        ASSERT_FALSE(Playing(view, "Lobby_Out"));
        Dodov::Scene* lobbyScene = ui.GetActiveScene("Lobby.gbs");
        ASSERT_NE(lobbyScene, nullptr);
        // The views play their way out.
        for (int i = 0; i < 120 && mainScene->GetActiveView("MainMenu_BG") != nullptr; ++i) {
            ui.Update(inputs, true);
        }
        EXPECT_EQ(ui.GetActiveView("Lobby"), lobby);
        for (const char* behind : {"Lobby", "MainMenu_New", "MainMenu_BG"}) {
            EXPECT_EQ(mainScene->GetActiveView(behind), nullptr) << behind;
        }
        const CapturedPixels inMatch = frame.Draw(&ui);
        WritePng(TestOutputPath("lobby-into-match"), inMatch);
        EXPECT_GT(litInLobby, 20000);
        EXPECT_LT(litPixels(inMatch), 200);

        // Back from the match, the lobby and what was behind it come back.
        lobby->PassMsg(MakeUIMessage<UIMSG_SCENE_LOADED>(*lobbyScene));
        EXPECT_NE(lobbyScene->GetActiveView("Lobby"), nullptr);
        for (const char* behind : {"Lobby", "MainMenu_New", "MainMenu_BG"}) {
            EXPECT_NE(mainScene->GetActiveView(behind), nullptr) << behind;
        }
        ui.DeinitViews();
    }
    VantorelleScreens::Unregister();
}

// A player who chose to leave the lobby after the match comes back while the UI restores its
// stack: the screen removes itself again and lets the held restore go on.
class LeavingGame final : public UISceneQueries {
public:
    explicit LeavingGame(LobbyRoomServices* services) : mServices(services) {}
    LobbyRoomServices& LobbyServices() override { return *mServices; }
    int SceneState() const override { return SCENE_FIGHT; }
    bool TakeLeaveLobbyAfterMatch() override { return std::exchange(leave, false); }
    bool leave = true;

private:
    LobbyRoomServices* mServices;
};

TEST(UILobbyHandlerGL, LeavingAfterTheMatchEndsTheRestore) {
    GLTestContext context(1280, 720, LobbyFiles());
    Localizer localizer;
    localizer.LoadLocalization();
    VantorelleScreens::Register();
    {
        lobbyfake::Party party(2);
        party.at(0).lobby.peers = nullptr;
        LeavingGame game(&party.at(0).services);
        VantorelleUI ui;
        ui.Init(&game);
        // A restore towards the main menu, held while the fight runs.
        ui.SetUnspool("MainMenu_New");
        ZInput inputs[2];
        ui.Update(inputs, true);
        ASSERT_FALSE(ui.IsUnspoolIdle());
        ASSERT_FALSE(ui.IsUnspoolOverride());
        ui.AddView("Lobby");
        EXPECT_FALSE(game.leave) << "the screen asked";
        EXPECT_TRUE(ui.IsUnspoolOverride());
        ui.Update(inputs, true);
        EXPECT_EQ(ui.GetActiveView("Lobby"), nullptr) << "it removed itself";
        ui.DeinitViews();
    }
    VantorelleScreens::Unregister();
}

}  // namespace
