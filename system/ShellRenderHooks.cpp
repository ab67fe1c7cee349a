/*
 * Supplies the render hooks' inert answers, including a static empty video mode that stays valid
 * after the call, and uses them whenever the seam has nothing installed.
 */
#include "system/ShellRenderHooks.h"

#include "system/VideoModeInfo.h"

namespace {

class NotStarted final : public ShellRenderHooks {};

NotStarted gNotStarted;

}  // namespace

bool ShellRenderHooks::DisableHighDPI() {
    return false;
}

void ShellRenderHooks::OnSetCursorMsg() {}

const VideoModeInfo& ShellRenderHooks::CurrentVideoModeInfo() {
    static const VideoModeInfo kNone;
    return kNone;
}

ShellRenderHooks& ShellRenderHooks::Get() {
    return Seam<ShellRenderHooks>::Get(gNotStarted);
}
