#pragma once
// The device's fields; shared by the device and voice sources of the sound engine only.

#include <atomic>
#include <cstdint>
#include <vector>

#include <FAudio.h>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "morvane/sfx/callback_queue.h"

namespace mv {
namespace sfx {

class device final {
public:
    device();
    // Clears device_ready, stops the callback queue (pending callbacks are dropped), unregisters
    // the engine callbacks, then releases the mastering voice and the engine.
    ~device();
    device(const device&) = delete;
    device& operator=(const device&) = delete;

    // Builds engine and mastering voice (again, for re-initialisation); false without output.
    bool start_engine();
    void release_engine();

    static void Device_CB_OnCriticalError(FAudioEngineCallback* callback, uint32_t error);
    static void Device_CB_OnProcessingPassEnd(FAudioEngineCallback* callback);
    static void Device_CB_OnProcessingPassStart(FAudioEngineCallback* callback);

    FAudioEngineCallback mEngineCallback;
    boost::shared_ptr<callback_queue> mCallbackQueue;
    std::atomic<int32_t> mReinitCounter{0};
    std::vector<boost::function<void()>> mTeardownCallbacks;
    std::vector<boost::function<void()>> mReinitCallbacks;
    boost::shared_ptr<FAudio> mEngine;
    boost::shared_ptr<FAudioVoice> mMasteringVoice;
    FAudioVoiceDetails mMasterDetails;
    std::atomic<uint64_t> mCommitIds{0};
    bool mSoundDisabled = false;
    bool mDeviceReady = false;
    bool mCallbacksRegistered = false;
};

}  // namespace sfx
}  // namespace mv
