/*
 * Plays queued sounds through an FAudio source voice that is created when the first sound arrives,
 * because only then is the format known. Public functions take mApiLock and work on the source
 * voice; FAudio's mixing thread reports progress through static callbacks, which find their voice
 * and hand user callbacks to the device's callback queue. mQueue keeps each submitted sound alive
 * until FAudio reports its buffer finished. Volume, output levels and the started state live in
 * the voice, so they outlast a source voice that queue() has to replace.
 */
#include "morvane/sfx/voice.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <vector>

#include <boost/make_shared.hpp>

#include "morvane/sfx/callback_queue.h"
#include "morvane/sfx/device.h"
#include "morvane/sfx/impl/device.h"
#include "morvane/sfx/impl/faudio.h"
#include "morvane/sfx/impl/voice.h"
#include "morvane/sfx/sound.h"
#include "morvane/sfx/wave.h"

namespace mv {
namespace sfx {

namespace {

constexpr float kMaxFrequencyRatio = 2.0f;
// Finite counts are capped here so that a large one cannot be taken for FAUDIO_LOOP_INFINITE,
// which is the next value up.
constexpr uint32_t kMaxLoopCount = FAUDIO_MAX_LOOP_COUNT;

// The cast holds because `table` is the first member of voice_callback_record, so both share one
// address.
voice* owner_of(FAudioVoiceCallback* callback) {
    return reinterpret_cast<voice_callback_record*>(callback)->owner;
}

// Data of another layout on the same source voice would be decoded with the wrong frame size and
// read outside its buffer.
bool same_layout(const FAudioWaveFormatEx& a, const FAudioWaveFormatEx& b) {
    // The sample rate is left out because it can change on an existing source voice; queue() deals
    // with it separately.
    return a.wFormatTag == b.wFormatTag && a.nChannels == b.nChannels &&
           a.wBitsPerSample == b.wBitsPerSample && a.nBlockAlign == b.nBlockAlign;
}

typedef std::lock_guard<std::recursive_mutex> api_guard;
typedef std::lock_guard<std::recursive_timed_mutex> queue_guard;

}  // namespace

bool fill_buffer(const sound& s, uint32_t flags, uint64_t offset, FAudioBuffer* out) {
    const wave& w = *s.mWave;
    // Regions are clamped to the wave's frames: FAudio does not check them against the data.
    const uint64_t frames = num_samples(w);
    const uint64_t end = std::min(s.mPlayEnd, frames);
    const uint64_t begin = std::min(s.mPlayBegin, end);
    // Comparing the offset with the length first avoids overflow in begin + offset. For a region
    // of 100 to 5000 on a 4000-frame wave, end is 4000 and offset 500 gives first 600 and a play
    // length of 3400; offset 3900 or more gives length 0, so the result is false.
    const uint64_t first = offset >= end - begin ? end : begin + offset;
    std::memset(out, 0, sizeof *out);
    out->Flags = (flags & kQueueEndOfStream) ? FAUDIO_END_OF_STREAM : 0;
    out->AudioBytes = w.byte_count();
    out->pAudioData = reinterpret_cast<const uint8_t*>(w.data().get());
    out->PlayBegin = static_cast<uint32_t>(first);
    out->PlayLength = static_cast<uint32_t>(end - first);
    // FAudio requires the loop fields to be 0 when the loop count is 0, so a stored loop region is
    // passed on only with a count.
    if (s.mLoopCount != 0) {
        const uint64_t loop_end = std::min(s.mLoopEnd, end);
        const uint64_t loop_begin = std::min(s.mLoopBegin, loop_end);
        out->LoopBegin = static_cast<uint32_t>(loop_begin);
        out->LoopLength = static_cast<uint32_t>(loop_end - loop_begin);
        out->LoopCount = s.mLoopCount < 0
                             ? FAUDIO_LOOP_INFINITE
                             : std::min(static_cast<uint32_t>(s.mLoopCount), kMaxLoopCount);
    }
    // The callbacks get this pointer back as their context, and retire_entries() matches it
    // against the queue.
    out->pContext = const_cast<sound*>(&s);
    // FAudio reads a zero play length as "to the end of the data", which is not this sound.
    return w.byte_count() <= FAUDIO_MAX_BUFFER_BYTES && out->PlayLength != 0;
}

// The table is filled by position and so must follow the member order of FAudioVoiceCallback. It
// stores `this`, one reason a voice cannot be copied.
voice::voice(boost::shared_ptr<device> owner, uint32_t creation_flags)
    : mCallbacks{{Voice_Internal_OnBufferEnd, Voice_Internal_OnBufferStart,
                  Voice_Internal_OnLoopEnd, Voice_Internal_OnStreamEnd, Voice_Internal_OnVoiceError,
                  Voice_Internal_OnVoiceProcessingPassEnd,
                  Voice_Internal_OnVoiceProcessingPassStart},
                 this},
      mDevice(std::move(owner)),
      mCreationFlags(creation_flags),
      mQueueLock(boost::make_shared<std::recursive_timed_mutex>()) {
    std::memset(&mSourceFormat, 0, sizeof mSourceFormat);
    std::fill(std::begin(mOutputVolumes), std::end(mOutputVolumes), 1.0f);
}

voice::~voice() {
    if (mSource) {
        if (!mDevice->mSoundDisabled) {
            FAudioSourceVoice_Stop(mSource.get(), 0, FAUDIO_COMMIT_NOW);
        }
        // The source voice goes before the queue is emptied, since until it is destroyed the
        // mixing thread may still use sounds that the queue keeps alive. mQueueLock is not held
        // yet because those callbacks take it, and destruction waits for the mixing thread.
        mSource.reset();
    }
    queue_guard hold(*mQueueLock);
    mQueueEndCallback.clear();
    mQueue.destroy();
}

// A stopped voice that still has queued sounds is not idle; they would play on the next start.
bool voice::is_idle() const {
    queue_guard hold(*mQueueLock);
    return !mStarted && mQueue.empty();
}

void voice::post(const boost::function<void()>& callback) const {
    if (!callback.empty()) {
        mDevice->mCallbackQueue->enqueue(callback);
    }
}

// Brings a new source voice to the state the voice already has: volume, output levels for mono
// data, and running if start() came before any sound.
void voice::make_source(const FAudioWaveFormatEx& format) {
    mSource = CreateSourceVoice(mDevice->mEngine, &format, mCreationFlags, kMaxFrequencyRatio,
                                &mCallbacks.table, nullptr, nullptr);
    mSourceFormat = format;
    mSourceChannels = format.nChannels;
    mSourceStopped = true;
    mDrained = false;
    SetVolume(mSource, mVolume, FAUDIO_COMMIT_NOW);
    if (mSourceChannels == 1) {
        apply_output_matrix(FAUDIO_COMMIT_NOW);
    }
    if (mStarted) {
        Start(mSource, 0, FAUDIO_COMMIT_NOW);
        mSourceStopped = false;
    }
}

void voice::apply_output_matrix(uint32_t commit_id) {
    const uint32_t outputs = master_channels(*mDevice);
    if (!mSource || outputs == 0) {
        return;
    }
    // FAudio reads outputs x source channels levels; beyond the stored volumes they are 0.
    const size_t cells = size_t(outputs) * mSourceChannels;
    // A mono voice on 6 outputs needs 6 levels, a stereo one 12. When the stored array is too
    // short for that, a zero-padded copy keeps FAudio from reading past its end.
    if (cells <= kMaxOutputChannels) {
        SetOutputMatrix(mSource, nullptr, mSourceChannels, outputs, mOutputVolumes, commit_id);
        return;
    }
    std::vector<float> levels(cells, 0.0f);
    std::copy(std::begin(mOutputVolumes), std::end(mOutputVolumes), levels.begin());
    SetOutputMatrix(mSource, nullptr, mSourceChannels, outputs, levels.data(), commit_id);
}

// Reuses the source voice where it can, replaces it when nothing is left to play on it and the
// format does not fit, then records and submits the sound. It returns false for another layout
// while sounds are pending, for nothing playable, for a full queue and for a buffer FAudio
// refuses.
bool voice::queue(const boost::shared_ptr<const sound>& s, uint32_t flags, uint64_t offset) {
    const wave& w = *s->mWave;
    const FAudioWaveFormatEx& format = *w.GetWaveFormatEx();

    // A source voice flushed while stopped has nothing left to play, like an idle one, even while
    // FAudio still counts the flushed buffers it has to report.
    const bool drained = mDrained;
    if (mSource) {
        const bool layout = same_layout(mSourceFormat, format);
        if (drained || is_idle()) {
            bool keep = layout;
            // Voices created without flags also get a new source voice when the rate differs, say
            // 44100 against 48000. Voices with flags, such as the music voice, keep theirs and
            // have its rate changed below.
            if (keep && mCreationFlags == 0) {
                FAudioVoiceDetails details;
                FAudioVoice_GetVoiceDetails(mSource.get(), &details);
                keep = details.InputSampleRate == format.nSamplesPerSec;
            }
            if (!keep) {
                mSource.reset();
                if (drained) {
                    // FAudio reports nothing more of a destroyed voice: its flushed buffers end
                    // here.
                    retire_entries(nullptr);
                }
            }
        } else if (!layout) {
            return false;
        }
    }
    if (!mSource) {
        make_source(format);
    }
    FAudioVoiceState state;
    FAudioSourceVoice_GetState(mSource.get(), &state, FAUDIO_VOICE_NOSAMPLESPLAYED);
    // The rate belongs to the whole source voice, so changing it while buffers are pending would
    // alter their pitch.
    if (drained || state.BuffersQueued == 0) {
        FAudioSourceVoice_SetSourceSampleRate(mSource.get(), format.nSamplesPerSec);
    }

    FAudioBuffer buffer;
    if (!fill_buffer(*s, flags, offset, &buffer)) {
        return false;
    }
    {
        // The entry goes in before the submit because the mixing thread may report the buffer
        // before that call returns. FAudio copies the buffer record but not the audio data, which
        // stays valid through this reference.
        queue_guard hold(*mQueueLock);
        if (mQueue.full()) {
            return false;
        }
        mQueue.push_back(s);
    }
    mDrained = false;
    return FAudioSourceVoice_SubmitSourceBuffer(mSource.get(), &buffer, nullptr) == 0;
}

// Stopping before flush() lets even the current buffer go and marks the voice drained, so queue()
// can accept another layout at once.
void voice::play(const boost::shared_ptr<const sound>& s, uint64_t offset) {
    if (mSource) {
        Stop(mSource, 0, FAUDIO_COMMIT_NOW);
        mSourceStopped = true;
    }
    // Cleared before queue() so that make_source() does not start a new source voice before its
    // buffer is submitted. If queue() fails, the voice stays stopped.
    mStarted = false;
    flush();
    if (!queue(s, kQueueEndOfStream, offset)) {
        return;
    }
    Start(mSource, 0, FAUDIO_COMMIT_NOW);
    mSourceStopped = false;
    mStarted = true;
}

// Leaves mQueue alone: the entries leave, and their end callbacks are posted, as FAudio reports
// the flushed buffers.
void voice::flush() {
    if (!mSource) {
        return;
    }
    FlushSourceBuffers(mSource);
    // FAudio keeps the current buffer of a running source voice; a stopped one keeps nothing.
    if (mSourceStopped) {
        mDrained = true;
    }
}

// With A, B, C queued and `last` B, A and B leave and C stays. A sound queued twice loses one
// entry per report, as the first match ends the loop.
void voice::retire_entries(const void* last) {
    for (;;) {
        boost::shared_ptr<const sound> front;
        {
            queue_guard hold(*mQueueLock);
            if (mQueue.empty()) {
                return;
            }
            // The reference is moved out so that the callback is posted, and the sound perhaps
            // destroyed, after the lock is released.
            front.swap(mQueue.front());
            mQueue.pop_front();
        }
        post(front->mEndCallback);
        if (front.get() == last) {
            return;
        }
    }
}

void voice::Voice_Internal_OnBufferEnd(FAudioVoiceCallback* callback, void* context) {
    // Entries ahead of the finished one (buffers FAudio refused) leave the queue with it.
    owner_of(callback)->retire_entries(context);
}

void voice::Voice_Internal_OnBufferStart(FAudioVoiceCallback* callback, void* context) {
    owner_of(callback)->post(static_cast<const sound*>(context)->mBeginCallback);
}

void voice::Voice_Internal_OnLoopEnd(FAudioVoiceCallback* callback, void* context) {
    owner_of(callback)->post(static_cast<const sound*>(context)->mLoopEndCallback);
}

void voice::Voice_Internal_OnStreamEnd(FAudioVoiceCallback* callback) {
    voice* v = owner_of(callback);
    // Only mStarted changes, as no stop was sent to the source voice. It is atomic because this
    // runs on the mixing thread without mApiLock.
    v->mStarted = false;
    boost::function<void()> end;
    {
        queue_guard hold(*v->mQueueLock);
        // Copied under the lock because set_queue_end_callback() may replace it from another
        // thread.
        end = v->mQueueEndCallback;
    }
    v->post(end);
}

void voice::Voice_Internal_OnVoiceError(FAudioVoiceCallback*, void*, uint32_t) {}
void voice::Voice_Internal_OnVoiceProcessingPassEnd(FAudioVoiceCallback*) {}
void voice::Voice_Internal_OnVoiceProcessingPassStart(FAudioVoiceCallback*, uint32_t) {}

boost::shared_ptr<voice> create_voice(const boost::shared_ptr<device>& d) {
    assert(d && "create_voice needs a device");
    return boost::make_shared<voice>(d, 0);
}

boost::shared_ptr<voice> create_background_music_voice(const boost::shared_ptr<device>& d) {
    assert(d && "create_background_music_voice needs a device");
    return boost::make_shared<voice>(d, FAUDIO_VOICE_MUSIC);
}

bool queue(voice* v, const boost::shared_ptr<const sound>& s, uint32_t flags, uint64_t offset) {
    api_guard hold(v->mApiLock);
    return v->queue(s, flags, offset);
}

void play(voice* v, const boost::shared_ptr<const sound>& s, uint64_t offset) {
    api_guard hold(v->mApiLock);
    v->play(s, offset);
}

// Before the first sound there is no source voice; mStarted then makes make_source() start it.
void start(voice* v, uint32_t flags) {
    api_guard hold(v->mApiLock);
    if (v->mSource) {
        Start(v->mSource, flags, FAUDIO_COMMIT_NOW);
        v->mSourceStopped = false;
    }
    v->mStarted = true;
}

void stop(voice* v, uint32_t flags) {
    api_guard hold(v->mApiLock);
    if (v->mSource) {
        Stop(v->mSource, flags, FAUDIO_COMMIT_NOW);
        v->mSourceStopped = true;
    }
    v->mStarted = false;
}

// On a running voice the current buffer plays on; on a stopped one nothing is kept.
void purge_queue(voice* v) {
    api_guard hold(v->mApiLock);
    v->flush();
}

// Copies the oldest entries first. Flushed sounds still count until FAudio has reported them, and
// the copied references stay valid after the entries leave.
size_t currently_queued(const voice& v, boost::shared_ptr<const sound>* out, size_t n) {
    queue_guard hold(*v.mQueueLock);
    const size_t count = std::min(v.mQueue.size(), n);
    for (size_t i = 0; i < count; ++i) {
        out[i] = v.mQueue[i];
    }
    return count;
}

size_t num_currently_queued(const voice& v) {
    queue_guard hold(*v.mQueueLock);
    return v.mQueue.size();
}

bool is_started(const voice& v) {
    return v.mStarted;
}

float volume(const voice& v) {
    api_guard hold(v.mApiLock);
    return v.mVolume;
}

void set_volume(voice* v, float volume, uint32_t commit_id) {
    api_guard hold(v->mApiLock);
    // Stored even without a source voice, for make_source() to apply. With a deferred commit_id,
    // volume() returns the new value before it is heard.
    v->mVolume = volume;
    if (v->mSource) {
        SetVolume(v->mSource, volume, commit_id);
    }
}

uint32_t output_channels(const voice& v) {
    return master_channels(*v.mDevice);
}

// The return value is the device's channel count, not the number of values written, which is
// limited by `n` and kMaxOutputChannels.
uint32_t output_volumes(const voice& v, float* out, size_t n) {
    api_guard hold(v.mApiLock);
    const size_t count = std::min(n, kMaxOutputChannels);
    std::copy(v.mOutputVolumes, v.mOutputVolumes + count, out);
    return master_channels(*v.mDevice);
}

uint32_t set_output_volumes(voice* v, const float* volumes, size_t n, uint32_t commit_id) {
    api_guard hold(v->mApiLock);
    const uint32_t outputs = master_channels(*v->mDevice);
    const size_t used = std::min<size_t>(outputs, kMaxOutputChannels);
    // With 6 outputs, room for them in the array and n = 2, the first 2 volumes are copied and the
    // next 4 set to 0; values beyond the outputs are ignored.
    const size_t count = std::min(n, used);
    std::copy(volumes, volumes + count, v->mOutputVolumes);
    std::fill(v->mOutputVolumes + count, v->mOutputVolumes + used, 0.0f);
    v->apply_output_matrix(commit_id);
    return outputs;
}

void set_queue_end_callback(voice* v, const boost::function<void()>& callback) {
    queue_guard hold(*v->mQueueLock);
    v->mQueueEndCallback = callback;
}

boost::function<void()> get_queue_end_callback(const voice& v) {
    queue_guard hold(*v.mQueueLock);
    return v.mQueueEndCallback;
}

}  // namespace sfx
}  // namespace mv
