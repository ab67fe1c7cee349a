#pragma once
// The game's hooks for opening and reading files on disk. Every stdio open of the game and of the
// engine library goes through fs_open, every read of file data through fread_.

#include <cstddef>
#include <cstdio>

// Opens `path` resolved against the content directories; null when it cannot be opened.
FILE* fs_open(const char* path, const char* mode);
// Plain stdio open of `path`, without the content-directory lookup; null on failure.
FILE* fs_open_impl(const char* path, const char* mode);
// fread, bracketed by the renderer's loading-animation calls when a renderer exists.
size_t fread_(void* buffer, size_t size, size_t count, FILE* file);
