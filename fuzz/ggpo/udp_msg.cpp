// Rollback session messages off the wire, then the inputs of an accepted Input message. The
// bytes are read as they came and once more with their checksum made right, so the fuzzer gets
// past the checksum to the body checks. A refusal is the documented answer. An accepted message
// must write back to a message that reads the same; decoding may only look at the bits its
// num_bits covers and must hand out consecutive frames after the last one received.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Libraries/ggpo/src/source/GameInput.h"
#include "Libraries/ggpo/src/source/InputCoder.h"
#include "Libraries/ggpo/src/source/MsgRefusals.h"
#include "Libraries/ggpo/src/source/UdpMsg.h"
#include "fuzz/FuzzSupport.h"

namespace {

using ggpo::GameInput;
using ggpo::InputCoder;
using ggpo::MsgRefusal;
using ggpo::UdpMsg;

struct Delivered {
    std::vector<GameInput> inputs;
};

void Collect(void* context, const GameInput& input) {
    static_cast<Delivered*>(context)->inputs.push_back(input);
}

bool SameMessage(const UdpMsg& a, const UdpMsg& b) {
    if (a.magic != b.magic || a.sequence_number != b.sequence_number || a.type != b.type) {
        return false;
    }
    switch (a.type) {
        case UdpMsg::SyncRequest:
            return a.sync_request.random_request == b.sync_request.random_request;
        case UdpMsg::SyncReply:
            return a.sync_reply.random_reply == b.sync_reply.random_reply;
        case UdpMsg::QualityReport:
            return a.quality_report.frame_advantage == b.quality_report.frame_advantage &&
                   a.quality_report.ping == b.quality_report.ping;
        case UdpMsg::QualityReply:
            return a.quality_reply.pong == b.quality_reply.pong;
        case UdpMsg::InputAck:
            return a.input_ack.ack_frame == b.input_ack.ack_frame;
        case UdpMsg::Input: {
            const UdpMsg::InputBody& x = a.input;
            const UdpMsg::InputBody& y = b.input;
            for (int i = 0; i < UdpMsg::kMaxPlayers; ++i) {
                if (x.peer_connect_status[i].disconnected !=
                        y.peer_connect_status[i].disconnected ||
                    x.peer_connect_status[i].last_frame != y.peer_connect_status[i].last_frame) {
                    return false;
                }
            }
            return x.start_frame == y.start_frame &&
                   x.disconnect_requested == y.disconnect_requested && x.ack_frame == y.ack_frame &&
                   x.num_bits == y.num_bits && x.input_size == y.input_size &&
                   std::memcmp(x.bits, y.bits, static_cast<size_t>((x.num_bits + 7) / 8)) == 0;
        }
        default:
            return true;
    }
}

void CheckWriteBack(const UdpMsg& msg) {
    std::vector<uint8_t> wire(UdpMsg::kMaxSize);
    const int written = msg.Write(wire.data(), static_cast<int>(wire.size()));
    FUZZ_CHECK(written == msg.PacketSize());
    std::vector<uint8_t> exact(wire.begin(), wire.begin() + written);
    UdpMsg again;
    FUZZ_CHECK(UdpMsg::Read(exact.data(), written, &again) == MsgRefusal::None);
    FUZZ_CHECK(SameMessage(msg, again));
    // One byte short is refused.
    UdpMsg shorter;
    FUZZ_CHECK(UdpMsg::Read(exact.data(), written - 1, &shorter) != MsgRefusal::None);
}

// Decodes with the receiver state taken from the bytes after the message.
void CheckDecode(const UdpMsg& msg, const uint8_t* extra, size_t extra_size) {
    uint8_t state[8] = {};
    std::memcpy(state, extra, std::min(extra_size, sizeof state));
    const int expected_size = state[0] % 4 == 0 ? 0 : msg.input.input_size + (state[0] % 4 == 3);
    const int local_frame = static_cast<int8_t>(state[1]) * 3;
    GameInput received;
    received.frame = static_cast<int8_t>(state[2]) * 5;
    received.size = msg.input.input_size;
    std::memcpy(received.bits, extra + std::min(extra_size, sizeof state),
                std::min(extra_size - std::min(extra_size, sizeof state), sizeof received.bits));

    // The same message with every bit past num_bits set must decode identically.
    UdpMsg noisy = msg;
    for (int bit = noisy.input.num_bits; bit < UdpMsg::kMaxBits; ++bit) {
        noisy.input.bits[bit / 8] =
            static_cast<uint8_t>(noisy.input.bits[bit / 8] | (1u << (bit % 8)));
    }

    GameInput first = received;
    Delivered delivered;
    const MsgRefusal result =
        InputCoder::Decode(msg, expected_size, local_frame, &first, Collect, &delivered);
    GameInput second = received;
    Delivered noisyDelivered;
    const MsgRefusal noisyResult =
        InputCoder::Decode(noisy, expected_size, local_frame, &second, Collect, &noisyDelivered);
    FUZZ_CHECK(result == noisyResult);
    FUZZ_CHECK(std::memcmp(&first, &second, sizeof first) == 0);
    FUZZ_CHECK(delivered.inputs.size() == noisyDelivered.inputs.size());

    if (result != MsgRefusal::None) {
        FUZZ_CHECK(delivered.inputs.empty());
        FUZZ_CHECK(std::memcmp(&first, &received, sizeof first) == 0);
        return;
    }
    int64_t next =
        received.frame < 0 ? int64_t{msg.input.start_frame} : int64_t{received.frame} + 1;
    for (const GameInput& input : delivered.inputs) {
        FUZZ_CHECK(input.frame == next);
        FUZZ_CHECK(input.size == msg.input.input_size);
        ++next;
    }
    if (!delivered.inputs.empty()) {
        FUZZ_CHECK(first.frame == delivered.inputs.back().frame);
    }
}

void Accepted(const UdpMsg& msg, const uint8_t* extra, size_t extra_size) {
    CheckWriteBack(msg);
    if (msg.type == UdpMsg::Input) {
        CheckDecode(msg, extra, extra_size);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > static_cast<size_t>(UdpMsg::kMaxSize) + 64) {
        return 0;
    }
    const int length = static_cast<int>(size);
    UdpMsg raw;
    if (UdpMsg::Read(data, length, &raw) == MsgRefusal::None) {
        const size_t used = static_cast<size_t>(raw.PacketSize());
        Accepted(raw, data + used, size - used);
    }

    // The message size as the reader computes it, from the type and num_bits.
    if (size < static_cast<size_t>(UdpMsg::kHeaderSize)) {
        return 0;
    }
    UdpMsg probe(data[6]);
    if (data[6] == UdpMsg::Input && size >= static_cast<size_t>(UdpMsg::kInputHeaderSize)) {
        probe.input.num_bits = static_cast<uint16_t>((data[36] << 8) | data[37]);
    }
    const int message_size = probe.PacketSize();
    if (message_size > length || probe.input.num_bits > UdpMsg::kMaxBits) {
        return 0;
    }
    std::vector<uint8_t> fixed(data, data + size);
    const uint16_t checksum = UdpMsg::Checksum(fixed.data(), message_size);
    fixed[0] = static_cast<uint8_t>(checksum >> 8);
    fixed[1] = static_cast<uint8_t>(checksum);
    UdpMsg msg;
    if (UdpMsg::Read(fixed.data(), length, &msg) == MsgRefusal::None) {
        Accepted(msg, fixed.data() + message_size, size - static_cast<size_t>(message_size));
    }
    return 0;
}
