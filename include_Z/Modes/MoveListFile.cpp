/*
 * Reads move lists and the character list from line-based text. Read and ParseText both end in
 * Parse, which splits each line into a key and values and fills the move begun by the latest
 * "Move:" line. Parse adds to the caller's List, so moves and problems from earlier calls stay.
 * The character list goes through its own small parser, which reports no problems.
 */
#include "include_Z/Modes/MoveListFile.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "system/LineByLineReader.h"
#include "system/StringTokenizer.h"

#include "morvane/poison_clock.h"

namespace {

// The position in this table is the icon code: Parse stores it in mType and TypeWord indexes with
// it, so reordering the words changes the meaning of both.
const char* const kTypeWords[MoveListFile::kTypeCount] = {"Special", "Super1", "Super2", "Super3",
                                                          "Super4",  "Super5", "Normal"};

// Only the start of the key has to match. In "Text:Jab" the key matches "Text:", but "Jab" is part
// of the key token and never reaches the values.
bool KeyIs(const std::string& key, const char* keyword) {
    const size_t n = strlen(keyword);
    return key.size() >= n && strncasecmp(key.c_str(), keyword, n) == 0;
}

struct Line {
    std::string key;
    std::vector<std::string> values;
    // Joins with single spaces, so a run of white space in the file shrinks to one space.
    std::string Text() const {
        std::string text;
        for (const std::string& v : values) {
            text += (text.empty() ? "" : " ") + v;
        }
        return text;
    }
};

Line Split(const char* text) {
    Line line;
    StringTokenizer tokens(text, nullptr);
    line.key = tokens.NextToken();
    while (tokens.HasMoreTokens()) {
        line.values.push_back(tokens.NextToken());
    }
    return line;
}

// Optional sign, then digits; no digits gives 0. Clamped into 0..101 as it is read.
int32_t Indent(const std::string& word, bool* numeric) {
    size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '-' || word[i] == '+')) {
        negative = word[i] == '-';
        ++i;
    }
    *numeric = i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]));
    int32_t value = 0;
    for (; i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])); ++i) {
        // The cap of 1000 keeps the multiplication from overflowing however many digits follow;
        // the return then lowers it to 101. So "57" gives 57, "250" gives 101 and "-5" gives 0.
        value = std::min(value * 10 + (word[i] - '0'), 1000);
    }
    return negative ? 0 : std::min(value, 101);
}

}  // namespace

const char* MoveListFile::TypeWord(uint32_t type) {
    return type < kTypeCount ? kTypeWords[type] : "";
}

std::string MoveListFile::FileNameOf(const std::string& characterName) {
    return "movelist_" + characterName + ".ini";
}

std::string MoveListFile::CharacterOf(const std::string& fileName) {
    // Only the first underscore divides, so "movelist_a_b.ini" gives "a_b".
    const size_t underscore = fileName.find('_');
    const size_t begin = underscore == std::string::npos ? 0 : underscore + 1;
    const size_t end = fileName.find(".ini");
    if (end == std::string::npos) {
        return fileName.substr(begin);
    }
    // In "x.ini_y" the extension comes before the underscore; without this test the unsigned
    // length would wrap and the rest of the name would be returned.
    return end > begin ? fileName.substr(begin, end - begin) : std::string();
}

void MoveListFile::Parse(const std::shared_ptr<line_by_line_reader>& reader,
                         const std::string& fileName, List* list) {
    // Points into list->moves, which may reallocate as it grows, so it is taken anew after each
    // emplace_back. It starts null even if the list already holds moves, which keeps stray lines
    // from altering a move of an earlier call.
    Move* current = nullptr;
    int lineNumber = 0;
    auto problem = [&](const std::string& message) {
        list->problems.push_back(fileName + ":" + std::to_string(lineNumber) + ": " + message);
    };
    while (const char* text = read_line(reader)) {
        // Counted before blank lines are skipped, so they still advance the number shown in
        // problems.
        ++lineNumber;
        const Line line = Split(text);
        if (line.key.empty()) {
            continue;
        }
        // Handled before the check for a current move, so a title may stand anywhere. The last
        // title line wins, its raw flag included.
        if (KeyIs(line.key, "TopText:") || KeyIs(line.key, "RAWTopText:")) {
            list->title = line.Text();
            list->titleRaw = KeyIs(line.key, "RAWTopText:");
            continue;
        }
        if (KeyIs(line.key, "Move:")) {
            list->moves.emplace_back();
            current = &list->moves.back();
            continue;
        }
        // The final else below takes whatever is left as "Indent:", so a key added here also needs
        // its own branch there.
        const bool known = KeyIs(line.key, "Type:") || KeyIs(line.key, "Text:") ||
                           KeyIs(line.key, "RAWText:") || KeyIs(line.key, "Description:") ||
                           KeyIs(line.key, "RAWDescription:") || KeyIs(line.key, "Indent:");
        if (!known) {
            problem("unknown key \"" + line.key + "\"");
            continue;
        }
        if (current == nullptr) {
            problem("\"" + line.key + "\" comes before the first Move: line");
            continue;
        }
        if (KeyIs(line.key, "Type:")) {
            const std::string word = line.values.empty() ? std::string() : line.values.front();
            const auto* found = std::find_if(std::begin(kTypeWords), std::end(kTypeWords),
                                             [&](const char* w) { return word == w; });
            // An unknown or absent word leaves the type as it was, which is 6 (Normal) unless an
            // earlier "Type:" line set it.
            if (found == std::end(kTypeWords)) {
                problem("unknown move type \"" + word + "\"");
            } else {
                current->mType = static_cast<uint32_t>(found - std::begin(kTypeWords));
            }
        } else if (KeyIs(line.key, "Text:") || KeyIs(line.key, "RAWText:")) {
            // A later line replaces the name, but the raw flag stays set once any "RAWText:" line
            // was seen for the move. The description works the same way.
            current->mName = line.Text();
            current->mNameRaw = current->mNameRaw || KeyIs(line.key, "RAWText:");
        } else if (KeyIs(line.key, "Description:") || KeyIs(line.key, "RAWDescription:")) {
            current->mDescription = line.Text();
            current->mDescriptionRaw =
                current->mDescriptionRaw || KeyIs(line.key, "RAWDescription:");
        } else {
            bool numeric = false;
            current->mIndent =
                Indent(line.values.empty() ? std::string() : line.values.front(), &numeric);
            // Only a word without leading digits is reported, and its indent becomes 0; "3x"
            // passes as 3.
            if (!numeric) {
                problem("the indent is not a number");
            }
        }
    }
}

void MoveListFile::ParseText(const std::string& text, const std::string& fileName, List* list) {
    auto reader = std::make_shared<line_by_line_reader>();
    reader->mText = text;
    Parse(reader, fileName, list);
}

void MoveListFile::Read(const std::string& fileName, List* list) {
    // Names come from data (the character list, a fighter's name): never a path elsewhere.
    if (fileName.find('/') != std::string::npos || fileName.find('\\') != std::string::npos ||
        fileName.find("..") != std::string::npos) {
        list->problems.push_back(fileName + ": not a move-list file name; nothing is read");
        return;
    }
    std::shared_ptr<line_by_line_reader> reader = new_line_by_line_reader(kFolder + fileName);
    // A null reader and an empty text are reported alike, with the folder in the message, whereas
    // problems from Parse carry the bare file name.
    if (reader == nullptr || reader->mText.empty()) {
        list->problems.push_back(std::string(kFolder) + fileName +
                                 ": the file is missing or empty");
        return;
    }
    Parse(reader, fileName, list);
}

std::vector<std::string> MoveListFile::ParseCharacterList(const std::string& text, bool betaMode) {
    auto reader = std::make_shared<line_by_line_reader>();
    reader->mText = text;
    std::vector<std::string> entries;
    while (const char* raw = read_line(reader)) {
        const Line line = Split(raw);
        if (KeyIs(line.key, "Text:")) {
            // A "Text:" line without a value still adds an empty entry, so a "BetaOnly" after it
            // removes that entry and not the one before.
            entries.push_back(line.values.empty() ? std::string() : line.values.front());
        } else if (KeyIs(line.key, "BetaOnly") && !betaMode && !entries.empty()) {
            entries.pop_back();
        }
    }
    return entries;
}

// A list that cannot be opened gives an empty result with no message.
std::vector<std::string> MoveListFile::ReadCharacterList(bool betaMode) {
    std::shared_ptr<line_by_line_reader> reader =
        new_line_by_line_reader(std::string(kFolder) + kCharacterList);
    return reader == nullptr ? std::vector<std::string>()
                             : ParseCharacterList(reader->mText, betaMode);
}
