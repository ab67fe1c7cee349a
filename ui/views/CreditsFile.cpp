/*
 * Turns the text of a credits file into pages of entries, one line at a time. Parse splits each
 * line into words and hands them to one Reader, whose flags carry state between lines: a Credit:
 * or Header: line adds an entry and sets mTextExpected, and the next line then fills that entry.
 * Line routes the words, AddEntry finds a page with room and Text decides what the entry becomes.
 * Results are appended to the caller's vector, and pages already in it stay untouched.
 */
#include "ui/views/CreditsFile.h"

#include <strings.h>

#include "platformd/log/RefusalLog.h"
#include "system/LineByLineReader.h"
#include "system/StringTokenizer.h"
#include "system/ZOutput.h"

namespace {

// Between the names of a bulk line. Plain text: "{star}" is the Start button's picture tag.
constexpr const char* kBulkSeparator = " / ";

struct PageKind {
    const char* word;
    int kind;
    const char* group;
    const char* setup;
    int capacity;
};

// The word is matched with exact case, unlike the line keywords. Current and AddEntry use index 1
// as the AllText row, so the order of the rows matters.
const PageKind kPageKinds[] = {
    {"Intro", CreditsPage::kIntro, "CreditsIntroGRP", "IntroSetup", 7},
    {"AllText", CreditsPage::kAllText, "CreditsAllTextGRP", "AllTextSetup", 18},
    {"TopImage", CreditsPage::kTopImage, "CreditsHorizontalTopGRP", "HorizontalTopSetup", 12},
    {"RightImage", CreditsPage::kRightImage, "CreditsVerticalRightGRP", "VerticalRightSetup", 18},
    {"LeftImage", CreditsPage::kLeftImage, "CreditsVerticalLeftGRP", "VerticalLeftSetup", 18},
    {"BottomImage", CreditsPage::kBottomImage, "CreditsHorizontalBottomGRP",
     "HorizontalBottomSetup", 12},
};

// The length is the keyword's own, colon included, so a shorter word fails at its end while a
// longer one such as "Credit:x" still matches.
bool Keyword(const std::string& word, const char* keyword, size_t length) {
    return strncasecmp(word.c_str(), keyword, length) == 0;
}

CreditsPage MakePage(const PageKind& kind) {
    CreditsPage page;
    page.mKind = kind.kind;
    page.mGroupName = kind.group;
    page.mSetupAnimation = kind.setup;
    page.mCapacity = kind.capacity;
    return page;
}

// The kind indexes both tables, so it must be 0 to 2; kBlank is 3 and has no row. Blank entries
// keep their defaults and do not pass through here.
void MakeEntry(CreditData* entry, int kind, const std::string& text) {
    static const char* const kGroups[] = {"CenteredGRP", "CreditGRP", "HeaderGRP"};
    static const char* const kSetups[] = {"CenteredSetup", "CreditSetup", "HeaderSetup"};
    entry->mKind = kind;
    entry->mGroupName = kGroups[kind];
    entry->mSetupAnimation = kSetups[kind];
    entry->mText = text;
}

class Reader {
public:
    Reader(const std::string& fileName, std::vector<CreditsPage>* pages)
        : mFileName(fileName), mPages(pages) {}

    void Line(const std::vector<std::string>& words, int lineNumber) {
        const std::string& first = words[0];
        const std::string second = words.size() > 1 ? words[1] : std::string();
        // Tested before mTextExpected because that flag stays set in bulk mode; tested later,
        // BULK_OFF would be taken for a name and the mode could not end.
        if (Keyword(first, "CreditsType:", 12)) {
            if (second == "BULK_ON" || second == "BULK_OFF") {
                mBulk = mTextExpected = second == "BULK_ON";
            }
        } else if (mTextExpected) {
            Text(words);
        } else if (Keyword(first, "CreditsPage:", 12)) {
            NewPage(second, lineNumber);
        } else if (Keyword(first, "Image:", 6)) {
            std::string image;
            for (size_t i = 1; i < words.size(); ++i) {
                image += (i > 1 ? " " : "") + words[i];
            }
            Current().mImage = image;
        } else if (Keyword(first, "Credit:", 7) || Keyword(first, "Header:", 7)) {
            AddEntry();
            mHeaderPending = mHeaderPending || Keyword(first, "Header:", 7);
            if (second == "Blank") {
                mHeaderPending = false;
            } else {
                mTextExpected = true;
            }
        }
    }

private:
    CreditsPage& Current() {
        if (mPages->size() == mFirstPage) {
            mPages->push_back(MakePage(kPageKinds[1]));
        }
        return mPages->back();
    }

    void NewPage(const std::string& word, int lineNumber) {
        for (const PageKind& kind : kPageKinds) {
            if (word == kind.word) {
                mPages->push_back(MakePage(kind));
                return;
            }
        }
        // The default page has capacity 0, so the next entry finds 0 >= 0 in AddEntry and opens an
        // AllText page.
        mPages->push_back(CreditsPage());
        theRefusalLog.Note("a credits file page of an unknown Type", "%s:%d: %s", mFileName.c_str(),
                           lineNumber, word.c_str());
    }

    // A new blank entry; a full page continues on a new "AllText" page.
    CreditData& AddEntry() {
        CreditsPage* page = &Current();
        if (static_cast<int>(page->mEntries.size()) >= page->mCapacity) {
            mPages->push_back(MakePage(kPageKinds[1]));
            // Fetched again because push_back may have moved the pages and left the old pointer
            // dangling.
            page = &mPages->back();
        }
        page->mEntries.emplace_back();
        return page->mEntries.back();
    }

    // Splits at the first lone comma: "A B , C D" gives the name "A B" and the title "C D:". A
    // comma attached to a word does not split.
    void Text(const std::vector<std::string>& words) {
        std::string name = words[0];
        std::string title;
        bool comma = false;
        for (size_t i = 1; i < words.size(); ++i) {
            if (!comma && words[i] == ",") {
                comma = true;
            } else if (comma) {
                title += (title.empty() ? "" : " ") + words[i];
            } else {
                name += " " + words[i];
            }
        }
        if (mBulk) {
            mBulkText = mBulkCount == 0 ? name : mBulkText + kBulkSeparator + name;
            ++mBulkCount;
            if (mBulkCount == 3) {
                // Names A, B and C become one entry "A / B / C", followed by an entry with empty
                // text. That one is of kind kCentered, not kBlank, so it still gets a slot number.
                MakeEntry(&AddEntry(), CreditData::kCentered, mBulkText);
                mBulkText.clear();
                MakeEntry(&AddEntry(), CreditData::kCentered, std::string());
                mBulkCount = 0;
            }
            return;
        }
        // The Credit: or Header: line has already added the entry, so the text fills the last one.
        CreditData& entry = Current().mEntries.empty() ? AddEntry() : Current().mEntries.back();
        if (mHeaderPending) {
            MakeEntry(&entry, CreditData::kHeader, name);
        } else if (comma) {
            MakeEntry(&entry, CreditData::kCredit, name);
            entry.mTitle = title + ":";
        } else {
            MakeEntry(&entry, CreditData::kCentered, name);
        }
        mHeaderPending = false;
        mTextExpected = false;
    }

    std::string mFileName;
    // Must stay declared before mFirstPage, whose initializer reads through it.
    std::vector<CreditsPage>* mPages;
    // Pages before this reading are not ours to add entries to.
    size_t mFirstPage = mPages->size();
    bool mBulk = false;
    bool mTextExpected = false;
    bool mHeaderPending = false;
    std::string mBulkText;
    int mBulkCount = 0;
};

}  // namespace

void CreditsFile::Parse(const std::shared_ptr<line_by_line_reader>& reader,
                        const std::string& fileName, std::vector<CreditsPage>* pages) {
    Reader parser(fileName, pages);
    int lineNumber = 0;
    while (const char* line = read_line(reader)) {
        ++lineNumber;
        std::vector<std::string> words;
        StringTokenizer tokens(line, nullptr);
        while (tokens.HasMoreTokens()) {
            words.emplace_back(tokens.NextToken());
        }
        if (!words.empty()) {
            parser.Line(words, lineNumber);
        }
    }
}

void CreditsFile::Load(const std::string& fileName, std::vector<CreditsPage>* pages) {
    Parse(new_line_by_line_reader(kFolder + fileName), fileName, pages);
}
