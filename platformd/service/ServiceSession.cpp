#include "platformd/service/ServiceSession.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/write.hpp>

#include "platformd/wire/Frame.h"

ServiceSession::ServiceSession(boost::asio::ip::tcp::socket socket, size_t maxQueuedBytes,
                               BodyHandler onBody, CloseHandler onClose)
    : mSocket(std::move(socket)),
      mSplitter(frame::kMaxClientBodyBytes),
      mReadBuffer(16 * 1024),
      mMaxQueuedBytes(maxQueuedBytes),
      mOnBody(std::move(onBody)),
      mOnClose(std::move(onClose)) {
    boost::system::error_code ignored;
    mSocket.set_option(boost::asio::ip::tcp::no_delay(true), ignored);
    const auto remote = mSocket.remote_endpoint(ignored);
    if (!ignored && remote.address().is_v4()) {
        peerIp = remote.address().to_v4().to_uint();
    }
}

void ServiceSession::Start() {
    Read();
}

void ServiceSession::Read() {
    auto self = shared_from_this();
    mSocket.async_read_some(boost::asio::buffer(mReadBuffer),
                            [self](const boost::system::error_code& error, size_t bytes) {
                                if (!self->mOpen) {
                                    return;
                                }
                                if (error) {
                                    self->Close(false);
                                    return;
                                }
                                self->mSplitter.Append(self->mReadBuffer.data(), bytes);
                                std::vector<uint8_t> body;
                                while (self->mOpen && self->mSplitter.Next(&body)) {
                                    if (!self->mOnBody(self.get(), body)) {
                                        self->Close(true);
                                        return;
                                    }
                                }
                                if (self->mSplitter.Failed()) {
                                    self->Close(true);
                                    return;
                                }
                                if (self->mOpen) {
                                    self->Read();
                                }
                            });
}

void ServiceSession::Send(std::vector<uint8_t> frame) {
    if (!mOpen) {
        return;
    }
    mQueuedBytes += frame.size();
    if (mQueuedBytes > mMaxQueuedBytes) {
        Close(false);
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
    mWriting = true;
    auto self = shared_from_this();
    boost::asio::async_write(mSocket, boost::asio::buffer(mOutput.front()),
                             [self](const boost::system::error_code& error, size_t) {
                                 if (!self->mOpen) {
                                     return;
                                 }
                                 if (error) {
                                     self->Close(false);
                                     return;
                                 }
                                 self->mQueuedBytes -= self->mOutput.front().size();
                                 self->mOutput.pop_front();
                                 self->WriteNext();
                             });
}

void ServiceSession::Close(bool malformed) {
    if (!mOpen) {
        return;
    }
    mOpen = false;
    boost::system::error_code ignored;
    mSocket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
    mSocket.close(ignored);
    mOutput.clear();
    // The handler may drop the service's reference; this call's own keeps the object alive.
    auto self = shared_from_this();
    mOnClose(this, malformed);
}
