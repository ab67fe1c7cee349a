#pragma once
// One entry of the news feed, filled from its JSON object. Fields missing from the JSON keep their
// defaults. With the platform-fields flag (the packaged fallback, which carries every language and
// platform) the parser also reads "platform", "sku", the per-language text maps (game locale
// "jp" looked up as "ja", "pt" as "pt-br") and "redirectURL_Steam". A present key of the wrong
// JSON type throws nlohmann::json::type_error; callers treat that as a failed feed.

#include <string>

#include <nlohmann/json_fwd.hpp>

// Horizontal alignment as the UI labels take it (Dodov::HoriAlignment's values).
enum NewsAlign : int { NEWS_ALIGN_LEFT = 0, NEWS_ALIGN_CENTER = 1, NEWS_ALIGN_RIGHT = 2 };

class NewsItem {
public:
    void ParseJson(const nlohmann::json& value, bool platformFields, std::string locale);
    // The text under value[mapKey][locale], else `fallback`.
    static std::string ParseLocMap(const nlohmann::json& value, const std::string& mapKey,
                                   const std::string& locale, const std::string& fallback);

    // Layer 1 and 2 pick images 02 and 03, any other layer image 01; an empty name is "BLANK".
    std::string GetBannerImage(int layer) const;
    std::string GetPopupImage(int layer) const;
    // Layers 0..2; any other layer is not flipped.
    bool GetBannerImageFlip(int layer) const;
    bool GetPopupImageFlip(int layer) const;

    std::string mPlatform;
    std::string mSku;
    std::string mBannerImage[3];
    bool mBannerImageFlip[3] = {false, false, false};
    std::string mBannerHeaderText;
    NewsAlign mBannerHeaderAlign = NEWS_ALIGN_LEFT;
    std::string mBannerBodyText;
    NewsAlign mBannerBodyAlign = NEWS_ALIGN_LEFT;
    float mBannerTextPosDeltaX = 0.0f;
    float mBannerTextPosDeltaY = 0.0f;
    std::string mPopupImage[3];
    bool mPopupImageFlip[3] = {false, false, false};
    std::string mPopupHeaderText;
    NewsAlign mPopupHeaderAlign = NEWS_ALIGN_LEFT;
    float mPopupHeaderPosDeltaX = 0.0f;
    float mPopupHeaderPosDeltaY = 0.0f;
    std::string mPopupBodyText;
    std::string mPopupConfirmQuestion;
    std::string mRedirectURL;
};
