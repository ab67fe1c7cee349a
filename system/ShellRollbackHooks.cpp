/*
 * Gives the rollback answers of a game without a session: requests do nothing, state queries say
 * false and frame queries say -1. NotStarted adds nothing to the base class, so the bodies here
 * are the fallback that Get passes to the seam.
 */
#include "system/ShellRollbackHooks.h"

namespace {

class NotStarted final : public ShellRollbackHooks {};

NotStarted gNotStarted;

}  // namespace

void ShellRollbackHooks::DeInitGGPO() {}
void ShellRollbackHooks::RequestGGPOShutdown() {}

bool ShellRollbackHooks::GGPOSyncTest() {
    return false;
}

bool ShellRollbackHooks::GGPOIsRollback() {
    return false;
}

bool ShellRollbackHooks::GGPODisconnected() {
    return false;
}

void ShellRollbackHooks::PrepareGGPOMatch() {}

bool ShellRollbackHooks::TakeGGPODebugError() {
    return false;
}

int ShellRollbackHooks::GGPOPreFightDiscoCounter() {
    return 0;
}

// Uses -1 because 0 could be taken for a session's first frame.
int ShellRollbackHooks::GGPOCurrentFrame() {
    return -1;
}

int ShellRollbackHooks::GGPOLastConfirmedFrame() {
    return -1;
}

void ShellRollbackHooks::StartGGPOLog(const char* /*firstLine*/) {}

void ShellRollbackHooks::AddGGPOLogLine(const char* /*line*/) {}

ShellRollbackHooks& ShellRollbackHooks::Get() {
    return Seam<ShellRollbackHooks>::Get(gNotStarted);
}
