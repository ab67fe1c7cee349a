#pragma once
// The signed-in user of this process. The id comes from the setting VANTORELLE_USER_ID, else from
// the operating-system user; it stays the same for the whole run. Voice: this platform has no
// capture device, so recording gathers nothing and there is never voice data to send.

#include "platform/SteamTypes.h"

constexpr const char* STEAMUSER_INTERFACE_VERSION = "SteamUser021";

enum EVoiceResult : int32 {
    k_EVoiceResultOK = 0,
    k_EVoiceResultNotInitialized = 1,
    k_EVoiceResultNotRecording = 2,
    k_EVoiceResultNoData = 3,
    k_EVoiceResultBufferTooSmall = 4,
    k_EVoiceResultDataCorrupted = 5,
};

class ISteamUser {
public:
    virtual bool BLoggedOn() = 0;
    virtual CSteamID GetSteamID() = 0;

    virtual void StartVoiceRecording() = 0;
    virtual void StopVoiceRecording() = 0;
    // Bytes of compressed voice waiting: always none here (k_EVoiceResultNoData while recording).
    virtual EVoiceResult GetAvailableVoice(uint32* compressedBytes) = 0;
    virtual EVoiceResult GetVoice(void* buffer, uint32 bufferBytes, uint32* written) = 0;
    // No game of this platform sends voice, so there is nothing to decompress: any bytes given are
    // reported corrupted and nothing is written.
    virtual EVoiceResult DecompressVoice(const void* compressed, uint32 compressedBytes,
                                         void* buffer, uint32 bufferBytes, uint32* written,
                                         uint32 sampleRate) = 0;
    virtual uint32 GetVoiceOptimalSampleRate() = 0;

protected:
    ~ISteamUser() = default;
};
