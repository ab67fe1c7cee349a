#pragma once
// Why a session message from the network was refused, and a tally per reason, so an endpoint can
// show how much garbage a peer sent; the first of each reason also reaches theRefusalLog. Counting
// MsgRefusal::None does nothing, so a reader's answer can be counted as it comes.

#include <array>

namespace ggpo {

enum class MsgRefusal {
    None,           // accepted
    TooShort,       // fewer bytes than the header (or the Input header) needs
    TooManyBits,    // num_bits asks for more than the 4096-byte field
    Truncated,      // fewer bytes arrived than the message's own size
    BadChecksum,    // checksum over the computed size differs
    BadInputSize,   // input_size beyond the 48-byte input, or not the session's size
    StreamOverrun,  // an input's entries run past num_bits
    BadBitIndex,    // a coded bit index beyond input_size * 8
    BadStartFrame,  // the first start_frame is negative or too far from the local frame
};

class MsgRefusals final {
public:
    static constexpr int kReasons = static_cast<int>(MsgRefusal::BadStartFrame) + 1;

    void Count(MsgRefusal reason);
    int Get(MsgRefusal reason) const { return mCounts[static_cast<int>(reason)]; }
    // All refusals, MsgRefusal::None excluded.
    int Total() const;
    static const char* Name(MsgRefusal reason);

private:
    std::array<int, kReasons> mCounts = {};
};

}  // namespace ggpo
