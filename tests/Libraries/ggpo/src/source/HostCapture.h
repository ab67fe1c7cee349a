#pragma once
// Stands in for the rollback library's host while a test runs: collects what it prints, serves
// a settable clock and a debug error number, and restores the real ones at scope end.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "Libraries/ggpo/src/source/GGPOHost.h"
#include "Libraries/ggpo/src/source/ggpo.h"

class HostCapture final {
public:
    HostCapture() {
        Now() = 0;
        ggpo::GGPOHost::SetConsole(&Collect, this);
        ggpo::GGPOHost::SetClock(&Clock);
        ggpo_set_debug_error_target(&debug_error);
    }
    ~HostCapture() {
        ggpo::GGPOHost::SetConsole(nullptr, nullptr);
        ggpo::GGPOHost::SetClock(nullptr);
        ggpo_set_debug_error_target(nullptr);
    }
    HostCapture(const HostCapture&) = delete;
    HostCapture& operator=(const HostCapture&) = delete;

    static uint32_t& Now() {
        static uint32_t now = 0;
        return now;
    }

    // The printed text split at line ends.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream stream(printed);
        for (std::string line; std::getline(stream, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    std::string printed;
    int debug_error = 0;

private:
    static void Collect(void* context, const char* text) {
        static_cast<HostCapture*>(context)->printed += text;
    }
    static uint32_t Clock() { return Now(); }
};
