// Credits files over arbitrary bytes: every page has a known kind and holds no more entries
// than it has room for, and only ASCII reaches a page.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "system/LineByLineReader.h"
#include "ui/views/CreditsFile.h"
#include "ui/views/CreditsRecords.h"

namespace {

bool Ascii(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto lines = std::make_shared<line_by_line_reader>();
    lines->mText.assign(reinterpret_cast<const char*>(data), size);
    std::vector<CreditsPage> pages;
    CreditsFile::Parse(lines, "fuzz.txt", &pages);
    for (const CreditsPage& page : pages) {
        FUZZ_CHECK(page.mKind >= CreditsPage::kNone && page.mKind <= CreditsPage::kBottomImage);
        FUZZ_CHECK(Ascii(page.mImage));
        FUZZ_CHECK(page.mCapacity <= 0 ||
                   page.mEntries.size() <= static_cast<size_t>(page.mCapacity));
        for (const CreditData& entry : page.mEntries) {
            FUZZ_CHECK(Ascii(entry.mText));
        }
    }
    return 0;
}
