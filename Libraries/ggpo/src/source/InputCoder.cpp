/*
 * Turns inputs into bit-level differences and back. Encode measures an input's cost before it
 * changes the message, then appends the differences. Decode checks the header fields, has
 * CheckStream walk the stream, settles the baseline frame and only then replays the changes onto a
 * copy of the last input. The stream carries changes alone, so both sides must hold the same bits
 * for the frame before the first one applied.
 */
#include "Libraries/ggpo/src/source/InputCoder.h"

#include <cstdint>
#include <cstring>

#include "Libraries/ggpo/src/source/BitVector.h"

#include "morvane/poison_clock.h"

namespace ggpo {
namespace {

constexpr int kEntryBits = 2 + kNibbleSize;  // 1, value, index

// Walks the whole stream without applying it.
MsgRefusal CheckStream(const UdpMsg::InputBody& body) {
    const int num_bits = body.num_bits;
    const int max_index = body.input_size * 8;
    int cursor = 0;
    while (cursor < num_bits) {
        for (;;) {
            // An input must end with its 0 bit: a stream of 11 bits holding one full entry and
            // nothing more is refused here.
            if (cursor >= num_bits) {
                return MsgRefusal::StreamOverrun;
            }
            if (!BitVector_ReadBit(body.bits, &cursor)) {
                break;
            }
            // The leading 1 is already read, so 10 more bits are needed. With num_bits 10 and the
            // cursor at 1, 11 > 10 refuses the entry.
            if (cursor + kEntryBits - 1 > num_bits) {
                return MsgRefusal::StreamOverrun;
            }
            BitVector_ReadBit(body.bits, &cursor);
            if (BitVector_ReadNibblet(body.bits, &cursor) >= max_index) {
                return MsgRefusal::BadBitIndex;
            }
        }
    }
    return MsgRefusal::None;
}

}  // namespace

bool InputCoder::Encode(const GameInput& reference, const GameInput& input, UdpMsg* msg) {
    UdpMsg::InputBody& body = msg->input;
    if (input.size < 1 || input.size > GameInput::kMaxBytes) {
        return false;
    }
    if (body.num_bits > 0 && input.size != body.input_size) {
        return false;
    }
    // Most inputs repeat their reference; the rest change a bit or two.
    const bool same = std::memcmp(input.bits, reference.bits, static_cast<size_t>(input.size)) == 0;
    int changed = 0;
    for (int byte = 0; !same && byte < input.size; ++byte) {
        // diff & (diff - 1) drops the lowest set bit, so the loop runs once per differing bit.
        for (unsigned diff = input.bits[byte] ^ reference.bits[byte]; diff != 0; diff &= diff - 1) {
            ++changed;
        }
    }
    // One closing bit plus 11 bits per change: two changes cost 23. Testing this before any write
    // is what keeps a refused message unchanged.
    if (body.num_bits + 1 + changed * kEntryBits > UdpMsg::kMaxBits) {
        return false;
    }
    if (body.num_bits == 0) {
        body.start_frame = input.frame;
        body.input_size = static_cast<uint8_t>(input.size);
    }
    int offset = body.num_bits;
    for (int byte = 0; !same && byte < input.size; ++byte) {
        unsigned diff = static_cast<unsigned>(input.bits[byte] ^ reference.bits[byte]);
        while (diff != 0) {
            // Takes the lowest differing bit first: a diff of 0x08 in byte 2 gives index 19. The
            // loop condition keeps zero away from __builtin_ctz, whose result would be undefined.
            const int i = byte * 8 + __builtin_ctz(diff);
            diff &= diff - 1;
            BitVector_SetBit(body.bits, &offset);
            if (input.value(i)) {
                BitVector_SetBit(body.bits, &offset);
            } else {
                BitVector_ClearBit(body.bits, &offset);
            }
            BitVector_WriteNibblet(body.bits, i, &offset);
        }
    }
    BitVector_ClearBit(body.bits, &offset);
    body.num_bits = static_cast<uint16_t>(offset);
    return true;
}

MsgRefusal InputCoder::Decode(const UdpMsg& msg, int expected_input_size, int local_frame,
                              GameInput* last_received, DecodedFn on_input, void* context,
                              int max_inputs) {
    const UdpMsg::InputBody& body = msg.input;
    if (body.num_bits == 0) {
        return MsgRefusal::None;
    }
    if (body.num_bits > UdpMsg::kMaxBits || body.input_size < 1 ||
        body.input_size > GameInput::kMaxBytes ||
        (expected_input_size > 0 && body.input_size != expected_input_size)) {
        return MsgRefusal::BadInputSize;
    }
    const MsgRefusal stream = CheckStream(body);
    if (stream != MsgRefusal::None) {
        return stream;
    }
    // Frames are counted in 64 bits so that a start_frame near INT32_MAX cannot overflow as the
    // loop advances.
    int64_t last_frame = last_received->frame;
    if (last_frame < 0) {
        if (body.start_frame < 0 ||
            int64_t{body.start_frame} > int64_t{local_frame} + kMaxFirstFrameLead) {
            return MsgRefusal::BadStartFrame;
        }
        last_frame = int64_t{body.start_frame} - 1;
    }

    GameInput current = *last_received;
    current.size = body.input_size;
    int cursor = 0;
    int applied = 0;
    for (int64_t frame = body.start_frame; cursor < body.num_bits; ++frame) {
        // Only the direct successor is applied. With last frame 10, a message starting at 8 skips
        // 8 to 10 and applies 11; one starting at 12 applies nothing, because the gap is never
        // closed.
        const bool apply = frame == last_frame + 1 && frame <= INT32_MAX && applied < max_inputs;
        // CheckStream has shown that the entries and closing bits lie within num_bits, so these
        // reads need no bounds test.
        while (BitVector_ReadBit(body.bits, &cursor)) {
            const bool on = BitVector_ReadBit(body.bits, &cursor) != 0;
            const int index = BitVector_ReadNibblet(body.bits, &cursor);
            // A skipped input is still read to its end, since that is the only way to find where
            // the next one starts.
            if (!apply) {
                continue;
            }
            if (on) {
                current.set(index);
            } else {
                current.clear(index);
            }
        }
        if (apply) {
            ++applied;
            last_frame = frame;
            current.frame = static_cast<int>(frame);
            *last_received = current;
            if (on_input != nullptr) {
                on_input(context, current);
            }
        }
    }
    // The received size follows the peer's latest message even when it only repeated frames.
    last_received->size = body.input_size;
    return MsgRefusal::None;
}

}  // namespace ggpo
