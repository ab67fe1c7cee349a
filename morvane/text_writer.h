#pragma once
// Character writer over any byte stream: bytes written as they are, lines ended by a single LF,
// everything gathered by an 8192-byte buffered writer. Bytes reach the destination when that
// buffer fills, on flush(), and when the last copy of the writer goes (a failure of that last
// flush is not reported). Copies share one buffer. One thread at a time.

#include <cstddef>
#include <string>

#include <boost/shared_ptr.hpp>

namespace mv {

class binary_writer;
class buffered_writer;

class text_writer final {
public:
    // The caller keeps `destination` alive past the last copy of this writer.
    explicit text_writer(binary_writer& destination);
    explicit text_writer(const boost::shared_ptr<binary_writer>& destination);

    void write(char c);
    // The n bytes at p, zero bytes included.
    void write(const char* p, size_t n);
    // The bytes before the terminating NUL.
    void write(const char* s);
    void write(const std::string& s);
    void write_line(const char* s);
    void write_line(const std::string& s);
    void write_line();

    // Passes every buffered byte on and flushes the destination.
    void flush();

    boost::shared_ptr<binary_writer> destination() const;

private:
    boost::shared_ptr<buffered_writer> mWriter;
};

}  // namespace mv
