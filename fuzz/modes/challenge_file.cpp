// Challenge definition files over arbitrary bytes, read against a small character and stage
// list: every committed challenge holds numbers in their ranges and indexes into the lists.

#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "include_Z/Modes/ChallengeFile.h"

// Parses the input once as in-memory text and checks each challenge that comes back, so a file
// that yields none passes with nothing checked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once and shared by all inputs; its sizes set the index limits checked below.
    static const ChallengeFile::Names names{{"Brasca", "Lioth", "Vesk", "Verer"},
                                            {"Yard", "Harbor"}};
    // Passing the length keeps zero bytes inside the text instead of ending it there.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ChallengeFile::Result result = ChallengeFile::ParseText(text, "challenges.ini", names);
    for (const ChallengeData& c : result.challenges) {
        FUZZ_CHECK(c.timeLimit == -1 || c.timeLimit == 0 ||
                   (c.timeLimit >= 1 && c.timeLimit <= 99));
        FUZZ_CHECK(c.aiLevel >= 1 && c.aiLevel <= 6);
        // Unlike the character check, this admits the list size itself: with two stages, -1
        // through 2 pass.
        FUZZ_CHECK(c.stageIndex >= -1 && c.stageIndex <= static_cast<int>(names.stages.size()));
        // A NaN fails these comparisons too, so it cannot slip through as a meter value.
        FUZZ_CHECK(c.playerMeter >= 0.0f && c.playerMeter <= 500.0f);
        FUZZ_CHECK(c.enemyMeter >= 0.0f && c.enemyMeter <= 500.0f);
        // Only the upper limit is checked; an empty team passes.
        FUZZ_CHECK(c.playerTeam.size() <= 3 && c.enemyTeam.size() <= 3);
        for (const auto* team : {&c.playerTeam, &c.enemyTeam}) {
            for (const ChalCharaInfo& member : *team) {
                FUZZ_CHECK(member.characterIndex >= 0 &&
                           member.characterIndex < static_cast<int>(names.characters.size()));
            }
        }
    }
    return 0;
}
