/*
 * Answers every shell hook with an inert default and routes Get to the installed object, or to a
 * static default object when there is none. Callers therefore need no null check on Get itself,
 * though the file and options hooks still return null by default.
 */
#include "system/ShellHooks.h"

#include <boost/shared_ptr.hpp>

#include "morvane/input_file.h"
#include "system/VideoModeInfo.h"

namespace {

// Overrides nothing, so the base class bodies are the default answers. An installed class likewise
// inherits them for each hook it leaves alone.
class NotStarted final : public ShellHooks {};

NotStarted gNotStarted;
ShellHooks* gInstalled = nullptr;

}  // namespace

boost::shared_ptr<mv::input_file> ShellHooks::BindFile(const std::string&) {
    return boost::shared_ptr<mv::input_file>();
}

OptionsContainer* ShellHooks::SceneGameOptions() {
    return nullptr;
}

bool ShellHooks::DoSavedataBUGHELP() {
    return false;
}

void ShellHooks::CopyImportantTextToClipboard(const char*) {}

bool ShellHooks::ResetKeys() {
    return false;
}

bool ShellHooks::InitializeVideoSettings() {
    return false;
}

bool ShellHooks::AllowLegacyJoystick() {
    return false;
}

bool ShellHooks::DisableHighDPI() {
    return false;
}

bool ShellHooks::IsSysUIOpen() {
    return false;
}

void ShellHooks::OnSetCursorMsg() {}

const VideoModeInfo& ShellHooks::CurrentVideoModeInfo() {
    // The hook returns a reference, so the default must outlive the call; a static local does.
    static const VideoModeInfo kNone;
    return kNone;
}

bool ShellHooks::WantBlindHelpSoundsFromSprites() {
    return false;
}

void ShellHooks::DeInitGGPO() {}

bool ShellHooks::HasVOPackage() {
    return false;
}

uint32_t ShellHooks::LargestMusicFileSize() {
    return 0;
}

bool ShellHooks::GGPOSyncTest() {
    return false;
}

bool ShellHooks::GGPODisconnected() {
    return false;
}

void ShellHooks::PrepareGGPOMatch() {}

bool ShellHooks::TakeGGPODebugError() {
    return false;
}

bool ShellHooks::GGPOIsRollback() {
    return false;
}

int ShellHooks::GGPOPreFightDiscoCounter() {
    return 0;
}

bool ShellHooks::JPCharacterVoicesExist() {
    return false;
}

bool ShellHooks::JPVoiceExistsForCharacter(const std::string& /*name*/) {
    return false;
}

void ShellHooks::SleepMilliseconds(int /*ms*/) {}

bool ShellHooks::EnableRollbackCamera() {
    return false;
}

bool ShellHooks::CopiesImportantTextToClipboard() {
    return false;
}

bool ShellHooks::EnableExtraSuperShadows() {
    return false;
}

bool ShellHooks::DisplayOnlinePerformanceBorder() {
    return false;
}

bool ShellHooks::AreReplaysEnabled() {
    return false;
}

std::string ShellHooks::ReplaySaveFolder() {
    return std::string();
}

bool ShellHooks::CreateReplaySaveFolder() {
    return false;
}

std::vector<std::string> ShellHooks::GGPOLogLines() {
    return std::vector<std::string>();
}

int ShellHooks::GGPOCurrentFrame() {
    // Answers -1 where the other integer hooks answer 0, so that having no session cannot be
    // mistaken for frame 0.
    return -1;
}

int ShellHooks::GGPOLastConfirmedFrame() {
    return -1;
}

void ShellHooks::StartGGPOLog(const char* /*firstLine*/) {}

void ShellHooks::Install(ShellHooks* installed) {
    // Replaces the pointer without remembering the previous one, so installations do not nest as
    // they do with Seam. Whoever installed an object must install null or another object before
    // destroying it, or Get would return a dangling reference.
    gInstalled = installed;
}

ShellHooks& ShellHooks::Get() {
    return gInstalled != nullptr ? *gInstalled : gNotStarted;
}
