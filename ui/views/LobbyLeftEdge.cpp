/*
 * Keeps one flag that starts false; reading it does not clear it.
 */
#include "ui/views/LobbyLeftEdge.h"

namespace LobbyLeftEdge {

namespace {
bool sLeft = false;
}  // namespace

bool Get() {
    return sLeft;
}

void Set(bool left) {
    sLeft = left;
}

}  // namespace LobbyLeftEdge
