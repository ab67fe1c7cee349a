#include "platform/impl/LocalSteamUser.h"

#include "platform/impl/PlatformRuntime.h"

CSteamID LocalSteamUser::GetSteamID() {
    return mRuntime->Identity().SteamId();
}

void LocalSteamUser::StartVoiceRecording() {
    mRecording = true;
    if (!mToldNoDevice) {
        mToldNoDevice = true;
        mRuntime->Warn("voice: this platform has no capture device; nothing is recorded");
    }
}

EVoiceResult LocalSteamUser::GetAvailableVoice(uint32* compressedBytes) {
    if (compressedBytes != nullptr) {
        *compressedBytes = 0;
    }
    return mRecording ? k_EVoiceResultNoData : k_EVoiceResultNotRecording;
}

EVoiceResult LocalSteamUser::GetVoice(void* /*buffer*/, uint32 /*bufferBytes*/, uint32* written) {
    if (written != nullptr) {
        *written = 0;
    }
    return mRecording ? k_EVoiceResultNoData : k_EVoiceResultNotRecording;
}

EVoiceResult LocalSteamUser::DecompressVoice(const void* /*compressed*/, uint32 compressedBytes,
                                             void* /*buffer*/, uint32 /*bufferBytes*/,
                                             uint32* written, uint32 /*sampleRate*/) {
    if (written != nullptr) {
        *written = 0;
    }
    return compressedBytes == 0 ? k_EVoiceResultNoData : k_EVoiceResultDataCorrupted;
}
