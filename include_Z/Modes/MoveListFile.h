#pragma once
// Move-list files under kFolder: "movelist_" + a character's name + ".ini" gives a title and the
// ordered moves (a type icon, a name and a description, each a localisation key or, with the RAW
// keys, literal text), and "movelists.ini" gives the browsing order of the characters (its
// "Text:" lines; "BetaOnly" after one offers that entry only in beta mode). Line based, "#"
// starts a comment, tokens divided by white space and bytes from 0x80 up; keys compare by prefix
// without regard to case, type words exactly.
//
// A problem never stops the reading: the line is ignored or the value takes its default. Each one
// a content author would want to know about is kept as "<file>:<line>: <message>". Pure
// functions. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct line_by_line_reader;

struct Move {
    // Icon code 0..6: Special, Super1..Super5, Normal.
    uint32_t mType = 6;
    std::string mName;
    std::string mDescription;
    // Label indent in UI units, 0..101; non-zero marks a move that follows the one above.
    int32_t mIndent = 0;
    bool mNameRaw = false;
    bool mDescriptionRaw = false;
};

class MoveListFile final {
public:
    static constexpr const char* kFolder = "temp/UI/Common/Options/";
    static constexpr const char* kCharacterList = "movelists.ini";
    static constexpr uint32_t kTypeCount = 7;
    // The type words in code order.
    static const char* TypeWord(uint32_t type);

    struct List {
        std::vector<Move> moves;
        std::string title;
        bool titleRaw = false;
        std::vector<std::string> problems;
    };

    // "movelist_" + name + ".ini".
    static std::string FileNameOf(const std::string& characterName);
    // The text between the first "_" and the first ".ini" (from the start without "_", to the end
    // without ".ini").
    static std::string CharacterOf(const std::string& fileName);

    // Appends the moves of kFolder + fileName to *list and sets its title from the file's title
    // lines (kept when there are none). A missing file, or a name with a path separator or
    // "..", adds nothing and one problem.
    static void Read(const std::string& fileName, List* list);
    static void Parse(const std::shared_ptr<line_by_line_reader>& reader,
                      const std::string& fileName, List* list);
    static void ParseText(const std::string& text, const std::string& fileName, List* list);

    // The entries of the character list, in order; `betaMode` keeps the "BetaOnly" ones.
    static std::vector<std::string> ReadCharacterList(bool betaMode);
    static std::vector<std::string> ParseCharacterList(const std::string& text, bool betaMode);
};
