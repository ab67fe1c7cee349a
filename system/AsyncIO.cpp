/*
 * Loads files whole into a map and serves later requests from those bytes. AddAndPrepFile does the
 * reading before it returns, so WaitAll has nothing to do. Copies of an AsyncIO share one map, so
 * CloseFiles on one empties it for the others too.
 */
#include "system/AsyncIO.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

#include <boost/make_shared.hpp>

#include "morvane/binary_reader.h"
#include "morvane/input_file.h"
#include "morvane/name.h"
#include "system/ShellDataHooks.h"
#include "system/ZOutput.h"

struct AsyncIO::impl {
    // Adding entries to a std::map does not move existing ones, so pointers from GetMemoryForFile
    // stay good while more files are loaded, until CloseFiles.
    std::map<mv::name, std::vector<unsigned char>> files;
};

AsyncIO::AsyncIO() : mImpl(boost::make_shared<impl>()) {}

void AsyncIO::AddAndPrepFile(const std::string& path) {
    const mv::name key(path);
    if (mImpl->files.count(key) != 0) {
        ZOutputFunc("ASyncIO: Have already loaded and prepped file %s, skipping...\n",
                    path.c_str());
        return;
    }
    ZOutputFunc("ASyncIO: Loading and prepping file %s\n", path.c_str());
    // Read through the package file system, so the bytes of a checked package come from the
    // handle it was checked on.
    const boost::shared_ptr<mv::input_file> file = ShellDataHooks::Get().BindFile(path);
    // A file of 4294967295 bytes is the largest accepted; one byte more counts as a failure.
    if (!file || file->size() > std::numeric_limits<uint32_t>::max()) {
        ZOutputFunc("...failure.  File not prepped.\n");
        return;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(file->size()));
    if (!bytes.empty()) {
        mv::read_bytes(*file->open_read(0), bytes.data(), bytes.size());
    }
    // The entry is made after the read, so a path that failed earlier can be added again.
    mImpl->files.emplace(key, std::move(bytes));
    ZOutputFunc("...success!  File prepped.\n");
}

const unsigned char* AsyncIO::GetMemoryForFile(const std::string& path) const {
    const auto found = mImpl->files.find(mv::name(path));
    return found == mImpl->files.end() ? nullptr : found->second.data();
}

bool AsyncIO::Read(int /*slot*/, const std::string& path, void* destination, size_t count) const {
    const auto found = mImpl->files.find(mv::name(path));
    if (found == mImpl->files.end() || count > found->second.size()) {
        return false;
    }
    // An empty file has an entry but its data pointer may be null, which memcpy must not be given
    // even for 0 bytes.
    if (count > 0) {
        std::memcpy(destination, found->second.data(), count);
    }
    return true;
}

void AsyncIO::CloseFiles() {
    ZOutputFunc("No reason to AsyncIO::Waitall with infinite memory!\n");
    mImpl->files.clear();
}

bool AsyncIO::WaitAll() {
    ZOutputFunc("No reason to AsyncIO::Waitall with infinite memory!\n");
    return true;
}
