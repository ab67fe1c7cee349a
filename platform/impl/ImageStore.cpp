#include "platform/impl/ImageStore.h"

int ImageStore::Add(uint32_t width, uint32_t height, std::string rgba) {
    if (width == 0 || height == 0 || width > 4096 || height > 4096 ||
        rgba.size() != static_cast<size_t>(width) * height * 4) {
        return 0;
    }
    if (mImages.size() >= kMostImages) {
        mImages.erase(mImages.begin());
    }
    const int handle = mNext++;
    if (mNext <= 0) {
        mNext = 1;
    }
    mImages[handle] = {width, height, std::move(rgba)};
    return handle;
}

const ImageStore::Image* ImageStore::Find(int handle) const {
    const auto found = mImages.find(handle);
    return found == mImages.end() ? nullptr : &found->second;
}
