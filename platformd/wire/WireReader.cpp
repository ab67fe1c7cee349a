/*
 * Bounds-checked decoding beneath the typed readers; a failed check sets mOk to false, which
 * nothing sets back.
 */
#include "platformd/wire/WireReader.h"

uint64_t WireReader::Little(int bytes) {
    // mPos never exceeds mSize, so the subtraction cannot wrap.
    if (!mOk || mSize - mPos < static_cast<size_t>(bytes)) {
        mOk = false;
        return 0;
    }
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value |= uint64_t{mData[mPos + i]} << (8 * i);
    }
    mPos += bytes;
    return value;
}

std::string WireReader::Text() {
    const uint32_t length = U32();
    // Checked before the string is built, so a false length allocates nothing.
    if (!mOk || length > kMaxTextBytes || length > mSize - mPos) {
        mOk = false;
        return {};
    }
    std::string text(reinterpret_cast<const char*>(mData + mPos), length);
    mPos += length;
    return text;
}

uint32_t WireReader::Count() {
    const uint32_t count = U32();
    if (!mOk || count > kMaxItems || count > mSize - mPos) {
        mOk = false;
        return 0;
    }
    return count;
}
