#include "system/RemoteStorageFile.h"

namespace RemoteStorageFile {

namespace {
constexpr int kNoRequiredVersion = 9999;
}

// There is no remote content service on this platform, so there is nothing to start, fetch or
// stop.
void Init() {}
void Terminate() {}
void KickoffFetch() {}
void Tick() {}

bool IsPresent() {
    return false;
}

std::string Get() {
    return std::string();
}

std::string GetField(const std::string& /*name*/) {
    return std::string();
}

int GetRequiredContentVer() {
    return kNoRequiredVersion;
}

}  // namespace RemoteStorageFile
