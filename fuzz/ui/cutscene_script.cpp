// Cutscene scripts over arbitrary bytes: the bytes are a script read by the story reader with a
// voice loader that finds every voice. Counts stay within the reader's caps, every voice file is
// asked for once, and each portrait and shot slot an event names is one the read numbered.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "system/LineByLineReader.h"
#include "ui/views/StoryScriptReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::set<std::string> asked;
    bool askedTwice = false;
    StoryScriptReader reader("EN", [&](const std::string& path, int* sound) {
        askedTwice = askedTwice || !asked.insert(path).second;
        *sound = static_cast<int>(asked.size()) - 1;
        return 1000;
    });
    auto lines = std::make_shared<line_by_line_reader>();
    lines->mText.assign(reinterpret_cast<const char*>(data), size);
    StoryScript script;
    reader.Read(lines, "temp/story/fuzz.txt", &script);
    FUZZ_CHECK(!askedTwice);
    FUZZ_CHECK(asked.size() <= StoryScriptReader::kMaxVoices);
    FUZZ_CHECK(script.events.size() <= StoryScriptReader::kMaxEvents);
    FUZZ_CHECK(script.problems.size() <= StoryScriptReader::kMaxProblems);
    FUZZ_CHECK(static_cast<size_t>(script.portraitMax + script.cutsceneMax) <=
               StoryScriptReader::kMaxPictures);
    FUZZ_CHECK(script.portraitLoads.size() == static_cast<size_t>(script.portraitMax));
    // Portraits and shots count apart but share one name table.
    const int slots = std::max(script.portraitMax, script.cutsceneMax);
    for (const StoryEvent& event : script.events) {
        for (const StoryAssetInfoLite& asset : event.mAssets) {
            FUZZ_CHECK(asset.mTextureSlot >= 1 && asset.mTextureSlot <= slots);
        }
    }
    return 0;
}
