/*
 * Scans the replay numbers for the next one to save under, and builds the file names and on-screen
 * messages that carry such a number.
 */
#include "include_Z/Modes/ReplayNumbering.h"

#include <sys/stat.h>

#include <cstdio>

#include "morvane/poison_clock.h"

namespace {

// The format must take exactly one int; text beyond 127 characters is cut.
std::string Numbered(const char* format, int number) {
    char text[128];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

}  // namespace

ReplayNumbering::Result ReplayNumbering::Find(const std::function<bool(int number)>& exists) {
    Result result;
    int highest = 0;
    // Runs through the whole range, since a gap says nothing about higher numbers. With 1, 2 and 5
    // present, found is 3 and next is 6; with none present, next is 1.
    for (int number = kFirstNumber; number <= kLastNumber; ++number) {
        if (exists(number)) {
            highest = number;
            ++result.found;
        }
    }
    result.next = highest < kLastNumber ? highest + 1 : kNone;
    return result;
}

ReplayNumbering::Result ReplayNumbering::FindInFolder(const std::string& folder) {
    return Find([&folder](int number) { return Exists(folder + ReplayName(number)); });
}

bool ReplayNumbering::Exists(const std::string& path) {
    struct stat info;
    // A directory with a replay's name does not count, while a symbolic link to a regular file
    // does, because stat follows links.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ReplayNumbering::ReplayName(int number) {
    return Numbered("round_%04d.rnd", number);
}

std::string ReplayNumbering::SideFileName(int number) {
    return Numbered("round_%04d.ini", number);
}

std::string ReplayNumbering::FoundBanner(int found) {
    if (found < 1) {
        return std::string();
    }
    char text[64];
    std::snprintf(text, sizeof text, "Found %d %s\n", found, found == 1 ? "Replay" : "Replays");
    return text;
}

std::string ReplayNumbering::SavedBanner(int number) {
    return Numbered("Saved Replay %d!\n", number);
}

std::string ReplayNumbering::UsedUpMessage() {
    return Numbered("No replay saved: replay number %d is taken; move replays away to save more\n",
                    kLastNumber);
}
