#include "ui/views/manager/OnlineQueries.h"

#include "ui/views/manager/LobbyBrowserServices.h"
#include "ui/views/manager/LobbyNoServices.h"
#include "ui/views/manager/OnlineScreenPorts.h"

namespace {

class NoOnlineAnswers final : public OnlineQueries {};

}  // namespace

LobbyRoomServices& OnlineQueries::LobbyServices() {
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

NetworkManager* OnlineQueries::OnlineManager() {
    return nullptr;
}

OnlineScreenPorts& OnlineQueries::OnlineScreens() {
    return OnlineScreenPorts::None();
}

LobbyBrowserServices& OnlineQueries::LobbyBrowser() {
    return LobbyBrowserServices::None();
}

OnlineQueries& OnlineQueries::None() {
    static NoOnlineAnswers none;
    return none;
}
