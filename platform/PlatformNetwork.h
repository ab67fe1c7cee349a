#pragma once
// The networking interface's accessor and where its users are: this process binds one UDP socket
// (VANTORELLE_NET_BIND, default 127.0.0.1; VANTORELLE_NET_PORT, default any free port) and
// reaches a user only at the IPv4 address and port registered for that user's 64-bit id (by the
// direct-connection settings, a lobby or a test). Registrations survive SteamAPI_Shutdown and
// SteamAPI_Init. Main thread only.

#include "platform/ISteamNetworking.h"
#include "platform/SteamTypes.h"
#include "platform/steam_api.h"

inline ISteamNetworking* SteamNetworking() {
    return static_cast<ISteamNetworking*>(SteamInternal_FindOrCreateUserInterface(
        SteamAPI_GetHSteamUser(), STEAMNETWORKING_INTERFACE_VERSION));
}

// Where the socket binds ("a.b.c.d", port 0 = any); takes effect when the socket is next opened
// (at the first networking call after SteamAPI_Init). False for an address that is not IPv4 text.
bool SteamNetworking_SetLocalAddress(const char* bindIp, uint16_t port);
// Makes `user` reachable at `ip`:`port`; datagrams are accepted only from registered addresses
// and only when they name the user registered there. False for a zero id or port, or an address
// that is not IPv4 text.
bool SteamNetworking_RegisterPeer(uint64 user, const char* ip, uint16_t port);
// The port the socket is bound to, opening it if needed; 0 when networking is not available.
uint16_t SteamNetworking_GetLocalPort();
