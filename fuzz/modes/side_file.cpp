// Replay side files from other players, as the replay chooser reads them: whatever arrives, a
// side shows at most three members, a name at most 40 characters, and the text always names the
// two sides.

#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "include_Z/Modes/ReplaySideFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ReplayDisplayInfo shown = ReplaySideFile::ReadDisplay(text);
    FUZZ_CHECK(shown.p1Name.size() <= ReplaySideFile::kMaxShownName);
    FUZZ_CHECK(shown.p2Name.size() <= ReplaySideFile::kMaxShownName);
    const size_t vs = shown.display.find("\n vs. \n");
    FUZZ_CHECK(vs != std::string::npos);
    // Three members a side: at most two separators each, unless the names bring their own.
    if (text.find('/') == std::string::npos) {
        FUZZ_CHECK(std::count(shown.display.begin(), shown.display.end(), '/') <= 4);
    }
    return 0;
}
