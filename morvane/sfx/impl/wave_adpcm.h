#pragma once
// Wave made for MS-ADPCM WAV data, played as stored.

#include "morvane/sfx/impl/recorded_wave.h"

namespace mv {
namespace sfx {

class wave_adpcm final : public recorded_wave<adpcm_record> {
public:
    using recorded_wave<adpcm_record>::recorded_wave;
};

}  // namespace sfx
}  // namespace mv
