// Move-list files over arbitrary bytes: the character's list and the browsing order. Every move
// has an icon code and indent in range, problems name the file, and beta mode only adds
// entries to the browsing order.

#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "include_Z/Modes/MoveListFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    MoveListFile::List list;
    MoveListFile::ParseText(text, "movelist_Fuzz.ini", &list);
    for (const Move& move : list.moves) {
        FUZZ_CHECK(move.mType < MoveListFile::kTypeCount);
        FUZZ_CHECK(move.mIndent >= 0 && move.mIndent <= 101);
    }
    for (const std::string& problem : list.problems) {
        FUZZ_CHECK(problem.rfind("movelist_Fuzz.ini:", 0) == 0 ||
                   problem.find("movelist_Fuzz.ini") != std::string::npos);
    }
    // Beta mode only adds entries.
    FUZZ_CHECK(MoveListFile::ParseCharacterList(text, false).size() <=
               MoveListFile::ParseCharacterList(text, true).size());
    return 0;
}
