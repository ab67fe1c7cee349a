/*
 * Builds the FAudio engine with its mastering voice, tears both down and can rebuild them in
 * place. create_device constructs the object and then runs start_engine, which sets the ready and
 * disabled flags and the master details that the query functions return. set_reinit_ready runs
 * start_engine again on the same device. The callback queue is made once in the constructor and
 * survives such rebuilds, while engine and voice pointers fetched earlier still refer to the old
 * objects.
 */
#include "morvane/sfx/device.h"

#include <cstring>

#include <boost/make_shared.hpp>

#include "morvane/sfx/faudio_exception.h"
#include "morvane/sfx/impl/device.h"
#include "morvane/sfx/impl/faudio.h"

namespace mv {
namespace sfx {

// The queue comes first so its thread runs before the engine exists.
device::device()
    : mEngineCallback{Device_CB_OnCriticalError, Device_CB_OnProcessingPassEnd,
                      Device_CB_OnProcessingPassStart},
      mCallbackQueue(boost::make_shared<callback_queue>()) {
    // Channel count and sample rate read as 0 until start_engine has made a mastering voice.
    std::memset(&mMasterDetails, 0, sizeof mMasterDetails);
}

device::~device() {
    mDeviceReady = false;
    // The queue goes before the engine: if this is its last owner, its destructor joins the
    // worker, so no queued callback is still running when the engine is released, unless a
    // callback itself destroys the device.
    mCallbackQueue.reset();
    release_engine();
}

// Voices made on an engine hold it alive past this release, so the engine must not keep a
// pointer to this device's callback record.
void device::release_engine() {
    // The flag keeps an engine whose registration failed from being unregistered. On a new device
    // both pointers are empty and the whole function has no effect.
    if (mEngine && mCallbacksRegistered) {
        FAudio_UnregisterForCallbacks(mEngine.get(), &mEngineCallback);
    }
    mCallbacksRegistered = false;
    mMasteringVoice.reset();
    mEngine.reset();
}

bool device::start_engine() {
    // Drops the engine of an earlier start, so a rebuild starts from nothing.
    release_engine();
    mEngine = FAudioCreate(0, FAUDIO_DEFAULT_PROCESSOR);
    // Nonzero means failure. The throw leaves mEngine set but the flag false, and the destructor
    // or the next start releases it.
    if (FAudio_RegisterForCallbacks(mEngine.get(), &mEngineCallback) != 0) {
        throw faudio_api_error("sfx-faudio::device::ctor");
    }
    mCallbacksRegistered = true;
    mMasteringVoice = CreateMasteringVoice(mEngine, FAUDIO_DEFAULT_CHANNELS,
                                           FAUDIO_DEFAULT_SAMPLERATE, 0, 0, nullptr);
    // Cleared first so that a failed rebuild does not keep reporting the previous voice's details.
    std::memset(&mMasterDetails, 0, sizeof mMasterDetails);
    // No mastering voice means no output: the engine stays, but the device is disabled and not
    // ready.
    mSoundDisabled = !mMasteringVoice;
    if (mMasteringVoice) {
        FAudioVoice_GetVoiceDetails(mMasteringVoice.get(), &mMasterDetails);
        mDeviceReady = true;
    } else {
        mDeviceReady = false;
    }
    return mDeviceReady;
}

// These three fill the record registered in start_engine and ignore the events; user callbacks go
// through the queue instead.
void device::Device_CB_OnCriticalError(FAudioEngineCallback*, uint32_t) {}
void device::Device_CB_OnProcessingPassEnd(FAudioEngineCallback*) {}
void device::Device_CB_OnProcessingPassStart(FAudioEngineCallback*) {}

boost::shared_ptr<device> create_device() {
    boost::shared_ptr<device> d = boost::make_shared<device>();
    if (!d->start_engine()) {
        // The destructor stops the callback thread and releases the engine.
        return boost::shared_ptr<device>();
    }
    return d;
}

bool is_sound_disabled(const device& d) {
    return d.mSoundDisabled;
}

bool is_device_ready(const device& d) {
    return d.mDeviceReady;
}

uint32_t master_channels(const device& d) {
    return d.mMasterDetails.InputChannels;
}

uint32_t master_samples_per_second(const device& d) {
    return d.mMasterDetails.InputSampleRate;
}

boost::shared_ptr<FAudio> get_xaudio2(const device& d) {
    return d.mEngine;
}

boost::shared_ptr<FAudioVoice> get_mastering_voice(const device& d) {
    return d.mMasteringVoice;
}

std_callback_queue& get_callback_queue(const device& d) {
    return *d.mCallbackQueue;
}

// 0 can mean a silent volume or no mastering voice; is_device_ready tells them apart.
float master_volume(const device& d) {
    return d.mMasteringVoice ? GetVolume(d.mMasteringVoice) : 0.0f;
}

// Without a mastering voice the volume is dropped, not remembered for a later one.
void set_master_volume(device* d, float volume, uint32_t commit_id) {
    if (d->mMasteringVoice) {
        SetVolume(d->mMasteringVoice, volume, commit_id);
    }
}

uint32_t new_commit_id(device* d) {
    // fetch_add returns the old value, so adding 1 gives each caller its own id: a counter at 4
    // yields 5.
    return static_cast<uint32_t>(d->mCommitIds.fetch_add(1) + 1);
}

void commit_changes(const device& d, uint32_t commit_id) {
    CommitChanges(d.mEngine, commit_id);
}

void stop_engine(const device& d) {
    if (d.mEngine) {
        FAudio_StopEngine(d.mEngine.get());
    }
}

void set_teardown_callback(device* d, const boost::function<void()>& callback) {
    d->mTeardownCallbacks.push_back(callback);
}

void set_reinit_callback(device* d, const boost::function<void()>& callback) {
    d->mReinitCallbacks.push_back(callback);
}

void set_reinit_ready(device* d) {
    // fetch_sub returns the old value, so the result is compared after subtracting 1: from 3 it
    // gives 2 and returns, from 1 it gives 0 and goes on to rebuild.
    if (d->mReinitCounter.fetch_sub(1) - 1 != 0) {
        return;
    }
    d->mReinitCounter = 0;
    d->start_engine();
    // Runs on the calling thread, not on the queue, and also when the rebuild found no output, so
    // a callback has to check is_device_ready.
    for (const boost::function<void()>& callback : d->mReinitCallbacks) {
        callback();
    }
}

namespace detail {
boost::shared_ptr<FAudioVoice> get_mastering_voice(const device& d) {
    return d.mMasteringVoice;
}
}  // namespace detail

}  // namespace sfx
}  // namespace mv
