#pragma once
// Wave made for raw sample buffers and WAV images given to create_wave (18-byte record).

#include "morvane/sfx/impl/recorded_wave.h"

namespace mv {
namespace sfx {

class wave_xma2 final : public recorded_wave<FAudioWaveFormatEx> {
public:
    using recorded_wave<FAudioWaveFormatEx>::recorded_wave;
};

}  // namespace sfx
}  // namespace mv
