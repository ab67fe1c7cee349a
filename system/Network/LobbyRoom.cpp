// The member refresh and readiness of LobbyRoom; messages, countdown, creation and leaving are in
// LobbyRoomFlow.cpp.
#include "system/Network/LobbyRoom.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platformd/log/RefusalLog.h"
#include "system/Network/LobbyHelper.h"
#include "system/Network/LobbyHelper_STEAM.h"
#include "system/Network/LobbyInfo.h"
#include "system/Network/LobbyPingText.h"
#include "system/Network/LobbyScreenMessages.h"
#include "system/Network/UserId.h"
#include "system/OptionsContainer.h"
#include "system/ZOutput.h"

namespace {

constexpr int kShown = LobbyOption::kShownSlots;
constexpr size_t kMaxNewcomers = 32;
// Member pings beyond this are redrawn by the once-a-second refresh only.
constexpr int32_t kSteadyPingLow = 1;
constexpr int32_t kSteadyPingHigh = 900;
constexpr double kInfoPageSeconds = 4.0;
constexpr double kPingRefreshSeconds = 1.0;

// Member data numbers are decimal; anything else reads as 0.
int32_t ParseDecimal(const std::string& text) {
    // strtol reports overflow through errno but does not clear it on success, so an old ERANGE
    // would spoil a good number. The INT32 bounds matter where long has 64 bits. Reading stops at
    // the first non-digit, so "12abc" gives 12.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE || value > INT32_MAX || value < INT32_MIN) {
        return 0;
    }
    return static_cast<int32_t>(value);
}

}  // namespace

LobbyRoom::LobbyRoom(LobbyRoomServices* services, LobbyRoomView* view)
    : mServices(services), mView(view) {
    // -1 marks a box without a slot; KickPlayer relies on it to ignore empty boxes.
    mBoxSlot.fill(-1);
}

double LobbyRoom::LobbyClock() {
    // With a start of 100, a base of 30 and a services' clock of 105, the lobby clock reads 35.
    return mServices->ClockSeconds() - mClockStart + mClockBase;
}

void LobbyRoom::Enter() {
    ZOutputFunc("*** Entered lobby\n");
    // The base drops to 0 on each entry, while the start is taken once, so the clock runs on when
    // the screen is entered again.
    mClockBase = 0.0;
    if (!mClockStarted) {
        mClockStart = mServices->ClockSeconds();
        mClockStarted = true;
        ZOutputFunc("*** STARTING TIMER at %g\n", 0.0);
    }
    if (!mKeepLobbyData) {
        mLobby.Reset();
        // The king is a borrowed member pointer, so it must not outlive the lobby record it was
        // found in.
        mCrown.king = nullptr;
    }
}

// The order matters: the member refresh and the crown delay can both reach CheckReady, which may
// stop the countdown, so whether it still runs is asked after them. Messages and countdown rest
// during a match; the refresh returns early by itself.
void LobbyRoom::Update() {
    UpdateCreation();
    if (!mInGame) {
        HandleLobbyMessages();
    }
    UpdateLobbyPlayers();
    UpdateCrownDelay();
    if (mCountdown.IsRunning() && !mInGame) {
        TickCountdown();
    }
}

UserId* LobbyRoom::SelfMember() {
    LobbyHelper* helper = Helper();
    if (helper == nullptr || mLobby.selfIndex < 0 || mLobby.selfIndex >= kShown) {
        return nullptr;
    }
    // Goes through the record's `memberIndex` to the helper's current list instead of using the
    // stored `member` pointer.
    return helper->GetPlayerInfoByIndex(mLobby.players[mLobby.selfIndex].memberIndex);
}

UserId* LobbyRoom::SelfOpponent() {
    LobbyHelper* helper = Helper();
    if (helper == nullptr || mLobby.selfIndex < 0 || mLobby.selfIndex >= kShown) {
        return nullptr;
    }
    return helper->GetOpponentByIndex(mLobby.players[mLobby.selfIndex].memberIndex);
}

bool LobbyRoom::SelfMetaIs(const char* key, const char* value) {
    const UserId* self = SelfMember();
    std::string text;
    return self != nullptr && self->GetPerUserMetadata(key, text) && text == value;
}

void LobbyRoom::SetSelfMeta(const char* key, const std::string& value) {
    if (LobbyHelper* helper = Helper()) {
        helper->SetUserMetadataString(key, value);
    }
}

// Asks PlayerCheck afresh for each shown slot; SortAssets hands the result to the box ordering.
LobbySlotMask LobbyRoom::Eligible() {
    LobbySlotMask mask{};
    for (int slot = 0; slot < kShown; ++slot) {
        mask[slot] = mLobby.PlayerCheck(Helper(), slot);
    }
    return mask;
}

bool LobbyRoom::UpdateLobbyPlayers() {
    LobbyHelper* helper = Helper();
    if (helper == nullptr || helper->GetCurrentStatus() != LOBBY_STATUS_IN_LOBBY || mInGame) {
        return false;
    }
    // An accepted invite takes over before the current lobby is checked or its slots are touched.
    if (mServices->JoinedByInvite()) {
        ProcessInvite();
        return false;
    }

    // Repeats on each call until the lobby's "Protocol" value can be read; until then the refresh
    // below goes on without it. A ban or a differing protocol sends a message to the main menu,
    // marks the join as failed and begins the exit, leaving `mProtocolChecked` false.
    if (!mProtocolChecked) {
        std::string region;
        mServices->GameOptions().GetOptionAsString("OPT_STR_LOBBY_SETTING_REGION", &region);
        helper->SetUserMetadataString("Location", region);
        std::string protocol;
        if (helper->AccessLobbyInfo().GetMetadataString("Protocol", protocol)) {
            if (mServices->BannedFromOnline()) {
                mView->SendMsgToMainMenu(29, 4);
                mJoinFailed = true;
                BeginExit(false);
                return false;
            }
            if (protocol != GetMatchmakerProtocolName()) {
                theRefusalLog.Note("a lobby of another build's protocol", "\"%s\"",
                                   protocol.c_str());
                mView->SendMsgToMainMenu(29, 3);
                mJoinFailed = true;
                BeginExit(false);
                return false;
            }
            mProtocolChecked = true;
        }
    }

    const int members = helper->GetNumPlayersInLobby();
    // The cheap way out for most frames: the head count is unchanged and the helper has flagged no
    // new data. Work that must run each frame does not belong below this point.
    if (members == mLobby.playerCount && !helper->IsLobbyDataDirty()) {
        return false;
    }
    const int shown = std::min<int>(std::max<int>(mLobby.lobbySize, 0), kShown);
    bool changed = false;
    if (members != mLobby.playerCount) {
        mView->Play(members > mLobby.playerCount ? "room_join_sfx" : "room_leave_sfx");
        mLobby.playerCount = members;
        for (int slot = 0; slot < shown; ++slot) {
            mLobby.players[slot].dirty = true;
        }
        mView->MajorAssetsChanged();
        changed = true;
    }
    // Cleared before the slots are read, so a change flagged while they are being read is picked
    // up by the next call instead of being lost.
    helper->SetLobbyDataDirty(false);

    bool hostChanged = false;
    std::vector<UserId*> newcomers;
    // Records as they stood before this pass: when two members swap places, the second one's
    // record is still found after the first move overwrote its slot.
    std::array<LobbyPlayer, kShown> before;
    for (int slot = 0; slot < shown; ++slot) {
        before[slot] = mLobby.players[slot];
    }
    for (int slot = 0; slot < shown; ++slot) {
        UpdateSlot(slot, changed, before, &hostChanged, &newcomers);
        // Updating a slot can run readiness checks, a re-initialisation and an unlock, so the
        // helper is fetched again and the pass ends if it is gone or a match has begun.
        helper = Helper();
        if (helper == nullptr || mInGame) {
            return changed;
        }
    }

    LobbyPairing::CleanupRecentOpponentLists(&mLobby);
    // Sent after the loop, when each shown slot has been brought up to date.
    for (UserId* newcomer : newcomers) {
        SendQuarterSync(newcomer);
    }

    bool anyOpponent = false;
    for (int slot = 0; slot < shown; ++slot) {
        anyOpponent = anyOpponent || helper->GetOpponentByIndex(slot) != nullptr;
    }
    // No shown slot has an opponent in the helper any more, yet this player's own record still
    // names one: the host then releases the lobby, provided the countdown's second is below 4.
    if (!anyOpponent && TooLateToChange() && helper->IsHostOfLobby() && mCountdown.Second() < 4) {
        SendHostMessage(LobbyScreenMessages::kUnlock);
    }
    CheckReady();
    SortAssets();
    mView->AssetsChanged();
    return changed;
}

void LobbyRoom::UpdateSlot(int slot, int membersChanged,
                           const std::array<LobbyPlayer, LobbyOption::kShownSlots>& before,
                           bool* hostChanged, std::vector<UserId*>* newcomers) {
    LobbyHelper* helper = Helper();
    LobbyPlayer& player = mLobby.players[slot];
    UserId* m = helper->GetPlayerInfoByIndex(slot);
    if (m == nullptr) {
        if (player.member != nullptr) {
            player.Reset();
        }
        return;
    }

    // Say A in slot 0 and B in slot 1 swap. Slot 0 now holds B, takes B's old record from
    // `before[1]` and resets slot 1. Slot 1 then holds A and finds A's record in `before[0]`,
    // although the live slot 0 already belongs to B; that slot is left alone because its member is
    // no longer A.
    const bool isNew = player.member != m;
    if (isNew) {
        const int shown = std::min<int>(mLobby.lobbySize, kShown);
        int found = -1;
        for (int other = 0; other < shown && found < 0; ++other) {
            if (other != slot && before[other].member == m) {
                found = other;
            }
        }
        if (found >= 0) {
            player = before[found];
            if (mLobby.players[found].member == m) {
                mLobby.players[found].Reset();
            }
        } else {
            player.Reset();
        }
        player.dirty = true;
        player.member = m;
        // A record that moved with its member brings its join time along, so 0 means a real
        // arrival. This keeps a change of slot from restarting the member's time or queueing
        // another sync for him.
        if (player.joinTime == 0.0) {
            player.joinTime = LobbyClock();
            ZOutputFunc("*** SET PLAYER %s JOIN time to %g\n", m->GetPersonaName().c_str(),
                        player.joinTime);
            // Arrivals count only once this player's own slot is known, so members already present
            // when he joins, and listed before him, are not taken for newcomers.
            if (IsQuarters() && mLobby.selfIndex >= 0 && mLobby.selfIndex != slot &&
                newcomers->size() < kMaxNewcomers) {
                newcomers->push_back(m);
            }
        }
    }
    player.name = m->GetPersonaName();

    if (m->IsSelf()) {
        if (!mSelfSeen) {
            mSelfSeen = true;
            ReInit();
            mView->ForceBoxesIn();
        }
        if (mLobby.selfIndex != slot) {
            mLobby.selfIndex = slot;
            // A host counts as synced at once, without waiting for a sync message; the crown rules
            // further down need this flag.
            if (helper->IsHostOfLobby(m)) {
                mQuarterSynced = true;
            }
        }
        std::string opponent;
        // This player's metadata still names an opponent but the helper no longer finds one. It is
        // tested only in a pass where the head count changed, and then lifts the lock so that he
        // is not left waiting for a partner who has gone.
        if (membersChanged && m->GetPerUserMetadata("OPPONENT", opponent) &&
            std::strtoull(opponent.c_str(), nullptr, 10) != 0 &&
            helper->GetOpponentByIndex(player.memberIndex) == nullptr) {
            ReInit();
            Unlock();
        }
    }

    if (helper->IsHostOfLobby(m) && mLobby.hostMember != m) {
        // If the departing host was king, the crown goes with him. `hostChanged` then keeps wins
        // read later in the same pass from crowning anyone.
        if (mLobby.hostMember != nullptr && mLobby.hostMember == mCrown.king) {
            mCrown.king = nullptr;
            mCrown.streak = 0;
            *hostChanged = true;
        }
        // Must run before `hostIndex` is overwritten, as it is the way back to the former host's
        // slot.
        if (mLobby.hostIndex >= 0 && mLobby.hostIndex < kShown) {
            mLobby.players[mLobby.hostIndex].hostFlag = false;
            mLobby.players[mLobby.hostIndex].dirty = true;
        }
        mLobby.hostIndex = slot;
        player.dirty = true;
        if (slot == mLobby.selfIndex) {
            mLobby.isHost = true;
            helper->UpdateHost();
        }
        mLobby.hostMember = m;
        // CheckReady sends messages only for a host, so a player who has just become one must run
        // it again to start or stop the countdown himself.
        CheckReady();
    }

    if (!m->IsPingTimeValid()) {
        // Marks the slot only on the change to "no ping"; a member whose ping stays invalid causes
        // no redraw each pass.
        if (player.ping != LobbyPlayer::kNoPing) {
            player.dirty = true;
        }
        player.ping = LobbyPlayer::kNoPing;
        player.onWifi = false;
        player.jitter = 0;
    } else {
        const int32_t ping = static_cast<int32_t>(m->GetPingTime());
        const int32_t jitter = static_cast<int32_t>(m->GetJitter());
        const bool changedPing = player.ping != ping;
        // Looks at the old ping, not the new one: going from 999 to 60 marks the slot at once,
        // going from 60 to 75 does not.
        if (changedPing && (player.ping < kSteadyPingLow || player.ping > kSteadyPingHigh)) {
            player.dirty = true;
        }
        player.pingValid = true;
        player.ping = ping;
        player.onWifi = m->IsOnWifi();
        player.jitter = jitter;
        if (changedPing && mPingConfirmShown && m == SelfOpponent()) {
            mView->UpdatePingConfirm(PingConfirmFor(slot));
        }
    }

    if (player.avatarIndex != m->GetAvatarTextureIndex()) {
        player.dirty = true;
        ZOutputFunc("AVATAR***: SETTING INDEX FOR %d to %d\n", slot, m->GetAvatarTextureIndex());
        player.avatarIndex = m->GetAvatarTextureIndex();
    }

    std::string text;
    const auto flag = [&player](bool* field, bool value) {
        if (*field != value) {
            *field = value;
            player.dirty = true;
        }
    };
    // Whether the key was found decides the flag; the text it holds is ignored. The microphone
    // flag below works the same way.
    flag(&player.hostFlag, m->GetPerUserMetadata("IsHost", text));

    const bool readyNow = m->GetPerUserMetadata("IsReady", text);
    if (readyNow && !player.ready) {
        const double now = LobbyClock();
        if (IsQuarters()) {
            if (m == mCrown.king) {
                mCrownTimerRunning = false;
            }
            ZOutputFunc("*** CHECKING READY FOR %s!!!!\n", player.name.c_str());
            ZOutputFunc("*** NEW TIME: %g. READY TIME: %g. UNREADY TIME %g!!!!\n", now,
                        player.readyTime, player.unreadyTime);
            // In quarters the ready time is a place in the queue. Unready at 40 and ready again at
            // 44 keeps the old time; ready again at 46 makes 46 the new one. Stamping both times
            // also lifts `unreadyTime` from its initial -1, which the unready branch below needs
            // before it records anything.
            if (now - player.unreadyTime <= kReadyKeepSeconds) {
                ZOutputFunc("*** READY PRESERVED FOR %s!!!!\n", player.name.c_str());
            } else {
                player.readyTime = player.unreadyTime = now;
                ZOutputFunc("*** READY RESET TIME FOR PLAYER %s to %g\n", player.name.c_str(), now);
            }
        } else {
            player.readyTime = now;
        }
        player.dirty = true;
        player.ready = true;
    } else if (!readyNow && player.ready) {
        if (m == mCrown.king) {
            // Uses the services' clock, as UpdateCrownDelay does, so a new base for the lobby
            // clock cannot stretch or shorten the delay.
            mCrownTimerStart = mServices->ClockSeconds();
            mCrownTimerRunning = true;
        }
        if (player.unreadyTime >= 0.0) {
            player.unreadyTime = LobbyClock();
        }
        player.dirty = true;
        ZOutputFunc("*** Setting unready FOR %s!!!!\n", player.name.c_str());
        player.ready = false;
    }

    if (!m->GetPerUserMetadata("WINS", text)) {
        if (player.wins != 0) {
            player.dirty = true;
        }
        player.wins = 0;
    } else if (!isNew && ParseDecimal(text) != player.wins) {
        player.dirty = true;
        player.wins = ParseDecimal(text);
        if (player.wins != player.lastWins) {
            player.IncrementMatchup();
            // A win moves the streak only without a host change in this pass and once synced. A
            // king on 2 goes to 3; a win by someone else makes that member king with a streak of
            // 1.
            if (IsQuarters() && !*hostChanged && mQuarterSynced) {
                if (m == mCrown.king) {
                    ++mCrown.streak;
                } else {
                    mCrown.king = m;
                    mCrown.streak = 1;
                }
                player.bestStreak = std::max(player.bestStreak, mCrown.streak);
            }
            player.lastWins = player.wins;
        }
    }

    if (!m->GetPerUserMetadata("PLAYS", text)) {
        if (player.plays != 0) {
            player.dirty = true;
        }
        player.plays = 0;
    } else if (ParseDecimal(text) != player.plays) {
        player.dirty = true;
        // A new play count closes the pairing. It has to follow the win handling above, since
        // IncrementMatchup finds its table entry through `currentOpponent`.
        player.currentOpponent = nullptr;
        player.plays = ParseDecimal(text);
    }

    flag(&player.hasMic, m->GetPerUserMetadata("hasMic", text));
    std::string location;
    m->GetPerUserMetadata("Location", location);
    if (player.location != location) {
        player.location = location;
        player.dirty = true;
    }
}

// An unknown own slot gets one forced refresh; that refresh may return early, hence the second
// test.
UserId* LobbyRoom::GetSelf() {
    if (mLobby.selfIndex < 0) {
        UpdateLobbyPlayers();
        if (mLobby.selfIndex < 0) {
            ZOutputFunc("LOBBY:: Bad SelfIndex found.\n");
            return nullptr;
        }
        ZOutputFunc("LOBBY:: Fixed bad SelfIndex\n");
    }
    return SelfMember();
}

void LobbyRoom::SetReady() {
    LobbyHelper* helper = Helper();
    // The member test also proves that `selfIndex` is in range, which the array access below
    // depends on.
    if (helper == nullptr || SelfMember() == nullptr) {
        return;
    }
    // Toggles the published metadata only. The record's own `ready` flag follows when UpdateSlot
    // reads that metadata back and stamps the times.
    if (SelfMetaIs("IsReady", "true")) {
        ZOutputFunc("*** Setting IsReady to False in SetReady\n");
        helper->SetUserMetadataString("IsReady", "");
        mView->SendMsgToOptions(25, 0);
    } else {
        ZOutputFunc("*** Setting IsReady to True in SetReady\n");
        helper->SetUserMetadataString("IsReady", "true");
        mView->SendMsgToOptions(24, 0);
    }
    // Either direction of the toggle drops an existing pairing, both in the published data and in
    // the record.
    helper->SetUserMetadataU64("OPPONENT", 0);
    mLobby.players[mLobby.selfIndex].currentOpponent = nullptr;
    CheckReady();
    SortAssets();
    mView->AssetsChanged();
}

// Each member evaluates readiness, but only the host turns it into messages, and only when the
// result disagrees with the countdown's state, so repeated calls do not send the same order again
// once the countdown has followed it. With fewer than two players, a running countdown is stopped
// locally without a message.
void LobbyRoom::CheckReady() {
    if (mLobby.selfIndex < 0) {
        ZOutputFunc("lobbyData.selfIndex < 0.\n");
        return;
    }
    if (mLobby.playerCount < 2) {
        ZOutputFunc("lobbyData.playerCount < 2.\n");
        if (mCountdown.IsRunning()) {
            StopCountdown();
        }
        return;
    }
    if (!mInGame) {
        const bool ready = IsQuarters() ? CheckReadyQuarters() : CheckReadyAllplay();
        if (mLobby.isHost) {
            if (ready && !mCountdown.IsRunning()) {
                SendHostMessage(LobbyScreenMessages::kStartCountdown);
            } else if (!ready && mCountdown.IsRunning()) {
                SendHostMessage(LobbyScreenMessages::kStopCountdown);
            }
        }
    } else if (mLobby.isHost && mCountdown.IsRunning()) {
        SendHostMessage(LobbyScreenMessages::kStopCountdown);
    }
}

bool LobbyRoom::CheckReadyAllplay() {
    CheckForIngameFix();
    LobbyHelper* helper = Helper();
    int ready = 0;
    bool anyInGame = false;
    std::string text;
    for (int slot = 0; slot < kShown; ++slot) {
        if (!mLobby.PlayerCheck(helper, slot)) {
            continue;
        }
        ready += mLobby.players[slot].ready ? 1 : 0;
        const UserId* member = mLobby.players[slot].pid(helper);
        anyInGame = anyInGame || (member->GetPerUserMetadata("InGame", text) && text == "true");
    }
    // Two ready players are enough, the rest may stay unready, but a single eligible member still
    // in a game blocks the start.
    return ready >= 2 && !anyInGame;
}

bool LobbyRoom::CheckReadyQuarters() {
    CheckForIngameFix();
    ZOutputFunc("**Checking Ready**\n");
    LobbyHelper* helper = Helper();
    bool kingPresent = false;
    bool kingReady = false;
    int others = 0;
    std::string text;
    for (int slot = 0; slot < kShown; ++slot) {
        if (!mLobby.PlayerCheck(helper, slot)) {
            continue;
        }
        const UserId* member = mLobby.players[slot].pid(helper);
        ZOutputFunc("**SLOT: %d - User: %s**\n", slot, mLobby.players[slot].name.c_str());
        if (member->GetPerUserMetadata("InGame", text) && text == "true") {
            ZOutputFunc("**InGame = true**\n**Exiting Ready Check: Not Ready**\n");
            return false;
        }
        const bool ready = mLobby.players[slot].ready;
        if (member == mCrown.king) {
            kingPresent = true;
            kingReady = ready;
            ZOutputFunc(ready ? "**IsKing. IsReady**\n" : "**IsKing. NOT Ready**\n");
        } else {
            others += ready ? 1 : 0;
            ZOutputFunc(ready ? "**Ready**\n" : "**NOT Ready**\n");
        }
    }
    // A king in the lobby must be ready himself: with him unready, three ready challengers still
    // give false. With no king among the eligible members, two ready players suffice.
    const bool result = kingPresent ? kingReady && others >= 1 : others >= 2;
    ZOutputFunc(result ? "**Exiting Ready Check: Ready**\n"
                       : "**Exiting Ready Check: Not Ready**\n");
    return result;
}

// Runs ahead of the readiness checks because a leftover "InGame" of this player would make them
// fail although he is back in the lobby.
void LobbyRoom::CheckForIngameFix() {
    if (!mInGame && SelfMember() != nullptr && SelfMetaIs("InGame", "true")) {
        ZOutputFunc(
            "UHH. WHAT? Being forced to set myself to NOT in game in the Steam "
            "metadata...\n");
        SetSelfMeta("InGame", "");
    }
}

bool LobbyRoom::TooLateToChange() const {
    return mLobby.selfIndex >= 0 && mLobby.selfIndex < kShown &&
           mLobby.players[mLobby.selfIndex].currentOpponent != nullptr;
}

void LobbyRoom::KickPlayer(int box) {
    LobbyHelper* helper = Helper();
    if (helper == nullptr || box < 0 || box >= kShown) {
        return;
    }
    // Boxes are in display order, so the box number has to be translated to a slot before the
    // member can be looked up.
    const int slot = mBoxSlot[box];
    if (slot < 0 || slot >= kShown) {
        return;
    }
    if (UserId* member = mLobby.players[slot].pid(helper)) {
        helper->SendKick(*member);
    }
}

void LobbyRoom::SortAssets() {
    if (mInGame) {
        return;
    }
    CheckForIngameFix();
    LobbyHelper* helper = Helper();
    // Holds each slot's opponent as a slot number, -1 for none, since the ordering works on slots
    // and not on members. The current order is passed in along with it and replaced by the result.
    LobbyOpponentSlots opponents;
    opponents.fill(-1);
    for (int slot = 0; slot < kShown; ++slot) {
        if (mLobby.OpponentCheck(helper, slot)) {
            opponents[slot] = LobbyPairing::SlotOf(mLobby, mLobby.players[slot].cid(helper));
        }
    }
    mBoxSlot =
        LobbyPairing::BoxOrder(&mLobby, Eligible(), opponents, mCrown.king, LobbyClock(), mBoxSlot);
}

void LobbyRoom::UpdateCrownDelay() {
    if (!mCrownTimerRunning || mServices->ClockSeconds() - mCrownTimerStart <= kCrownDelaySeconds) {
        return;
    }
    // Asked before the king is cleared, because afterwards this player could no longer be
    // recognised as the one losing the crown.
    if (mLobby.selfIndex >= 0 && SelfMember() != nullptr && SelfMember() == mCrown.king) {
        mView->ShowCrownConfirm();
    }
    mCrownTimerRunning = false;
    mCrown.king = nullptr;
    SortAssets();
    mView->AssetsChanged();
    // Without a king the quarters rule changes to any two ready players, so a lobby that was
    // waiting for him may now be able to start.
    CheckReady();
}

void LobbyRoom::RefreshPings(bool scrolling) {
    const double now = mServices->ClockSeconds();
    // The first call only starts both timers; the page turns 4 s later.
    if (mInfoPageAt < 0.0) {
        mInfoPageAt = mPingRefreshAt = now;
    }
    bool markAll = false;
    if (now - mInfoPageAt >= kInfoPageSeconds) {
        mInfoPage = 1 - mInfoPage;
        // A page turn also restarts the one-second timer, since it refreshes the pings itself.
        mInfoPageAt = mPingRefreshAt = now;
        markAll = true;
    } else if (now - mPingRefreshAt < kPingRefreshSeconds) {
        return;
    } else {
        mPingRefreshAt = now;
    }
    LobbyHelper* helper = Helper();
    // Comes after the timers were advanced, so a refresh that falls into a scroll is skipped, not
    // made up for right afterwards. A page turned meanwhile stays turned.
    if (scrolling || helper == nullptr) {
        return;
    }
    for (int slot = 0; slot < std::min<int>(mLobby.lobbySize, kShown); ++slot) {
        const UserId* member = helper->GetPlayerInfoByIndex(slot);
        if (member == nullptr) {
            continue;
        }
        LobbyPlayer& player = mLobby.players[slot];
        const int32_t ping = static_cast<int32_t>(member->GetPingTime());
        const int32_t jitter = static_cast<int32_t>(member->GetJitter());
        if (ping != player.ping || jitter != player.jitter) {
            player.dirty = true;
            // Compares against the stored figures, so it must come before they are replaced. The
            // std::string makes this a comparison of text; two plain char pointers would compare
            // addresses.
            if (std::string(LobbyPingText::ColorForPing(ping, jitter)) !=
                LobbyPingText::ColorForPing(player.ping, player.jitter)) {
                player.pingValid = true;
            }
            player.ping = ping;
            player.onWifi = member->IsOnWifi();
            player.jitter = jitter;
        } else if (markAll) {
            // Unchanged figures still need a redraw when the page has turned.
            player.dirty = true;
        }
    }
    mView->AssetsChanged();
}

bool LobbyRoom::CopyLobbyLink() {
    LobbyHelper* helper = Helper();
    return helper != nullptr && helper->CopyLobbyLinkToClipboard();
}

LobbyRoom::SpectatorStep LobbyRoom::UpdateSpectator() {
    LobbyHelper* helper = Helper();
    if (mInGame || helper == nullptr || !helper->IsSpectating()) {
        return SpectatorStep::kNone;
    }
    // Received match data is tested first, so it decides the outcome even if the game-in-progress
    // message has arrived too.
    if (helper->WasSpectatorCharSelectInfoReceived()) {
        ZOutputFunc("I am spectating, about to try to launch the game!\n");
        if (helper->CheckSpectatingValid()) {
            return SpectatorStep::kLaunch;
        }
        ZOutputFunc("I failed to verify the targets were in game!\n");
        CancelSpectating();
        return SpectatorStep::kCancelled;
    }
    if (helper->WasSpectatorGameInProgressMsgReceived() && mSpectateLaunch) {
        ZOutputFunc(
            "Got game-started message while I'm still showing spectator screen...quitting that "
            "screen and spectator mode!\n");
        CancelSpectating();
        return SpectatorStep::kCancelled;
    }
    return SpectatorStep::kNone;
}

void LobbyRoom::CancelSpectating() {
    mView->HideConfirms();
    if (LobbyHelper* helper = Helper()) {
        helper->ResetMatchInfo();
    }
    Unlock();
    // With this cleared, the game-in-progress branch of UpdateSpectator cannot cancel a second
    // time.
    mSpectateLaunch = false;
}
