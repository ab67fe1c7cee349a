/*
 * Reads a fight description, one keyword and its arguments per line, into a Result and the special
 * match conditions, and writes the side file that goes with a replay. Reader keeps a cursor of
 * side and fighter, so order matters: Player picks the side, Fighter opens its next slot, and
 * colour, assist and voice lines apply to the slot last opened. Lookups and random picks go to the
 * Host. Finish then fills the sides that no Player line named from the host's current slots.
 * Values are checked as they are read, and those refused or changed are mostly logged.
 */
#include "include_Z/Scene/FightDescriptionFile.h"

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "include_Z/Scene/SpecialMatchConditions.h"
#include "platformd/log/RefusalLog.h"
#include "system/LineByLineReader.h"
#include "system/LogManager.h"
#include "system/OptionsContainer.h"
#include "system/StringTokenizer.h"
#include "system/StringUtil.h"

#include "morvane/poison_clock.h"

namespace {

// The keywords in matching order; each matches over `chars` characters ignoring case, so as a
// prefix (JPVO's count takes in the terminator: only "JPVO" itself). The first match wins.
enum class Keyword {
    Player,
    Fighter,
    TransitionNum,
    Assist,
    Color,
    DifficultyColor,
    AltVO,
    ENVO,
    JPVO,
    World,
    UseAI,
    ScriptFile,
    LuaFile,
    RNG,
    TrainingMode,
    NoHUD,
    MatchLength,
    NumRounds,
    StartingSuper,
    StartingHealthByVal,
    StartingHealthByPercent,
    AIDifficulty,
    ForceReplace,
    OverrideForceReplace,
    ContinueMusic,
    Music,
    StartInCorner,
    RandomTeam,
};

// One keyword the reader knows, with how much of it has to match and where it may appear.
struct KeywordEntry {
    const char* text;
    // Characters compared. A count below the text's length accepts shortened or altered endings:
    // "ScriptFile" with 5 matches anything that starts with "Scrip".
    size_t chars;
    Keyword keyword;
    // The replay recorder writes it, so a side file may use it.
    bool inSideFile;
};

// Since the first match wins, a new keyword that begins with an existing entry's compared
// characters must stand before that entry, or it is never reached. "RNG" relies on the prefix
// match to accept both "RNG0" and "RNG1".
constexpr KeywordEntry kKeywords[] = {
    {"Player", 6, Keyword::Player, true},
    {"Fighter", 7, Keyword::Fighter, true},
    {"TransitionNum", 13, Keyword::TransitionNum, true},
    {"Assist", 6, Keyword::Assist, false},
    {"Color", 5, Keyword::Color, true},
    {"DifficultyColor", 15, Keyword::DifficultyColor, false},
    {"AltVO", 5, Keyword::AltVO, true},
    {"ENVO", 4, Keyword::ENVO, true},
    {"JPVO", 5, Keyword::JPVO, true},
    {"World", 5, Keyword::World, true},
    {"UseAI", 5, Keyword::UseAI, false},
    {"ScriptFile", 5, Keyword::ScriptFile, false},
    {"LuaFile", 6, Keyword::LuaFile, false},
    {"RNG", 3, Keyword::RNG, true},
    {"TrainingMode", 12, Keyword::TrainingMode, false},
    {"NoHUD", 5, Keyword::NoHUD, false},
    {"MatchLength", 11, Keyword::MatchLength, true},
    {"NumRounds", 9, Keyword::NumRounds, true},
    {"StartingSuper", 13, Keyword::StartingSuper, false},
    {"StartingHealthByVal", 19, Keyword::StartingHealthByVal, false},
    {"StartingHealthByPercent", 23, Keyword::StartingHealthByPercent, false},
    {"AIDifficulty", 12, Keyword::AIDifficulty, false},
    {"ForceReplace", 12, Keyword::ForceReplace, false},
    {"OverrideForceReplace", 20, Keyword::OverrideForceReplace, false},
    {"ContinueMusic", 13, Keyword::ContinueMusic, false},
    {"Music", 5, Keyword::Music, false},
    {"StartInCorner", 13, Keyword::StartInCorner, false},
    {"RandomTeam", 10, Keyword::RandomTeam, false},
};

// Returns an entry of the static table, or null for an unknown word. A token shorter than the
// compared length fails, because its terminator differs: "Fight" is not "Fighter".
const KeywordEntry* MatchKeyword(const char* token) {
    for (const KeywordEntry& entry : kKeywords) {
        if (strncasecmp(token, entry.text, entry.chars) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

// "%d": leading blanks, a sign and digits; 0 when there are none. Values beyond the int range
// are held at its ends instead of being undefined.
int ReadInt(const char* token, bool* ok = nullptr) {
    char* end = nullptr;
    // Text after the digits is ignored, so "12abc" reads as 12; ok tells a written 0 from a
    // missing number.
    const long value = std::strtol(token, &end, 10);
    if (ok != nullptr) {
        *ok = end != token;
    }
    if (end == token) {
        return 0;
    }
    return static_cast<int>(std::min<long>(std::max<long>(value, std::numeric_limits<int>::min()),
                                           std::numeric_limits<int>::max()));
}

// A real number or a/b; a value that is not finite (an overflow, a zero divisor) counts as not
// given, so no infinity reaches the fight's timers and gauges.
float ReadReal(const char* token) {
    const float value = StringUtil::ToFloat(token);
    if (!std::isfinite(value)) {
        theRefusalLog.Note("a fight description value that is no finite number", "%s", token);
        // The same -1 that stands for "not given", so RealInRange lets it through without a second
        // log entry.
        return -1.0f;
    }
    return value;
}

// A real that must lie in [low, high] when given; -1 (not given) passes. Anything else is not
// used: the condition keeps its default, -1, and the log says why.
float RealInRange(const char* keyword, const char* token, float low, float high) {
    const float value = ReadReal(token);
    // The exact comparison works because -1 has an exact float form. With a range of 0.001 to 1,
    // "0.5" is kept, while "50" is logged and becomes -1.
    if (value == -1.0f || (value >= low && value <= high)) {
        return value;
    }
    theRefusalLog.Note("a fight description value out of its range", "%s %s is outside %g to %g",
                       keyword, token, static_cast<double>(low), static_cast<double>(high));
    return -1.0f;
}

// A clamped integer; the log says when the file's value was changed.
int Logged(const char* keyword, int value, int clamped) {
    if (value != clamped) {
        gLogManager.Log("FightDescriptionFile: %s %d held to %d\n", keyword, value, clamped);
    }
    return clamped;
}

// The longest round a file may ask for, in seconds: the round timer counts 125 ticks a second
// in an int, and a round longer than this is a fault of the file.
constexpr float kMaxMatchLengthSeconds = 999.0f;
// Meter and life values a file may give: far beyond any character's, while keeping the fight's
// arithmetic on them finite.
constexpr float kMaxStartingValue = 1.0e6f;

// The slot keywords' arguments are checked here, where the reader knows the slot.
class Reader final {
public:
    Reader(FightDescriptionFile::Source source, FightDescriptionFile::Host* host,
           std::shared_ptr<SpecialMatchConditions>* conditions)
        : mSource(source), mHost(host), mConditions(conditions) {}

    void ReadLine(const char* line);
    FightDescriptionFile::Result Finish();

private:
    // Null before the side's first Fighter line (mFighter is -1) and after one fighter too many,
    // so callers must test it unless they have just opened a slot.
    CharSelect::InfoStruct* CurrentSlot() {
        if (mFighter < 0 || mFighter >= FightDescriptionFile::kFightersPerSide) {
            return nullptr;
        }
        return &mResult.slots[static_cast<size_t>(mSide)][static_cast<size_t>(mFighter)];
    }
    // Creates the conditions on first use: a file without condition lines leaves the caller's
    // pointer as it was, and an existing object is changed in place. mConditions itself must not
    // be null.
    SpecialMatchConditions& Conditions() {
        if (!*mConditions) {
            *mConditions = std::make_shared<SpecialMatchConditions>();
        }
        return **mConditions;
    }
    // The colour held to the slot character's palettes (0 = none stays allowed).
    int CheckedColour(const CharSelect::InfoStruct& slot, int colour) const;
    void ReadFighter(const char* name);
    void ReadColour(const char* value);
    void ReadAssist(const char* name);
    void ReadWorld(const char* name);
    void ReadRandomTeam(const char* value);
    // `first` is the first argument, `rest` holds the others.
    void ReadCondition(Keyword keyword, const std::string& first, StringTokenizer* rest);
    // Moves to the next fighter slot of the side; false once the side is full.
    bool OpenNextSlot();

    FightDescriptionFile::Source mSource;
    // Borrowed and used without a null check; it must outlive the reader.
    FightDescriptionFile::Host* mHost;
    std::shared_ptr<SpecialMatchConditions>* mConditions;
    FightDescriptionFile::Result mResult;
    // Counted from 0, while the file counts from 1.
    int mSide = 0;
    // Slot last opened on this side: -1 for none yet, kFightersPerSide once a fighter too many was
    // named.
    int mFighter = -1;
    // Character that Assist names are looked up for; -1 when the last fighter was not found.
    int mLastCharacter = -1;
};

void Reader::ReadLine(const char* line) {
    StringTokenizer tokens(line, nullptr);
    const std::string keywordToken = tokens.NextToken();
    // A keyword without an argument is dropped here, so the flag keywords need one too.
    if (!tokens.HasMoreTokens()) {
        return;
    }
    const KeywordEntry* entry = MatchKeyword(keywordToken.c_str());
    if (entry == nullptr) {
        // Unknown words pass silently. The P1Name and P2Name lines that WriteSideFile produces end
        // here.
        return;
    }
    // A side file is held to the keywords the recorder writes, so one that carries scripts or
    // conditions such as StartingSuper has those lines logged and skipped.
    if (mSource == FightDescriptionFile::Source::ReplaySideFile && !entry->inSideFile) {
        theRefusalLog.Note("a keyword a replay side file may not carry", "%s",
                           keywordToken.c_str());
        return;
    }
    const std::string argument = tokens.NextToken();
    const char* arg = argument.c_str();
    CharSelect::InfoStruct* slot = CurrentSlot();
    switch (entry->keyword) {
        case Keyword::Player: {
            const int n = ReadInt(arg);
            if (n < 1 || n > FightDescriptionFile::kSides) {
                theRefusalLog.Note("a fight description side outside 1-4", "Player %d", n);
                return;
            }
            // Filling starts again at the side's first slot, even if the side was named before.
            mSide = n - 1;
            mFighter = -1;
            // Keeps Finish from replacing this side with the current slots.
            mResult.sideNamed[static_cast<size_t>(mSide)] = true;
            return;
        }
        case Keyword::Fighter:
            ReadFighter(arg);
            return;
        case Keyword::TransitionNum:
            if (slot != nullptr) {
                slot->mAssistIndex = 0;
                slot->mAssistValue = 0;
                if (!mHost->SetupAssistByTransition(slot, ReadInt(arg))) {
                    theRefusalLog.Note("a fight description assist transition", "TransitionNum %s",
                                       arg);
                    // Marks the slot as having no assist, the same value ReadFighter gives when
                    // the character changes.
                    slot->mAssistIndex = -1;
                }
            }
            return;
        case Keyword::Assist:
            ReadAssist(arg);
            return;
        case Keyword::Color:
            ReadColour(arg);
            return;
        case Keyword::DifficultyColor:
            // Takes two arguments, a difficulty and a colour: "DifficultyColor 4 7" sets colour 7
            // only while the option reads "Ridiculous". A file can give one such line per
            // difficulty, and the others have no effect.
            if (slot != nullptr && ReadInt(arg) == FightDescriptionFile::SinglePlayerDifficulty(
                                                       mHost->GameOptions())) {
                slot->mColor = CheckedColour(*slot, ReadInt(tokens.NextToken()));
            }
            return;
        case Keyword::AltVO:
            if (slot != nullptr) {
                // AltVO, ENVO and JPVO write the same field, so the last of them after a Fighter
                // line decides, and a 0 on any of them clears the choice.
                slot->mVoiceChoice = ReadInt(arg) != 0 ? 1 : 0;
            }
            return;
        case Keyword::ENVO:
            if (slot != nullptr) {
                slot->mVoiceChoice = ReadInt(arg) != 0 ? 0x80 : 0;
            }
            return;
        case Keyword::JPVO:
            if (slot != nullptr) {
                slot->mVoiceChoice = ReadInt(arg) != 0 ? 0x81 : 0;
            }
            return;
        case Keyword::World:
            ReadWorld(arg);
            return;
        case Keyword::UseAI:
            mResult.useAI = ReadInt(arg) == 1 ? 1 : 0;
            return;
        case Keyword::ScriptFile:
            // Scripts are only collected here, in file order; the flag tells a Lua file from the
            // other kind.
            mResult.scripts.push_back({false, argument});
            return;
        case Keyword::LuaFile:
            gLogManager.Log("Attempting to read LUA file '%s'\n", arg);
            mResult.scripts.push_back({true, argument});
            return;
        case Keyword::RNG: {
            // The seed's number is part of the keyword: "RNG1 55" stores 55 in seeds[1]. A bare
            // "RNG" or another digit is ignored.
            const char which = keywordToken.size() > 3 ? keywordToken[3] : '\0';
            if (which == '0' || which == '1') {
                const size_t i = static_cast<size_t>(which - '0');
                mResult.seedGiven[i] = true;
                mResult.seeds[i] = ReadInt(arg);
            }
            return;
        }
        case Keyword::TrainingMode:
            // Only the presence of an argument counts; its value is not read.
            mResult.trainingMode = true;
            return;
        case Keyword::NoHUD: {
            const int n = ReadInt(arg);
            if (n == 1) {
                // 1 and 2 map to display types 2 and 3; other numbers leave the type unchanged.
                mResult.displayType = 2;
            } else if (n == 2) {
                mResult.displayType = 3;
            }
            return;
        }
        case Keyword::RandomTeam:
            ReadRandomTeam(arg);
            return;
        default:
            break;
    }
    // The remaining keywords are the special match conditions.
    ReadCondition(entry->keyword, argument, &tokens);
}

// With three slots, mFighter is 2 after the third fighter. The next call moves it to 3, for which
// CurrentSlot is null, so a fourth fighter's colour cannot land on the third.
bool Reader::OpenNextSlot() {
    if (mFighter >= FightDescriptionFile::kFightersPerSide - 1) {
        // A fourth fighter of a side has no slot; what follows it refers to no slot either.
        mFighter = FightDescriptionFile::kFightersPerSide;
        return false;
    }
    ++mFighter;
    return true;
}

void Reader::ReadFighter(const char* name) {
    if (!OpenNextSlot()) {
        theRefusalLog.Note("a fourth fighter for a fight description side", "side %d: %s",
                           mSide + 1, name);
        return;
    }
    CharSelect::InfoStruct& slot = *CurrentSlot();
    if (strcasecmp(name, "random") == 0) {
        // The host gets all the slots along with the position to fill, and its pick is read back
        // from the slot.
        mHost->MakeRandomCharacter(&mResult.slots, mSide, mFighter);
        mLastCharacter = slot.mCharacterFile != nullptr ? slot.mCharacterIndex : -1;
        return;
    }
    const CharSelect::SelectData* record = nullptr;
    const int index = mHost->FindCharacter(name, &record);
    if (index < 0 || record == nullptr) {
        gLogManager.Log("FightDescriptionFile: no character named %s\n", name);
    }
    // Read before the slot is overwritten; the comparison below decides whether its assist may
    // stay.
    const int previous = slot.mCharacterFile != nullptr ? slot.mCharacterIndex : -1;
    // An unknown name still takes up its slot, without a character, so later fighters keep their
    // places.
    slot.mCharacterIndex = record != nullptr ? index : -1;
    slot.mCharacterFile = record;
    // This is SLOT_DONE: the slot counts as fully chosen and needs no further picking.
    slot.mState = 8;
    mLastCharacter = slot.mCharacterIndex;
    // A slot filled again (a side named twice) keeps no colour or assist of another character.
    slot.mColor = CheckedColour(slot, slot.mColor);
    if (slot.mCharacterIndex != previous) {
        slot.mAssistIndex = -1;
        slot.mAssistValue = 0;
    }
}

int Reader::CheckedColour(const CharSelect::InfoStruct& slot, int colour) const {
    const int palettes =
        slot.mCharacterFile != nullptr ? mHost->PaletteCount(slot.mCharacterIndex) : 0;
    // 0 and the palette count are both allowed: with 10 palettes 12 becomes 10 and -3 becomes 0. A
    // slot without a character has 0 palettes, so its colour ends up 0.
    const int held = std::max(0, std::min(colour, palettes));
    if (held != colour) {
        gLogManager.Log("FightDescriptionFile: colour %d outside the %d palettes; %d used\n",
                        colour, palettes, held);
    }
    return held;
}

void Reader::ReadColour(const char* value) {
    CharSelect::InfoStruct* slot = CurrentSlot();
    if (slot == nullptr) {
        return;
    }
    if (strcasecmp(value, "random") == 0) {
        // The host picks and stores the colour itself, so CheckedColour is not applied here.
        mHost->PickRandomCharacterColor(&mResult.slots, mSide, mFighter);
        return;
    }
    slot->mColor = CheckedColour(*slot, ReadInt(value));
}

void Reader::ReadAssist(const char* name) {
    CharSelect::InfoStruct* slot = CurrentSlot();
    if (slot == nullptr) {
        return;
    }
    int index = -1;
    int value = -1;
    if (mLastCharacter < 0) {
        theRefusalLog.Note("a fight description assist for an unknown fighter", "%s", name);
    } else if (!mHost->FindAssist(mLastCharacter, name, &index, &value)) {
        // Resets both, since the failed lookup was given their addresses and may have written to
        // them.
        index = -1;
        value = -1;
    }
    slot->mAssistIndex = index;
    slot->mAssistValue = value;
}

void Reader::ReadWorld(const char* name) {
    // The fallback when the name is not found. worldChosen is set even then, whereas worldFromFile
    // is set only for a stage found by name.
    mResult.worldIndex = 0;
    if (strcasecmp(name, "random") == 0) {
        mResult.worldIndex = mHost->PickRandomWorld();
    } else {
        const int index = mHost->FindWorld(name);
        if (index >= 0) {
            mResult.worldIndex = index;
            mResult.worldFromFile = true;
        } else {
            gLogManager.Log("FightDescriptionFile: no stage named %s\n", name);
        }
    }
    mResult.worldChosen = true;
}

// Adds a random number of random fighters after those the side already has. The argument is
// "Weighted" or an upper figure for the draw.
void Reader::ReadRandomTeam(const char* value) {
    int count = 0;
    if (strncasecmp(value, "Weighted", 8) == 0) {
        const int r = mHost->RandomRange(1, 100);
        // A draw of 30 gives one fighter, 31 to 70 two, and 71 three.
        count = r < 31 ? 1 : (r > 70 ? 3 : 2);
    } else {
        bool readable = false;
        const int n = ReadInt(value, &readable);
        if (!readable || n < 1) {
            count = mHost->RandomRange(1, 4);
        } else if (n == 1) {
            count = 1;
        } else {
            // Adding 1 to the largest int would overflow, so that value is passed as it is.
            count = mHost->RandomRange(1, n == std::numeric_limits<int>::max() ? n : n + 1);
        }
    }
    // Stops at the side's third slot: with one fighter named and a count of 3, only two are added.
    // mFighter then stays on the last one, so a following Color line applies to it.
    while (count > 0 && mFighter <= 1) {
        ++mFighter;
        mHost->MakeRandomCharacter(&mResult.slots, mSide, mFighter);
        const CharSelect::InfoStruct& slot = *CurrentSlot();
        // A pick that found no free character leaves the slot without one.
        mLastCharacter = slot.mCharacterFile != nullptr ? slot.mCharacterIndex : -1;
        --count;
    }
}

// Stores one special match condition. Starting values belong to the side or fighter the cursor is
// on; the others hold for the whole match.
void Reader::ReadCondition(Keyword keyword, const std::string& first, StringTokenizer* rest) {
    const char* arg = first.c_str();
    // The conditions hold two sides of three fighters; sides 3 and 4 have no entries there.
    const bool sideHasEntry = mSide < SpecialMatchConditions::kSides;
    const bool slotHasEntry =
        sideHasEntry && mFighter >= 0 && mFighter < SpecialMatchConditions::kFightersPerSide;
    // The fighters of both sides share one flat array: the second side's third fighter is entry 1
    // * 3 + 2 = 5. The max keeps the index from going negative before the first Fighter line;
    // slotHasEntry then prevents its use.
    const size_t fighterEntry = static_cast<size_t>(
        mSide * SpecialMatchConditions::kFightersPerSide + std::max(mFighter, 0));
    // Fetched before the keyword is looked at, so the object comes into being even if the value
    // then has no entry.
    SpecialMatchConditions& c = Conditions();
    switch (keyword) {
        case Keyword::MatchLength: {
            // -1: the options decide; -2: 99 seconds unless the options ask for no timer;
            // otherwise whole seconds of at least one.
            const float seconds = ReadReal(arg);
            // -2 must be let through first, because RealInRange would turn it into -1.
            c.mMatchLength = seconds == -2.0f
                                 ? seconds
                                 : RealInRange("MatchLength", arg, 1.0f, kMaxMatchLengthSeconds);
            break;
        }
        case Keyword::NumRounds: {
            // Rounds to win: a match needs at least one and the HUD shows at most ten.
            const int n = ReadInt(arg);
            // Text that is no number reads as 0 and so becomes 1.
            c.mNumRounds = std::max(1, std::min(n, 10));
            if (c.mNumRounds != n) {
                gLogManager.Log("FightDescriptionFile: NumRounds %d held to %d\n", n, c.mNumRounds);
            }
            break;
        }
        case Keyword::StartingSuper:
            if (sideHasEntry) {
                // Kept per side, not per fighter, so it may stand before the side's first Fighter
                // line.
                c.mStartingSuper[static_cast<size_t>(mSide)] =
                    RealInRange("StartingSuper", arg, 0.0f, kMaxStartingValue);
            }
            break;
        case Keyword::StartingHealthByVal:
            if (slotHasEntry) {
                // The lower bound is just above zero, so a given health can never be 0.
                c.mStartingHealthByVal[fighterEntry] =
                    RealInRange("StartingHealthByVal", arg, 1.0e-3f, kMaxStartingValue);
            }
            break;
        case Keyword::StartingHealthByPercent:
            if (slotHasEntry) {
                // A fraction, not a percentage: half health is 0.5, while 50 is out of range and
                // leaves -1.
                c.mStartingHealthByPercent[fighterEntry] =
                    RealInRange("StartingHealthByPercent", arg, 1.0e-3f, 1.0f);
            }
            break;
        case Keyword::AIDifficulty: {
            const int n = ReadInt(arg);
            c.mAIDifficulty =
                Logged("AIDifficulty", n, SpecialMatchConditions::ClampComputerDifficulty(n));
            break;
        }
        case Keyword::ForceReplace: {
            const int n = ReadInt(arg);
            c.mForceReplace =
                Logged("ForceReplace", n, SpecialMatchConditions::ClampForceReplace(n));
            break;
        }
        case Keyword::OverrideForceReplace: {
            const int n = ReadInt(arg);
            c.mOverrideForceReplace =
                Logged("OverrideForceReplace", n, SpecialMatchConditions::ClampForceReplace(n));
            break;
        }
        case Keyword::ContinueMusic:
            c.mContinueMusic = true;
            break;
        case Keyword::Music:
            c.mMusic[0] = first;
            // The one condition with a second argument, which is why ReadLine hands over the
            // remaining tokens.
            c.mMusic[1] = rest->NextToken();
            c.mMusicOverride = true;
            break;
        case Keyword::StartInCorner: {
            const int n = ReadInt(arg);
            c.mStartInCorner =
                Logged("StartInCorner", n, SpecialMatchConditions::ClampStartInCorner(n));
            break;
        }
        default:
            break;
    }
}

// Run once, after the last line. Only a Player line marks a side as named, so fighters listed
// before the first one are overwritten here by the current slots.
FightDescriptionFile::Result Reader::Finish() {
    for (int side = 0; side < FightDescriptionFile::kSides; ++side) {
        if (mResult.sideNamed[static_cast<size_t>(side)]) {
            continue;
        }
        for (int fighter = 0; fighter < FightDescriptionFile::kFightersPerSide; ++fighter) {
            mResult.slots[static_cast<size_t>(side)][static_cast<size_t>(fighter)] =
                mHost->CurrentSlot(side, fighter);
        }
    }
    mResult.found = true;
    return mResult;
}

}  // namespace

// Opens the file and passes it to the overload below. A file that cannot be opened gives a default
// Result and leaves the conditions alone.
FightDescriptionFile::Result FightDescriptionFile::Read(
    const std::string& path, Source source, Host* host,
    std::shared_ptr<SpecialMatchConditions>* conditions) {
    std::shared_ptr<line_by_line_reader> lines = new_line_by_line_reader(path);
    if (lines == nullptr) {
        gLogManager.Log("Scene::LoadFightInfoFromFile: File does not exist %s\n", path.c_str());
        return Result();
    }
    return Read(lines, source, host, conditions);
}

// Reads until read_line returns null. Conditions are written through the pointer while reading
// goes on, not returned in the Result.
FightDescriptionFile::Result FightDescriptionFile::Read(
    const std::shared_ptr<line_by_line_reader>& lines, Source source, Host* host,
    std::shared_ptr<SpecialMatchConditions>* conditions) {
    if (lines == nullptr) {
        return Result();
    }
    Reader reader(source, host, conditions);
    while (const char* line = read_line(lines)) {
        reader.ReadLine(line);
    }
    return reader.Finish();
}

// Makes a name fit on one line of the file. A line break would start a new line, "#" a comment,
// and a zero byte would end the text early; each becomes "_", so "A#1" turns into "A_1".
std::string FightDescriptionFile::SanitizeName(const std::string& name) {
    std::string safe = name;
    for (char& c : safe) {
        if (c == '\n' || c == '\r' || c == '#' || c == '\0') {
            c = '_';
        }
    }
    // An empty name would leave a keyword without an argument, a line that ReadLine drops.
    return safe.empty() ? std::string("_") : safe;
}

// Writes the lines in the order Reader's cursor needs: Player, then each Fighter followed by its
// own colour, assist and voice.
std::string FightDescriptionFile::WriteSideFile(const SideFile& file) {
    std::string text;
    char line[64];
    const auto add = [&text](const char* keyword, const std::string& value) {
        text += keyword;
        text += ' ';
        text += SanitizeName(value);
        text += '\n';
    };
    // Both numbers are always passed; printf ignores the spare one when the format has a single
    // %d, and only the RNG lines use both. The longest line these formats give is well below 64
    // characters.
    const auto addInt = [&text, &line](const char* format, int a, int b) {
        std::snprintf(line, sizeof(line), format, a, b);
        text += line;
    };
    add("World", file.world);
    addInt("NumRounds %d\n", file.numRounds, 0);
    addInt("MatchLength %d\n", file.matchLength, 0);
    for (size_t side = 0; side < file.sides.size(); ++side) {
        // Written even for a side without fighters: it marks the side as named, so on reading it
        // stays empty instead of taking the current slots.
        addInt("Player %d\n", static_cast<int>(side) + 1, 0);
        for (const SideFileFighter& fighter : file.sides[side]) {
            add("Fighter", fighter.displayName);
            addInt("Color %d\n", fighter.colour, 0);
            // A negative index means no assist and is expressed by leaving the line out.
            if (fighter.assistIndex >= 0) {
                addInt("TransitionNum %d\n", fighter.assistIndex, 0);
            }
            // Read back, these give voice choices 0x81, 1 and 0x80 in turn; a set other than -1
            // and 1 is written as ENVO.
            text += fighter.voiceSet == -1 ? "JPVO 1\n"
                                           : (fighter.voiceSet == 1 ? "AltVO 1\n" : "ENVO 1\n");
        }
    }
    if (file.online) {
        // A player's "#" would start a comment: it goes as the byte 0x07, which the replay
        // chooser turns back into "#".
        for (int player = 0; player < 2; ++player) {
            std::string name = file.playerNames[static_cast<size_t>(player)];
            // Has to happen before add, where SanitizeName would turn "#" into "_" and lose it.
            std::replace(name.begin(), name.end(), '#', '\x07');
            add(player == 0 ? "P1Name" : "P2Name", name);
        }
    }
    addInt("RNG%d %d\n", 0, file.seeds[0]);
    addInt("RNG%d %d\n", 1, file.seeds[1]);
    return text;
}

// Turns the option's text into its position in kNames, 0 to 5, the number DifficultyColor lines
// are compared with. Missing options, a missing entry or an unknown text give 3, "Hard".
int FightDescriptionFile::SinglePlayerDifficulty(const OptionsContainer* options) {
    static const char* const kNames[] = {"Sleepwalk", "Easy",       "Normal",
                                         "Hard",      "Ridiculous", "Nightmare"};
    std::string text;
    if (options == nullptr || !options->GetOptionString("OPT_STR_SPDIFFICULTY", &text)) {
        return 3;
    }
    for (int i = 0; i < 6; ++i) {
        // The match is exact, including case, unlike the keywords above.
        if (text == kNames[i]) {
            return i;
        }
    }
    return 3;
}
