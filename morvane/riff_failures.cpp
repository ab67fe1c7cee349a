#include "morvane/riff_failures.h"

namespace mv {
namespace riff {

// Out of line for the reason morvane/exception.h gives.
x_chunk_not_found::x_chunk_not_found(const x_chunk_not_found&) = default;
x_data::x_data() = default;
x_data::x_data(const x_data&) = default;
x_bad_xma2::x_bad_xma2(const x_bad_xma2&) = default;
x_eof::x_eof(const x_eof&) = default;

std::string to_string(const fourcc_tag& tag) {
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((tag.value >> (8 * i)) & 0xFF);
        if (c == 0) {
            break;
        }
        text += c;
    }
    return text;
}

}  // namespace riff
}  // namespace mv
