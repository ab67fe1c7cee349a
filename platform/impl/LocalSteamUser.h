#pragma once
// The user interface of the platform layer: the identity chosen at SteamAPI_Init, and voice
// recording without a capture device. Internal to the platform library.

#include "platform/ISteamUser.h"
#include "platform/impl/PlatformInterface.h"

class PlatformRuntime;

class LocalSteamUser final : public ISteamUser, public PlatformInterface {
public:
    explicit LocalSteamUser(PlatformRuntime* runtime) : mRuntime(runtime) {}
    // Always signed in: the local identity needs no server.
    bool BLoggedOn() override { return true; }
    CSteamID GetSteamID() override;

    void StartVoiceRecording() override;
    void StopVoiceRecording() override { mRecording = false; }
    EVoiceResult GetAvailableVoice(uint32* compressedBytes) override;
    EVoiceResult GetVoice(void* buffer, uint32 bufferBytes, uint32* written) override;
    EVoiceResult DecompressVoice(const void* compressed, uint32 compressedBytes, void* buffer,
                                 uint32 bufferBytes, uint32* written, uint32 sampleRate) override;
    uint32 GetVoiceOptimalSampleRate() override { return kSampleRate; }

private:
    static constexpr uint32 kSampleRate = 24000;

    PlatformRuntime* mRuntime;
    bool mRecording = false;
    bool mToldNoDevice = false;
};
