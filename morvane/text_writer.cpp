/*
 * Sends every write through write_bytes into one buffered writer, which the copies of a
 * text_writer share. The line methods add a separate one-character write for the LF.
 */
#include "morvane/text_writer.h"

#include <cstring>

#include <boost/make_shared.hpp>

#include "morvane/binary_writer.h"
#include "morvane/buffered_writer.h"
#include "morvane/null_deleter.h"

namespace mv {

namespace {
constexpr size_t kBufferBytes = 8192;
constexpr char kLineFeed = '\n';
}  // namespace

// null_deleter leaves ownership with the caller; the other constructor does the rest.
text_writer::text_writer(binary_writer& destination)
    : text_writer(boost::shared_ptr<binary_writer>(&destination, null_deleter())) {}

text_writer::text_writer(const boost::shared_ptr<binary_writer>& destination)
    : mWriter(boost::make_shared<buffered_writer>(destination, kBufferBytes)) {}

void text_writer::write(char c) {
    write_bytes(*mWriter, &c, 1);
}

void text_writer::write(const char* p, size_t n) {
    write_bytes(*mWriter, p, n);
}

// `s` must not be null, since strlen reads it.
void text_writer::write(const char* s) {
    write(s, std::strlen(s));
}

void text_writer::write(const std::string& s) {
    write(s.data(), s.size());
}

void text_writer::write_line(const char* s) {
    // Text and LF are two writes, so a failure in the second can leave the text without its line
    // end.
    write(s);
    write(kLineFeed);
}

void text_writer::write_line(const std::string& s) {
    write(s);
    write(kLineFeed);
}

void text_writer::write_line() {
    write(kLineFeed);
}

void text_writer::flush() {
    mWriter->flush();
}

boost::shared_ptr<binary_writer> text_writer::destination() const {
    return mWriter->destination();
}

}  // namespace mv
