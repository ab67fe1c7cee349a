// The room list on a real UI context with the build's UI content, its rooms hosted by two other
// game processes on a real platform service: each host creates a public lobby with its name,
// level, region and language; this process searches the service's lobbies and hands them to the
// "RoomList" screen as the online manager hands its search (one row per room, the room's index as
// its position, level, region and language as its columns). The list shows them in that order,
// and accepting a row joins that room and closes the list. The hosts are forked before the
// service starts (so no thread is copied) and talk to the test only through pipes; every wait is
// on an event with a generous bound.

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/ZInput.h"
#include "platform/ISteamMatchmaking.h"
#include "platform/steam_api.h"
#include "system/Network/NetworkManager.h"
#include "tests/common/FramebufferCapture.h"
#include "tests/common/GLTestContext.h"
#include "tests/common/PipeIo.h"
#include "tests/common/TempDir.h"
#include "tests/system/Network/PlatformServiceProcess.h"
#include "tests/ui/views/ScreenGLSupport.h"
#include "ui/views/UIListEntries.h"
#include "ui/views/UIOptionsHandler.h"
#include "ui/views/VantorelleScreens.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

using pipeio::ReadAll;

constexpr int kAccept = 'A';
constexpr int kDown = 40;

struct Room {
    const char* host;
    const char* level;
    const char* region;
    const char* language;
};
const std::array<Room, 2> kRooms = {
    {{"Harbor", "Beginner", "EU", "English"}, {"Foundry", "Expert", "NA", "Deutsch"}}};

struct LobbyCalls {
    void OnCreated(LobbyCreated_t* record, bool ioFailure) {
        lobby = ioFailure || record->m_eResult != k_EResultOK ? 0 : record->m_ulSteamIDLobby;
        created = true;
    }
    void OnList(LobbyMatchList_t* record, bool ioFailure) {
        found = ioFailure ? 0 : static_cast<int>(record->m_nLobbiesMatching);
        listed = true;
    }
    CCallResult<LobbyCalls, LobbyCreated_t> createCall;
    CCallResult<LobbyCalls, LobbyMatchList_t> listCall;
    uint64_t lobby = 0;
    int found = 0;
    bool created = false;
    bool listed = false;
};

// Searches the service's lobbies; the number found, -1 when no answer came.
int SearchLobbies(LobbyCalls* calls) {
    calls->listed = false;
    calls->listCall.Set(SteamMatchmaking()->RequestLobbyList(), calls, &LobbyCalls::OnList);
    return PlatformSession::PumpUntil([&] { return calls->listed; }) ? calls->found : -1;
}

// One host: signs in, creates its room, and says so once the service has its data (a search on
// the same connection is answered after the data was taken). Stays until the test closes its
// control pipe. Answers 0 when everything worked.
int RunHost(int index, uint16_t port, int control, int ready, const std::string& dir) {
    const Room& room = kRooms[static_cast<size_t>(index)];
    PlatformSession session("127.0.0.1:" + std::to_string(port),
                            static_cast<uint32_t>(9301 + index), room.host, dir);
    LobbyCalls calls;
    calls.createCall.Set(SteamMatchmaking()->CreateLobby(k_ELobbyTypePublic, 2), &calls,
                         &LobbyCalls::OnCreated);
    if (!PlatformSession::PumpUntil([&] { return calls.created; }) || calls.lobby == 0) {
        return 1;
    }
    const CSteamID lobby(calls.lobby);
    ISteamMatchmaking* mm = SteamMatchmaking();
    mm->SetLobbyData(lobby, "LobbyName", room.host);
    mm->SetLobbyData(lobby, "LobbySkill", room.level);
    mm->SetLobbyData(lobby, "LobbyRegion", room.region);
    mm->SetLobbyData(lobby, "LobbyLanguage", room.language);
    if (SearchLobbies(&calls) < 1) {
        return 2;
    }
    const char word = 'r';
    if (write(ready, &word, 1) != 1) {
        return 3;
    }
    PlatformSession::PumpUntil([&] {
        pollfd p{control, POLLIN, 0};
        return poll(&p, 1, 0) > 0;
    });
    return 0;
}

class RoomGame final : public UISceneQueries {
public:
    bool JoinListedRoom(int index) override { return online.JoinRoom(index, false); }
    int SceneState() const override { return SCENE_MAIN_MENU; }
    NetworkManager online;
};

TEST(RoomListGL, RoomsHostedByOtherGamesAreListedAndTheChosenOneJoined) {
    TempDir dirs;
    int control[2];
    int ready[2];
    int ports[2];
    // Close-on-exec: the service started later must not hold the hosts' control pipe open.
    ASSERT_EQ(pipe2(control, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(ports, O_CLOEXEC), 0);
    std::vector<pid_t> hosts;
    for (int i = 0; i < static_cast<int>(kRooms.size()); ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(control[1]);
            close(ready[0]);
            uint16_t port = 0;
            if (!ReadAll(ports[0], &port, sizeof port)) {
                _exit(9);
            }
            _exit(RunHost(i, port, control[0], ready[1], dirs.file("host" + std::to_string(i))));
        }
        hosts.push_back(pid);
    }
    close(control[0]);
    close(ready[1]);
    close(ports[0]);

    PlatformServiceProcess service;
    ASSERT_NE(service.Port(), 0);
    const uint16_t port = service.Port();
    for (size_t i = 0; i < hosts.size(); ++i) {
        ASSERT_EQ(write(ports[1], &port, sizeof port), static_cast<ssize_t>(sizeof port));
    }
    for (size_t i = 0; i < hosts.size(); ++i) {
        char word = 0;
        ASSERT_TRUE(ReadAll(ready[0], &word, 1)) << "a host did not get its room up";
    }

    // The search, as the online manager hands its rooms to the list.
    UIListEntries rooms;
    {
        PlatformSession viewer(service.Address(), 9300, "Viewer", dirs.file("viewer"));
        LobbyCalls calls;
        ASSERT_EQ(SearchLobbies(&calls), 2);
        for (int i = 0; i < calls.found; ++i) {
            const CSteamID lobby = SteamMatchmaking()->GetLobbyByIndex(i);
            UIListEntry row;
            row.name = SteamMatchmaking()->GetLobbyData(lobby, "LobbyName");
            row.userId = SteamMatchmaking()->GetLobbyOwner(lobby).ConvertToUint64();
            row.rank = i;
            row.columns = {SteamMatchmaking()->GetLobbyData(lobby, "LobbySkill"),
                           SteamMatchmaking()->GetLobbyData(lobby, "LobbyRegion"),
                           SteamMatchmaking()->GetLobbyData(lobby, "LobbyLanguage"), "", ""};
            rooms.entries.push_back(row);
        }
    }
    close(control[1]);
    for (const pid_t pid : hosts) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "host status " << status;
    }
    ASSERT_EQ(rooms.entries.size(), 2u);

    ResetButtonMaps();
    GLTestContext context(1280, 720, BuiltUiContent());
    Localizer localizer;
    localizer.LoadLocalization();
    InstalledKeyShell shell;
    VantorelleScreens::Register();
    {
        RoomGame game;
        VantorelleUI ui;
        ui.Init(&game);
        ui.AddView("Global");
        ZInput inputs[2] = {ZInput(8, false), ZInput(8, false)};
        KeyFrames driver(&shell, &ui, inputs);
        const auto press = [&](int key) { driver.Press(key, 2, 2); };
        ui.AddView("RoomList");
        ui.SendMsgToView("RoomList", MakeUIMessage<UIMSG_ROOM_ENTRIES>(rooms), true);
        driver.Frames(30);
        const auto* list = dynamic_cast<const UIOptionsHandler*>(ui.GetActiveView("RoomList"));
        ASSERT_NE(list, nullptr) << ui.GetAllUIHandlerNames();
        const PlayerMenuData& menu = list->Engine().Menus().at(0);
        EXPECT_FALSE(menu.Locked);
        ASSERT_EQ(menu.Options.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(menu.Options[i].text, rooms.entries[i].name) << "in the search's order";
            EXPECT_EQ(menu.Options[i].columns[1], rooms.entries[i].columns[1]);
            EXPECT_EQ(menu.Options[i].keyword, "ACT_JOIN_UNRANKEDROOM");
        }
        const CapturedPixels shown = DrawUi(&ui);
        WritePng(TestOutputPath("RoomList"), shown);
        // The first room marked gold, the second in the plain row colour.
        EXPECT_GT(CountNear(shown, 240, 152, 1040, 184, 0xE0C040u, 8), 5000);
        EXPECT_EQ(CountNear(shown, 240, 192, 1040, 224, 0xE0C040u, 8), 0);

        // Accepting the second room joins it and closes the list.
        press(kDown);
        EXPECT_EQ(menu.Selection, 1);
        press(kAccept);
        driver.Frames(5);
        EXPECT_EQ(ui.GetActiveView("RoomList"), nullptr) << ui.GetAllUIHandlerNames();
        ui.DeinitViews();
    }
    VantorelleScreens::Unregister();
}

}  // namespace
