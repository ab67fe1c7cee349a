/*
 * Fills an item from its JSON object and hands out image names and flips by layer. ParseJson works
 * in two passes: the plain keys first, then, with platformFields, the per-language maps and the
 * Steam link, which can overwrite what the first pass read. The order matters because the plain
 * text is the fallback for its map. Missing keys leave a field as it was, so a reused item keeps
 * old values.
 */
#include "web/NewsItem.h"

#include <nlohmann/json.hpp>

#include "web/NewsBundle.h"

namespace {

// A key that is present with null is not treated as missing: get<std::string> throws.
void ReadText(const nlohmann::json& value, const char* key, std::string* field) {
    if (value.contains(key)) {
        *field = value.at(key).get<std::string>();
    }
}

void ReadFlip(const nlohmann::json& value, const char* key, bool* field) {
    if (value.contains(key)) {
        *field = value.at(key).get<bool>();
    }
}

// Unknown text sets left, replacing whatever the field held.
void ReadAlign(const nlohmann::json& value, const char* key, NewsAlign* field) {
    if (value.contains(key)) {
        *field = NewsBundle::GetAlignmentFromString(value.at(key).get<std::string>());
    }
}

void ReadDelta(const nlohmann::json& value, const char* key, float* field) {
    if (value.contains(key)) {
        *field = value.at(key).get<float>();
    }
}

// Keeps image lookups inside the three-element arrays: -1 and 3 both become 0.
int Layer(int layer) {
    return layer == 1 || layer == 2 ? layer : 0;
}

}  // namespace

void NewsItem::ParseJson(const nlohmann::json& value, bool platformFields, std::string locale) {
    // Not an error: the item keeps its values, so one odd entry does not fail the feed.
    if (!value.is_object()) {
        return;
    }
    ReadText(value, "bannerImage01", &mBannerImage[0]);
    ReadText(value, "bannerImage02", &mBannerImage[1]);
    ReadText(value, "bannerImage03", &mBannerImage[2]);
    ReadFlip(value, "bannerImage01Flip", &mBannerImageFlip[0]);
    ReadFlip(value, "bannerImage02Flip", &mBannerImageFlip[1]);
    ReadFlip(value, "bannerImage03Flip", &mBannerImageFlip[2]);
    ReadText(value, "bannerHeaderText", &mBannerHeaderText);
    ReadAlign(value, "bannerHeaderAlign", &mBannerHeaderAlign);
    ReadText(value, "bannerBodyText", &mBannerBodyText);
    ReadAlign(value, "bannerBodyAlign", &mBannerBodyAlign);
    ReadDelta(value, "bannerTextPosDeltaX", &mBannerTextPosDeltaX);
    ReadDelta(value, "bannerTextPosDeltaY", &mBannerTextPosDeltaY);
    ReadText(value, "popupImage01", &mPopupImage[0]);
    ReadText(value, "popupImage02", &mPopupImage[1]);
    ReadText(value, "popupImage03", &mPopupImage[2]);
    ReadFlip(value, "popupImage01Flip", &mPopupImageFlip[0]);
    ReadFlip(value, "popupImage02Flip", &mPopupImageFlip[1]);
    ReadFlip(value, "popupImage03Flip", &mPopupImageFlip[2]);
    ReadText(value, "popupHeaderText", &mPopupHeaderText);
    ReadAlign(value, "popupHeaderAlign", &mPopupHeaderAlign);
    ReadDelta(value, "popupHeaderPosDeltaX", &mPopupHeaderPosDeltaX);
    ReadDelta(value, "popupHeaderPosDeltaY", &mPopupHeaderPosDeltaY);
    ReadText(value, "popupBodyText", &mPopupBodyText);
    ReadText(value, "popupConfirmQuestion", &mPopupConfirmQuestion);
    ReadText(value, "redirectURL", &mRedirectURL);
    if (!platformFields) {
        return;
    }
    ReadText(value, "platform", &mPlatform);
    ReadText(value, "sku", &mSku);
    // locale is a copy, so the rename stays in this call. "pt" becomes "pt-br": a map {"pt-br":
    // "Novidades"} replaces the plain text "News", and without that key "News" stays.
    if (locale == "jp") {
        locale = "ja";
    } else if (locale == "pt") {
        locale = "pt-br";
    }
    mBannerHeaderText = ParseLocMap(value, "bannerHeaderLangCodeToText", locale, mBannerHeaderText);
    mBannerBodyText = ParseLocMap(value, "bannerBodyLangCodeToText", locale, mBannerBodyText);
    mPopupHeaderText = ParseLocMap(value, "popupHeaderLangCodeToText", locale, mPopupHeaderText);
    mPopupBodyText = ParseLocMap(value, "popupBodyLangCodeToText", locale, mPopupBodyText);
    mPopupConfirmQuestion =
        ParseLocMap(value, "popupConfirmQuestionLangCodeToText", locale, mPopupConfirmQuestion);
    if (value.contains("redirectURL_Steam")) {
        const std::string link = value.at("redirectURL_Steam").get<std::string>();
        // An empty Steam link leaves the general redirectURL in place.
        if (!link.empty()) {
            mRedirectURL = link;
        }
    }
}

std::string NewsItem::ParseLocMap(const nlohmann::json& value, const std::string& mapKey,
                                  const std::string& locale, const std::string& fallback) {
    if (!value.is_object() || !value.contains(mapKey)) {
        return fallback;
    }
    const nlohmann::json& map = value.at(mapKey);
    if (!map.is_object() || !map.contains(locale)) {
        return fallback;
    }
    // An empty text in the map is returned as it is and hides the fallback; there is no try at
    // another language.
    return map.at(locale).get<std::string>();
}

std::string NewsItem::GetBannerImage(int layer) const {
    const std::string& name = mBannerImage[Layer(layer)];
    return name.empty() ? "BLANK" : name;
}

std::string NewsItem::GetPopupImage(int layer) const {
    const std::string& name = mPopupImage[Layer(layer)];
    return name.empty() ? "BLANK" : name;
}

bool NewsItem::GetBannerImageFlip(int layer) const {
    // Tested before indexing, and unlike the image name there is no falling back to layer 0: layer
    // 5 gives image 01 unflipped even if mBannerImageFlip[0] is true.
    return layer >= 0 && layer <= 2 && mBannerImageFlip[layer];
}

bool NewsItem::GetPopupImageFlip(int layer) const {
    return layer >= 0 && layer <= 2 && mPopupImageFlip[layer];
}
