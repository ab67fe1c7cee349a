#pragma once
// How much one client may ask of the service: sizes of what it stores, counts, time-outs, and the
// rate of its requests. Defaults suit a community server open to anyone; tests shrink them to
// reach the edges quickly. Every limit is a setting: `platformd --limit KEY=VALUE`, KEY as the
// Fields list below names it (README, "Settings"). A refusal is answered with a result code and
// logged once per cause.

#include <cstddef>
#include <cstdint>
#include <string>

struct ServiceLimits {
    // All connections at once; the service keeps it below its open-file limit.
    size_t maxConnections = 4096;
    // Connections from one address (a LAN party behind one router shares one).
    size_t maxConnectionsPerAddress = 64;
    // A connection that has not signed in by then is closed. The game greets on its first
    // callback run after connecting, which a long load at start-up can hold back a while.
    int64_t signInTimeoutMs = 30000;
    // A frame begun must be whole by then (a frame sent a byte at a time keeps nobody waiting).
    int64_t frameTimeoutMs = 10000;
    // A signed-in connection in no lobby that sends nothing for this long is closed.
    int64_t idleTimeoutMs = 600000;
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
    // Stored stats and achievements of one user, all messages together.
    size_t maxStatsPerUser = 256;
    size_t maxAchievementsPerUser = 256;
    size_t maxStatNameBytes = 128;
    size_t maxLeaderboardNameBytes = 128;
    // Leaderboards one user may create, and all leaderboards.
    size_t maxLeaderboardsPerUser = 16;
    size_t maxLeaderboards = 1000;
    // "Played-with" rows one user keeps (the oldest gives way); only to users the service knows.
    size_t maxPlayedWithPerUser = 500;
    size_t maxScoreDetails = 64;
    size_t maxEventBytes = 16 * 1024;
    // New user ids one address may bind, per minute.
    double newUsersPerAddressPerMinute = 10.0;
    // Sign-in attempts (right or wrong), per minute, for one id and for one address; the bucket
    // holds one minute's worth.
    double signInsPerUserPerMinute = 10.0;
    double signInsPerAddressPerMinute = 60.0;
    // A client that leaves this much unread output is dropped: it no longer keeps up.
    size_t maxQueuedOutputBytes = 8 * 1024 * 1024;
    // Requests: a bucket of `requestBurst` refilled with `requestsPerSecond`.
    double requestsPerSecond = 200.0;
    double requestBurst = 400.0;
    // Writes gathered into one transaction (one disk flush) at most.
    size_t maxWritesPerCommit = 512;

    // Every setting once, with its key; `v(key, &field)` for each.
    template <class V>
    void Fields(V& v) {
        v("connections", &maxConnections);
        v("connections-per-address", &maxConnectionsPerAddress);
        v("sign-in-timeout-ms", &signInTimeoutMs);
        v("frame-timeout-ms", &frameTimeoutMs);
        v("idle-timeout-ms", &idleTimeoutMs);
        v("name-bytes", &maxNameBytes);
        v("lobbies", &maxLobbies);
        v("lobbies-per-user", &maxLobbiesPerUser);
        v("lobby-members", &maxLobbyMembers);
        v("key-bytes", &maxKeyBytes);
        v("value-bytes", &maxValueBytes);
        v("lobby-data-keys", &maxLobbyDataKeys);
        v("lobby-data-bytes", &maxLobbyDataBytes);
        v("member-data-bytes", &maxMemberDataBytes);
        v("chat-bytes", &maxChatBytes);
        v("list-results", &maxListResults);
        v("stats-per-user", &maxStatsPerUser);
        v("achievements-per-user", &maxAchievementsPerUser);
        v("stat-name-bytes", &maxStatNameBytes);
        v("leaderboard-name-bytes", &maxLeaderboardNameBytes);
        v("leaderboards-per-user", &maxLeaderboardsPerUser);
        v("leaderboards", &maxLeaderboards);
        v("played-with-per-user", &maxPlayedWithPerUser);
        v("score-details", &maxScoreDetails);
        v("event-bytes", &maxEventBytes);
        v("new-users-per-address-per-minute", &newUsersPerAddressPerMinute);
        v("sign-ins-per-user-per-minute", &signInsPerUserPerMinute);
        v("sign-ins-per-address-per-minute", &signInsPerAddressPerMinute);
        v("queued-output-bytes", &maxQueuedOutputBytes);
        v("requests-per-second", &requestsPerSecond);
        v("request-burst", &requestBurst);
        v("writes-per-commit", &maxWritesPerCommit);
    }

    // Sets one limit from "KEY=VALUE"; false (with `*error`) for an unknown key or a value that is
    // not a non-negative number of the field's kind.
    bool Set(const std::string& assignment, std::string* error);
    // "KEY (default VALUE)" lines for --help.
    static std::string Describe();
};
