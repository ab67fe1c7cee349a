/*
 * Converts floats, vectors and matrices to and from the flat floats that a state stores. Each
 * codec supplies a width and a store and load pair; the private templates run a codec between the
 * caller's values and a local float buffer, and leave the tests of index, width and position to
 * the raw accessors. A get fetches floats first and loads them after, a set stores first and then
 * writes. The public functions only pick the codec, so the argument type and the row or column
 * form decide which width is tested. Plain float arrays are flat already and skip the codecs.
 */
#include "morvane/warp/state_values.h"

#include <algorithm>

#include "morvane/warp/attr_mapping.h"
#include "morvane/warp/attr_set.h"
#include "morvane/warp/impl/state.h"
#include "morvane/warp/state.h"

namespace mv::warp {

namespace {

// Converts one value to and from its attribute floats.
struct scalar_codec {
    // The width sizes the local buffers and is also what the state compares with the attribute's
    // size, so it must equal the number of floats that store and load touch.
    static constexpr int width = 1;
    static void store(float v, float* f) { f[0] = v; }
    static void load(const float* f, float* v) { *v = f[0]; }
};
struct float2_codec {
    static constexpr int width = 2;
    static void store(const float2& v, float* f) {
        f[0] = v.x;
        f[1] = v.y;
    }
    static void load(const float* f, float2* v) { *v = float2{f[0], f[1]}; }
};
struct float3_codec {
    static constexpr int width = 3;
    static void store(const float3& v, float* f) {
        f[0] = v.x;
        f[1] = v.y;
        f[2] = v.z;
    }
    static void load(const float* f, float3* v) { *v = float3{f[0], f[1], f[2]}; }
};
struct float4_codec {
    static constexpr int width = 4;
    static void store(const float4& v, float* f) {
        f[0] = v.x;
        f[1] = v.y;
        f[2] = v.z;
        f[3] = v.w;
    }
    static void load(const float* f, float4* v) { *v = float4{f[0], f[1], f[2], f[3]}; }
};
// An N x N matrix; Transposed maps storage position N*i + j to attribute float N*j + i.
template <class M, int N, bool Transposed>
struct matrix_codec {
    // Width counts floats only, so a 2 x 2 matrix and a float4 both fit an attribute of size 4;
    // the test cannot tell them apart.
    static constexpr int width = N * N;
    // With N = 3, storage position 2 (i = 0, j = 2) is attribute float 6 when transposed and float
    // 2 when not. Store and load both go through this function, which keeps them exact inverses.
    static int attr_float(int i, int j) { return Transposed ? N * j + i : N * i + j; }
    static void store(const M& v, float* f) {
        for (int i = 0; i < N; ++i) {
            for (int j = 0; j < N; ++j) {
                f[attr_float(i, j)] = v.m[N * i + j];
            }
        }
    }
    static void load(const float* f, M* v) {
        for (int i = 0; i < N; ++i) {
            for (int j = 0; j < N; ++j) {
                v->m[N * i + j] = f[attr_float(i, j)];
            }
        }
    }
};
template <class M, int N>
using row_major = matrix_codec<M, N, true>;
template <class M, int N>
using col_major = matrix_codec<M, N, false>;

// Mapping positions are bytes, so no entry names an element past the 256th: the scratch buffer
// of the array forms never needs more, and lives on the stack.
constexpr int k_max_elements = k_max_indices;
// The widest codec here is the 4 x 4 matrix with 16 floats. A wider codec needs this raised, or
// the array forms would run past their buffers.
constexpr int k_max_width = 16;

// The raw read either fills all the floats or throws, so load sees no unset float and a failure
// leaves *out as it was.
template <class Codec, class T>
void get_one(const state& s, int index, T* out) {
    float floats[Codec::width];
    get_attr_raw(s, index, floats, Codec::width);
    Codec::load(floats, out);
}

// The value is flattened before the state is touched; a wrong index or width then throws without
// changing the attribute.
template <class Codec, class T>
void set_one(state& s, int index, const T& value) {
    float floats[Codec::width];
    Codec::store(value, floats);
    set_attr_raw(s, index, floats, Codec::width);
}

// Reads through a scratch buffer, so that the caller's array is written only after the whole
// mapping has passed its tests.
template <class Codec, class T>
void get_array(const state& s, const attr_mapping& mapping, T* out, int count) {
    // A negative count becomes 0, which makes any mapping entry fail instead of giving a negative
    // buffer size. Cutting a larger count loses nothing, as a byte position is at most 255.
    const int elements = std::clamp(count, 0, k_max_elements);
    float buffer[k_max_elements * k_max_width];
    // Only the part that elements covers is cleared. The rest stays unset and is not read, because
    // a position at or past elements fails in the next call.
    std::fill(buffer, buffer + elements * Codec::width, 0.0f);
    s.get_attr_raw(buffer, elements * Codec::width, Codec::width, mapping);
    // Walks the mapping again so that only the named elements are loaded. For float3 and p = 2 the
    // floats come from buffer + 6 and go to out[2]. A position named twice is loaded twice from
    // the same floats, which hold the later entry's attribute.
    for (const unsigned char p : mapping.source_indices()) {
        Codec::load(buffer + p * Codec::width, out + p);
    }
}

// Flattens the caller's elements first and then lets the state pick out the ones that the mapping
// names.
template <class Codec, class T>
void set_array(state& s, const attr_mapping& mapping, const T* in, int count) {
    const int elements = std::clamp(count, 0, k_max_elements);
    float buffer[k_max_elements * k_max_width];
    // All elements below the clamped count are converted, whether or not an entry names them, so
    // in must be readable that far.
    for (int p = 0; p < elements; ++p) {
        Codec::store(in[p], buffer + p * Codec::width);
    }
    // The length passed is that of the filled part, so an entry that points past it fails instead
    // of copying unset floats.
    s.set_attr_raw(buffer, elements * Codec::width, Codec::width, mapping);
}

// The value is converted once and the same floats are copied to each attribute of the set.
template <class Codec, class T>
void clear_array(state& s, const attr_set& set, const T& value) {
    float floats[Codec::width];
    Codec::store(value, floats);
    s.clear_attr_raw(floats, Codec::width, set);
}

}  // namespace

// These overloads differ only in codec: the pointer type fixes the size the attribute must have,
// from 1 float to 4.
void get_attr(const state& s, int index, float* out) {
    get_one<scalar_codec>(s, index, out);
}
void get_attr(const state& s, int index, float2* out) {
    get_one<float2_codec>(s, index, out);
}
void get_attr(const state& s, int index, float3* out) {
    get_one<float3_codec>(s, index, out);
}
void get_attr(const state& s, int index, float4* out) {
    get_one<float4_codec>(s, index, out);
}
void set_attr(state& s, int index, float value) {
    set_one<scalar_codec>(s, index, value);
}
void set_attr(state& s, int index, const float2& value) {
    set_one<float2_codec>(s, index, value);
}
void set_attr(state& s, int index, const float3& value) {
    set_one<float3_codec>(s, index, value);
}
void set_attr(state& s, int index, const float4& value) {
    set_one<float4_codec>(s, index, value);
}

// The row-major forms transpose on the way. For float44, storage position 3 (row 0, column 3)
// comes from attribute float 4*3 + 0 = 12, where a column-major attribute keeps that same element.
void get_attr_row_major(const state& s, int index, float22* out) {
    get_one<row_major<float22, 2>>(s, index, out);
}
void get_attr_row_major(const state& s, int index, float33* out) {
    get_one<row_major<float33, 3>>(s, index, out);
}
void get_attr_row_major(const state& s, int index, float44* out) {
    get_one<row_major<float44, 4>>(s, index, out);
}
// Uses the same codec as the matching get, so a row-major set followed by a row-major get returns
// the matrix unchanged.
void set_attr_row_major(state& s, int index, const float22& value) {
    set_one<row_major<float22, 2>>(s, index, value);
}
void set_attr_row_major(state& s, int index, const float33& value) {
    set_one<row_major<float33, 3>>(s, index, value);
}
void set_attr_row_major(state& s, int index, const float44& value) {
    set_one<row_major<float44, 4>>(s, index, value);
}
// Attribute floats land in m in the order they are stored. Mixing this with a row-major set on the
// same attribute yields the transposed matrix.
void get_attr_col_major(const state& s, int index, float22* out) {
    get_one<col_major<float22, 2>>(s, index, out);
}
void get_attr_col_major(const state& s, int index, float33* out) {
    get_one<col_major<float33, 3>>(s, index, out);
}
void get_attr_col_major(const state& s, int index, float44* out) {
    get_one<col_major<float44, 4>>(s, index, out);
}
void set_attr_col_major(state& s, int index, const float22& value) {
    set_one<col_major<float22, 2>>(s, index, value);
}
void set_attr_col_major(state& s, int index, const float33& value) {
    set_one<col_major<float33, 3>>(s, index, value);
}
void set_attr_col_major(state& s, int index, const float44& value) {
    set_one<col_major<float44, 4>>(s, index, value);
}

// Copies straight into the caller's array with no scratch buffer, so unlike the vector forms a
// failure part way leaves the earlier elements written.
void get_attr_array(const state& s, const attr_mapping& mapping, float* out, int count) {
    get_attr_array_raw(s, mapping, out, count, 1);
}
void get_attr_array(const state& s, const attr_mapping& mapping, float2* out, int count) {
    get_array<float2_codec>(s, mapping, out, count);
}
void get_attr_array(const state& s, const attr_mapping& mapping, float3* out, int count) {
    get_array<float3_codec>(s, mapping, out, count);
}
void get_attr_array(const state& s, const attr_mapping& mapping, float4* out, int count) {
    get_array<float4_codec>(s, mapping, out, count);
}
// Reads the caller's array directly, touching only the elements that entries name, and count is
// not clamped.
void set_attr_array(state& s, const attr_mapping& mapping, const float* in, int count) {
    set_attr_array_raw(s, mapping, in, count, 1);
}
// The vector overloads go through set_array and its scratch buffer. The count is in elements here
// and becomes floats there: 10 float2 values are passed on as 20 floats.
void set_attr_array(state& s, const attr_mapping& mapping, const float2* in, int count) {
    set_array<float2_codec>(s, mapping, in, count);
}
void set_attr_array(state& s, const attr_mapping& mapping, const float3* in, int count) {
    set_array<float3_codec>(s, mapping, in, count);
}
void set_attr_array(state& s, const attr_mapping& mapping, const float4* in, int count) {
    set_array<float4_codec>(s, mapping, in, count);
}

// Each element is transposed by itself. In a 2 x 2 matrix this swaps floats 1 and 2 and leaves 0
// and 3 in place.
void get_attr_array_row_major(const state& s, const attr_mapping& mapping, float22* out,
                              int count) {
    get_array<row_major<float22, 2>>(s, mapping, out, count);
}
void get_attr_array_row_major(const state& s, const attr_mapping& mapping, float33* out,
                              int count) {
    get_array<row_major<float33, 3>>(s, mapping, out, count);
}
void get_attr_array_row_major(const state& s, const attr_mapping& mapping, float44* out,
                              int count) {
    get_array<row_major<float44, 4>>(s, mapping, out, count);
}
void set_attr_array_row_major(state& s, const attr_mapping& mapping, const float22* in, int count) {
    set_array<row_major<float22, 2>>(s, mapping, in, count);
}
void set_attr_array_row_major(state& s, const attr_mapping& mapping, const float33* in, int count) {
    set_array<row_major<float33, 3>>(s, mapping, in, count);
}
void set_attr_array_row_major(state& s, const attr_mapping& mapping, const float44* in, int count) {
    set_array<row_major<float44, 4>>(s, mapping, in, count);
}
// Same path as the row-major arrays without the transposition; the attributes must have 4, 9 or 16
// floats for float22, float33 and float44.
void get_attr_array_col_major(const state& s, const attr_mapping& mapping, float22* out,
                              int count) {
    get_array<col_major<float22, 2>>(s, mapping, out, count);
}
void get_attr_array_col_major(const state& s, const attr_mapping& mapping, float33* out,
                              int count) {
    get_array<col_major<float33, 3>>(s, mapping, out, count);
}
void get_attr_array_col_major(const state& s, const attr_mapping& mapping, float44* out,
                              int count) {
    get_array<col_major<float44, 4>>(s, mapping, out, count);
}
void set_attr_array_col_major(state& s, const attr_mapping& mapping, const float22* in, int count) {
    set_array<col_major<float22, 2>>(s, mapping, in, count);
}
void set_attr_array_col_major(state& s, const attr_mapping& mapping, const float33* in, int count) {
    set_array<col_major<float33, 3>>(s, mapping, in, count);
}
void set_attr_array_col_major(state& s, const attr_mapping& mapping, const float44* in, int count) {
    set_array<col_major<float44, 4>>(s, mapping, in, count);
}

// One set may only hold attributes of the value's width; the first with another size ends the call
// with a failure.
void clear_attr_array(state& s, const attr_set& set, float value) {
    clear_array<scalar_codec>(s, set, value);
}
void clear_attr_array(state& s, const attr_set& set, const float2& value) {
    clear_array<float2_codec>(s, set, value);
}
void clear_attr_array(state& s, const attr_set& set, const float3& value) {
    clear_array<float3_codec>(s, set, value);
}
void clear_attr_array(state& s, const attr_set& set, const float4& value) {
    clear_array<float4_codec>(s, set, value);
}
// The transposition happens once, before the copies, so the attributes that are set receive
// identical floats.
void clear_attr_array_row_major(state& s, const attr_set& set, const float22& value) {
    clear_array<row_major<float22, 2>>(s, set, value);
}
void clear_attr_array_row_major(state& s, const attr_set& set, const float33& value) {
    clear_array<row_major<float33, 3>>(s, set, value);
}
void clear_attr_array_row_major(state& s, const attr_set& set, const float44& value) {
    clear_array<row_major<float44, 4>>(s, set, value);
}
void clear_attr_array_col_major(state& s, const attr_set& set, const float22& value) {
    clear_array<col_major<float22, 2>>(s, set, value);
}
void clear_attr_array_col_major(state& s, const attr_set& set, const float33& value) {
    clear_array<col_major<float33, 3>>(s, set, value);
}
void clear_attr_array_col_major(state& s, const attr_set& set, const float44& value) {
    clear_array<col_major<float44, 4>>(s, set, value);
}

}  // namespace mv::warp
