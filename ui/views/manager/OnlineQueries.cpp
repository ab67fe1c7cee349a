/*
 * Supplies the neutral answers, handing out the shared no-service objects of the other classes
 * where a reference is due and null or empty values elsewhere.
 */
#include "ui/views/manager/OnlineQueries.h"

#include "ui/views/manager/LobbyBrowserServices.h"
#include "ui/views/manager/LobbyNoServices.h"
#include "ui/views/manager/OnlineScreenPorts.h"

namespace {

class NoOnlineAnswers final : public OnlineQueries {};

}  // namespace

LobbyRoomServices& OnlineQueries::LobbyServices() {
    // Built on the first call and kept until exit, so game options changed through it stay changed
    // for later callers.
    static LobbyNoServices none;
    return none;
}

void OnlineQueries::LoadAnnouncerVoices() {}

bool OnlineQueries::TakeLeaveLobbyAfterMatch() {
    return false;
}

bool OnlineQueries::SetSpectatedFight(LobbyHelper*) {
    return false;
}

OnlineScreenPorts& OnlineQueries::OnlineScreens() {
    return OnlineScreenPorts::None();
}

LobbyBrowserServices& OnlineQueries::LobbyBrowser() {
    return LobbyBrowserServices::None();
}

ScoreboardManager_STEAM* OnlineQueries::Scoreboards() {
    return nullptr;
}

ScoreboardOnline OnlineQueries::ScoreboardHooks() {
    return {};
}

bool OnlineQueries::JoinListedRoom(int) {
    return false;
}

// True even though OnlinePlayerNumber gives -1 here, so neither answer can be derived from the
// other.
bool OnlineQueries::HostsOnlineRoom() const {
    return true;
}

int OnlineQueries::OnlinePlayerNumber() const {
    return -1;
}

OnlineQueries& OnlineQueries::None() {
    static NoOnlineAnswers none;
    return none;
}
