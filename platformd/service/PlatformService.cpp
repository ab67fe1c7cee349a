/*
 * Runs the service on one event loop: it accepts game and web connections, signs users in and
 * carries their requests to the lobbies or the store. A game frame goes from its session to
 * Handle, which lets only a sign-in through until a user is bound, then charges the rate limiter
 * and passes the frame to Dispatch. Sessions, users and lobbies are plain members without locks,
 * so code that changes them belongs on that loop. Store work is submitted as jobs whose answers
 * come back to it. Start opens the listeners and queues the first accepts, which Run then works.
 */
#include "platformd/service/PlatformService.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <set>
#include <unordered_map>

#include <sys/resource.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include "platformd/log/RefusalLog.h"
#include "platformd/service/HttpSession.h"
#include "platformd/service/LobbyRegistry.h"
#include "platformd/service/RateLimiter.h"
#include "platformd/service/SecretHash.h"
#include "platformd/service/ServiceSession.h"
#include "platformd/service/SignInGate.h"
#include "platformd/service/Storage.h"
#include "platformd/service/StoreRequests.h"
#include "platformd/service/StoreWorker.h"
#include "platformd/service/UserIds.h"
#include "platformd/service/WebRoutes.h"
#include "platformd/wire/Frame.h"
#include "platformd/wire/Messages.h"

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// Cuts a name to `limit` bytes without splitting a UTF-8 sequence, and drops control characters
// so a name cannot break a log line or a screen.
std::string CleanName(const std::string& name, size_t limit) {
    std::string clean;
    for (char c : name) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative and be
        // dropped as if they were control characters.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            clean += c;
        }
    }
    if (clean.size() > limit) {
        size_t cut = limit;
        // clean[cut] is the first byte to go. If it continues a sequence, the cut moves back to
        // the lead byte, which goes too. With limit 4, "abc" and a two-byte letter make 5 bytes;
        // byte 4 is a continuation, byte 3 the lead, so "abc" is left.
        while (cut > 0 && (static_cast<unsigned char>(clean[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        clean.resize(cut);
    }
    return clean.empty() ? "Player" : clean;
}

using Outcome = StoreWorker::Outcome;
using Next = ServiceSession::Next;

// The texts go to the refusal log as causes, and Refusals asks for counts by cause, so rewording
// one changes what a caller has to ask for. Null marks an end that is no refusal, such as a
// replaced connection or a stopping service, and OnClosed then notes nothing.
const char* CloseCause(ServiceSession::Close why) {
    switch (why) {
        case ServiceSession::Close::kSignInTimeout:
            return "a connection that did not sign in within its time-out (closed)";
        case ServiceSession::Close::kFrameTimeout:
            return "a frame not finished within its time-out (connection closed)";
        case ServiceSession::Close::kIdle:
            return "a connection idle past its time-out (closed)";
        case ServiceSession::Close::kOverflow:
            return "a client that left too much output unread (connection closed)";
        case ServiceSession::Close::kMalformed:
            return "a malformed frame (connection closed)";
        default:
            return nullptr;
    }
}

// Keeps this many descriptors free of connections: the database, logs, the listening sockets.
constexpr rlim_t kReservedFiles = 64;

// Raises the open-file limit to what the system allows, and answers how many connections (game
// and web together) fit in it.
size_t ConnectionRoom() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) {
        // With the limit unreadable, 1024 descriptors are assumed, which leaves 960.
        return 1024 - kReservedFiles;
    }
    if (files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
        // Read back, because the system may refuse the raise and the old limit then still holds.
        getrlimit(RLIMIT_NOFILE, &files);
    }
    // Compared before subtracting, since rlim_t is unsigned and a limit below 64 would wrap to a
    // huge number. A limit of 4096 gives 4032.
    return files.rlim_cur > kReservedFiles ? files.rlim_cur - kReservedFiles : 1;
}

}  // namespace

// Holds the state and the handlers behind PlatformService, whose methods forward here. The
// handlers capture a bare `this`, so none may run once this object is gone.
class PlatformService::Impl final {
public:
    Impl(Options options, std::unique_ptr<Storage> storage)
        : mOptions(std::move(options)),
          mLobbies(mOptions.limits),
          mAcceptor(mIo),
          mHttpAcceptor(mIo),
          mAcceptRetry(mIo),
          mPruneTimer(mIo),
          mWeb(mOptions.newsDir, mOptions.limits.maxEventBytes),
          mGate(mOptions.limits) {
        // Set before the move below, after which the storage belongs to the worker.
        storage->SetLimits(mOptions.limits);
        mStore = std::make_unique<StoreWorker>(std::move(storage), &mIo,
                                               mOptions.limits.maxWritesPerCommit);
        // The two callbacks let store requests look up a user's name and whether the user is
        // online without knowing the session tables.
        mStoreRequests.Connect(
            mStore.get(), &mRefusals, &mOptions.limits,
            [this](uint64_t user) { return NameOf(user); },
            [this](uint64_t user) { return SessionOf(user) != nullptr; });
        // Drives the sign-in gate and the request limiters unless the options bring their own
        // clock. It only has to count forward in milliseconds; the steady clock does so even when
        // the system time is changed.
        if (!mOptions.clockMs) {
            mOptions.clockMs = [] {
                return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                std::chrono::steady_clock::now().time_since_epoch())
                                                .count());
            };
        }
    }

    bool Start(std::string* error) {
        // Game connections may take most of the room; the web side, short-lived, the rest.
        const size_t room = ConnectionRoom();
        // With room for 4032 descriptors, 4032 / 8 = 504 go to web pages and at most 3528 to game
        // connections, fewer if maxConnections is lower.
        mMostConnections = std::min(mOptions.limits.maxConnections, room - room / 8);
        mMostPages = std::max<size_t>(room / 8, 1);
        if (!Listen(&mAcceptor, mOptions.listenAddress, mOptions.port, error)) {
            return false;
        }
        // A negative port turns the web side off. The upper bound is checked before the cast to 16
        // bits, which would turn 65536 into 0.
        if (mOptions.httpPort >= 0) {
            if (mOptions.httpPort > 65535 ||
                !Listen(&mHttpAcceptor, mOptions.httpAddress,
                        static_cast<uint16_t>(mOptions.httpPort), error)) {
                boost::system::error_code ignored;
                // The game port is already listening here; closing it keeps a failed Start from
                // leaving it open.
                mAcceptor.close(ignored);
                return false;
            }
            AcceptHttp();
        }
        Accept();
        Prune();
        return true;
    }

    // Opens, binds and listens, in that order; used for both the game and the web port. Port 0
    // leaves the choice to the system, and Port and HttpPort then read the chosen number from the
    // socket. On failure `*error` names the address and the system's reason.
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
            // Has to come before bind to count. It lets a restarted service take its port while
            // old connections still linger in TIME_WAIT.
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
        // Clears the stopped state a former Stop left, without which run would return at once.
        // Handlers already queued are kept, so a Stop called before Run still takes effect. Asio
        // forbids restart while another run is under way, so Run belongs to one thread at a time.
        mIo.restart();
        mIo.run();
    }

    void Stop() {
        // Posted rather than done on the spot, so a call from another thread leaves the sockets
        // and session sets to the loop. Stop therefore returns before anything is closed.
        asio::post(mIo, [this] {
            boost::system::error_code ignored;
            mAcceptor.close(ignored);
            mHttpAcceptor.close(ignored);
            mAcceptRetry.cancel();
            mPruneTimer.cancel();
            // A page's close callback erases it from mHttpSessions, which would upset a loop over
            // the set itself; the copy also keeps each page alive through its Close.
            const auto pages = mHttpSessions;
            for (const auto& page : pages) {
                page->Close();
            }
            // Copied: closing a session removes it from the set.
            const auto sessions = mSessions;
            for (const auto& session : sessions) {
                session->Shut(ServiceSession::Close::kStopping);
            }
            // Makes Run return without working off the queue, so a store answer that has not been
            // delivered yet is not sent.
            mIo.stop();
        });
    }

    // Answers 0 while the listener is closed, where local_endpoint would throw.
    uint16_t Port() const { return mAcceptor.is_open() ? mAcceptor.local_endpoint().port() : 0; }
    uint16_t HttpPort() const {
        return mHttpAcceptor.is_open() ? mHttpAcceptor.local_endpoint().port() : 0;
    }
    // Includes connections that have not signed in yet.
    size_t ConnectionCount() const { return mSessions.size(); }
    size_t LobbyCount() const { return mLobbies.Count(); }
    size_t ClosedForMalformed() const { return mMalformed; }
    size_t Refusals(const std::string& cause) const { return mRefusals.Count(cause); }
    size_t Commits() const { return mStore->Commits(); }

private:
    // Forgets the sign-in buckets that filled up again, once a minute.
    void Prune() {
        mGate.Prune(mOptions.clockMs());
        mPruneTimer.expires_after(std::chrono::minutes(1));
        // Cancelling the timer in Stop ends the wait with an error, which breaks the chain instead
        // of starting another round.
        mPruneTimer.async_wait([this](const boost::system::error_code& error) {
            if (!error) {
                Prune();
            }
        });
    }

    // Accepting failed (out of descriptors, say): try again shortly rather than spin.
    void AcceptLater(tcp::acceptor* acceptor, const boost::system::error_code& error) {
        mRefusals.Note("accepting a connection failed (" + error.message() + ")");
        mAcceptRetry.expires_after(std::chrono::milliseconds(100));
        mAcceptRetry.async_wait([this, acceptor](const boost::system::error_code& waited) {
            // The listener may have been closed during the wait; it is then left alone.
            if (!waited && acceptor->is_open()) {
                acceptor == &mAcceptor ? Accept() : AcceptHttp();
            }
        });
    }

    void AcceptHttp() {
        mHttpAcceptor.async_accept(
            [this](const boost::system::error_code& error, tcp::socket socket) {
                // Closing the acceptor ends its pending accept. The second test covers an accept
                // that had already completed when the close came, so the loop ends either way.
                if (error == asio::error::operation_aborted || !mHttpAcceptor.is_open()) {
                    return;
                }
                if (error) {
                    AcceptLater(&mHttpAcceptor, error);
                    return;
                }
                // Past the limit the socket is not moved on, so it closes without an answer when
                // this handler ends; accepting goes on.
                if (mHttpSessions.size() >= mMostPages) {
                    mRefusals.Note("a web request past the connection limit");
                } else {
                    auto session = std::make_shared<HttpSession>(
                        std::move(socket), mOptions.limits.maxEventBytes,
                        [this](const std::string& method, const std::string& target,
                               const std::string& body, HttpSession::Responder respond) {
                            AnswerPage(method, target, body, std::move(respond));
                        },
                        [this](HttpSession* closed) {
                            // Searched by raw pointer, because the set holds shared pointers and
                            // the session names itself by address.
                            for (auto it = mHttpSessions.begin(); it != mHttpSessions.end(); ++it) {
                                if (it->get() == closed) {
                                    mHttpSessions.erase(it);
                                    break;
                                }
                            }
                        });
                    // Registered before Start, so the close callback finds the page in the set
                    // even if it ends early.
                    mHttpSessions.insert(session);
                    session->Start();
                }
                AcceptHttp();
            });
    }

    void AnswerPage(const std::string& method, const std::string& target, const std::string& body,
                    HttpSession::Responder respond) {
        // Shared, because the store job reads the text after this call has returned.
        auto event = std::make_shared<std::string>();
        const WebAnswer answer = mWeb.Answer(method, target, body, event.get());
        // No event text means the request has nothing to store, so the answer goes out at once.
        if (event->empty()) {
            respond(answer);
            return;
        }
        // Answered once the event is on disk, from the event thread like every other answer.
        mStore->Submit(
            [event](Storage* storage) {
                return storage->AddEvent(0, *event, StoreRequests::Now());
            },
            [answer, respond = std::move(respond)](Outcome outcome) {
                // The answer prepared above holds only if the event was stored. Otherwise the
                // client gets 503 when the database is unavailable, a state that may pass, and 500
                // for other failures.
                respond(outcome == Outcome::kDone
                            ? answer
                            : WebAnswer{outcome == Outcome::kUnavailable ? 503 : 500, "text/plain",
                                        "cannot store it"});
            });
    }

    void Accept() {
        mAcceptor.async_accept([this](const boost::system::error_code& error, tcp::socket socket) {
            if (error == asio::error::operation_aborted || !mAcceptor.is_open()) {
                return;
            }
            if (error) {
                AcceptLater(&mAcceptor, error);
                return;
            }
            // Admitted before the next accept is queued, so the counts Admit checks already
            // include this connection. A connection it turns away does not end the loop.
            Admit(std::move(socket));
            Accept();
        });
    }

    // Takes a new connection unless its address already has its share; when the service is
    // full, the oldest connection still not signed in gives way, so sockets that never sign in
    // cannot keep a player out.
    void Admit(tcp::socket socket) {
        boost::system::error_code code;
        const asio::ip::address address = socket.remote_endpoint(code).address();
        // The peer may have gone between the accept and here; there is then no address to count it
        // under.
        if (code) {
            return;
        }
        size_t& fromAddress = mPerAddress[address];
        if (fromAddress >= mOptions.limits.maxConnectionsPerAddress) {
            // Indexing the map has just made an entry if there was none. Under a limit of 0 that
            // entry would stay behind, since no session exists whose closing removes it.
            if (fromAddress == 0) {
                mPerAddress.erase(address);
            }
            mRefusals.Note("a connection past the limit for its address");
            return;
        }
        if (mSessions.size() >= mMostConnections) {
            ServiceSession* oldest = nullptr;
            for (const auto& session : mSessions) {
                // User 0 marks a session still not signed in; players who are signed in are not
                // considered.
                if (session->user == 0 &&
                    (oldest == nullptr || session->Opened() < oldest->Opened())) {
                    oldest = session.get();
                }
            }
            if (oldest == nullptr) {
                mRefusals.Note("a connection past the service's limit");
                return;
            }
            mRefusals.Note("the oldest connection not signed in, for a new one (service full)");
            // kStopping has no text in CloseCause, so the note above is the only one made for this
            // connection.
            oldest->Shut(ServiceSession::Close::kStopping);
        }
        // Looked up anew, not through `fromAddress`: if the session just shut was the only one
        // from this same address, OnClosed erased the entry and the reference no longer points at
        // anything.
        ++mPerAddress[address];
        const ServiceLimits& limits = mOptions.limits;
        // The session calls back for three things: a complete frame, its own end, and whether its
        // user is in no lobby at present. Through these it needs no knowledge of the tables here.
        auto session = std::make_shared<ServiceSession>(
            std::move(socket), address, limits.maxQueuedOutputBytes,
            ServiceSession::Timeouts{limits.signInTimeoutMs, limits.frameTimeoutMs,
                                     limits.idleTimeoutMs},
            [this](ServiceSession* s, const std::vector<uint8_t>& body) { return Handle(s, body); },
            [this](ServiceSession* s, ServiceSession::Close why) { OnClosed(s, why); },
            [this](const ServiceSession* s) { return mLobbies.LobbiesOf(s->user).empty(); });
        mSessions.insert(session);
        // Keyed by the session's address in memory, so OnClosed must erase it: emplace does not
        // overwrite, and a later session given the same address would inherit a spent limiter.
        mLimiters.emplace(session.get(),
                          RateLimiter(limits.requestsPerSecond, limits.requestBurst));
        // Comes last, so the first frame or an early close finds the session and its limiter
        // registered.
        session->Start();
    }

    // Undoes what Admit and SignedIn recorded: the address count, the user's entry and lobby
    // places, the limiter, and at the end the set's hold on the session. That hold goes last
    // because it may be what keeps `session` alive for the lines before it.
    void OnClosed(ServiceSession* session, ServiceSession::Close why) {
        if (why == ServiceSession::Close::kMalformed) {
            ++mMalformed;
        }
        if (const char* cause = CloseCause(why)) {
            mRefusals.Note(cause);
        }
        const auto counted = mPerAddress.find(session->Address());
        // The count drops only if the entry exists, and the entry goes when it reaches 0. Three
        // connections from an address thus take three closes to clear it.
        if (counted != mPerAddress.end() && --counted->second == 0) {
            mPerAddress.erase(counted);
        }
        const uint64_t user = session->user;
        if (user != 0) {
            const auto found = mUsers.find(user);
            // mUsers may already name a newer connection of the same user. Then the older one's
            // end must not sign the user out or take the user out of any lobby.
            if (found != mUsers.end() && found->second == session) {
                mUsers.erase(found);
                // LobbiesOf returns a list of its own, so leaving lobbies does not disturb the
                // loop. The two flags together let members tell a lost connection from a chosen
                // exit, which carries kMemberLeft alone.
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

    // `request` repeats the number of the request being answered, so the client can match the two;
    // notices nobody asked for carry 0.
    template <class Message>
    void Send(ServiceSession* session, uint16_t type, uint32_t request, const Message& message) {
        session->Send(frame::Encode(type, request, message));
    }

    void Reply(ServiceSession* session, uint32_t request, int32_t result) {
        Send(session, msg::kResult, request, msg::ResultReply{result});
    }

    // Null when the user is not connected. The pointer does not own the session and is meant for
    // use within the current handler, since OnClosed may end the session later.
    ServiceSession* SessionOf(uint64_t user) const {
        const auto found = mUsers.find(user);
        return found == mUsers.end() ? nullptr : found->second;
    }

    // The name a signed-in user gave (every lobby member is one); "" for others.
    std::string NameOf(uint64_t user) const {
        const auto found = mNames.find(user);
        return found != mNames.end() ? found->second : std::string();
    }

    // Copies a lobby into its wire form. Without members the list stays empty, but memberCount is
    // still filled in; lobby lists and people outside the lobby get this form, so they see no
    // member's name or network address.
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
                    // The address goes out only together with a UDP port. A user who gave port 0
                    // at sign-in, or is not connected, is listed without either.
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
        // The lobby may have gone; there is then nobody to tell.
        if (state == nullptr) {
            return;
        }
        msg::LobbyNotice notice{kind, subject, changedBy, change, Snapshot(*state, true)};
        // Encoded once and sent to each member as the same bytes, so a large lobby costs one
        // encoding. Number 0 marks it as no answer to a request.
        const std::vector<uint8_t> bytes = frame::Encode(msg::kLobbyNotice, 0, notice);
        for (const LobbyRegistry::MemberState& member : state->members) {
            // The default skip of 0 leaves nobody out, as 0 stands for a session without a user.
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
        // Silent when the user was no member or the lobby went with its last one. If the owner
        // left, members learn of the new one from the snapshot the notice carries.
        if (mLobbies.Leave(lobby, user, &removed) && !removed) {
            Notify(lobby, msg::kNoticeMemberChange, user, user, change);
        }
    }

    Next Handle(ServiceSession* session, const std::vector<uint8_t>& body) {
        WireReader reader(body.data(), body.size());
        frame::Header header;
        if (!frame::ReadHeader(&reader, &header)) {
            return Next::kClose;
        }
        // Before a user is bound anything but a sign-in closes the connection, so Dispatch can
        // count on a user that is not 0. Sign-ins are not charged to the limiter below; the gate
        // in HandleHello counts them.
        if (session->user == 0) {
            return header.type == msg::kHello ? HandleHello(session, header.request, &reader)
                                              : Next::kClose;
        }
        const auto limiter = mLimiters.find(session);
        // Past the rate the request is answered but not carried out, and the connection stays
        // open. The body is not decoded in that case.
        if (limiter != mLimiters.end() && !limiter->second.Take(mOptions.clockMs())) {
            mRefusals.Note("requests past a connection's rate");
            Reply(session, header.request, msg::kLimitExceeded);
            return Next::kContinue;
        }
        return Dispatch(session, header, &reader) ? Next::kContinue : Next::kClose;
    }

    // Logs a lobby request the registry turned down (once per cause): what it was and why.
    void NoteRefused(int32_t result, const char* what) {
        // Other results, kNotFound among them, give no reason and are not logged. The cause
        // combines both texts, for example "an invite (past a limit)".
        const char* why = result == msg::kAccessDenied    ? "not allowed to this user"
                          : result == msg::kInvalidParam  ? "malformed or past a size limit"
                          : result == msg::kLimitExceeded ? "past a limit"
                                                          : nullptr;
        if (why != nullptr) {
            mRefusals.Note(std::string(what) + " (" + why + ")");
        }
    }

    // Answers a sign-in the service refused before asking the store; the client may try again.
    Next RefuseHello(ServiceSession* session, uint32_t request, uint64_t user, int32_t result,
                     const char* cause) {
        if (cause != nullptr) {
            mRefusals.Note(cause);
        }
        // The session's user stays 0, so the only thing the client can do next on this connection
        // is send another sign-in.
        Send(session, msg::kHelloResult, request, msg::HelloResult{result, user});
        return Next::kContinue;
    }

    // Nothing else from this connection is handled until the store has answered: what follows
    // a sign-in counts on it.
    Next HandleHello(ServiceSession* session, uint32_t request, WireReader* reader) {
        msg::Hello hello;
        if (!frame::DecodeBody(reader, &hello)) {
            return Next::kClose;
        }
        // Checked ahead of the gate, so a malformed sign-in does not use up an attempt. Secrets of
        // 16 to 256 bytes pass, both ends included.
        if (hello.protocol != msg::kProtocol || !IsUserId(hello.user) || hello.secret.size() < 16 ||
            hello.secret.size() > 256) {
            return RefuseHello(session, request, hello.user, msg::kInvalidParam,
                               "a sign-in of another protocol, or with a malformed id or secret");
        }
        const std::string address = session->Address().to_string();
        const int64_t nowMs = mOptions.clockMs();
        switch (mGate.Attempt(hello.user, address, nowMs)) {
            case SignInGate::Verdict::kUserThrottled:
                return RefuseHello(session, request, hello.user, msg::kLimitExceeded,
                                   "sign-ins past the rate for a user id");
            case SignInGate::Verdict::kAddressThrottled:
                return RefuseHello(session, request, hello.user, msg::kLimitExceeded,
                                   "sign-ins past the rate for an address");
            case SignInGate::Verdict::kAllowed:
                break;
        }
        // Only the store can tell whether the id is new, so a place for a new user is reserved
        // beforehand and returned if it was not needed. Without a place the sign-in still goes
        // ahead, but allowNew tells the store not to create an id; known users are not held up by
        // the limit on new ones.
        const bool allowNew = mGate.ReserveNewUser(address, nowMs);
        // Written by the store job and read by the answer, both of which run after this call has
        // returned. It starts as kRefused, so a value nobody filled in does not read as a match.
        auto bind = std::make_shared<Storage::Bind>(Storage::Bind::kRefused);
        const std::string name = CleanName(hello.name, mOptions.limits.maxNameBytes);
        // The job gets the hash; the secret itself is not handed to the store.
        const std::string hash = SecretHash(hello.secret);
        const uint64_t user = hello.user;
        // Weak, so that a sign-in waiting for the database does not keep a closed session alive.
        std::weak_ptr<ServiceSession> weak = session->shared_from_this();
        mStore->Submit(
            [=](Storage* storage) {
                return storage->BindUser(user, hash, name, StoreRequests::Now(), allowNew,
                                         bind.get());
            },
            [=, udpPort = hello.udpPort](Outcome outcome) {
                // Comes before the check that the connection is still open: a client that hangs up
                // early must not keep the reserved place. The place stays used only if the store
                // finished and found the id new.
                if (allowNew && (outcome != Outcome::kDone || *bind != Storage::Bind::kNew)) {
                    mGate.ReturnNewUser(address);
                }
                const std::shared_ptr<ServiceSession> open = weak.lock();
                if (!open || !open->IsOpen()) {
                    return;
                }
                int32_t result = StoreRequests::ResultOf(outcome, msg::kOk);
                // Failures of the store are sorted out first; `*bind` is looked at only when the
                // result is kOk, since it says nothing after a failed job.
                if (outcome == Outcome::kUnavailable) {
                    mRefusals.Note("a sign-in while the database cannot be reached");
                } else if (result == msg::kOk && *bind == Storage::Bind::kRefused) {
                    mRefusals.Note("a sign-in with another secret than its user id's");
                    result = msg::kBadSecret;
                } else if (result == msg::kOk && *bind == Storage::Bind::kNewRefused) {
                    mRefusals.Note("new user ids past the rate for an address");
                    result = msg::kLimitExceeded;
                }
                if (result == msg::kOk) {
                    // The user is bound before the answer is sent and before Resume, so requests
                    // the client sent right behind its sign-in find a user in Handle instead of
                    // closing the connection.
                    SignedIn(open.get(), user, name, udpPort);
                }
                Send(open.get(), msg::kHelloResult, request, msg::HelloResult{result, user});
                open->Resume();
            });
        // Pairs with Resume in the answer above; a path that ends there without it would leave an
        // open connection unread.
        return Next::kPause;
    }

    void SignedIn(ServiceSession* session, uint64_t user, const std::string& name,
                  uint16_t udpPort) {
        // Shut while mUsers still names the old session, so OnClosed recognises it as the user's
        // current one and takes the user out of the lobbies. With the new session entered first,
        // those places would remain although the restarted game knows nothing of them.
        if (ServiceSession* old = SessionOf(user)) {
            // The same user connecting again (a restarted game) replaces its old connection.
            old->Shut(ServiceSession::Close::kReplaced);
        }
        session->user = user;
        session->udpPort = udpPort;
        mUsers[user] = session;
        mNames[user] = name;
    }

    template <class Message>
    static bool Decode(WireReader* reader, Message* message) {
        return frame::DecodeBody(reader, message);
    }

    // False closes the connection. The lobby cases return it only for a body that does not decode;
    // a request that is turned down gets an error result and returns true. The acting user is
    // taken from the session, not from the message.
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
                // Create puts its reason in entered.result, and a refusal also sets the entry
                // response. Nobody else is notified, as the creator is the only member.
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
                // Read before Join, after which it would be true in either case. Joining twice
                // succeeds both times, but the others hear of the entry only once.
                const bool already = mLobbies.IsMember(join.lobby, user);
                entered.response = mLobbies.Join(join.lobby, user);
                if (entered.response == LobbyRegistry::kEnterSuccess) {
                    entered.lobby = Snapshot(*mLobbies.Find(join.lobby), true);
                }
                Send(session, msg::kLobbyEntered, request, entered);
                if (entered.response == LobbyRegistry::kEnterSuccess && !already) {
                    // Sent after the reply and not to the joiner, who already has the whole lobby
                    // in that reply.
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
                // Read before leaving, since the answer depends on whether the user was in the
                // lobby. The remaining members are told before the caller gets its reply.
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
                    // The order List gives is kept, so the client receives the best match first.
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
                // Both requests share one message form and differ in the table written and in the
                // notice's subject: the lobby for lobby data, the writing user for member data.
                const bool lobbyData = header.type == msg::kSetLobbyData;
                const int32_t result =
                    lobbyData ? mLobbies.SetData(set.lobby, user, set.key, set.value)
                              : mLobbies.SetMemberData(set.lobby, user, set.key, set.value);
                NoteRefused(result, lobbyData ? "lobby data" : "member data");
                Reply(session, request, result);
                if (result == msg::kOk) {
                    // No one is skipped: the caller also gets the notice, after its reply, with
                    // the lobby as it now stands.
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
                    // The shared message carries a number; any value but 0 means joinable.
                    result = mLobbies.SetJoinable(set.lobby, user, set.value != 0);
                }
                NoteRefused(result, "a lobby setting");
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
                // The size is checked before an index is drawn, so a message turned down here
                // leaves no gap in the lobby's chat numbers.
                if (chat.bytes.empty() || chat.bytes.size() > mOptions.limits.maxChatBytes) {
                    NoteRefused(msg::kInvalidParam, "a chat message");
                    Reply(session, request, msg::kInvalidParam);
                    return true;
                }
                // Also the membership check: it fails for a user who is not in the lobby.
                if (!mLobbies.NextChat(chat.lobby, user, &index)) {
                    NoteRefused(msg::kAccessDenied, "a chat message");
                    Reply(session, request, msg::kAccessDenied);
                    return true;
                }
                Reply(session, request, msg::kOk);
                // The sender is this connection's bound user, whatever the client might claim.
                const msg::ChatNotice notice{chat.lobby, user, index, chat.bytes};
                const std::vector<uint8_t> bytes = frame::Encode(msg::kChatNotice, 0, notice);
                // Find cannot give null here, because NextChat has just succeeded for this lobby.
                // The sender is among the members and gets the message back with its index.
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
                // The id's form is tested first, so the registry does not record an invitation for
                // something that is no user id.
                const int32_t result = IsUserId(invite.user)
                                           ? mLobbies.Invite(invite.lobby, user, invite.user)
                                           : msg::kInvalidParam;
                NoteRefused(result, "an invite");
                Reply(session, request, result);
                if (result == msg::kOk) {
                    // An invited user who is not connected gets no notice, while the caller is
                    // still told kOk.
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
                // A member gets the member list too, others the lobby without it. The answer has
                // the form of a change notice but carries the request's number, and 0 as the user
                // who made the change.
                msg::LobbyNotice notice{msg::kNoticeData, ref.lobby, 0, 0,
                                        Snapshot(*state, mLobbies.IsMember(ref.lobby, user))};
                Send(session, msg::kLobbyNotice, request, notice);
                return true;
            }
            default:
                // Types not handled above go to the store requests, unknown ones included; their
                // verdict decides whether the connection stays open.
                return mStoreRequests.Dispatch(session, header, reader);
        }
    }

    // Declared first because members below are built from its limits, and mStoreRequests keeps a
    // pointer to them.
    Options mOptions;
    LobbyRegistry mLobbies;
    // Before the store: the store's thread hands its answers to this context until it ends.
    asio::io_context mIo;
    std::unique_ptr<StoreWorker> mStore;
    tcp::acceptor mAcceptor;
    tcp::acceptor mHttpAcceptor;
    asio::steady_timer mAcceptRetry;
    asio::steady_timer mPruneTimer;
    WebRoutes mWeb;
    SignInGate mGate;
    RefusalLog mRefusals{"platformd: "};
    // Is given pointers to the store, the refusal log and the limits, which are declared above it
    // and therefore outlive it.
    StoreRequests mStoreRequests;
    // Counts the open connections of each address, signed in or not; Admit adds and OnClosed takes
    // away.
    std::map<asio::ip::address, size_t> mPerAddress;
    // Both maxima are 0 until Start works them out from the descriptor limit.
    size_t mMostConnections = 0;
    size_t mMostPages = 0;
    std::set<std::shared_ptr<HttpSession>> mHttpSessions;
    // Owns the sessions. The two maps below hold plain pointers to them, which OnClosed removes
    // before it lets the session go.
    std::set<std::shared_ptr<ServiceSession>> mSessions;
    std::unordered_map<const ServiceSession*, RateLimiter> mLimiters;
    std::unordered_map<uint64_t, ServiceSession*> mUsers;
    // Written at sign-in and not cleared on closing, so NameOf still answers for a user who has
    // disconnected. A later sign-in overwrites the name.
    std::unordered_map<uint64_t, std::string> mNames;
    size_t mMalformed = 0;
};

PlatformService::PlatformService(Options options, std::unique_ptr<Storage> storage)
    : mImpl(std::make_unique<Impl>(std::move(options), std::move(storage))) {}

// Defaulted here, where Impl is a complete type; unique_ptr needs that to delete it.
PlatformService::~PlatformService() = default;

bool PlatformService::Start(std::string* error) {
    return mImpl->Start(error);
}

uint16_t PlatformService::Port() const {
    return mImpl->Port();
}

// 0 when the options turned the web side off.
uint16_t PlatformService::HttpPort() const {
    return mImpl->HttpPort();
}

void PlatformService::Run() {
    mImpl->Run();
}

// Only queues the shutdown; it is over when Run returns.
void PlatformService::Stop() {
    mImpl->Stop();
}

// Reads the set's size directly, without going through the loop as Stop does.
size_t PlatformService::ConnectionCount() const {
    return mImpl->ConnectionCount();
}

size_t PlatformService::LobbyCount() const {
    return mImpl->LobbyCount();
}

// Counts closes for malformed frames alone, not time-outs or unread output.
size_t PlatformService::ClosedForMalformed() const {
    return mImpl->ClosedForMalformed();
}

// `cause` is the text given when the refusal was noted, with the reason in brackets where there is
// one, as in "lobby data (not allowed to this user)".
size_t PlatformService::Refusals(const std::string& cause) const {
    return mImpl->Refusals(cause);
}

size_t PlatformService::Commits() const {
    return mImpl->Commits();
}
