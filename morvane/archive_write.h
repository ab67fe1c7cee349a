/*
 * Each overload breaks its value into calls on the archive. Strings and vectors send their count
 * first and then the contents; a name goes out as a string, and the fixed-size float types as one
 * named element through write_floats. Vector elements that are not arithmetic come back through
 * these overloads.
 */
#pragma once
// Writing composite values in the layouts that archive_read.h reads back, with the same element
// names, onto msb_writer or any archive writer with its operation set.

#include <string>
#include <type_traits>
#include <vector>

#include "morvane/float_types.h"
#include "morvane/name.h"

namespace mv {

template <class Archive>
void write(Archive& ar, const std::string& value) {
    ar.element_begin("size");
    ar.write_size(value.size());
    ar.element_end();
    // An empty string gets no "value" element, and read() expects none when the size is 0.
    if (!value.empty()) {
        ar.element_begin("value");
        ar.write_text(value.data(), value.size());
        ar.element_end();
    }
}

template <class Archive>
void write(Archive& ar, const name& value) {
    // The hash stays out of the data, since read() builds the name anew from its text.
    write(ar, value.text);
}

template <class Archive, size_t N>
void write_floats(Archive& ar, const char* element, const float (&floats)[N]) {
    ar.element_begin(element);
    for (float f : floats) {
        ar.write(f);
    }
    ar.element_end();
}

template <class Archive>
void write(Archive& ar, const float44& value) {
    write_floats(ar, "float44", value.m);
}

template <class Archive>
void write(Archive& ar, const float2& value) {
    const float floats[2] = {value.x, value.y};
    write_floats(ar, "float2", floats);
}

template <class Archive>
void write(Archive& ar, const float3& value) {
    const float floats[3] = {value.x, value.y, value.z};
    write_floats(ar, "float3", floats);
}

template <class Archive>
void write(Archive& ar, const fquat& value) {
    // w leads here; read() fills fquat from the four floats in this same order, so both must
    // change together.
    const float floats[4] = {value.w, value.x, value.y, value.z};
    write_floats(ar, "fquat", floats);
}

template <class Archive, class T>
void write(Archive& ar, const std::vector<T>& value) {
    ar.element_begin("size");
    ar.write_size(value.size());
    ar.element_end();
    if constexpr (std::is_same<T, float>::value) {
        ar.write_array(value.data(), value.size());
    } else {
        for (const T& element : value) {
            if constexpr (std::is_arithmetic<T>::value) {
                ar.write(element);
            } else {
                write(ar, element);
            }
        }
    }
}

}  // namespace mv
