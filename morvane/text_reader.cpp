/*
 * Pulls characters out of a byte stream through one function, pimpl's take(), which is where the
 * put-back queue is emptied first and where the line count rises. Three loops build on it: until a
 * test succeeds, until a text has matched, or for a fixed count. The read methods hand these loops
 * a string to fill and run them inside with_line, while the skip methods pass null and call them
 * directly. unread() feeds the queue and lowers the line count, so taking the same characters
 * again restores it.
 */
#include "morvane/text_reader.h"

#include <algorithm>
#include <deque>

#include <boost/make_shared.hpp>

#include "morvane/binary_reader.h"
#include "morvane/buffered_reader.h"
#include "morvane/impl/at_line.h"
#include "morvane/null_deleter.h"

namespace mv {

namespace {
constexpr size_t kBufferBytes = 8192;
constexpr char kLineFeed = '\n';

// An empty set holds no character: the any_of methods then run until the input ends, and the
// not_any_of methods stop at the first character.
bool in_set(const std::string& set, char c) {
    return set.find(c) != std::string::npos;
}
}  // namespace

class text_reader::pimpl final {
public:
    explicit pimpl(const boost::shared_ptr<binary_reader>& source)
        : mReader(source, kBufferBytes) {}

    // Put-back characters pass the same LF test as fresh ones, which balances the subtraction in
    // put_back().
    char take() {
        char c;
        if (!mPutBack.empty()) {
            c = mPutBack.front();
            mPutBack.pop_front();
        } else {
            // When the input has run out this leaves by exception, before the line count is
            // touched.
            read_bytes(mReader, &c, 1);
        }
        if (c == kLineFeed) {
            ++mLine;
        }
        return c;
    }

    // Takes characters until `stop` says yes to one; appends those before it to `out` when
    // given, and returns the stopping character.
    template <class Stop>
    char take_until(Stop stop, std::string* out) {
        for (;;) {
            const char c = take();
            if (stop(c)) {
                return c;
            }
            if (out) {
                out->push_back(c);
            }
        }
    }

    // A character that breaks a partial match is not tried again as a new start. With the text
    // "ab", the input "aab" takes `matched` through 1, 0 and 0, so the search goes on past it.
    void take_text(const std::string& text, std::string* out) {
        if (text.empty()) {
            return;
        }
        size_t matched = 0;
        while (matched < text.size()) {
            const char c = take();
            if (out) {
                out->push_back(c);
            }
            matched = c == text[matched] ? matched + 1 : 0;
        }
        // The matched characters are the last text.size() ones appended by this call, so the cut
        // cannot reach into what `out` held before.
        if (out) {
            out->resize(out->size() - text.size());
        }
    }

    void take_count(size_t n, std::string* out) {
        for (size_t i = 0; i < n; ++i) {
            const char c = take();
            if (out) {
                out->push_back(c);
            }
        }
    }

    // Inserting the whole range at the front keeps its order: with "z" waiting, putting back "ab"
    // leaves "abz".
    void put_back(const std::string& text) {
        mPutBack.insert(mPutBack.begin(), text.begin(), text.end());
        mLine -= static_cast<int>(std::count(text.begin(), text.end(), kLineFeed));
    }

    buffered_reader mReader;
    std::deque<char> mPutBack;
    int mLine = 1;
};

namespace {
// pimpl is declared in the public part of text_reader, which is what lets this free function name
// it.
template <class Operation>
auto with_line(const text_reader::pimpl& impl, Operation operation) -> decltype(operation()) {
    // The line goes in as a function, not a value, so it can be read after the operation has moved
    // it on.
    return detail::with_line([&impl] { return impl.mLine; }, operation);
}
}  // namespace

text_reader::text_reader(const boost::shared_ptr<binary_reader>& source)
    : mImpl(boost::make_shared<pimpl>(source)) {}

// null_deleter keeps the shared pointer from deleting an object that belongs to the caller.
text_reader::text_reader(binary_reader& source)
    : mImpl(boost::make_shared<pimpl>(boost::shared_ptr<binary_reader>(&source, null_deleter()))) {}

int text_reader::line() const {
    return mImpl->mLine;
}

void text_reader::set_line(int line) {
    mImpl->mLine = line;
}

char text_reader::read() {
    return with_line(*mImpl, [this] { return mImpl->take(); });
}

std::string text_reader::read(size_t n) {
    return with_line(*mImpl, [this, n] {
        std::string out;
        mImpl->take_count(n, &out);
        return out;
    });
}

std::string text_reader::read_line() {
    return read_to(kLineFeed);
}

// The result is a local string, so when the input ends before `stop` the text gathered so far is
// lost with the exception, and the characters stay taken.
std::string text_reader::read_to(char stop) {
    return with_line(*mImpl, [this, stop] {
        std::string out;
        mImpl->take_until([stop](char c) { return c == stop; }, &out);
        return out;
    });
}

std::string text_reader::read_to(const std::string& text) {
    return with_line(*mImpl, [this, &text] {
        std::string out;
        mImpl->take_text(text, &out);
        return out;
    });
}

std::pair<std::string, char> text_reader::read_to_any_of(const std::string& set) {
    return with_line(*mImpl, [this, &set] {
        std::pair<std::string, char> out;
        out.second = mImpl->take_until([&set](char c) { return in_set(set, c); }, &out.first);
        return out;
    });
}

std::pair<std::string, char> text_reader::read_to_not_any_of(const std::string& set) {
    return with_line(*mImpl, [this, &set] {
        std::pair<std::string, char> out;
        out.second = mImpl->take_until([&set](char c) { return !in_set(set, c); }, &out.first);
        return out;
    });
}

void text_reader::skip(size_t n) {
    mImpl->take_count(n, nullptr);
}

void text_reader::skip_line() {
    skip_to(kLineFeed);
}

void text_reader::skip_to(char stop) {
    mImpl->take_until([stop](char c) { return c == stop; }, nullptr);
}

void text_reader::skip_to(const std::string& text) {
    mImpl->take_text(text, nullptr);
}

char text_reader::skip_to_any_of(const std::string& set) {
    return mImpl->take_until([&set](char c) { return in_set(set, c); }, nullptr);
}

char text_reader::skip_to_not_any_of(const std::string& set) {
    return mImpl->take_until([&set](char c) { return !in_set(set, c); }, nullptr);
}

void text_reader::unread(char c) {
    mImpl->put_back(std::string(1, c));
}

void text_reader::unread(const std::string& text) {
    mImpl->put_back(text);
}

// Reading from this stream directly can miss bytes that wait in the buffer or the put-back queue.
boost::shared_ptr<binary_reader> text_reader::source() const {
    return mImpl->mReader.source();
}

}  // namespace mv
