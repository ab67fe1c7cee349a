#include "system/File/FileIO.h"

#include "render/Renderer.h"
#include "system/GameState.h"
#include "system/ZOutput.h"

// TODO: resolve through the content directories once they exist.
FILE* fs_open(const char* path, const char* mode) {
    return fs_open_impl(path, mode);
}

FILE* fs_open_impl(const char* path, const char* mode) {
    FILE* file = std::fopen(path, mode);
    ZOutputFunc("FILE OPEN: %s [%p]\n", path, static_cast<void*>(file));
    return file;
}

size_t fread_(void* buffer, size_t size, size_t count, FILE* file) {
    Renderer* renderer = GameState::pRenderer;
    if (renderer != nullptr) {
        renderer->EnableLoadingAnimation();
    }
    const size_t read = std::fread(buffer, size, count, file);
    if (renderer != nullptr) {
        renderer->DisableLoadingAnimation();
    }
    return read;
}
