/*
 * Calls FAudio's C functions for the sound engine and settles what happens to their results.
 * Checked calls go through a macro to check_faudio(), so a failure names both the wrapper and the
 * FAudio call. The create functions return boost::shared_ptr handles whose deleters release the
 * engine or destroy the voice. A voice handle holds no reference to its engine, so voices must be
 * dropped before the engine handle.
 */
#include "morvane/sfx/impl/faudio.h"

#include <boost/exception/errinfo_api_function.hpp>

#include "morvane/exception.h"

namespace mv {

namespace {

uint32_t release_engine(FAudio* engine) {
    return FAudio_Release(engine);
}

void destroy_voice(FAudioVoice* voice) {
    FAudioVoice_DestroyVoice(voice);
}

}  // namespace

// The static is built on the first call, so this works whatever the order of static
// initialisation. Returning a reference lets a caller assign another function in its place.
boost::function<uint32_t(FAudio*)>& faudio_release_function() {
    static boost::function<uint32_t(FAudio*)> release = release_engine;
    return release;
}

namespace detail {
// The position arrives as arguments because, taken here, it would be the same for every failing
// call.
void check_faudio(uint32_t result, const char* function, const char* file, int line,
                  const char* api) {
    if (result != 0) {
        do_not_throw(located(x_system(), function, file, line)) << boost::errinfo_api_function(api);
    }
}
}  // namespace detail

// Keeps the wrapper's own signature, file and line in the failure.
#define MV_CHECK_FAUDIO(call, api) \
    detail::check_faudio((call), BOOST_CURRENT_FUNCTION, __FILE__, __LINE__, api)

boost::shared_ptr<FAudio> FAudioCreate(uint32_t flags, uint32_t processor) {
    FAudio* engine = nullptr;
    // The leading :: picks FAudio's C function rather than this wrapper of the same name.
    MV_CHECK_FAUDIO(::FAudioCreate(&engine, flags, processor), "FAudioCreate");
    // The copy ties the handle to the function in force now; replacing the function later does not
    // change how this engine is released.
    const boost::function<uint32_t(FAudio*)> release = faudio_release_function();
    return boost::shared_ptr<FAudio>(engine, [release](FAudio* e) { release(e); });
}

boost::shared_ptr<FAudioVoice> CreateMasteringVoice(const boost::shared_ptr<FAudio>& engine,
                                                    uint32_t input_channels,
                                                    uint32_t input_sample_rate, uint32_t flags,
                                                    uint32_t device_index,
                                                    const FAudioEffectChain* effects) {
    // FAudio dereferences a device it failed to open when there is no audio output at all, so
    // ask for the device first and report "no output" as FAudio's own refusal would be.
    FAudioDeviceDetails details;
    if (FAudio_GetDeviceDetails(engine.get(), device_index, &details) != 0) {
        return boost::shared_ptr<FAudioVoice>();
    }
    FAudioMasteringVoice* voice = nullptr;
    // A refusal and a success that yields no voice both end as an empty handle, so callers test
    // the handle and need no failure handling.
    if (FAudio_CreateMasteringVoice(engine.get(), &voice, input_channels, input_sample_rate, flags,
                                    device_index, effects) != 0 ||
        voice == nullptr) {
        return boost::shared_ptr<FAudioVoice>();
    }
    return boost::shared_ptr<FAudioVoice>(voice, destroy_voice);
}

// FAudio keeps the `callbacks` pointer for as long as the voice exists, so the table must outlive
// the returned handle. Null `sends` routes the voice to the mastering voice.
boost::shared_ptr<FAudioVoice> CreateSourceVoice(const boost::shared_ptr<FAudio>& engine,
                                                 const FAudioWaveFormatEx* format, uint32_t flags,
                                                 float max_frequency_ratio,
                                                 FAudioVoiceCallback* callbacks,
                                                 const FAudioVoiceSends* sends,
                                                 const FAudioEffectChain* effects) {
    FAudioSourceVoice* voice = nullptr;
    MV_CHECK_FAUDIO(FAudio_CreateSourceVoice(engine.get(), &voice, format, flags,
                                             max_frequency_ratio, callbacks, sends, effects),
                    "FAudio::CreateSourceVoice");
    return boost::shared_ptr<FAudioVoice>(voice, destroy_voice);
}

// With FAUDIO_COMMIT_NOW the change applies at once; with another operation set it waits until
// CommitChanges() is called for that set. The other wrappers that take an operation set work the
// same way.
void SetVolume(const boost::shared_ptr<FAudioVoice>& voice, float volume, uint32_t operation_set) {
    MV_CHECK_FAUDIO(FAudioVoice_SetVolume(voice.get(), volume, operation_set),
                    "FAudioVoice::SetVolume");
}

float GetVolume(const boost::shared_ptr<FAudioVoice>& voice) {
    float volume = 0.0f;
    FAudioVoice_GetVolume(voice.get(), &volume);
    return volume;
}

// The level from source channel s to output d is at levels[source_channels * d + s]: for 2 sources
// and 6 outputs there are 12 values, and source 1 into output 3 is at 2 * 3 + 1 = 7.
void SetOutputMatrix(const boost::shared_ptr<FAudioVoice>& voice, FAudioVoice* destination,
                     uint32_t source_channels, uint32_t destination_channels, const float* levels,
                     uint32_t operation_set) {
    MV_CHECK_FAUDIO(FAudioVoice_SetOutputMatrix(voice.get(), destination, source_channels,
                                                destination_channels, levels, operation_set),
                    "FAudioVoice::SetOutputMatrix");
}

void Start(const boost::shared_ptr<FAudioVoice>& voice, uint32_t flags, uint32_t operation_set) {
    MV_CHECK_FAUDIO(FAudioSourceVoice_Start(voice.get(), flags, operation_set),
                    "FAudioSourceVoice::Start");
}

// Stopping keeps the queued buffers and the play position, so a later Start() resumes where the
// voice was.
void Stop(const boost::shared_ptr<FAudioVoice>& voice, uint32_t flags, uint32_t operation_set) {
    MV_CHECK_FAUDIO(FAudioSourceVoice_Stop(voice.get(), flags, operation_set),
                    "FAudioSourceVoice::Stop");
}

// Only xWMA data needs a packet table, so other formats come through here with none.
void SubmitSourceBuffer(const boost::shared_ptr<FAudioVoice>& voice, const FAudioBuffer* buffer) {
    SubmitSourceBuffer(voice, buffer, nullptr);
}

void SubmitSourceBuffer(const boost::shared_ptr<FAudioVoice>& voice, const FAudioBuffer* buffer,
                        const FAudioBufferWMA* packets) {
    MV_CHECK_FAUDIO(FAudioSourceVoice_SubmitSourceBuffer(voice.get(), buffer, packets),
                    "FAudioSourceVoice::SubmitSourceBuffer");
}

// On a running voice the buffer being played stays; the others are dropped but still reported
// through the buffer-end callback.
void FlushSourceBuffers(const boost::shared_ptr<FAudioVoice>& voice) {
    MV_CHECK_FAUDIO(FAudioSourceVoice_FlushSourceBuffers(voice.get()),
                    "FAudioSourceVoice::FlushSourceBuffers");
}

// A null chain removes the voice's current effects.
void SetEffectChain(const boost::shared_ptr<FAudioVoice>& voice, const FAudioEffectChain* effects) {
    MV_CHECK_FAUDIO(FAudioVoice_SetEffectChain(voice.get(), effects),
                    "FAudioVoice::SetEffectChain");
}

// FAUDIO_COMMIT_ALL applies all pending operation sets together.
void CommitChanges(const boost::shared_ptr<FAudio>& engine, uint32_t operation_set) {
    MV_CHECK_FAUDIO(FAudio_CommitOperationSet(engine.get(), operation_set),
                    "FAudio::CommitChanges");
}

}  // namespace mv
