// The animation file reader over arbitrary bytes. Ending with x_data, an animation failure of the
// animation library or x_eof is the documented result; anything else that escapes, or an
// animation without tracks or duration, is a bug.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "morvane/exception.h"
#include "morvane/iterator_reader.h"
#include "morvane/warp/anm.h"
#include "morvane/warp/failures.h"
#include "qz/warp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mv::iterator_reader<const char*> source(reinterpret_cast<const char*>(data), size);
    try {
        const qz::anm a = qz::read_animation(qz::create_skel_device(), source);
        FUZZ_CHECK(a.animation != nullptr);
        FUZZ_CHECK(mv::warp::num_tracks(*a.animation) >= 1);
        FUZZ_CHECK(mv::warp::duration(*a.animation) > 0.0f);
    } catch (const mv::x_data&) {
    } catch (const mv::warp::x_anm_error&) {
    } catch (const mv::x_eof&) {
    }
    return 0;
}
