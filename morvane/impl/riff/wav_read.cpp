/*
 * Parses the front of a RIFF WAVE stream in one forward pass and leaves the stream at the sample
 * data. The constructor descends into the RIFF chunk, fills the format fields through read_format,
 * takes fact and dpds if they come next in that order, then settles on the data chunk and opens
 * its byte stream last. Chunks before data are ascended before the next descent, since all share
 * one stream position. The free functions wrap construction and access to the finished object.
 */
#include "morvane/impl/riff/wav_read.h"

#include <cassert>

#include <boost/make_shared.hpp>

#include "morvane/binary_reader.h"
#include "morvane/exception.h"
#include "morvane/riff_failures.h"

namespace mv {
namespace riff {

namespace {

constexpr uint32_t kTagPcm = 0x0001;
constexpr uint32_t kTagAdpcm = 0x0002;
constexpr uint32_t kTagWma2 = 0x0161;
constexpr uint32_t kTagWma3 = 0x0162;
constexpr uint32_t kTagXma2 = 0x0166;
// Two bytes of samples per block, two of pair count and seven pairs of four bytes: 2 + 2 + 28 =
// 32.
constexpr uint32_t kAdpcmExtraSize = 32;
// The fields read_format takes after the extra size: one u16, seven u32, two u8 and one u16, so 2
// + 28 + 2 + 2 = 34.
constexpr uint32_t kXma2ExtraSize = 34;

constexpr uint32_t kFmt = make_id('f', 'm', 't', ' ');
constexpr uint32_t kFact = make_id('f', 'a', 'c', 't');
constexpr uint32_t kDpds = make_id('d', 'p', 'd', 's');
constexpr uint32_t kData = make_id('d', 'a', 't', 'a');

// Little-endian fields of a chunk read through its chunk reader.
class field_reader final {
public:
    explicit field_reader(binary_reader& source) : mSource(source) {}
    uint32_t u8() { return get(1); }
    uint32_t u16() { return get(2); }
    uint32_t u32() { return get(4); }
    int16_t i16() { return static_cast<int16_t>(get(2)); }

private:
    // Builds the value from the highest byte down, so the host's byte order does not matter: 34 12
    // becomes 0x12, then 0x12 << 8 | 0x34 = 0x1234. `bytes` must not exceed 4, the size of raw.
    uint32_t get(int bytes) {
        unsigned char raw[4] = {};
        read_bytes(mSource, raw, bytes);
        uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i) {
            value = value << 8 | raw[i];
        }
        return value;
    }
    binary_reader& mSource;
};

}  // namespace

wav_reader::wav_reader(const boost::shared_ptr<reader>& riff) : mRiff(riff) {
    reader& r = *mRiff;
    // Set before next() is first called, because the lambda measures against mRiffChunk.
    mRiffChunk = descend_riff(r);
    // Every sub-chunk must lie inside the RIFF chunk, so none can claim data beyond it.
    auto next = [&]() {
        const chunk c = descend(r);
        if (c.offset + c.size > mRiffChunk.offset + mRiffChunk.size) {
            MV_FAIL(riff::x_data()) << xt_got_tag(c.id);
        }
        return c;
    };

    const chunk fmt = next();
    if (fmt.id != kFmt) {
        MV_FAIL(riff::x_data()) << xt_expected_tag(kFmt) << xt_got_tag(fmt.id);
    }
    if (!read_format(fmt)) {
        MV_FAIL(x_bad_xma2());
    }
    ascend(r, fmt);

    chunk current = next();
    if (current.id == kFact) {
        const boost::shared_ptr<binary_reader> stream = data_reader(r, current);
        field_reader fields(*stream);
        mFact = fields.u32();
        mHasFact = true;
        ascend(r, current);
        current = next();
    }
    // Tested after fact only: with dpds first, a fact chunk behind it is passed over on the way to
    // data and mHasFact stays false.
    if (current.id == kDpds) {
        // Whole entries only: a size of 10 gives 2 entries, so 8 bytes are read and the last 2 are
        // left to ascend.
        mXwmaPacketCount = static_cast<uint32_t>(current.size / 4);
        // The table's size is bounded by the chunk, which is bounded by the RIFF chunk; the
        // growing read keeps a lying size from allocating more than what is there.
        std::vector<char> bytes;
        read_growing(r.stream(), uint64_t(mXwmaPacketCount) * 4, &bytes);
        mXwmaPackets.reset(new uint32_t[mXwmaPacketCount]);
        for (uint32_t i = 0; i < mXwmaPacketCount; ++i) {
            const unsigned char* p = reinterpret_cast<const unsigned char*>(&bytes[i * 4]);
            mXwmaPackets[i] =
                uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        }
        ascend(r, current);
        current = next();
    }
    if (current.id != kData) {
        ascend(r, current);
        current = find_descend(r, mRiffChunk, kData);
    }
    mData = current;
    mDataStream = riff::data_reader(r, mData);
}

// Takes the fields in file order through a stream of its own over the chunk. A tag outside the
// known ones still returns true, with mBitsPerSample left at 0.
bool wav_reader::read_format(const chunk& fmt) {
    const boost::shared_ptr<binary_reader> stream = riff::data_reader(*mRiff, fmt);
    field_reader fields(*stream);
    mFormatTag = fields.u16();
    mChannels = fields.u16();
    mSamplesPerSec = fields.u32();
    mAvgBytesPerSec = fields.u32();
    mBlockAlign = fields.u16();
    mIsPcm = mFormatTag == kTagPcm;
    mIsAdpcm = mFormatTag == kTagAdpcm;
    mIsXwma = mFormatTag == kTagWma2 || mFormatTag == kTagWma3;
    mIsXma2 = mFormatTag == kTagXma2;

    if (mIsXma2) {
        mBitsPerSample = fields.u16();
        const uint32_t extra = fields.u16();
        if (mBitsPerSample != 16 || extra != kXma2ExtraSize) {
            return false;
        }
        mXma2NumStreams = fields.u16();
        mXma2ChannelMask = fields.u32();
        mXma2SamplesEncoded = fields.u32();
        mXma2BytesPerBlock = fields.u32();
        mXma2PlayBegin = fields.u32();
        mXma2PlayLength = fields.u32();
        mXma2LoopBegin = fields.u32();
        mXma2LoopLength = fields.u32();
        mXma2LoopCount = fields.u8();
        mXma2EncoderVersion = fields.u8();
        mXma2BlockCount = fields.u16();
    } else if (mIsAdpcm) {
        mBitsPerSample = fields.u16();
        const uint32_t extra = fields.u16();
        mSamplesPerBlock = fields.u16();
        const uint32_t pairs = fields.u16();
        // Checked before the loop, as mCoef has room for 7 pairs. Fewer pairs pass, yet the extra
        // size must still be 32.
        if (extra != kAdpcmExtraSize || pairs > kMaxCoefficients) {
            return false;
        }
        mNumCoef = pairs;
        for (uint32_t i = 0; i < pairs; ++i) {
            mCoef[i][0] = fields.i16();
            mCoef[i][1] = fields.i16();
        }
    } else if (mIsPcm || mIsXwma) {
        mBitsPerSample = fields.u16();
    }
    return true;
}

boost::shared_ptr<wav_reader> wav_open(binary_reader& source) {
    return boost::make_shared<wav_reader>(open(source));
}

boost::shared_ptr<wav_reader> wav_open(const boost::shared_ptr<binary_reader>& source) {
    return boost::make_shared<wav_reader>(open(source));
}

void adpcm_get_coef(const wav_reader& w, uint32_t i, int16_t* coef1, int16_t* coef2) {
    assert(i < w.mNumCoef && "ADPCM coefficient index out of range");
    // With assertions compiled out, an index past the end yields 0 for both values instead of
    // reading beyond the stored pairs.
    const bool inside = i < w.mNumCoef;
    *coef1 = inside ? w.mCoef[i][0] : 0;
    *coef2 = inside ? w.mCoef[i][1] : 0;
}

void ascend(wav_reader& w) {
    ascend(*w.mRiff, w.mRiffChunk);
}

}  // namespace riff
}  // namespace mv
