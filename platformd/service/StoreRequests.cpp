/*
 * Turns client messages into store work and typed replies. Dispatch handles names, avatars and
 * played-with, and passes other types to DispatchStats; both decode the body, refuse bad values at
 * once, and otherwise give Store two lambdas. The first fills a shared reply object on the store
 * thread, the second maps the outcome through ResultOf and sends that object from the event
 * thread. The object needs no lock, because the answer is posted only after the work has finished.
 * Connect must run before the first Dispatch.
 */
#include "platformd/service/StoreRequests.h"

#include <ctime>
#include <memory>
#include <vector>

#include "platformd/log/RefusalLog.h"
#include "platformd/service/AvatarMaker.h"
#include "platformd/service/ServiceLimits.h"
#include "platformd/service/ServiceSession.h"
#include "platformd/service/Storage.h"
#include "platformd/service/UserIds.h"
#include "platformd/wire/Frame.h"
#include "platformd/wire/Messages.h"

using Outcome = StoreWorker::Outcome;

int64_t StoreRequests::Now() {
    return static_cast<int64_t>(std::time(nullptr));
}

// `done` counts only for kDone. Work may have written kOk into its result before the commit
// failed; ResultOf(kFailed, kOk) then gives kFail, so the client is not told of a write that was
// lost.
int32_t StoreRequests::ResultOf(Outcome outcome, int32_t done) {
    switch (outcome) {
        case Outcome::kDone:
            return done;
        case Outcome::kUnavailable:
            return msg::kServiceUnavailable;
        case Outcome::kFailed:
            break;
    }
    return msg::kFail;
}

// The three pointers are kept, not owned, and are used later without a null check, so they must be
// valid and outlive the requests still queued.
void StoreRequests::Connect(StoreWorker* store, RefusalLog* refusals, const ServiceLimits* limits,
                            std::function<std::string(uint64_t)> nameOf,
                            std::function<bool(uint64_t)> online) {
    mStore = store;
    mRefusals = refusals;
    mLimits = limits;
    mNameOf = std::move(nameOf);
    mOnline = std::move(online);
}

// The reply carries the request number of the message it answers. Answers from the store arrive
// later than those sent at once, so replies can leave in another order than their requests came.
template <class Message>
void StoreRequests::Send(ServiceSession* session, uint16_t type, uint32_t request,
                         const Message& message) {
    session->Send(frame::Encode(type, request, message));
}

void StoreRequests::Reply(ServiceSession* session, uint32_t request, int32_t result) {
    Send(session, msg::kResult, request, msg::ResultReply{result});
}

// Runs `work` on the store thread; `answer(session, outcome)` then runs on this thread, if
// the session is still open.
template <class Answer>
void StoreRequests::Store(ServiceSession* session, StoreWorker::Work work, Answer answer) {
    // The queued work must not keep a closed connection alive, so only a weak reference travels
    // with it. shared_from_this needs a session already owned by a shared_ptr.
    std::weak_ptr<ServiceSession> weak = session->shared_from_this();
    mStore->Submit(std::move(work), [this, weak, answer](Outcome outcome) {
        // Noted before the session is looked at, so an outage is recorded even when the client has
        // gone.
        if (outcome == Outcome::kUnavailable) {
            mRefusals->Note("a request while the database cannot be reached");
        }
        // The strong reference holds the session for the whole of `answer`, which gets a bare
        // pointer.
        const std::shared_ptr<ServiceSession> open = weak.lock();
        if (open && open->IsOpen()) {
            answer(open.get(), outcome);
        }
    });
}

// False is for a body that does not decode or a type nobody handles. A well-formed message with a
// refused value gets a reply with its result code and returns true, which keeps the connection.
bool StoreRequests::Dispatch(ServiceSession* session, const frame::Header& header,
                             WireReader* reader) {
    const uint64_t user = session->user;
    const uint32_t request = header.request;
    switch (header.type) {
        case msg::kRequestUser: {
            msg::UserRef ref;
            if (!frame::DecodeBody(reader, &ref)) {
                return false;
            }
            // Shared because both lambdas outlive this call and std::function needs them copyable.
            // The online flag is read here, on the event thread, so it tells the state when the
            // request came, even if the name arrives later from the store.
            auto info = std::make_shared<msg::UserInfo>(
                msg::UserInfo{msg::kOk, ref.user, mNameOf(ref.user), mOnline(ref.user)});
            if (!info->name.empty()) {
                Send(session, msg::kUserInfo, request, *info);
                return true;
            }
            // Not met since the service started: the name it last gave, from the store.
            Store(
                session,
                [info](Storage* storage) {
                    // An unknown user is an answer, not a store failure: the work still returns
                    // true, so the outcome is kDone and ResultOf lets kNotFound through. Returning
                    // false would turn it into kFail.
                    if (!storage->UserName(info->user, &info->name)) {
                        info->result = msg::kNotFound;
                    }
                    return true;
                },
                [this, info, request](ServiceSession* to, Outcome outcome) {
                    info->result = ResultOf(outcome, info->result);
                    Send(to, msg::kUserInfo, request, *info);
                });
            return true;
        }
        case msg::kRequestAvatar: {
            msg::UserRef ref;
            if (!frame::DecodeBody(reader, &ref)) {
                return false;
            }
            msg::Avatar avatar;
            avatar.user = ref.user;
            // The picture is made from the id alone, so this request is answered at once without
            // the store, and an id no user has ever signed in with gets one too.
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
            if (!frame::DecodeBody(reader, &ref)) {
                return false;
            }
            // For example 0x0110000100000001 passes IsUserId: account 1, instance 1, type 1,
            // universe 1. With the low 32 bits zero it is refused, and so is the caller's own id.
            if (!IsUserId(ref.user) || ref.user == user) {
                Reply(session, request, msg::kInvalidParam);
                return true;
            }
            auto result = std::make_shared<int32_t>(msg::kOk);
            const uint64_t other = ref.user;
            Store(
                session,
                [user, other, result](Storage* storage) {
                    // The time is taken when the work runs, not when the request came, so a wait
                    // in the queue shows in it.
                    return storage->AddPlayedWith(user, other, Now(), result.get());
                },
                [this, result, request](ServiceSession* to, Outcome outcome) {
                    // The code in `result` means something only when the batch was committed;
                    // after a failure ResultOf ignores it, and so does the log.
                    if (outcome == Outcome::kDone && *result == msg::kNotFound) {
                        mRefusals->Note("played-with for an id nobody has");
                    }
                    Reply(to, request, ResultOf(outcome, *result));
                });
            return true;
        }
        default:
            // The reader has not been touched for these types, so DispatchStats decodes the body
            // from its start.
            return DispatchStats(session, header, reader);
    }
}

bool StoreRequests::DispatchStats(ServiceSession* session, const frame::Header& header,
                                  WireReader* reader) {
    const uint64_t user = session->user;
    const uint32_t request = header.request;
    const ServiceLimits& limits = *mLimits;
    switch (header.type) {
        case msg::kGetStats: {
            msg::UserRef ref;
            if (!frame::DecodeBody(reader, &ref)) {
                return false;
            }
            auto stats = std::make_shared<msg::Stats>();
            // Set before the work is queued: the store reads the id from the same object it fills,
            // and the reply names the user even when the read fails.
            stats->user = ref.user;
            Store(
                session,
                [stats](Storage* storage) { return storage->GetStats(stats->user, stats.get()); },
                [this, stats, request](ServiceSession* to, Outcome outcome) {
                    stats->result = ResultOf(outcome, msg::kOk);
                    // A failed read may have filled part of the lists; they are emptied so that an
                    // error never carries half an answer.
                    if (stats->result != msg::kOk) {
                        stats->stats.clear();
                        stats->achievements.clear();
                    }
                    Send(to, msg::kStats, request, *stats);
                });
            return true;
        }
        case msg::kStoreStats: {
            msg::Stats changes;
            if (!frame::DecodeBody(reader, &changes)) {
                return false;
            }
            // Stats are only ever stored for the caller, whatever id the message names.
            int32_t result = msg::kOk;
            // Stats and achievements share one limit: with a limit of 10, 6 stats and 5
            // achievements are refused. This looks at the message alone; the store checks again
            // with what the user already holds.
            if (changes.stats.size() + changes.achievements.size() > limits.maxStatsPerUser) {
                result = msg::kLimitExceeded;
            }
            // Each check overwrites the result of the one before, so the last to fail decides the
            // reply: access denied wins over an invalid name, which wins over the limit.
            for (const msg::Stat& stat : changes.stats) {
                if (stat.name.empty() || stat.name.size() > limits.maxStatNameBytes) {
                    result = msg::kInvalidParam;
                }
            }
            for (const msg::Achievement& achievement : changes.achievements) {
                if (achievement.name.empty() || achievement.name.size() > limits.maxStatNameBytes) {
                    result = msg::kInvalidParam;
                }
            }
            // Zero stands for the caller and passes, as does the caller's own id.
            if (changes.user != 0 && changes.user != user) {
                result = msg::kAccessDenied;
            }
            if (result != msg::kOk) {
                Reply(session, request, result);
                return true;
            }
            auto stored = std::make_shared<int32_t>(msg::kOk);
            // Moved rather than copied, so `changes` is empty from here on and the work must use
            // `held`.
            auto held = std::make_shared<msg::Stats>(std::move(changes));
            Store(
                session,
                [user, held, stored](Storage* storage) {
                    return storage->StoreStats(user, *held, Now(), stored.get());
                },
                [this, stored, request](ServiceSession* to, Outcome outcome) {
                    // The store reports a change past the limit as a success with this code,
                    // having written nothing, so kDone has to be read together with `stored`.
                    if (outcome == Outcome::kDone && *stored == msg::kLimitExceeded) {
                        mRefusals->Note("stats or achievements past the limit for a user");
                    }
                    Reply(to, request, ResultOf(outcome, *stored));
                });
            return true;
        }
        case msg::kFindLeaderboard: {
            msg::FindLeaderboard find;
            if (!frame::DecodeBody(reader, &find)) {
                return false;
            }
            auto board = std::make_shared<msg::Leaderboard>();
            // Filled in first so that a refusal names the board as well.
            board->name = find.name;
            // The sort method (1 or 2) and display type (1 to 3) matter only when the board may be
            // created. A plain lookup with both at 0 goes through to the store.
            if (find.name.empty() || find.name.size() > limits.maxLeaderboardNameBytes ||
                (find.create && (find.sortMethod < 1 || find.sortMethod > 2 ||
                                 find.displayType < 1 || find.displayType > 3))) {
                board->result = msg::kInvalidParam;
                Send(session, msg::kLeaderboard, request, *board);
                return true;
            }
            Store(
                session,
                [user, find, board](Storage* storage) {
                    return storage->FindLeaderboard(user, find, board.get());
                },
                [this, board, request](ServiceSession* to, Outcome outcome) {
                    if (outcome == Outcome::kDone && board->result == msg::kLimitExceeded) {
                        mRefusals->Note("leaderboards past the limit (a user's or all)");
                    }
                    board->result = ResultOf(outcome, board->result);
                    Send(to, msg::kLeaderboard, request, *board);
                });
            return true;
        }
        case msg::kUploadScore: {
            msg::UploadScore upload;
            if (!frame::DecodeBody(reader, &upload)) {
                return false;
            }
            auto uploaded = std::make_shared<msg::ScoreUploaded>();
            // Board and score are echoed from the request, so the refusal below carries them too.
            uploaded->board = upload.board;
            uploaded->score = upload.score;
            // The method must be 1 or 2. Whether the board exists is left to the store, which
            // writes its verdict into `uploaded`.
            if (upload.details.size() > limits.maxScoreDetails || upload.method < 1 ||
                upload.method > 2) {
                uploaded->result = msg::kInvalidParam;
                Send(session, msg::kScoreUploaded, request, *uploaded);
                return true;
            }
            Store(
                session,
                [user, upload, uploaded](Storage* storage) {
                    return storage->UploadScore(user, upload, Now(), uploaded.get());
                },
                [this, uploaded, request](ServiceSession* to, Outcome outcome) {
                    uploaded->result = ResultOf(outcome, uploaded->result);
                    Send(to, msg::kScoreUploaded, request, *uploaded);
                });
            return true;
        }
        case msg::kDownloadScores: {
            msg::DownloadScores download;
            if (!frame::DecodeBody(reader, &download)) {
                return false;
            }
            auto scores = std::make_shared<msg::Scores>();
            scores->board = download.board;
            // Modes 0 to 2 are accepted; a value outside them is answered here and never reaches
            // the store.
            if (download.mode < 0 || download.mode > 2) {
                scores->result = msg::kInvalidParam;
                Send(session, msg::kScores, request, *scores);
                return true;
            }
            Store(
                session,
                [user, download, scores](Storage* storage) {
                    std::vector<uint64_t> friends;
                    // The list is read in the same batch as the scores, and for every mode. If it
                    // cannot be read the whole request fails, rather than ranking the caller
                    // alone.
                    if (!storage->PlayedWith(user, &friends)) {
                        return false;
                    }
                    // The most recent opponents, and the caller.
                    constexpr size_t kMostFriends = 100;
                    // The list comes most recent first, so cutting its tail drops the oldest. With
                    // 137 opponents 100 stay, and the caller, added after the cut so as not to be
                    // lost, makes 101.
                    if (friends.size() > kMostFriends) {
                        friends.resize(kMostFriends);
                    }
                    friends.push_back(user);
                    return storage->DownloadScores(user, download, friends, scores.get());
                },
                [this, scores, request](ServiceSession* to, Outcome outcome) {
                    scores->result = ResultOf(outcome, scores->result);
                    // As with stats, entries gathered before a failure are not sent.
                    if (scores->result != msg::kOk) {
                        scores->entries.clear();
                    }
                    Send(to, msg::kScores, request, *scores);
                });
            return true;
        }
        default:
            return false;  // an unknown message is a malformed frame
    }
}
