// RIFF WAVE over arbitrary bytes, twice: the header reader with its data stream read to the end,
// and the engine's in-memory wave loader (no audio device is involved). Failures of the engine's
// family and a refused wave format are the documented results; the data stream must never hand
// out more than the data chunk holds, nor the wave more bytes than arrived.

#include <algorithm>
#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "fuzz/FuzzSupport.h"
#include "morvane/binary_reader.h"
#include "morvane/exception.h"
#include "morvane/impl/riff/wav_read.h"
#include "morvane/iterator_reader.h"
#include "morvane/sfx/faudio_exception.h"
#include "morvane/sfx/wave.h"

namespace {

void ReadHeaderAndData(const uint8_t* data, size_t size) {
    mv::iterator_reader<const char*> source(reinterpret_cast<const char*>(data), size);
    const boost::shared_ptr<mv::riff::wav_reader> w = mv::riff::wav_open(source);
    FUZZ_CHECK(w != nullptr);
    for (uint32_t i = 0; i < mv::riff::adpcm_num_coef(*w); ++i) {
        int16_t c1 = 0;
        int16_t c2 = 0;
        mv::riff::adpcm_get_coef(*w, i, &c1, &c2);
    }
    const boost::shared_array<uint32_t> packets =
        mv::riff::xwma_decoded_packet_cumulative_bytes(*w);
    uint32_t sum = 0;
    for (uint32_t i = 0; i < mv::riff::xwma_packet_count(*w); ++i) {
        sum ^= packets[i];
    }
    (void)sum;
    const boost::shared_ptr<mv::binary_reader>& stream = mv::riff::data_reader(*w);
    FUZZ_CHECK(stream != nullptr);
    uint64_t total = 0;
    try {
        char block[512];
        for (;;) {
            const size_t got = stream->read(block, sizeof block);
            total += got;
            FUZZ_CHECK(total <= mv::riff::data_size(*w));
            if (got == 0) {
                break;
            }
        }
    } catch (const mv::x_eof&) {
        // The data stream's documented end.
    }
    FUZZ_CHECK(mv::riff::data_global_offset(*w) + total <= size);
    mv::riff::ascend(*w);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        ReadHeaderAndData(data, size);
    } catch (const mv::x_exception&) {
    }
    try {
        const boost::shared_ptr<const mv::sfx::wave> wave = mv::sfx::create_wave_wav(data, size);
        FUZZ_CHECK(wave != nullptr && wave->GetWaveFormatEx() != nullptr);
        FUZZ_CHECK(wave->byte_count() <= size);
    } catch (const mv::x_exception&) {
    } catch (const faudio_unsupported_wave_format_ext&) {
        // A format the sound layer refuses.
    }
    return 0;
}
