#include "platform/impl/UrlOpener.h"

#include <cctype>
#include <cerrno>
#include <utility>
#include <vector>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

UrlOpener::Opener& Override() {
    static UrlOpener::Opener opener;
    return opener;
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i] != '\0'; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                    static_cast<unsigned char>(prefix[i])) {
            return false;
        }
    }
    return true;
}

// Starts "xdg-open <url>" in a grandchild, so the browser outlives nothing of ours and the child
// we wait for ends at once.
bool LaunchXdgOpen(const std::string& url) {
    // Built before the fork: the child only calls what is safe after it.
    std::string program = "xdg-open";
    std::string argument = url;
    char* const argv[] = {&program[0], &argument[0], nullptr};
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            setsid();
            execvp(argv[0], argv);
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool UrlOpener::IsOpenable(const std::string& url) {
    const size_t rest = StartsWithNoCase(url, "https://")  ? 8
                        : StartsWithNoCase(url, "http://") ? 7
                                                           : 0;
    if (rest == 0 || url.size() == rest || url.size() > 2048) {
        return false;
    }
    for (const char c : url) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) {
            return false;
        }
    }
    return true;
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsOpenable(url)) {
        return false;
    }
    return Override() ? Override()(url) : LaunchXdgOpen(url);
}

void UrlOpener::SetOpener(Opener opener) {
    Override() = std::move(opener);
}
