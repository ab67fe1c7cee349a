/*
 * Passes links to the Steam overlay, keeping no state between calls; OpenStore first turns its
 * text into a number through ParseStoreId.
 */
#include "web/WWWUtil.h"

#include <cctype>
#include <cstdint>

#include "platform/steam_api.h"

void WWWUtil::OpenURL(const std::string& url) {
    if (ISteamFriends* friends = SteamFriends()) {
        friends->ActivateGameOverlayToWebPage(url.c_str(),
                                              k_EActivateGameOverlayToWebPageMode_Modal);
    }
}

bool WWWUtil::ParseStoreId(const std::string& appId, int* id) {
    size_t at = 0;
    // The cast matters because isspace is undefined for negative char values.
    while (at < appId.size() && std::isspace(static_cast<unsigned char>(appId[at]))) {
        ++at;
    }
    bool negative = false;
    if (at < appId.size() && (appId[at] == '+' || appId[at] == '-')) {
        negative = appId[at] == '-';
        ++at;
    }
    int64_t value = 0;
    bool digits = false;
    for (; at < appId.size() && appId[at] >= '0' && appId[at] <= '9'; ++at) {
        digits = true;
        value = value * 10 + (appId[at] - '0');
        // Allows one past INT32_MAX because the sign is applied after the loop: "-2147483648" must
        // pass. Leaving early also keeps long digit runs from overflowing value.
        if (value > int64_t{INT32_MAX} + 1) {
            return false;
        }
    }
    if (negative) {
        value = -value;
    }
    // Unsigned "2147483648" survives the loop and is refused here.
    if (!digits || value > INT32_MAX || value < INT32_MIN) {
        return false;
    }
    *id = static_cast<int>(value);
    return true;
}

void WWWUtil::OpenStore(const std::string& appId) {
    ISteamFriends* friends = SteamFriends();
    int id = 0;
    if (friends != nullptr && ParseStoreId(appId, &id)) {
        // A negative id wraps in the unsigned AppId_t: -1 becomes 4294967295.
        friends->ActivateGameOverlayToStore(static_cast<AppId_t>(id), k_EOverlayToStoreFlag_None);
    }
}
