#pragma once
// Reads a message body written by WireWriter. Every length and count is checked against the bytes
// that actually arrived before anything is allocated; the first short or inconsistent field makes
// the reader fail for good, and every later field reads as zero/empty. The caller checks Ok() (and
// usually AtEnd()) once at the end instead of after every field.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

class WireReader final {
public:
    // Longest text or byte string one field may carry.
    static constexpr uint32_t kMaxTextBytes = 1u << 20;
    // Most items one list may carry.
    static constexpr uint32_t kMaxItems = 4096;

    WireReader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

    bool Ok() const { return mOk; }
    bool AtEnd() const { return mOk && mPos == mSize; }
    size_t Remaining() const { return mOk ? mSize - mPos : 0; }
    void Fail() { mOk = false; }

    uint8_t U8() { return static_cast<uint8_t>(Little(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Little(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Little(4)); }
    uint64_t U64() { return Little(8); }
    std::string Text();

    void operator()(bool& value) {
        const uint8_t byte = U8();
        if (byte > 1) {
            Fail();
        }
        value = byte == 1;
    }
    void operator()(uint8_t& value) { value = U8(); }
    void operator()(uint16_t& value) { value = U16(); }
    void operator()(uint32_t& value) { value = U32(); }
    void operator()(int32_t& value) { value = static_cast<int32_t>(U32()); }
    void operator()(uint64_t& value) { value = U64(); }
    void operator()(int64_t& value) { value = static_cast<int64_t>(U64()); }
    void operator()(std::string& value) { value = Text(); }
    template <class T>
    void operator()(std::vector<T>& items) {
        items.clear();
        const uint32_t count = Count();
        for (uint32_t i = 0; i < count && mOk; ++i) {
            items.emplace_back();
            (*this)(items.back());
        }
    }
    template <class K, class T>
    void operator()(std::map<K, T>& items) {
        items.clear();
        const uint32_t count = Count();
        for (uint32_t i = 0; i < count && mOk; ++i) {
            K key{};
            T value{};
            (*this)(key);
            (*this)(value);
            if (!items.emplace(std::move(key), std::move(value)).second) {
                Fail();  // a key twice is no map we wrote
            }
        }
    }
    template <class T, class = decltype(std::declval<T&>().Fields(std::declval<WireReader&>()))>
    void operator()(T& record) {
        record.Fields(*this);
    }

private:
    uint64_t Little(int bytes);
    // A list count: each item takes at least one byte, so a count above what is left is a lie.
    uint32_t Count();

    const uint8_t* mData;
    size_t mSize;
    size_t mPos = 0;
    bool mOk = true;
};
