#include "morvane/sfx/failures.h"

namespace mv {
namespace sfx {

// Out of line for the reason morvane/exception.h gives.
x_unsupported_wave_format::x_unsupported_wave_format(const x_unsupported_wave_format&) = default;
x_bad_mp3_file::x_bad_mp3_file(const x_bad_mp3_file&) = default;

}  // namespace sfx
}  // namespace mv
