/*
 * Opens UI files through the shell's file hook and reads them in sequence. Open packs the file,
 * its reader and its size into a heap object whose address is the handle; Read and Size cast it
 * back, and Close destroys it, so a handle must not be used after that.
 */
#include "ui/runtime/DodovFileSystem.h"

#include <cstdint>
#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>

#include "morvane/binary_reader.h"
#include "morvane/input_file.h"
#include "system/ShellDataHooks.h"

namespace {

struct OpenFile {
    // The file stays held with its reader: a reader need not keep what it reads alive.
    boost::shared_ptr<mv::input_file> file;
    boost::shared_ptr<mv::binary_reader> reader;
    uint64_t size;
};

}  // namespace

void* DodovFileSystem::Open(const char* path, Dodov::AccessFlag) {
    if (path == nullptr) {
        return nullptr;
    }
    const boost::shared_ptr<mv::input_file> file =
        ShellDataHooks::Get().BindFile(std::string("temp/UI/Win/") + path);
    if (!file) {
        return nullptr;
    }
    auto handle = std::make_unique<OpenFile>();
    handle->file = file;
    handle->reader = file->open_read(0);
    handle->size = file->size();
    // Returning here lets the unique_ptr free the half-built handle.
    if (!handle->reader) {
        return nullptr;
    }
    return handle.release();  // Close takes it back
}

void DodovFileSystem::Close(void* handle) {
    // The unique_ptr deletes the handle at the end of the scope and does nothing for null.
    std::unique_ptr<OpenFile> owned(static_cast<OpenFile*>(handle));
}

unsigned DodovFileSystem::Read(void* handle, unsigned char* buffer, unsigned size) {
    if (handle == nullptr || buffer == nullptr) {
        return 0;
    }
    return static_cast<unsigned>(static_cast<OpenFile*>(handle)->reader->read(buffer, size));
}

unsigned DodovFileSystem::Write(void*, unsigned char*, unsigned) {
    return 0;
}

void DodovFileSystem::Seek(void*, unsigned, Dodov::SeekFlag) {}

unsigned DodovFileSystem::Size(void* handle) {
    if (handle == nullptr) {
        return 0;
    }
    const uint64_t size = static_cast<OpenFile*>(handle)->size;
    // Clamped because a plain cast would wrap: a file of exactly 4 GiB would report 0.
    return size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned>(size);
}
