#pragma once
// Opens a web address in the desktop's browser through "xdg-open", started with an argument
// vector (never a shell) and detached, so the game neither waits for it nor leaves a zombie.
// Only http and https addresses without blanks or control characters are opened: the address
// often comes from outside (a news feed), and anything else could make the opener run a local
// file or another handler. Tests replace the launch with SetOpener. Main thread only.

#include <functional>
#include <string>

class UrlOpener final {
public:
    using Opener = std::function<bool(const std::string& url)>;

    // Whether `url` is an address Open passes on.
    static bool IsOpenable(const std::string& url);
    // False when the address is refused or the opener could not be started.
    static bool Open(const std::string& url);
    // Replaces the launch of "xdg-open" (null: the real one).
    static void SetOpener(Opener opener);
};
