#include "platform/impl/P2PFrame.h"

#include <cstring>

namespace {

constexpr uint8_t kMagic0 = 'V';
constexpr uint8_t kMagic1 = 'T';
constexpr uint8_t kVersion = 2;

void Put(uint8_t* out, uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out[i] = static_cast<uint8_t>(value);
        value >>= 8;
    }
}

uint64_t Get(const uint8_t* in, int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value = (value << 8) | in[i];
    }
    return value;
}

}  // namespace

int P2PFrame::Write(uint8_t* out) const {
    if (length < 0 || length > kMaxPayload) {
        return 0;
    }
    out[0] = kMagic0;
    out[1] = kMagic1;
    out[2] = kVersion;
    out[3] = kind;
    out[4] = send_type;
    out[5] = flags;
    Put(out + 6, sender, 8);
    Put(out + 14, static_cast<uint32_t>(channel), 4);
    Put(out + 18, sequence, 4);
    Put(out + 22, static_cast<uint64_t>(length), 2);
    Put(out + 24, incarnation, 4);
    Put(out + 28, peer_incarnation, 4);
    if (length > 0) {
        std::memcpy(out + kHeaderSize, payload, static_cast<size_t>(length));
    }
    return kHeaderSize + length;
}

void P2PFrame::SetPeerIncarnation(uint8_t* datagram, uint32_t incarnation) {
    Put(datagram + 28, incarnation, 4);
}

P2PFrame::Refusal P2PFrame::Read(const uint8_t* data, int length, P2PFrame* frame) {
    if (length < kHeaderSize) {
        return Refusal::TooShort;
    }
    if (length > kMaxDatagram) {
        return Refusal::TooLong;
    }
    if (data[0] != kMagic0 || data[1] != kMagic1 || data[2] != kVersion) {
        return Refusal::BadMagic;
    }
    if (data[3] < Packet || data[3] > SocketClose) {
        return Refusal::BadKind;
    }
    const int payload_length = static_cast<int>(Get(data + 22, 2));
    if (payload_length != length - kHeaderSize) {
        return Refusal::BadLength;
    }
    frame->kind = data[3];
    frame->send_type = data[4];
    frame->flags = data[5];
    frame->sender = Get(data + 6, 8);
    frame->channel = static_cast<int32_t>(static_cast<uint32_t>(Get(data + 14, 4)));
    frame->sequence = static_cast<uint32_t>(Get(data + 18, 4));
    frame->incarnation = static_cast<uint32_t>(Get(data + 24, 4));
    frame->peer_incarnation = static_cast<uint32_t>(Get(data + 28, 4));
    frame->payload = data + kHeaderSize;
    frame->length = payload_length;
    return Refusal::None;
}
