// The credits file reader: page kinds and capacities, the entry kinds of text lines, bulk name
// groups, keyword matching and the file's failures.
#include "ui/views/CreditsFile.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system/LineByLineReader.h"

namespace {

// Hands the text to the reader through mText, so no file is opened and "test.ini" is only the name
// passed along. Each call fills a new vector, so pages from an earlier text cannot leak into the
// next check.
std::vector<CreditsPage> Read(const std::string& text) {
    auto reader = std::make_shared<line_by_line_reader>();
    reader->mText = text;
    std::vector<CreditsPage> pages;
    CreditsFile::Parse(reader, "test.ini", &pages);
    return pages;
}

// Numbers the names from 0, so Credits(19) ends with "Name 18". Each entry is a Credit: line
// followed by its text line, and the comma in that text keeps it a credit with a title instead of
// a centered line.
std::string Credits(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += "Credit:\nName " + std::to_string(i) + " , Role\n";
    }
    return text;
}

// The second line is written in lower case on purpose: the keyword must match in any case. Outro
// and a missing kind still add a page each, with kind 0 and capacity 0, which is why eight lines
// give eight pages.
TEST(CreditsFile, PageKindsGiveTheirLayoutAndCapacity) {
    const std::vector<CreditsPage> pages = Read(
        "CreditsPage: Intro\ncreditspage: AllText\nCreditsPage: TopImage\n"
        "CreditsPage: RightImage\nCreditsPage: LeftImage\nCreditsPage: BottomImage\n"
        "CreditsPage: Outro\nCreditsPage:\n");
    struct Expected {
        int kind;
        const char* group;
        const char* setup;
        int capacity;
    };
    const Expected expected[] = {
        {1, "CreditsIntroGRP", "IntroSetup", 7},
        {2, "CreditsAllTextGRP", "AllTextSetup", 18},
        {3, "CreditsHorizontalTopGRP", "HorizontalTopSetup", 12},
        {4, "CreditsVerticalRightGRP", "VerticalRightSetup", 18},
        {5, "CreditsVerticalLeftGRP", "VerticalLeftSetup", 18},
        {6, "CreditsHorizontalBottomGRP", "HorizontalBottomSetup", 12},
        {0, "", "", 0},
        {0, "", "", 0},
    };
    ASSERT_EQ(pages.size(), 8u);
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].mKind, expected[i].kind) << i;
        EXPECT_EQ(pages[i].mGroupName, expected[i].group) << i;
        EXPECT_EQ(pages[i].mSetupAnimation, expected[i].setup) << i;
        EXPECT_EQ(pages[i].mCapacity, expected[i].capacity) << i;
    }
    EXPECT_TRUE(pages[2].IsImagePage());
    EXPECT_FALSE(pages[1].IsImagePage());
}

// A full page does not drop entries. With room for 18, the nineteenth credit opens a new page of
// the AllText kind, and on an Intro page, which holds 7, the eighth does the same.
TEST(CreditsFile, FullPagesContinueOnAllTextPages) {
    std::vector<CreditsPage> pages = Read("CreditsPage: AllText\n" + Credits(19));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].mEntries.size(), 18u);
    EXPECT_EQ(pages[1].mKind, CreditsPage::kAllText);
    ASSERT_EQ(pages[1].mEntries.size(), 1u);
    EXPECT_EQ(pages[1].mEntries[0].mText, "Name 18");

    pages = Read("CreditsPage: Intro\n" + Credits(8));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].mEntries.size(), 7u);
    EXPECT_EQ(pages[1].mEntries.size(), 1u);

    // A bad page takes no entries; an entry before any page starts one.
    pages = Read("Credit:\nFirst\nCreditsPage: Outro\nCredit:\nSecond\n");
    // Three pages from one CreditsPage line: "First" opens a page by itself, the Outro page has
    // capacity 0 and stays empty, so "Second" has to open another.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].mEntries[0].mText, "First");
    EXPECT_TRUE(pages[1].mEntries.empty());
    EXPECT_EQ(pages[2].mEntries[0].mText, "Second");
}

TEST(CreditsFile, TextLinesMakeCreditsCenteredLinesAndHeaders) {
    const std::vector<CreditsPage> pages = Read(
        "CreditsPage: AllText\n"
        "Credit:\nJane Doe , Lead Artist\n"
        "Credit:\nNo comma here\n"
        "Header:\nThe team\n"
        "Header: Blank\n"
        "Credit: Blank\n"
        "Credit:\nCreditsPage: Intro\n"
        "Credit: # Blank\nAfter comment\n"
        "Credit:\n, , Title , more\n"
        "Image: Textures/credits one.dds\n"
        "Credit:\nOnly name ,\n"
        "Header: something\n");
    // Still one page, although the text holds a second CreditsPage line. That line follows a
    // Credit: and is therefore taken as the entry's text, as e[5] shows.
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<CreditData>& e = pages[0].mEntries;
    ASSERT_EQ(e.size(), 10u);
    EXPECT_EQ(e[0].mKind, CreditData::kCredit);
    EXPECT_EQ(e[0].mText, "Jane Doe");
    // The parts lose the spaces around the comma and the title gains a colon: "Jane Doe , Lead
    // Artist" becomes "Jane Doe" and "Lead Artist:".
    EXPECT_EQ(e[0].mTitle, "Lead Artist:");
    EXPECT_EQ(e[0].mGroupName, "CreditGRP");
    EXPECT_EQ(e[0].mSetupAnimation, "CreditSetup");
    EXPECT_EQ(e[1].mKind, CreditData::kCentered);
    EXPECT_EQ(e[1].mText, "No comma here");
    EXPECT_EQ(e[2].mKind, CreditData::kHeader);
    EXPECT_EQ(e[2].mGroupName, "HeaderGRP");
    EXPECT_EQ(e[3].mKind, CreditData::kBlank);
    EXPECT_EQ(e[3].mGroupName, "");
    EXPECT_EQ(e[4].mKind, CreditData::kBlank);
    EXPECT_EQ(e[5].mKind, CreditData::kCentered);
    EXPECT_EQ(e[5].mText, "CreditsPage: Intro");
    // The # cuts off the rest of the keyword line, so this "Blank" does not count and the entry
    // takes the next line as its text.
    EXPECT_EQ(e[6].mText, "After comment");
    // A leading lone comma belongs to the name; the first later one splits.
    EXPECT_EQ(e[7].mText, ",");
    EXPECT_EQ(e[7].mTitle, "Title , more:");
    // An image line sets a field of the page and adds no entry, so the credit after it is e[8].
    // The path keeps its inner space.
    EXPECT_EQ(pages[0].mImage, "Textures/credits one.dds");
    EXPECT_EQ(e[8].mKind, CreditData::kCredit);
    // A trailing comma is enough to make a credit: the title before the colon is empty, but the
    // entry does not fall back to a centered line.
    EXPECT_EQ(e[8].mTitle, ":");
    // The file ends while the last entry waits for its text: it stays blank.
    EXPECT_EQ(e[9].mKind, CreditData::kBlank);
}

TEST(CreditsFile, BulkNamesGoThreeToACenteredLine) {
    std::vector<CreditsPage> pages = Read(
        "CreditsPage: AllText\ncreditstype: BULK_ON\nA\nB , ignored title\nC\nD\n"
        "CreditsType: BULK_OFF\nCredit:\nSolo\nCreditsType: BULK_ON\nE\nF\n");
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<CreditData>& e = pages[0].mEntries;
    // Five entries: the joined group A, B, C, the empty line after it, Solo, the group D, E, F and
    // its own following line. The title after B's comma is dropped, leaving just the name.
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].mKind, CreditData::kCentered);
    EXPECT_EQ(e[0].mText, "A / B / C");
    EXPECT_EQ(e[1].mText, "");
    EXPECT_EQ(e[2].mText, "Solo");
    // D waited through the plain part and completes a group with E and F.
    EXPECT_EQ(e[3].mText, "D / E / F");
    EXPECT_EQ(e[4].mKind, CreditData::kCentered);

    // A differently cased value changes nothing: the names are no names.
    pages = Read("CreditsPage: AllText\nCreditsType: bulk_on\nA\nB\nC\n");
    // Unlike the keyword, the value must match in case. Bulk mode stays off, and a plain line with
    // no Credit: or Header: before it adds no entry.
    EXPECT_TRUE(pages[0].mEntries.empty());
}

// Covers both ways in: Parse with a null reader and Load with a name that cannot be found. Each
// must leave the caller's vector empty instead of adding a page.
TEST(CreditsFile, AMissingFileGivesNoPages) {
    std::vector<CreditsPage> pages;
    CreditsFile::Parse(nullptr, "missing.ini", &pages);
    EXPECT_TRUE(pages.empty());
    CreditsFile::Load("no_such_credits.ini", &pages);
    EXPECT_TRUE(pages.empty());
}

}  // namespace
