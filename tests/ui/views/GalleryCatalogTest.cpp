// The gallery's two files read against a save table: tags and main tags, entries with their
// lists, the unlock criteria and counts, and the viewed flags kept across re-reads.
#include "ui/views/GalleryCatalog.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system/LineByLineReader.h"
#include "ui/views/GalleryViewedFlags.h"

namespace {

// Fills the reader's text directly, so the tests need no files on disk.
std::shared_ptr<line_by_line_reader> Text(const std::string& text) {
    auto reader = std::make_shared<line_by_line_reader>();
    reader->mText = text;
    return reader;
}

// Holds all state the catalog reaches through its callbacks. These capture this, so a fixture must
// outlive its catalog and must not be copied or moved after Progress() is called.
struct Fixture {
    std::map<std::string, std::string> save;
    int saves = 0;
    // Repeated unlocks are kept, so a test can tell one call from two.
    std::vector<int> trophies;
    GalleryViewedFlags viewed;

    // The last name is filler: the "All" and "One" criteria leave the final record out.
    GalleryCatalog::Progress Progress(std::vector<std::string> names = {"Brasca", "Lioth", "x"}) {
        GalleryCatalog::Progress p;
        p.get = [this](const std::string& key) {
            // A missing key reads as an empty string, and find() keeps the lookup from adding it
            // to the table.
            const auto found = save.find(key);
            return found == save.end() ? std::string() : found->second;
        };
        p.set = [this](const std::string& key, const std::string& value) { save[key] = value; };
        p.save = [this] { ++saves; };
        p.unlockTrophy = [this](int id) { trophies.push_back(id); };
        p.characterNames = std::move(names);
        return p;
    }
};

const char* const kTags =
    "MainTag: Art\nSubTags: Fighters, Stage Sketches\nTag: Fighters\nTag: Stage Sketches\n"
    "Tag: Movies\nMainTag: Story\nSubTags: Movies\n";

TEST(GalleryCatalog, TagsGiveMainTagsNumberedInOrderAndPlainTags) {
    Fixture f;
    GalleryCatalog catalog(f.Progress(), &f.viewed);
    // A main tag is stored when its sub tags line arrives, so the order is Art, Fighters, Stage
    // Sketches, Movies, Story, Other, Twice, Twice.
    catalog.ReadTags(Text(std::string(kTags) +
                          // A main tag without its sub tags line is lost to the next line.
                          "MainTag: Lost\nTag: Other\n"
                          // A second sub tags line adds another number with both lines' tags.
                          "MainTag: Twice\nSubTags: A\nSubTags: B , C\n"));
    const std::vector<TagInfo>& tags = catalog.Tags();
    ASSERT_EQ(tags.size(), 8u);
    EXPECT_TRUE(tags[0].mIsMainTag);
    EXPECT_EQ(tags[0].mSubTags, (std::vector<std::string>{"Fighters", "Stage Sketches"}));
    EXPECT_FALSE(tags[1].mIsMainTag);
    EXPECT_EQ(tags[5].mName, "Other");
    // Splitting drops the space after a comma but keeps the one before it, hence "B ".
    EXPECT_EQ(tags[7].mSubTags, (std::vector<std::string>{"A", "B ", "C"}));
    const std::map<int, std::string> expected = {
        {0, "Art"}, {1, "Story"}, {2, "Twice"}, {3, "Twice"}};
    EXPECT_EQ(catalog.MainTags(), expected);
    // With false the number is ignored and main tag 0 is chosen, although 3 exists. With true the
    // number picks the tag, and an unknown one gives an empty name.
    EXPECT_EQ(catalog.ChooseMainTag(false, 3), "Art");
    EXPECT_EQ(catalog.ChooseMainTag(true, 1), "Story");
    EXPECT_EQ(catalog.ChooseMainTag(true, 9), "");
}

TEST(GalleryCatalog, EntriesAreCommittedByTypeWithTheirPathsAndKnownTags) {
    Fixture f;
    GalleryCatalog catalog(f.Progress(), &f.viewed);
    // Tags must be read first, because an entry keeps only those tag names the catalog already
    // knows.
    catalog.ReadTags(Text(kTags));
    // The Type line commits an entry. An unknown type such as Poster still does, but an empty one
    // commits nothing, so "Dropped" never appears. Path, CSPath and RawPath differ in the folder
    // put in front: the assets folder, the story folder or none.
    catalog.ReadGallery(
        Text("Name: Brasca standing\r\nDescription: First pose\n"
             "ArtistName: Art team\nPath: brasca.dds\nThumbnail: brasca_t.dds\n"
             "Tags: Art, Fighters, Unknown\nType: Texture\n"
             "Name:\nCSPath: intro.txt\nTags: Story , Movies\nType: Cutscene\n"
             "Name:Odd\nRawPath: temp/x.dds\nDescription:\nType: Poster\n"
             "Name: Dropped\nType:\nPath: never.dds\n"));
    const std::vector<AssetInfo>& e = catalog.Entries();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(catalog.EntryCount(), 3);
    EXPECT_EQ(e[0].mName, "Brasca standing");
    EXPECT_EQ(e[0].mPath, "temp/UI/ArtGallery/Assets/brasca.dds");
    EXPECT_EQ(e[0].mThumbnailPath, "temp/UI/ArtGallery/Assets/brasca_t.dds");
    EXPECT_EQ(e[0].mType, AssetInfo::kTypePicture);
    EXPECT_EQ(e[0].mTags, (std::map<std::string, bool>{{"Art", true}, {"Fighters", true}}));
    EXPECT_EQ(e[1].mPath, "arcade/story/intro.txt");
    EXPECT_EQ(e[1].mType, AssetInfo::kTypeCutscene);
    // "Story " (with its space) names no tag; "Movies" does.
    EXPECT_EQ(e[1].mTags, (std::map<std::string, bool>{{"Movies", true}}));
    // "Name:Odd" lacks the space after the colon, so its value is not taken.
    EXPECT_EQ(e[2].mName, "");
    EXPECT_EQ(e[2].mPath, "temp/x.dds");
    EXPECT_EQ(e[2].mType, AssetInfo::kTypeNone);
    EXPECT_EQ(e[2].mIndex, 2);
    EXPECT_TRUE(e[2].mUnviewed);
}

TEST(GalleryCatalog, UnlockCriteriaFollowCompletionCountsAndSaveKeys) {
    struct Case {
        std::map<std::string, std::string> save;
        std::vector<std::string> names;
        std::string criteria;  // one criterion a line
        bool locked;
        // Counts unmet criteria, not locked entries: one entry with two unmet criteria gives 2.
        int lockedCount;
    };
    // Only the value "C" counts as completed, so "1" stays locked. With the single name "OnlyOne"
    // no record is left to check, and "AllArcade" is met.
    const Case cases[] = {
        {{}, {"Brasca", "Lioth", "x"}, "OneStory", true, 1},
        {{{"StoryLioth", "C"}}, {"Brasca", "Lioth", "x"}, "OneStory", false, 0},
        {{{"ArcadeBrasca", "C"}}, {"Brasca", "Lioth", "x"}, "OneArcade", false, 0},
        {{{"ArcadeBrasca", "C"}}, {"Brasca", "Lioth", "x"}, "AllArcade", true, 1},
        // The last record of the list is not counted.
        {{{"ArcadeBrasca", "C"}, {"ArcadeLioth", "C"}},
         {"Brasca", "Lioth", "x"},
         "AllArcade",
         false,
         0},
        {{}, {"OnlyOne"}, "AllArcade", false, 0},
        {{{"StoryBrasca", "C"}, {"StoryLioth", "C"}},
         {"Brasca", "Lioth", "x"},
         "AllStory",
         false,
         0},
        // A named criterion that is not met falls back to its own save key.
        {{{"OneStory", "C"}}, {"Brasca", "Lioth", "x"}, "OneStory", false, 0},
        {{{"GalleryBrasca_Arcade", "C"}}, {}, "GalleryBrasca_Arcade", false, 0},
        {{{"GalleryBrasca_Arcade", "1"}}, {}, "GalleryBrasca_Arcade", true, 1},
        {{{std::string(72, 'k'), "C"}}, {}, std::string(72, 'k'), false, 0},
        {{}, {}, "First\nUnlockCriteria: Second", true, 2},
        {{{"GalleryTroll", "C"}}, {}, "First\nUnlockCriteria: Second", false, 0},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.save = c.save;
        GalleryCatalog catalog(f.Progress(c.names), &f.viewed);
        // Type comes last because it commits the entry with the criteria gathered so far. A line
        // break inside a case's criteria starts a second UnlockCriteria line.
        catalog.ReadGallery(Text("Name: A\nUnlockCriteria: " + c.criteria + "\nType: Texture\n"));
        ASSERT_EQ(catalog.Entries().size(), 1u);
        EXPECT_EQ(catalog.Entries()[0].mLocked, c.locked) << c.criteria;
        EXPECT_EQ(catalog.LockedCount(), c.lockedCount) << c.criteria;
    }
}

TEST(GalleryCatalog, ViewedFlagsArePaddedLoadedOnceAndWrittenBack) {
    Fixture f;
    // Keys count from 1 and Texts() from 0, with 128 characters each. Entry 256 is therefore the
    // first character of text 2, stored under GalleryViewed_3.
    f.save["GalleryViewed_1"] = "10";
    f.save["GalleryViewed_3"] = std::string(20, '1');
    GalleryCatalog catalog(f.Progress(), &f.viewed);
    std::string entries;
    // 260 entries fill two texts and reach four characters into the third.
    for (int i = 0; i < 260; ++i) {
        entries += "Name: e" + std::to_string(i) + "\nType: Texture\n";
    }
    catalog.ReadGallery(Text(entries));
    ASSERT_EQ(f.viewed.Texts().size(), 8u);
    EXPECT_EQ(f.viewed.Texts()[2], std::string(20, '1') + std::string(108, 'Z'));
    EXPECT_FALSE(catalog.Entries()[0].mUnviewed);
    EXPECT_TRUE(catalog.Entries()[1].mUnviewed);
    EXPECT_FALSE(catalog.Entries()[256].mUnviewed);
    // Entry 0 and entries 256 to 259 make five. The other sixteen '1' characters of the third text
    // belong to no entry and are not counted.
    EXPECT_EQ(catalog.ViewedCount(), 5);

    catalog.Entries()[1].mUnviewed = false;
    catalog.SaveViewed();
    EXPECT_EQ(f.saves, 1);
    // Entry 2 had only the padding 'Z'; writing back turns it into '0' because an entry exists
    // there.
    EXPECT_EQ(f.save["GalleryViewed_1"].substr(0, 3), "110");
    // Positions 260.. have no entry and keep their stored characters.
    EXPECT_EQ(f.save["GalleryViewed_3"], std::string(20, '1') + std::string(108, 'Z'));
    EXPECT_EQ(f.save["GalleryViewed_8"], std::string(128, 'Z'));
    EXPECT_TRUE(f.trophies.empty());

    // A later reading keeps the flags in memory, whatever the save table says now.
    f.save["GalleryViewed_1"] = "";
    // Clearing drops the entries but not the flags, which live in the separate object the fixture
    // owns.
    catalog.Clear();
    catalog.ReadGallery(Text(entries));
    EXPECT_FALSE(catalog.Entries()[1].mUnviewed);
}

TEST(GalleryCatalog, AHundredViewedEntriesUnlockTheTrophy) {
    Fixture f;
    // Exactly one hundred viewed flags, the smallest number this test needs to reach the trophy.
    f.save["GalleryViewed_1"] = std::string(100, '1');
    GalleryCatalog catalog(f.Progress(), &f.viewed);
    std::string entries;
    for (int i = 0; i < 100; ++i) {
        // A Type line alone is enough to commit an entry.
        entries += "Type: Texture\n";
    }
    catalog.ReadGallery(Text(entries));
    EXPECT_EQ(f.trophies, std::vector<int>{GalleryCatalog::kViewedTrophy});
    catalog.SaveViewed();
    // The unlock is requested again on saving, so the callback has to accept a trophy that is
    // already unlocked.
    EXPECT_EQ(f.trophies.size(), 2u);
}

TEST(GalleryCatalog, MissingFilesReadAsEmpty) {
    Fixture f;
    GalleryCatalog catalog(f.Progress(), &f.viewed);
    // Both readers accept a null pointer and leave the catalog empty.
    catalog.ReadTags(nullptr);
    catalog.ReadGallery(nullptr);
    EXPECT_TRUE(catalog.Entries().empty());
    EXPECT_EQ(catalog.LockedCount(), 0);
    // No sub tags line: main tag 0 appears with an empty name.
    EXPECT_EQ(catalog.ChooseMainTag(false, -1), "");
}

}  // namespace
