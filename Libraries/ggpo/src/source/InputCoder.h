#pragma once
// Runs of inputs inside an Input message. Each input is coded against a reference (the first
// against one both sides agree on, each later one against the input before it): for every input
// bit that differs, a 1, the new bit value and the bit index as a nibblet; then a single 0. An
// unchanged input costs one bit.
//
// Decoding trusts nothing in the message: the whole stream is walked and checked (entries within
// num_bits, bit indices within input_size * 8, input_size the session's) before any input is
// applied, and the first start_frame a receiver accepts (its baseline) must lie between 0 and
// kMaxFirstFrameLead frames past the receiver's own frame.

#include <cstdint>

#include "Libraries/ggpo/src/source/GameInput.h"
#include "Libraries/ggpo/src/source/MsgRefusals.h"
#include "Libraries/ggpo/src/source/UdpMsg.h"

namespace ggpo {

class InputCoder final {
public:
    // A peer starts its inputs at its input delay and runs at most its prediction window ahead,
    // so a first frame further away than this is not a real peer's.
    static constexpr int kMaxFirstFrameLead = 128;

    using DecodedFn = void (*)(void* context, const GameInput& input);

    // Appends `input`, coded against `reference`, to the Input message `msg`; the first input
    // of a message (num_bits 0) sets start_frame and input_size. False, with `msg` unchanged,
    // when the input's size is not 1..48 or not the message's, or the coded input would not fit
    // the 4096-byte field (the caller sends what it has and codes the rest in a new message).
    static bool Encode(const GameInput& reference, const GameInput& input, UdpMsg* msg);

    // Applies the inputs of `msg` that follow *last_received (frame L, bits B): frames up to L
    // are skipped, frame L + 1 is applied to B and handed to `on_input`, and so on. A receiver
    // with no input yet (L < 0) takes start_frame - 1 as L. `expected_input_size` (0: any) is the
    // size the session uses. Anything but None leaves *last_received unchanged and calls nothing.
    // At most `max_inputs` new frames are applied; the later ones stay unreceived, as if the
    // message had ended there (a sender repeats whatever is not acknowledged).
    static MsgRefusal Decode(const UdpMsg& msg, int expected_input_size, int local_frame,
                             GameInput* last_received, DecodedFn on_input, void* context,
                             int max_inputs = INT32_MAX);
};

}  // namespace ggpo
