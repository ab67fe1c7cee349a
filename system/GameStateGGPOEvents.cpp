// The session's events: connection progress of every player and spectator, the waiting banner,
// disconnects, rollback timing, and the time sync, which inside a fight is absorbed by the frame
// pacing instead of sleeping.
#include <cstdint>
#include <ctime>

#include "Libraries/ggpo/src/source/ggpo.h"
#include "include_Z/Scene/Scene.h"
#include "system/FrameClock.h"
#include "system/FramePacing.h"
#include "system/GameState.h"
#include "system/GameStateCommandLine.h"
#include "system/GameStateGGPO.h"
#include "system/ZOutput.h"
#include "ui/views/manager/RemoteCharSelect2.h"
#include "ui/views/manager/VantorelleUI.h"

namespace GameState {
namespace {

// An advance of up to 14 frames, about 233 ms at 60 frames per second, can be absorbed by the
// frame pacing; from 15 on the game sleeps even inside a fight.
constexpr int kMaxAbsorbedTimeSyncFrames = 14;
constexpr Color32BGRA kWhite(255, 255, 255, 255);
constexpr Color32BGRA kRed(255, 0, 0, 255);
constexpr Color32BGRA kGreen(0, 255, 0, 255);
constexpr Color32BGRA kYellow(255, 255, 0, 255);

// Start of the rollback being timed, on the frame clock.
uint64_t sRollbackMark = 0;

// Without a scene the answer is false, so ConcernsMatch then depends on the handle alone.
bool IsSpectating() {
    return pScene != nullptr && pScene->mNetworkManager.IsSpectating();
}

// The event concerns this side's view of the match: it spectates, or the handle is a player's.
bool ConcernsMatch(int64_t handle) {
    return IsSpectating() || gghelp.IsPlayerHandle(handle);
}

// EntryForHandle looks at players before spectators, and a handle it doesn't find changes nothing.
// Progress is overwritten along with the state, while the disconnect start and timeout keep their
// last values.
void SetConnection(int64_t handle, int state, int progress) {
    if (GGPOConnection* entry = gghelp.EntryForHandle(handle)) {
        entry->state = state;
        entry->progress = progress;
    }
}

// count x 100 / total, kept within 0..100; a total of 0 or less gives 0.
int SyncProgress(int count, int total) {
    // Guards the division below against a zero total.
    if (total <= 0) {
        return 0;
    }
    // Widening before the multiplication keeps count * 100 from overflowing an int. The division
    // truncates: 2 of 3 gives 66, and 5 of 4 gives 125, which the next line cuts to 100.
    const long long percent = static_cast<long long>(count) * 100 / total;
    return percent < 0 ? 0 : (percent > 100 ? 100 : static_cast<int>(percent));
}

// Writes only the progress; the state set by the connected event stays until the running event.
// Both loops are bounded by the count and by the array size, so a count larger than the array
// cannot read past its end. A match among the players ends the search before the spectators are
// looked at.
void OnSynchronizing(int64_t handle, int count, int total) {
    const int progress = SyncProgress(count, total);
    for (int i = 0; i < gghelp.numPlayers && i < GGPOHelper::kMaxPlayers; ++i) {
        if (gghelp.players[i].handle == handle) {
            gghelp.players[i].progress = progress;
            return;
        }
    }
    for (int i = 0; i < gghelp.numSpectators && i < GGPOHelper::kMaxSpectators; ++i) {
        if (gghelp.spectators[i].handle == handle) {
            gghelp.spectators[i].progress = progress;
        }
    }
}

// Takes no handle: the running event is applied to every counted player and spectator at once.
// Progress is left as it was.
void OnRunning() {
    for (int i = 0; i < gghelp.numPlayers && i < GGPOHelper::kMaxPlayers; ++i) {
        gghelp.players[i].state = GGPOConnection::kRunning;
    }
    for (int i = 0; i < gghelp.numSpectators && i < GGPOHelper::kMaxSpectators; ++i) {
        gghelp.spectators[i].state = GGPOConnection::kRunning;
    }
}

// Every disconnect updates the connection entry and clears the pending frame skip. After that only
// one case leaves early, a player losing a spectator; the other branches differ just in what they
// trace and share the ending that flags the match as over.
void OnDisconnected(int code, int64_t handle) {
    ZOutputFunc(" !!!! GGPO_EVENTCODE_DISCONNECTED_FROM_PEER with Code: %d\n", code);
    SetConnection(handle, GGPOConnection::kDisconnected, 0);
    // Frames still waiting to be skipped were owed to the earlier time sync, so they are dropped
    // before the early return below can be taken.
    accumulatedExtraFramesAheadForGGPO = 0;
    const bool spectating = IsSpectating();
    // The match goes on when a player's spectator leaves: no disconnect flag, no hang-up, and a
    // banner on screen stays. While this side spectates, the same code counts as losing the match.
    if (!spectating && code == GGPO_EVENTCODE_DISCONNECTED_SPECTATOR) {
        ZOutputFunc(
            " !!Player-vs-spectator!! GGPO_EVENTCODE_DISCONNECTED_FROM_PEER: A player "
            "has had a spectator Disconect from them!\n");
        ZOutputFunc("We are...completely ignoring this GGPO event, is that correct?");
        return;
    }
    if (!spectating && gghelp.IsPlayerHandle(handle)) {
        ZOutputFunc(
            " !!!! GGPO_EVENTCODE_DISCONNECTED_FROM_PEER: Disconected from opponent. "
            "Handle is %d!\n",
            static_cast<int>(handle));
        ZOutputFunc("HangUp call from: GGPO Disconnect 1\n");
    } else if (spectating) {
        // The scene's disconnect handling closes the session, which must not happen inside one
        // of its callbacks: the disconnect flag makes the next frame update run it.
        ZOutputFunc(
            " !!Spectator !! GGPO_EVENTCODE_DISCONNECTED_FROM_PEER: Disconected from "
            "opponent!\n");
        ZOutputFunc("HangUp call from: GGPO Disconnect 2\n");
    } else {
        ZOutputFunc(" !!!! GGPO_EVENTCODE_DISCONNECTED_FROM_PEER: How did we get here?!\n");
        ZOutputFunc("HangUp call from: GGPO Disconnect 1a\n");
    }
    bGGPODisconnect = true;
    theRCS2.HangUp(false, true);
    if (pScene != nullptr) {
        pScene->mUI.HideStayBannerAndTimer();
    }
}

// Pays back the frames this side is ahead. In a fight a small advance is first taken off the
// accumulated frame time and the rest is left as frames to skip; otherwise the thread sleeps for
// it. With 6 frames ahead (0.1 s) and 0.04 s accumulated, 0.04 s is deducted and 0.06 s remains,
// giving 4 frames to skip. With 0.25 s accumulated, all 0.1 s is deducted and none are skipped.
void OnTimeSync(int framesAhead) {
    ZOutputFunc("GGPO_EVENTCODE_TIMESYNC, frames ahead %d, ", framesAhead);
    // The null test must come first, since the later terms read through the scene pointer.
    const bool inFight = pScene != nullptr && pScene->mSceneState == 4 &&
                         pScene->Fight().mMatchState >= 5 && pScene->Fight().mMatchState <= 15;
    if (framesAhead <= kMaxAbsorbedTimeSyncFrames && inFight) {
        if (bSubtractGGPOTimeSyncAmountForFrameskip && fAccumulatedDT > 0.0f) {
            const float oldDebt = fAccumulatedDT;
            const float seconds = static_cast<float>(framesAhead) / 60.0f;
            // Taking the smaller of the two keeps fAccumulatedDT from going below zero.
            const float covered = seconds < fAccumulatedDT ? seconds : fAccumulatedDT;
            fAccumulatedDT -= covered;
            // Adding 0.5 rounds to the nearest frame, so a float result just under 3 still gives 3
            // and not 2. The value replaces an earlier remainder and is not added to it.
            accumulatedExtraFramesAheadForGGPO =
                static_cast<int>((seconds - covered) * 60.0f + 0.5f);
            ZOutputFunc(
                "sleeplength %f, deducted %f from accumulatedDT, %i remaining frames to "
                "skip\n",
                static_cast<double>(seconds), static_cast<double>(covered),
                accumulatedExtraFramesAheadForGGPO);
            AddGGPOLogMessage(kGreen,
                              "GGPO TIMESYNC: frames to skip: %d, new accumulatedDT: %d ms, old "
                              "DT: %d ms",
                              accumulatedExtraFramesAheadForGGPO,
                              static_cast<int>(fAccumulatedDT * 1000.0f),
                              static_cast<int>(oldDebt * 1000.0f));
        } else {
            // With no accumulated time to deduct from, or with the deduction switched off, the
            // whole advance becomes frames to skip.
            accumulatedExtraFramesAheadForGGPO = framesAhead;
            ZOutputFunc("%i frames to skip, no accumulatedDT change\n", framesAhead);
            AddGGPOLogMessage(kGreen, "GGPO TIMESYNC: frames to skip: %d, accumulatedDT untouched",
                              accumulatedExtraFramesAheadForGGPO);
        }
        return;
    }
    // The sleep covers the whole advance, so no frames may be left to skip as well.
    accumulatedExtraFramesAheadForGGPO = 0;
    const double seconds = framesAhead / 60.0;
    ZOutputFunc("GGPO sleeping for milliseconds: %f\n", seconds);
    // Truncates to whole milliseconds: 15 frames give 250, 20 frames give 333.
    const int ms = static_cast<int>(seconds * 1000.0);
    // An advance of zero or less does not sleep, yet the pacing below is reset all the same.
    if (ms > 0) {
        GetFrameClock().sleepMs(ms);
    }
    AddGGPOLogMessage(kYellow, "GGPO TIMESYNC: sleep for %d ms, accumulatedDT reset!", ms);
    ResetPacing();
}

}  // namespace

// Returns true for every event, a null or unhandled one included, so the session gets no failure
// from here. Disconnects arrive under more than one code and are therefore recognised in the
// default branch, not by a case of their own.
bool gTESTggpoOnEvent(GGPOEvent* event) {
    if (event == nullptr) {
        return true;
    }
    const int code = event->code;
    switch (code) {
        case GGPO_EVENTCODE_CONNECTED_TO_PEER: {
            const int64_t handle = ggpo_handle_to_int(event->u.connected.player);
            ZOutputFunc(" GGPO_EVENTCODE_CONNECTED_TO_PEER \n");
            AddGGPOLogMessage(kRed, "GGPO connected!");
            SetConnection(handle, GGPOConnection::kSynchronising, 0);
            // The connection entry is updated for any known handle, but the pre-fight wait ends
            // only when the match itself is concerned: a spectator connecting to a player must not
            // stop the wait for the opponent.
            if (ConcernsMatch(handle)) {
                ggpoPreFightDiscoCounter = -1;
                if (pScene != nullptr) {
                    pScene->mUI.HideCharTimer();
                }
            }
            break;
        }
        case GGPO_EVENTCODE_SYNCHRONIZING_WITH_PEER:
            ZOutputFunc(" GGPO_EVENTCODE_SYNCHRONIZING_WITH_PEER \n");
            OnSynchronizing(ggpo_handle_to_int(event->u.synchronizing.player),
                            event->u.synchronizing.count, event->u.synchronizing.total);
            break;
        case GGPO_EVENTCODE_SYNCHRONIZED_WITH_PEER:
            ZOutputFunc(" GGPO_EVENTCODE_SYNCHRONIZED_WITH_PEER \n");
            AddGGPOLogMessage(kRed, "GGPO synchronized!");
            // Only the progress is completed here; the entry becomes kRunning with the running
            // event.
            if (GGPOConnection* entry =
                    gghelp.EntryForHandle(ggpo_handle_to_int(event->u.synchronized.player))) {
                entry->progress = 100;
            }
            break;
        case GGPO_EVENTCODE_RUNNING:
            ZOutputFunc(" GGPO_EVENTCODE_RUNNING \n");
            AddGGPOLogMessage(kRed, "GGPO running!");
            OnRunning();
            break;
        case GGPO_EVENTCODE_TIMESYNC:
            OnTimeSync(event->u.timesync.frames_ahead);
            break;
        case GGPO_EVENTCODE_CONNECTION_INTERRUPTED: {
            const int64_t handle = ggpo_handle_to_int(event->u.connection_interrupted.player);
            ZOutputFunc(" !!!! GGPO_EVENTCODE_CONNECTION_INTERRUPTED\n");
            AddGGPOLogMessage(kRed, "GGPO CONNECTION INTERRUPTED!");
            if (GGPOConnection* entry = gghelp.EntryForHandle(handle)) {
                // Start time and timeout are stored together with the state, so a kDisconnecting
                // entry set here carries the values of its latest interruption.
                entry->disconnectStart = static_cast<int>(std::time(nullptr));
                entry->disconnectTimeout = event->u.connection_interrupted.disconnect_timeout;
                entry->state = GGPOConnection::kDisconnecting;
            }
            if (ConcernsMatch(handle) && pScene != nullptr) {
                // The banner's time is given in frames, 60 to the second: a limit of 10 s with a
                // start of 3 s gives 7 * 60 = 420.
                pScene->mUI.ShowStayBannerAndTimer(
                    kGGPOWaitingBanner,
                    (ggpoInFightDisconnectInSeconds - ggpoInFightDisconnectStartInSeconds) * 60,
                    false, false);
            }
            break;
        }
        case GGPO_EVENTCODE_CONNECTION_RESUMED: {
            const int64_t handle = ggpo_handle_to_int(event->u.connection_resumed.player);
            ZOutputFunc(" !!!! GGPO_EVENTCODE_CONNECTION_RESUMED\n");
            AddGGPOLogMessage(kWhite, "GGPO CONNECTION RESUMED!");
            SetConnection(handle, GGPOConnection::kRunning, 0);
            if (ConcernsMatch(handle) && pScene != nullptr) {
                pScene->mUI.HideStayBannerAndTimer();
            }
            // Runs for any handle, also when the connection that resumed is a spectator's and the
            // banner is left alone.
            ResetPacing();
            break;
        }
        case GGPO_EVENTCODE_ROLLBACK_START:
            // There is a single mark, so each start must be followed by its end before the next
            // start; a second start would replace the first.
            sRollbackMark = GetFrameClock().counter();
            break;
        case GGPO_EVENTCODE_ROLLBACK_END: {
            const FrameClock& clock = GetFrameClock();
            const uint64_t now = clock.counter();
            // The counter is unsigned, so a mark later than now would wrap to a huge duration; it
            // counts as 0 instead.
            const uint64_t ticks = now >= sRollbackMark ? now - sRollbackMark : 0;
            // A reported frequency of 0 is replaced by 1 to keep the division defined.
            const uint64_t frequency = clock.frequency() > 0 ? clock.frequency() : 1;
            // Whole milliseconds only: 25,000 ticks at 10,000,000 per second are 2.5 ms and count
            // as 2.
            const int ms = static_cast<int>(static_cast<double>(ticks) * 1000.0 /
                                            static_cast<double>(frequency));
            // The value adds up over several rollbacks. The -1 that stands for none has to be
            // treated as 0 first: rollbacks of 3 and 4 ms give 3 and then 7, where adding to -1
            // would give 2 and 6.
            ggpoLastRollbackTimeMS = (ggpoLastRollbackTimeMS < 0 ? 0 : ggpoLastRollbackTimeMS) + ms;
            break;
        }
        default:
            // The disconnected member of the event union is read only once the code is known to be
            // a disconnect.
            if (ggpo_is_disconnect_event(code)) {
                OnDisconnected(code, ggpo_handle_to_int(event->u.disconnected.player));
            } else {
                ZOutputFunc("Received unhandled code %d\n ", code);
            }
            break;
    }
    return true;
}

}  // namespace GameState
