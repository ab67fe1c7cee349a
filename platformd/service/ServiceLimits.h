#pragma once
// How much one client may ask of the service: sizes of what it stores, counts, and the rate of
// its requests. Defaults suit a community server; tests shrink them to reach the edges quickly.

#include <cstddef>
#include <cstdint>

struct ServiceLimits {
    size_t maxConnections = 4096;
    size_t maxNameBytes = 64;
    size_t maxLobbies = 10000;
    size_t maxLobbiesPerUser = 4;
    int32_t maxLobbyMembers = 64;
    size_t maxKeyBytes = 255;
    size_t maxValueBytes = 8192;
    size_t maxLobbyDataKeys = 64;
    size_t maxLobbyDataBytes = 16 * 1024;
    size_t maxMemberDataBytes = 4096;
    size_t maxChatBytes = 4096;
    int32_t maxListResults = 50;
    size_t maxStatsPerUser = 256;
    size_t maxStatNameBytes = 128;
    size_t maxLeaderboardNameBytes = 128;
    size_t maxScoreDetails = 64;
    size_t maxEventBytes = 16 * 1024;
    // A client that leaves this much unread output is dropped: it no longer keeps up.
    size_t maxQueuedOutputBytes = 8 * 1024 * 1024;
    // Requests: a bucket of `requestBurst` refilled with `requestsPerSecond`.
    double requestsPerSecond = 200.0;
    double requestBurst = 400.0;
};
