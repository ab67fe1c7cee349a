#pragma once
// The messages between the game's platform layer and the platform service. Each record names its
// fields once (`Fields`), which both WireWriter and WireReader walk. Requests go client to service
// and carry a request id; the answer carries the same id. Notices (lobby changes, chat, invites)
// carry request id 0. Sizes and counts are checked by the service against the limits in
// ServiceLimits, never trusted from the frame.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace msg {

// The protocol this build speaks; a hello with another is refused.
constexpr uint32_t kProtocol = 1;

enum Type : uint16_t {
    // client to service
    kHello = 1,
    kCreateLobby = 10,
    kJoinLobby = 11,
    kLeaveLobby = 12,
    kListLobbies = 13,
    kSetLobbyData = 14,
    kSetMemberData = 15,
    kSetLobbyLimit = 16,
    kSetLobbyType = 17,
    kSetLobbyJoinable = 18,
    kSendChat = 19,
    kInvite = 20,
    kRequestLobbyData = 21,
    kRequestUser = 30,
    kRequestAvatar = 31,
    kSetPlayedWith = 32,
    kGetStats = 40,
    kStoreStats = 41,
    kFindLeaderboard = 42,
    kUploadScore = 43,
    kDownloadScores = 44,
    // service to client
    kHelloResult = 100,
    kResult = 101,
    kLobbyEntered = 102,
    kLobbyList = 103,
    kLobbyNotice = 104,
    kChatNotice = 105,
    kInviteNotice = 106,
    kUserInfo = 107,
    kAvatar = 108,
    kStats = 109,
    kLeaderboard = 110,
    kScoreUploaded = 111,
    kScores = 112,
};

// Outcomes, numbered as the platform's result codes the callers compare with.
enum Result : int32_t {
    kOk = 1,
    kFail = 2,
    kNoConnection = 3,
    kBadSecret = 5,
    kInvalidParam = 8,
    kNotFound = 9,
    kAccessDenied = 15,
    kServiceUnavailable = 20,  // the service's database cannot be reached; try again later
    kLimitExceeded = 25,
};

struct Hello {
    uint32_t protocol = kProtocol;
    uint64_t user = 0;
    std::string secret;
    std::string name;
    uint16_t udpPort = 0;  // 0: the game takes no peer packets
    template <class V>
    void Fields(V& v) {
        v(protocol), v(user), v(secret), v(name), v(udpPort);
    }
};

struct HelloResult {
    int32_t result = kOk;
    uint64_t user = 0;
    template <class V>
    void Fields(V& v) {
        v(result), v(user);
    }
};

// The answer to a request that returns nothing but its outcome.
struct ResultReply {
    int32_t result = kOk;
    template <class V>
    void Fields(V& v) {
        v(result);
    }
};

struct LobbyRef {
    uint64_t lobby = 0;
    template <class V>
    void Fields(V& v) {
        v(lobby);
    }
};

struct CreateLobby {
    int32_t type = 0;
    int32_t maxMembers = 0;
    template <class V>
    void Fields(V& v) {
        v(type), v(maxMembers);
    }
};

struct StringFilter {
    std::string key;
    std::string value;
    int32_t comparison = 0;
    template <class V>
    void Fields(V& v) {
        v(key), v(value), v(comparison);
    }
};

struct NumberFilter {
    std::string key;
    int32_t value = 0;
    int32_t comparison = 0;
    template <class V>
    void Fields(V& v) {
        v(key), v(value), v(comparison);
    }
};

struct NearFilter {
    std::string key;
    int32_t value = 0;
    template <class V>
    void Fields(V& v) {
        v(key), v(value);
    }
};

struct ListLobbies {
    std::vector<StringFilter> strings;
    std::vector<NumberFilter> numbers;
    std::vector<NearFilter> near;
    int32_t slotsAvailable = 0;  // 0: any
    int32_t distance = 1;        // every distance passes: the service is one place
    int32_t maxResults = 50;
    template <class V>
    void Fields(V& v) {
        v(strings), v(numbers), v(near), v(slotsAvailable), v(distance), v(maxResults);
    }
};

struct SetData {
    uint64_t lobby = 0;
    std::string key;
    std::string value;  // empty: remove the key
    template <class V>
    void Fields(V& v) {
        v(lobby), v(key), v(value);
    }
};

struct SetLobbyValue {
    uint64_t lobby = 0;
    int32_t value = 0;
    template <class V>
    void Fields(V& v) {
        v(lobby), v(value);
    }
};

struct SendChat {
    uint64_t lobby = 0;
    std::string bytes;
    template <class V>
    void Fields(V& v) {
        v(lobby), v(bytes);
    }
};

struct UserRef {
    uint64_t user = 0;
    template <class V>
    void Fields(V& v) {
        v(user);
    }
};

struct Invite {
    uint64_t lobby = 0;
    uint64_t user = 0;
    template <class V>
    void Fields(V& v) {
        v(lobby), v(user);
    }
};

struct Member {
    uint64_t user = 0;
    std::string name;
    uint32_t ip = 0;  // IPv4, host order; 0 with the port when the member takes no peer packets
    uint16_t udpPort = 0;
    std::map<std::string, std::string> data;
    template <class V>
    void Fields(V& v) {
        v(user), v(name), v(ip), v(udpPort), v(data);
    }
};

// What a member sees of its lobby. In a list the members are left out (memberCount says how many).
struct Lobby {
    uint64_t lobby = 0;
    uint64_t owner = 0;
    int32_t type = 0;
    bool joinable = true;
    int32_t memberLimit = 0;
    int32_t memberCount = 0;
    std::map<std::string, std::string> data;
    std::vector<Member> members;
    template <class V>
    void Fields(V& v) {
        v(lobby), v(owner), v(type), v(joinable), v(memberLimit), v(memberCount), v(data),
            v(members);
    }
};

// The answer to create and join: the lobby as its new member sees it.
struct LobbyEntered {
    int32_t result = kOk;
    int32_t response = 1;  // the entry response: 1 success, else why not
    Lobby lobby;
    template <class V>
    void Fields(V& v) {
        v(result), v(response), v(lobby);
    }
};

struct LobbyList {
    int32_t result = kOk;
    std::vector<Lobby> lobbies;
    template <class V>
    void Fields(V& v) {
        v(result), v(lobbies);
    }
};

enum NoticeKind : int32_t {
    kNoticeData = 0,          // lobby data or settings changed (subject = the lobby)
    kNoticeMemberData = 1,    // a member's data changed (subject = the member)
    kNoticeMemberChange = 2,  // a member entered or left (subject; change = the state flags)
};

// Member state flags of a member change.
enum MemberChange : int32_t {
    kMemberEntered = 0x1,
    kMemberLeft = 0x2,
    kMemberDisconnected = 0x4,
};

struct LobbyNotice {
    int32_t kind = kNoticeData;
    uint64_t subject = 0;
    uint64_t changedBy = 0;
    int32_t change = 0;
    Lobby lobby;
    template <class V>
    void Fields(V& v) {
        v(kind), v(subject), v(changedBy), v(change), v(lobby);
    }
};

struct ChatNotice {
    uint64_t lobby = 0;
    uint64_t sender = 0;  // stamped by the service
    uint32_t index = 0;
    std::string bytes;
    template <class V>
    void Fields(V& v) {
        v(lobby), v(sender), v(index), v(bytes);
    }
};

struct InviteNotice {
    uint64_t lobby = 0;
    uint64_t from = 0;
    template <class V>
    void Fields(V& v) {
        v(lobby), v(from);
    }
};

struct UserInfo {
    int32_t result = kOk;
    uint64_t user = 0;
    std::string name;
    bool online = false;
    template <class V>
    void Fields(V& v) {
        v(result), v(user), v(name), v(online);
    }
};

struct Avatar {
    int32_t result = kOk;
    uint64_t user = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    std::string rgba;
    template <class V>
    void Fields(V& v) {
        v(result), v(user), v(width), v(height), v(rgba);
    }
};

struct Stat {
    std::string name;
    bool isFloat = false;
    int32_t intValue = 0;
    // A float travels as its bit pattern so both ends keep the same value.
    uint32_t floatBits = 0;
    template <class V>
    void Fields(V& v) {
        v(name), v(isFloat), v(intValue), v(floatBits);
    }
};

struct Achievement {
    std::string name;
    bool achieved = false;
    uint32_t unlockTime = 0;  // seconds since 1970, 0 when locked
    template <class V>
    void Fields(V& v) {
        v(name), v(achieved), v(unlockTime);
    }
};

struct Stats {
    int32_t result = kOk;
    uint64_t user = 0;
    std::vector<Stat> stats;
    std::vector<Achievement> achievements;
    template <class V>
    void Fields(V& v) {
        v(result), v(user), v(stats), v(achievements);
    }
};

struct FindLeaderboard {
    std::string name;
    bool create = false;
    int32_t sortMethod = 0;
    int32_t displayType = 0;
    template <class V>
    void Fields(V& v) {
        v(name), v(create), v(sortMethod), v(displayType);
    }
};

struct Leaderboard {
    int32_t result = kOk;
    uint64_t board = 0;  // 0: not found
    std::string name;
    int32_t sortMethod = 0;
    int32_t displayType = 0;
    int32_t entryCount = 0;
    template <class V>
    void Fields(V& v) {
        v(result), v(board), v(name), v(sortMethod), v(displayType), v(entryCount);
    }
};

struct UploadScore {
    uint64_t board = 0;
    int32_t method = 0;
    int32_t score = 0;
    std::vector<int32_t> details;
    template <class V>
    void Fields(V& v) {
        v(board), v(method), v(score), v(details);
    }
};

struct ScoreUploaded {
    int32_t result = kOk;
    uint64_t board = 0;
    int32_t score = 0;
    bool changed = false;
    int32_t rankNew = 0;
    int32_t rankPrevious = 0;
    template <class V>
    void Fields(V& v) {
        v(result), v(board), v(score), v(changed), v(rankNew), v(rankPrevious);
    }
};

struct DownloadScores {
    uint64_t board = 0;
    int32_t mode = 0;  // 0 global, 1 around the caller, 2 friends
    int32_t start = 0;
    int32_t end = 0;
    template <class V>
    void Fields(V& v) {
        v(board), v(mode), v(start), v(end);
    }
};

struct Entry {
    uint64_t user = 0;
    int32_t rank = 0;
    int32_t score = 0;
    std::vector<int32_t> details;
    template <class V>
    void Fields(V& v) {
        v(user), v(rank), v(score), v(details);
    }
};

struct Scores {
    int32_t result = kOk;
    uint64_t board = 0;
    std::vector<Entry> entries;
    template <class V>
    void Fields(V& v) {
        v(result), v(board), v(entries);
    }
};

}  // namespace msg
