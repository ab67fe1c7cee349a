#pragma once
// Utilities of the platform: the application id and the pictures behind image handles (the
// avatars SteamFriends hands out), as RGBA, 8 bits a channel, rows top to bottom. Main thread only.

#include "platform/SteamTypes.h"

constexpr const char* STEAMUTILS_INTERFACE_VERSION = "SteamUtils010";

class ISteamUtils {
public:
    virtual AppId_t GetAppID() = 0;
    // False for a handle that names no picture.
    virtual bool GetImageSize(int image, uint32* width, uint32* height) = 0;
    // Copies the picture; false when the handle names none or `bytes` is not width*height*4.
    virtual bool GetImageRGBA(int image, uint8* rgba, int bytes) = 0;

protected:
    ~ISteamUtils() = default;
};
