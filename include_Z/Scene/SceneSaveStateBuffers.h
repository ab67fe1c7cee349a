#pragma once
// The scene's savestates by their bytes: those handed out to the rollback session, scripts and
// practice (loads and frees check against them, so a stale or foreign buffer is refused rather
// than read), and those freed for reuse, so a session that frees what it saved allocates nothing
// in steady state. A component of the scene; it owns every savestate it holds. Main thread only.

#include <cstddef>
#include <memory>
#include <vector>

#include "include_Z/Modes/SaveState.h"

class SceneSaveStateBuffers final {
public:
    // Spare savestates kept beyond this are destroyed; the rollback session holds fewer at once.
    static constexpr size_t kMaxSpare = 64;

    // A freed savestate to fill again; null when none is spare.
    std::unique_ptr<SaveState> TakeSpare();
    // Keeps `state` for reuse when it has `parts` parts and there is room; else it is destroyed.
    void Recycle(std::unique_ptr<SaveState> state, size_t parts);
    // Holds `state` as handed out; its bytes, which name it from now on.
    unsigned char* HandOut(std::unique_ptr<SaveState> state);
    // The handed-out savestate whose bytes are `buffer`; null for any other buffer.
    const SaveState* Find(const void* buffer) const;
    // Takes back the handed-out savestate of `buffer` (null for any other buffer); the sparring
    // savestate's mark clears when it was that one.
    std::unique_ptr<SaveState> TakeBack(const void* buffer);

    // The practice mode's sparring savestate (one handed out); null when none.
    unsigned char* mSparring = nullptr;

private:
    std::vector<std::unique_ptr<SaveState>> mSpare;
    std::vector<std::unique_ptr<SaveState>> mHandedOut;
};
