// Lives under impl/ so that the reader's own failures name this source file.
#include "morvane/xml_reader.h"
#include "morvane/text_failures.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>
#include <locale>
#include <sstream>
#include <type_traits>

#include <boost/make_shared.hpp>

#include "morvane/exception.h"
#include "morvane/impl/at_line.h"
#include "morvane/null_deleter.h"
#include "morvane/text_reader.h"
#include "morvane/utf8.h"

namespace mv {

namespace {

const std::string kWhiteSpace(" \r\n\t");
const std::string kTokenEnd(" \r\n\t<&");
// White space is not an end here, so blanks and line breaks inside a string element are kept.
const std::string kStringEnd("<&");
const char kStringTag[] = "string";

// The standard stream extraction with default flags: decimal, optional sign, the longest valid
// beginning converted; no number, or one that does not fit T, raises the from-string failure.
template <class T>
T extract(const std::string& token) {
    std::istringstream in(token);
    // The classic locale keeps a changed global locale from altering how digits are grouped.
    in.imbue(std::locale::classic());
    T value{};
    in >> value;
    if (in.fail()) {
        from_string_detail::throw_x_data(token);
    }
    return value;
}

// The special words, else sscanf's "%lg".
template <class T>
T extract_float(const std::string& token) {
    const T largest = std::numeric_limits<T>::max();
    const T smallest = std::numeric_limits<T>::min();
    const T infinity = std::numeric_limits<T>::infinity();
    if (token == "+max") {
        return largest;
    }
    if (token == "-max") {
        return -largest;
    }
    if (token == "+min") {
        return smallest;
    }
    if (token == "-min") {
        return -smallest;
    }
    if (token == "+inf") {
        return infinity;
    }
    if (token == "-inf") {
        return -infinity;
    }
    double value = 0;
    // Takes the longest valid beginning, so "1.5x" gives 1.5. An empty token returns EOF, which
    // also differs from 1 and raises.
    if (std::sscanf(token.c_str(), "%lg", &value) != 1) {
        MV_FAIL(x_data()) << xt_from_string(token);
    }
    if constexpr (std::is_same<T, float>::value) {
        // Doubles from here up round to infinity; converting them directly is undefined.
        constexpr double kFloatOverflow = 0x1.ffffffp127;
        // The limit lies midway between the largest float, 0x1.fffffep127, and 2^128. 1e39 becomes
        // infinity and -1e39 its negative; NaN fails the comparison and goes through the cast.
        if (std::fabs(value) >= kFloatOverflow) {
            return std::signbit(value) ? -infinity : infinity;
        }
        return static_cast<float>(value);
    } else {
        return value;
    }
}

// Upper-case digits only: 'A' gives 10, while 'a' gives -1, which block() turns into a failure.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

// The parser behind xml_reader, holding the text source and the names of the elements still open,
// innermost at the back. Its methods consume characters as they go, so a failure does not rewind
// the source. They add no line to their failures themselves; the public methods run them inside
// with_line.
class xml_reader::pimpl final {
public:
    explicit pimpl(const boost::shared_ptr<text_reader>& source) : mIn(source) {}

    // Passes the line as a callable, not a number, because the operation itself moves the source
    // on to later lines. The result type follows the operation, so void ones work too.
    template <class Operation>
    auto with_line(Operation operation) -> decltype(operation()) {
        return detail::with_line([this] { return mIn->line(); }, operation);
    }

    char skip_white_space() { return mIn->skip_to_not_any_of(kWhiteSpace); }

    // "<name>" after white space.
    void opening_tag(const std::string& name) {
        if (skip_white_space() != '<') {
            MV_FAIL(x_data());
        }
        // Everything up to '>' has to equal the name, so attributes or blanks inside the tag fail:
        // "<a b>" does not open "a".
        if (mIn->read_to('>') != name) {
            MV_FAIL(x_data());
        }
    }

    // "</name>" after white space.
    void closing_tag(const std::string& name) {
        if (skip_white_space() != '<') {
            MV_FAIL(x_data());
        }
        if (mIn->read() != '/') {
            MV_FAIL(x_data());
        }
        if (mIn->read_to('>') != name) {
            MV_FAIL(x_data());
        }
    }

    void element_begin(const std::string& name) {
        opening_tag(name);
        mOpen.push_back(name);
    }

    void element_end() {
        if (mOpen.empty()) {
            MV_FAIL(x_argument());
        }
        // The expected name is that of the last element opened, so elements must close in reverse
        // order. It is removed only once its tag has matched.
        closing_tag(mOpen.back());
        mOpen.pop_back();
    }

    // The character of the entity whose '&' was just taken.
    char entity() {
        const std::string name = mIn->read_to(';');
        if (!name.empty() && name[0] == '#') {
            // Decimal codes only: "&#65;" gives 'A', but "&#x41;" raises because "x41" starts with
            // no number. One code yields one byte, so in a string element "&#195;&#169;" gives the
            // two UTF-8 bytes of a single letter.
            return static_cast<char>(extract<int>(name.substr(1)) & 0xFF);
        }
        if (name == "lt") {
            return '<';
        }
        if (name == "gt") {
            return '>';
        }
        if (name == "amp") {
            return '&';
        }
        if (name == "quot") {
            return '"';
        }
        if (name == "apos") {
            return '\'';
        }
        MV_FAIL(x_data());
    }

    // Collects one value, starting with the first character that is not white space. For "12</n>"
    // the text starts as "1" and the next run adds "2"; the '<' that ended it goes back because
    // closing_tag() must find it. A white space terminator is dropped.
    std::string token() {
        std::string text(1, skip_white_space());
        for (;;) {
            const std::pair<std::string, char> run = mIn->read_to_any_of(kTokenEnd);
            text += run.first;
            if (run.second == '&') {
                text += entity();
                continue;
            }
            if (run.second == '<') {
                mIn->unread('<');
            }
            return text;
        }
    }

    // One character of fixed-length text: '<' ends nothing here, it is an error.
    char text_character() {
        // No white space is skipped, so blanks and line breaks count towards the length. An entity
        // such as "&lt;" counts as one character.
        const char c = mIn->read();
        if (c == '<') {
            MV_FAIL(x_data());
        }
        return c == '&' ? entity() : c;
    }

    // Gathers one UTF-8 sequence, whose first byte tells its length, and decodes it to one
    // element: the three bytes E2 82 AC give U+20AC.
    wchar_t wide_text_character() {
        unsigned char bytes[4];
        bytes[0] = static_cast<unsigned char>(mIn->read());
        const size_t length = utf8_detail::sequence_length(bytes[0]);
        if (length == 0) {
            utf8_detail::throw_utf8_code_position();
        }
        for (size_t i = 1; i < length; ++i) {
            bytes[i] = static_cast<unsigned char>(mIn->read());
        }
        const char32_t value = utf8_detail::decode_sequence(bytes, length);
        if (value == '<') {
            MV_FAIL(x_data());
        }
        if (value == '&') {
            // Widened as a signed byte, like the narrow form's char.
            return static_cast<wchar_t>(entity());
        }
        return static_cast<wchar_t>(value);
    }

    // Expects "<string>" and joins plain runs and entities until a '<'. It works without mOpen, so
    // it neither needs nor changes the open elements.
    std::string string_element() {
        opening_tag(kStringTag);
        std::string text;
        for (;;) {
            const std::pair<std::string, char> run = mIn->read_to_any_of(kStringEnd);
            text += run.first;
            // kStringEnd has two characters, so anything but '&' is the '<' of the closing tag.
            // That one is already consumed, hence the checks below start at '/' instead of calling
            // closing_tag().
            if (run.second != '&') {
                break;
            }
            text += entity();
        }
        if (mIn->read() != '/') {
            MV_FAIL(x_data());
        }
        if (mIn->read_to('>') != kStringTag) {
            MV_FAIL(x_data());
        }
        return text;
    }

    // Reads exactly 2 * S hex digits, last byte first. For S = 16 a text starting "01AB" sets
    // bytes[15] to 0x01 and bytes[14] to 0xAB. All digits are read before any is converted, so the
    // failure can quote the whole text.
    template <size_t S>
    void block(unsigned char (&bytes)[S]) {
        std::string text;
        for (size_t i = 0; i < 2 * S; ++i) {
            text += text_character();
        }
        for (size_t k = 0; k < S; ++k) {
            const int high = hex_digit(text[2 * k]);
            const int low = hex_digit(text[2 * k + 1]);
            if (high < 0 || low < 0) {
                MV_FAIL(x_data()) << xt_from_string(text);
            }
            bytes[S - 1 - k] = static_cast<unsigned char>(high << 4 | low);
        }
    }

    boost::shared_ptr<text_reader> mIn;
    std::deque<std::string> mOpen;
};

xml_reader::xml_reader(const boost::shared_ptr<text_reader>& source)
    : mImpl(boost::make_shared<pimpl>(source)) {}

// Shares the caller's object without owning it, so that object has to outlive this reader.
xml_reader::xml_reader(text_reader& source)
    : xml_reader(boost::shared_ptr<text_reader>(&source, null_deleter())) {}

void xml_reader::element_begin(const std::string& name) {
    mImpl->with_line([&] { mImpl->element_begin(name); });
}

void xml_reader::element_end() {
    mImpl->with_line([&] { mImpl->element_end(); });
}

namespace {
// Integer targets, with the type extracted and how the result is stored.
template <class Stored, class Extracted>
void read_integer(xml_reader::pimpl& impl, Stored& value) {
    // Extracting as one type and storing as another lets the char types read "65" as the number
    // 65, where a stream would take the single character '6'. The target is written only after the
    // extraction succeeded.
    impl.with_line([&] { value = static_cast<Stored>(extract<Extracted>(impl.token())); });
}

template <class T>
void read_floating(xml_reader::pimpl& impl, T& value) {
    impl.with_line([&] { value = extract_float<T>(impl.token()); });
}
}  // namespace

// With the default stream flags only the numbers 0 and 1 are accepted; "true" raises.
void xml_reader::read(bool& value) {
    read_integer<bool, bool>(*mImpl, value);
}
void xml_reader::read(wchar_t& value) {
    read_integer<wchar_t, unsigned int>(*mImpl, value);
}
void xml_reader::read(char& value) {
    read_integer<char, int>(*mImpl, value);
}
void xml_reader::read(signed char& value) {
    read_integer<signed char, int>(*mImpl, value);
}
void xml_reader::read(unsigned char& value) {
    read_integer<unsigned char, int>(*mImpl, value);
}
// Extracted in its own type, unlike the char forms above, so a value that does not fit raises:
// 40000 for a 16-bit short.
void xml_reader::read(short& value) {
    read_integer<short, short>(*mImpl, value);
}
void xml_reader::read(unsigned short& value) {
    read_integer<unsigned short, unsigned short>(*mImpl, value);
}
void xml_reader::read(int& value) {
    read_integer<int, int>(*mImpl, value);
}
void xml_reader::read(unsigned int& value) {
    read_integer<unsigned int, unsigned int>(*mImpl, value);
}
void xml_reader::read(long& value) {
    read_integer<long, long>(*mImpl, value);
}
void xml_reader::read(unsigned long& value) {
    read_integer<unsigned long, unsigned long>(*mImpl, value);
}
void xml_reader::read(float& value) {
    read_floating(*mImpl, value);
}
void xml_reader::read(double& value) {
    read_floating(*mImpl, value);
}

// Calls the read overload for T once per element, so an array is its single values separated by
// white space. On a failure the elements before it stay written; n = 0 consumes nothing.
template <class T>
void xml_reader::read_sequence(T* values, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        read(values[i]);
    }
}

void xml_reader::read_array(bool* values, size_t n) {
    read_sequence(values, n);
}
void xml_reader::read_array(wchar_t* values, size_t n) {
    read_sequence(values, n);
}
void xml_reader::read_array(char* values, size_t n) {
    read_sequence(values, n);
}
void xml_reader::read_array(signed char* values, size_t n) {
    read_sequence(values, n);
}
void xml_reader::read_array(unsigned char* values, size_t n) {
    read_sequence(values, n);
}
void xml_reader::read_array(short* values, size_t n) {
    read_sequence(values, n);
}
void xml_reader::read_array(unsigned short* values, size_t n) {
    read_sequence(values, n);
}
void xml_reader::read_array(int* values, size_t n) {
    read_sequence(values, n);
}
void xml_reader::read_array(unsigned int* values, size_t n) {
    read_sequence(values, n);
}
void xml_reader::read_array(long* values, size_t n) {
    read_sequence(values, n);
}
void xml_reader::read_array(unsigned long* values, size_t n) {
    read_sequence(values, n);
}
void xml_reader::read_array(float* values, size_t n) {
    read_sequence(values, n);
}
void xml_reader::read_array(double* values, size_t n) {
    read_sequence(values, n);
}

// Goes through unsigned long; where that has 32 bits, a count above 4294967295 raises.
void xml_reader::read_size(size_t& n) {
    read_integer<size_t, unsigned long>(*mImpl, n);
}

// Writes exactly n characters and adds no terminating zero.
void xml_reader::read_text(char* text, size_t n) {
    mImpl->with_line([&] {
        for (size_t i = 0; i < n; ++i) {
            text[i] = mImpl->text_character();
        }
    });
}

void xml_reader::read_text(wchar_t* text, size_t n) {
    mImpl->with_line([&] {
        for (size_t i = 0; i < n; ++i) {
            text[i] = mImpl->wide_text_character();
        }
    });
}

int xml_reader::line() const {
    return mImpl->mIn->line();
}

void read(xml_reader& ar, std::string& s) {
    xml_reader::pimpl& impl = *ar.mImpl;
    s = impl.with_line([&impl] { return impl.string_element(); });
}

void read(xml_reader& ar, std::wstring& s) {
    std::string text;
    read(ar, text);
    // The bytes are decoded after the whole element was read, which lets a sequence be spread over
    // several entities. The with_line of the first read has ended by then, so decoding gets one of
    // its own.
    s = detail::with_line([&ar] { return ar.line(); }, [&text] { return utf8_decode(text); });
}

void read(xml_reader& ar, unsigned char (&block)[16]) {
    ar.mImpl->with_line([&] { ar.mImpl->block(block); });
}

void read(xml_reader& ar, unsigned char (&block)[32]) {
    ar.mImpl->with_line([&] { ar.mImpl->block(block); });
}

// For "<n>12</n>" the begin takes "<n>", the value takes "12" and puts '<' back, and the end takes
// "</n>".
size_t read_size(xml_reader& ar, const char* name) {
    size_t n = 0;
    ar.element_begin(name);
    ar.read_size(n);
    ar.element_end();
    return n;
}

// n has to match the text: a longer n meets '<' too early, and a shorter one leaves characters
// where element_end() expects '<'. Both raise, unless only white space was left over.
void read_text(xml_reader& ar, char* text, size_t n, const char* name) {
    ar.element_begin(name);
    ar.read_text(text, n);
    ar.element_end();
}

}  // namespace mv
