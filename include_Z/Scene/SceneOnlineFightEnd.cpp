// The online end of fight (SCENE_ONLINE_FIGHT_END): the finished fight keeps running behind a
// darkened screen while the match's online side is settled through the online manager (the
// rollback session closed, a ranked result posted or an unranked room's task ended, an invite
// followed, a disconnect shown); then the rematch menu follows, at once or once the players
// press a button (OnlineEndOfFight decides which).
//
// The state's own memory lives in this file: one scene runs it at a time and its entry resets it.
#include <string>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Modes/OnlineEndOfFight.h"
#include "include_Z/Scene/Scene.h"
#include "system/GameOptions.h"
#include "system/Network/SocialLobbyHelper_STEAM.h"
#include "system/ShellReplayHooks.h"
#include "system/ShellRollbackHooks.h"
#include "system/ZOutput.h"
#include "ui/views/manager/UIMessageData.h"

#include "morvane/poison_clock.h"

namespace {

bool AnyButtonPressed(const ZInput* inputs) {
    if (inputs == nullptr) {
        return false;
    }
    for (int side = 0; side < 2; ++side) {
        for (int button = 0; button < ZInput::kNumButtons; ++button) {
            if (inputs[side].GetButton(button) == ZInput::kPressed) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

void Scene::OnlineFightEnd_Update(bool /*runFrame*/, ZInput* inputs) {
    NetworkManager& net = mNetworkManager;
    if (mStateJustEntered) {
        mFightEndMenus.onlineEnd.Reset();
        if (ShellReplayHooks::Get().AreReplaysEnabled() &&
            (mFightType == FIGHT_TYPE_LOCAL_VERSUS || IsOnlineFight())) {
            // The match end wrote this fight's replay (SettleMatchEndWrites).
            ZOutputFunc("SHOULD SAVE REPLAY HERE, ONLINE!\n");
        }
        const bool kept = mKeptOutcomeSet;
        if (kept) {
            // A rollback marked the match as disconnected after it had been decided.
            mFight.mRoundResult = mKeptMatchOutcome;
            mKeptOutcomeSet = false;
            mKeptMatchOutcome = 0;
        }
        OnlineEndOfFight::EntryFacts facts;
        facts.syncTest = ShellRollbackHooks::Get().GGPOSyncTest();
        facts.online = IsOnlineFight();
        facts.invite = mAcceptingInvite;
        facts.outcome = mFight.mRoundResult;
        facts.keptOutcome = kept;
        facts.matchKind = net.mMatchKind;
        facts.rematch = EndOfFightRematch();
        facts.timerTicks = mFight.mTimerTicksRun;
        const OnlineEndOfFight::EntryPlan plan = OnlineEndOfFight::Enter(facts);
        ZOutputFunc("Online end of fight: outcome %d, match kind %d, rematch %d\n", facts.outcome,
                    facts.matchKind, facts.rematch ? 1 : 0);
        if (plan.closeSession) {
            ShellRollbackHooks::Get().RequestGGPOShutdown();
        }
        if (plan.followInvite) {
            net.DoEoFAcceptedInvite(plan.inviteRanked);
        }
        if (plan.showDisconnect) {
            net.DoEoFDisconnected(plan.disconnectRanked);
        }
        if (plan.endUnranked) {
            net.DoEoFUnranked();
        }
        if (plan.submitWinner != OnlineEndOfFight::kNoPost) {
            net.SubmitRankedTrueSkill(plan.submitWinner);
        }
        if (plan.next == OnlineEndOfFight::Next::ExitToMenu) {
            SetSceneState(SCENE_EXIT_TO_MM, true);
        } else if (plan.next == OnlineEndOfFight::Next::RematchMenu) {
            EnterOnlineRematchMenu();
        }
        return;
    }

    KeepFinishedFightRunning(inputs);
    OnlineEndOfFight::FrameFacts facts;
    facts.ranked = net.mMatchKind == OnlineEndOfFight::kMatchRanked;
    facts.waitingForScorePost = net.WaitingForScorePost();
    facts.invite = mAcceptingInvite;
    facts.inLobby = IsInLobby();
    facts.buttonPressed = AnyButtonPressed(inputs);
    SocialLobbyHelper_STEAM* lobby = net.GetSocialLobbyHelper();
    facts.lobbyPair =
        NumInLobby() == 2 && lobby != nullptr && lobby->GetCurrentOpponent() != nullptr;
    if (facts.ranked) {
        ZOutputFunc("Ranked game!\n");
        ZOutputFunc("Ranked testing for restart...\n");
        ZOutputFunc(facts.waitingForScorePost ? "Ranked YES waiting for score post!\n"
                                              : "Ranked NOT waiting for score post, moving on.\n");
    }
    const OnlineEndOfFight::FramePlan plan = mFightEndMenus.onlineEnd.Frame(facts);
    if (plan.sendPrompt) {
        const int32_t noScores = 3;
        mUI.SendMsgToView("HUD", MakeUIMessage<UIMSG_SCORE_STATUS>(noScores), false);
        if (facts.invite) {
            ZOutputFunc("We got an Invite, just freakin' exit the match already!\n");
        }
    }
    if (plan.bothToLobby) {
        // The rematch menu takes both as made, a lobby restart.
        for (const char* key : {"OPT_STR_RESTARTCHOICE0", "OPT_STR_RESTARTCHOICE1"}) {
            GameOptions::Set(&mGameOptions, key, "ToLobby");
        }
    }
    if (plan.moveOn) {
        EnterOnlineRematchMenu();
    }
}

void Scene::EnterOnlineRematchMenu() {
    SetSceneState(SCENE_QUICK_RESTART, true);
    GameOptions::Set(&mGameOptions, "OPT_STR_RESTARTACTION", "EndGame");
    mFightEndMenuValues = {{-1, -1}};
    mFightEndMenuFlags = {{false, false}};
    SocialLobbyHelper_STEAM* lobby = mNetworkManager.GetSocialLobbyHelper();
    const bool watching = mNetworkManager.mMatchKind == NetworkManager::MATCH_LOBBY &&
                          lobby != nullptr && lobby->IsSpectating();
    if (!watching) {
        const std::string command = "quickrestart";
        mUI.SendMsgToView("HUD", MakeUIMessage<UIMSG_COMMAND>(command), true);
    }
}
