// The platform settings a user types: the user id, the network bind address and port, the country
// and the language list, through the parsers their environment variables go through at start,
// and a session's player address text. Byte 0 picks the setting; the rest, up to its first 0
// byte, is the value. Checked: an accepted user id is a valid individual id that stands for the
// number given; the bind address reads back the same from its dotted form; a port is taken
// exactly when it is a plain number up to 65535; the country is empty or two capital letters; the
// languages are two or three small letters each, without repeats. (The values are not put into the
// environment: the C library keeps every string ever set there.)

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Libraries/ggpo/src/source/PlayerAddress.h"
#include "fuzz/FuzzSupport.h"
#include "platform/SteamTypes.h"
#include "platform/impl/LocaleSource.h"
#include "platform/impl/NetworkSettings.h"
#include "platform/impl/PlatformIdentity.h"
#include "platform/impl/WireAddress.h"

namespace {

enum Setting : uint8_t {
    kUserId,
    kBindAddress,
    kPort,
    kCountry,
    kLanguages,
    kPlayerAddress,
    kSettings,
};

bool AllOf(const std::string& text, char low, char high) {
    for (char c : text) {
        if (c < low || c > high) {
            return false;
        }
    }
    return true;
}

void CheckUserId(const std::string& text) {
    CSteamID id;
    const bool parsed = PlatformIdentity::ParseUserId(text.c_str(), &id);
    if (parsed) {
        FUZZ_CHECK(id.IsValid() && id.GetEAccountType() == k_EAccountTypeIndividual);
        // The same number written plainly stands for the same user.
        const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
        FUZZ_CHECK(value <= 0xFFFFFFFFull ? id.GetAccountID() == value
                                          : id.ConvertToUint64() == value);
        CSteamID again;
        FUZZ_CHECK(
            PlatformIdentity::ParseUserId(std::to_string(id.ConvertToUint64()).c_str(), &again));
        FUZZ_CHECK(again == id);
    }
}

void CheckBindAddress(const std::string& text) {
    uint32_t ip = 0;
    const bool parsed = WireAddress::ParseIp(text.c_str(), &ip);
    if (parsed) {
        // The dotted form reads back to the same address.
        std::string dotted = WireAddress{ip, 0}.ToString();
        dotted.resize(dotted.size() - 2);  // ":0"
        uint32_t again = 0;
        FUZZ_CHECK(WireAddress::ParseIp(dotted.c_str(), &again) && again == ip);
    }
}

void CheckPort(const std::string& text) {
    uint16_t port = 7;
    const bool parsed = NetworkSettings::ParsePort(text.c_str(), &port);
    // strtoul also takes leading blanks and a sign; whatever it takes must be within range.
    const bool plain = !text.empty() && text.size() <= 5 && AllOf(text, '0', '9') &&
                       std::strtoul(text.c_str(), nullptr, 10) <= 65535;
    if (plain) {
        FUZZ_CHECK(parsed && port == std::strtoul(text.c_str(), nullptr, 10));
    }
    if (!parsed) {
        FUZZ_CHECK(port == 7);
    }
}

void CheckCountry(const std::string& text) {
    const std::string country = LocaleSource::CountryFromSetting(text);
    FUZZ_CHECK(country.empty() || (country.size() == 2 && AllOf(country, 'A', 'Z')));
}

void CheckLanguages(const std::string& text) {
    const std::vector<std::string> languages = LocaleSource::LanguagesFromSetting(text);
    std::set<std::string> seen;
    for (const std::string& language : languages) {
        FUZZ_CHECK(language.size() >= 2 && language.size() <= 3 && AllOf(language, 'a', 'z'));
        FUZZ_CHECK(seen.insert(language).second);
    }
    const std::string one = LocaleSource::LanguageOf(text);
    FUZZ_CHECK(one.empty() || (one.size() >= 2 && one.size() <= 3 && AllOf(one, 'a', 'z')));
}

void CheckPlayerAddress(const std::string& text) {
    // The address field of a player record holds 32 characters and need not be terminated.
    GGPOPlayer player{};
    std::memcpy(player.ip_address, text.data(), std::min(text.size(), sizeof player.ip_address));
    const uint64_t id = ggpo::ParsePlayerUserId(player);
    const std::string cut(player.ip_address, strnlen(player.ip_address, sizeof player.ip_address));
    FUZZ_CHECK(id == ggpo::ParseUserIdText(cut.c_str()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const char* text = reinterpret_cast<const char*>(data + 1);
    const std::string value(text, strnlen(text, size - 1));
    switch (static_cast<Setting>(data[0] % kSettings)) {
        case kUserId:
            CheckUserId(value);
            break;
        case kBindAddress:
            CheckBindAddress(value);
            break;
        case kPort:
            CheckPort(value);
            break;
        case kCountry:
            CheckCountry(value);
            break;
        case kLanguages:
            CheckLanguages(value);
            break;
        default:
            CheckPlayerAddress(value);
            break;
    }
    return 0;
}
