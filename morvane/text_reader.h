#pragma once
// Character reader over any byte stream: one 8-bit character at a time (a byte is a character; no
// encoding is applied), read ahead through an 8192-byte buffered reader, with a line counter
// (starting at 1, raised by every LF taken) and a put-back queue whose characters are taken
// before anything else. Every operation that stops at a character consumes it; unread() puts it
// back. Running out of input raises x_eof; what was taken before stays taken. The read operations
// add the current line number (boost::errinfo_at_line) to any failure passing out of them.
// Copies share one state. One thread at a time.

#include <cstddef>
#include <string>
#include <utility>

#include <boost/shared_ptr.hpp>

namespace mv {

class binary_reader;

class text_reader final {
public:
    explicit text_reader(const boost::shared_ptr<binary_reader>& source);
    // The caller keeps `source` alive while any copy of this reader is used.
    explicit text_reader(binary_reader& source);

    int line() const;
    void set_line(int line);

    char read();
    // Exactly n characters.
    std::string read(size_t n);
    // Up to the next LF, returned without it (a CR before it stays).
    std::string read_line();
    // Up to the next `stop`, returned without it.
    std::string read_to(char stop);
    // Until `text` has been matched by a streaming comparison that restarts at the first
    // character of `text` after a mismatch (no overlapping partial matches); returns what was
    // taken without the matched text. An empty `text` takes nothing and returns "".
    std::string read_to(const std::string& text);
    // Up to the first character in `set`: {the characters before it, that character}.
    std::pair<std::string, char> read_to_any_of(const std::string& set);
    // Up to the first character not in `set`: {the characters before it, that character}.
    std::pair<std::string, char> read_to_not_any_of(const std::string& set);

    void skip(size_t n);
    void skip_line();
    void skip_to(char stop);
    void skip_to(const std::string& text);
    char skip_to_any_of(const std::string& set);
    char skip_to_not_any_of(const std::string& set);

    // `c` is the next character taken; an LF lowers line() by one.
    void unread(char c);
    // The first character of `text` is taken next, then the rest, then what waited before;
    // line() goes down by the number of LFs in `text`.
    void unread(const std::string& text);

    // The stream the reader was made over.
    boost::shared_ptr<binary_reader> source() const;

    class pimpl;

private:
    boost::shared_ptr<pimpl> mImpl;
};

}  // namespace mv
