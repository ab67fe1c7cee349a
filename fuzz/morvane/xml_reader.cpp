// The XML archive over arbitrary text, driven by a small program like the msb target: byte 0 gives
// the program length n, bytes 1..n pick one operation each (an element opened or closed, a typed
// value, an array, text, a string, a block), everything after is the document. An engine failure
// (x_data, x_eof, x_argument, ...) is the documented end; anything else that escapes is a bug.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "morvane/exception.h"
#include "morvane/iterator_reader.h"
#include "morvane/text_reader.h"
#include "morvane/xml_reader.h"

namespace {

const char* const kNames[] = {"a", "value", "string", "item", "root", "array", "size", "x"};

template <class T>
void ReadScalar(mv::xml_reader& ar) {
    T value{};
    ar.read(value);
}

template <class T>
void ReadArray(mv::xml_reader& ar, size_t n) {
    std::vector<T> values(n);
    ar.read_array(values.data(), n);
}

void RunOp(mv::xml_reader& ar, uint8_t op, int* open) {
    const size_t n = op >> 4;
    switch (op % 16) {
        case 0:
            ar.element_begin(kNames[n % 8]);
            ++*open;
            break;
        case 1:
            ar.element_end();
            FUZZ_CHECK(*open > 0);
            --*open;
            break;
        case 2:
            ReadScalar<bool>(ar);
            break;
        case 3:
            ReadScalar<wchar_t>(ar);
            break;
        case 4:
            ReadScalar<char>(ar);
            break;
        case 5:
            ReadScalar<int>(ar);
            break;
        case 6:
            ReadScalar<unsigned long>(ar);
            break;
        case 7:
            ReadScalar<float>(ar);
            break;
        case 8:
            ReadScalar<double>(ar);
            break;
        case 9:
            ReadArray<unsigned char>(ar, n);
            break;
        case 10:
            ReadArray<short>(ar, n);
            break;
        case 11:
            ReadArray<float>(ar, n);
            break;
        case 12: {
            size_t size = 0;
            ar.read_size(size);
            break;
        }
        case 13: {
            std::string text(n, '\0');
            ar.read_text(text.empty() ? nullptr : &text[0], n);
            std::wstring wide(n, L'\0');
            ar.read_text(wide.empty() ? nullptr : &wide[0], n);
            break;
        }
        case 14: {
            std::string s;
            mv::read(ar, s);
            std::wstring w;
            mv::read(ar, w);
            break;
        }
        default: {
            unsigned char small[16];
            unsigned char large[32];
            if (n & 1) {
                mv::read(ar, large);
            } else {
                mv::read(ar, small);
            }
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const size_t opCount = std::min<size_t>(data[0], size - 1);
    const uint8_t* ops = data + 1;
    const char* text = reinterpret_cast<const char*>(ops + opCount);
    mv::iterator_reader<const char*> source(text, size - 1 - opCount);
    mv::text_reader reader(source);
    mv::xml_reader ar(reader);
    int open = 0;
    try {
        for (size_t i = 0; i < opCount; ++i) {
            RunOp(ar, ops[i], &open);
        }
    } catch (const mv::x_exception&) {
        // Malformed or short text: the documented failures.
    }
    return 0;
}
