#pragma once
// One news feed: a name, a version and the items in document order. ParseJson fills it from a
// feed object (the web answer's "data", or the packaged fallback file's root); a present value of
// the wrong JSON type throws nlohmann::json::type_error and leaves what was parsed before it.
// With the platform-fields and filter flags, only items for platform "NA"/"Steam" and sku
// "NA"/"STEAM_LINUX" stay. A plain copyable value.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "web/NewsItem.h"

class NewsBundle {
public:
    // `json` points at an nlohmann::json value.
    void ParseJson(const void* json, bool platformFields, std::string locale, bool filter);
    void Reset();
    int GetNewsItemCount() const { return static_cast<int>(mItems.size()); }
    // The item at index modulo the count; null for an empty feed.
    const NewsItem* GetNewsItem(int index) const;
    // Case-insensitive "left", "center", "right"; anything else is left.
    static NewsAlign GetAlignmentFromString(const std::string& text);

    static const std::map<std::string, NewsAlign> jsonToDodovAlignMap;

    std::string mName;
    int64_t mVersion = 0;
    std::vector<NewsItem> mItems;
};
