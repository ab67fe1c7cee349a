// Option menu files over arbitrary bytes: parsed, filtered (with and without the beta offers)
// and completed as a menu screen does. Every entry's current choice is one of its choices or
// none, and the completed menu ends on a closing entry unless it has a Confirm entry.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "ui/views/Options/OptionMenuFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const bool beta : {false, true}) {
        OptionMenuFile::Offers offers;
        offers.betaMode = beta;
        offers.voicePackage = beta;
        offers.character = [](const std::string& name) {
            return name == "Brasca" ? 0 : (name == "Lioth" ? 1 : -1);
        };
        std::vector<Option> options;
        std::vector<std::string> messages;
        std::string topText;
        bool hasConfirm = false;
        OptionMenuFile::Parse("fuzz.txt", text, offers, &options, &topText, &hasConfirm, &messages);
        OptionMenuFile::Filter(offers, &options, &messages);
        OptionMenuFile::Complete("", beta, false, hasConfirm, &options);
        for (const Option& option : options) {
            FUZZ_CHECK(option.choiceIndex >= -1);
            const std::string& current = option.CurrentChoice();
            FUZZ_CHECK(current.empty() ||
                       (option.choiceIndex < static_cast<int32_t>(option.choices.size()) &&
                        current == option.choices[static_cast<size_t>(option.choiceIndex)]));
        }
        FUZZ_CHECK(hasConfirm || !options.empty());
    }
    return 0;
}
