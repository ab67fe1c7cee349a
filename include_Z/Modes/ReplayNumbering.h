#pragma once
// Numbers of the replay files "round_%04d.rnd" (1..9999) in the replay folder. The next number
// follows the highest one present, so a gap left by a deleted replay is never filled and no
// replay is ever overwritten; once number 9999 is taken no further replay is saved.

#include <functional>
#include <string>

class ReplayNumbering final {
public:
    static constexpr int kFirstNumber = 1;
    static constexpr int kLastNumber = 9999;
    static constexpr int kNone = -1;

    struct Result {
        int next = kNone;  // kNone: every number up to the last is used up
        int found = 0;     // replays present
    };

    // Asks `exists` for every number once.
    static Result Find(const std::function<bool(int number)>& exists);
    // Looks in `folder` (ending in '/').
    static Result FindInFolder(const std::string& folder);

    // A regular file at `path` on the physical file system.
    static bool Exists(const std::string& path);

    // "round_%04d.rnd" and "round_%04d.ini".
    static std::string ReplayName(int number);
    static std::string SideFileName(int number);
    // The start-up banner, "Found %d %s\n"; empty when there is none.
    static std::string FoundBanner(int found);
    // "Saved Replay %d!\n".
    static std::string SavedBanner(int number);
    // Shown instead of saving once the numbers are used up.
    static std::string UsedUpMessage();
};
