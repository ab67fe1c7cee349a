/*
 * Runs the lobby rooms of several players in one process, without a network and at a pace the test
 * sets. Party owns the users and, for each member, a fake lobby, services and view; the room
 * reaches the outside through the last two. The members share the users, one clock and one viewer
 * id, which says whose "self" is meant at the moment. That id must be switched before a member's
 * room is called, as Frame and room() do.
 */
#pragma once
// Test support of LobbyRoom, GoogleTest-free: services over a fake social lobby with a clock the
// test moves, a view that records what the room asked it to show, and a lobby of several
// members, each with its own room, whose chat reaches them all.

#include <memory>
#include <string>
#include <vector>

#include "system/Network/LobbyHelper_STEAM.h"
#include "system/Network/LobbyRoom.h"
#include "system/OptionsContainer.h"
#include "tests/system/Network/LobbyScreenFakes.h"

namespace lobbyfake {

class Services final : public LobbyRoomServices {
public:
    LobbyHelper* SocialLobbyHelper() override { return helper; }
    double ClockSeconds() override { return *clock; }
    // Seeds count up from 101, so a test draws the same numbers on every run while successive
    // calls still differ.
    uint32_t GeneratorSeed() override { return ++seed; }
    uint64_t SelfPlatformId() override { return helper->self->GetPlatformId(); }
    OptionsContainer& GameOptions() override { return options; }
    bool BannedFromOnline() override { return banned; }
    bool PrepareLobby(OptionsContainer& lobbyOptions, int size, int privateSize) override {
        ++prepared;
        lastOptions = lobbyOptions;
        // The status changes before the lobby is created, so it already reads as creating during
        // that call.
        helper->status = LOBBY_STATUS_CREATING;
        // CreateLobby stands on the left of && so that it runs even when prepareWorks is false:
        // the test gets a failure, and the fake lobby still receives the request.
        return helper->CreateLobby(lobbyOptions, size, privateSize) && prepareWorks;
    }
    bool JoinedByInvite() override { return invited; }
    void ForgetInvite() override { invited = false; }
    void EndLobbyTask(bool keepMatchmaking) override {
        ++ended;
        keptMatchmaking = keepMatchmaking;
    }
    std::string LobbyHostName() override { return "host"; }

    // helper and clock are borrowed and start out null. Both must be set before a room uses these
    // services, because the methods follow them without a check.
    Lobby* helper = nullptr;
    const double* clock = nullptr;
    uint32_t seed = 100;
    OptionsContainer options;
    OptionsContainer lastOptions;
    bool banned = false;
    bool invited = false;
    bool prepareWorks = true;
    bool keptMatchmaking = false;
    int prepared = 0;
    int ended = 0;
};

class View final : public LobbyRoomView {
public:
    void Play(const char* animation) override { played.emplace_back(animation); }
    void SendMsgToOptions(int code, int value) override { options.push_back({code, value}); }
    void SendMsgToMainMenu(int code, int value) override { mainMenu.push_back({code, value}); }
    void MajorAssetsChanged() override { ++major; }
    void AssetsChanged() override { ++assets; }
    void CountdownDigits(int32_t a, int32_t b, int32_t c, int32_t d) override {
        digits = {a, b, c, d};
    }
    void ShowPingConfirm(const PingConfirm& c) override {
        confirm = c;
        pingShown = true;
    }
    // Replaces the content without touching pingShown, so an update alone cannot pass for a dialog
    // that was opened.
    void UpdatePingConfirm(const PingConfirm& c) override { confirm = c; }
    void HidePingConfirm() override { pingShown = false; }
    void ShowSpecConfirm() override { specShown = true; }
    void ShowCrownConfirm() override { crownShown = true; }
    void HideConfirms() override { pingShown = specShown = crownShown = false; }
    void ShowCreationWait() override { ++waitShown; }
    void HideCreationWait() override { ++waitHidden; }
    void OpenLobbyMenu(bool host) override {
        menus.push_back(host ? "LobbyWaitHost" : "LobbyWait");
    }
    void OpenDialog(const char* name) override { dialogs.emplace_back(name); }
    void Leaving(bool toMatch) override { leaving.push_back(toMatch); }
    void ForceBoxesIn() override { ++boxesIn; }

    // Tells whether the animation was played at any time since the list was last empty. The view
    // never clears the list, so a test interested in a later replay must do so itself.
    bool Played(const std::string& name) const {
        for (const std::string& p : played) {
            if (p == name) {
                return true;
            }
        }
        return false;
    }

    struct Pair {
        int code, value;
        bool operator==(const Pair& o) const { return code == o.code && value == o.value; }
    };
    std::vector<std::string> played;
    std::vector<Pair> options;
    std::vector<Pair> mainMenu;
    std::vector<std::string> menus;
    std::vector<std::string> dialogs;
    std::vector<bool> leaving;
    std::array<int32_t, 4> digits{};
    PingConfirm confirm;
    bool pingShown = false, specShown = false, crownShown = false;
    int major = 0, assets = 0, waitShown = 0, waitHidden = 0, boxesIn = 0;
};

// `count` members sharing one set of users; member 0 hosts. Each member has its lobby,
// services, view and room; a frame runs every member's room once, in member order.
struct Party {
    // The room is declared last and so destroyed first, while the lobby, services and view it was
    // given still exist.
    struct Member {
        Lobby lobby;
        Services services;
        View view;
        std::unique_ptr<LobbyRoom> room;
    };
    explicit Party(int count, int lobbyType = LOBBY_TYPE_ALL_PLAY) {
        for (int i = 0; i < count; ++i) {
            users.push_back(std::make_unique<User>(7000 + i, "Player" + std::to_string(i + 1)));
            // Users and members keep pointers to this Party's viewer, clock and peers, so a Party
            // must stay where it was built and not be copied or moved.
            users.back()->viewer = &viewer;
        }
        for (int i = 0; i < count; ++i) {
            members.push_back(std::make_unique<Member>());
            peers.push_back(&members.back()->lobby);
        }
        // A separate loop, so that the list of peers is complete before the first room is entered.
        for (int i = 0; i < count; ++i) {
            Member& m = *members[static_cast<size_t>(i)];
            m.lobby.peers = &peers;
            m.lobby.self = users[static_cast<size_t>(i)].get();
            m.lobby.info.options.SetOptionString("Protocol", GetMatchmakerProtocolName());
            m.services.helper = &m.lobby;
            m.services.clock = &clock;
            m.room = std::make_unique<LobbyRoom>(&m.services, &m.view);
            // Must come before Enter, so that the users already answer for this member when the
            // room starts.
            viewer = m.lobby.self->GetPlatformId();
            m.room->Enter();
            // A reset lobby has size 2; 8 makes room for larger parties.
            m.room->Lobby().lobbySize = 8;
            m.room->Lobby().lobbyType = lobbyType;
        }
        // Lobby-clock time 0 reads as "no join time yet".
        clock += 0.5;
        Rebuild();
    }

    // Every member's lobby lists the users of `order` in that order; user 0 hosts.
    void Rebuild(std::vector<int> order = {}) {
        // An empty order means everybody, so this call cannot produce an empty lobby. {0, 2} makes
        // user 1 leave; that member's room still runs in Frame, and user 0 stays host whatever the
        // order.
        if (order.empty()) {
            for (size_t i = 0; i < members.size(); ++i) {
                order.push_back(static_cast<int>(i));
            }
        }
        for (auto& m : members) {
            m->lobby.members.clear();
            for (int index : order) {
                m->lobby.members.push_back(users[static_cast<size_t>(index)].get());
            }
            m->lobby.host = users[0].get();
            m->lobby.info.members = static_cast<int>(order.size());
            m->lobby.dataDirty = true;
        }
    }

    // Does not move the clock, so repeated frames happen at the same instant. What one member
    // changes in the shared users is there for the members after it in the same frame.
    void Frame(int times = 1) {
        for (int t = 0; t < times; ++t) {
            for (auto& m : members) {
                viewer = m->lobby.self->GetPlatformId();
                m->room->Update();
            }
        }
    }
    // Runs frames every `step` seconds until `seconds` have passed.
    void Run(double seconds, double step = 0.125) {
        // The clock moves before each frame. The default step is exact in binary, so 1 second
        // gives eight frames; with a step of 0.1, rounding would add an eleventh.
        for (double t = 0.0; t < seconds; t += step) {
            clock += step;
            Frame();
        }
    }
    Member& at(size_t i) { return *members[i]; }
    // Member i's room, with member i's user answering as "self".
    LobbyRoom& room(size_t i) {
        // The switch lasts until another member is selected. Call room(i) again for each use and
        // do not keep the reference, or the room may run with someone else as "self".
        viewer = members[i]->lobby.self->GetPlatformId();
        return *members[i]->room;
    }
    std::string Data(size_t user, const std::string& key) { return users[user]->data[key]; }

    uint64_t viewer = 0;
    double clock = 1000.0;
    // Declared before the members, so that the rooms are destroyed while the users they refer to
    // still exist.
    std::vector<std::unique_ptr<User>> users;
    std::vector<std::unique_ptr<Member>> members;
    std::vector<Lobby*> peers;
};

}  // namespace lobbyfake
