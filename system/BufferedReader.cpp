/*
 * Loads a text file once, in the constructor, and afterwards works from memory alone. ReadLine
 * walks a read position over the bytes, copies one line into a buffer inside the object and strips
 * comments there, so the next line overwrites the one returned before. SetPosition moves that same
 * position.
 */
#include "system/BufferedReader.h"

#include <cstdio>
#include <cstring>

#include "system/File.h"
#include "system/File/FileIO.h"

BufferedReader::BufferedReader() = default;

BufferedReader::BufferedReader(const std::string& path) {
    const int32_t size = File::GetSize(path);
    if (size <= 0) {
        return;
    }
    FILE* file = fs_open(path.c_str(), "rb");
    if (file == nullptr) {
        return;
    }
    mBytes.resize(static_cast<size_t>(size));
    // A file that shrank since its size was taken keeps only what was read.
    mBytes.resize(fread_(mBytes.data(), 1, mBytes.size(), file));
    std::fclose(file);
    mFileExists = !mBytes.empty();
}

bool BufferedReader::FileExists() const {
    return mFileExists;
}

int64_t BufferedReader::GetPosition() const {
    return mPosition;
}

void BufferedReader::SetPosition(int64_t offset) {
    if (offset >= 0) {
        mPosition = offset;
    }
}

const char* BufferedReader::ReadLine() {
    const int64_t size = static_cast<int64_t>(mBytes.size());
    if (size == 0) {
        return nullptr;
    }
    for (;;) {
        int length = 0;
        // Ends at a line break, at 1024 characters or at the end of the bytes. A position set past
        // the end copies nothing, so the result is null.
        while (length < kMaxLineLength && mPosition < size) {
            const char c = static_cast<char>(mBytes[static_cast<size_t>(mPosition++)]);
            mLine[length++] = c;
            if (c == '\n') {
                break;
            }
        }
        if (length == 0) {
            return nullptr;
        }
        mLine[length] = '\0';
        if (mLine[0] == '#') {
            continue;
        }
        // Cuts in place and takes the line break along: "speed 5 # fast" comes back as "speed 5 ".
        char* comment = std::strchr(mLine + 1, '#');
        if (comment != nullptr) {
            *comment = '\0';
        }
        return mLine;
    }
}
