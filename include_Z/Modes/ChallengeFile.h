#pragma once
// The challenge definitions file ("challenges.ini" under kFolder): line based, "#" starts a
// comment, tokens divided by white space and bytes from 0x80 up, the first token chooses the key
// by prefix (case-sensitive). "ChalName:" starts an entry, "AILevel:" commits a copy of it;
// the keys between fill the description in any order, and the description is not reset by a
// commit. Teams and assists are lists of items: tokens joined by single spaces up to a token
// ending in ",". Health and drama are percentages, meter is in bars.
//
// A problem never stops the reading: the line or value is skipped or takes its default. Each one
// that a content author would want to know about (an unknown key, a fighter or stage that does
// not exist, an entry that is never committed) is kept as "<file>:<line>: <message>". Pure
// functions over the given character and stage names. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "include_Z/Modes/ChallengeData.h"

struct line_by_line_reader;

class ChallengeFile final {
public:
    static constexpr const char* kFolder = "temp/UI/Common/MainMenu/";

    struct Names {
        // Display names of the character-select list, in list order (position = index).
        std::vector<std::string> characters;
        // Stage names of the stage list, in list order.
        std::vector<std::string> stages;
    };
    struct Result {
        std::vector<ChallengeData> challenges;
        std::vector<std::string> problems;
    };

    // Reads kFolder + fileName through the game's file binding; a missing file gives no
    // challenges and one problem.
    static Result Read(const std::string& fileName, const Names& names);
    static Result Parse(const std::shared_ptr<line_by_line_reader>& reader,
                        const std::string& fileName, const Names& names);
    static Result ParseText(const std::string& text, const std::string& fileName,
                            const Names& names);

    // The index of the last character whose name equals `name` exactly; -1 when none does.
    static int ValidateCharaName(const std::vector<std::string>& characters,
                                 const std::string& name);
    // The largest number after "ComboOver" among the words; 0 when no word has the prefix.
    static int ParseAllowedDmg(const std::vector<std::string>& words);
};
