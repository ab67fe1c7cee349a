#pragma once
// Listens for the platform overlay opening or closing and tells the system helper, which answers
// IsSysUIOpen from it. One static instance lives beside theSystemHelper and stays registered for
// the whole run (registration works before the platform starts). Main thread only: the platform
// delivers the report inside SteamAPI_RunCallbacks.

#include "platform/SteamCallback.h"
#include "platform/SteamCallbackTypes.h"

class StupidGameOverlaySteamCallbackClass final {
public:
    StupidGameOverlaySteamCallbackClass();
    StupidGameOverlaySteamCallbackClass(const StupidGameOverlaySteamCallbackClass&) = delete;
    StupidGameOverlaySteamCallbackClass& operator=(const StupidGameOverlaySteamCallbackClass&) =
        delete;

    void OnSystemHelperSteamOverlayActive(GameOverlayActivated_t* event);
    bool IsRegistered() const { return mCallback.IsRegistered(); }

private:
    CCallback<StupidGameOverlaySteamCallbackClass, GameOverlayActivated_t> mCallback;
};
