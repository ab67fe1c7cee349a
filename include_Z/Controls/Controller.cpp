#include "include_Z/Controls/Controller.h"

#include "include_Z/Character/ZInput.h"

bool Controller::GetZInput(InputManager* /*input*/, int /*player*/, ZInput& out) {
    out.Init();
    return true;
}

bool Controller::IsPlayerAssigned(int /*player*/) {
    return true;
}
bool Controller::ReAssignPlayer(int /*player*/) {
    return true;
}
bool Controller::IsRemoteMultiP2Mode() {
    return false;
}
