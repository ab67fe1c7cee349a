// The news feed as it comes from the web service or the packaged file: any bytes parsed strictly
// as JSON, then read as a feed with and without the fallback file's fields. The first input byte
// picks the locale. Checked: a value of the wrong type only ever throws the JSON library's errors;
// every item reached by index is one of the feed's, and picture names are never empty.

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzSupport.h"
#include "web/NewsBundle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    static const char* kLocales[] = {"en", "de", "es", "it", "fr", "jp", "pt"};
    const std::string locale = kLocales[data[0] % 7];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        return 0;
    }
    for (const bool fallback : {false, true}) {
        NewsBundle bundle;
        try {
            bundle.ParseJson(&root, fallback, locale, true);
        } catch (const nlohmann::json::exception&) {
            continue;
        }
        const int count = bundle.GetNewsItemCount();
        FUZZ_CHECK((count == 0) == (bundle.GetNewsItem(0) == nullptr));
        for (int index = 0; index < count * 2; ++index) {
            const NewsItem* item = bundle.GetNewsItem(index);
            FUZZ_CHECK(item == &bundle.mItems[static_cast<size_t>(index % count)]);
            for (int layer = -1; layer < 4; ++layer) {
                FUZZ_CHECK(!item->GetBannerImage(layer).empty());
                FUZZ_CHECK(!item->GetPopupImage(layer).empty());
            }
        }
    }
    return 0;
}
