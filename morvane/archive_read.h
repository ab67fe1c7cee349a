#pragma once
// Reading composite values from an archive (msb_reader, and any archive with its operation set).
// Each value is built aside and swapped in only once it has been read whole. Sizes read from the
// data are not trusted for allocation: large strings and vectors grow as their bytes arrive, so
// a damaged size ends in x_eof rather than a huge allocation.

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "morvane/float_types.h"
#include "morvane/name.h"

namespace mv {

namespace detail {
// Largest piece allocated ahead of the data that fills it.
constexpr unsigned long kArchiveGrowBytes = 1ul << 20;
// The first piece; each next one is as large as what has arrived so far, up to the largest. A
// damaged size then costs about as much memory (zero-filled) as the bytes that did arrive.
constexpr unsigned long kArchiveFirstPieceBytes = 4096;

// Elements of `size` bytes to add once `done` have been read, of `total`.
inline unsigned long NextPiece(unsigned long done, unsigned long total, unsigned long size) {
    const unsigned long first = std::max(1ul, kArchiveFirstPieceBytes / size);
    const unsigned long most = std::max(1ul, kArchiveGrowBytes / size);
    return std::min(total - done, std::min(std::max(first, done), most));
}
}  // namespace detail

template <class Archive>
void read(Archive& ar, std::string& value) {
    unsigned long length = 0;
    ar.element_begin("size");
    ar.read_size(length);
    ar.element_end();
    std::string built;
    if (length > 0) {
        ar.element_begin("value");
        while (built.size() < length) {
            const unsigned long done = built.size();
            const unsigned long piece = detail::NextPiece(done, length, 1);
            built.resize(done + piece);
            ar.read_text(&built[done], piece);
        }
        ar.element_end();
    }
    value.swap(built);
}

template <class Archive>
void read(Archive& ar, name& value) {
    std::string text;
    read(ar, text);
    name built(text);
    value.text.swap(built.text);
    value.hash = built.hash;
}

template <class Archive, size_t N>
void read_floats(Archive& ar, const char* element, float (&floats)[N]) {
    ar.element_begin(element);
    for (float& f : floats) {
        ar.read(f);
    }
    ar.element_end();
}

template <class Archive>
void read(Archive& ar, float44& value) {
    read_floats(ar, "float44", value.m);
}

template <class Archive>
void read(Archive& ar, float2& value) {
    float floats[2];
    read_floats(ar, "float2", floats);
    value = float2{floats[0], floats[1]};
}

template <class Archive>
void read(Archive& ar, float3& value) {
    float floats[3];
    read_floats(ar, "float3", floats);
    value = float3{floats[0], floats[1], floats[2]};
}

template <class Archive>
void read(Archive& ar, fquat& value) {
    float floats[4];
    read_floats(ar, "fquat", floats);
    value = fquat{floats[0], floats[1], floats[2], floats[3]};
}

template <class Archive, class T>
void read(Archive& ar, std::vector<T>& value) {
    unsigned long count = 0;
    ar.element_begin("size");
    ar.read_size(count);
    ar.element_end();
    std::vector<T> built;
    while (built.size() < count) {
        const unsigned long done = built.size();
        const unsigned long piece = detail::NextPiece(done, count, sizeof(T));
        built.resize(done + piece);
        if constexpr (std::is_same<T, float>::value) {
            ar.read_array(built.data() + done, piece);
        } else {
            for (unsigned long i = done; i < done + piece; ++i) {
                if constexpr (std::is_arithmetic<T>::value) {
                    ar.read(built[i]);
                } else {
                    read(ar, built[i]);
                }
            }
        }
    }
    value.swap(built);
}

}  // namespace mv
