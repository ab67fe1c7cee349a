/*
 * Fills, compares and prints the bytes of one input. The size field is public and can hold any
 * number, so the readers clamp it to the array before they use it as a length.
 */
#include "Libraries/ggpo/src/source/GameInput.h"

#include <cstdio>
#include <cstring>

#include "morvane/poison_clock.h"

namespace ggpo {

bool GameInput::init(int new_frame, const void* values, int new_size) {
    return init(new_frame, values, new_size, 0);
}

bool GameInput::init(int new_frame, const void* values, int new_size, int offset) {
    frame = new_frame;
    // Zeroing comes before the range check, so a refused call leaves no old input behind; the new
    // frame number stays set.
    std::memset(bits, 0, sizeof bits);
    // Widened before multiplying so that large arguments cannot overflow int and slip past the
    // check. Size 4 in slot 2 starts at byte 8 and ends before byte 12.
    const long long start = static_cast<long long>(new_size) * offset;
    if (new_size < 0 || offset < 0 || start + new_size > kMaxBytes) {
        size = 0;
        return false;
    }
    size = new_size;
    if (values != nullptr) {
        std::memcpy(bits + start, values, static_cast<size_t>(new_size));
    }
    return true;
}

bool GameInput::equal(const GameInput& other, bool bits_only) const {
    if (!bits_only && frame != other.frame) {
        return false;
    }
    if (size != other.size) {
        return false;
    }
    const int count = size < 0 ? 0 : (size > kMaxBytes ? kMaxBytes : size);
    return std::memcmp(bits, other.bits, static_cast<size_t>(count)) == 0;
}

std::string GameInput::desc(bool show_frame) const {
    char part[32];
    if (show_frame) {
        std::snprintf(part, sizeof part, "(frame:%d size:%d ", frame, size);
    } else {
        std::snprintf(part, sizeof part, "(size:%d ", size);
    }
    std::string text = part;
    const int count = size < 0 ? 0 : (size > kMaxBytes ? kMaxBytes : size);
    for (int i = 0; i < count * 8; ++i) {
        if (value(i)) {
            std::snprintf(part, sizeof part, "%2d ", i);
            text += part;
        }
    }
    text += ")";
    return text;
}

}  // namespace ggpo
