#pragma once
// The art gallery's content as read from its two text files under "temp/UI/ArtGallery/":
// tags.ini (main tags with their sub tags, and plain tags) and gallery.ini (the entries, each
// committed by its "Type:" line). Reading evaluates every entry's unlock criteria against save
// data and marks entries already viewed from the viewed flags. Knows no UI: save data, the
// character names and the trophy come through `Progress`. A file that cannot be found reads as
// empty (no tags, no entries). Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/views/GalleryRecords.h"

class GalleryViewedFlags;
struct line_by_line_reader;

class GalleryCatalog final {
public:
    static constexpr const char* kFolder = "temp/UI/ArtGallery/";
    static constexpr const char* kAssetFolder = "temp/UI/ArtGallery/Assets/";
    static constexpr int kViewedTrophy = 41;
    static constexpr int kViewedTrophyCount = 100;

    struct Progress {
        // Save value under a key; "" when absent.
        std::function<std::string(const std::string&)> get;
        std::function<void(const std::string&, const std::string&)> set;
        std::function<void()> save;
        std::function<void(int)> unlockTrophy;
        // Names of the character select list's records, in order.
        std::vector<std::string> characterNames;
    };

    GalleryCatalog(Progress progress, GalleryViewedFlags* viewed);

    // Empties every table (tags, entries, main tags, counts).
    void Clear();
    // Reads tags.ini from `reader`, then nothing else (the caller reads gallery.ini next).
    void ReadTags(const std::shared_ptr<line_by_line_reader>& reader);
    // Reads gallery.ini from `reader` into the entries, with the counts and unlock states.
    void ReadGallery(const std::shared_ptr<line_by_line_reader>& reader);
    // Chooses the current main tag: main tag `index` when returning from a gallery cutscene,
    // else main tag 0; a missing number gets an empty name.
    std::string ChooseMainTag(bool afterCutscene, int index);
    // Writes the viewed flags of every entry to save data and saves.
    void SaveViewed();

    const std::vector<AssetInfo>& Entries() const { return mEntries; }
    std::vector<AssetInfo>& Entries() { return mEntries; }
    const std::vector<TagInfo>& Tags() const { return mTags; }
    std::map<int, std::string>& MainTags() { return mMainTags; }
    int LockedCount() const { return mLockedCount; }
    int EntryCount() const { return mEntryCount; }
    bool AllUnlocked() const { return mAllUnlocked; }
    int ViewedCount() const { return mViewedCount; }

    // Splits the words of a comma-separated list: an item ends at a word ending in ','.
    static std::vector<std::string> SplitList(const std::vector<std::string>& words);

private:
    void AssignTag(const std::string& tag);
    bool CriterionMet(const std::string& criterion) const;
    void Commit(const std::string& type);

    Progress mProgress;
    GalleryViewedFlags* mViewed;
    std::vector<AssetInfo> mEntries;
    std::vector<TagInfo> mTags;
    std::map<int, std::string> mMainTags;
    int mTagMarker = 0;
    AssetInfo mTempAsset;
    TagInfo mTempTag;
    int mLockedCount = -1;
    int mEntryCount = -1;
    bool mAllUnlocked = false;
    int mArcadeCount = 0;
    int mStoryCount = 0;
    int mCharacters = 0;
    int mViewedCount = 0;
};
