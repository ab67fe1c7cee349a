#pragma once
// The file interface the game gives the UI runtime. The runtime opens scene files with the access
// value 3, asks their size, reads them whole and closes them. Handles are the back end's own.

namespace Dodov {

enum AccessFlag : int {
    ACCESS_READ = 1,
    ACCESS_WRITE = 2,
};

enum SeekFlag : int {
    SEEK_FROM_START = 0,
    SEEK_FROM_CURRENT = 1,
    SEEK_FROM_END = 2,
};

class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    // Null when the file cannot be opened.
    virtual void* Open(const char* path, AccessFlag access) = 0;
    virtual void Close(void* handle) = 0;
    // Bytes actually read.
    virtual unsigned Read(void* handle, unsigned char* buffer, unsigned size) = 0;
    virtual unsigned Write(void* handle, unsigned char* buffer, unsigned size) = 0;
    virtual void Seek(void* handle, unsigned offset, SeekFlag origin) = 0;
    virtual unsigned Size(void* handle) = 0;
};

}  // namespace Dodov
