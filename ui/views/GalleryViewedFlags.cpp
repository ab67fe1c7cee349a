/*
 * Converts between the catalogue's viewed states and fixed-width flag texts. LoadOnce fills the
 * texts through a getter, Viewed looks one position up, and Store overwrites the flags of the
 * present catalogue and hands the texts to a setter. A flag is found by position alone, so
 * reordering the catalogue would attach saved flags to other entries.
 */
#include "ui/views/GalleryViewedFlags.h"

#include "system/ZOutput.h"

void GalleryViewedFlags::LoadOnce(const Get& get) {
    if (mLoaded) {
        return;
    }
    mLoaded = true;
    mTexts.assign(kTexts, std::string());
    for (int k = 1; k <= kTexts; ++k) {
        std::string text = get ? get(Key(k)) : std::string();
        // Padding keeps the indexing in Viewed and Store within the text when the save data is
        // short or empty.
        if (text.size() < kFlagsPerText) {
            text.append(kFlagsPerText - text.size(), 'Z');
        }
        mTexts[k - 1] = text;
    }
}

bool GalleryViewedFlags::Viewed(int position) const {
    if (position < 0 || position >= kTexts * kFlagsPerText || mTexts.size() != kTexts) {
        return false;
    }
    // Position 130 is text index 1, character 2, stored under "GalleryViewed_2".
    return mTexts[position / kFlagsPerText][position % kFlagsPerText] == '1';
}

int GalleryViewedFlags::Store(const std::vector<AssetInfo>& catalogue, const Set& set) {
    if (mTexts.size() != kTexts) {
        mTexts.assign(kTexts, std::string(kFlagsPerText, 'Z'));
    }
    int viewed = 0;
    const int count = static_cast<int>(catalogue.size());
    for (int k = 1; k <= kTexts; ++k) {
        const std::string key = Key(k);
        ZOutputFunc("%s\n", key.c_str());
        std::string& text = mTexts[k - 1];
        for (int c = 0; c < kFlagsPerText; ++c) {
            const int p = (k - 1) * kFlagsPerText + c;
            // Characters beyond the catalogue's end keep their old value and are still stored.
            if (p >= count) {
                break;
            }
            text[c] = catalogue[p].mUnviewed ? '0' : '1';
            viewed += catalogue[p].mUnviewed ? 0 : 1;
        }
        if (set) {
            set(key, text);
        }
    }
    return viewed;
}
