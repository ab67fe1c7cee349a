// The savestates the rollback session saves, loads and frees: the scene's fight values, the
// fight's globals, the fight objects and the sound layer's requests (SceneSaveState).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

#include "include_Z/Scene/Scene.h"
#include "include_Z/Scene/SceneSaveState.h"
#include "morvane/crc32.h"
#include "system/RecordFields.h"

#include "morvane/poison_clock.h"

namespace {

class ByteSize final {
public:
    template <class T>
    void operator()(const T& /*field*/) {
        static_assert(std::is_trivially_copyable<T>::value, "saved as bytes");
        mBytes += sizeof(T);
    }
    size_t mBytes = 0;
};

class ByteWriter final {
public:
    explicit ByteWriter(unsigned char* out) : mOut(out) {}
    template <class T>
    void operator()(const T& field) {
        std::memcpy(mOut, &field, sizeof(T));
        mOut += sizeof(T);
    }

private:
    unsigned char* mOut;
};

class ByteReader final {
public:
    explicit ByteReader(const unsigned char* in) : mIn(in) {}
    template <class T>
    void operator()(T& field) {
        std::memcpy(&field, mIn, sizeof(T));
        mIn += sizeof(T);
    }

private:
    const unsigned char* mIn;
};

template <class T, class = void>
struct HasFieldList : std::false_type {};
template <class T>
struct HasFieldList<
    T, std::void_t<decltype(std::declval<T&>().Fields(std::declval<RecordFields::Size&>()))>>
    : std::true_type {};

// The session's checksum: a CRC over the saved values. Records with a field list are summed field
// by field, so the padding between their fields (whatever a temporary left in it when they were
// assigned) never enters it; the rest have no padding and are summed whole.
class ValueChecksum final {
public:
    template <class T>
    void operator()(T& field) {
        if constexpr (HasFieldList<T>::value) {
            field.Fields(*this);
        } else {
            mCrc = mv::detail::crc32_update(mCrc, &field, sizeof(T));
        }
    }
    template <class T>
    void operator()(T& field, uint32_t size) {
        RecordFields::CheckField<T>(size);
        (*this)(field);
    }
    uint32_t Value() const { return mCrc; }

private:
    uint32_t mCrc = 0;
};

}  // namespace

// Every scene value a fight frame changes, in one list for saving, loading and the checksum.
template <class V>
void Scene::FightStateFields(V& v) {
    v(mFightFrameNumber);
    v(mFightGlobals);
    v(mSceneState);
    v(mStateJustEntered);
    v(mMatchState);
    v(mMatchStateFrames);
    v(mEffectValues);
    v(mRoundTimer);
    v(mTimerHeld);
    v(mTimerTicksRun);
    v(mRoundsWon);
    v(mGamesWon);
    v(mRoundNumber);
    v(mRoundResult);
    v(mForcedRoundResult);
    v(mPerfect);
    v(mMatchWinner);
    v(mWasDead);
    v(mAssistUsedInCombo);
    v(mPlayerOrder);
    v(mCharacters);
    v(mSuperFlashOwner);
    v(mCameraControlSprite);
    v(mCameraShake);
    v(mPendingPointArtFrame);
    v(mVictorySparkEvent);
    v(mFrameSkipCounter);
    v(mFrameSkipIndex);
    v(mStartDistance);
    v(mMusicStarted);
    v(mSeedAdvancePending);
    v(mFightCamera);
    v(mFightValues);
}

size_t Scene::SaveStateBytes() {
    ByteSize size;
    FightStateFields(size);
    // The objects' digest closes the plain part, so the session's checksum covers them.
    return size.mBytes + sizeof(uint32_t);
}

bool Scene::createSaveState(unsigned char** buffer, int* length, int* checksum, int /*frame*/) {
    SceneSaveState* state = nullptr;
    for (const std::unique_ptr<SceneSaveState>& s : mSaveStates) {
        if (!s->mInUse) {
            state = s.get();
            break;
        }
    }
    if (state == nullptr) {
        mSaveStates.push_back(std::make_unique<SceneSaveState>(mZSpriteList.capacity()));
        state = mSaveStates.back().get();
    }
    state->mInUse = true;
    state->mBytes.resize(SaveStateBytes());
    ByteWriter writer(state->mBytes.data());
    FightStateFields(writer);
    uint32_t digest = SceneSaveState::ObjectsDigest(mZSpriteList);
    writer(digest);
    mZSpriteList.SaveTo(state->mObjects);
    SoundEffect::SaveInfoTo(&state->mSound);
    *length = static_cast<int>(state->mBytes.size());
    ValueChecksum sum;
    FightStateFields(sum);
    sum(digest);
    *checksum = static_cast<int>(sum.Value());
    // The session holds the bytes until it hands them to freeSaveStateBuffer.
    *buffer = state->mBytes.data();
    return true;
}

bool Scene::loadSaveState(unsigned char* buffer, int length) {
    if (buffer == nullptr) {
        return false;
    }
    for (const std::unique_ptr<SceneSaveState>& s : mSaveStates) {
        if (s->mInUse && s->mBytes.data() == buffer &&
            static_cast<size_t>(length) == s->mBytes.size()) {
            ByteReader reader(buffer);
            FightStateFields(reader);
            mZSpriteList.LoadFrom(s->mObjects);
            SoundEffect::LoadInfoFrom(s->mSound);
            return true;
        }
    }
    return false;
}

void Scene::freeSaveStateBuffer(void* buffer) {
    for (const std::unique_ptr<SceneSaveState>& s : mSaveStates) {
        if (s->mInUse && s->mBytes.data() == buffer) {
            s->mInUse = false;
            return;
        }
    }
}

// The records stay for the next fight; a state the session still holds stays valid.
void Scene::clearSaveStates() {}

void Scene::CaptureInputRecordingRandomSeeds() {}
