/*
 * Carries the online manager's requests into the scene and the peer link. UI requests are packed
 * into typed messages and handed to the scene's mUI, while the state switch, the options and the
 * invite go to the scene itself. The PeerLink methods bypass the scene and work on the one shared
 * theRCS2, so Init, status updates and HangUp all act on the same link. The object keeps no state
 * beyond the scene pointer, which it uses unchecked, so the scene must outlive it.
 */
#include "include_Z/Scene/SceneOnlineHooks.h"

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Scene/Scene.h"
#include "system/ZOutput.h"
#include "ui/views/UIListEntries.h"
#include "ui/views/manager/RemoteCharSelect2.h"
#include "ui/views/manager/UIMessageData.h"

#include "morvane/poison_clock.h"

namespace {

// A text message of one of the online manager's text ids.
UIMessage TextMessage(int id, const std::string& text) {
    // The message type is a template argument, so a run-time id has to be matched case by case. An
    // id outside the three listed is still sent, as UIMSG_STATUS_TEXT.
    switch (id) {
        case UIMSG_ANIMATE:
            return MakeUIMessage<UIMSG_ANIMATE>(text);
        case UIMSG_LOADING_DONE:
            return MakeUIMessage<UIMSG_LOADING_DONE>(text);
        case UIMSG_COMMAND:
            return MakeUIMessage<UIMSG_COMMAND>(text);
        default:
            return MakeUIMessage<UIMSG_STATUS_TEXT>(text);
    }
}

}  // namespace

void SceneOnlineHooks::AddView(const char* view) {
    mScene->mUI.AddView(std::string(view));
}

void SceneOnlineHooks::SendText(const char* view, int id, const std::string& text) {
    const UIMessage message = TextMessage(id, text);
    // A null view means no particular view: the message goes through SendMsg, which takes no view
    // name.
    if (view == nullptr) {
        mScene->mUI.SendMsg(message);
    } else {
        mScene->mUI.SendMsgToView(view, message, false);
    }
}

void SceneOnlineHooks::SetLabel(const char* view, const std::string& label,
                                const std::string& text) {
    const UIMessagePair pair{label, text};
    const UIMessage message = MakeUIMessage<UIMSG_SET_LABEL>(pair);
    if (view == nullptr) {
        mScene->mUI.SendMsg(message);
    } else {
        mScene->mUI.SendMsgToView(view, message, false);
    }
}

void SceneOnlineHooks::SendOptionCode(const char* view, int code, int value) {
    const UILobbyUpdate update{code, value};
    mScene->mUI.SendMsgToView(view, MakeUIMessage<UIMSG_LOBBY_UPDATE>(update), false);
}

void SceneOnlineHooks::SendScoreState(int state) {
    // The payload is an int32_t, the same type Scene::OnlineFightEnd_Update sends with this
    // message.
    const int32_t value = state;
    mScene->mUI.SendMsgToView("HUD", MakeUIMessage<UIMSG_SCORE_STATUS>(value), false);
}

void SceneOnlineHooks::ShowRoomList(const std::vector<RoomEntry>& rooms) {
    // The room's index in the search is its sort position: joining asks for it by that.
    UIListEntries rows;
    for (const RoomEntry& room : rooms) {
        ZOutputFunc("Room list entry %d: %s\n", room.index, room.name.c_str());
        UIListEntry row;
        row.name = room.name;
        row.userId = room.userId;
        row.rank = room.index;
        row.columns = room.columns;
        rows.entries.push_back(std::move(row));
    }
    // Sent for an empty search too, with no entries.
    mScene->mUI.SendMsgToView("RoomList", MakeUIMessage<UIMSG_ROOM_ENTRIES>(rows), true);
}

void SceneOnlineHooks::ScheduleRemoveView(int count, bool reinit) {
    mScene->mUI.ScheduleRemoveView(count, reinit);
}

int SceneOnlineHooks::NumHandlersFromTopToTarget(const char* view) {
    return mScene->mUI.NumHandlersFromTopToTarget(view);
}

void SceneOnlineHooks::EnterOnlineCharacterSelect(bool /*resetEndOfMatchChoices*/) {
    // The scene keeps no end-of-match choices between matches: nothing to reset.
    Scene::SetSkipCharacterSelectLoadingAssetsThisTime(false);
    mScene->SetSceneState(Scene::SCENE_CHAR_SELECT, true);
    // Set after the state change, so the fight type is online on return whatever SetSceneState
    // did.
    mScene->mFightType = Scene::FIGHT_TYPE_ONLINE;
}

void SceneOnlineHooks::ForgetHasInvite() {
    mScene->ForgetHasInvite();
}

// Hands out the scene's own options, not a copy, so the caller's writes take effect there.
OptionsContainer* SceneOnlineHooks::GameOptions() {
    return &mScene->mGameOptions;
}

void SceneOnlineHooks::SetFightRandomSeed(int seed) {
    SlotOpChain::SetCurrentRandomSeed(seed);
}

void SceneOnlineHooks::PeerLinkInit(uint64_t opponent, bool iAmPlayer1) {
    theRCS2.Init(CSteamID(opponent), iAmPlayer1);
}

void SceneOnlineHooks::PeerLinkHangUp(bool skipKillPackets) {
    theRCS2.HangUp(skipKillPackets, true);
}

void SceneOnlineHooks::PeerLinkSendStatus(uint8_t status) {
    // Starts from a fresh SyncData each time, so fields other than status are not carried over
    // from an earlier call.
    RemoteCharSelect2::SyncData mine;
    mine.status = status;
    theRCS2.UpdateMyState(mine);
}

bool SceneOnlineHooks::PeerLinkConnected() {
    return theRCS2.IsConnected();
}

bool SceneOnlineHooks::PeerLinkKilled() {
    // Read from the hang-up flag, not derived as the opposite of PeerLinkConnected.
    return theRCS2.mHungUp;
}

uint8_t SceneOnlineHooks::PeerLinkTheirStatus() {
    return theRCS2.TheirStatus();
}

bool SceneOnlineHooks::PeerLinkDelivered() {
    return theRCS2.MyStateDelivered();
}
