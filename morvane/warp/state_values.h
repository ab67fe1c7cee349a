#pragma once
// Typed access to animation-state attributes (morvane/warp/state.h). Each call converts between
// the value and its floats and tests the width of the type against the attribute's size.
// Vectors are stored (x, y, z, w). Matrices: the _col_major forms keep storage order (attribute
// float k is storage position k), which is how tracks and skeletons write their column-major
// transforms; the _row_major forms transpose (storage position N*i + j is attribute float N*j + i).
//
// Array forms: mapping entry {a, p} ties attribute a to element p of the caller's array of
// `count` elements; a p at or beyond count fails with x_bad_state_attr_index. A get leaves the
// elements no entry names unchanged; a set reads only the elements the entries name.

#include "morvane/float_types.h"

namespace mv::warp {

class attr_mapping;
class attr_set;
class state;

void get_attr(const state& s, int index, float* out);
void get_attr(const state& s, int index, float2* out);
void get_attr(const state& s, int index, float3* out);
void get_attr(const state& s, int index, float4* out);
void set_attr(state& s, int index, float value);
void set_attr(state& s, int index, const float2& value);
void set_attr(state& s, int index, const float3& value);
void set_attr(state& s, int index, const float4& value);

void get_attr_row_major(const state& s, int index, float22* out);
void get_attr_row_major(const state& s, int index, float33* out);
void get_attr_row_major(const state& s, int index, float44* out);
void set_attr_row_major(state& s, int index, const float22& value);
void set_attr_row_major(state& s, int index, const float33& value);
void set_attr_row_major(state& s, int index, const float44& value);
void get_attr_col_major(const state& s, int index, float22* out);
void get_attr_col_major(const state& s, int index, float33* out);
void get_attr_col_major(const state& s, int index, float44* out);
void set_attr_col_major(state& s, int index, const float22& value);
void set_attr_col_major(state& s, int index, const float33& value);
void set_attr_col_major(state& s, int index, const float44& value);

void get_attr_array(const state& s, const attr_mapping& mapping, float* out, int count);
void get_attr_array(const state& s, const attr_mapping& mapping, float2* out, int count);
void get_attr_array(const state& s, const attr_mapping& mapping, float3* out, int count);
void get_attr_array(const state& s, const attr_mapping& mapping, float4* out, int count);
void set_attr_array(state& s, const attr_mapping& mapping, const float* in, int count);
void set_attr_array(state& s, const attr_mapping& mapping, const float2* in, int count);
void set_attr_array(state& s, const attr_mapping& mapping, const float3* in, int count);
void set_attr_array(state& s, const attr_mapping& mapping, const float4* in, int count);

void get_attr_array_row_major(const state& s, const attr_mapping& mapping, float22* out, int count);
void get_attr_array_row_major(const state& s, const attr_mapping& mapping, float33* out, int count);
void get_attr_array_row_major(const state& s, const attr_mapping& mapping, float44* out, int count);
void set_attr_array_row_major(state& s, const attr_mapping& mapping, const float22* in, int count);
void set_attr_array_row_major(state& s, const attr_mapping& mapping, const float33* in, int count);
void set_attr_array_row_major(state& s, const attr_mapping& mapping, const float44* in, int count);
void get_attr_array_col_major(const state& s, const attr_mapping& mapping, float22* out, int count);
void get_attr_array_col_major(const state& s, const attr_mapping& mapping, float33* out, int count);
void get_attr_array_col_major(const state& s, const attr_mapping& mapping, float44* out, int count);
void set_attr_array_col_major(state& s, const attr_mapping& mapping, const float22* in, int count);
void set_attr_array_col_major(state& s, const attr_mapping& mapping, const float33* in, int count);
void set_attr_array_col_major(state& s, const attr_mapping& mapping, const float44* in, int count);

// Sets every attribute of the set, in set order, to the value; a failing attribute stops the
// call after the attributes before it were set.
void clear_attr_array(state& s, const attr_set& set, float value);
void clear_attr_array(state& s, const attr_set& set, const float2& value);
void clear_attr_array(state& s, const attr_set& set, const float3& value);
void clear_attr_array(state& s, const attr_set& set, const float4& value);
void clear_attr_array_row_major(state& s, const attr_set& set, const float22& value);
void clear_attr_array_row_major(state& s, const attr_set& set, const float33& value);
void clear_attr_array_row_major(state& s, const attr_set& set, const float44& value);
void clear_attr_array_col_major(state& s, const attr_set& set, const float22& value);
void clear_attr_array_col_major(state& s, const attr_set& set, const float33& value);
void clear_attr_array_col_major(state& s, const attr_set& set, const float44& value);

}  // namespace mv::warp
