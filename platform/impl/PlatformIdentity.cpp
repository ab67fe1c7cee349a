#include "platform/impl/PlatformIdentity.h"

#include <cerrno>
#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace {

std::string LoginName() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name && *found->pw_name) {
        return found->pw_name;
    }
    const char* user = std::getenv("USER");
    return user && *user ? user : "Player";
}

}  // namespace

CSteamID PlatformIdentity::IdForAccount(uint32 accountId) {
    return CSteamID(accountId, CSteamID::kUserInstance, k_EUniversePublic,
                    k_EAccountTypeIndividual);
}

bool PlatformIdentity::ParseUserId(const char* text, CSteamID* id) {
    if (text == nullptr || *text < '0' || *text > '9') {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0' || value == 0) {
        return false;
    }
    const CSteamID parsed = value <= 0xFFFFFFFFull ? IdForAccount(static_cast<uint32>(value))
                                                   : CSteamID(static_cast<uint64>(value));
    if (!parsed.IsValid() || parsed.GetEAccountType() != k_EAccountTypeIndividual) {
        return false;
    }
    *id = parsed;
    return true;
}

PlatformIdentity PlatformIdentity::FromEnvironment(std::vector<std::string>* warnings) {
    PlatformIdentity identity;
    const char* idText = std::getenv("VANTORELLE_USER_ID");
    if (idText == nullptr || !ParseUserId(idText, &identity.mSteamId)) {
        if (idText != nullptr) {
            warnings->push_back(std::string("VANTORELLE_USER_ID \"") + idText +
                                "\" is not a user id; using the operating-system user");
        }
        // uid + 1 keeps the account number of root non-zero, as a valid id needs.
        const uint32 account = static_cast<uint32>(getuid()) + 1;
        identity.mSteamId = IdForAccount(account != 0 ? account : 1);
    }
    const char* name = std::getenv("VANTORELLE_USER_NAME");
    identity.mPersonaName = name && *name ? name : LoginName();
    return identity;
}
