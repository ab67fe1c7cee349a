#pragma once
// Wave made for PCM WAV data (50-byte record with extra size 32 and no coefficients).

#include "morvane/sfx/impl/recorded_wave.h"

namespace mv {
namespace sfx {

class wave_classic final : public recorded_wave<adpcm_record> {
public:
    using recorded_wave<adpcm_record>::recorded_wave;
};

}  // namespace sfx
}  // namespace mv
