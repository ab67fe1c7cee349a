#pragma once
// Reader of the XML archive that xml_writer produces, with the msb archive reader's operations.
// Unlike the msb archive it checks element names: every element opened must be the next tag of
// the text, exactly (no attributes, comments, declarations or self-closing tags exist). White
// space (space, CR, LF, TAB) is skipped before tags and value tokens; fixed-length text, strings
// and blocks take it as content. Entities: lt, gt, amp, quot, apos and &#decimal; (low 8 bits).
// Malformed text raises x_data (numbers: with the token as xt_from_string), bad UTF-8
// x_utf8_code_position, and text that ends early the text reader's x_eof; every failure passing
// out of an operation carries the text's line number (boost::errinfo_at_line). A failing read
// leaves what it took taken. One thread at a time.

#include <cstddef>
#include <string>

#include "morvane/boost_fwd.h"

#include "morvane/any_state.h"

namespace mv {

class text_reader;

class xml_reader final {
public:
    explicit xml_reader(const boost::shared_ptr<text_reader>& source);
    // The caller keeps `source` alive while the reader is used.
    explicit xml_reader(text_reader& source);

    void element_begin(const std::string& name);
    // Raises x_argument when no element is open.
    void element_end();

    void read(bool& value);
    void read(wchar_t& value);
    void read(char& value);
    void read(signed char& value);
    void read(unsigned char& value);
    void read(short& value);
    void read(unsigned short& value);
    void read(int& value);
    void read(unsigned int& value);
    void read(long& value);
    void read(unsigned long& value);
    void read(float& value);
    void read(double& value);

    void read_array(bool* values, size_t n);
    void read_array(wchar_t* values, size_t n);
    void read_array(char* values, size_t n);
    void read_array(signed char* values, size_t n);
    void read_array(unsigned char* values, size_t n);
    void read_array(short* values, size_t n);
    void read_array(unsigned short* values, size_t n);
    void read_array(int* values, size_t n);
    void read_array(unsigned int* values, size_t n);
    void read_array(long* values, size_t n);
    void read_array(unsigned long* values, size_t n);
    void read_array(float* values, size_t n);
    void read_array(double* values, size_t n);

    void read_size(size_t& n);
    // Exactly n characters from the very next one, no white space skipped.
    void read_text(char* text, size_t n);
    // Exactly n UTF-8 characters, as code points.
    void read_text(wchar_t* text, size_t n);

    int line() const;

    const any_state& state() const { return mState; }

    class pimpl;

private:
    template <class T>
    void read_sequence(T* values, size_t n);

    // Declared first so that it is released last.
    any_state mState;
    boost::shared_ptr<pimpl> mImpl;

    friend void read(xml_reader& ar, std::string& s);
    friend void read(xml_reader& ar, unsigned char (&block)[16]);
    friend void read(xml_reader& ar, unsigned char (&block)[32]);
};

// A "string" element; the stack of open elements is not involved.
void read(xml_reader& ar, std::string& s);
void read(xml_reader& ar, std::wstring& s);
// A block written by write(xml_writer&, block): 2 x size upper-case hexadecimal digits.
void read(xml_reader& ar, unsigned char (&block)[16]);
void read(xml_reader& ar, unsigned char (&block)[32]);
size_t read_size(xml_reader& ar, const char* name);
void read_text(xml_reader& ar, char* text, size_t n, const char* name);

}  // namespace mv
