#pragma once
// The user's secret for the platform service: random bytes created once in the user's folder
// ("platform-secret-<user id>", mode 0600) and read back on every start. The service binds the
// user id to it at first contact, so another program cannot take the id. Never logged or shown.
// Internal to the platform library.

#include <cstdint>
#include <string>

class PlatformSecret final {
public:
    // The secret of `user` under `dir`, creating it when missing; "" (with `*error`) when it can
    // be neither read nor created.
    static std::string LoadOrCreate(const std::string& dir, uint64_t user, std::string* error);
};
