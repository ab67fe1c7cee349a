/*
 * Tests the coder that packs successive inputs into one message as differences from the input
 * before, and unpacks them again. Helpers build inputs with chosen bits, encode a run against a
 * reference and collect the decoded frames through a callback. The tests cover the bit layout,
 * round trips, frames already received, limits, refused messages and random wire bytes. Decoding
 * moves the received input forward, so a second call with it continues where the first one
 * stopped.
 */
#include "Libraries/ggpo/src/source/InputCoder.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Libraries/ggpo/src/source/BitVector.h"
#include "system/ZRNG.h"

using ggpo::GameInput;
using ggpo::InputCoder;
using ggpo::MsgRefusal;
using ggpo::MsgRefusals;
using ggpo::UdpMsg;

namespace {

// Bytes per input, so bit indices run from 0 to 159.
constexpr int kSize = 20;

// A null source gives an all-zero input of kSize bytes, in which the listed bits are then set.
GameInput Input(int frame, std::initializer_list<int> set_bits) {
    GameInput input;
    input.init(frame, nullptr, kSize);
    for (int bit : set_bits) {
        input.set(bit);
    }
    return input;
}

// The state before any frame: number -1, one zero byte. Its size differs from kSize, which Encode
// accepts for the first input of a message.
GameInput Reference() {
    GameInput reference;
    reference.init(-1, nullptr, 1);
    return reference;
}

// Decode calls this for each new frame; context is the vector that takes a copy.
void Collect(void* context, const GameInput& input) {
    static_cast<std::vector<GameInput>*>(context)->push_back(input);
}

// The reference is a by-value copy that moves on to each input in turn, so an entry holds only the
// change from the input before it.
std::unique_ptr<UdpMsg> Encoded(const std::vector<GameInput>& inputs, GameInput reference) {
    auto msg = std::make_unique<UdpMsg>(UdpMsg::Input);
    for (const GameInput& input : inputs) {
        EXPECT_TRUE(InputCoder::Encode(reference, input, msg.get()));
        reference = input;
    }
    return msg;
}

std::vector<int> StreamBits(const UdpMsg& msg) {
    std::vector<int> bits;
    int offset = 0;
    // ReadBit advances the offset itself, which is what ends the loop.
    while (offset < msg.input.num_bits) {
        bits.push_back(ggpo::BitVector_ReadBit(msg.input.bits, &offset));
    }
    return bits;
}

}  // namespace

TEST(InputCoder, OneChangedBitCostsTwelveBits) {
    GameInput reference = Input(4, {});
    auto msg = Encoded({Input(5, {19})}, reference);
    EXPECT_EQ(msg->input.start_frame, 5);
    EXPECT_EQ(msg->input.input_size, kSize);
    // Change flag 1, new value 1, index 19 in nine bits from the least significant, then the 0
    // that ends the input: 1 + 1 + 9 + 1 = 12.
    EXPECT_EQ(StreamBits(*msg), (std::vector<int>{1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0}));
}

TEST(InputCoder, UnchangedInputsCostOneBitEach) {
    auto msg = Encoded({Input(0, {3}), Input(1, {3}), Input(2, {3})}, Reference());
    // The first input pays 11 bits for bit 3 and one end bit; the two equal ones pay only their
    // end bit.
    EXPECT_EQ(msg->input.num_bits, 12 + 1 + 1);
    // 39 bytes precede the stream, and its 14 bits round up to 2 bytes.
    EXPECT_EQ(msg->PacketSize(), 39 + 2);
}

TEST(InputCoder, ClearedBitsAreCodedWithTheirNewValue) {
    auto msg = Encoded({Input(8, {})}, Input(7, {0, 159}));
    // Bits 0 and 159 both go from 1 to 0 at 11 bits each, plus one end bit.
    EXPECT_EQ(msg->input.num_bits, 11 + 11 + 1);
    const std::vector<int> bits = StreamBits(*msg);
    EXPECT_EQ(bits[0], 1);
    // The second bit of an entry is the new value, 0 for a cleared bit.
    EXPECT_EQ(bits[1], 0);
}

TEST(InputCoder, RunRoundTripsAndReportsEachNewFrame) {
    // The run mixes an unchanged frame, a change in both directions, a full clear and several bits
    // set at once, and includes the highest index, 159.
    const std::vector<GameInput> run = {Input(3, {0, 8}), Input(4, {0, 8}), Input(5, {159}),
                                        Input(6, {}), Input(7, {1, 2, 3, 100})};
    auto msg = Encoded(run, Reference());
    GameInput received;
    received.init(-1, nullptr, 1);
    std::vector<GameInput> decoded;
    ASSERT_EQ(InputCoder::Decode(*msg, kSize, 0, &received, Collect, &decoded), MsgRefusal::None);
    ASSERT_EQ(decoded.size(), run.size());
    for (size_t i = 0; i < run.size(); ++i) {
        EXPECT_TRUE(decoded[i].equal(run[i], false)) << decoded[i].desc(true);
    }
    // The received input ends equal to the last one, frame number included, and so can be the
    // baseline for the next message.
    EXPECT_TRUE(received.equal(run.back(), false));
}

TEST(InputCoder, FramesTheReceiverHasAreSkipped) {
    const std::vector<GameInput> run = {Input(3, {1}), Input(4, {2}), Input(5, {3})};
    auto msg = Encoded(run, Reference());
    GameInput received = run[1];  // frames 3 and 4 already here
    std::vector<GameInput> decoded;
    ASSERT_EQ(InputCoder::Decode(*msg, kSize, 10, &received, Collect, &decoded), MsgRefusal::None);
    // Only frame 5 is new; the entries for 3 and 4 lead up to it but are not reported.
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_TRUE(decoded[0].equal(run[2], false));

    // A message that starts past the next expected frame applies nothing.
    GameInput behind = Input(1, {});
    decoded.clear();
    // This receiver needs frame 2 while the message starts at 3. Applying it would leave a gap, so
    // nothing changes, yet the result is None and not a refusal.
    ASSERT_EQ(InputCoder::Decode(*msg, kSize, 10, &behind, Collect, &decoded), MsgRefusal::None);
    EXPECT_TRUE(decoded.empty());
    EXPECT_EQ(behind.frame, 1);
}

TEST(InputCoder, ALimitAppliesAPrefixAndTheRestComesWithTheNextMessage) {
    const std::vector<GameInput> run = {Input(0, {1}), Input(1, {1, 2}), Input(2, {}),
                                        Input(3, {7}), Input(4, {7, 150})};
    auto msg = Encoded(run, Reference());
    // Limits 0 to 6 cover taking nothing, each partial count, the whole run of five and one more
    // than it.
    for (int limit = 0; limit <= 6; ++limit) {
        GameInput received = Reference();
        std::vector<GameInput> decoded;
        ASSERT_EQ(InputCoder::Decode(*msg, kSize, 0, &received, Collect, &decoded, limit),
                  MsgRefusal::None);
        const size_t taken = std::min<size_t>(static_cast<size_t>(limit), run.size());
        ASSERT_EQ(decoded.size(), taken) << "limit " << limit;
        // Frames count from 0, so the last one applied is taken - 1; limit 0 leaves the starting
        // -1.
        EXPECT_EQ(received.frame, static_cast<int>(taken) - 1) << "limit " << limit;
        // The same message again, as a peer repeats what is not acknowledged, brings the rest.
        ASSERT_EQ(InputCoder::Decode(*msg, kSize, 0, &received, Collect, &decoded),
                  MsgRefusal::None);
        // The vector is not cleared between the two calls, so an exact count shows that the second
        // call went on after the prefix and repeated no frame.
        ASSERT_EQ(decoded.size(), run.size()) << "limit " << limit;
        for (size_t i = 0; i < run.size(); ++i) {
            EXPECT_TRUE(decoded[i].equal(run[i], false)) << "limit " << limit << ", frame " << i;
        }
    }
}

TEST(InputCoder, FirstStartFrameMustBeNearTheLocalFrame) {
    // The limit is relative to the local frame: 2000000000 is refused at local frame 50 but
    // accepted at 1999999990, where the lead is only 10.
    const struct {
        int start_frame;
        int local_frame;
        MsgRefusal result;
    } cases[] = {
        {0, 0, MsgRefusal::None},
        {2, 0, MsgRefusal::None},
        {InputCoder::kMaxFirstFrameLead, 0, MsgRefusal::None},
        {InputCoder::kMaxFirstFrameLead + 1, 0, MsgRefusal::BadStartFrame},
        {-1, 0, MsgRefusal::BadStartFrame},
        {INT32_MIN, 0, MsgRefusal::BadStartFrame},
        {2000000000, 50, MsgRefusal::BadStartFrame},
        {2000000000, 1999999990, MsgRefusal::None},
    };
    for (const auto& c : cases) {
        auto msg = Encoded({Input(0, {1}), Input(1, {})}, Reference());
        // Only the header field is replaced. The stream codes bit changes and no frame numbers, so
        // it stays valid for any start.
        msg->input.start_frame = c.start_frame;
        GameInput received;
        received.init(-1, nullptr, 1);
        std::vector<GameInput> decoded;
        EXPECT_EQ(InputCoder::Decode(*msg, kSize, c.local_frame, &received, Collect, &decoded),
                  c.result)
            << c.start_frame;
        EXPECT_EQ(decoded.size(), c.result == MsgRefusal::None ? 2u : 0u);
        // Two inputs are decoded, so the last frame is start_frame + 1; a refusal leaves the
        // received input at -1.
        EXPECT_EQ(received.frame, c.result == MsgRefusal::None ? c.start_frame + 1 : -1);
    }
}

TEST(InputCoder, MalformedStreamsAreRefusedWholeAndCounted) {
    MsgRefusals refusals;
    // All cases share this input and the vector below, so the checks at the end show that none of
    // them applied anything.
    GameInput received;
    received.init(-1, nullptr, 1);
    std::vector<GameInput> decoded;

    // A bit index beyond input_size * 8, after a good first frame.
    auto bad_index = Encoded({Input(0, {1}), Input(1, {159})}, Reference());
    bad_index->input.input_size = 19;  // 152 bits: index 159 is outside
    // An expected size of 0 accepts the message's own size, so decoding gets as far as the bit
    // index. The good frame 0 is dropped along with the bad one.
    refusals.Count(InputCoder::Decode(*bad_index, 0, 0, &received, Collect, &decoded));

    // Entries that run past num_bits: cut the stream inside the second input's entry.
    auto overrun = Encoded({Input(0, {}), Input(1, {5})}, Reference());
    // The first input is a single 0 and the second takes 12 bits, 13 in all; a count of 5 ends the
    // stream two bits into the index.
    overrun->input.num_bits = 5;
    refusals.Count(InputCoder::Decode(*overrun, kSize, 0, &received, Collect, &decoded));

    // An input that never ends (no terminating 0 within num_bits).
    auto unterminated = Encoded({Input(0, {5})}, Reference());
    // 11 bits hold the whole entry for bit 5 but not the 0 that should follow it.
    unterminated->input.num_bits = 11;
    refusals.Count(InputCoder::Decode(*unterminated, kSize, 0, &received, Collect, &decoded));

    // input_size other than the session's, or outside 1..48.
    auto wrong_size = Encoded({Input(0, {1})}, Reference());
    // The message says 20 bytes while the caller expects 4.
    refusals.Count(InputCoder::Decode(*wrong_size, 4, 0, &received, Collect, &decoded));
    wrong_size->input.input_size = 49;
    // With no expected size given, it is the range check that refuses 49.
    refusals.Count(InputCoder::Decode(*wrong_size, 0, 0, &received, Collect, &decoded));

    EXPECT_TRUE(decoded.empty());
    EXPECT_EQ(received.frame, -1);
    EXPECT_EQ(refusals.Get(MsgRefusal::BadBitIndex), 1);
    EXPECT_EQ(refusals.Get(MsgRefusal::StreamOverrun), 2);
    EXPECT_EQ(refusals.Get(MsgRefusal::BadInputSize), 2);
}

TEST(InputCoder, EncodeRefusesWhatDoesNotFit) {
    auto msg = std::make_unique<UdpMsg>(UdpMsg::Input);
    GameInput all_set;
    all_set.init(0, nullptr, GameInput::kMaxBytes);
    for (int i = 0; i < GameInput::kMaxBytes * 8; ++i) {
        all_set.set(i);
    }
    GameInput zero;
    zero.init(0, nullptr, GameInput::kMaxBytes);
    // Each fully changed input costs 384 * 11 + 1 bits; the field holds 32768.
    int coded = 0;
    GameInput reference = zero;
    // Switching between all bits set and none changes all 384 bits each time. At 4225 bits per
    // input, seven take 29575 and an eighth would reach 33800, past the limit.
    for (int frame = 0; frame < 20; ++frame) {
        GameInput next = frame % 2 == 0 ? all_set : zero;
        // The copied input has frame 0, so it gets its own number here.
        next.frame = frame;
        if (!InputCoder::Encode(reference, next, msg.get())) {
            break;
        }
        reference = next;
        ++coded;
    }
    EXPECT_EQ(coded, 7);
    EXPECT_LE(msg->input.num_bits, UdpMsg::kMaxBits);

    GameInput other_size;
    other_size.init(7, nullptr, 20);
    // Inputs in one message share one size, so 20 bytes after 48 are refused, and the bit count
    // must not move.
    const int before = msg->input.num_bits;
    EXPECT_FALSE(InputCoder::Encode(reference, other_size, msg.get()));
    GameInput empty;
    empty.init(0, nullptr, 0);
    auto fresh = std::make_unique<UdpMsg>(UdpMsg::Input);
    // An input of zero bytes is refused even by a message that holds nothing yet.
    EXPECT_FALSE(InputCoder::Encode(reference, empty, fresh.get()));
    EXPECT_EQ(msg->input.num_bits, before);
}

TEST(InputCoder, SurvivesTheWire) {
    const std::vector<GameInput> run = {Input(2, {0}), Input(3, {0, 40}), Input(4, {40})};
    auto msg = Encoded(run, Reference());
    std::vector<uint8_t> wire(UdpMsg::kMaxSize);
    // Write returns the number of bytes used, and only those are passed to Read.
    const int size = msg->Write(wire.data(), UdpMsg::kMaxSize);
    auto received_msg = std::make_unique<UdpMsg>();
    ASSERT_EQ(UdpMsg::Read(wire.data(), size, received_msg.get()), MsgRefusal::None);
    GameInput received;
    received.init(-1, nullptr, 1);
    std::vector<GameInput> decoded;
    ASSERT_EQ(InputCoder::Decode(*received_msg, kSize, 0, &received, Collect, &decoded),
              MsgRefusal::None);
    ASSERT_EQ(decoded.size(), 3u);
    EXPECT_TRUE(decoded[2].equal(run[2], false));
}

TEST(InputCoder, RandomWireBytesDecodeOnlyWithinTheirLimits) {
    // A fixed seed repeats the same rounds on each run, so a failure can be reproduced.
    ZRNG rng(20261217);
    MsgRefusals refusals;
    int accepted_frames = 0;
    std::vector<uint8_t> wire(UdpMsg::kMaxSize);
    auto msg = std::make_unique<UdpMsg>();
    for (int round = 0; round < 3000; ++round) {
        // An Input header with random fields and a random stream, checksum made valid so the
        // content checks are what is exercised.
        const int bits_bytes = rng.IRange(0, 33);
        const int length = UdpMsg::kInputHeaderSize + bits_bytes;
        // Starts at 2 because bytes 0 and 1 take the checksum, which is computed once the rest is
        // final.
        for (int i = 2; i < UdpMsg::kInputHeaderSize; ++i) {
            wire[i] = static_cast<uint8_t>(rng.GetRand());
        }
        // Sparse streams: mostly zero bytes, so frames end and indices vary.
        for (int i = UdpMsg::kInputHeaderSize; i < length; ++i) {
            // IRange(0, 4) gives 0 to 3, so about one byte in four is random.
            wire[i] = static_cast<uint8_t>(rng.IRange(0, 4) == 0 ? rng.GetRand() : 0);
        }
        wire[6] = UdpMsg::Input;
        // The high byte of the bit count; at 0 it keeps the claim to at most 255 bits, against 0
        // to 32 stream bytes present.
        wire[36] = 0;
        wire[37] = static_cast<uint8_t>(rng.IRange(0, 256));  // may claim more than arrived
        wire[38] = static_cast<uint8_t>(rng.IRange(0, 5) == 0 ? rng.GetRand() : 48);
        if (round % 2 == 0) {  // start frames near 0 so baselines are taken too
            // Bytes 27 to 30 hold the start frame, highest byte first, so this gives 0 to 255.
            wire[27] = wire[28] = wire[29] = 0;
            wire[30] = static_cast<uint8_t>(rng.IRange(0, 256));
        }
        const uint16_t checksum = UdpMsg::Checksum(wire.data(), length);
        // Stored high byte first; without a matching checksum Read would not reach the later
        // checks.
        wire[0] = static_cast<uint8_t>(checksum >> 8);
        wire[1] = static_cast<uint8_t>(checksum);
        const MsgRefusal read = UdpMsg::Read(wire.data(), length, msg.get());
        refusals.Count(read);
        if (read != MsgRefusal::None) {
            continue;
        }
        // An accepted message must not describe more bytes than were passed in.
        ASSERT_LE(msg->PacketSize(), length);
        GameInput received;
        // Every third round begins after frame 5, which exercises skipping and gaps; the others
        // begin at -1 and take the first-frame check.
        received.init(round % 3 == 0 ? 5 : -1, nullptr, 1);
        std::vector<GameInput> decoded;
        const MsgRefusal decode = InputCoder::Decode(*msg, 0, 10, &received, Collect, &decoded);
        refusals.Count(decode);
        if (decode != MsgRefusal::None) {
            // A refusal applies nothing, even when good frames came before the fault.
            ASSERT_TRUE(decoded.empty());
            continue;
        }
        for (size_t i = 0; i < decoded.size(); ++i) {
            ASSERT_EQ(decoded[i].size, msg->input.input_size);
            if (i > 0) {
                ASSERT_EQ(decoded[i].frame, decoded[i - 1].frame + 1);
            }
            // Bits past the message's input size must stay clear up to the full 48 bytes.
            for (int bit = msg->input.input_size * 8; bit < GameInput::kMaxBytes * 8; ++bit) {
                ASSERT_FALSE(decoded[i].value(bit));
            }
        }
        accepted_frames += static_cast<int>(decoded.size());
    }
    // Both sides of every check were reached.
    EXPECT_GT(accepted_frames, 0);
    // A zero here would mean the random bytes never led to that refusal, so the rounds would say
    // nothing about it.
    EXPECT_GT(refusals.Get(MsgRefusal::Truncated), 0);
    EXPECT_GT(refusals.Get(MsgRefusal::BadInputSize), 0);
    EXPECT_GT(refusals.Get(MsgRefusal::BadBitIndex), 0);
    EXPECT_GT(refusals.Get(MsgRefusal::StreamOverrun), 0);
    EXPECT_GT(refusals.Get(MsgRefusal::BadStartFrame), 0);
}
