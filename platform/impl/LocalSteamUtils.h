#pragma once
// The utilities interface: the application id and the pictures of the image store. Internal to
// the platform library.

#include "platform/ISteamUtils.h"
#include "platform/impl/PlatformInterface.h"

class ImageStore;

class LocalSteamUtils final : public ISteamUtils, public PlatformInterface {
public:
    LocalSteamUtils(AppId_t app, const ImageStore* images) : mApp(app), mImages(images) {}
    AppId_t GetAppID() override { return mApp; }
    bool GetImageSize(int image, uint32* width, uint32* height) override;
    bool GetImageRGBA(int image, uint8* rgba, int bytes) override;

private:
    AppId_t mApp;
    const ImageStore* mImages;
};
