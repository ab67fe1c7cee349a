// The option screen's side of the leaderboard and room lists: requests and updates to the
// leaderboard screen, the platform's profile and achievements pages, joining a room through the
// online family, and which side of an online match this machine is.
#include "system/SystemHelper.h"
#include "system/ZOutput.h"
#include "ui/views/UIOptionsHandler.h"
#include "ui/views/manager/OnlineQueries.h"
#include "ui/views/manager/PlatformQueries.h"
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
    mPlatform.OpenUserProfile(userId);
}

void UIOptionsHandler::JoinRoom(int index) {
    if (!mOnline.JoinListedRoom(index)) {
        ZOutputFunc("Room list: joining room %d was refused\n", index);
    }
}

bool UIOptionsHandler::HostsRoom() const {
    return mOnline.HostsOnlineRoom();
}

int UIOptionsHandler::PlayersInLobby() const {
    return NumInLobby();
}

bool UIOptionsHandler::OpenAchievementsOverlay() {
    return mPlatform.OpenAchievementsOverlay();
}
