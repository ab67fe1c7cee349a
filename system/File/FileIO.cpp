#include "system/File/FileIO.h"

// TODO: resolve through the content directories and bracket reads with the loading animation
// once the shell's VFS and renderer exist.
FILE* fs_open(const char* path, const char* mode) { return fs_open_impl(path, mode); }

FILE* fs_open_impl(const char* path, const char* mode) { return std::fopen(path, mode); }

size_t fread_(void* buffer, size_t size, size_t count, FILE* file) {
    return std::fread(buffer, size, count, file);
}
