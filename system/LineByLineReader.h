#pragma once
// Line reader over a whole game file: lines come without their line feed, without one carriage
// return before it, and cut at their first '#'. Empty lines come back as empty texts (callers
// skip them). Always held through a shared pointer; reads forwards only. Main thread only.

#include <cstddef>
#include <limits>
#include <memory>
#include <string>

struct line_by_line_reader final {
    static constexpr size_t kNoPosition = std::numeric_limits<size_t>::max();

    std::string mText;
    // Next unread character; kNoPosition once the last line was handed out.
    size_t mPosition = 0;
    std::string mLine;
};

// Loads the game file `name` (bound through ShellDataHooks::BindFile, GameState::bind_file in the
// game) whole; empty when not found.
std::shared_ptr<line_by_line_reader> new_line_by_line_reader(const std::string& name);
// The next line, or null at the end (or for a null reader). Valid until the next read_line on the
// same reader.
const char* read_line(const std::shared_ptr<line_by_line_reader>& reader);
