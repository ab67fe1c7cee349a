/*
 * Turns a parsed JSON feed into a list of NewsItem values and looks items up by a wrapping index.
 * ParseJson clears the old content, reads name and version, then runs the entries of "newsItems"
 * through NewsItem and, where the filter applies, through Kept. NewsItem calls back into
 * GetAlignmentFromString for its alignment texts.
 */
#include "web/NewsBundle.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

const std::map<std::string, NewsAlign> NewsBundle::jsonToDodovAlignMap = {
    {"left", NEWS_ALIGN_LEFT}, {"center", NEWS_ALIGN_CENTER}, {"right", NEWS_ALIGN_RIGHT}};

namespace {

// A number as a signed 64-bit value, a fraction cut toward zero; out of range is a range error.
int64_t ToInt64(const nlohmann::json& value) {
    // nlohmann counts unsigned numbers as integers too, hence the second test; they get their own
    // range check below.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        return value.get<int64_t>();
    }
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            throw nlohmann::json::out_of_range::create(406, "version out of range", &value);
        }
        return static_cast<int64_t>(number);
    }
    const double number = value.get<double>();  // throws for a non-number
    // Converting a double that does not fit is undefined in C++, so the limit sits a little under
    // 2^63 (about 9.223e18). In range, 3.9 gives 3 and -3.9 gives -3.
    if (!std::isfinite(number) || number >= 9.2e18 || number <= -9.2e18) {
        throw nlohmann::json::out_of_range::create(406, "version out of range", &value);
    }
    return static_cast<int64_t>(number);
}

bool Kept(const NewsItem& item) {
    const bool platform = item.mPlatform == "NA" || item.mPlatform == "Steam";
    const bool sku = item.mSku == "NA" || item.mSku == "STEAM_LINUX";
    return platform && sku;
}

}  // namespace

void NewsBundle::Reset() {
    mName.clear();
    mVersion = 0;
    mItems.clear();
}

void NewsBundle::ParseJson(const void* json, bool platformFields, std::string locale, bool filter) {
    Reset();
    if (json == nullptr) {
        return;
    }
    const nlohmann::json& value = *static_cast<const nlohmann::json*>(json);
    if (!value.is_object()) {
        return;
    }
    if (value.contains("name")) {
        mName = value.at("name").get<std::string>();
    }
    if (value.contains("version")) {
        mVersion = ToInt64(value.at("version"));
    }
    if (!value.contains("newsItems")) {
        return;
    }
    const nlohmann::json& items = value.at("newsItems");
    auto take = [&](const nlohmann::json& element) {
        NewsItem item;
        item.ParseJson(element, platformFields, locale);
        // Without platformFields an item's platform and sku are not read and stay empty, so Kept
        // would drop them all; the filter therefore needs both flags.
        if (!(platformFields && filter) || Kept(item)) {
            mItems.push_back(std::move(item));
        }
    };
    if (items.is_null()) {
        return;
    }
    if (items.is_array() || items.is_object()) {
        // An object's members come in key order: nlohmann's object is a sorted map.
        for (const nlohmann::json& element : items) {
            take(element);
        }
        return;
    }
    // A lone value counts as one item; a non-object such as 5 gives an item with its defaults,
    // which the filter drops.
    take(items);
}

const NewsItem* NewsBundle::GetNewsItem(int index) const {
    if (mItems.empty()) {
        return nullptr;
    }
    const int count = static_cast<int>(mItems.size());
    int wrapped = index % count;
    // C++ keeps the sign in %: with 3 items, index -1 gives -1 and then 2, while 4 gives 1.
    if (wrapped < 0) {
        wrapped += count;
    }
    return &mItems[static_cast<size_t>(wrapped)];
}

NewsAlign NewsBundle::GetAlignmentFromString(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    const auto found = jsonToDodovAlignMap.find(lower);
    return found == jsonToDodovAlignMap.end() ? NEWS_ALIGN_LEFT : found->second;
}
