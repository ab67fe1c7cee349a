#include "platform/impl/PlatformSecret.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kSecretBytes = 32;

std::string ReadAll(int fd) {
    std::string text;
    char buffer[256];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof(buffer))) > 0 && text.size() < 4096) {
        text.append(buffer, static_cast<size_t>(got));
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

}  // namespace

std::string PlatformSecret::LoadOrCreate(const std::string& dir, uint64_t user,
                                         std::string* error) {
    const std::string path = dir + "/platform-secret-" + std::to_string(user);
    mkdir(dir.c_str(), 0700);
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat info {};
        if (fstat(fd, &info) == 0 && (info.st_mode & 077) != 0) {
            // Others could read it: keep it to the user from now on.
            fchmod(fd, 0600);
        }
        std::string secret = ReadAll(fd);
        close(fd);
        if (secret.size() >= 16) {
            return secret;
        }
        *error = path + " holds no usable secret";
        return {};
    }
    unsigned char random[kSecretBytes];
    if (getrandom(random, sizeof(random), 0) != static_cast<ssize_t>(sizeof(random))) {
        *error = std::string("no random bytes for the secret: ") + std::strerror(errno);
        return {};
    }
    static const char kHex[] = "0123456789abcdef";
    std::string secret;
    for (unsigned char byte : random) {
        secret += kHex[byte >> 4];
        secret += kHex[byte & 15];
    }
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = "cannot create " + path + ": " + std::strerror(errno);
        return {};
    }
    const std::string line = secret + "\n";
    const bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    close(fd);
    if (!written) {
        unlink(path.c_str());
        *error = "cannot write " + path;
        return {};
    }
    return secret;
}
