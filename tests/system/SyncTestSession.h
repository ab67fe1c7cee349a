#pragma once
// The game's rollback glue (system/GameStateGGPO.h) as the tests start sessions over it: its
// callbacks, and a sync-test session of two players that saves every frame and re-runs the last
// `distance` frames to compare their checksums, with the glue marked ready as an online match
// leaves it.

#include "Libraries/ggpo/src/source/GGPOHost.h"
#include "Libraries/ggpo/src/source/ggpo.h"
#include "include_Z/Character/ZInput.h"
#include "system/GameState.h"
#include "system/GameStateGGPO.h"

class Scene;

inline GGPOSessionCallbacks GGPOGlueCallbacks() {
    GGPOSessionCallbacks callbacks{};
    callbacks.start_game = &GameState::gTESTggpoBegin;
    callbacks.save_state = &GameState::gcreateSaveState;
    callbacks.load_state = &GameState::gloadSaveState;
    callbacks.log_state = &GameState::gGGPOLogGameState;
    callbacks.free_state = &GameState::gfreeSaveStateBuffer;
    callbacks.advance_frame = &GameState::gTESTggpoAdvance;
    callbacks.on_event = &GameState::gTESTggpoOnEvent;
    return callbacks;
}

// What the library answered; the glue is marked ready only on success.
inline GGPOErrorCode StartGlueSyncTest(int distance) {
    GGPOSessionCallbacks callbacks = GGPOGlueCallbacks();
    const GGPOErrorCode result = ggpo_start_synctest(&GameState::ggpo, &callbacks, "Vantorelle", 2,
                                                     ZInput::kSerializedSize, distance, distance);
    if (result == GGPO_ERRORCODE_SUCCESS) {
        GameState::inputBufSize = ZInput::kSerializedSize;
        GameState::GGPOState = 5;
    }
    return result;
}

// A fight's sync test as the tests run one: the scene the glue drives and the console that
// collects the library's verdicts, then the session (what the library answered)...
inline GGPOErrorCode BeginSceneSyncTest(Scene* scene, ggpo::GGPOHost::ConsoleFn console,
                                        void* context, int distance) {
    GameState::pScene = scene;
    ggpo::GGPOHost::SetConsole(console, context);
    return StartGlueSyncTest(distance);
}

// ... and its end: the session closed, the console and the scene let go, the glue as a local
// game leaves it.
inline void EndSceneSyncTest() {
    GameState::DeInitGGPO();
    ggpo::GGPOHost::SetConsole(nullptr, nullptr);
    GameState::pScene = nullptr;
    GameState::GGPOState = 1;
}
