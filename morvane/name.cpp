#include "morvane/name.h"

namespace mv {

namespace {
crc32 upper_case_crc(const char* text, size_t length) {
    std::string upper(text, length);
    // The "C" locale's toupper, written out so a locale set elsewhere cannot change hashes.
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return compute_crc32(upper);
}
}  // namespace

name::name(const char* text_in) : text(text_in), hash(upper_case_crc(text_in, text.size())) {}

name::name(const std::string& text_in)
    : text(text_in), hash(upper_case_crc(text_in.data(), text_in.size())) {}

std::string to_string(const name& n) {
    return n.text;
}

}  // namespace mv
