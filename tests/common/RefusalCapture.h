#pragma once
// Collects what the game's refusal log writes while it lives: counts start afresh, so each cause
// is written once more, and the lines land here instead of the run log. Header only and
// GoogleTest-free; one at a time.

#include <string>
#include <vector>

#include "platformd/log/RefusalLog.h"

class RefusalCapture final {
public:
    RefusalCapture() {
        Lines().clear();
        theRefusalLog.Reset();
        theRefusalLog.SetSink(&Take);
    }
    ~RefusalCapture() {
        theRefusalLog.SetSink(nullptr);
        theRefusalLog.Reset();
    }
    RefusalCapture(const RefusalCapture&) = delete;
    RefusalCapture& operator=(const RefusalCapture&) = delete;

    // Every line written so far, joined by line breaks.
    std::string Text() const {
        std::string all;
        for (const std::string& line : Lines()) {
            all += line + "\n";
        }
        return all;
    }
    size_t LineCount() const { return Lines().size(); }

private:
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Take(const char* line) { Lines().push_back(line); }
};
