// The rematch menu after a match (local versus, online, quick match, practice and the other
// fights whose end leads to SCENE_QUICK_RESTART): the finished fight keeps running behind the
// end-of-fight menu ("QuickRestart", "LobbyRestart" for a lobby pair, "TrainingRestart" after a
// trial); each player's menu writes a choice word into the game options; once both are chosen
// and the menu has closed, the picture and music fade out over 64 frames and the agreed result
// is carried out: the same match again (a random stage draws a new one), the character select,
// the replay, the lobby or the main menu.
//
// Online, each side's menu chooses for its own player only: the choice travels to the opponent
// in this side's peer-link record (its end-of-fight byte, with player 1's new random stage), and
// the opponent's arrives in theirs and is written into the opponent's choice word, so both sides
// resolve the same pair. A link that goes quiet sends both players to the main menu; a silent
// opponent runs out the end-of-fight timer (45 s ranked, 90 s otherwise).
//
// The menu's state lives in this file rather than in the scene: only one scene runs the state at
// a time, and the entry frame resets it. The choices are mirrored into the scene's end-of-fight
// menu values, which other code reads as the players' cursors.
#include <algorithm>
#include <array>
#include <string>

#include "include_Z/Character/ZInput.h"
#include "include_Z/Controls/ControllerAssignment.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Modes/AchieveTrophyManager.h"
#include "include_Z/Modes/EndOfFightChoices.h"
#include "include_Z/Modes/LobbyMatchStats.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Scene/SceneRandomPicks.h"
#include "include_Z/Scene/TeamOrderCarry.h"
#include "include_Z/Sound/SoundEffect.h"
#include "render/Color32BGRA.h"
#include "render/DebugDraw.h"
#include "render/Renderer.h"
#include "render/TiledSpriteRenderList_struct.h"
#include "system/DJB2Hash.h"
#include "system/GameOptions.h"
#include "system/Network/SocialLobbyHelper_STEAM.h"
#include "system/SaveData.h"
#include "system/ShellRollbackHooks.h"
#include "system/ShellSceneHooks.h"
#include "system/ZOutput.h"
#include "ui/views/manager/RemoteCharSelect2.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/VantorelleUI.h"

#include "morvane/poison_clock.h"

namespace {

constexpr float kFadeStep = 1.0f / 60.0f;
constexpr float kFadeDone = 1.05f;
constexpr float kFadeMost = 1.1f;
// Longer than a menu column's closing animation.
constexpr int kMenuCloseFrames = 12;
// As many as the match loader makes.
constexpr int kQuickRestartRenderListSprites = 240;
// Frames an online player has to choose.
constexpr int kRankedChoiceFrames = 2700;
constexpr int kChoiceFrames = 5400;
// The end-of-match menus a match may have opened (EndOfFightChoices::RestartMenu).
constexpr const char* kRestartMenus[] = {"QuickRestart", "LobbyRestart", "TrainingRestart"};

std::string ChoiceKey(int player) {
    return "OPT_STR_RESTARTCHOICE" + std::to_string(player);
}

// Tournament rules in local versus: a gamepad the controller assignment gave a player has been
// unplugged.
bool TournamentPadLost(const Scene& scene) {
    if (scene.mFightType != Scene::FIGHT_TYPE_LOCAL_VERSUS || !scene.mTournamentMode ||
        scene.mSceneState != Scene::SCENE_QUICK_RESTART) {
        return false;
    }
    const ControllerAssignment& assignment = ControllerAssignment::Get();
    for (int side = 0; side < 2; ++side) {
        if (assignment.PadOnSide(side) &&
            !ShellSceneHooks::Get().GamepadConnected(assignment.PlayerPadNum(side))) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool Scene::TakeLeaveLobbyAfterMatch() {
    EndOfFightChoices& choices = mFightEndMenus.quickRestart.choices;
    if (!choices.AnyChose(EndOfFightChoices::kToMain)) {
        return false;
    }
    choices.mCursor = {{EndOfFightChoices::kNone, EndOfFightChoices::kNone}};
    return true;
}

void Scene::QuickRestart_Update(bool /*runFrame*/, ZInput* inputs) {
    OptionsContainer* options = &mGameOptions;
    const auto text = [options](const std::string& key) {
        return GameOptions::GetAsString(*options, key, "");
    };
    const bool trials = mFightType == FIGHT_TYPE_TRIALS;

    if (mStateJustEntered) {
        mFightEndMenus.quickRestart = SceneFightEndMenus::QuickRestart();
        if (mFightType == FIGHT_TYPE_LOCAL_VERSUS && !mReplays.IsReplayPlayback() &&
            mReplays.GetAutoInputRecordIndex() >= 0) {
            // The match end already wrote this fight's replay (SettleMatchEndWrites).
            ZOutputFunc("QuickRestart: this match's replay is saved\n");
        }
        if (IsOnlineFight()) {
            // Nothing chosen yet, as the opponent reads it.
            theRCS2.UpdateMyState(RemoteCharSelect2::SyncData());
            if (OnlinePlayerNumber() == 0 && mWorlds.mRandomWorld) {
                // Player 1 draws the next random stage and sends it with its choice.
                mWorlds.PickRandomWorld(&SceneRandomPicks::GetGlobalRNGForOfflineThings(), false);
            }
            mFightEndMenus.quickRestart.timerFrames =
                mNetworkManager.mMatchKind == NetworkManager::MATCH_RANKED ? kRankedChoiceFrames
                                                                           : kChoiceFrames;
            mUI.SendMsgToView("Global", MakeUIMessage<UIMSG_TIMER>(UITimerMessage{"TimerEOF", 0}),
                              false);
            if (mFight.mRoundResult != 7) {
                mUI.SendMsgToView("Global",
                                  MakeUIMessage<UIMSG_TIMER>(UITimerMessage{
                                      "TimerEOF", mFightEndMenus.quickRestart.timerFrames}),
                                  false);
            }
        }
    }
    const bool online = IsOnlineFight();

    // Leaving was asked for elsewhere: both players go to the main menu.
    if (!mUI.IsHandlerInStack("GameOptionsPause") && !mFightEndMenus.quickRestart.shortcutDone) {
        bool leave = mAcceptingInvite || mFight.mRoundResult == 7 || mReplays.IsReplayPlayback();
        // The fight's leave answer is taken too: left standing, the main menu would read it as
        // the answer of its own exit question and end the program.
        for (const char* key : {"OPT_STR_LEADEROARDSQUIT_NO_SAVE",
                                "OPT_STR_ACHIEVEMENTSQUIT_NO_SAVE", "OPT_STR_EXITGAME_NO_SAVE"}) {
            if (text(key) == "Yes") {
                GameOptions::Set(options, key, "No");
                leave = true;
            }
        }
        if (leave) {
            mFightEndMenus.quickRestart.shortcutDone = true;
            GameOptions::Set(options, "OPT_STR_RESTARTACTION", "inrestartmenu");
            std::array<bool, 2> open{};
            for (size_t p = 0; p < 2; ++p) {
                open[p] = !mFightEndMenus.quickRestart.choices.mMade[p] ||
                          text(ChoiceKey(static_cast<int>(p))) == "Reopened";
            }
            // Players of a lobby go back to it; everybody else to the main menu.
            SocialLobbyHelper_STEAM* lobby = mNetworkManager.GetSocialLobbyHelper();
            const EndOfFightChoices::Shortcut shortcut = EndOfFightChoices::QuitShortcut(
                open, NumInLobby(), lobby != nullptr && lobby->GetCurrentOpponent() != nullptr,
                IsQuarters());
            if (shortcut.bothToLobby) {
                mFightEndMenus.quickRestart.choices.ForceLobbyRestart();
            }
            for (int p = 0; p < 2; ++p) {
                if (!shortcut.words[static_cast<size_t>(p)].empty()) {
                    GameOptions::Set(options, ChoiceKey(p), shortcut.words[static_cast<size_t>(p)]);
                }
            }
            return;
        }
    }

    if (text("OPT_STR_RESTARTACTION") == "EndGame") {
        if (mUI.IsHandlerInStack("GameOptionsPause")) {
            return;
        }
        GameOptions::Set(options, "OPT_STR_RESTARTACTION", "inrestartmenu");
        SocialLobbyHelper_STEAM* lobby = mNetworkManager.GetSocialLobbyHelper();
        const std::string menuView = EndOfFightChoices::RestartMenu(
            trials, mInLobby ? NumInLobby() : 0,
            lobby != nullptr && lobby->GetCurrentOpponent() != nullptr, IsQuarters());
        if (!menuView.empty()) {
            if (!mUI.IsHandlerInStack(menuView)) {
                mUI.AddView(menuView);
            }
            return;
        }
        // A lobby of more than the pair: nobody is asked, everyone goes back to the lobby for
        // its next match (a spectator has no menu to answer).
        mFightEndMenus.quickRestart.choices.ForceLobbyRestart();
    }

    if (!mStateJustEntered && mFight.mRoundResult != 0) {
        Fight_Update(true, inputs);
    }

    if (online && !mFightEndMenus.quickRestart.settled) {
        if (mFightEndMenus.quickRestart.timerFrames <= 0) {
            if (mFightEndMenus.quickRestart.needSendTimerMessage) {
                mFightEndMenus.quickRestart.needSendTimerMessage = false;
                mUI.SendMsg(MakeUIMessage<UIMSG_REMOTE_CHOICE>(std::string("EOFTimeUp")));
                // The menu engine settles nothing itself: whoever has not chosen leaves.
                for (int p = 0; p < 2; ++p) {
                    if (!mFightEndMenus.quickRestart.choices.mMade[static_cast<size_t>(p)]) {
                        GameOptions::Set(options, ChoiceKey(p), "ToMain");
                    }
                }
            }
        } else if (!IsCurrentFrameSkipped()) {
            --mFightEndMenus.quickRestart.timerFrames;
        }
    }

    if (!mFightEndMenus.quickRestart.settled) {
        EndOfFightChoices::Facts facts;
        facts.eachPlayerChooses = mFightType == FIGHT_TYPE_LOCAL_VERSUS || online;
        facts.tournamentPadLost = TournamentPadLost(*this);
        for (int p = 0; p < 2; ++p) {
            // Both sent back to the lobby need no word from the other side: the peer link may
            // already be gone (a spectator never had one), and a link found down would turn
            // both choices into leaving for the main menu.
            const bool lobbyRestart = mFightEndMenus.quickRestart.choices.mLobbyRestart &&
                                      mFightEndMenus.quickRestart.choices.BothMade();
            const EndOfFightChoices::Effects effects =
                mFightEndMenus.quickRestart.choices.Take(p, text(ChoiceKey(p)), facts);
            if (effects.saveReplay) {
                mReplays.SaveInputRecordToNextReplay();
            }
            if (online && !mAcceptingInvite && mFight.mRoundResult != 7 && !lobbyRestart) {
                ExchangeChoiceOverPeerLink(p);
            }
        }
        mFightEndMenuValues = mFightEndMenus.quickRestart.choices.mCursor;
        mFightEndMenuFlags = mFightEndMenus.quickRestart.choices.mMade;
        if (!mFightEndMenus.quickRestart.choices.BothMade()) {
            return;
        }
        mFightEndMenus.quickRestart.settled = true;
        for (int p = 0; p < 2; ++p) {
            GameOptions::Set(options, ChoiceKey(p), "Chosen");
        }
        const std::string command = "endmatchchoicemade";
        for (const char* view : kRestartMenus) {
            mUI.SendMsgToView(view, MakeUIMessage<UIMSG_COMMAND>(command), true);
        }
        mUI.SendMsgToView("HUD", MakeUIMessage<UIMSG_COMMAND>(command), true);
        if (online) {
            mUI.SendMsgToView("Global", MakeUIMessage<UIMSG_TIMER>(UITimerMessage{"TimerEOF", 0}),
                              false);
            RecordStats();
        }
    }
    // The option menu stays up after its players have chosen: once its columns have played
    // their closing animations it is taken down, and the fade runs over the fight alone.
    if (mFightEndMenus.quickRestart.closingFrames < kMenuCloseFrames) {
        ++mFightEndMenus.quickRestart.closingFrames;
        return;
    }
    for (const char* view : kRestartMenus) {
        if (mUI.IsHandlerInStack(view)) {
            mUI.RemoveView(view);
        }
    }
    for (const char* view :
         {"GameOptionsPause", "QuickRestart", "LobbyRestart", "TrainingRestart"}) {
        if (mUI.IsHandlerInStack(view)) {
            return;
        }
    }

    // The closing fade; QuickRestart_Render draws the wipe.
    const bool randomStage = mWorlds.mRandomWorld;
    mFightEndMenus.quickRestart.keepMusic =
        mFightEndMenus.quickRestart.choices.KeepsMusic(randomStage);
    const float volume = mFightEndMenus.quickRestart.keepMusic
                             ? 1.0f - 0.5f * mFightEndMenus.quickRestart.fade
                             : 1.0f - mFightEndMenus.quickRestart.fade;
    SoundEffect::SetMusicVolume(std::clamp(volume, 0.0f, 1.0f));
    SoundEffect::StopAllLocalSFX();
    if (mFightEndMenus.quickRestart.fade < kFadeDone) {
        mFightEndMenus.quickRestart.fade =
            std::min(mFightEndMenus.quickRestart.fade + kFadeStep, kFadeMost);
        return;
    }

    const EndOfFightChoices::Result result = mFightEndMenus.quickRestart.choices.Resolve();
    const bool toMain = mFightEndMenus.quickRestart.choices.AnyChose(EndOfFightChoices::kToMain);
    mFightEndMenus.rematch = result.rematch;
    ZOutputFunc("QuickRestart: choices %d and %d give %s\n",
                mFightEndMenus.quickRestart.choices.mCursor[0],
                mFightEndMenus.quickRestart.choices.mCursor[1],
                EndOfFightChoices::EoFChoiceNumToString(result.result).c_str());

    // What every result does: the match's own fields back to a new match's.
    mFight.mRoundResult = 0;
    mFight.mNextRoundEndValue = 0;
    mFight.mForcedRoundResult = 0;
    mKeptMatchOutcome = 0;
    mKeptOutcomeSet = false;
    mFight.mRoundsWon = {{0, 0}};
    mFight.mRoundNumber = 0;
    mFight.mPerfect = {{true, true}};
    mFight.mFightEndFlags = {{false, false}};
    mFight.mMatchState = 0;
    mFight.mMatchStateFrames = 0.0f;
    clearSaveStates();
    AchieveTrophyManager::SetSaveVars();
    theSaveData.Save();
    mUI.RemoveView("GameOptionsPause");
    mTrainingOverlays.mCurrAttackData = AttackDataSides();
    mTrainingOverlays.mOldAttackData = AttackDataSides();
    SoundEffect::SetMusicVolume(1.0f);

    // Screens from the top down to and including the HUD.
    const auto screensThroughHud = [this]() {
        const int above = mUI.NumHandlersFromTopToTarget("HUD");
        return above < 0 ? 1 : above + 1;
    };

    if (online && (toMain || result.result == EndOfFightChoices::kToLobby)) {
        // Leaving the match ends the online task, the link and the session; a lobby's task goes
        // on while the lobby has members.
        if (toMain || NumInLobby() == 0) {
            mNetworkManager.SetShutdownRequest(true, 0, false);
        }
        ZOutputFunc(toMain ? "HangUp call from: Scene Disconnect 2\n"
                           : "HangUp call from: Scene Disconnect 3\n");
        theRCS2.HangUp(false, true);
        ShellRollbackHooks::Get().RequestGGPOShutdown();
    } else if (online && result.result != EndOfFightChoices::kAgain) {
        ShellRollbackHooks::Get().RequestGGPOShutdown();
    }
    if (toMain || result.result == EndOfFightChoices::kToLobby) {
        // Straight to the main menu (a lobby's screen stays on top of it): the menu screen lies
        // under the fight's screens.
        mTrainingModeOptions.trainingActive = false;
        mTrainingModeOptions.sparringMode = false;
        mHud.sceneLoaded = false;
        // An online match leaves its search and lobby screens under the fight's: going to the
        // main menu takes them too, or the one on top of the menu would be shown again.
        const int aboveMenu = mUI.NumHandlersFromTopToTarget("MainMenu");
        const int throughHud = screensThroughHud();
        mUI.ScheduleRemoveView(toMain && aboveMenu > throughHud ? aboveMenu : throughHud, true);
        mUI.DeferredMsgToView<UIMSG_TIMER>("Global", UITimerMessage{"TimerEOF", 0}, false);
        mUI.DeferredMsgToView<UIMSG_TIMER>("Global", UITimerMessage{"TimerCharSelect", 0}, false);
        SoundEffect::StopMusic();
        SetSceneState(toMain ? SCENE_EXIT_TO_MM : SCENE_MAIN_MENU, true);
        return;
    }
    switch (result.result) {
        case EndOfFightChoices::kChangeCharacter:
            TeamOrderCarry::CopyRoundStartPlayerOrderToCharSelect(this);
            mHud.sceneLoaded = false;
            mUI.ScheduleRemoveView(screensThroughHud(), false);
            SoundEffect::StopMusic();
            SetSceneState(SCENE_CHAR_SELECT, true);
            return;
        case EndOfFightChoices::kPlayRecording:
            // The match just played, not the developer's numbered prompt.
            mReplays.WatchLastReplay();
            mHud.sceneLoaded = false;
            mUI.ScheduleRemoveView(1, false);
            SoundEffect::StopMusic();
            SetSceneState(SCENE_LOADING_REPLAY, true);
            return;
        default:
            break;
    }

    // The same match again.
    if (online) {
        ZOutputFunc("Done Sending Packets!\n");
        theRCS2.DoneSending();
    }
    mAnnouncer.PlayMenuAnnouncerSFX(DJB2Hash("Announcer", 5381), DJB2Hash("MatchAgain", 5381), 128);
    mUI.SendMsgToView("HUD", MakeUIMessage<UIMSG_CLEAR_WIN_DISPLAY>(), true);
    if (mFightType == FIGHT_TYPE_LOCAL_VERSUS || online) {
        mReplays.StartInputRecording();
    }
    if (!IsOnlineSpectating()) {
        AchieveTrophyManager::UnlockTrophy(3);
    }
    if (randomStage) {
        if (online) {
            // Both sides fight on the stage player 1 drew when the menu opened.
            AchieveTrophyManager::CheckWorldSelection(mWorlds.GetWorldIndex(), &mWorlds.mWorldList);
        } else {
            mWorlds.PickRandomWorld(nullptr, true);
        }
        mWorlds.LoadWorld(true);
        if (Renderer::Get() != nullptr) {
            mSpriteRenderList = std::make_unique<TiledSpriteRenderList_struct>(
                kQuickRestartRenderListSprites, nullptr);
        }
    } else if (mWorlds.mWorld != nullptr) {
        mFightEndMenus.quickRestart.keepMusic = true;
    }
    if (!result.rematch) {
        mFight.mMatchWinnerFlags = {{false, false}};
    }
    MATCH_STATE_LENGTHS[3] = mDownsFight || mRoundsToWin <= 1 ? 130 : 85;
    mZSpriteList.clear();
    RestartPlayers(false, inputs, true);
    mComputer.StartAIForRound(true);
    if (!mFightEndMenus.quickRestart.keepMusic) {
        SoundEffect::StopMusic();
    }
    SetSceneState(SCENE_FIGHT, false);
    if (online || ShellRollbackHooks::Get().GGPOSyncTest()) {
        // The session seeds the fight and takes the replay's seeds itself.
        ShellRollbackHooks::Get().PrepareGGPOMatch();
    } else {
        mReplays.CaptureInputRecordingRandomSeeds();
    }
}

bool Scene::EndOfFightRematch() const {
    return mFightEndMenus.rematch;
}

bool Scene::IsRankedBlindPick() const {
    return IsOnlineFight() &&
           mNetworkManager.Matchmaking().GetMatchmakingMode() == MATCHMAKING_MODE_RANKED &&
           !EndOfFightRematch();
}

int Scene::OnlinePlayerNumber() const {
    return mNetworkManager.mConnection.iAmPlayer2 ? 1 : 0;
}

void Scene::ExchangeChoiceOverPeerLink(int player) {
    const bool down = !theRCS2.mFirstPacketReceived || !theRCS2.mLinkLive;
    if (down) {
        if (!theRCS2.mHungUp) {
            ZOutputFunc("HangUp call from: Scene Disconnect 1\n");
            theRCS2.HangUp(false, true);
        }
        if (mFightEndMenus.quickRestart.needSendMessage) {
            mFightEndMenus.quickRestart.needSendMessage = false;
            const std::string word = NumInLobby() > 0 ? "ToLobby" : "ToMain";
            mUI.SendMsg(MakeUIMessage<UIMSG_REMOTE_CHOICE>(word));
        }
    }
    const int me = OnlinePlayerNumber();
    const bool randomStage = mWorlds.mRandomWorld;
    if (player == me) {
        RemoteCharSelect2::SyncData mine;
        mine.eofChoice = static_cast<int8_t>(
            mFightEndMenus.quickRestart.choices.mCursor[static_cast<size_t>(player)]);
        if (me == 0 && randomStage) {
            mine.worldIndex = mWorlds.GetWorldIndex();
        }
        if (!down) {
            theRCS2.UpdateMyState(mine);
        }
        return;
    }
    if (down) {
        mFightEndMenus.quickRestart.choices.Force(0, EndOfFightChoices::kToMain);
        mFightEndMenus.quickRestart.choices.Force(1, EndOfFightChoices::kToMain);
        return;
    }
    RemoteCharSelect2::SyncData theirs;
    theRCS2.GetRemoteState(&theirs);
    if (me == 1 && randomStage && theirs.worldIndex >= 0 && mWorlds.GetWorldListSize() > 0) {
        mWorlds.SetWorldIndex(std::min(theirs.worldIndex, mWorlds.GetWorldListSize() - 1));
    }
    ZOutputFunc("From Them, we Got %d and stage %d \n", theirs.eofChoice, theirs.worldIndex);
    if (mFightEndMenus.quickRestart.needSendMessage &&
        theirs.eofChoice != EndOfFightChoices::kNone) {
        mFightEndMenus.quickRestart.needSendMessage = false;
        const std::string word = EndOfFightChoices::EoFChoiceNumToString(theirs.eofChoice);
        mUI.SendMsg(MakeUIMessage<UIMSG_REMOTE_CHOICE>(word));
        // The menu shows it; the choice itself is taken from the opponent's choice word.
        GameOptions::Set(&mGameOptions, ChoiceKey(player), word);
    }
}

void Scene::RecordStats() {
    if (mFightEndMenus.quickRestart.statsRecorded) {
        return;
    }
    mFightEndMenus.quickRestart.statsRecorded = true;
    LobbyMatchStats::Match match;
    match.outcome = mFight.mRoundResult;
    match.playerNumber = OnlinePlayerNumber();
    match.spectating = IsOnlineSpectating();
    match.onlineFight = IsOnlineFight();
    match.matchmakingMode = mNetworkManager.Matchmaking().GetMatchmakingMode();
    if (LobbyMatchStats::Record(mNetworkManager.GetSocialLobbyHelper(), match)) {
        ZOutputFunc("Lobby statistics of this match recorded\n");
    }
}

void Scene::QuickRestart_Render() {
    Fight_Render();
    if (mFightEndMenus.quickRestart.settled && mFightEndMenus.quickRestart.fade > 0.0f) {
        DebugDraw::DrawScreenFade(mFightEndMenus.quickRestart.fade + kFadeStep,
                                  Color32BGRA(0, 0, 0, 255), 1);
    }
    DebugDraw::UpdateRenderables(mCameras[0].get());
}
