/*
 * Runs one client's connection: bytes read from the socket gather in the splitter, Deliver hands
 * whole bodies to the service's handler, and replies leave through a queue, one frame at a time.
 * The handler's answer steers the reading: go on, pause until Resume, or close. A single timer
 * serves the sign-in, frame and idle time-outs. Pending operations hold a shared pointer to the
 * session, so after Shut clears mOpen their late callbacks still find a live object, see the flag
 * and leave.
 */
#include "platformd/service/ServiceSession.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/write.hpp>

#include "platformd/wire/Frame.h"

ServiceSession::ServiceSession(boost::asio::ip::tcp::socket socket,
                               boost::asio::ip::address address, size_t maxQueuedBytes,
                               Timeouts timeouts, BodyHandler onBody, CloseHandler onClose,
                               IdlePolicy mayIdle)
    : mSocket(std::move(socket)),
      mTimer(mSocket.get_executor()),
      mAddress(std::move(address)),
      mSplitter(frame::kMaxClientBodyBytes),
      mReadBuffer(16 * 1024),
      mMaxQueuedBytes(maxQueuedBytes),
      mTimeouts(timeouts),
      mOpened(Clock::now()),
      mLastFrame(mOpened),
      mOnBody(std::move(onBody)),
      mOnClose(std::move(onClose)),
      mMayIdle(std::move(mayIdle)) {
    boost::system::error_code ignored;
    mSocket.set_option(boost::asio::ip::tcp::no_delay(true), ignored);
    if (mAddress.is_v4()) {
        peerIp = mAddress.to_v4().to_uint();
    }
}

// The session must already be owned by a shared_ptr, since ArmTimer and Read call
// shared_from_this.
void ServiceSession::Start() {
    Close why = Close::kSignInTimeout;
    ArmTimer(Deadline(&why));
    Read();
}

// Picks the earliest time-out that applies now and names it in `why`; when none applies it returns
// the maximum time and leaves `why` alone.
ServiceSession::Clock::time_point ServiceSession::Deadline(Close* why) const {
    using std::chrono::milliseconds;
    Clock::time_point at = Clock::time_point::max();
    auto sooner = [&](Clock::time_point candidate, Close reason) {
        if (candidate < at) {
            at = candidate;
            *why = reason;
        }
    };
    if (user == 0) {
        sooner(mOpened + milliseconds(mTimeouts.signInMs), Close::kSignInTimeout);
    }
    if (mPartial) {
        sooner(mPartialSince + milliseconds(mTimeouts.frameMs), Close::kFrameTimeout);
    }
    if (user != 0 && !mPartial && !mPaused && mMayIdle(this)) {
        sooner(mLastFrame + milliseconds(mTimeouts.idleMs), Close::kIdle);
    }
    return at;
}

// The timer is moved earlier only when a deadline comes nearer (a frame begun); when it fires it
// works out the deadline afresh, so activity never has to touch it.
void ServiceSession::ArmTimer(Clock::time_point at) {
    if (at >= mTimerAt) {
        return;
    }
    mTimerAt = at;
    mTimer.expires_at(at);
    auto self = shared_from_this();
    mTimer.async_wait([self](const boost::system::error_code& error) {
        if (error || !self->mOpen) {
            return;
        }
        // This wait is spent; a stale mTimerAt would make ArmTimer turn down every later deadline.
        self->mTimerAt = Clock::time_point::max();
        Close why = Close::kIdle;
        // With 30 s to sign in and 600 s to idle, a client signed in and last heard at 20 s gets
        // here at 30 s, finds its deadline at 620 s and is armed again.
        const Clock::time_point deadline = self->Deadline(&why);
        if (deadline <= Clock::now()) {
            self->Shut(why);
            return;
        }
        // Nothing due yet (or nothing at all): look again at the deadline, or after an idle
        // time-out's length when the service may let this connection idle later.
        if (deadline == Clock::time_point::max()) {
            self->ArmTimer(Clock::now() + std::chrono::milliseconds(self->mTimeouts.idleMs));
        } else {
            self->ArmTimer(deadline);
        }
    });
}

void ServiceSession::Read() {
    mReading = true;
    auto self = shared_from_this();
    mSocket.async_read_some(boost::asio::buffer(mReadBuffer),
                            [self](const boost::system::error_code& error, size_t bytes) {
                                self->mReading = false;
                                if (!self->mOpen) {
                                    return;
                                }
                                if (error) {
                                    self->Shut(Close::kPeer);
                                    return;
                                }
                                self->mSplitter.Append(self->mReadBuffer.data(), bytes);
                                // No read is issued while paused, so further input waits in the
                                // socket and TCP holds the client back.
                                if (self->Deliver() && !self->mPaused) {
                                    self->Read();
                                }
                            });
}

bool ServiceSession::Deliver() {
    std::vector<uint8_t> body;
    // The handler can end the session itself, for instance through a Send that overflows, so mOpen
    // is tested again before each body. After a pause the remaining bodies stay in the splitter
    // for Resume.
    while (mOpen && !mPaused && mSplitter.Next(&body)) {
        mLastFrame = Clock::now();
        const Next next = mOnBody(this, body);
        if (next == Next::kClose) {
            Shut(Close::kMalformed);
            return false;
        }
        mPaused = next == Next::kPause;
    }
    if (mSplitter.Failed()) {
        Shut(Close::kMalformed);
        return false;
    }
    if (!mOpen) {
        return false;
    }
    const bool partial = mSplitter.Buffered() > 0;
    if (partial && !mPartial) {
        mPartialSince = Clock::now();
        mPartial = true;
        Close why = Close::kFrameTimeout;
        ArmTimer(Deadline(&why));
    }
    mPartial = partial;
    return true;
}

// Takes effect only once Deliver has recorded the pause; called from inside the body handler it
// finds mPaused still false and does nothing.
void ServiceSession::Resume() {
    if (!mOpen || !mPaused) {
        return;
    }
    mPaused = false;
    mLastFrame = Clock::now();
    // Bodies already buffered go first, which keeps their order; mReading bars a second read into
    // the same mReadBuffer.
    if (Deliver() && !mPaused && !mReading) {
        Read();
    }
}

void ServiceSession::Send(std::vector<uint8_t> frame) {
    if (!mOpen) {
        return;
    }
    // The total includes the frame being written until its write completes; reaching the maximum
    // exactly is still allowed.
    mQueuedBytes += frame.size();
    if (mQueuedBytes > mMaxQueuedBytes) {
        Shut(Close::kOverflow);
        return;
    }
    mOutput.push_back(std::move(frame));
    if (!mWriting) {
        WriteNext();
    }
}

void ServiceSession::WriteNext() {
    if (mOutput.empty() || !mOpen) {
        mWriting = false;
        return;
    }
    // One write at a time: async_write may send a frame in several pieces, and a second one
    // started meanwhile could mix its bytes in.
    mWriting = true;
    auto self = shared_from_this();
    boost::asio::async_write(mSocket, boost::asio::buffer(mOutput.front()),
                             [self](const boost::system::error_code& error, size_t) {
                                 // Shut has emptied mOutput by then, so this test must come before
                                 // front() is used.
                                 if (!self->mOpen) {
                                     return;
                                 }
                                 if (error) {
                                     self->Shut(Close::kPeer);
                                     return;
                                 }
                                 self->mQueuedBytes -= self->mOutput.front().size();
                                 self->mOutput.pop_front();
                                 self->WriteNext();
                             });
}

void ServiceSession::Shut(Close why) {
    if (!mOpen) {
        return;
    }
    // Cleared first, so a repeated Shut returns at once and mOnClose hears one reason, the first.
    mOpen = false;
    boost::system::error_code ignored;
    mTimer.cancel();
    mSocket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
    mSocket.close(ignored);
    mOutput.clear();
    // The handler may drop the service's reference; this call's own keeps the object alive.
    auto self = shared_from_this();
    mOnClose(this, why);
}
