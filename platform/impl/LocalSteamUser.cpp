#include "platform/impl/LocalSteamUser.h"

#include "platform/impl/PlatformRuntime.h"

CSteamID LocalSteamUser::GetSteamID() {
    return mRuntime->Identity().SteamId();
}
