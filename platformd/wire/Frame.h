#pragma once
// One frame of the service's TCP stream: a u32 little-endian body length, then the body: a u8
// protocol version, a u16 message type, a u32 request id (0 for notices the service pushes), and
// the message's fields (WireWriter). Both ends refuse a frame longer than their limit or of another
// version; the service closes that one connection.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platformd/wire/WireReader.h"
#include "platformd/wire/WireWriter.h"

namespace frame {

constexpr uint8_t kVersion = 1;
constexpr size_t kLengthBytes = 4;
constexpr size_t kHeaderBytes = 1 + 2 + 4;
// What the service accepts from a client; what a client accepts from the service (lobby lists).
constexpr uint32_t kMaxClientBodyBytes = 64 * 1024;
constexpr uint32_t kMaxServiceBodyBytes = 1024 * 1024;

struct Header {
    uint8_t version = kVersion;
    uint16_t type = 0;
    uint32_t request = 0;
};

// A whole frame (length included) carrying `message`.
template <class Message>
std::vector<uint8_t> Encode(uint16_t type, uint32_t request, const Message& message) {
    WireWriter writer;
    writer.U32(0);
    writer.U8(kVersion);
    writer.U16(type);
    writer.U32(request);
    Message copy = message;
    writer(copy);
    writer.PatchU32(0, static_cast<uint32_t>(writer.Bytes().size() - kLengthBytes));
    return writer.Take();
}

// Reads the header of a body; false when it is short or of another version.
bool ReadHeader(WireReader* reader, Header* header);

// Fills `message` from the rest of a body; false unless every field was there and nothing more.
template <class Message>
bool DecodeBody(WireReader* reader, Message* message) {
    (*reader)(*message);
    return reader->AtEnd();
}

}  // namespace frame
