#pragma once
// A wave that carries its FAudio format record by value after the base fields. Record is either
// the 18-byte FAudioWaveFormatEx or the 50-byte MS-ADPCM-shaped adpcm_record.

#include <cstdint>

#include <FAudio.h>

#include "morvane/sfx/wave.h"

namespace mv {
namespace sfx {

#pragma pack(push, 1)
// The standard MS-ADPCM wave format: the common record, samples per block, number of coefficient
// pairs and room for the 7 standard pairs (unused pairs are 0).
struct adpcm_record {
    FAudioWaveFormatEx wfx;
    uint16_t samples_per_block;
    uint16_t num_coef;
    FAudioADPCMCoefSet coef[7];
};
#pragma pack(pop)
static_assert(sizeof(adpcm_record) == 50, "FAudio reads 50 bytes of an MS-ADPCM format");
static_assert(sizeof(FAudioWaveFormatEx) == 18, "FAudio's common wave format is 18 bytes");

template <class Record>
class recorded_wave : public wave {
public:
    recorded_wave(boost::shared_ptr<const char> data, uint32_t byte_count, const Record& record)
        : wave(std::move(data), byte_count), mRecord(record) {}

    const FAudioWaveFormatEx* GetWaveFormatEx() const override {
        return reinterpret_cast<const FAudioWaveFormatEx*>(&mRecord);
    }

protected:
    ~recorded_wave() = default;

private:
    Record mRecord;
};

}  // namespace sfx
}  // namespace mv
