/*
 * Writes values, text and nested elements as indented XML to a text_writer. The public write calls
 * turn a value into a token, and the pimpl decides what white space goes around it. That choice
 * rests on a few flags that each begin, end and value call leaves for the next one, so the calls
 * must come in document order, with each element_end matching the latest open element_begin. Text
 * and blocks go through put_escaped, while number tokens are written as they are. Nothing here
 * closes elements that are still open.
 */
#include "morvane/xml_writer.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <limits>
#include <sstream>
#include <vector>

#include <boost/make_shared.hpp>

#include "morvane/exception.h"
#include "morvane/null_deleter.h"
#include "morvane/text_writer.h"
#include "morvane/utf8.h"

namespace mv {

namespace {

// The stream prints character types as characters, so callers widen them to an integer type first.
template <class T>
std::string integer_text(T value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The limits and infinities get names of their own; other values are printed with %f. That keeps
// six digits after the point, so 0.5 becomes 0.500000 and 1e-7 becomes 0.000000.
template <class T>
std::string float_text(T value) {
    const T largest = std::numeric_limits<T>::max();
    const T smallest = std::numeric_limits<T>::min();
    if (value == largest) {
        return "+max";
    }
    if (value == -largest) {
        return "-max";
    }
    // The smallest normal value would print as 0.000000 with %f, so it has to be caught before the
    // formatting.
    if (value == smallest) {
        return "+min";
    }
    if (value == -smallest) {
        return "-min";
    }
    // Only an infinity can be above the largest finite value. NaN fails all these comparisons and
    // goes on to %f.
    if (value > largest) {
        return "+inf";
    }
    if (value < -largest) {
        return "-inf";
    }
    // The largest doubles need over 300 digits: measure first, then format in full.
    const double widened = value;
    const int length = std::snprintf(nullptr, 0, "%f", widened);
    // The measured length leaves out the terminator, hence the extra 1: 1.5 prints as 1.500000, 8
    // characters in a buffer of 9. A negative length, which signals an error, must not be turned
    // into a huge size_t.
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 0) + 1);
    std::snprintf(text.data(), text.size(), "%f", widened);
    return std::string(text.data());
}

void put_escaped(text_writer& out, unsigned char byte) {
    switch (byte) {
        case '"':
            out.write("&quot;");
            return;
        case '&':
            out.write("&amp;");
            return;
        case '\'':
            out.write("&apos;");
            return;
        case '<':
            out.write("&lt;");
            return;
        case '>':
            out.write("&gt;");
            return;
        default:
            break;
    }
    // Control characters become decimal entities, a line feed &#10; for example. Bytes from 128 up
    // are not matched and go out unchanged, which keeps UTF-8 sequences whole.
    if (byte < 32 || byte == 127) {
        out.write("&#");
        out.write(integer_text(static_cast<int>(byte)));
        out.write(';');
        return;
    }
    out.write(static_cast<char>(byte));
}

template <size_t S>
std::string block_text(const unsigned char (&block)[S]) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(2 * S);
    // Runs from the last byte to the first, so the bytes 12 AB (hexadecimal) come out as AB12. The
    // decrement inside the test lets the unsigned index stop at 0 without wrapping.
    for (size_t i = S; i-- > 0;) {
        text += kDigits[block[i] >> 4];
        text += kDigits[block[i] & 0x0F];
    }
    return text;
}

}  // namespace

class xml_writer::pimpl final {
public:
    // Both strings are copied into members, so the caller's pointers need not outlive the
    // constructor; neither may be null.
    pimpl(const boost::shared_ptr<text_writer>& destination, const char* indent,
          const char* line_break)
        : mOut(destination), mIndent(indent), mLineBreak(line_break) {}

    void element_begin(const std::string& name) {
        // The break is due after a begin tag or after values on a line of their own. After an end
        // tag it is not, since element_end has already written one.
        if (mBreakBeforeBegin) {
            mOut->write(mLineBreak);
        }
        put_indent(mDepth);
        mOut->write('<');
        mOut->write(name);
        mOut->write('>');
        mOpen.push_back(name);
        ++mDepth;
        // The flags now describe an element with no content: a value follows the tag directly and
        // the end tag follows the value, as in <b>1</b>, while a child element starts on a new
        // line.
        mPendingSpace = false;
        mBreakBeforeEnd = false;
        mIndentBeforeEnd = false;
        mIndentBeforeValue = false;
        mBreakBeforeBegin = true;
    }

    void element_end() {
        // Tested before anything is written, so a failing call leaves the output and the flags
        // unchanged.
        if (mOpen.empty()) {
            MV_FAIL(x_argument());
        }
        if (mBreakBeforeEnd) {
            mOut->write(mLineBreak);
        }
        if (mIndentBeforeEnd) {
            // The end tag lines up with its begin tag, which was written when mDepth was one less.
            put_indent(mDepth - 1);
        }
        mOut->write("</");
        mOut->write(mOpen.back());
        mOut->write('>');
        mOut->write(mLineBreak);
        mOpen.pop_back();
        --mDepth;
        mPendingSpace = false;
        mBreakBeforeBegin = false;
        mBreakBeforeEnd = false;
        // The output now stands at the start of a line, so both a value and the parent's end tag
        // need an indent first.
        mIndentBeforeEnd = true;
        mIndentBeforeValue = true;
    }

    // Values in a row are parted by one space. A value that comes right after a child's end tag
    // gets its own indented line, and the flags set here then move the next tag to a new line.
    void value(const std::string& text) {
        if (mPendingSpace) {
            mOut->write(' ');
        } else if (mIndentBeforeValue) {
            put_indent(mDepth);
            mBreakBeforeBegin = true;
            mBreakBeforeEnd = true;
            mIndentBeforeEnd = true;
        }
        mOut->write(text);
        mPendingSpace = true;
    }

    // Adds no indent even right after a child's end tag, unlike value(), because the reader takes
    // white space as part of the text.
    void text(const char* characters, size_t n) {
        if (mPendingSpace) {
            mOut->write(' ');
        }
        for (size_t i = 0; i < n; ++i) {
            put_escaped(*mOut, static_cast<unsigned char>(characters[i]));
        }
        mPendingSpace = true;
    }

    void flush() { mOut->flush(); }

private:
    void put_indent(int depth) {
        for (int i = 0; i < depth; ++i) {
            mOut->write(mIndent);
        }
    }

    boost::shared_ptr<text_writer> mOut;
    std::string mIndent;
    std::string mLineBreak;
    // True after a value or text, until the next tag.
    bool mPendingSpace = false;
    bool mIndentBeforeValue = false;
    bool mBreakBeforeBegin = false;
    bool mBreakBeforeEnd = false;
    bool mIndentBeforeEnd = false;
    // Equals the size of mOpen, as both change together in element_begin and element_end.
    int mDepth = 0;
    // Names of the open elements, innermost last; element_end takes the closing tag's name from
    // here.
    std::deque<std::string> mOpen;
};

xml_writer::xml_writer(const boost::shared_ptr<text_writer>& destination, const char* indent,
                       const char* line_break)
    : mImpl(boost::make_shared<pimpl>(destination, indent, line_break)) {}

// The shared pointer does not own the writer, so the caller keeps destination alive while this
// object is used.
xml_writer::xml_writer(text_writer& destination, const char* indent, const char* line_break)
    : xml_writer(boost::shared_ptr<text_writer>(&destination, null_deleter()), indent, line_break) {
}

void xml_writer::element_begin(const std::string& name) {
    mImpl->element_begin(name);
}

void xml_writer::element_end() {
    mImpl->element_end();
}

void xml_writer::write(bool value) {
    mImpl->value(value ? "1" : "0");
}
// Written as its decimal code, so L'A' becomes 65.
void xml_writer::write(wchar_t value) {
    mImpl->value(integer_text(static_cast<int32_t>(value)));
}
// Going through signed char gives the same number whether or not plain char is signed: the byte FF
// is written as -1.
void xml_writer::write(char value) {
    mImpl->value(integer_text(static_cast<int>(static_cast<signed char>(value))));
}
void xml_writer::write(signed char value) {
    mImpl->value(integer_text(static_cast<int>(value)));
}
void xml_writer::write(unsigned char value) {
    mImpl->value(integer_text(static_cast<unsigned int>(value)));
}
void xml_writer::write(short value) {
    mImpl->value(integer_text(value));
}
void xml_writer::write(unsigned short value) {
    mImpl->value(integer_text(value));
}
void xml_writer::write(int value) {
    mImpl->value(integer_text(value));
}
void xml_writer::write(unsigned int value) {
    mImpl->value(integer_text(value));
}
void xml_writer::write(long value) {
    mImpl->value(integer_text(value));
}
void xml_writer::write(unsigned long value) {
    mImpl->value(integer_text(value));
}
void xml_writer::write(float value) {
    mImpl->value(float_text(value));
}
void xml_writer::write(double value) {
    mImpl->value(float_text(value));
}

// Calls the overload for the element type n times, so 1, 2, 3 becomes "1 2 3". The count itself is
// not written, and n = 0 writes nothing.
template <class T>
void xml_writer::write_sequence(const T* values, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        write(values[i]);
    }
}

void xml_writer::write_array(const bool* values, size_t n) {
    write_sequence(values, n);
}
void xml_writer::write_array(const wchar_t* values, size_t n) {
    write_sequence(values, n);
}
// Characters are written as numbers here, "ab" as "97 98"; write_text is the call that writes them
// as text.
void xml_writer::write_array(const char* values, size_t n) {
    write_sequence(values, n);
}
void xml_writer::write_array(const signed char* values, size_t n) {
    write_sequence(values, n);
}
void xml_writer::write_array(const unsigned char* values, size_t n) {
    write_sequence(values, n);
}
void xml_writer::write_array(const short* values, size_t n) {
    write_sequence(values, n);
}
void xml_writer::write_array(const unsigned short* values, size_t n) {
    write_sequence(values, n);
}
void xml_writer::write_array(const int* values, size_t n) {
    write_sequence(values, n);
}
void xml_writer::write_array(const unsigned int* values, size_t n) {
    write_sequence(values, n);
}
void xml_writer::write_array(const long* values, size_t n) {
    write_sequence(values, n);
}
void xml_writer::write_array(const unsigned long* values, size_t n) {
    write_sequence(values, n);
}
void xml_writer::write_array(const float* values, size_t n) {
    write_sequence(values, n);
}
void xml_writer::write_array(const double* values, size_t n) {
    write_sequence(values, n);
}

void xml_writer::write_size(size_t n) {
    // The cast selects the unsigned long overload on platforms where size_t is some other type.
    write(static_cast<unsigned long>(n));
}

void xml_writer::write_text(const char* text, size_t n) {
    mImpl->text(text, n);
}

// Here n counts wide characters, while the encoded text may hold more bytes than that.
void xml_writer::write_text(const wchar_t* text, size_t n) {
    const std::string encoded = utf8_encode(text, n);
    mImpl->text(encoded.data(), encoded.size());
}

void xml_writer::flush() {
    mImpl->flush();
}

// No length is stored. Escaping turns any < in the content into &lt;, so the first < after the
// text begins the end tag.
void write(xml_writer& ar, const std::string& s) {
    write_text(ar, s.data(), s.size(), "string");
}

void write(xml_writer& ar, const std::wstring& s) {
    const std::string encoded = utf8_encode(s);
    write_text(ar, encoded.data(), encoded.size(), "string");
}

// Writes the digits without an element around them: 16 bytes give 32 digits, and the 32-byte
// overload gives 64.
void write(xml_writer& ar, const unsigned char (&block)[16]) {
    const std::string text = block_text(block);
    ar.write_text(text.data(), text.size());
}

void write(xml_writer& ar, const unsigned char (&block)[32]) {
    const std::string text = block_text(block);
    ar.write_text(text.data(), text.size());
}

void write_size(xml_writer& ar, size_t n, const char* name) {
    ar.element_begin(name);
    ar.write_size(n);
    ar.element_end();
}

void write_text(xml_writer& ar, const char* text, size_t n, const char* name) {
    ar.element_begin(name);
    ar.write_text(text, n);
    ar.element_end();
}

}  // namespace mv
