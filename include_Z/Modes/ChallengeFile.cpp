/*
 * Builds challenge records in one forward pass over text lines. Read and ParseText each supply a
 * line reader to Parse, which feeds every line to a local Reader object and collects the result
 * from its Finish. For each line the Reader splits off the key, queues the remaining tokens, and
 * lets Apply change the one record under construction; the helpers take tokens from that queue
 * through a shared position, so their call order decides which value goes where. Assist and colour
 * lines touch only fighters already in the team, so they take effect only after the team line.
 */
#include "include_Z/Modes/ChallengeFile.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <utility>

#include "system/LineByLineReader.h"
#include "system/StringTokenizer.h"

#include "morvane/poison_clock.h"

namespace {

// An optional sign and the leading digits; anything else reads as 0. Saturates rather than
// overflowing on a long run of digits.
int Number(const std::string& word) {
    // A lone sign or a word without leading digits gives 0, and "12abc" gives 12.
    size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '-' || word[i] == '+')) {
        negative = word[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])); ++i) {
        // Clamping at each digit keeps the next multiplication by 10 well inside long long, so
        // "-99999999999" ends as -2147483647.
        value = std::min<long long>(value * 10 + (word[i] - '0'), INT_MAX);
    }
    return static_cast<int>(negative ? -value : value);
}

std::string Upper(std::string text) {
    for (char& c : text) {
        // toupper is undefined for negative values, which a plain char can hold for bytes from
        // 0x80 up; hence the cast.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// Holds the state of one pass over one file. The record under construction outlives its commit, so
// a second AILevel: line without a new ChalName: commits another copy, including whatever changed
// in between.
class Reader {
public:
    Reader(const std::string& fileName, const ChallengeFile::Names& names)
        : mFile(fileName), mNames(names) {}

    void Line(const char* text, int lineNumber) {
        // Set before anything is applied, so that problems found in this line carry its number.
        mLine = lineNumber;
        StringTokenizer tokens(text, nullptr);
        if (!tokens.HasMoreTokens()) {
            return;
        }
        const std::string key = tokens.NextToken();
        mTokens.clear();
        while (tokens.HasMoreTokens()) {
            mTokens.push_back(tokens.NextToken());
        }
        // The read position belongs to the token list and has to restart with it, or the first
        // values of this line would be skipped.
        mNext = 0;
        Apply(key);
    }

    // Reports a last entry that was never committed, which no following ChalName: line could do.
    // Call it once, after the last line, since it moves the result out.
    ChallengeFile::Result Finish() {
        if (mOpen) {
            Problem(mOpenLine, "the challenge \"" + mCurrent.name +
                                   "\" has no AILevel: line and is not listed");
        }
        return std::move(mResult);
    }

private:
    // Matches only at the start of the token. In "Health:50" the key is recognised but the 50 is
    // not read, because values come from the later tokens.
    bool Is(const std::string& key, const char* name) const { return key.rfind(name, 0) == 0; }

    void Problem(int line, const std::string& message) {
        mResult.problems.push_back(mFile + ":" + std::to_string(line) + ": " + message);
    }

    bool More() const { return mNext < mTokens.size(); }
    // Gives an empty string once the tokens run out and does not advance, so callers may ask for
    // more values than the line has.
    std::string Word() { return More() ? mTokens[mNext++] : std::string(); }
    // Tokens joined by single spaces up to and including one that ends with ","; the comma goes.
    std::string Item() {
        // The tokens "Red", "Fox,", "Owl" give "Red Fox" and then "Owl". The comma has to touch
        // the last word: "Red" followed by a separate "," gives "Red " with a trailing space,
        // which matches no name "Red".
        std::string item;
        while (More()) {
            std::string token = mTokens[mNext++];
            const bool last = !token.empty() && token.back() == ',';
            if (last) {
                token.pop_back();
            }
            item += (item.empty() ? "" : " ") + token;
            if (last) {
                break;
            }
        }
        return item;
    }
    std::vector<std::string> Items() {
        std::vector<std::string> items;
        while (More()) {
            // Empty items are kept so that positions still line up: "A, , B" gives three items,
            // the second one empty.
            items.push_back(Item());
        }
        return items;
    }
    // Takes exactly one token, unlike Item, so a number and the mode after it are read separately
    // whether or not commas stand between them.
    std::string Value() {
        std::string word = Word();
        if (!word.empty() && word.back() == ',') {
            word.pop_back();
        }
        return word;
    }

    // A name that is no character is left out: the fight set-up looks fighters up by index.
    // A team has three members at most; a second team line adds to the first's.
    void AddFighter(std::vector<ChalCharaInfo>* team, const std::string& name) {
        // Checked before the name lookup, so a surplus fighter is dropped without a problem line
        // even if its name is unknown.
        if (team->size() >= 3) {
            return;
        }
        ChalCharaInfo info;
        info.characterIndex = ChallengeFile::ValidateCharaName(mNames.characters, name);
        info.palette = -1;
        // Later fighters move up into the gap. If the second of three names is unknown, the third
        // becomes member 1, and the second entry of an assist or colour line then applies to it.
        if (info.characterIndex < 0) {
            Problem(mLine, "no character named \"" + name + "\"; the fighter is left out");
            return;
        }
        team->push_back(info);
    }

    // Runs the first branch whose key prefix matches. Values go into the current record whether or
    // not a ChalName: line has opened one.
    void Apply(const std::string& key) {
        ChallengeData& c = mCurrent;
        if (Is(key, "ChalName:")) {
            // Has to run before Clear, which wipes the name used in the message. The problem
            // points at the line where the lost entry began.
            if (mOpen) {
                Problem(mOpenLine,
                        "the challenge \"" + c.name + "\" has no AILevel: line and is not listed");
            }
            // Clear keeps the AI file, so a challenge without its own AIFile: line inherits the
            // one named before it.
            c.Clear();
            std::string name;
            while (More()) {
                name += (name.empty() ? "" : " ") + Word();
            }
            c.name = name;
            mOpen = true;
            mOpenLine = mLine;
        } else if (Is(key, "WinCond:")) {
            const std::string w = Word();
            if (w == "_KO_") {
                c.winCondition = "KO";
            } else if (w == "_TIME_") {
                c.winCondition = "TIME";
            } else if (w == "_SURVIVAL_") {
                c.winCondition = "SURVIVAL";
            } else {
                Problem(mLine, "unknown win condition \"" + w + "\"");
            }
        } else if (Is(key, "World:")) {
            World();
        } else if (Is(key, "TimeLimit:")) {
            // The upper limit is applied silently, the lower one is reported: 150 becomes 99,
            // while 0 or -5 gives a problem and no limit. A line without a value also means no
            // limit.
            c.timeLimit = More() ? std::min(Number(Word()), 99) : -1;
            if (c.timeLimit != -1 && c.timeLimit < 1) {
                Problem(mLine, "time limit " + std::to_string(c.timeLimit) +
                                   " is out of range (1 to 99, or -1 for none); the challenge "
                                   "has none");
                c.timeLimit = -1;
            }
        } else if (Is(key, "Status:")) {
            // The status comes from the saved flags only.
        } else if (Is(key, "PlayerTeam:")) {
            PlayerTeam();
        } else if (Is(key, "PlayerAssist:") || Is(key, "EnemyAssist:")) {
            // The two keys differ in their first letter, which is enough to pick the side.
            std::vector<ChalCharaInfo>& team = key[0] == 'P' ? c.playerTeam : c.enemyTeam;
            const std::vector<std::string> items = Items();
            for (size_t i = 0; i < items.size() && i < team.size(); ++i) {
                team[i].assistName = items[i];
            }
        } else if (Is(key, "PlayerColor:") || Is(key, "EnemyColor:")) {
            std::vector<ChalCharaInfo>& team = key[0] == 'P' ? c.playerTeam : c.enemyTeam;
            const std::vector<std::string> items = Items();
            for (size_t i = 0; i < items.size() && i < team.size(); ++i) {
                // A colour that is not a number reads as palette 0, not as the random choice; that
                // needs -1.
                team[i].palette = Number(items[i]);
            }
        } else if (Is(key, "EnemyTeam:")) {
            if (More()) {
                AddFighter(&c.enemyTeam, Item());
            }
            while (More()) {
                const std::string item = Item();
                if (c.enemyTeam.size() < 3) {
                    AddFighter(&c.enemyTeam, item);
                }
            }
        } else if (Is(key, "Health:")) {
            FourValues(kHealth, &c.playerHealth, &c.playerHealthMode, &c.enemyHealth,
                       &c.enemyHealthMode);
        } else if (Is(key, "Meter:")) {
            FourValues(kMeter, &c.playerMeter, &c.playerMeterMode, &c.enemyMeter,
                       &c.enemyMeterMode);
        } else if (Is(key, "Drama:")) {
            Drama();
        } else if (Is(key, "PlayerLocked:")) {
            Append(&c.playerLockedTags);
        } else if (Is(key, "EnemyLocked:")) {
            Append(&c.enemyLockedTags);
        } else if (Is(key, "PlayerAllowDamage:")) {
            Append(&c.playerAllowedDamage);
        } else if (Is(key, "EnemyAllowDamage:")) {
            Append(&c.enemyAllowedDamage);
        } else if (Is(key, "AIFile:")) {
            c.aiFile = Item();
        } else if (Is(key, "AILevel:")) {
            // A missing level gives 6. Others are clamped to 1 through 6, so 0 or a word becomes 1
            // and 9 becomes 6.
            c.aiLevel = More() ? std::max(1, std::min(Number(Word()), 6)) : 6;
            // Taken before the push, so the index equals the record's place in the result list.
            c.challengeIndex = static_cast<int>(mResult.challenges.size());
            // The thresholds are worked out at commit time because the damage lists may grow on
            // several lines before it.
            c.enemyComboOverHits = ChallengeFile::ParseAllowedDmg(c.enemyAllowedDamage);
            c.playerComboOverHits = ChallengeFile::ParseAllowedDmg(c.playerAllowedDamage);
            if (c.aiFile.empty()) {
                Problem(mLine, "the challenge \"" + c.name +
                                   "\" names no AIFile: and cannot be "
                                   "fought");
            }
            if (c.enemyTeam.empty()) {
                Problem(mLine, "the challenge \"" + c.name +
                                   "\" names no EnemyTeam: and cannot be fought");
            }
            // Entries reported just above are still listed, so a caller has to ask IsComplete
            // before starting a fight.
            mResult.challenges.push_back(c);
            mOpen = false;
        } else {
            Problem(mLine, "unknown key \"" + key + "\"");
        }
    }

    // Compares single tokens with whole stage names, ignoring case, and stops at the first match.
    // With stages "Lab" and "Harbor", the line "World: old harbor" passes over "old" and gives
    // index 1.
    void World() {
        const std::vector<std::string>& stages = mNames.stages;
        while (More()) {
            const std::string token = Upper(Word());
            for (size_t i = 0; i < stages.size(); ++i) {
                if (Upper(stages[i]) == token) {
                    mCurrent.stageIndex = static_cast<int>(i);
                    return;
                }
            }
        }
        // One past the last valid index marks that no stage matched, so users of stageIndex must
        // check it against the stage count.
        mCurrent.stageIndex = static_cast<int>(stages.size());
        Problem(mLine, "no stage of that name; the fight picks the stage");
    }

    void PlayerTeam() {
        ChallengeData& c = mCurrent;
        if (!More()) {
            return;
        }
        const std::string first = Item();
        // "Any" is a choice, not a fighter, so it adds nothing to the team and the rest of the
        // line is ignored.
        if (first == "Any") {
            c.playerPicksTeam = true;
        } else {
            AddFighter(&c.playerTeam, first);
        }
        // A team led by "Verer" stays at that one fighter from this line. The flag is also true
        // when an earlier team line of the same challenge said "Any".
        if (first == "Verer" || c.playerPicksTeam) {
            return;
        }
        while (More()) {
            const std::string item = Item();
            if (c.playerTeam.size() < 3) {
                AddFighter(&c.playerTeam, item);
            }
        }
    }

    // How a line's numbers read: their range in the file's units, what an absent line or an
    // out-of-range number gives (in the record's units), and the file-to-record factor.
    struct Quantity {
        const char* name;
        int low;
        int high;
        float fallback;
        float factor;
        bool meter;
    };
    // Health and drama are percentages (more than full health is allowed); meter is in bars,
    // the meter slot holding 100 a bar up to its 5.
    static constexpr Quantity kHealth = {"health", 1, 200, 1.0f, 0.01f, false};
    // Three bars become 300 in the record, and the full 5 become 500.
    static constexpr Quantity kMeter = {"meter", 0, 5, 0.0f, 100.0f, true};
    static constexpr Quantity kDrama = {"drama", 0, 100, 0.0f, 0.01f, false};

    // A number of the line in the quantity's range, in the record's units; a problem line and
    // the fallback otherwise.
    float Checked(const Quantity& q, int number) {
        // The range is tested in the file's units, before scaling: health 150 passes and gives
        // 1.5, while 250 is reported and gives the fallback 1.0.
        if (number < q.low || number > q.high) {
            Problem(mLine, std::string(q.name) + " " + std::to_string(number) +
                               " is out of range (" + std::to_string(q.low) + " to " +
                               std::to_string(q.high) + ")");
            return q.fallback;
        }
        return static_cast<float>(number) * q.factor;
    }

    // Value and mode for the player, then for the enemy.
    void FourValues(const Quantity& q, float* playerValue, int* playerMode, float* enemyValue,
                    int* enemyMode) {
        const bool meter = q.meter;
        if (!More()) {
            *playerValue = *enemyValue = meter ? 0.0f : 100.0f;
            *playerMode = *enemyMode = 0;
            return;
        }
        // Pairing the pointers lets one loop read the player's values first and the enemy's
        // second. If the enemy's part is missing, its number reads as 0: valid for meter, but
        // reported for health, which then falls back to 1.0.
        float* values[] = {playerValue, enemyValue};
        int* modes[] = {playerMode, enemyMode};
        for (int side = 0; side < 2; ++side) {
            *values[side] = Checked(q, Number(Value()));
            // A missing or unknown mode leaves the field as it was. "_HOLD_" is accepted for meter
            // only and counts as unknown on a health line.
            const std::string mode = Value();
            if (mode == "_NONE_") {
                *modes[side] = ChallengeData::kModeNone;
            } else if (mode == "_REGEN_") {
                *modes[side] = ChallengeData::kModeRegenerate;
            } else if (mode == "_DRAIN_") {
                *modes[side] = ChallengeData::kModeDrain;
            } else if (mode == "_HOLD_" && meter) {
                *modes[side] = ChallengeData::kModeHold;
            } else if (!mode.empty()) {
                Problem(mLine, "unknown mode \"" + mode + "\"");
            }
        }
    }

    // Needs no test for an empty line: missing numbers read as 0, which is in range, and missing
    // modes change nothing. A value of 75 is stored as 0.75.
    void Drama() {
        float* values[] = {&mCurrent.playerDrama, &mCurrent.enemyDrama};
        int* modes[] = {&mCurrent.playerDramaMode, &mCurrent.enemyDramaMode};
        for (int side = 0; side < 2; ++side) {
            *values[side] = Checked(kDrama, Number(Value()));
            const std::string mode = Value();
            if (mode == "_NONE_") {
                *modes[side] = 0;
            } else if (mode == "_DOUBLE_") {
                *modes[side] = 5;
            } else if (!mode.empty()) {
                Problem(mLine, "unknown drama mode \"" + mode + "\"");
            }
        }
    }

    // Adds to the list, so several lines with the same key accumulate until the next ChalName:
    // clears them.
    void Append(std::vector<std::string>* list) {
        for (std::string& item : Items()) {
            list->push_back(std::move(item));
        }
    }

    std::string mFile;
    // A reference, so the names passed in have to outlive this object; Parse keeps both within one
    // call.
    const ChallengeFile::Names& mNames;
    ChallengeFile::Result mResult;
    ChallengeData mCurrent;
    std::vector<std::string> mTokens;
    size_t mNext = 0;
    int mLine = 0;
    // True from a ChalName: line until the AILevel: line that commits the entry.
    bool mOpen = false;
    int mOpenLine = 0;
};

}  // namespace

ChallengeFile::Result ChallengeFile::Parse(const std::shared_ptr<line_by_line_reader>& reader,
                                           const std::string& fileName, const Names& names) {
    Reader parser(fileName, names);
    int lineNumber = 0;
    while (const char* line = read_line(reader)) {
        // Counts every line the reader returns, starting at 1, whether or not it holds a key.
        parser.Line(line, ++lineNumber);
    }
    return parser.Finish();
}

ChallengeFile::Result ChallengeFile::ParseText(const std::string& text, const std::string& fileName,
                                               const Names& names) {
    auto reader = std::make_shared<line_by_line_reader>();
    reader->mText = text;
    return Parse(reader, fileName, names);
}

ChallengeFile::Result ChallengeFile::Read(const std::string& fileName, const Names& names) {
    std::shared_ptr<line_by_line_reader> reader = new_line_by_line_reader(kFolder + fileName);
    // The null test comes first because the second test dereferences the reader.
    if (reader == nullptr || reader->mText.empty()) {
        Result result;
        result.problems.push_back(std::string(kFolder) + fileName +
                                  ": the file is missing or empty");
        return result;
    }
    return Parse(reader, fileName, names);
}

int ChallengeFile::ValidateCharaName(const std::vector<std::string>& characters,
                                     const std::string& name) {
    // Counts down with i one above the index, because an unsigned index could not drop below 0 to
    // end the loop. For "A", "B", "A" the name "A" gives 2.
    for (size_t i = characters.size(); i > 0; --i) {
        if (characters[i - 1] == name) {
            return static_cast<int>(i - 1);
        }
    }
    return -1;
}

int ChallengeFile::ParseAllowedDmg(const std::vector<std::string>& words) {
    int largest = 0;
    for (const std::string& word : words) {
        if (word.rfind("ComboOver", 0) == 0) {
            // Nine is the length of "ComboOver". The words "ComboOver5" and "ComboOver12" give 12,
            // and a bare "ComboOver" counts as 0.
            largest = std::max(largest, Number(word.substr(9)));
        }
    }
    return largest;
}
