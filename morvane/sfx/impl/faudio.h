#pragma once
// Thin layer over FAudio's C interface for the sound engine: engine and voice handles that release
// themselves, and wrappers that turn a failing FAudio call into an x_system failure (with the
// call's name as boost::errinfo_api_function) through the failure sink. A zero result is success.
// Handles are taken by value-like const reference and passed to FAudio unchanged.

#include <cstdint>

#include <FAudio.h>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

namespace mv {

// The process-wide release function that engine handles copy when they are made; it calls
// FAudio_Release. Replaceable before handles are made (tests count releases with it).
boost::function<uint32_t(FAudio*)>& faudio_release_function();

// Raises x_system "FAudioCreate" when FAudio fails; no handle exists then.
boost::shared_ptr<FAudio> FAudioCreate(uint32_t flags, uint32_t processor);
// Empty, with no failure, when there is no audio output (no such device, or FAudio refuses).
boost::shared_ptr<FAudioVoice> CreateMasteringVoice(const boost::shared_ptr<FAudio>& engine,
                                                    uint32_t input_channels,
                                                    uint32_t input_sample_rate, uint32_t flags,
                                                    uint32_t device_index,
                                                    const FAudioEffectChain* effects);
boost::shared_ptr<FAudioVoice> CreateSourceVoice(const boost::shared_ptr<FAudio>& engine,
                                                 const FAudioWaveFormatEx* format, uint32_t flags,
                                                 float max_frequency_ratio,
                                                 FAudioVoiceCallback* callbacks,
                                                 const FAudioVoiceSends* sends,
                                                 const FAudioEffectChain* effects);
void SetVolume(const boost::shared_ptr<FAudioVoice>& voice, float volume, uint32_t operation_set);
// What FAudio writes, unchecked.
float GetVolume(const boost::shared_ptr<FAudioVoice>& voice);
// `destination` null means the mastering voice; `levels` holds destination x source values.
void SetOutputMatrix(const boost::shared_ptr<FAudioVoice>& voice, FAudioVoice* destination,
                     uint32_t source_channels, uint32_t destination_channels, const float* levels,
                     uint32_t operation_set);
void Start(const boost::shared_ptr<FAudioVoice>& voice, uint32_t flags, uint32_t operation_set);
void Stop(const boost::shared_ptr<FAudioVoice>& voice, uint32_t flags, uint32_t operation_set);
void SubmitSourceBuffer(const boost::shared_ptr<FAudioVoice>& voice, const FAudioBuffer* buffer);
void SubmitSourceBuffer(const boost::shared_ptr<FAudioVoice>& voice, const FAudioBuffer* buffer,
                        const FAudioBufferWMA* packets);
void FlushSourceBuffers(const boost::shared_ptr<FAudioVoice>& voice);
void SetEffectChain(const boost::shared_ptr<FAudioVoice>& voice, const FAudioEffectChain* effects);
void CommitChanges(const boost::shared_ptr<FAudio>& engine, uint32_t operation_set);

namespace detail {
// Raises x_system located at (function, file, line) with `api` as the api-function detail when
// `result` is not 0.
void check_faudio(uint32_t result, const char* function, const char* file, int line,
                  const char* api);
}  // namespace detail

}  // namespace mv
