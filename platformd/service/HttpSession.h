#pragma once
// One HTTP/1.1 connection to the service's web side: reads one request (head up to 16 KB, a body
// of Content-Length bytes up to the limit), answers it through the handler and closes. A request
// that is malformed, too large or slower than the deadline is answered with an error or dropped;
// it touches nothing else. Runs on the service's event thread.

#include <functional>
#include <memory>
#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/streambuf.hpp>

#include "platformd/service/WebRoutes.h"

class HttpSession final : public std::enable_shared_from_this<HttpSession> {
public:
    // Answers once, now or later, on the event thread.
    using Responder = std::function<void(const WebAnswer&)>;
    using Handler = std::function<void(const std::string& method, const std::string& target,
                                       const std::string& body, Responder respond)>;

    HttpSession(boost::asio::ip::tcp::socket socket, size_t maxBodyBytes, Handler handler,
                std::function<void(HttpSession*)> onClosed);
    void Start();
    void Close();

private:
    void ReadBody(size_t length);
    void Respond(const WebAnswer& answer, bool withBody);

    boost::asio::ip::tcp::socket mSocket;
    boost::asio::steady_timer mDeadline;
    boost::asio::streambuf mBuffer;
    size_t mMaxBodyBytes;
    Handler mHandler;
    std::function<void(HttpSession*)> mOnClosed;
    std::string mMethod;
    std::string mTarget;
    std::string mResponse;
    bool mOpen = true;
};
