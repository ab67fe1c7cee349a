#pragma once
// The requests the service answers from its store: user names and avatars, played-with, stats,
// achievements and leaderboards. Each is checked on the event thread, worked on the store thread
// (StoreWorker), and answered from the event thread once the store is done (a write only once it
// is durable), if its connection is still open. Refusals are answered with their result code and
// noted in the refusal log. Event thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "platformd/service/StoreWorker.h"

class RefusalLog;
class ServiceSession;
class WireReader;
struct ServiceLimits;
namespace frame {
struct Header;
}

class StoreRequests final {
public:
    // Seconds since 1970, as the store keeps them.
    static int64_t Now();
    // The answer to a request whose store work ended with `outcome`; `done` when it succeeded.
    static int32_t ResultOf(StoreWorker::Outcome outcome, int32_t done);

    // What the requests need from the service. `nameOf`: the name of a user signed in since the
    // service started ("" for others); `online`: whether the user is signed in now.
    void Connect(StoreWorker* store, RefusalLog* refusals, const ServiceLimits* limits,
                 std::function<std::string(uint64_t)> nameOf, std::function<bool(uint64_t)> online);

    // Handles one request of these kinds from a signed-in connection; false for a malformed or
    // unknown message (the connection is then closed).
    bool Dispatch(ServiceSession* session, const frame::Header& header, WireReader* reader);

private:
    bool DispatchStats(ServiceSession* session, const frame::Header& header, WireReader* reader);
    // Runs `work` on the store thread; `answer(session, outcome)` then runs on the event thread,
    // if the session is still open.
    template <class Answer>
    void Store(ServiceSession* session, StoreWorker::Work work, Answer answer);
    template <class Message>
    void Send(ServiceSession* session, uint16_t type, uint32_t request, const Message& message);
    void Reply(ServiceSession* session, uint32_t request, int32_t result);

    StoreWorker* mStore = nullptr;
    RefusalLog* mRefusals = nullptr;
    const ServiceLimits* mLimits = nullptr;
    std::function<std::string(uint64_t)> mNameOf;
    std::function<bool(uint64_t)> mOnline;
};
