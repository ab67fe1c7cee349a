#include "platform/impl/LocalSteamUtils.h"

#include <cstring>

#include "platform/impl/ImageStore.h"

bool LocalSteamUtils::GetImageSize(int image, uint32* width, uint32* height) {
    const ImageStore::Image* found = mImages->Find(image);
    if (found == nullptr || width == nullptr || height == nullptr) {
        return false;
    }
    *width = found->width;
    *height = found->height;
    return true;
}

bool LocalSteamUtils::GetImageRGBA(int image, uint8* rgba, int bytes) {
    const ImageStore::Image* found = mImages->Find(image);
    if (found == nullptr || rgba == nullptr || bytes < 0 ||
        static_cast<size_t>(bytes) < found->rgba.size()) {
        return false;
    }
    std::memcpy(rgba, found->rgba.data(), found->rgba.size());
    return true;
}
