#pragma once
// The web service's address. Five environments each have a base address (scheme and host, no
// trailing "/"), read once from the environment: VANTORELLE_WEB (production, the one in use),
// VANTORELLE_WEB_LOCAL, VANTORELLE_WEB_DEV, VANTORELLE_WEB_QA, VANTORELLE_WEB_STAGING. Without
// them, production, dev, QA and staging are the platform service's web side on loopback
// (http://127.0.0.1:27961, what scripts/run.sh starts) and local is http://127.0.0.1:9000.
// GetUrl is the base address + "/v1", or the override while one is set. Main thread only.

#include <string>

enum BackendEnvironment : unsigned {
    BACKEND_LOCAL = 0,
    BACKEND_DEV = 1,
    BACKEND_QA = 2,
    BACKEND_STAGING = 3,
    BACKEND_PROD = 4,
};

class HttpUrlUtil final {
public:
    static constexpr const char* kApiVersion = "v1";
    static constexpr const char* kDefaultServiceUrl = "http://127.0.0.1:27961";
    static constexpr const char* kDefaultLocalUrl = "http://127.0.0.1:9000";

    // The environment's base address + "/v1"; a value above 4 gives the development address.
    static std::string BuildUrl(BackendEnvironment environment);
    static std::string GetUrl();
    static void SetOverrideEnvironment(BackendEnvironment environment);
    // Used exactly as given: no version piece is added.
    static void SetOverrideUrl(const std::string& url);
    static void ResetToDefaultEnvironment();
    // Reads the environment variables again and forgets the default address (tests).
    static void ReloadSettings();
    static std::string BaseAddress(BackendEnvironment environment);
};
