#pragma once
// One side of a two-player online fight of the sample content through the game's rollback glue
// (GameState's GGPO callbacks), GoogleTest-free: the session to `opponent`, a platform user
// reached over the platform's UDP layer, one scripted frame per Step, and the checksum of every
// frame up to kFrames as last saved (that is, once confirmed). The rollback glue is process-wide:
// one peer per process at a time. Main thread only.

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Libraries/ggpo/src/source/ggpo.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Sound/SoundChooser.h"
#include "system/GameState.h"
#include "system/GameStateGGPO.h"
#include "tests/include_Z/Scene/HeadlessFight.h"
#include "tests/system/SessionInputs.h"

namespace onlinefight {

// Checksums are kept up to this frame.
constexpr int kFrames = 1500;
using Checksums = std::array<int32_t, kFrames + 1>;

inline Checksums& SavedChecksums() {
    static Checksums checksums;
    return checksums;
}

inline int& RollbackCount() {
    static int rollbacks = 0;
    return rollbacks;
}

// A peer-to-peer session asks for no checksum; the test takes every frame's all the same, to
// compare the two sides.
inline bool SaveAndKeepChecksum(unsigned char** buffer, int* length, int* checksum, int frame) {
    int sum = 0;
    const bool saved = GameState::gcreateSaveState(buffer, length, &sum, frame);
    if (checksum != nullptr) {
        *checksum = sum;
    }
    if (saved && frame >= 0 && frame <= kFrames) {
        SavedChecksums()[static_cast<size_t>(frame)] = sum;
    }
    return saved;
}

inline bool CountRollbacksAndHandle(GGPOEvent* event) {
    RollbackCount() += event != nullptr && event->code == GGPO_EVENTCODE_ROLLBACK_START ? 1 : 0;
    return GameState::gTESTggpoOnEvent(event);
}

inline bool SessionRollsBack() {
    return GameState::GGPOIsRollback();
}

// One frame of the running session on `scene` once both sides' inputs for it are known: the
// inputs as the session hands them over, the scene's frame, the session's advance. False while
// they are not known yet.
inline bool PlaySynchronizedFrame(Scene* scene) {
    unsigned char both[2 * ZInput::kSerializedSize] = {};
    if (ggpo_synchronize_input(GameState::ggpo, both, sizeof both, nullptr) !=
        GGPO_ERRORCODE_SUCCESS) {
        return false;
    }
    ZInput inputs[2];
    ReadSessionInputs(both, inputs);
    scene->Update(true, inputs);
    ggpo_advance_frame(GameState::ggpo);
    return true;
}

class Peer final {
public:
    // Side 0 plays player 1. `disconnectMs` 0: the opponent is never given up on. Each of
    // `spectators` (platform users) is sent the match's confirmed inputs as it goes.
    Peer(int side, uint64_t opponent, int disconnectMs = 0,
         const std::vector<uint64_t>& spectators = {})
        : mSide(side) {
        fight.files.rollbackQuery = &SessionRollsBack;
        fight.Step();
        // The sound choices' sequence starts where the two sides agreed too; left alone it
        // starts from each process's clock.
        SoundChooser::SetCurrentRandomSeed(HeadlessFight::kSeed);
        GameState::pScene = &fight.scene;
        SavedChecksums().fill(-1);
        RollbackCount() = 0;
        GGPOSessionCallbacks callbacks{};
        callbacks.start_game = &GameState::gTESTggpoBegin;
        callbacks.save_state = &SaveAndKeepChecksum;
        callbacks.load_state = &GameState::gloadSaveState;
        callbacks.log_state = &GameState::gGGPOLogGameState;
        callbacks.free_state = &GameState::gfreeSaveStateBuffer;
        callbacks.advance_frame = &GameState::gTESTggpoAdvance;
        callbacks.on_event = &CountRollbacksAndHandle;
        mStarted = ggpo_start_session(&GameState::ggpo, &callbacks, "Vantorelle", 2,
                                      ZInput::kSerializedSize, 7000,
                                      0xFFFFFFFFu) == GGPO_ERRORCODE_SUCCESS;
        if (mStarted) {
            GGPOPlayer me{};
            me.size = sizeof me;
            me.type = GGPO_PLAYER_LOCAL;
            me.player_num = side + 1;
            GGPOPlayer them{};
            them.size = sizeof them;
            them.type = GGPO_PLAYER_REMOTE;
            them.player_num = 2 - side;
            std::snprintf(them.ip_address, sizeof them.ip_address, "%llu",
                          static_cast<unsigned long long>(opponent));
            them.socket = 0xFFFFFFFFu;
            GGPOPlayerHandle remote = nullptr;
            mStarted = ggpo_add_player(GameState::ggpo, &me, &mLocal) == GGPO_ERRORCODE_SUCCESS &&
                       ggpo_add_player(GameState::ggpo, &them, &remote) == GGPO_ERRORCODE_SUCCESS &&
                       ggpo_set_frame_delay(GameState::ggpo, mLocal, 2) == GGPO_ERRORCODE_SUCCESS &&
                       ggpo_set_disconnect_timeout(GameState::ggpo, disconnectMs) ==
                           GGPO_ERRORCODE_SUCCESS;
            int number = 3;
            for (const uint64_t spectator : spectators) {
                GGPOPlayer watcher{};
                watcher.size = sizeof watcher;
                watcher.type = GGPO_PLAYER_SPECTATOR;
                watcher.player_num = number++;
                std::snprintf(watcher.ip_address, sizeof watcher.ip_address, "%llu",
                              static_cast<unsigned long long>(spectator));
                watcher.socket = 0xFFFFFFFFu;
                GGPOPlayerHandle handle = nullptr;
                mStarted = mStarted && ggpo_add_player(GameState::ggpo, &watcher, &handle) ==
                                           GGPO_ERRORCODE_SUCCESS;
            }
        }
        GameState::inputBufSize = ZInput::kSerializedSize;
        GameState::GGPOState = 5;
    }
    ~Peer() {
        GameState::DeInitGGPO();
        GameState::pScene = nullptr;
        GameState::GGPOState = 1;
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool Started() const { return mStarted; }

    // The session's idle work, then one frame when the session takes this side's input (it
    // refuses while too far ahead of the opponent); true when a frame was simulated.
    bool Step() {
        if (!mStarted) {
            return false;
        }
        ggpo_idle(GameState::ggpo, 0);
        unsigned char bytes[ZInput::kSerializedSize] = {};
        unsigned char* cursor = bytes;
        ScriptedInput(mSide, GameState::GGPOGetCurrentFrame()).Serialize(cursor);
        if (ggpo_add_local_input(GameState::ggpo, mLocal, bytes, ZInput::kSerializedSize) !=
                GGPO_ERRORCODE_SUCCESS ||
            !PlaySynchronizedFrame(&fight.scene)) {
            return false;
        }
        mFought += fight.scene.mFight.mMatchState == Scene::MATCH_STATE_FIGHT ? 1 : 0;
        return true;
    }

    // The session's idle work only: it keeps sending and answering without a new frame.
    void Idle() {
        if (mStarted) {
            ggpo_idle(GameState::ggpo, 0);
        }
    }

    int Confirmed() const { return GameState::GGPOGetLastConfirmedFrame(); }
    // Both sides' inputs are known up to kFrames and this side has simulated past it (with the
    // input delay, confirmation runs ahead of the simulated frame).
    bool KeptFramesFinal() const {
        return Confirmed() >= kFrames && GameState::GGPOGetCurrentFrame() > kFrames;
    }
    // Frames simulated in the fought round, re-simulations included.
    int Fought() const { return mFought; }
    int Rollbacks() const { return RollbackCount(); }
    const Checksums& FrameChecksums() const { return SavedChecksums(); }

    HeadlessFight fight;

private:
    int mSide;
    bool mStarted = false;
    GGPOPlayerHandle mLocal = nullptr;
    int mFought = 0;
};

// A spectator of such a fight: it watches `host` (a platform user playing one side) through the
// rollback layer's spectator session and plays every frame it is handed on `fight`, whose match
// slots the caller fills before the first Step. The checksum of each frame it reached is kept
// the way the players keep theirs (the state after that many frames), so the two can be
// compared. Shares the process-wide rollback glue with Peer: one of either per process.
class Watcher final {
public:
    explicit Watcher(uint64_t host) {
        fight.files.rollbackQuery = &SessionRollsBack;
        GameState::pScene = &fight.scene;
        mSums.fill(-1);
        GGPOSessionCallbacks callbacks{};
        callbacks.start_game = &GameState::gTESTggpoBegin;
        callbacks.save_state = &NeverSaves;
        callbacks.load_state = &NeverLoads;
        callbacks.log_state = &GameState::gGGPOLogGameState;
        callbacks.free_state = &GameState::gfreeSaveStateBuffer;
        callbacks.advance_frame = &NeverAdvances;
        callbacks.on_event = &CountsEvents;
        char hostText[32];
        std::snprintf(hostText, sizeof hostText, "%llu", static_cast<unsigned long long>(host));
        GameState::inputBufSize = ZInput::kSerializedSize;
        mStarted = ggpo_start_spectating(&GameState::ggpo, &callbacks, "Vantorelle", 2,
                                         ZInput::kSerializedSize, 7002, hostText,
                                         0) == GGPO_ERRORCODE_SUCCESS &&
                   // The host is never given up on: a loaded machine may stall it for a while.
                   ggpo_set_disconnect_timeout(GameState::ggpo, 0) == GGPO_ERRORCODE_SUCCESS;
        GameState::GGPOState = 5;
    }
    ~Watcher() {
        GameState::DeInitGGPO();
        GameState::pScene = nullptr;
        GameState::GGPOState = 1;
    }
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    bool Started() const { return mStarted; }

    // The session's idle work, then the next frame when it has arrived; true when one played.
    // The first call loads the match from the slots.
    bool Step() {
        if (!mStarted) {
            return false;
        }
        if (fight.frame == 0) {
            fight.Step();
            // The sound choices' sequence starts where the players' did.
            SoundChooser::SetCurrentRandomSeed(HeadlessFight::kSeed);
            mSums[0] = ChecksumAt(0);
        }
        ggpo_idle(GameState::ggpo, 0);
        if (!PlaySynchronizedFrame(&fight.scene)) {
            return false;
        }
        ++mFrames;
        if (mFrames <= kFrames) {
            mSums[static_cast<size_t>(mFrames)] = ChecksumAt(mFrames);
        }
        return true;
    }

    // Frames played so far.
    int Frames() const { return mFrames; }
    const Checksums& FrameChecksums() const { return mSums; }

    HeadlessFight fight;

private:
    // A spectator never rolls back: the session never asks for these.
    static bool NeverSaves(unsigned char**, int*, int*, int) { return false; }
    static bool NeverLoads(unsigned char*, int) { return false; }
    static bool NeverAdvances(int) { return false; }
    static bool CountsEvents(GGPOEvent*) { return true; }
    // The checksum of a savestate of the current state, as fight frame `frame`.
    int32_t ChecksumAt(int frame) {
        unsigned char* bytes = nullptr;
        int length = 0;
        int checksum = -1;
        if (!fight.scene.createSaveState(&bytes, &length, &checksum, frame)) {
            checksum = -1;
        }
        fight.scene.freeSaveStateBuffer(bytes);
        return checksum;
    }

    bool mStarted = false;
    int mFrames = 0;
    Checksums mSums{};
};

}  // namespace onlinefight
