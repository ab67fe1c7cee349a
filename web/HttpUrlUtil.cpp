/*
 * Builds the service address from a lazily filled table and lets one override string take its
 * place. The first call that needs a base address reads all five variables, and later changes to
 * them go unnoticed until ReloadSettings. GetUrl prefers the override, then a cached production
 * address. The override is stored as finished text, so ReloadSettings neither clears nor rebuilds
 * it.
 */
#include "web/HttpUrlUtil.h"

#include <cstdlib>

namespace {

struct Addresses {
    std::string base[5];
    bool loaded = false;
};

Addresses gAddresses;
std::string gBaseUrl;
std::string gOverrideUrl;

std::string FromEnvironment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset.
    std::string text = value != nullptr && value[0] != '\0' ? value : fallback;
    // BuildUrl adds its own "/", so a trailing one here would double it; the empty check comes
    // first because back() needs a character.
    while (!text.empty() && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

const Addresses& Loaded() {
    if (!gAddresses.loaded) {
        gAddresses.base[BACKEND_LOCAL] =
            FromEnvironment("VANTORELLE_WEB_LOCAL", HttpUrlUtil::kDefaultLocalUrl);
        gAddresses.base[BACKEND_DEV] =
            FromEnvironment("VANTORELLE_WEB_DEV", HttpUrlUtil::kDefaultServiceUrl);
        gAddresses.base[BACKEND_QA] =
            FromEnvironment("VANTORELLE_WEB_QA", HttpUrlUtil::kDefaultServiceUrl);
        gAddresses.base[BACKEND_STAGING] =
            FromEnvironment("VANTORELLE_WEB_STAGING", HttpUrlUtil::kDefaultServiceUrl);
        gAddresses.base[BACKEND_PROD] =
            FromEnvironment("VANTORELLE_WEB", HttpUrlUtil::kDefaultServiceUrl);
        gAddresses.loaded = true;
    }
    return gAddresses;
}

}  // namespace

std::string HttpUrlUtil::BaseAddress(BackendEnvironment environment) {
    // The table has five entries, so 7 must not reach it as an index; it becomes 1.
    const unsigned index = environment > BACKEND_PROD ? BACKEND_DEV : environment;
    return Loaded().base[index];
}

std::string HttpUrlUtil::BuildUrl(BackendEnvironment environment) {
    return BaseAddress(environment) + "/" + kApiVersion;
}

std::string HttpUrlUtil::GetUrl() {
    if (!gOverrideUrl.empty()) {
        return gOverrideUrl;
    }
    if (gBaseUrl.empty()) {
        gBaseUrl = BuildUrl(BACKEND_PROD);
    }
    return gBaseUrl;
}

void HttpUrlUtil::SetOverrideEnvironment(BackendEnvironment environment) {
    gOverrideUrl = BuildUrl(environment);
}

void HttpUrlUtil::SetOverrideUrl(const std::string& url) {
    gOverrideUrl = url;
}

void HttpUrlUtil::ResetToDefaultEnvironment() {
    gOverrideUrl.clear();
}

void HttpUrlUtil::ReloadSettings() {
    gAddresses.loaded = false;
    gBaseUrl.clear();
}
