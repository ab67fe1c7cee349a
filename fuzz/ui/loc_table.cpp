// Localisation tables over arbitrary bytes: the bytes are the locale's table file, loaded through
// the shell's file hooks; every text that loaded is then formatted with a few arguments, in both
// the plain and the platform form, and the bytes themselves serve as one more template. Nothing
// may be read outside the template or the arguments, and a file that is no JSON object must leave
// an empty, usable table.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "system/ShellDataHooks.h"
#include "tests/morvane/TestPackage.h"
#include "ui/views/manager/Localizer.h"

namespace {

class TableFile final : public ShellDataHooks {
public:
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        return gamePath == "localization/en_loc.json" ? MemoryFile(bytes)
                                                      : boost::shared_ptr<mv::input_file>();
    }
    std::string bytes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TableFile file;
    file.bytes.assign(reinterpret_cast<const char*>(data), size);
    const ShellDataHooks::Installation installation(&file);
    Localizer::SetOverrideLocaleOption("en");
    Localizer table;
    table.LoadLocalization();
    const std::vector<std::string> args = {"Ann", "HELLO", "{1}"};
    const nlohmann::json parsed = nlohmann::json::parse(file.bytes, nullptr, false);
    if (parsed.is_object()) {
        for (auto it = parsed.begin(); it != parsed.end(); ++it) {
            table.FormatString(it.key(), args);
            table.FormatPlatSpecificString(it.key(), args);
        }
    } else if (table.GetString("HELLO") != "HELLO") {
        __builtin_trap();
    }
    table.RegisterString("T", file.bytes);
    table.FormatString("T", args);
    table.FormatPlatSpecificString("T", args);
    Localizer::SetOverrideLocaleOption("");
    return 0;
}
