/*
 * Forwards each overlay report to theSystemHelper as a plain bool. The constructor binds the
 * handler to this object through the callback member.
 */
#include "system/StupidGameOverlaySteamCallbackClass.h"

#include "system/SystemHelper.h"

StupidGameOverlaySteamCallbackClass::StupidGameOverlaySteamCallbackClass()
    : mCallback(this, &StupidGameOverlaySteamCallbackClass::OnSystemHelperSteamOverlayActive) {}

void StupidGameOverlaySteamCallbackClass::OnSystemHelperSteamOverlayActive(
    GameOverlayActivated_t* event) {
    theSystemHelper.SetOverlayActive(event->active != 0);
}
