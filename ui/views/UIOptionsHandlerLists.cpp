// The option screen's side of the leaderboard and room lists: requests and updates to the
// leaderboard screen, the platform's profile and achievements pages, joining a room through the
// online manager, and which side of an online match this machine is.
#include "platform/ISteamFriends.h"
#include "platform/steam_api.h"
#include "system/Network/NetworkManager.h"
#include "system/SystemHelper.h"
#include "system/ZOutput.h"
#include "ui/views/UIOptionsHandler.h"
#include "ui/views/manager/OnlineQueries.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIScreenContext.h"
#include "ui/views/manager/VantorelleUI.h"

void UIOptionsHandler::SendScoreboardRequest(const UIScoreboardRequest& request) {
    Context().UI().SendMsgToView("Scoreboard", MakeUIMessage<UIMSG_SCOREBOARDREQUEST>(request),
                                 true);
}

void UIOptionsHandler::SendScoreboardUpdate() {
    Context().UI().SendMsgToView("Scoreboard", MakeUIMessage<UIMSG_SCOREBOARD_UPDATE>(), true);
}

bool UIOptionsHandler::CanViewLeaderboards() const {
    return theSystemHelper.VerifyCanViewLeaderboards();
}

void UIOptionsHandler::OpenUserProfile(uint64_t userId) {
    if (ISteamFriends* friends = SteamFriends()) {
        friends->ActivateGameOverlayToUser("steamid", CSteamID(userId));
    }
}

void UIOptionsHandler::JoinRoom(int index) {
    NetworkManager* online = mOnline.OnlineManager();
    if (online == nullptr || !online->JoinRoom(index, false)) {
        ZOutputFunc("Room list: joining room %d was refused\n", index);
    }
}

bool UIOptionsHandler::HostsRoom() const {
    const NetworkManager* online = mOnline.OnlineManager();
    return online == nullptr || !online->mConnection.iAmPlayer2;
}

int UIOptionsHandler::PlayersInLobby() const {
    return NumInLobby();
}

bool UIOptionsHandler::OpenAchievementsOverlay() {
    ISteamFriends* friends = SteamFriends();
    if (friends == nullptr) {
        return false;
    }
    friends->ActivateGameOverlay("Achievements");
    return true;
}
