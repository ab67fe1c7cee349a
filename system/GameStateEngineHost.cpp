#include "system/GameStateEngineHost.h"

#include <optional>

#include "render/Renderer.h"
#include "system/File/FileIO.h"
#include "system/GameState.h"
#include "system/GameStateFiles.h"
#include "ui/views/manager/Localizer.h"

namespace {

GameStateEngineHost gHost;
std::optional<mv::host::installation> gInstallation;

}  // namespace

FILE* GameStateEngineHost::open_file(const char* path, const char* mode) {
    return fs_open(path, mode);
}

size_t GameStateEngineHost::read_file(void* buffer, size_t size, size_t count, FILE* file) {
    return fread_(buffer, size, count, file);
}

void GameStateEngineHost::begin_loading() {
    if (GameState::pRenderer != nullptr) {
        // The screen is read on the first load after the 3D renderer exists; the number of
        // selectable characters is not known here, so the slide show is not limited.
        GameState::pRenderer->InitLoadingScreen(Localizer::GetLocale(), -1);
        GameState::pRenderer->EnableLoadingAnimation();
    }
}

void GameStateEngineHost::end_loading() {
    if (GameState::pRenderer != nullptr) {
        GameState::pRenderer->DisableLoadingAnimation();
    }
}

void GameStateEngineHost::found_package_entry(const std::string& name, int size) {
    GameState::FoundFileInPKG(name, size);
}

void GameStateEngineHost::Install() {
    if (!gInstallation) {
        gInstallation.emplace(&gHost);
    }
}

void GameStateEngineHost::Uninstall() {
    gInstallation.reset();
}
