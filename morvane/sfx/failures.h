#pragma once
// Failures of the sound layer: wave data in a format the device cannot play, a voice format it
// refuses. WAV header failures are the RIFF reader's (morvane/riff_failures.h).

#include "morvane/exception.h"

namespace mv {
namespace sfx {

class x_sfx : public virtual x_exception {};
class x_unsupported_wave_format : public virtual mv::x_data, public virtual x_sfx {
public:
    x_unsupported_wave_format() = default;
    x_unsupported_wave_format(const x_unsupported_wave_format& other);
};
class x_bad_mp3_file : public virtual mv::x_data, public virtual x_sfx {
public:
    x_bad_mp3_file() = default;
    x_bad_mp3_file(const x_bad_mp3_file& other);
};
class x_unsupported_voice_format : public virtual x_sfx {};

}  // namespace sfx
}  // namespace mv
