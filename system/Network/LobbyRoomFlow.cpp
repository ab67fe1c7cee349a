// LobbyRoom's lobby messages, countdown, pairing, ping confirmation, creation and invites, and
// leaving for a match and coming back.
#include <algorithm>
#include <cinttypes>

#include "platformd/log/RefusalLog.h"
#include "system/Network/LobbyChatMessage.h"
#include "system/Network/LobbyHelper.h"
#include "system/Network/LobbyInfo.h"
#include "system/Network/LobbyPingText.h"
#include "system/Network/LobbyRoom.h"
#include "system/Network/LobbyScreenMessages.h"
#include "system/Network/UserId.h"
#include "system/OptionsContainer.h"
#include "system/ZOutput.h"
#include "system/ZRNG.h"

namespace {

// Bounds the walks over mLobby.players; where mLobby.lobbySize sets a loop's length, it is cut to
// this first.
constexpr int kShown = LobbyOption::kShownSlots;

// Ties an option key to a field through a pointer to member, so SavePresets can write the table in
// one loop and another saved setting needs just another row.
struct Preset {
    const char* key;
    int32_t LobbyOption::*field;
};
constexpr Preset kPresets[] = {
    {"OPT_INT_LOBBY_OPTION_NAME", &LobbyOption::nameNumber},
    {"OPT_INT_LOBBY_OPTION_SKILL", &LobbyOption::skill},
    {"OPT_INT_LOBBY_OPTION_REGION", &LobbyOption::region},
    {"OPT_INT_LOBBY_OPTION_SIZE", &LobbyOption::lobbySize},
    {"OPT_INT_LOBBY_OPTION_PRIVATE_SIZE", &LobbyOption::privateSize},
    {"OPT_INT_LOBBY_OPTION_TYPE", &LobbyOption::lobbyType},
};

// Leading digits are enough: "12x" gives 12. Text with no number at its start, such as "" or "x",
// leaves `end` at the beginning and gives the fallback, as does a value outside int32_t where long
// is wider than 32 bits.
int32_t ParseOr(const std::string& text, int32_t fallback) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || value > INT32_MAX || value < INT32_MIN) {
        return fallback;
    }
    return static_cast<int32_t>(value);
}

}  // namespace

// ---- Messages

void LobbyRoom::SendHostMessage(uint32_t type) {
    // A member who does not host sends nothing and gets no error, so TimerFinished can call this
    // without checking the role itself.
    LobbyHelper* helper = Helper();
    if (helper == nullptr || !helper->IsHostOfLobby()) {
        return;
    }
    const auto bytes = LobbyScreenMessages::EncodeTypeOnly(type);
    helper->SendMessageToLobby(bytes.data(), static_cast<int>(bytes.size()));
}

// Drains the queue in one call. The helper is fetched again on each turn, because handling a
// message can end in BeginExit or other lobby work. HandleMessage sets `stop` when a start arrives
// and this player has no slot; what is still queued then waits for a later call.
void LobbyRoom::HandleLobbyMessages() {
    bool stop = false;
    while (!stop) {
        LobbyHelper* helper = Helper();
        if (helper == nullptr || !helper->HaveMessagesToRetrieve()) {
            return;
        }
        const LobbyChatMessage* message = helper->ReceiveMessage();
        if (message == nullptr) {
            return;
        }
        HandleMessage(*message, &stop);
    }
}

// Works in three steps: read the type, check that the sender may send it, then decode the full
// message for that type. State changes only after a successful decode; a message that fails a step
// is noted and dropped.
void LobbyRoom::HandleMessage(const LobbyChatMessage& message, bool* stop) {
    int length = 0;
    const uint8_t* data = message.GetMessage(length);
    uint32_t type = 0;
    // The sign is tested before the cast, since a negative length would become a huge size_t.
    if (length < 0 || !LobbyMessageBase::ReadType(data, static_cast<size_t>(length), &type)) {
        theRefusalLog.Note("lobby room: a message shorter than its type", "%d bytes", length);
        return;
    }
    const size_t size = static_cast<size_t>(length);
    const std::string name = LobbyScreenMessages::TypeText(type);
    ZOutputFunc("Processing \"%s\" message.\n", name.c_str());
    LobbyHelper* helper = Helper();
    const bool fromHost = helper->IsHostOfLobby(message.GetSender());
    // Host messages are refused before their payload is decoded, so the branches below need not
    // look at the sender again.
    if ((LobbyScreenMessages::IsHostOnly(type) || type == LobbyMessages::kSpectateInfo) &&
        !fromHost) {
        theRefusalLog.Note("lobby room: a host's message from a member who does not host", "\"%s\"",
                           name.c_str());
        return;
    }

    uint32_t plain = 0;
    if (type == LobbyScreenMessages::kTest) {
        TestChatMessage test;
        if (TestChatMessage::Decode(data, size, &test)) {
            ZOutputFunc("Test LobbyChatMessage: %s\n", test.text.c_str());
        }
    } else if (type == LobbyScreenMessages::kCountdownLength) {
        CountdownLength_STEAM countdown;
        if (!CountdownLength_STEAM::Decode(data, size, &countdown)) {
            theRefusalLog.Note("lobby room: a malformed \"CNTD\"", "%d bytes", length);
        } else if (!SelfMetaIs("Counting", "true")) {
            // StartCountdown sets "Counting", and a member with that flag keeps the timer it has.
            // This start does not set the flag itself, so a further length message would start the
            // timer anew.
            mCountdown.StartWithLength(countdown.seconds, mServices->ClockSeconds());
            mView->Play("Timer_Shine_On");
        }
    } else if (type == LobbyScreenMessages::kQuarterSync) {
        QuarterSync_STEAM sync;
        if (!QuarterSync_STEAM::Decode(data, size, &sync)) {
            theRefusalLog.Note("lobby room: a malformed \"QOTH\"", "%d bytes", length);
        } else if (sync.addressee == mServices->SelfPlatformId()) {
            // SendQuarterSync sends to the whole lobby and names one addressee, so receiving one
            // meant for somebody else is normal and is not noted as a refusal.
            TakeQuarterSync(sync);
        }
    } else if (type == LobbyMessages::kSpectateInfo) {
        SpectateInfo_STEAM watch;
        if (!SpectateInfo_STEAM::Decode(data, size, &watch) ||
            watch.spectator != mServices->SelfPlatformId()) {
            theRefusalLog.Note("lobby room: a \"SPEC\" that does not name this player");
        } else {
            ZOutputFunc("Showing Spectate warning.\n");
            // Remembered until the start message arrives, where it keeps this player out of the
            // match even if an opponent is set. ReInit clears it.
            mSpectateLaunch = true;
            mView->ShowSpecConfirm();
        }
    } else if (!LobbyScreenMessages::DecodeTypeOnly(data, size, &plain)) {
        theRefusalLog.Note("lobby room: a message of an unknown type or length",
                           "\"%s\" (%d bytes)", name.c_str(), length);
    } else if (plain == LobbyScreenMessages::kStartMatch) {
        ZOutputFunc("*** GOT STRT MSG\n");
        // Without a slot of its own this player has no pairing to act on, so the start is dropped
        // and the caller's loop ends.
        if (mLobby.selfIndex < 0) {
            *stop = true;
            return;
        }
        const bool paired = SelfOpponent() != nullptr;
        if (mSpectateLaunch) {
            ZOutputFunc("*** BUT I SPECTATE\n");
            if (paired) {
                ZOutputFunc("*** Setting Opponent to ZERO in STRT\n");
                // A spectator must not stay paired, or the other members would go on seeing an
                // opponent for someone who does not play.
                helper->SetUserMetadataU64("OPPONENT", 0);
            }
        } else if (paired) {
            // The return below matters: falling through to Unlock would clear the "InGame" flag
            // that BeginExit sets and the "OPPONENT" value of the match being entered.
            helper->InitiateGame();
            ZOutputFunc("Exiting into lobby match from STRT trigger.\n");
            BeginExit(true);
            return;
        } else {
            ZOutputFunc(
                "*** BUT I AM NOT SPECTATOR NOR PLAYER. I guess spectator mode is "
                "disabled.\n");
        }
        // Reached by those who stay out of this match. Outside quarters they must ready up again;
        // in quarters "IsReady" is left as it is.
        Unlock();
        if (!IsQuarters()) {
            ZOutputFunc("*** Setting IsReady to False in STRT\n");
            SetSelfMeta("IsReady", "");
            mView->SendMsgToOptions(25, 0);
        }
    } else if (plain == LobbyScreenMessages::kUnlock ||
               plain == LobbyScreenMessages::kStopCountdown) {
        StopCountdown();
    } else if (plain == LobbyScreenMessages::kStartCountdown) {
        StartCountdown();
    }
}

// Takes over the host's streak, king and ready times. Entries are matched by platform id and not
// by position, so the host's entry 0 may land in local slot 2 if that is where the member sits.
// Ids without a local slot are skipped.
void LobbyRoom::TakeQuarterSync(const QuarterSync_STEAM& sync) {
    mCrown.streak = sync.streak;
    // The host fills joinTime from its own record of this player, so the base comes from the
    // host's figures and not from the local clock.
    mClockBase = sync.joinTime;
    mQuarterSynced = true;
    // A king of 0 means the host has none, and the loop does not run. Then, or when no slot holds
    // that id, mCrown.king keeps its old value.
    for (int slot = 0; slot < kShown && sync.king != 0; ++slot) {
        UserId* member = mLobby.players[slot].member;
        if (member != nullptr && member->GetPlatformId() == sync.king) {
            mCrown.king = member;
        }
    }
    for (int entry = 0; entry < LobbyScreenMessages::kSlots; ++entry) {
        const uint64_t id = sync.ids[static_cast<size_t>(entry)];
        for (int slot = 0; slot < kShown && id != 0; ++slot) {
            LobbyPlayer& player = mLobby.players[slot];
            if (player.member != nullptr && player.member->GetPlatformId() == id) {
                player.readyTime = sync.readyTimes[static_cast<size_t>(entry)];
                player.unreadyTime = sync.unreadyTimes[static_cast<size_t>(entry)];
                ZOutputFunc("*** SET PLAYER %s time to %g AND %g\n", player.name.c_str(),
                            player.readyTime, player.unreadyTime);
            }
        }
    }
}

// Host only, and the addressee must have a slot, because its joinTime is read from there. The
// message carries the ready times of every shown slot with a member, and TakeQuarterSync unpacks
// it on the other side.
void LobbyRoom::SendQuarterSync(UserId* addressee) {
    LobbyHelper* helper = Helper();
    if (helper == nullptr || !helper->IsHostOfLobby() || addressee == nullptr) {
        return;
    }
    const int at = LobbyPairing::SlotOf(mLobby, addressee);
    if (at < 0) {
        ZOutputFunc("PLAYER NOT FOUND TO SEND QUARTER SYNC TO\n");
        return;
    }
    QuarterSync_STEAM sync;
    sync.streak = mCrown.streak;
    sync.king = mCrown.king != nullptr ? mCrown.king->GetPlatformId() : 0;
    sync.addressee = addressee->GetPlatformId();
    sync.joinTime = mLobby.players[at].joinTime;
    for (int slot = 0; slot < kShown; ++slot) {
        const LobbyPlayer& player = mLobby.players[slot];
        if (const UserId* member = player.pid(helper)) {
            sync.ids[static_cast<size_t>(slot)] = member->GetPlatformId();
            sync.readyTimes[static_cast<size_t>(slot)] = player.readyTime;
            sync.unreadyTimes[static_cast<size_t>(slot)] = player.unreadyTime;
        }
    }
    const auto bytes = sync.Encode();
    helper->SendMessageToLobby(bytes.data(), static_cast<int>(bytes.size()));
}

// Null empties the player slots and the count but leaves the lobby's settings, such as size and
// region, alone. The boxes are reported as changed only after SortAssets, so that they are drawn
// in the sorted order.
void LobbyRoom::SendData(const LobbyOption* data) {
    if (data != nullptr) {
        mLobby = *data;
    } else {
        for (int slot = 0; slot < kShown; ++slot) {
            mLobby.players[slot].Reset();
        }
        mLobby.playerCount = 0;
    }
    mView->MajorAssetsChanged();
    SortAssets();
    mView->AssetsChanged();
}

// ---- Countdown, lock, pairing and ping confirmation

void LobbyRoom::ShowDigits(bool start) {
    const auto digits = mCountdown.Digits(start);
    mView->CountdownDigits(digits[0], digits[1], digits[2], digits[3]);
}

// "Counting" is published first, and from then on a countdown length message no longer alters this
// timer. The mode is set before Start, so the run begins under the right rules.
void LobbyRoom::StartCountdown() {
    SetSelfMeta("Counting", "true");
    mCountdown.SetQuarters(IsQuarters());
    mCountdown.Start(mServices->ClockSeconds());
    if (LobbyHelper* helper = Helper()) {
        helper->PingEveryoneInLobby();
    }
    mView->Play("Timer_Shine_On");
    ShowDigits(true);
}

void LobbyRoom::TickCountdown() {
    // Set again on each tick, so a change of mode reaches a countdown that is already running.
    mCountdown.SetQuarters(IsQuarters());
    const LobbyCountdown::Tick tick = mCountdown.Update(mServices->ClockSeconds());
    // One update can report several events. Pairing is handled before the finish, so if both fall
    // in the same tick the match infos are sent ahead of the start message.
    if (tick.pair) {
        SendAllMatchInfos();
    }
    if (tick.changed) {
        mView->Play("Numbers_Countdown_1-2");
        mView->Play("room_timer_sfx");
        ShowDigits(false);
    }
    if (tick.finished) {
        TimerFinished();
    }
}

void LobbyRoom::TimerFinished() {
    // The match is not entered here. Members leave when HandleMessage receives this message; on a
    // member who does not host, the call sends nothing and just the screen changes below.
    SendHostMessage(LobbyScreenMessages::kStartMatch);
    mView->Play("Timer_Shine_Off");
    mView->SendMsgToOptions(5, 0);
}

void LobbyRoom::StopCountdown() {
    ZOutputFunc("LOBBY STOP COUNTDOWN\n");
    // Cleared before Unlock, whose HidePingConfirm then does nothing: HideConfirms has already
    // taken the notice down.
    mPingConfirmShown = false;
    mView->HideConfirms();
    Unlock();
    // Must go together with the stopped timer; while the flag stays "true", HandleMessage ignores
    // a new countdown length.
    SetSelfMeta("Counting", "");
    mCountdown.Stop();
    mView->Play("Timer_Shine_Off");
    ShowDigits(false);
}

// Takes back a pairing in the three places that hold it: the "InGame" flag, the "OPPONENT" value
// and the local currentOpponent. It neither stops the timer nor touches "IsReady"; callers do that
// where they need it.
void LobbyRoom::Unlock() {
    ZOutputFunc("LOBBY UNLOCK\n");
    HidePingConfirm();
    ZOutputFunc("CLEARING INGAME FLAG IN UNLOCK\n*** Setting IsGame to False in Unlock\n");
    SetSelfMeta("InGame", "");
    ZOutputFunc("*** Setting Opponent to False in Unlock\n");
    if (LobbyHelper* helper = Helper()) {
        helper->SetUserMetadataU64("OPPONENT", 0);
    }
    if (mLobby.selfIndex >= 0 && mLobby.selfIndex < kShown) {
        mLobby.players[mLobby.selfIndex].currentOpponent = nullptr;
    }
    mView->SendMsgToOptions(5, 0);
}

// The host alone pairs, so the lobby gets one plan. Old matchups are pruned and new ones made from
// the same eligibility mask, then the pairs are sent, and after them the spectators.
void LobbyRoom::SendAllMatchInfos() {
    LobbyHelper* helper = Helper();
    if (helper == nullptr || !helper->IsHostOfLobby()) {
        return;
    }
    const LobbySlotMask eligible = Eligible();
    LobbyPairing::PruneMatchups(&mLobby, eligible);
    ZRNG rng(mServices->GeneratorSeed());
    const LobbyPairingPlan plan =
        IsQuarters() ? LobbyPairing::PairQuarters(&mLobby, eligible, &mCrown, &rng, LobbyClock())
                     : LobbyPairing::PairAllplay(&mLobby, eligible, &rng);
    for (const LobbyMatchPair& pair : plan.pairs) {
        UserId* p1 = mLobby.players[pair.p1].pid(helper);
        UserId* p2 = mLobby.players[pair.p2].pid(helper);
        // A slot of the plan may no longer resolve to a member; that pair is skipped and the
        // others still go out.
        if (p1 != nullptr && p2 != nullptr) {
            helper->SendMatchInfoToLobby(*p1, *p2, pair.seed);
        }
    }
    for (const LobbySpectate& spectate : plan.spectates) {
        // spectate.pair is an index into plan.pairs, so that list must keep its order until this
        // loop is done.
        const LobbyMatchPair& pair = plan.pairs[static_cast<size_t>(spectate.pair)];
        UserId* spectator = mLobby.players[spectate.spectator].pid(helper);
        UserId* p1 = mLobby.players[pair.p1].pid(helper);
        UserId* p2 = mLobby.players[pair.p2].pid(helper);
        if (spectator != nullptr && p1 != nullptr && p2 != nullptr) {
            helper->SendSpectateInfoToLobby(*spectator, *p1, *p2, spectate.watchesP1,
                                            spectate.seed);
        }
    }
}

// A slot outside the shown range gives a confirmation with four empty texts.
LobbyRoomView::PingConfirm LobbyRoom::PingConfirmFor(int slot) {
    LobbyRoomView::PingConfirm confirm;
    if (slot < 0 || slot >= kShown) {
        return confirm;
    }
    const LobbyPlayer& player = mLobby.players[slot];
    confirm.pingText = LobbyPingText::ConfirmText(player.ping, player.jitter, player.onWifi);
    confirm.delayText = LobbyPingText::DelayForPing(player.ping);
    confirm.hostName = mServices->LobbyHostName();
    confirm.opponentName = player.name;
    return confirm;
}

void LobbyRoom::ShowPingConfirm() {
    // Old notices come down before the slot is looked up, so when there is no opponent to show,
    // nothing stale remains and the flag stays false.
    mPingConfirmShown = false;
    mView->HideConfirms();
    const int slot = LobbyPairing::SlotOf(mLobby, SelfOpponent());
    if (mLobby.selfIndex < 0 || slot < 0) {
        return;
    }
    mView->ShowPingConfirm(PingConfirmFor(slot));
    mPingConfirmShown = true;
}

void LobbyRoom::HidePingConfirm() {
    // The flag lets callers such as Unlock call this at any time without sending the view a
    // needless hide.
    if (mPingConfirmShown) {
        mPingConfirmShown = false;
        mView->HidePingConfirm();
    }
}

// Accepts a pairing only while the countdown runs and an opponent is known. Otherwise ReInit
// undoes it, including the currentOpponent stored just above the test, and stops the countdown.
void LobbyRoom::LockForMatch() {
    ZOutputFunc("LOBBY LOCK\n");
    if (mLobby.selfIndex < 0) {
        return;
    }
    UserId* opponent = SelfOpponent();
    mLobby.players[mLobby.selfIndex].currentOpponent = opponent;
    if (mCountdown.IsRunning() && opponent != nullptr) {
        ShowPingConfirm();
        mView->SendMsgToOptions(4, 0);
    } else {
        ZOutputFunc("LOBBY LOCK AVOIDED!\n");
        ReInit();
    }
}

// ---- Creation, presets and invites

void LobbyRoom::SavePresets() {
    OptionsContainer& options = mServices->GameOptions();
    for (const Preset& preset : kPresets) {
        options.SetOptionInt(preset.key, mLobby.*preset.field);
    }
}

// Handles a menu code and returns true if it was known. Settings are tried first, so a code that
// ApplySetting takes never reaches the switch; false leaves the code to the caller.
bool LobbyRoom::OptionCode(int code, int value) {
    if (ApplySetting(code, value)) {
        return true;
    }
    switch (code) {
        case 0:
            StartLobby();
            return true;
        case 23:
            if (!TooLateToChange() && !TooLateToSetReady() && mLobby.selfIndex != -1) {
                SetReady();
            }
            return true;
        case 26:
            // The invite row: friends are asked through the platform's overlay.
            if (mLobby.selfIndex != -1) {
                LobbyHelper* helper = Helper();
                if (helper == nullptr || !helper->CanSearchForFriends()) {
                    mView->OpenDialog("NoSteamFriends");
                } else {
                    helper->StartInviteUIForLobby();
                }
            }
            return true;
        case 27:
            LockForMatch();
            return true;
        case 29:
            mJoinFailed = true;
            // The invite is dropped before the exit, so ProcessInvite does not take up the failed
            // lobby again.
            ClearInvite();
            BeginExit(false);
            return true;
        case 31:
            if (!mCountdown.IsRunning()) {
                KickPlayer(value);
            }
            return true;
        case 32:
            // Set before BeginExit, which reads it to decide whether the online task still has to
            // be ended.
            mKicked = true;
            BeginExit(false);
            return true;
        case 36:
            // SetReady is not told which state is wanted, so the flag is checked first; ReInit
            // makes the opposite check before its own call.
            if (SelfMetaIs("IsReady", "true")) {
                SetReady();
            }
            HidePingConfirm();
            return true;
        default:
            return false;
    }
}

// The value is a menu row, turned into the stored number: for the name and the type row 0 is
// stored as 1, for the lobby size as 2. A known code ends in a redraw and a save of the presets;
// an unknown one changes nothing.
bool LobbyRoom::ApplySetting(int code, int value) {
    switch (code) {
        case 2:
            mLobby.nameNumber = value + 1;
            break;
        case 16:
            mLobby.region = value;
            break;
        case 17:
        case 18:
            if (code == 17) {
                mLobby.lobbySize = std::clamp(value + 2, 2, kShown);
            } else {
                mLobby.privateSize = std::clamp(value, 0, kShown);
            }
            if (mLobby.privateSize > mLobby.lobbySize) {
                if (IsTraining()) {
                    // Training does not grow the lobby but cuts the private places to two, which
                    // fits because code 17 stores a size of at least 2.
                    mLobby.privateSize = std::min(mLobby.privateSize, 2);
                    mView->SendMsgToOptions(7, mLobby.privateSize);
                } else {
                    // More places kept for friends than the lobby has: the lobby grows to them.
                    mView->OpenDialog("MorePrivate");
                    mLobby.lobbySize = std::max(mLobby.privateSize, 2);
                    // Undoes the offset of code 17: with 3 private places in a lobby of 2, the
                    // size becomes 3 and the menu is set to row 1.
                    mView->SendMsgToOptions(6, mLobby.lobbySize - 2);
                }
            }
            mView->AssetsChanged();
            break;
        case 19:
            mLobby.skill = value;
            break;
        case 20:
            mLobby.lobbyType = value + 1;
            break;
        default:
            return false;
    }
    mView->MajorAssetsChanged();
    SavePresets();
    return true;
}

// Starts creation and returns at once; UpdateCreation follows the outcome. The stage is raised
// before any work, so a second request is ignored while the first is under way.
void LobbyRoom::StartLobby() {
    if (mCreationStage > kIdle) {
        return;
    }
    mCreationStage = kCreating;
    SavePresets();
    mView->ShowCreationWait();
    if (LobbyHelper* helper = Helper()) {
        // Earlier lobby work is shut down before the new task is prepared, as both are reached
        // through the same helper.
        helper->Shutdown();
    }
    ZOutputFunc("Creating lobby!\n");
    OptionsContainer& game = mServices->GameOptions();
    std::string region;
    std::string skill;
    game.GetOptionAsString("OPT_STR_LOBBY_SETTING_REGION", &region);
    game.GetOptionAsString("OPT_STR_LOBBY_SETTING_SKILL", &skill);
    OptionsContainer options;
    ZOutputFunc("Setting lobby region to %s...\n", region.c_str());
    options.SetOptionString("LobbyMyRegion", region);
    ZOutputFunc("Setting lobby skill to %s...\n", skill.c_str());
    options.SetOptionString("LobbySkill", skill);
    // ProcessInvite reads this text back, with "Local" as 1 and anything else as 0, so the two
    // must change together. The same holds for the type, name and private size keys below.
    options.SetOptionString("LobbyRegion", mLobby.region == 1 ? "Local" : "Any");
    ZOutputFunc("Setting lobby type to %d...\n", mLobby.lobbyType);
    options.SetOptionInt("LobbyType_TrainingOrNot", mLobby.lobbyType);
    ZOutputFunc("Setting lobby name to %d...\n", mLobby.nameNumber);
    options.SetOptionInt("LobbyName", mLobby.nameNumber);
    ZOutputFunc("Setting lobby size to %d...\n", mLobby.lobbySize);
    options.SetOptionInt("LobbySize", mLobby.lobbySize);
    ZOutputFunc("Setting lobby private size to %d...\n", mLobby.privateSize);
    options.SetOptionInt("LobbyPrivateSize", mLobby.privateSize);
    if (!mServices->PrepareLobby(options, mLobby.lobbySize, mLobby.privateSize)) {
        // The online manager took no task: nothing will ever report, so fail now.
        ZOutputFunc("LobbyRoom: the online manager did not start the lobby\n");
        mCreationStage = kFailed;
        mView->HideCreationWait();
        BeginExit(false);
        // kFailed lasts just for the exit; back at idle, StartLobby can be used again.
        mCreationStage = kIdle;
    }
}

// Polls the helper while a creation is under way. Success takes two calls: the first that sees the
// lobby marks this player as host and closes the wait dialog, the next opens the lobby menu and
// goes idle. A status other than failed or in-lobby leaves the stage alone.
void LobbyRoom::UpdateCreation() {
    LobbyHelper* helper = Helper();
    if (mCreationStage <= kIdle || helper == nullptr) {
        return;
    }
    const LobbyHelperStatus status = helper->GetCurrentStatus();
    if (status == LOBBY_STATUS_CREATE_FAILED) {
        ZOutputFunc("DidLobbyCreationFail() returning TRUE.\n");
        mCreationStage = kFailed;
        mView->HideCreationWait();
        BeginExit(false);
        mCreationStage = kIdle;
    } else if (status == LOBBY_STATUS_IN_LOBBY) {
        ZOutputFunc("WasLobbyCreated() returning TRUE?!?!\n");
        if (mCreationStage == kCreating) {
            mCreationStage = kCreated;
            mLobby.isHost = true;
            mView->HideCreationWait();
        } else {
            mView->OpenLobbyMenu(mLobby.isHost);
            mCreationStage = kIdle;
        }
        helper->SetLobbyDataDirty(true);
        mView->MajorAssetsChanged();
    }
}

// Replaces the local settings with those of the invited lobby. It ends by clearing the invite, so
// it acts once; otherwise each further call would reset the lobby again.
void LobbyRoom::ProcessInvite() {
    LobbyHelper* helper = Helper();
    if (!mServices->JoinedByInvite() || helper == nullptr) {
        return;
    }
    ZOutputFunc("LobbyRoom: taking the invited lobby's settings\n");
    helper->SetMatchmakingMode(MATCHMAKING_MODE_SOCIAL);
    const LobbyInfo& info = helper->AccessLobbyInfo();
    mLobby.Reset();
    // The king points at a member of the previous lobby, whose slots have just been reset.
    mCrown.king = nullptr;
    // A key the creator never wrote leaves its field at the reset value.
    std::string text;
    if (info.GetMetadataString("LobbyType_TrainingOrNot", text)) {
        mLobby.lobbyType = ParseOr(text, 0);
    }
    if (info.GetMetadataString("LobbyRegion", text)) {
        mLobby.region = text == "Local" ? 1 : 0;
    }
    if (info.GetMetadataString("LobbyName", text)) {
        mLobby.nameNumber = ParseOr(text, 0);
    }
    if (info.GetMetadataString("LobbyPrivateSize", text)) {
        mLobby.privateSize = ParseOr(text, 0);
    }
    info.GetMetadataString("OwnerName", mLobby.ownerName);
    if (info.GetMetadataString("OwnerID", text)) {
        // The id needs all 64 bits, so it does not go through ParseOr. Text without a number gives
        // 0.
        mLobby.ownerId = std::strtoull(text.c_str(), nullptr, 10);
    }
    // Size and player count come from the lobby itself and not from the text keys the creator
    // wrote.
    mLobby.lobbySize = info.GetLobbySize();
    mLobby.playerCount = info.GetNumPlayersInLobby();
    // Makes BeginExit keep the lobby data when this player later leaves.
    mEnteredByInvite = true;
    mView->MajorAssetsChanged();
    ClearInvite();
    helper->SetLobbyDataDirty(true);
}

void LobbyRoom::ClearInvite() {
    // With no invite pending this does nothing, so a failed join can call it however the lobby was
    // entered.
    if (!mServices->JoinedByInvite()) {
        return;
    }
    mServices->ForgetInvite();
    mView->SendMsgToMainMenu(26, 0);
    mView->AssetsChanged();
}

// ---- Leaving for a match and coming back

void LobbyRoom::BeginExit(bool toMatch) {
    mCrownTimerRunning = false;
    if (toMatch) {
        ZOutputFunc(
            "EXITING INTO GAME! SET INGAME FLAG!\n*** Setting Ingame to true in "
            "BeginExit\n");
        SetSelfMeta("InGame", "true");
        if (!IsQuarters()) {
            ZOutputFunc("*** Setting IsReady to False in BeginExit\n");
            SetSelfMeta("IsReady", "");
        }
    }
    // The timer is stopped directly and not through StopCountdown, whose Unlock would clear the
    // "InGame" flag and the opponent just as the match begins.
    mCountdown.Stop();
    mPingConfirmShown = false;
    mView->HideConfirms();
    mView->Leaving(toMatch);
    mExitedToMatch = toMatch;
    if (toMatch) {
        mKeepLobbyData = true;
        mInGame = true;
        for (int slot = 0; slot < std::min<int>(mLobby.lobbySize, kShown); ++slot) {
            // Marks the boxes for redrawing, since the lobby and its players are kept for the
            // return.
            mLobby.players[slot].dirty = true;
        }
        mSelfSeen = false;
        return;
    }
    if (mEnteredByInvite) {
        mKeepLobbyData = true;
    }
    mQuarterSynced = false;
    mLobby.Reset();
    // The pointer would outlive the player records that the reset has just emptied.
    mCrown.king = nullptr;
    mProtocolChecked = false;
    if (!mKicked) {
        mServices->EndLobbyTask(false);
    }
}

// Tells which way the last BeginExit went: false after an exit into a match, true after leaving
// for good.
bool LobbyRoom::ExitFinished() {
    return !mExitedToMatch;
}

// Puts the lobby back in its waiting state, after a match or when LockForMatch finds no valid
// pairing. The order counts: mInGame and mSpectateLaunch are read for the quarters case before
// they are cleared.
void LobbyRoom::ReInit() {
    LobbyHelper* helper = Helper();
    if (mInGame) {
        ZOutputFunc("*** Reinit from InGame\n");
        // In quarters a returning player is made ready again, but someone who only watched is not.
        if (IsQuarters() && !mSpectateLaunch && mLobby.selfIndex >= 0) {
            ZOutputFunc("*** And checking isReady...\n");
            if (!SelfMetaIs("IsReady", "true")) {
                ZOutputFunc("*** And setting isReady...\n");
                SetReady();
            }
        }
    }
    mInGame = false;
    // The helper test sits in the loop condition, so with no helper the loop is skipped and the
    // local state is still cleared.
    for (int slot = 0; helper != nullptr && slot < std::min<int>(mLobby.lobbySize, kShown);
         ++slot) {
        if (UserId* member = helper->GetPlayerInfoByIndex(slot)) {
            member->OnExitedGameToLobby();
        }
    }
    if (!IsQuarters()) {
        ZOutputFunc("*** Setting IsReady to null in Reinit\n");
        SetSelfMeta("IsReady", "");
        mView->SendMsgToOptions(25, 0);
    }
    mSpectateLaunch = false;
    ZOutputFunc("CLEARING INGAME FLAG IN REINIT\n*** Setting InGame to null in Reinit\n");
    SetSelfMeta("InGame", "");
    ZOutputFunc("*** Setting Opponent to null in Reinit\n");
    if (helper != nullptr) {
        helper->SetUserMetadataU64("OPPONENT", 0);
        helper->ResetMatchInfo();
    }
    if (mLobby.selfIndex >= 0 && mLobby.selfIndex < kShown) {
        mLobby.players[mLobby.selfIndex].currentOpponent = nullptr;
    }
    // Repeats the clearing of the match values through Unlock, but is still needed: it stops the
    // timer and clears "Counting", without which the next countdown length would be ignored.
    StopCountdown();
}
