#pragma once
// Hides the X and Wayland displays for the object's lifetime, so that error boxes fail quietly
// instead of waiting for a click (the test command runs everything under Xvfb).

#include <cstdlib>
#include <optional>
#include <string>

class NoDisplay final {
public:
    NoDisplay() : mX(Take("DISPLAY")), mWayland(Take("WAYLAND_DISPLAY")) {}
    ~NoDisplay() {
        Restore("DISPLAY", mX);
        Restore("WAYLAND_DISPLAY", mWayland);
    }
    NoDisplay(const NoDisplay&) = delete;
    NoDisplay& operator=(const NoDisplay&) = delete;

private:
    static std::optional<std::string> Take(const char* name) {
        const char* value = std::getenv(name);
        std::optional<std::string> saved;
        if (value != nullptr) {
            saved = value;
        }
        unsetenv(name);
        return saved;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        }
    }

    std::optional<std::string> mX;
    std::optional<std::string> mWayland;
};
