#include "include_Z/Fighter/AIControllerHost.h"

#include "morvane/poison_clock.h"

namespace {
AIControllerHost* gHost = nullptr;
}

void AIControllerHost::Install(AIControllerHost* host) {
    gHost = host;
}

AIControllerHost* AIControllerHost::Get() {
    return gHost;
}
