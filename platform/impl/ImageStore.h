#pragma once
// The pictures behind image handles: avatars the friends interface received, read back through
// the utilities interface. Handles start at 1 and are never reused while the layer runs; the
// store keeps at most a bounded number, dropping the oldest. Internal to the platform library;
// main thread only.

#include <cstdint>
#include <map>
#include <string>

class ImageStore final {
public:
    struct Image {
        uint32_t width = 0;
        uint32_t height = 0;
        std::string rgba;  // width * height * 4 bytes
    };

    // Its handle (> 0), or 0 when the sizes do not match the bytes.
    int Add(uint32_t width, uint32_t height, std::string rgba);
    const Image* Find(int handle) const;
    void Clear() { mImages.clear(); }

private:
    static constexpr size_t kMostImages = 512;

    int mNext = 1;
    std::map<int, Image> mImages;
};
