/*
 * Turns two line-based text files into gallery tags and entries, gathering each record in a
 * temporary one until a closing line commits it. Tags must be read before entries, because an
 * entry keeps only tags already known. Reading entries starts by counting finished arcade and
 * story runs from save data, which help decide the locks, and by loading the viewed flags that
 * Commit looks up by position. SaveViewed later hands the entries over to be stored.
 */
#include "ui/views/GalleryCatalog.h"

#include <utility>

#include "system/LineByLineReader.h"
#include "system/StringTokenizer.h"
#include "system/StringUtil.h"
#include "system/ZOutput.h"
#include "ui/views/GalleryViewedFlags.h"

namespace {

// The words of one line; the key is the first.
std::vector<std::string> Words(const char* line) {
    std::vector<std::string> words;
    StringTokenizer tokens(line, nullptr);
    while (tokens.HasMoreTokens()) {
        words.emplace_back(tokens.NextToken());
    }
    return words;
}

std::string Value(const std::vector<std::string>& words) {
    std::string value;
    for (size_t i = 1; i < words.size(); ++i) {
        value += (i > 1 ? " " : "") + words[i];
    }
    return value;
}

bool Key(const std::string& word, const char* key) {
    return has_prefix(word.c_str(), key);
}

}  // namespace

GalleryCatalog::GalleryCatalog(Progress progress, GalleryViewedFlags* viewed)
    : mProgress(std::move(progress)), mViewed(viewed) {}

// ReadTags and ReadGallery both append to their tables, so this must run before the files are read
// again.
void GalleryCatalog::Clear() {
    mEntries.clear();
    mTags.clear();
    mMainTags.clear();
    mTagMarker = 0;
    mTempAsset.Reset();
    mTempTag = TagInfo();
}

// Words are gathered until one ends in a comma, so an item may contain spaces: "Fan", "Art,",
// "Comic" gives "Fan Art" and "Comic". A comma at the very end adds no empty item.
std::vector<std::string> GalleryCatalog::SplitList(const std::vector<std::string>& words) {
    std::vector<std::string> items;
    std::string gathered;
    bool gathering = false;
    for (const std::string& word : words) {
        gathered = gathering ? gathered + " " + word : word;
        gathering = true;
        if (!word.empty() && word.back() == ',') {
            gathered.pop_back();
            items.push_back(gathered);
            gathered.clear();
            gathering = false;
        }
    }
    if (gathering) {
        items.push_back(gathered);
    }
    return items;
}

// A main tag is committed by its "SubTags:" line, so one without that line never reaches mTags,
// and a "Tag:" line between the two would replace it.
void GalleryCatalog::ReadTags(const std::shared_ptr<line_by_line_reader>& reader) {
    while (const char* line = read_line(reader)) {
        const std::vector<std::string> words = Words(line);
        if (words.empty()) {
            continue;
        }
        const std::string& key = words[0];
        if (Key(key, "MainTag:")) {
            mTempTag = TagInfo();
            mTempTag.mName = Value(words);
            mTempTag.mIsMainTag = true;
        } else if (Key(key, "SubTags:")) {
            const std::vector<std::string> items =
                SplitList(std::vector<std::string>(words.begin() + 1, words.end()));
            mTempTag.mSubTags.insert(mTempTag.mSubTags.end(), items.begin(), items.end());
            mTags.push_back(mTempTag);
            // Numbers run 0, 1, 2 in file order without gaps, which suits
            // GalleryGrid::NeighbourTag stepping by number.
            mMainTags[mTagMarker] = mTempTag.mName;
            ++mTagMarker;
        } else if (Key(key, "Tag:")) {
            mTempTag = TagInfo();
            mTempTag.mName = Value(words);
            mTags.push_back(mTempTag);
        }
    }
}

void GalleryCatalog::AssignTag(const std::string& tag) {
    for (const TagInfo& known : mTags) {
        if (known.mName == tag) {
            mTempAsset.mTags.emplace(tag, true);
            return;
        }
    }
}

// The two "All" criteria compare against mCharacters, so counting must be complete first. Other
// names, and these four when their count falls short, are looked up as save keys.
bool GalleryCatalog::CriterionMet(const std::string& criterion) const {
    if ((criterion == "OneStory" && mStoryCount >= 1) ||
        (criterion == "OneArcade" && mArcadeCount >= 1) ||
        (criterion == "AllArcade" && mArcadeCount == mCharacters) ||
        (criterion == "AllStory" && mStoryCount == mCharacters)) {
        return true;
    }
    return mProgress.get && mProgress.get(criterion) == "C";
}

void GalleryCatalog::ReadGallery(const std::shared_ptr<line_by_line_reader>& reader) {
    mLockedCount = 0;
    mEntryCount = 0;
    mViewedCount = 0;
    mArcadeCount = 0;
    mStoryCount = 0;
    mTempAsset.Reset();
    // With no names this is -1, so the counting loop below does not run and no "All" criterion can
    // match.
    mCharacters = static_cast<int>(mProgress.characterNames.size()) - 1;
    ZOutputFunc("max characters - %d\n", mCharacters);
    const auto saved = [this](const std::string& key) {
        return mProgress.get ? mProgress.get(key) : std::string();
    };
    mAllUnlocked = saved("GalleryTroll") == "C";
    if (!mAllUnlocked) {
        // The last record of the select list is not a character of its own.
        for (int i = 0; i < mCharacters; ++i) {
            const std::string& name = mProgress.characterNames[i];
            mArcadeCount += saved("Arcade" + name) == "C" ? 1 : 0;
            mStoryCount += saved("Story" + name) == "C" ? 1 : 0;
        }
    }
    // Must come before the entries are read, as Commit asks for each one's flag.
    mViewed->LoadOnce(mProgress.get);

    while (const char* line = read_line(reader)) {
        const std::vector<std::string> words = Words(line);
        if (words.empty()) {
            continue;
        }
        const std::string& key = words[0];
        const std::string value = Value(words);
        // An empty name is stored, whereas other keys without a value are skipped and leave their
        // field as it was.
        if (Key(key, "Name:")) {
            mTempAsset.mName = value;
            continue;
        }
        if (value.empty()) {
            continue;
        }
        if (Key(key, "Description:")) {
            mTempAsset.mDescription = value;
        } else if (Key(key, "ArtistName:")) {
            mTempAsset.mArtistName = value;
        } else if (Key(key, "Path:")) {
            mTempAsset.mPath = kAssetFolder + value;
        } else if (Key(key, "CSPath:")) {
            mTempAsset.mPath = "arcade/story/" + value;
        } else if (Key(key, "RawPath:")) {
            mTempAsset.mPath = value;
        } else if (Key(key, "Thumbnail:")) {
            mTempAsset.mThumbnailPath = kAssetFolder + value;
        } else if (Key(key, "Tags:")) {
            for (const std::string& tag :
                 SplitList(std::vector<std::string>(words.begin() + 1, words.end()))) {
                AssignTag(tag);
            }
        } else if (Key(key, "UnlockCriteria:")) {
            if (!mAllUnlocked && !CriterionMet(value)) {
                mTempAsset.mLocked = true;
                ++mLockedCount;
            }
        } else if (Key(key, "Type:")) {
            // The empty-value check above ensures that words[1] exists. Lines after this one
            // belong to the next entry.
            Commit(words[1]);
        }
    }
    if (mViewedCount >= kViewedTrophyCount && mProgress.unlockTrophy) {
        mProgress.unlockTrophy(kViewedTrophy);
    }
}

void GalleryCatalog::Commit(const std::string& type) {
    // An unknown type still becomes an entry, so later positions do not shift.
    mTempAsset.mType = type == "Texture"    ? AssetInfo::kTypePicture
                       : type == "Cutscene" ? AssetInfo::kTypeCutscene
                                            : AssetInfo::kTypeNone;
    const int position = static_cast<int>(mEntries.size());
    // Flags are looked up by position in the file, so inserting an entry ahead of others makes
    // those read a different flag.
    if (mViewed->Viewed(position)) {
        mTempAsset.mUnviewed = false;
        ++mViewedCount;
    }
    mTempAsset.mIndex = position;
    mEntries.push_back(mTempAsset);
    mTempAsset.Reset();
    ++mEntryCount;
}

std::string GalleryCatalog::ChooseMainTag(bool afterCutscene, int index) {
    // For a number not present, operator[] adds an empty name, which also enlarges mMainTags for
    // its other readers.
    return mMainTags[afterCutscene ? index : 0];
}

void GalleryCatalog::SaveViewed() {
    const int viewed = mViewed->Store(mEntries, mProgress.set);
    if (viewed >= kViewedTrophyCount && mProgress.unlockTrophy) {
        mProgress.unlockTrophy(kViewedTrophy);
    }
    // Store is given mProgress.set, so saving has to follow it.
    if (mProgress.save) {
        mProgress.save();
    }
}
