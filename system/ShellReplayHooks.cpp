/*
 * Answers replay queries for a game that has not started: replays off, no folder, no log lines.
 * Get falls back to these when no driver answers are installed.
 */
#include "system/ShellReplayHooks.h"

namespace {

class NotStarted final : public ShellReplayHooks {};

NotStarted gNotStarted;

}  // namespace

bool ShellReplayHooks::AreReplaysEnabled() {
    return false;
}

std::string ShellReplayHooks::ReplaySaveFolder() {
    return std::string();
}

bool ShellReplayHooks::CreateReplaySaveFolder() {
    return false;
}

std::vector<std::string> ShellReplayHooks::GGPOLogLines() {
    return std::vector<std::string>();
}

ShellReplayHooks& ShellReplayHooks::Get() {
    return Seam<ShellReplayHooks>::Get(gNotStarted);
}
