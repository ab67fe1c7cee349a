// CharSelect's start-up: the character list, each character's select head and the art memory
// budgets folded from them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "include_Z/Character/CharacterSelectInfo.h"
#include "include_Z/Scene/CharSelect.h"
#include "morvane/exception.h"
#include "morvane/input_file.h"
#include "platformd/log/RefusalLog.h"
#include "system/ChunkReader.h"
#include "system/Error.h"
#include "system/LineByLineReader.h"
#include "system/LogManager.h"
#include "system/ShellDataHooks.h"

#include "morvane/poison_clock.h"

namespace {

constexpr uint32_t kFlagsReaderBytes = 300;
constexpr uint32_t kHeadReaderBytes = 64 * 1024;
// Budget rounding unit for FinishBudgets: each point character's art is counted in whole blocks of
// this many bytes.
constexpr int64_t kPage = 4096;
constexpr int64_t kMegabyte = 1048576;

std::string FoitPath(const std::string& listName) {
    return "temp/" + listName + ".foit";
}

// A reader at the first byte of the game file `path`; no data when the file is absent.
void OpenGameFile(ChunkReader* reader, const std::string& path) {
    // The reader stays unopened when the file cannot be bound, so callers tell an absent file from
    // the count their first Read returns.
    const boost::shared_ptr<mv::input_file> file = ShellDataHooks::Get().BindFile(path);
    if (file) {
        reader->Open(file->open_read(0));
    }
}

// Whether the file's select flags mark it as a character. A short or unreadable file is not one.
bool IsCharacterFile(const std::string& path) {
    try {
        ChunkReader reader(kFlagsReaderBytes);
        OpenGameFile(&reader, path);
        uint32_t sectionWord = 0;
        uint8_t flags = 0;
        // The && order is the read order. The four-byte word is read only to step over it to the
        // flags byte, and a short count at either read ends the test with false.
        return reader.Read(&sectionWord, 4) == 4 && reader.Read(&flags, 1) == 1 &&
               (flags & CharacterSelectInfo::kIsCharacter) != 0;
    } catch (const mv::x_exception&) {
        // One unreadable file counts as no character, so it cannot stop Init from going through
        // the rest of the list.
        return false;
    }
}

// `value` joins the ascending array `values` above the highest element it is not below; the
// smallest drops out. `names`, when given, moves along.
template <size_t N>
void InsertAscending(std::array<int64_t, N>* values, int64_t value,
                     std::array<std::string, N>* names, const std::string& name) {
    // The search runs from the top. With {10, 20, 30} and value 25, `at` stops at 1, the 10 drops
    // out and the result is {20, 25, 30}. An equal value goes in above the one already there.
    int at = static_cast<int>(N) - 1;
    while (at >= 0 && value < (*values)[static_cast<size_t>(at)]) {
        --at;
    }
    // The value is below every element. As the budget arrays start at zero, a negative size never
    // gets in.
    if (at < 0) {
        return;
    }
    // Moves the elements up to `at` down by one, which overwrites the smallest and frees position
    // `at`. Nothing moves when `at` is 0; the smallest is then simply replaced.
    for (size_t i = 0; i < static_cast<size_t>(at); ++i) {
        (*values)[i] = (*values)[i + 1];
        if (names != nullptr) {
            (*names)[i] = std::move((*names)[i + 1]);
        }
    }
    (*values)[static_cast<size_t>(at)] = value;
    if (names != nullptr) {
        (*names)[static_cast<size_t>(at)] = name;
    }
}

template <size_t N>
int64_t Sum(const std::array<int64_t, N>& values) {
    int64_t sum = 0;
    for (const int64_t value : values) {
        sum += value;
    }
    return sum;
}

// Rounds up to whole pages: 0 bytes give 0, 1 and 4096 give 1, 4097 give 2.
int64_t Pages(int64_t bytes) {
    return (bytes + kPage - 1) / kPage;
}

// Rounds down, so anything under 1048576 bytes logs as 0 MB. The return type matches the %lld of
// the log formats.
long long Megabytes(int64_t bytes) {
    return static_cast<long long>(bytes / kMegabyte);
}

}  // namespace

// A listed file passes three steps: it must bind, its flags byte must mark it as a character, and
// ReadCharacter must accept its head. Each step keeps list order, so a character's index depends
// only on the list and the files' contents.
void CharSelect::Init(const std::string& listPath) {
    mCharacters.clear();
    // The slots' records point into mCharacters, whose elements are now gone. The other slot
    // fields are left as they are.
    for (Team& team : mSlots) {
        for (InfoStruct& slot : team) {
            slot.mCharacterFile = nullptr;
        }
    }

    std::vector<std::string> candidates;
    const std::shared_ptr<line_by_line_reader> list = new_line_by_line_reader(listPath);
    while (const char* line = read_line(list)) {
        // An empty line would otherwise become the path "temp/.foit" and be logged as missing.
        if (*line == '\0') {
            continue;
        }
        const std::string path = FoitPath(line);
        // Binding serves here only as a presence test; the later steps bind the file again to read
        // it.
        if (ShellDataHooks::Get().BindFile(path)) {
            candidates.emplace_back(line);
        } else {
            gLogManager.Log("Missing FOIT file %s !!\n", path.c_str());
        }
    }
    std::vector<std::string> kept;
    for (const std::string& name : candidates) {
        if (IsCharacterFile(FoitPath(name))) {
            kept.push_back(name);
        }
    }
    if (kept.empty()) {
        ZExitFunc(1,
                  "No character can be selected: %s lists no character file with a readable "
                  "character-select section.",
                  listPath.c_str());
    }

    // ReadCharacter folds each character into these totals, so they must be back at zero before
    // the loop.
    mBudgets = MemoryBudgets();
    mLargestPointCharacter = 0;
    mSecondLargestPointCharacter = 0;
    gLogManager.Log("CharSelect reading character info:\n");
    mCharacters.reserve(kept.size());
    for (const std::string& name : kept) {
        SelectData character;
        if (ReadCharacter(name, &character)) {
            mCharacters.push_back(std::move(character));
        }
    }
    // Differs from the check on `kept`: files were marked as characters, but ReadCharacter refused
    // all of them.
    if (mCharacters.empty()) {
        ZExitFunc(1,
                  "No character can be selected: every character file that %s lists has a "
                  "damaged character-select section.",
                  listPath.c_str());
    }
    // The order matters: LogBudgets prints the sums that FinishBudgets computes.
    FinishBudgets();
    LogBudgets();
    AssignDisplayOrder();
}

// The head is parsed into a local first. `out` and the budgets change only once parsing has
// succeeded, so a damaged file adds nothing to the totals.
bool CharSelect::ReadCharacter(const std::string& listName, SelectData* out) {
    const std::string path = FoitPath(listName);
    CharacterSelectInfo head;
    uint64_t size = 0;
    // Stays false when the file cannot be bound, so an absent file is refused like a damaged one.
    bool ok = false;
    try {
        const boost::shared_ptr<mv::input_file> file = ShellDataHooks::Get().BindFile(path);
        if (file) {
            size = file->size();
            ChunkReader reader(kHeadReaderBytes);
            reader.Open(file->open_read(0));
            gLogManager.Log("For file %s:\n", path.c_str());
            uint32_t sectionWord = 0;
            ok = reader.Read(&sectionWord, 4) == 4 && head.ReadFromFile(reader);
        }
    } catch (const mv::x_exception&) {
        ok = false;
    }
    if (!ok) {
        theRefusalLog.Note("a character file with a damaged character-select section", "%s",
                           path.c_str());
        return false;
    }
    gLogManager.Log("My largest assist - %u\n", head.mLargestAssistArtSize);

    SelectData& c = *out;
    c.mListName = listName;
    c.mFilePath = path;
    c.mFileOffset = 0;
    c.mFileSize = size;
    c.mDisplayName = head.mName;
    c.mPaletteCount = head.mHasShortValue ? head.mShortValue : 0;
    c.mExtraValue = head.mValue;
    c.mDefaultAssists = {{head.mKind1Entry, head.mKind2Entry}};
    // The head's order of sizes is not that of the fields. Entry 0 has no field here and goes only
    // into the budgets below.
    c.mPointCharacterCPUBytes = head.mSizes[2];
    c.mAlwaysLoadedVRAMBytes = head.mSizes[1];
    c.mStreamingHelpArtBytes = head.mSizes[3];
    c.mShown = (head.mSelectFlags & CharacterSelectInfo::kShown) != 0;
    c.mSelectable = (head.mSelectFlags & CharacterSelectInfo::kSelectable) != 0;
    c.mBetaOnly = (head.mSelectFlags & CharacterSelectInfo::kBetaOnly) != 0;
    c.mFurtherFlag = (head.mSelectFlags & CharacterSelectInfo::kFurtherFlag) != 0;
    // From here the head's strings and lists are moved out; only its plain numbers are used
    // afterwards.
    c.mPaletteNames = std::move(head.mTexts);
    c.mAssists.clear();
    // An entry without a motion still becomes an assist, with a default motion, because the
    // default assists refer to entries by position.
    for (CharacterSelectInfo::AssistEntry& entry : head.mAssists) {
        TransitionData assist;
        if (entry.motion) {
            assist.mMotion = *entry.motion;
        }
        assist.mStateName = std::move(entry.name);
        assist.mValue = entry.value;
        assist.mFramesUsed = std::move(entry.values);
        c.mAssists.push_back(std::move(assist));
    }
    c.mValues = std::move(head.mValues);

    mBudgets.mLargestPrevPointCharacterFrame =
        std::max<int64_t>(mBudgets.mLargestPrevPointCharacterFrame, head.mSizes[0]);
    // Has to follow the assignments above, since it reads the sizes and the display name from `c`.
    AddToBudgets(c, head.mLargestAssistArtSize);
    if (c.mDisplayName.empty()) {
        gLogManager.Log("Name not entered.\n");
    } else {
        gLogManager.Log("Name = %s\n", c.mDisplayName.c_str());
    }
    return true;
}

// Hidden and beta characters count too: no flag is looked at here.
void CharSelect::AddToBudgets(const SelectData& character, uint32_t largestAssist) {
    InsertAscending<6>(&mBudgets.mAlwaysLoadedVRAM, character.mAlwaysLoadedVRAMBytes, nullptr, "");
    InsertAscending<6>(&mBudgets.mStreamingHelpArt, character.mStreamingHelpArtBytes, nullptr, "");
    const int64_t point = character.mPointCharacterCPUBytes;
    // Keeps the two largest seen so far. Sizes 5, 9, 7 give the pairs (5, 0), (9, 5), (9, 7); a
    // tie with the largest fills both places.
    if (point >= mLargestPointCharacter) {
        mSecondLargestPointCharacter = mLargestPointCharacter;
        mLargestPointCharacter = point;
    } else if (point > mSecondLargestPointCharacter) {
        mSecondLargestPointCharacter = point;
    }
    // Each character enters only its single largest assist, so the three places belong to three
    // different list entries.
    InsertAscending<3>(&mBudgets.mLargestAssistVRAM, largestAssist, &mBudgets.mLargestAssistNames,
                       character.mDisplayName);
}

void CharSelect::FinishBudgets() {
    // Each character is rounded up on its own and one spare page is added: 10000 and 5000 bytes
    // take 3 + 2 + 1 pages, 24576 bytes.
    mBudgets.mPointCharacterCPUBytes =
        (Pages(mLargestPointCharacter) + Pages(mSecondLargestPointCharacter) + 1) * kPage;
    mBudgets.mAlwaysLoadedVRAMSum = Sum(mBudgets.mAlwaysLoadedVRAM);
    mBudgets.mAssistVRAMSum = Sum(mBudgets.mLargestAssistVRAM);
    mBudgets.mStreamingHelpArtSum = Sum(mBudgets.mStreamingHelpArt);
}

// Megabyte figures are rounded down one by one, so the parts in a line may add up to less than its
// total.
void CharSelect::LogBudgets() const {
    const MemoryBudgets& b = mBudgets;
    gLogManager.Log("----------------------\n");
    gLogManager.Log("CPU Mem needed for pt chars: %lld MB (%lld + %lld)\n",
                    Megabytes(b.mPointCharacterCPUBytes), Megabytes(mLargestPointCharacter),
                    Megabytes(mSecondLargestPointCharacter));
    const std::array<int64_t, 6>& help = b.mStreamingHelpArt;
    gLogManager.Log(
        "CPU Mem needed for 8-bit streaming help art: %lld MB (%lld bytes) (%lld, %lld, %lld, "
        "%lld, %lld, %lld bytes)\n",
        Megabytes(b.mStreamingHelpArtSum), static_cast<long long>(b.mStreamingHelpArtSum),
        static_cast<long long>(help[0]), static_cast<long long>(help[1]),
        static_cast<long long>(help[2]), static_cast<long long>(help[3]),
        static_cast<long long>(help[4]), static_cast<long long>(help[5]));
    // Fixed text: no budget field includes this amount.
    gLogManager.Log("And an extra 5MB CPU mem for the PC decompression buffer\n");
    const std::array<int64_t, 6>& loaded = b.mAlwaysLoadedVRAM;
    gLogManager.Log(
        "VRAM max needed for always loaded art: %lld MB (%lld, %lld, %lld, %lld, %lld, %lld MB)\n",
        Megabytes(b.mAlwaysLoadedVRAMSum), Megabytes(loaded[0]), Megabytes(loaded[1]),
        Megabytes(loaded[2]), Megabytes(loaded[3]), Megabytes(loaded[4]), Megabytes(loaded[5]));
    const std::array<int64_t, 3>& assists = b.mLargestAssistVRAM;
    gLogManager.Log(
        "VRAM max needed for assists PER TEAM: %lld MB (%lld %s, %lld %s, and %lld %s)\n",
        Megabytes(b.mAssistVRAMSum), Megabytes(assists[0]), b.mLargestAssistNames[0].c_str(),
        Megabytes(assists[1]), b.mLargestAssistNames[1].c_str(), Megabytes(assists[2]),
        b.mLargestAssistNames[2].c_str());
    // mAssistVRAMSum covers one team, hence twice for two teams. This total is only logged, not
    // stored.
    const int64_t total = b.mAlwaysLoadedVRAMSum + 2 * b.mAssistVRAMSum;
    gLogManager.Log("VRAM max total needed: %lld MB (%lld bytes)\n", Megabytes(total),
                    static_cast<long long>(total));
    gLogManager.Log("----------------------\n");
}

void CharSelect::AssignDisplayOrder() {
    const int count = GetNumCharacters();
    // A shown character's display index is its real index, so hidden ones leave gaps: shown,
    // hidden, shown gives 0, -1, 2.
    for (int i = 0; i < count; ++i) {
        SelectData& character = mCharacters[static_cast<size_t>(i)];
        character.mDisplayIndex = character.mShown ? i : -1;
    }
    gLogManager.Log("--------Character select order-------------\n");
    // Starting at -1 lists the hidden characters first, as they all share that index; every later
    // pass matches at most one character.
    for (int d = -1; d < count; ++d) {
        for (const SelectData& character : mCharacters) {
            if (character.mDisplayIndex == d) {
                gLogManager.Log("Index %d: %s %s\n", d, character.mDisplayName.c_str(),
                                character.mShown ? "" : "(Hidden)");
            }
        }
    }
    gLogManager.Log("-------------------------------------------\n");
}
