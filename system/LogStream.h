#pragma once
// One run-log stream. The file opens on the first line written: an existing "vantorelle.log" in
// the working directory is copied to "vantorelle-prev.log" first, then "vantorelle.log" is written
// afresh. Each line is cut to 1023 characters, followed by a line break and flushed.
// Main thread only.

#include <cstdarg>
#include <fstream>
#include <string>

class LogStream final {
public:
    explicit LogStream(const std::string& name);

    void Log(const char* format, va_list args);
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    // True when the file is open; otherwise the whole first-line procedure is retried next time.
    bool OpenForFirstLine();

    std::string mName;
    std::ofstream mFile;
};
