#include "include_Z/Fighter/ScriptUIHost.h"

#include "morvane/poison_clock.h"

namespace {

ScriptUIHost* gHost = nullptr;

}  // namespace

void ScriptUIHost::Install(ScriptUIHost* host) {
    gHost = host;
}

ScriptUIHost* ScriptUIHost::Get() {
    return gHost;
}
