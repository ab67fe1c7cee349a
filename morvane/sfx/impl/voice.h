#pragma once
// The voice's fields; shared by the voice source and the tests that drive its engine callbacks.
//
// Three threads come here: the thread calling the public operations (the main thread, or a user
// callback on the callback thread), FAudio's mixing thread (the Voice_Internal_ callbacks) and,
// through the user callbacks it runs, the callback thread. mApiLock serialises the public
// operations; the mixing thread never takes it, so it may wait on FAudio. mQueueLock guards the
// sound queue and the queue-end callback and is never held while FAudio is called.

#include <atomic>
#include <cstdint>
#include <mutex>

#include <FAudio.h>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "morvane/circular_deque.h"
#include "morvane/sfx/voice.h"

namespace mv {
namespace sfx {

class device;
class wave;

// FAudio hands back a pointer to the table; the record maps it to its voice.
struct voice_callback_record {
    FAudioVoiceCallback table;
    voice* owner;
};

// The FAudio buffer for s from `offset` frames into its play region (flags as queue()); false when
// there is nothing to play or the wave is over FAudio's buffer limit.
bool fill_buffer(const sound& s, uint32_t flags, uint64_t offset, FAudioBuffer* out);

class voice final {
public:
    voice(boost::shared_ptr<device> owner, uint32_t creation_flags);
    ~voice();
    voice(const voice&) = delete;
    voice& operator=(const voice&) = delete;

    bool queue(const boost::shared_ptr<const sound>& s, uint32_t flags, uint64_t offset);
    void play(const boost::shared_ptr<const sound>& s, uint64_t offset);
    bool is_idle() const;
    void make_source(const FAudioWaveFormatEx& format);
    void apply_output_matrix(uint32_t commit_id);
    // Flushes the source voice's pending buffers.
    void flush();
    // Removes queue entries front first, handing each one's end callback to the callback thread,
    // up to and including the entry of `last` (all of them when no entry is `last`).
    void retire_entries(const void* last);
    // Hands a user callback to the device's callback thread.
    void post(const boost::function<void()>& callback) const;

    static void Voice_Internal_OnBufferEnd(FAudioVoiceCallback* callback, void* context);
    static void Voice_Internal_OnBufferStart(FAudioVoiceCallback* callback, void* context);
    static void Voice_Internal_OnLoopEnd(FAudioVoiceCallback* callback, void* context);
    static void Voice_Internal_OnStreamEnd(FAudioVoiceCallback* callback);
    static void Voice_Internal_OnVoiceError(FAudioVoiceCallback* callback, void* context,
                                            uint32_t error);
    static void Voice_Internal_OnVoiceProcessingPassEnd(FAudioVoiceCallback* callback);
    static void Voice_Internal_OnVoiceProcessingPassStart(FAudioVoiceCallback* callback,
                                                          uint32_t bytes_required);

    voice_callback_record mCallbacks;
    boost::shared_ptr<device> mDevice;
    uint32_t mCreationFlags;
    boost::shared_ptr<FAudioVoice> mSource;
    // Layout of the data the source voice was made for (tag, channels, bits, block align).
    FAudioWaveFormatEx mSourceFormat;
    circular_deque<boost::shared_ptr<const sound>, kVoiceQueueCapacity> mQueue;
    boost::shared_ptr<std::recursive_timed_mutex> mQueueLock;
    boost::function<void()> mQueueEndCallback;
    mutable std::recursive_mutex mApiLock;
    float mVolume = 1.0f;
    float mOutputVolumes[kMaxOutputChannels];
    uint32_t mSourceChannels = 1;
    // The last start or stop sent to the source voice was a stop (or none was sent).
    bool mSourceStopped = true;
    // Every buffer submitted to the source voice was flushed while it was stopped: nothing of its
    // layout can play on it any more, even while FAudio still has to report the flushed buffers.
    bool mDrained = false;
    std::atomic<bool> mStarted{false};
};

}  // namespace sfx
}  // namespace mv
