#pragma once
// Whole game files kept in memory for the current match. This build loads in "infinite memory"
// mode: a file is read completely and at once when it is added, so there is never anything to
// wait for. Entries are keyed by mv::name, so paths that differ only in letter case are one
// entry. The bytes live until CloseFiles or the last copy of the object goes. Main thread only.

#include <cstddef>
#include <string>

#include <boost/shared_ptr.hpp>

class AsyncIO final {
public:
    AsyncIO();

    // Loads the game file unless an entry of that name exists; a file found nowhere is traced
    // and gets no entry.
    void AddAndPrepFile(const std::string& path);
    // The loaded bytes, or null when no entry has that name.
    const unsigned char* GetMemoryForFile(const std::string& path) const;
    // Copies the first `count` bytes of the loaded file; false (nothing copied) when there is no
    // entry or the file is shorter than `count`. `slot` is not used.
    bool Read(int slot, const std::string& path, void* destination, size_t count) const;
    void CloseFiles();
    bool WaitAll();
    void Update() {}
    static bool HasEntiretyOfFilesInMemory() { return true; }

    struct impl;

private:
    boost::shared_ptr<impl> mImpl;
};
