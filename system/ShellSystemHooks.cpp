/*
 * Answers the shell utilities before start-up with switches off, no overlay open and clipboard
 * text dropped.
 */
#include "system/ShellSystemHooks.h"

namespace {

class NotStarted final : public ShellSystemHooks {};

NotStarted gNotStarted;

}  // namespace

bool ShellSystemHooks::DoSavedataBUGHELP() {
    return false;
}

void ShellSystemHooks::CopyImportantTextToClipboard(const char*) {}

// Here, as in InitializeVideoSettings, false stands for a save that did not succeed.
bool ShellSystemHooks::ResetKeys() {
    return false;
}

bool ShellSystemHooks::InitializeVideoSettings() {
    return false;
}

bool ShellSystemHooks::AllowLegacyJoystick() {
    return false;
}

bool ShellSystemHooks::IsSysUIOpen() {
    return false;
}

ShellSystemHooks& ShellSystemHooks::Get() {
    return Seam<ShellSystemHooks>::Get(gNotStarted);
}
