#pragma once
// The 16-byte ping packet, the only packet on peer-to-peer channel 0, as it travels:
//   0  5  tag: "PING" or "PONG" and a zero byte (all five compared)
//   5  1  sequence (signed 8-bit; a PONG repeats its PING's)
//   6  2  this build: the sender's ping-socket port (little-endian, 0 = none); older peers
//         leave it 0 and ignore it
//   8  4  send time: the PING sender's clock in ms, IEEE 754 float, little-endian; a PONG
//         repeats its PING's
//  12  1  wireless: non-zero when the packet's sender is on a wireless link
//  13  3  padding, ignored
// Encoding and decoding go through bytes, never through the struct's memory, so a short or odd
// datagram cannot be read past its end. Any thread.

#include <cstddef>
#include <cstdint>

struct PingPacket {
    static constexpr size_t kBytes = 16;
    enum class Kind { Ping, Pong };

    Kind kind = Kind::Ping;
    int8_t sequence = -1;
    float sendTimeMs = -1.0f;
    bool wireless = false;
    // Where the sender's ping service listens, so the next PINGs can skip the frame-bound path.
    uint16_t pingPort = 0;

    // Writes the 16 bytes.
    void Encode(uint8_t out[kBytes]) const;
    // False, with `packet` untouched, unless `data` holds at least 16 bytes starting with a
    // PING or PONG tag. Bytes past the 16th are ignored.
    static bool Decode(const uint8_t* data, size_t size, PingPacket* packet);
};
