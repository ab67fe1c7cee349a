#pragma once
// Header reader of RIFF WAVE streams: the "fmt " chunk (PCM, MS-ADPCM, XMA2, xWMA), an optional
// "fact" and xWMA "dpds" chunk directly after it, and the place and size of the "data" chunk, which
// it then offers as a byte stream. It decodes nothing. Construction reads up to the first data
// byte; header failures go to the failure sink (see riff_read.h). Fields a format does not carry
// read as 0. One thread at a time.

#include <cstdint>

#include <boost/shared_array.hpp>
#include <boost/shared_ptr.hpp>

#include "morvane/impl/riff/riff_read.h"

namespace mv {

class binary_reader;

namespace riff {

class wav_reader final {
public:
    // Reads the header; the reader then stands at the first data byte.
    explicit wav_reader(const boost::shared_ptr<reader>& riff);
    wav_reader(const wav_reader&) = delete;
    wav_reader& operator=(const wav_reader&) = delete;

    static constexpr int kMaxCoefficients = 7;

    boost::shared_ptr<reader> mRiff;
    chunk_riff mRiffChunk;
    uint32_t mFormatTag = 0;
    uint32_t mChannels = 0;
    uint32_t mSamplesPerSec = 0;
    uint32_t mAvgBytesPerSec = 0;
    uint32_t mBlockAlign = 0;
    bool mIsPcm = false;
    uint32_t mBitsPerSample = 0;
    bool mIsAdpcm = false;
    uint32_t mSamplesPerBlock = 0;
    uint32_t mNumCoef = 0;
    int16_t mCoef[kMaxCoefficients][2] = {};
    bool mIsXwma = false;
    uint32_t mXwmaPacketCount = 0;
    boost::shared_array<uint32_t> mXwmaPackets;
    bool mIsXma2 = false;
    uint32_t mXma2NumStreams = 0;
    uint32_t mXma2ChannelMask = 0;
    uint32_t mXma2SamplesEncoded = 0;
    uint32_t mXma2BytesPerBlock = 0;
    uint32_t mXma2PlayBegin = 0;
    uint32_t mXma2PlayLength = 0;
    uint32_t mXma2LoopBegin = 0;
    uint32_t mXma2LoopLength = 0;
    uint32_t mXma2LoopCount = 0;
    uint32_t mXma2EncoderVersion = 0;
    uint32_t mXma2BlockCount = 0;
    bool mHasFact = false;
    uint32_t mFact = 0;
    chunk mData;
    boost::shared_ptr<binary_reader> mDataStream;

private:
    // Reads the format chunk; false when its XMA2 or MS-ADPCM part is malformed.
    bool read_format(const chunk& fmt);
};

// The caller keeps `source` alive while the reader or its data stream is used.
boost::shared_ptr<wav_reader> wav_open(binary_reader& source);
boost::shared_ptr<wav_reader> wav_open(const boost::shared_ptr<binary_reader>& source);

inline uint32_t format_tag(const wav_reader& w) {
    return w.mFormatTag;
}
inline uint32_t channels(const wav_reader& w) {
    return w.mChannels;
}
inline uint32_t samples_per_sec(const wav_reader& w) {
    return w.mSamplesPerSec;
}
inline uint32_t avg_bytes_per_sec(const wav_reader& w) {
    return w.mAvgBytesPerSec;
}
inline uint32_t block_align(const wav_reader& w) {
    return w.mBlockAlign;
}
inline uint32_t bits_per_sample(const wav_reader& w) {
    return w.mBitsPerSample;
}
inline bool is_pcm(const wav_reader& w) {
    return w.mIsPcm;
}
inline bool is_adpcm(const wav_reader& w) {
    return w.mIsAdpcm;
}
inline uint32_t adpcm_samples_per_block(const wav_reader& w) {
    return w.mSamplesPerBlock;
}
inline uint32_t adpcm_num_coef(const wav_reader& w) {
    return w.mNumCoef;
}
// Pair i, 0 <= i < adpcm_num_coef (asserted).
void adpcm_get_coef(const wav_reader& w, uint32_t i, int16_t* coef1, int16_t* coef2);
inline bool is_xwma(const wav_reader& w) {
    return w.mIsXwma;
}
inline uint32_t xwma_packet_count(const wav_reader& w) {
    return w.mXwmaPacketCount;
}
inline boost::shared_array<uint32_t> xwma_decoded_packet_cumulative_bytes(const wav_reader& w) {
    return w.mXwmaPackets;
}
inline bool is_xma2(const wav_reader& w) {
    return w.mIsXma2;
}
inline uint32_t xma2_num_streams(const wav_reader& w) {
    return w.mXma2NumStreams;
}
inline uint32_t xma2_channel_mask(const wav_reader& w) {
    return w.mXma2ChannelMask;
}
inline uint32_t xma2_samples_encoded(const wav_reader& w) {
    return w.mXma2SamplesEncoded;
}
inline uint32_t xma2_bytes_per_block(const wav_reader& w) {
    return w.mXma2BytesPerBlock;
}
inline uint32_t xma2_play_begin(const wav_reader& w) {
    return w.mXma2PlayBegin;
}
inline uint32_t xma2_play_length(const wav_reader& w) {
    return w.mXma2PlayLength;
}
inline uint32_t xma2_loop_begin(const wav_reader& w) {
    return w.mXma2LoopBegin;
}
inline uint32_t xma2_loop_length(const wav_reader& w) {
    return w.mXma2LoopLength;
}
inline uint32_t xma2_loop_count(const wav_reader& w) {
    return w.mXma2LoopCount;
}
inline uint32_t xma2_encoder_version(const wav_reader& w) {
    return w.mXma2EncoderVersion;
}
inline uint32_t xma2_block_count(const wav_reader& w) {
    return w.mXma2BlockCount;
}
inline bool has_fact(const wav_reader& w) {
    return w.mHasFact;
}
// The fact value; 0 without a "fact" chunk.
inline uint32_t file_size(const wav_reader& w) {
    return w.mFact;
}
inline uint64_t data_global_offset(const wav_reader& w) {
    return w.mData.offset;
}
inline uint64_t data_size(const wav_reader& w) {
    return w.mData.size;
}
// Delivers at most data_size bytes, then raises x_eof.
inline const boost::shared_ptr<binary_reader>& data_reader(const wav_reader& w) {
    return w.mDataStream;
}
// Skips to the padded end of the "RIFF" chunk.
void ascend(wav_reader& w);

}  // namespace riff
}  // namespace mv
