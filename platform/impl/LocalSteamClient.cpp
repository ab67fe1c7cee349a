#include "platform/impl/LocalSteamClient.h"

#include "platform/impl/PlatformRuntime.h"

void LocalSteamClient::SetWarningMessageHook(SteamAPIWarningMessageHook_t hook) {
    mRuntime->SetWarningHook(hook);
}
