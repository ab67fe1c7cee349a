#pragma once
// The shell's answers to the engine library (morvane/host.h): files open through the content
// directories (fs_open) and read through fread_, the renderer's loading animation runs around
// blocking reads while a renderer exists, and every entry of a package being mounted goes to
// GameState::FoundFileInPKG. GameState::Init installs it before anything is read; tests that
// stand in for start-up install it themselves. Main thread only.

#include <cstddef>
#include <cstdio>
#include <string>

#include "morvane/host.h"

class GameStateEngineHost final : public mv::host {
public:
    FILE* open_file(const char* path, const char* mode) override;
    size_t read_file(void* buffer, size_t size, size_t count, FILE* file) override;
    void begin_loading() override;
    void end_loading() override;
    void found_package_entry(const std::string& name, int size) override;

    // Installs the process's one shell host (again: nothing more); Uninstall puts back the host
    // installed before it.
    static void Install();
    static void Uninstall();
};
