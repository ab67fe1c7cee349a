#include "platformd/service/PlatformService.h"

#include <chrono>
#include <ctime>
#include <map>
#include <set>
#include <unordered_map>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>

#include "platformd/service/AvatarMaker.h"
#include "platformd/service/HttpSession.h"
#include "platformd/service/LobbyRegistry.h"
#include "platformd/service/RateLimiter.h"
#include "platformd/service/SecretHash.h"
#include "platformd/service/ServiceSession.h"
#include "platformd/service/Storage.h"
#include "platformd/service/WebRoutes.h"
#include "platformd/wire/Frame.h"
#include "platformd/wire/Messages.h"

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// A user id the service accepts: an individual account (type 1) of a known universe, instance 1,
// with a non-zero account number.
bool IsUserId(uint64_t id) {
    const uint32_t account = static_cast<uint32_t>(id);
    const uint32_t instance = static_cast<uint32_t>(id >> 32) & 0xFFFFFu;
    const uint32_t type = static_cast<uint32_t>(id >> 52) & 0xFu;
    const uint32_t universe = static_cast<uint32_t>(id >> 56);
    return account != 0 && instance == 1 && type == 1 && universe >= 1 && universe <= 4;
}

// Cuts a name to `limit` bytes without splitting a UTF-8 sequence, and drops control characters
// so a name cannot break a log line or a screen.
std::string CleanName(const std::string& name, size_t limit) {
    std::string clean;
    for (char c : name) {
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            clean += c;
        }
    }
    if (clean.size() > limit) {
        size_t cut = limit;
        while (cut > 0 && (static_cast<unsigned char>(clean[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        clean.resize(cut);
    }
    return clean.empty() ? "Player" : clean;
}

int64_t Now() {
    return static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

class PlatformService::Impl final {
public:
    Impl(Options options, std::unique_ptr<Storage> storage)
        : mOptions(std::move(options)),
          mStorage(std::move(storage)),
          mLobbies(mOptions.limits),
          mAcceptor(mIo),
          mHttpAcceptor(mIo),
          mWeb(mOptions.newsDir, mStorage.get(), mOptions.limits.maxEventBytes) {
        if (!mOptions.clockMs) {
            mOptions.clockMs = [] {
                return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                std::chrono::steady_clock::now().time_since_epoch())
                                                .count());
            };
        }
    }

    bool Start(std::string* error) {
        if (!Listen(&mAcceptor, mOptions.listenAddress, mOptions.port, error)) {
            return false;
        }
        if (mOptions.httpPort >= 0) {
            if (mOptions.httpPort > 65535 ||
                !Listen(&mHttpAcceptor, mOptions.httpAddress,
                        static_cast<uint16_t>(mOptions.httpPort), error)) {
                boost::system::error_code ignored;
                mAcceptor.close(ignored);
                return false;
            }
            AcceptHttp();
        }
        Accept();
        return true;
    }

    static bool Listen(tcp::acceptor* acceptor, const std::string& host, uint16_t port,
                       std::string* error) {
        boost::system::error_code code;
        const auto address = asio::ip::make_address(host, code);
        if (code) {
            *error = "not an address: " + host;
            return false;
        }
        const tcp::endpoint endpoint(address, port);
        acceptor->open(endpoint.protocol(), code);
        if (!code) {
            acceptor->set_option(tcp::acceptor::reuse_address(true), code);
            acceptor->bind(endpoint, code);
        }
        if (!code) {
            acceptor->listen(asio::socket_base::max_listen_connections, code);
        }
        if (code) {
            *error =
                "cannot listen on " + host + ":" + std::to_string(port) + ": " + code.message();
            return false;
        }
        return true;
    }

    void Run() {
        mIo.restart();
        mIo.run();
    }

    void Stop() {
        asio::post(mIo, [this] {
            boost::system::error_code ignored;
            mAcceptor.close(ignored);
            mHttpAcceptor.close(ignored);
            const auto pages = mHttpSessions;
            for (const auto& page : pages) {
                page->Close();
            }
            // Copied: closing a session removes it from the set.
            const auto sessions = mSessions;
            for (const auto& session : sessions) {
                session->Close(false);
            }
            mIo.stop();
        });
    }

    uint16_t Port() const { return mAcceptor.is_open() ? mAcceptor.local_endpoint().port() : 0; }
    uint16_t HttpPort() const {
        return mHttpAcceptor.is_open() ? mHttpAcceptor.local_endpoint().port() : 0;
    }
    size_t ConnectionCount() const { return mSessions.size(); }
    size_t LobbyCount() const { return mLobbies.Count(); }
    size_t ClosedForMalformed() const { return mMalformed; }

private:
    void AcceptHttp() {
        mHttpAcceptor.async_accept([this](const boost::system::error_code& error,
                                          tcp::socket socket) {
            if (error == asio::error::operation_aborted || !mHttpAcceptor.is_open()) {
                return;
            }
            if (!error && mHttpSessions.size() < mOptions.limits.maxConnections) {
                auto session = std::make_shared<HttpSession>(
                    std::move(socket), mOptions.limits.maxEventBytes,
                    [this](const std::string& method, const std::string& target,
                           const std::string& body) { return mWeb.Answer(method, target, body); },
                    [this](HttpSession* closed) {
                        for (auto it = mHttpSessions.begin(); it != mHttpSessions.end(); ++it) {
                            if (it->get() == closed) {
                                mHttpSessions.erase(it);
                                break;
                            }
                        }
                    });
                mHttpSessions.insert(session);
                session->Start();
            }
            AcceptHttp();
        });
    }

    void Accept() {
        mAcceptor.async_accept([this](const boost::system::error_code& error, tcp::socket socket) {
            if (error == asio::error::operation_aborted || !mAcceptor.is_open()) {
                return;
            }
            if (!error && mSessions.size() < mOptions.limits.maxConnections) {
                auto session = std::make_shared<ServiceSession>(
                    std::move(socket), mOptions.limits.maxQueuedOutputBytes,
                    [this](ServiceSession* s, const std::vector<uint8_t>& body) {
                        return Handle(s, body);
                    },
                    [this](ServiceSession* s, bool malformed) { OnClosed(s, malformed); });
                mSessions.insert(session);
                mLimiters.emplace(session.get(), RateLimiter(mOptions.limits.requestsPerSecond,
                                                             mOptions.limits.requestBurst));
                session->Start();
            }
            Accept();
        });
    }

    void OnClosed(ServiceSession* session, bool malformed) {
        if (malformed) {
            ++mMalformed;
        }
        const uint64_t user = session->user;
        if (user != 0) {
            const auto found = mUsers.find(user);
            if (found != mUsers.end() && found->second == session) {
                mUsers.erase(found);
                for (uint64_t lobby : mLobbies.LobbiesOf(user)) {
                    LeaveLobby(lobby, user, msg::kMemberDisconnected | msg::kMemberLeft);
                }
            }
        }
        mLimiters.erase(session);
        for (auto it = mSessions.begin(); it != mSessions.end(); ++it) {
            if (it->get() == session) {
                mSessions.erase(it);
                break;
            }
        }
    }

    template <class Message>
    void Send(ServiceSession* session, uint16_t type, uint32_t request, const Message& message) {
        session->Send(frame::Encode(type, request, message));
    }

    void Reply(ServiceSession* session, uint32_t request, int32_t result) {
        Send(session, msg::kResult, request, msg::ResultReply{result});
    }

    ServiceSession* SessionOf(uint64_t user) const {
        const auto found = mUsers.find(user);
        return found == mUsers.end() ? nullptr : found->second;
    }

    std::string NameOf(uint64_t user) {
        const auto found = mNames.find(user);
        if (found != mNames.end()) {
            return found->second;
        }
        std::string name;
        if (!mStorage->UserName(user, &name)) {
            name.clear();
        }
        return name;
    }

    msg::Lobby Snapshot(const LobbyRegistry::LobbyState& state, bool withMembers) {
        msg::Lobby lobby;
        lobby.lobby = state.id;
        lobby.owner = state.owner;
        lobby.type = state.type;
        lobby.joinable = state.joinable;
        lobby.memberLimit = state.limit;
        lobby.memberCount = static_cast<int32_t>(state.members.size());
        lobby.data = state.data;
        if (withMembers) {
            for (const LobbyRegistry::MemberState& member : state.members) {
                msg::Member entry;
                entry.user = member.user;
                entry.name = NameOf(member.user);
                if (const ServiceSession* session = SessionOf(member.user)) {
                    if (session->udpPort != 0) {
                        entry.ip = session->peerIp;
                        entry.udpPort = session->udpPort;
                    }
                }
                entry.data = member.data;
                lobby.members.push_back(std::move(entry));
            }
        }
        return lobby;
    }

    // Tells the lobby's members (but `skip`) what changed, each with the lobby as it is now.
    void Notify(uint64_t lobbyId, int32_t kind, uint64_t subject, uint64_t changedBy,
                int32_t change, uint64_t skip = 0) {
        const LobbyRegistry::LobbyState* state = mLobbies.Find(lobbyId);
        if (state == nullptr) {
            return;
        }
        msg::LobbyNotice notice{kind, subject, changedBy, change, Snapshot(*state, true)};
        const std::vector<uint8_t> bytes = frame::Encode(msg::kLobbyNotice, 0, notice);
        for (const LobbyRegistry::MemberState& member : state->members) {
            if (member.user == skip) {
                continue;
            }
            if (ServiceSession* session = SessionOf(member.user)) {
                session->Send(bytes);
            }
        }
    }

    void LeaveLobby(uint64_t lobby, uint64_t user, int32_t change) {
        bool removed = false;
        if (mLobbies.Leave(lobby, user, &removed) && !removed) {
            Notify(lobby, msg::kNoticeMemberChange, user, user, change);
        }
    }

    bool Handle(ServiceSession* session, const std::vector<uint8_t>& body) {
        WireReader reader(body.data(), body.size());
        frame::Header header;
        if (!frame::ReadHeader(&reader, &header)) {
            return false;
        }
        if (session->user == 0) {
            return header.type == msg::kHello && HandleHello(session, header.request, &reader);
        }
        const auto limiter = mLimiters.find(session);
        if (limiter != mLimiters.end() && !limiter->second.Take(mOptions.clockMs())) {
            Reply(session, header.request, msg::kLimitExceeded);
            return true;
        }
        return Dispatch(session, header, &reader);
    }

    bool HandleHello(ServiceSession* session, uint32_t request, WireReader* reader) {
        msg::Hello hello;
        if (!frame::DecodeBody(reader, &hello)) {
            return false;
        }
        msg::HelloResult result{msg::kOk, hello.user};
        Storage::Bind bind = Storage::Bind::kRefused;
        const std::string name = CleanName(hello.name, mOptions.limits.maxNameBytes);
        if (hello.protocol != msg::kProtocol || !IsUserId(hello.user) || hello.secret.size() < 16 ||
            hello.secret.size() > 256) {
            result.result = msg::kInvalidParam;
        } else if (!mStorage->BindUser(hello.user, SecretHash(hello.secret), name, Now(), &bind)) {
            result.result = msg::kFail;
        } else if (bind == Storage::Bind::kRefused) {
            result.result = msg::kBadSecret;
        }
        if (result.result != msg::kOk) {
            Send(session, msg::kHelloResult, request, result);
            return true;  // the client may try again; nothing else is served until it succeeds
        }
        if (ServiceSession* old = SessionOf(hello.user)) {
            // The same user connecting again (a restarted game) replaces its old connection.
            old->Close(false);
        }
        session->user = hello.user;
        session->udpPort = hello.udpPort;
        mUsers[hello.user] = session;
        mNames[hello.user] = name;
        Send(session, msg::kHelloResult, request, result);
        return true;
    }

    template <class Message>
    static bool Decode(WireReader* reader, Message* message) {
        return frame::DecodeBody(reader, message);
    }

    bool Dispatch(ServiceSession* session, const frame::Header& header, WireReader* reader) {
        const uint64_t user = session->user;
        const uint32_t request = header.request;
        switch (header.type) {
            case msg::kCreateLobby: {
                msg::CreateLobby create;
                if (!Decode(reader, &create)) {
                    return false;
                }
                msg::LobbyEntered entered;
                const LobbyRegistry::LobbyState* state =
                    mLobbies.Create(user, create.type, create.maxMembers, &entered.result);
                if (state != nullptr) {
                    entered.lobby = Snapshot(*state, true);
                } else {
                    entered.response = LobbyRegistry::kEnterError;
                }
                Send(session, msg::kLobbyEntered, request, entered);
                return true;
            }
            case msg::kJoinLobby: {
                msg::LobbyRef join;
                if (!Decode(reader, &join)) {
                    return false;
                }
                msg::LobbyEntered entered;
                const bool already = mLobbies.IsMember(join.lobby, user);
                entered.response = mLobbies.Join(join.lobby, user);
                if (entered.response == LobbyRegistry::kEnterSuccess) {
                    entered.lobby = Snapshot(*mLobbies.Find(join.lobby), true);
                }
                Send(session, msg::kLobbyEntered, request, entered);
                if (entered.response == LobbyRegistry::kEnterSuccess && !already) {
                    Notify(join.lobby, msg::kNoticeMemberChange, user, user, msg::kMemberEntered,
                           user);
                }
                return true;
            }
            case msg::kLeaveLobby: {
                msg::LobbyRef leave;
                if (!Decode(reader, &leave)) {
                    return false;
                }
                const bool member = mLobbies.IsMember(leave.lobby, user);
                LeaveLobby(leave.lobby, user, msg::kMemberLeft);
                Reply(session, request, member ? msg::kOk : msg::kNotFound);
                return true;
            }
            case msg::kListLobbies: {
                msg::ListLobbies list;
                if (!Decode(reader, &list)) {
                    return false;
                }
                msg::LobbyList answer;
                for (const LobbyRegistry::LobbyState* state : mLobbies.List(list)) {
                    answer.lobbies.push_back(Snapshot(*state, false));
                }
                Send(session, msg::kLobbyList, request, answer);
                return true;
            }
            case msg::kSetLobbyData:
            case msg::kSetMemberData: {
                msg::SetData set;
                if (!Decode(reader, &set)) {
                    return false;
                }
                const bool lobbyData = header.type == msg::kSetLobbyData;
                const int32_t result =
                    lobbyData ? mLobbies.SetData(set.lobby, user, set.key, set.value)
                              : mLobbies.SetMemberData(set.lobby, user, set.key, set.value);
                Reply(session, request, result);
                if (result == msg::kOk) {
                    Notify(set.lobby, lobbyData ? msg::kNoticeData : msg::kNoticeMemberData,
                           lobbyData ? set.lobby : user, user, 0);
                }
                return true;
            }
            case msg::kSetLobbyLimit:
            case msg::kSetLobbyType:
            case msg::kSetLobbyJoinable: {
                msg::SetLobbyValue set;
                if (!Decode(reader, &set)) {
                    return false;
                }
                int32_t result = msg::kOk;
                if (header.type == msg::kSetLobbyLimit) {
                    result = mLobbies.SetLimit(set.lobby, user, set.value);
                } else if (header.type == msg::kSetLobbyType) {
                    result = mLobbies.SetType(set.lobby, user, set.value);
                } else {
                    result = mLobbies.SetJoinable(set.lobby, user, set.value != 0);
                }
                Reply(session, request, result);
                if (result == msg::kOk) {
                    Notify(set.lobby, msg::kNoticeData, set.lobby, user, 0);
                }
                return true;
            }
            case msg::kSendChat: {
                msg::SendChat chat;
                if (!Decode(reader, &chat)) {
                    return false;
                }
                uint32_t index = 0;
                if (chat.bytes.empty() || chat.bytes.size() > mOptions.limits.maxChatBytes) {
                    Reply(session, request, msg::kInvalidParam);
                    return true;
                }
                if (!mLobbies.NextChat(chat.lobby, user, &index)) {
                    Reply(session, request, msg::kAccessDenied);
                    return true;
                }
                Reply(session, request, msg::kOk);
                // The sender is this connection's bound user, whatever the client might claim.
                const msg::ChatNotice notice{chat.lobby, user, index, chat.bytes};
                const std::vector<uint8_t> bytes = frame::Encode(msg::kChatNotice, 0, notice);
                for (const auto& member : mLobbies.Find(chat.lobby)->members) {
                    if (ServiceSession* to = SessionOf(member.user)) {
                        to->Send(bytes);
                    }
                }
                return true;
            }
            case msg::kInvite: {
                msg::Invite invite;
                if (!Decode(reader, &invite)) {
                    return false;
                }
                const int32_t result = IsUserId(invite.user)
                                           ? mLobbies.Invite(invite.lobby, user, invite.user)
                                           : msg::kInvalidParam;
                Reply(session, request, result);
                if (result == msg::kOk) {
                    if (ServiceSession* to = SessionOf(invite.user)) {
                        Send(to, msg::kInviteNotice, 0, msg::InviteNotice{invite.lobby, user});
                    }
                }
                return true;
            }
            case msg::kRequestLobbyData: {
                msg::LobbyRef ref;
                if (!Decode(reader, &ref)) {
                    return false;
                }
                const LobbyRegistry::LobbyState* state = mLobbies.Find(ref.lobby);
                if (state == nullptr) {
                    Reply(session, request, msg::kNotFound);
                    return true;
                }
                msg::LobbyNotice notice{msg::kNoticeData, ref.lobby, 0, 0,
                                        Snapshot(*state, mLobbies.IsMember(ref.lobby, user))};
                Send(session, msg::kLobbyNotice, request, notice);
                return true;
            }
            default:
                return DispatchUsers(session, header, reader);
        }
    }

    bool DispatchUsers(ServiceSession* session, const frame::Header& header, WireReader* reader) {
        const uint64_t user = session->user;
        const uint32_t request = header.request;
        switch (header.type) {
            case msg::kRequestUser: {
                msg::UserRef ref;
                if (!Decode(reader, &ref)) {
                    return false;
                }
                msg::UserInfo info{msg::kOk, ref.user, NameOf(ref.user),
                                   SessionOf(ref.user) != nullptr};
                if (info.name.empty()) {
                    info.result = msg::kNotFound;
                }
                Send(session, msg::kUserInfo, request, info);
                return true;
            }
            case msg::kRequestAvatar: {
                msg::UserRef ref;
                if (!Decode(reader, &ref)) {
                    return false;
                }
                msg::Avatar avatar;
                avatar.user = ref.user;
                if (!IsUserId(ref.user)) {
                    avatar.result = msg::kInvalidParam;
                } else {
                    avatar.width = AvatarMaker::kSize;
                    avatar.height = AvatarMaker::kSize;
                    avatar.rgba = AvatarMaker::Make(ref.user);
                }
                Send(session, msg::kAvatar, request, avatar);
                return true;
            }
            case msg::kSetPlayedWith: {
                msg::UserRef ref;
                if (!Decode(reader, &ref)) {
                    return false;
                }
                int32_t result = msg::kOk;
                if (!IsUserId(ref.user) || ref.user == user) {
                    result = msg::kInvalidParam;
                } else if (!mStorage->AddPlayedWith(user, ref.user, Now())) {
                    result = msg::kFail;
                }
                Reply(session, request, result);
                return true;
            }
            default:
                return DispatchStats(session, header, reader);
        }
    }

    bool DispatchStats(ServiceSession* session, const frame::Header& header, WireReader* reader) {
        const uint64_t user = session->user;
        const uint32_t request = header.request;
        const ServiceLimits& limits = mOptions.limits;
        switch (header.type) {
            case msg::kGetStats: {
                msg::UserRef ref;
                if (!Decode(reader, &ref)) {
                    return false;
                }
                msg::Stats stats;
                stats.user = ref.user;
                if (!mStorage->GetStats(ref.user, &stats)) {
                    stats.result = msg::kFail;
                }
                Send(session, msg::kStats, request, stats);
                return true;
            }
            case msg::kStoreStats: {
                msg::Stats changes;
                if (!Decode(reader, &changes)) {
                    return false;
                }
                // Stats are only ever stored for the caller, whatever id the message names.
                int32_t result = msg::kOk;
                if (changes.stats.size() + changes.achievements.size() > limits.maxStatsPerUser) {
                    result = msg::kLimitExceeded;
                }
                for (const msg::Stat& stat : changes.stats) {
                    if (stat.name.empty() || stat.name.size() > limits.maxStatNameBytes) {
                        result = msg::kInvalidParam;
                    }
                }
                for (const msg::Achievement& achievement : changes.achievements) {
                    if (achievement.name.empty() ||
                        achievement.name.size() > limits.maxStatNameBytes) {
                        result = msg::kInvalidParam;
                    }
                }
                if (changes.user != 0 && changes.user != user) {
                    result = msg::kAccessDenied;
                }
                if (result == msg::kOk && !mStorage->StoreStats(user, changes, Now())) {
                    result = msg::kFail;
                }
                Reply(session, request, result);
                return true;
            }
            case msg::kFindLeaderboard: {
                msg::FindLeaderboard find;
                if (!Decode(reader, &find)) {
                    return false;
                }
                msg::Leaderboard board;
                board.name = find.name;
                if (find.name.empty() || find.name.size() > limits.maxLeaderboardNameBytes ||
                    (find.create && (find.sortMethod < 1 || find.sortMethod > 2 ||
                                     find.displayType < 1 || find.displayType > 3))) {
                    board.result = msg::kInvalidParam;
                } else if (!mStorage->FindLeaderboard(find, &board)) {
                    board.result = msg::kFail;
                }
                Send(session, msg::kLeaderboard, request, board);
                return true;
            }
            case msg::kUploadScore: {
                msg::UploadScore upload;
                if (!Decode(reader, &upload)) {
                    return false;
                }
                msg::ScoreUploaded uploaded;
                uploaded.board = upload.board;
                uploaded.score = upload.score;
                if (upload.details.size() > limits.maxScoreDetails || upload.method < 1 ||
                    upload.method > 2) {
                    uploaded.result = msg::kInvalidParam;
                } else if (!mStorage->UploadScore(user, upload, Now(), &uploaded)) {
                    uploaded.result = msg::kFail;
                }
                Send(session, msg::kScoreUploaded, request, uploaded);
                return true;
            }
            case msg::kDownloadScores: {
                msg::DownloadScores download;
                if (!Decode(reader, &download)) {
                    return false;
                }
                msg::Scores scores;
                scores.board = download.board;
                std::vector<uint64_t> friends;
                if (download.mode < 0 || download.mode > 2) {
                    scores.result = msg::kInvalidParam;
                } else if (!mStorage->PlayedWith(user, &friends)) {
                    scores.result = msg::kFail;
                } else {
                    constexpr size_t kMostFriends = 100;
                    if (friends.size() > kMostFriends) {
                        friends.resize(kMostFriends);
                    }
                    friends.push_back(user);
                    if (!mStorage->DownloadScores(user, download, friends, &scores)) {
                        scores.result = msg::kFail;
                    }
                }
                Send(session, msg::kScores, request, scores);
                return true;
            }
            default:
                return false;  // an unknown message is a malformed frame
        }
    }

    Options mOptions;
    std::unique_ptr<Storage> mStorage;
    LobbyRegistry mLobbies;
    asio::io_context mIo;
    tcp::acceptor mAcceptor;
    tcp::acceptor mHttpAcceptor;
    WebRoutes mWeb;
    std::set<std::shared_ptr<HttpSession>> mHttpSessions;
    std::set<std::shared_ptr<ServiceSession>> mSessions;
    std::unordered_map<const ServiceSession*, RateLimiter> mLimiters;
    std::unordered_map<uint64_t, ServiceSession*> mUsers;
    std::unordered_map<uint64_t, std::string> mNames;
    size_t mMalformed = 0;
};

PlatformService::PlatformService(Options options, std::unique_ptr<Storage> storage)
    : mImpl(std::make_unique<Impl>(std::move(options), std::move(storage))) {}

PlatformService::~PlatformService() = default;

bool PlatformService::Start(std::string* error) {
    return mImpl->Start(error);
}

uint16_t PlatformService::Port() const {
    return mImpl->Port();
}

uint16_t PlatformService::HttpPort() const {
    return mImpl->HttpPort();
}

void PlatformService::Run() {
    mImpl->Run();
}

void PlatformService::Stop() {
    mImpl->Stop();
}

size_t PlatformService::ConnectionCount() const {
    return mImpl->ConnectionCount();
}

size_t PlatformService::LobbyCount() const {
    return mImpl->LobbyCount();
}

size_t PlatformService::ClosedForMalformed() const {
    return mImpl->ClosedForMalformed();
}
