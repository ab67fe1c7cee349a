#pragma once
// The frame's mark that this player has just left the social lobby: set by the lobby screen when
// it leaves, read by the lobby's option screens and dialogs, which then close once. Process-wide,
// main thread only.

namespace LobbyLeftEdge {

bool Get();
void Set(bool left);

}  // namespace LobbyLeftEdge
