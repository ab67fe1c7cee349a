#pragma once
// The UI runtime's file back end in the game: serves scene files read-only from the game's file
// system (GameState::bind_file, reached through the shell's hooks), rooted at "temp/UI/Win/"
// inside the mounted data packages. A handle holds a reader at
// the file's start and the size recorded when it opened; reads continue where the last one
// stopped. Main thread only.

#include "ui/runtime/IFileSystem.h"

class DodovFileSystem final : public Dodov::IFileSystem {
public:
    DodovFileSystem() = default;
    ~DodovFileSystem() override = default;

    // Null when "temp/UI/Win/" + path names no file. The access flag is not looked at.
    void* Open(const char* path, Dodov::AccessFlag access) override;
    // Ignores null.
    void Close(void* handle) override;
    // Up to size bytes from where the last read stopped; the count read.
    unsigned Read(void* handle, unsigned char* buffer, unsigned size) override;
    // Read-only: writes nothing and returns 0.
    unsigned Write(void* handle, unsigned char* buffer, unsigned size) override;
    // Does nothing: reads always continue where the last one stopped.
    void Seek(void* handle, unsigned offset, Dodov::SeekFlag origin) override;
    // The size recorded at Open (files over 4 GiB report 0xFFFFFFFF).
    unsigned Size(void* handle) override;
};
