// The skeleton file reader over arbitrary bytes. Ending with x_data, a skeleton failure of the
// animation library or x_eof is the documented result; anything else that escapes, or a skeleton
// whose parents do not come before their children, is a bug.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "morvane/exception.h"
#include "morvane/iterator_reader.h"
#include "morvane/warp/failures.h"
#include "morvane/warp/skeleton.h"
#include "qz/warp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mv::iterator_reader<const char*> source(reinterpret_cast<const char*>(data), size);
    try {
        const std::shared_ptr<const mv::warp::skeleton> s =
            qz::read_skeleton(qz::create_skel_device(), source);
        const int n = mv::warp::num_joints(*s);
        FUZZ_CHECK(n >= 1 && n <= 64);
        for (int i = 0; i < n; ++i) {
            FUZZ_CHECK(mv::warp::parent(*s, i) < i);
        }
    } catch (const mv::x_data&) {
    } catch (const mv::warp::x_skeleton_error&) {
    } catch (const mv::x_eof&) {
    }
    return 0;
}
