#pragma once
// Appends values to a message body in the service's wire form: little-endian integers, texts and
// byte strings as a u32 length then the bytes, lists as a u32 count then the items. Records pass
// through their `Fields(V&)` list, so the writer and WireReader walk the same fields in order.

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

class WireWriter final {
public:
    const std::vector<uint8_t>& Bytes() const { return mBytes; }
    std::vector<uint8_t> Take() { return std::move(mBytes); }

    void U8(uint8_t value) { mBytes.push_back(value); }
    void U16(uint16_t value) { Little(value, 2); }
    void U32(uint32_t value) { Little(value, 4); }
    void U64(uint64_t value) { Little(value, 8); }
    void Text(const std::string& value);
    // Overwrites four bytes at `offset` (a length written before what it measures).
    void PatchU32(size_t offset, uint32_t value);

    void operator()(bool& value) { U8(value ? 1 : 0); }
    void operator()(uint8_t& value) { U8(value); }
    void operator()(uint16_t& value) { U16(value); }
    void operator()(uint32_t& value) { U32(value); }
    void operator()(int32_t& value) { U32(static_cast<uint32_t>(value)); }
    void operator()(uint64_t& value) { U64(value); }
    void operator()(int64_t& value) { U64(static_cast<uint64_t>(value)); }
    void operator()(std::string& value) { Text(value); }
    template <class T>
    void operator()(std::vector<T>& items) {
        U32(static_cast<uint32_t>(items.size()));
        for (T& item : items) {
            (*this)(item);
        }
    }
    template <class K, class T>
    void operator()(std::map<K, T>& items) {
        U32(static_cast<uint32_t>(items.size()));
        for (auto& [key, value] : items) {
            K copy = key;
            (*this)(copy);
            (*this)(value);
        }
    }
    template <class T, class = decltype(std::declval<T&>().Fields(std::declval<WireWriter&>()))>
    void operator()(T& record) {
        record.Fields(*this);
    }

private:
    void Little(uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            mBytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
    }

    std::vector<uint8_t> mBytes;
};
