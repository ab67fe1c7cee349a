/*
 * Builds a resolution entry from its raw numbers and supplies the equality and ordering that
 * BuildLists uses to drop duplicates and sort.
 */
#include "ui/views/Options/VideoResInfo.h"

namespace {

constexpr float kWide = 16.0f / 9.0f;

}  // namespace

VideoResInfo::VideoResInfo(int32_t w, int32_t h, int32_t hz, bool full, int32_t index)
    : text(std::to_string(w) + "x" + std::to_string(h)),
      width(w),
      height(h),
      aspect(h != 0 ? static_cast<float>(w) / static_cast<float>(h) : 0.0f),
      refresh(hz),
      fullscreen(full),
      modeIndex(index) {}

bool VideoResInfo::operator==(const VideoResInfo& other) const {
    return width == other.width && height == other.height && aspect == other.aspect &&
           refresh == other.refresh && fullscreen == other.fullscreen;
}

bool VideoResInfo::operator<(const VideoResInfo& other) const {
    // 64-bit products: a display's pixel count cannot overflow the comparison.
    const int64_t mine = static_cast<int64_t>(width) * height;
    const int64_t theirs = static_cast<int64_t>(other.width) * other.height;
    if (mine != theirs) {
        return mine < theirs;
    }
    if (fullscreen && refresh != other.refresh) {
        return refresh < other.refresh;
    }
    if (aspect != other.aspect) {
        // Exact comparison works because float division rounds equal ratios alike: 1920/1080 and
        // 16/9 give the same float.
        return aspect == kWide;
    }
    return false;
}
