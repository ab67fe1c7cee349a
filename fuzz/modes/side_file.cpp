// Replay side files from other players, both ways. Read: the chooser's reader shows at most
// three members a side and names of at most 40 characters. Written: the input, used as every text
// value of a side file, never adds a line, so it cannot inject keywords, and the seeds stay the
// last two lines.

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
    FUZZ_CHECK(shown.display.find("\n vs. \n") != std::string::npos);

    ReplayFightInfo info;
    info.world = text;
    info.teams[0] = {{text, 1, 2, -1}};
    info.online = true;
    info.p1Name = text;
    info.p2Name = text;
    info.roundStartSeeds = {-1, 7};
    const std::string written = ReplaySideFile::Text(info);
    // World, NumRounds, MatchLength, two Player lines, one member of four lines, two names and
    // the two seeds.
    FUZZ_CHECK(std::count(written.begin(), written.end(), '\n') == 13);
    FUZZ_CHECK(written.find('#') == std::string::npos);
    const std::string tail = "\nRNG0 -1\nRNG1 7\n";
    FUZZ_CHECK(written.size() > tail.size() &&
               written.compare(written.size() - tail.size(), tail.size(), tail) == 0);
    const ReplayDisplayInfo back = ReplaySideFile::ReadDisplay(written);
    FUZZ_CHECK(back.p1Name.size() <= ReplaySideFile::kMaxShownName);
    return 0;
}
