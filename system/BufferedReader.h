#pragma once
// Holds a whole small text file in memory and hands out its lines: a line keeps its line break,
// lines starting with '#' are skipped, a later '#' ends the line, and a line longer than 1024
// characters comes in pieces of 1024. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

class BufferedReader final {
public:
    static constexpr int kMaxLineLength = 1024;

    // Empty; FileExists() is false.
    BufferedReader();
    // Reads the whole file; FileExists() is false when it is missing, empty or unreadable.
    explicit BufferedReader(const std::string& path);

    bool FileExists() const;
    int64_t GetPosition() const;
    // Negative offsets are ignored.
    void SetPosition(int64_t offset);

    // The next line, or null at the end. Valid until the next ReadLine or the reader's end.
    const char* ReadLine();

private:
    char mLine[kMaxLineLength + 1] = {};
    std::vector<uint8_t> mBytes;
    int64_t mPosition = 0;
    bool mFileExists = false;
};
