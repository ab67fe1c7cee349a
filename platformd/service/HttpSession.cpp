/*
 * Takes one request through a chain of asynchronous steps: Start reads and checks the head,
 * ReadBody fetches the rest of the body and calls the handler, Respond writes the answer and Close
 * ends the session. The pending callbacks hold a shared_ptr to the session and so keep it alive,
 * which means it must already be owned by one when Start is called. The deadline can close it
 * between steps, so a step that resumes checks mOpen first.
 */
#include "platformd/service/HttpSession.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <istream>
#include <sstream>

#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/write.hpp>

namespace asio = boost::asio;

namespace {

constexpr size_t kMostHeadBytes = 16 * 1024;
// One allowance for the whole session, the handler's time and the writing of the answer included;
// it is not renewed between steps.
constexpr auto kDeadline = std::chrono::seconds(10);

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 411:
            return "Length Required";
        case 413:
            return "Payload Too Large";
        default:
            return "Internal Server Error";
    }
}

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

// The buffer has room for head and body together, since the read for the head may already bring in
// part of the body. mDeadline takes its executor from mSocket, so mSocket must stay declared
// before it.
HttpSession::HttpSession(asio::ip::tcp::socket socket, size_t maxBodyBytes, Handler handler,
                         std::function<void(HttpSession*)> onClosed)
    : mSocket(std::move(socket)),
      mDeadline(mSocket.get_executor()),
      mBuffer(kMostHeadBytes + maxBodyBytes),
      mMaxBodyBytes(maxBodyBytes),
      mHandler(std::move(handler)),
      mOnClosed(std::move(onClosed)) {}

void HttpSession::Start() {
    auto self = shared_from_this();
    mDeadline.expires_after(kDeadline);
    mDeadline.async_wait([self](const boost::system::error_code& error) {
        // Cancelling the timer in Close also runs this callback, but with an error; only a real
        // expiry closes the session.
        if (!error) {
            self->Close();
        }
    });
    asio::async_read_until(
        mSocket, mBuffer, "\r\n\r\n", [self](const boost::system::error_code& error, size_t head) {
            if (!self->mOpen) {
                return;
            }
            if (error) {
                // Includes a head larger than the buffer may hold.
                self->Close();
                return;
            }
            std::string text(
                asio::buffers_begin(self->mBuffer.data()),
                asio::buffers_begin(self->mBuffer.data()) + static_cast<std::ptrdiff_t>(head));
            // Removes just the head, blank line included; body bytes that arrived with it stay for
            // ReadBody.
            self->mBuffer.consume(head);
            std::istringstream lines(text);
            std::string line;
            std::getline(lines, line);
            std::istringstream first(line);
            std::string version;
            first >> self->mMethod >> self->mTarget >> version;
            if (self->mMethod.empty() || self->mTarget.empty() || self->mTarget[0] != '/' ||
                version.compare(0, 5, "HTTP/") != 0) {
                self->Respond(WebAnswer{400, "application/json", "{}"}, true);
                return;
            }
            size_t length = 0;
            while (std::getline(lines, line)) {
                if (!line.empty() && line.back() == '\r') {
                    line.pop_back();
                }
                const size_t colon = line.find(':');
                if (colon == std::string::npos) {
                    continue;
                }
                const std::string name = Lower(line.substr(0, colon));
                std::string value = line.substr(colon + 1);
                // For a value of blanks only, the search gives npos and the erase empties the
                // string, which the length check below refuses.
                value.erase(0, value.find_first_not_of(" \t"));
                // The body is read by a length known beforehand, so chunked requests are turned
                // away.
                if (name == "transfer-encoding") {
                    self->Respond(WebAnswer{411, "application/json", "{}"}, true);
                    return;
                }
                if (name == "content-length") {
                    char* end = nullptr;
                    const unsigned long long parsed = std::strtoull(value.c_str(), &end, 10);
                    // Checked before any further reading. A value that is not a plain number gets
                    // the same 413 as one over the limit.
                    if (value.empty() || *end != '\0' || parsed > self->mMaxBodyBytes) {
                        self->Respond(WebAnswer{413, "application/json", "{}"}, true);
                        return;
                    }
                    length = static_cast<size_t>(parsed);
                }
            }
            self->ReadBody(length);
        });
}

void HttpSession::ReadBody(size_t length) {
    auto self = shared_from_this();
    const size_t have = mBuffer.size();
    // With a length of 100 and 30 bytes already buffered, 70 are still to come. At 0 the read
    // completes without waiting for the socket.
    const size_t missing = length > have ? length - have : 0;
    asio::async_read(
        mSocket, mBuffer, asio::transfer_exactly(missing),
        [self, length](const boost::system::error_code& error, size_t) {
            if (!self->mOpen) {
                return;
            }
            if (error) {
                self->Close();
                return;
            }
            const std::string body(
                asio::buffers_begin(self->mBuffer.data()),
                asio::buffers_begin(self->mBuffer.data()) + static_cast<std::ptrdiff_t>(length));
            self->mHandler(self->mMethod, self->mTarget, body, [self](const WebAnswer& answer) {
                // The handler may answer after the deadline has closed the session; the answer is
                // then dropped.
                if (self->mOpen) {
                    // A HEAD answer keeps the Content-Length of the body it leaves out.
                    self->Respond(answer, self->mMethod != "HEAD");
                }
            });
        });
}

void HttpSession::Respond(const WebAnswer& answer, bool withBody) {
    // Kept in a member because async_write only refers to the bytes, which must last until the
    // write completes.
    mResponse = "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) +
                "\r\nContent-Type: " + answer.contentType +
                "\r\nContent-Length: " + std::to_string(answer.body.size()) +
                "\r\nConnection: close\r\n\r\n";
    if (withBody) {
        mResponse += answer.body;
    }
    auto self = shared_from_this();
    asio::async_write(mSocket, asio::buffer(mResponse),
                      [self](const boost::system::error_code&, size_t) { self->Close(); });
}

void HttpSession::Close() {
    if (!mOpen) {
        return;
    }
    // Set first, so a second Close returns early and mOnClosed is called once.
    mOpen = false;
    boost::system::error_code ignored;
    mDeadline.cancel();
    mSocket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    mSocket.close(ignored);
    // Comes last, so nothing here touches the session after its owner has been told.
    mOnClosed(this);
}
