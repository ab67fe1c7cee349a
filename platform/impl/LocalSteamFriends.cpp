#include "platform/impl/LocalSteamFriends.h"

#include "platform/impl/PlatformRuntime.h"

const char* LocalSteamFriends::GetPersonaName() {
    return mRuntime->Identity().PersonaName().c_str();
}
