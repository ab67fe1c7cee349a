#pragma once
// The art gallery's two records: one entry of gallery.ini (AssetInfo) and one tag of tags.ini
// (TagInfo). Plain values, copied freely (the grid list holds copies of catalogue entries).

#include <map>
#include <string>
#include <vector>

struct AssetInfo {
    static constexpr int kTypeNone = 0;
    static constexpr int kTypePicture = 1;
    static constexpr int kTypeCutscene = 2;

    std::string mName;
    std::string mThumbnailPath;
    std::string mDescription;
    std::string mPath;
    std::string mArtistName;
    int mType = kTypeNone;
    // Position in the catalogue (file order); keys the entry's viewed flag.
    int mIndex = -1;
    bool mLocked = false;
    bool mUnviewed = true;
    // Tag names the entry carries (each maps to true).
    std::map<std::string, bool> mTags;

    void Reset() { *this = AssetInfo(); }
    bool Carries(const std::string& tag) const {
        const auto found = mTags.find(tag);
        return found != mTags.end() && found->second;
    }
};

struct TagInfo {
    std::string mName;
    std::vector<std::string> mSubTags;
    bool mIsMainTag = false;
};
