#include <cstdlib>

#include "system/DataSignatures.h"
#include "system/MainLoop.h"
#include "system/PermissionMgr.h"

int main(int argc, char** argv) {
    // The build's public key and signatures exist only in the game executable, not in a library.
    thePermissionMgr.SetBuiltInSignatures(&BuiltInDataSignatures());
    RunGame(argc, argv);
    // The regular end runs no static destructors and no exit handlers.
    _Exit(0);
}
