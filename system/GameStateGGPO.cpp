// Session start and end, the online frame step and the state callbacks. The events and the time
// sync live in GameStateGGPOEvents.cpp, the netcode log in GameStateGGPOLog.cpp.
#include "system/GameStateGGPO.h"

#include <cstdio>
#include <cstring>

#include "Libraries/ggpo/src/source/ggpo.h"
#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Sound/SoundEffect.h"
#include "system/FramePacing.h"
#include "system/GameState.h"
#include "system/GameStateCommandLine.h"
#include "system/Network/NetworkManager.h"
#include "system/SystemHelper.h"
#include "system/ZOutput.h"
#include "ui/views/manager/RemoteCharSelect2.h"
#include "ui/views/manager/VantorelleUI.h"

namespace GameState {

// 1 means no session, 5 ready and 6 back to the old menu. FrameUpdate compares against the bare
// numbers, so they must stay in step with the constants below.
int GGPOState = 1;
GGPOSession* ggpo = nullptr;
// Serialized bytes of one player's input. InitGGPO sets it before the session starts, and every
// later input exchange uses it.
int inputBufSize = 0;
int ggpo_delay = 2;
int ggpoInFightDisconnectInSeconds = 5;
int ggpoInFightDisconnectStartInSeconds = 1;
int ggpoPreFightDiscoCounterInSeconds = 60;
// The wait is counted in calls of PreFightWait, 60 to the second: 60 seconds give 3600. It is
// computed once at start-up, so changing the seconds later does not change it.
int ggpoPreFightDiscoCounterMax = ggpoPreFightDiscoCounterInSeconds * 60;
// Counts the calls spent waiting for the players; -1 marks that the wait has given up.
int ggpoPreFightDiscoCounter = 0;
int ggpoPredictionLimitHitFrames = 0;
bool bGGPODisconnect = false;
bool bGGPODoShutdown = false;
bool bGUIDisconnectShown = false;
bool bGGPOSyncTest = false;
// The lowest fight frame seen while simulating again, or -1. gTESTggpoAdvance lowers it, and
// FrameUpdate logs and clears it.
int ggpoLastRollbackStart = -1;
int ggpoLastRollbackSoundFrameNum = -1;
int ggpoLastRollbackTimeMS = -1;
float ggpoRollbackCheckCamRect[4] = {100.0f, -100.0f, 100.0f, -100.0f};
int iGGPODebugErrorNum = 0;
GGPOHelper gghelp;

namespace {

constexpr int kStateNoSession = 1;
constexpr int kStateReady = 5;
constexpr int kStateBackToMenu = 6;
// Sizes the local buffers, while the lengths handed to the session come from inputBufSize.
// CalcSerializedSize must therefore never exceed this constant.
constexpr int kInputBytes = ZInput::kSerializedSize;
constexpr int kGGPOWaitingBannerFrames = 1200;
constexpr Color32BGRA kWhite(255, 255, 255, 255);

// Through these the session drives the game during a rollback: it loads an earlier saved state,
// then calls advance_frame once for each frame until it has caught up.
GGPOSessionCallbacks MakeCallbacks() {
    GGPOSessionCallbacks callbacks;
    callbacks.start_game = &gTESTggpoBegin;
    callbacks.save_state = &gcreateSaveState;
    callbacks.load_state = &gloadSaveState;
    callbacks.log_state = &gGGPOLogGameState;
    callbacks.reserved = nullptr;
    callbacks.free_state = &gfreeSaveStateBuffer;
    callbacks.advance_frame = &gTESTggpoAdvance;
    callbacks.on_event = &gTESTggpoOnEvent;
    return callbacks;
}

bool IsSpectating() {
    return pScene != nullptr && pScene->mNetworkManager.IsSpectating();
}

// Asks the scene, where IsSpectating asks the network manager. The save and load callbacks and the
// banner check use this one; session setup and the waiting branch use the other.
bool SceneSpectates() {
    return pScene != nullptr && pScene->IsOnlineSpectating();
}

const char* TF(bool value) {
    return value ? "T" : "F";
}

// Other screens may set the state to 0 or 4 while a session is still open; it is closed all
// the same rather than leaked when the handle is replaced or forgotten.
void CloseSession() {
    if (ggpo != nullptr) {
        ggpo_close_session(ggpo);
        ggpo = nullptr;
    }
}

GGPOPlayer MakePlayer(GGPOPlayerRole type, int number, const char* address, int port,
                      unsigned socket) {
    GGPOPlayer player;
    // Zeroed first so that bytes not set below, such as the tail of the address, hold no stack
    // garbage.
    std::memset(&player, 0, sizeof player);
    // The library uses the size field to check which layout of the structure it was given.
    player.size = static_cast<int32_t>(sizeof player);
    player.type = type;
    player.player_num = number;
    std::snprintf(player.ip_address, sizeof player.ip_address, "%s", address);
    player.port = static_cast<uint16_t>(port);
    player.socket = socket;
    return player;
}

// Adds one player of the coming match into entry `index`.
void AddPlayer(int index, const GGPOPlayer& player) {
    ZOutputFunc("GameState is adding player with port %d.\n", player.port);
    GGPOPlayerHandle handle = GGPO_INVALID_HANDLE;
    const GGPOErrorCode result = ggpo_add_player(ggpo, &player, &handle);
    GGPOConnection& entry = gghelp.players[index];
    // Wipes the state and progress left from an earlier match, which ArePlayersReady would
    // otherwise take for a player who is ready.
    entry = GGPOConnection();
    entry.type = player.type;
    if (result != GGPO_ERRORCODE_SUCCESS) {
        // The entry never becomes ready, so the pre-fight wait ends the match in time.
        ZOutputFunc("GameState could not add player %d: error %d.\n", player.player_num, result);
        return;
    }
    entry.handle = ggpo_handle_to_int(handle);
    if (player.type == GGPO_PLAYER_LOCAL) {
        // The local player has no peer to synchronise with, so it is marked complete at once;
        // ArePlayersReady would otherwise hold back the match.
        entry.progress = 100;
        gghelp.localPlayerHandle = entry.handle;
        gghelp.localPlayerIndex = index;
        ggpo_set_frame_delay(ggpo, handle, ggpo_delay);
    }
}

void AddSpectators(NetworkManager& network) {
    const int wanted = network.GetNumSpectators();
    ZOutputFunc("GameState thinks there are %d spectators.\n", wanted);
    // The table has room for 32; the session itself admits fewer.
    const int count =
        wanted < 0 ? 0
                   : (wanted > GGPOHelper::kMaxSpectators ? GGPOHelper::kMaxSpectators : wanted);
    gghelp.numSpectators = 0;
    for (int i = 0; i < count; ++i) {
        char address[NetworkManager::kAddressBytes] = {};
        int localPort = -1;
        int remotePort = -1;
        int seed = -1;
        network.GetSpectatorConnectionInformationByIndex(i, address, localPort, remotePort, seed);
        // Forces a terminator, so the address can be printed and copied as a string even if the
        // buffer was filled to its end.
        address[sizeof address - 1] = '\0';
        const GGPOPlayer spectator =
            MakePlayer(GGPO_PLAYER_SPECTATOR, 3 + i, address, remotePort, ~0u);
        GGPOPlayerHandle handle = GGPO_INVALID_HANDLE;
        const GGPOErrorCode result = ggpo_add_player(ggpo, &spectator, &handle);
        ZOutputFunc("Adding spectator player at %s, port 0x%04x.\n", address, remotePort);
        if (result != GGPO_ERRORCODE_SUCCESS) {
            ZOutputFunc("GameState could not add spectator %d: error %d.\n", i, result);
            continue;
        }
        // The count grows only on success, so the table has no gaps. If the second of three
        // spectators is refused, entries 0 and 1 hold the first and third, whose player numbers
        // are 3 and 5.
        GGPOConnection& entry = gghelp.spectators[gghelp.numSpectators++];
        entry = GGPOConnection();
        entry.type = GGPO_PLAYER_SPECTATOR;
        entry.handle = ggpo_handle_to_int(handle);
    }
}

// Every counted player entry is running or fully synchronised.
bool ArePlayersReady() {
    // With no entries, as InitGGPO leaves it for a spectator, the answer is true.
    for (int i = 0; i < gghelp.numPlayers && i < GGPOHelper::kMaxPlayers; ++i) {
        const GGPOConnection& entry = gghelp.players[i];
        if (entry.state != GGPOConnection::kRunning && entry.progress != 100) {
            return false;
        }
    }
    return true;
}

// With no entries the answer is false, so a spectator without player entries leaves as soon as a
// disconnect is flagged.
bool AnyPlayerStaying() {
    for (int i = 0; i < gghelp.numPlayers && i < GGPOHelper::kMaxPlayers; ++i) {
        const int state = gghelp.players[i].state;
        if (state != GGPOConnection::kDisconnected && state != GGPOConnection::kDisconnecting) {
            return true;
        }
    }
    return false;
}

void HangUpAfterGivingUp() {
    // While the state stays ready, this flag makes the next TickGGPOSession hand the disconnect to
    // the scene, and it keeps UpdateGGPO from simulating.
    bGGPODisconnect = true;
    ZOutputFunc("HangUp call from: GGPO Disconnect 3\n");
    theRCS2.HangUp(false, true);
}

void PreFightWait() {
    VantorelleUI& ui = pScene->mUI;
    // The wait has already given up. With spectators in the table the banner stays up and the
    // count does not start again.
    if (ggpoPreFightDiscoCounter < 0 && gghelp.numSpectators > 0) {
        ui.ShowStayBannerAndTimer(kGGPOWaitingBanner, kGGPOWaitingBannerFrames, false, true);
        return;
    }
    if (ggpoPreFightDiscoCounter == 0) {
        ui.ShowStayBannerAndTimer(kGGPOWaitingBanner, ggpoPreFightDiscoCounterMax, false, true);
    }
    ++ggpoPreFightDiscoCounter;
    // With the default maximum of 3600 the wait ends on call 3601. The count then becomes -1, the
    // banner is hidden and the link is hung up.
    if (ggpoPreFightDiscoCounter > ggpoPreFightDiscoCounterMax) {
        ggpoPreFightDiscoCounter = -1;
        ui.HideStayBannerAndTimer();
        if (theSystemHelper.IsConnectedToService()) {
            theSystemHelper.ShowPeerDisconnectNotif();
        }
        HangUpAfterGivingUp();
    }
}

// A spectator connects straight to a host's address. A player only opens its own side here, and
// the opponent is added afterwards through AddPlayer. inputBufSize must be set before this call.
GGPOErrorCode StartSession(bool spectating, const GGPOSessionCallbacks* callbacks, int localPort,
                           const char* address, int remotePort, unsigned listenSocket) {
    if (spectating) {
        return ggpo_start_spectating(&ggpo, callbacks, "Vantorelle", 2, inputBufSize, localPort,
                                     address, remotePort);
    }
    return ggpo_start_session(&ggpo, callbacks, "Vantorelle", 2, inputBufSize, localPort,
                              listenSocket);
}

// The screen keeps moving while the fight waits.
void DrawOnlyTail() {
    pScene->mNetworkManager.Update();
    pScene->mUI.UpdateDrawOnly(pScene->mUI.DrawGlobalOnly());
}

// Both players' inputs of the current frame into `inputs`; the session's result.
GGPOErrorCode SynchronizeInputs(ZInput* inputs) {
    unsigned char buffer[2 * kInputBytes] = {};
    int disconnectFlags = 0;
    const GGPOErrorCode result =
        ggpo_synchronize_input(ggpo, buffer, 2 * inputBufSize, &disconnectFlags);
    // On failure the inputs are left as they were. On success both are replaced, the local
    // player's included, because the session decides which input belongs to this frame.
    if (result == GGPO_ERRORCODE_SUCCESS) {
        unsigned char* cursor = buffer;
        for (int player = 0; player < 2; ++player) {
            ZInput received;
            // The loop relies on Deserialize moving the cursor on to the second player's bytes.
            received.Deserialize(cursor);
            received.CopyTo(&inputs[player], true);
        }
    }
    return result;
}

}  // namespace

// Searches the players before the spectators and returns null for an unknown handle. Each loop is
// bounded by both the count and the table size, so a count that is too large cannot read past the
// end.
GGPOConnection* GGPOHelper::EntryForHandle(int64_t handle) {
    for (int i = 0; i < numPlayers && i < kMaxPlayers; ++i) {
        if (players[i].handle == handle) {
            return &players[i];
        }
    }
    for (int i = 0; i < numSpectators && i < kMaxSpectators; ++i) {
        if (spectators[i].handle == handle) {
            return &spectators[i];
        }
    }
    return nullptr;
}

bool GGPOHelper::IsPlayerHandle(int64_t handle) const {
    for (int i = 0; i < numPlayers && i < kMaxPlayers; ++i) {
        if (players[i].handle == handle) {
            return true;
        }
    }
    return false;
}

// Starts a session from what the network manager knows; the arguments are only logged. The handle
// in ggpo is overwritten, so an open session has to be closed first, as PrepareGGPO_Match does.
void InitGGPO(int a, std::string b, int c) {
    ZOutputFunc("InitGGPO(%d, %s, %d)\n", a, b.c_str(), c);
    // Flags left from the last match would otherwise act on the new one: bGGPODisconnect alone
    // would keep UpdateGGPO waiting.
    bGGPODisconnect = false;
    bGUIDisconnectShown = false;
    bGGPODoShutdown = false;
    accumulatedExtraFramesAheadForGGPO = 0;
    if (pScene == nullptr) {
        return;
    }
    NetworkManager& network = pScene->mNetworkManager;
    const bool spectating = network.IsSpectating();

    char address[NetworkManager::kAddressBytes] = {};
    int localPort = -1;
    int remotePort = -1;
    int seed = -1;
    bool iAmPlayer2 = false;
    if (spectating) {
        network.GetSpectatorTargetConnectionInformation(address, localPort, remotePort, seed);
        address[sizeof address - 1] = '\0';
        ZOutputFunc("We are a spectator: connecting to host %s, port 0x%04x\n", address,
                    remotePort);
    } else if (!network.GetConnectionInformation(address, localPort, remotePort, iAmPlayer2,
                                                 seed)) {
        // With no connection set up by the network manager, the settings file is read and the same
        // question is asked again.
        network.ParseOnlineSettingsFile();
        network.GetConnectionInformation(address, localPort, remotePort, iAmPlayer2, seed);
    }
    address[sizeof address - 1] = '\0';
    ZOutputFunc("Retrieved seed of: %d\n", seed);
    ZOutputFunc("Remote port 0x%04x, address %s\n", remotePort, address);
    // Both sides must simulate with the same random numbers, so the seed comes with the connection
    // data. The replay captures its seeds only after this is set.
    SlotOpChain::SetCurrentRandomSeed(seed);
    pScene->mReplays.CaptureInputRecordingRandomSeeds();

    inputBufSize = ZInput::CalcSerializedSize();
    unsigned listenSocket = ~0u;
    unsigned connectSocket = ~0u;
    theRCS2.GetSteamSockets(listenSocket, connectSocket);
    GGPOSessionCallbacks callbacks = MakeCallbacks();
    const GGPOErrorCode started =
        StartSession(spectating, &callbacks, localPort, address, remotePort, listenSocket);
    if (started != GGPO_ERRORCODE_SUCCESS) {
        // Every later call answers "no session"; the pre-fight wait then ends the match in time.
        ZOutputFunc("InitGGPO: the session did not start, error %d\n", started);
    }

    gghelp.numPlayers = 0;
    gghelp.numSpectators = 0;
    // -1 is how UpdateGGPO recognises that there is no local input to add, which is the case for a
    // spectator.
    gghelp.localPlayerHandle = -1;
    gghelp.localPlayerIndex = 0;
    if (spectating) {
        ZOutputFunc("We are spectating, setting local handle to GGPO_INVALID_HANDLE\n");
    } else {
        const GGPOPlayer local =
            MakePlayer(GGPO_PLAYER_LOCAL, iAmPlayer2 ? 2 : 1, "", localPort, ~0u);
        const GGPOPlayer remote =
            MakePlayer(GGPO_PLAYER_REMOTE, iAmPlayer2 ? 1 : 2, address, remotePort, connectSocket);
        // Entry 0 is player 1 and entry 1 is player 2 on both machines. For a local player 2 the
        // remote goes into entry 0 and the local into entry 1, so localPlayerIndex becomes 1 and
        // also picks the right element of the inputs array.
        AddPlayer(0, iAmPlayer2 ? remote : local);
        AddPlayer(1, iAmPlayer2 ? local : remote);
        gghelp.numPlayers = 2;
        AddSpectators(network);
    }

    ggpoPreFightDiscoCounter = 0;
    ggpo_set_ggpo_logging(ggpo, bGGPOLoggingEnabled);
    // The library takes milliseconds. By default a silent peer is reported after 1000 and dropped
    // after 5000.
    ggpo_set_disconnect_timeout(ggpo, ggpoInFightDisconnectInSeconds * 1000);
    ggpo_set_disconnect_notify_start(ggpo, ggpoInFightDisconnectStartInSeconds * 1000);
}

void PrepareGGPO_Match() {
    CloseSession();
    // Set to ready even if the session then fails to start. UpdateGGPO has to keep running so that
    // its pre-fight wait can end the match.
    GGPOState = kStateReady;
    InitGGPO(-1, "", 0);
}

void DeInitGGPO() {
    CloseSession();
    GGPOState = kStateNoSession;
}

void TickGGPOSession() {
    if (GGPOState == kStateReady) {
        // Gives the session up to 5 milliseconds for its network work. Callbacks can run inside
        // this call, so the flags are tested after it.
        ggpo_idle(ggpo, 5);
        // A disconnect takes precedence: while it is flagged, a requested shutdown is not carried
        // out here.
        if (bGGPODisconnect) {
            if (pScene != nullptr) {
                pScene->HandleOnlineDisconnect();
            }
        } else if (bGGPODoShutdown) {
            CloseSession();
            GGPOState = kStateNoSession;
        }
    } else if (GGPOState == kStateBackToMenu && pScene != nullptr) {
        pScene->mUI.TEMPBackFromOldMenu();
    }
}

// Runs one online frame: hand in the local input, fetch the inputs of both players, update the
// scene, then tell the session that the frame is done. If a step fails, the frame is only drawn
// and the next call tries again.
void UpdateGGPO(ZInput* inputs, bool& advance) {
    if (pScene == nullptr) {
        return;
    }
    VantorelleUI& ui = pScene->mUI;
    const bool ready = ArePlayersReady();
    if (!ready || bGGPODisconnect) {
        // A spectator whose players have all gone has nothing left to wait for and hangs up at
        // once.
        if (IsSpectating() && !AnyPlayerStaying()) {
            ZOutputFunc(
                "ArePlayersReady()=%s, bGGPODisconnect=%s, but everybody was "
                "disconnecting so we're getting the heck out of here.\n",
                TF(ready), TF(bGGPODisconnect));
            ui.HideStayBannerAndTimer();
            HangUpAfterGivingUp();
        } else {
            PreFightWait();
        }
        DrawOnlyTail();
        return;
    }

    // Not a success code, so only the test for a missing local player lets a spectator past the
    // first step.
    int result = -1;
    const bool hasLocalPlayer = gghelp.localPlayerHandle != -1;
    if (hasLocalPlayer) {
        unsigned char buffer[kInputBytes] = {};
        unsigned char* cursor = buffer;
        const int local = gghelp.localPlayerIndex == 1 ? 1 : 0;
        inputs[local].Serialize(cursor);
        result = ggpo_add_local_input(ggpo, ggpo_handle_from_int(gghelp.localPlayerHandle), buffer,
                                      inputBufSize);
    }

    if (result == GGPO_ERRORCODE_SUCCESS || !hasLocalPlayer) {
        const GGPOErrorCode synced = SynchronizeInputs(inputs);
        if (synced == GGPO_ERRORCODE_SUCCESS) {
            // Until a first frame is confirmed the other side has not been heard from in the
            // match, so the waiting banner stays up. A spectator does not wait for that.
            if (ggpo_get_last_confirmed_frame(ggpo) >= 0 || SceneSpectates()) {
                ui.HideStayBannerAndTimer();
            }
            ggpoPredictionLimitHitFrames = 0;
            pScene->Update(advance, inputs);
            // The scene update can itself end the session, so the state is tested again before the
            // session is advanced.
            if (GGPOState == kStateReady) {
                ggpo_advance_frame(ggpo);
                return;
            }
            ZOutputFunc(
                "UpdateGGPO: Didn't advance because GGPO state is %d instead of "
                "GGPO_STATE_READY\n",
                GGPOState);
        } else if (synced == GGPO_ERRORCODE_NOT_SYNCHRONIZED) {
            ZOutputFunc("UpdateGGPO: GGPO_ERRORCODE_NOT_SYNCHRONIZED from Second.\n");
            ui.ShowStayBannerAndTimer(kGGPOWaitingBanner, kGGPOWaitingBannerFrames, false, true);
        } else {
            ZOutputFunc("UpdateGGPO: Second Failed. Result: %d\n", synced);
        }
    } else if (result == GGPO_ERRORCODE_PREDICTION_THRESHOLD) {
        ++ggpoPredictionLimitHitFrames;
        AddGGPOLogMessage(kWhite, kGGPOPredictionThresholdFormat, ggpoPredictionLimitHitFrames);
        const bool noneConfirmed = ggpo_get_last_confirmed_frame(ggpo) < 0;
        // Short stalls pass without a banner. It appears from the 30th refusal without a
        // successful frame between, or at once when nothing has been confirmed yet.
        if (ggpoPredictionLimitHitFrames > 29 || noneConfirmed) {
            ui.ShowStayBanner(kGGPOWaitingBanner, false, noneConfirmed);
        }
    } else if (result == GGPO_ERRORCODE_NOT_SYNCHRONIZED) {
        ZOutputFunc("UpdateGGPO: GGPO_ERRORCODE_NOT_SYNCHRONIZED from First.\n");
        ui.ShowStayBannerAndTimer(kGGPOWaitingBanner, kGGPOWaitingBannerFrames, false, true);
    } else {
        ZOutputFunc("UpdateGGPO: First Failed. Result: %d\n", result);
    }
    DrawOnlyTail();
}

int GGPOGetCurrentFrame() {
    return ggpo_get_current_frame(ggpo);
}

int GGPOGetLastConfirmedFrame() {
    return ggpo_get_last_confirmed_frame(ggpo);
}

bool GGPOIsRollback() {
    return ggpo_get_is_rollback(ggpo);
}

bool gTESTggpoBegin(const char* name) {
    ZOutputFunc("gTESTggpoBegin: %s\n ", name != nullptr ? name : "");
    return true;
}

// The state buffer comes from the scene and goes back to it through gfreeSaveStateBuffer. A false
// result tells the session that no state was saved.
bool gcreateSaveState(unsigned char** buffer, int* length, int* checksum, int frame) {
    if (SceneSpectates()) {
        ZOutputFunc("Tried to save a savestate while spectating, this is BAD NEWS!\n");
        return false;
    }
    return pScene != nullptr && pScene->createSaveState(buffer, length, checksum, frame);
}

bool gloadSaveState(unsigned char* buffer, int length) {
    if (SceneSpectates()) {
        ZOutputFunc("Tried to load a savestate while spectating, this is BAD NEWS!\n");
        return false;
    }
    return pScene != nullptr && pScene->loadSaveState(buffer, length);
}

bool gGGPOLogGameState(const char* /*fileName*/, unsigned char* /*buffer*/, int /*length*/) {
    return true;
}

void gfreeSaveStateBuffer(void* buffer) {
    if (pScene != nullptr) {
        pScene->freeSaveStateBuffer(buffer);
    }
}

// Simulates one frame on the session's request, mainly while catching up after a rollback. The
// inputs are fetched afresh because the real remote inputs may differ from the ones predicted the
// first time.
bool gTESTggpoAdvance(int /*flags*/) {
    ZInput inputs[2];
    const GGPOErrorCode result = SynchronizeInputs(inputs);
    if (result != GGPO_ERRORCODE_SUCCESS) {
        ZOutputFunc(
            "gTESTggpoAdvance: GGPO_SUCCEEDED did not succeed this frame. Result is %d. "
            "Updating Draw Only\n",
            result);
        if (pScene != nullptr) {
            pScene->mUI.UpdateDrawOnly(false);
        }
        return true;
    }
    if (GGPOState != kStateReady || pScene == nullptr) {
        ZOutputFunc("gTESTggpoAdvance: GameState::GGPOState is %d, and not GGPO_STATE_READY\n",
                    GGPOState);
        return true;
    }
    pScene->Update(true, inputs);
    if (ggpo_get_is_rollback(ggpo)) {
        const int frame = pScene->Fight().mFightFrameNumber;
        // Keeps the smallest number. If the steps end on frames 114, 115 and 116 the mark stays
        // 114, and a second, deeper rollback before the next report lowers it further.
        if (ggpoLastRollbackStart < 0 || frame < ggpoLastRollbackStart) {
            ggpoLastRollbackStart = frame;
        }
        const int soundFrame = SoundEffect::_gSoundFrameNumber;
        // The earliest repeated sound frame is kept the same way, and FrameUpdate passes it to
        // SoundEffect::UpdateInternals.
        if (ggpoLastRollbackSoundFrameNum < 0 || soundFrame < ggpoLastRollbackSoundFrameNum) {
            ggpoLastRollbackSoundFrameNum = soundFrame;
        }
    }
    // Each simulated frame must be closed with this call, here as in UpdateGGPO, or the session's
    // frame count falls behind the scene's.
    ggpo_advance_frame(ggpo);
    return true;
}

void gclearSaveStates() {
    if (pScene != nullptr) {
        pScene->clearSaveStates();
    }
}

bool gTESTggpoLog() {
    return true;
}

}  // namespace GameState

void SteamAPIDebugTextHook(int /*severity*/, const char* text) {
    // std::puts must not be given null, so a missing text prints as an empty line.
    std::puts(text != nullptr ? text : "");
}
