#include <cstdlib>

#include "system/MainLoop.h"

int main(int argc, char** argv) {
    RunGame(argc, argv);
    // The regular end runs no static destructors and no exit handlers.
    _Exit(0);
}
