#pragma once
// Writer of the XML archive: the msb archive writer's operations, written as indented XML text
// through a text writer, for xml_reader to read back. Elements are plain tags (<name> ... </name>,
// the name written as given, never escaped); values are decimal tokens separated by single spaces;
// text is escaped (the five markup characters and control bytes become references; bytes from 128
// up pass unchanged, so UTF-8 survives). An element holding only values sits on one line; an
// element holding elements puts each child and each run of values after a child on a line of its
// own, indented one unit per depth. Every closing tag is followed by the line break. Floats are
// written with six decimals ("%f"), the type's largest and smallest normal values and infinities
// as "+max", "-max", "+min", "-min", "+inf", "-inf". Nothing is written at construction or
// destruction; call flush() to push the text out. One thread at a time.

#include <cstddef>
#include <string>

#include "morvane/boost_fwd.h"

#include "morvane/any_state.h"

namespace mv {

class text_writer;

class xml_writer final {
public:
    xml_writer(const boost::shared_ptr<text_writer>& destination, const char* indent,
               const char* line_break);
    // The caller keeps `destination` alive while the writer is used.
    xml_writer(text_writer& destination, const char* indent, const char* line_break);

    void element_begin(const std::string& name);
    // Raises x_argument when no element is open.
    void element_end();

    void write(bool value);
    void write(wchar_t value);
    void write(char value);
    void write(signed char value);
    void write(unsigned char value);
    void write(short value);
    void write(unsigned short value);
    void write(int value);
    void write(unsigned int value);
    void write(long value);
    void write(unsigned long value);
    void write(float value);
    void write(double value);

    void write_array(const bool* values, size_t n);
    void write_array(const wchar_t* values, size_t n);
    void write_array(const char* values, size_t n);
    void write_array(const signed char* values, size_t n);
    void write_array(const unsigned char* values, size_t n);
    void write_array(const short* values, size_t n);
    void write_array(const unsigned short* values, size_t n);
    void write_array(const int* values, size_t n);
    void write_array(const unsigned int* values, size_t n);
    void write_array(const long* values, size_t n);
    void write_array(const unsigned long* values, size_t n);
    void write_array(const float* values, size_t n);
    void write_array(const double* values, size_t n);

    void write_size(size_t n);
    // n characters, escaped.
    void write_text(const char* text, size_t n);
    // n code points as escaped UTF-8; a surrogate or a value past 0x10FFFF raises
    // x_utf8_code_position.
    void write_text(const wchar_t* text, size_t n);

    void flush();

    const any_state& state() const { return mState; }

    class pimpl;

private:
    template <class T>
    void write_sequence(const T* values, size_t n);

    // Declared first so that it is released last.
    any_state mState;
    boost::shared_ptr<pimpl> mImpl;
};

// A "string" element holding the escaped text.
void write(xml_writer& ar, const std::string& s);
void write(xml_writer& ar, const std::wstring& s);
// The block as hexadecimal text (upper-case digits), last byte first.
void write(xml_writer& ar, const unsigned char (&block)[16]);
void write(xml_writer& ar, const unsigned char (&block)[32]);
void write_size(xml_writer& ar, size_t n, const char* name);
void write_text(xml_writer& ar, const char* text, size_t n, const char* name);

}  // namespace mv
