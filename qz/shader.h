#pragma once
// The GLSL layer of the qz renderer. A qz::shader is a compiled vertex or fragment shader or a
// linked program; a program keeps a registry of its named uniform parameters laid out in a flat
// array of float slots. A shader_params_instance holds one set of values for a program: callers
// fill it by parameter id (shader_params.h) and upload it whole before each draw, textures going
// to texture units in registry order. Slots never set hold NaN; an unset or 0 texture takes no
// unit. Shaders and programs are shared and read-only once their parameters are bound; their GL
// objects end with the context. Every function needs the GL context current. Main thread only.
//
// Failures: a shader file that is missing, empty, too large, does not compile or does not link
// raises qz::x_qz (qz/exception.h) with the file name and the GL info log; nothing is created.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

namespace qz {

class shader final {
public:
    // Kinds of registered parameters, by the bind function that registers them.
    enum kind_code {
        kFloat = 0,
        kFloat2 = 1,
        kFloat3 = 2,
        kFloat4 = 3,
        kFloatArray = 4,
        kFloat2Array = 5,
        kFloat3Array = 6,
        kFloat4Array = 7,
        kMatrix44 = 8,
        kTexture = 9,
        kMatrix23 = 10,
        kMatrix34Array = 11,
    };
    struct const_register_value {
        std::string name;
        int kind = 0;
        int first_slot = 0;
        int slot_count = 0;
        int location = -1;
    };

    // In binding order; the same id bound twice is registered twice and setters reach the first.
    std::vector<std::pair<uint32_t, const_register_value>> registers;
    int num_slots = 0;
    uint32_t gl_name = 0;
    // The file a shader was compiled from; both files for a program.
    std::string source;
};

struct shader_params_instance {
    boost::shared_ptr<shader> program;
    std::vector<float> values;
};

// Compiled from the game data file `path` (GameState::bind_file through the shell hooks); `name` is
// a label only.
boost::shared_ptr<shader> create_vertex_shader_gl(const std::string& path, const char* name);
boost::shared_ptr<shader> create_pixel_shader_gl(const std::string& path, const char* name);
// Links the two with the fixed attribute locations 0 qz_position, 1 qz_texcoord, 2 qz_color,
// 3 qz_normal, 4 qz_blendindicies, 5 qz_blendweight.
boost::shared_ptr<shader> combine_shaders_gl(const shader& vertex_shader,
                                             const shader& pixel_shader);

// Each registers the uniform on the program; false (nothing registered) when the program has no
// such active uniform. Bind every parameter before making instances of the program.
bool bind_float(shader* program, const char* uniform_name, uint32_t id);
bool bind_float2(shader* program, const char* uniform_name, uint32_t id);
bool bind_float3(shader* program, const char* uniform_name, uint32_t id);
bool bind_float4(shader* program, const char* uniform_name, uint32_t id);
bool bind_float_array(shader* program, const char* uniform_name, uint32_t id, int n);
bool bind_float2_array(shader* program, const char* uniform_name, uint32_t id, int n);
bool bind_float3_array(shader* program, const char* uniform_name, uint32_t id, int n);
bool bind_float4_array(shader* program, const char* uniform_name, uint32_t id, int n);
bool bind_matrix44(shader* program, const char* uniform_name, uint32_t id);
bool bind_texture(shader* program, const char* uniform_name, uint32_t id);
bool bind_matrix23(shader* program, const char* uniform_name, uint32_t id);
bool bind_matrix34_array(shader* program, const char* uniform_name, uint32_t id, int n);

// Every slot NaN.
boost::shared_ptr<shader_params_instance> create_shader_param_instance(
    const boost::shared_ptr<shader>& program);

// Each writes into the instance and returns true; false (nothing written) for an id the program
// did not register or an instance without slots. Array setters count n and offset in elements
// and write only the elements that lie within the parameter's slots.
bool set_float(shader_params_instance* instance, uint32_t id, float a);
bool set_float2(shader_params_instance* instance, uint32_t id, float a, float b);
bool set_float3(shader_params_instance* instance, uint32_t id, float a, float b, float c);
bool set_float4(shader_params_instance* instance, uint32_t id, float a, float b, float c, float d);
bool set_float_array(shader_params_instance* instance, uint32_t id, const float* values, int n,
                     int offset);
bool set_float2_array(shader_params_instance* instance, uint32_t id, const float* values, int n,
                      int offset);
bool set_float3_array(shader_params_instance* instance, uint32_t id, const float* values, int n,
                      int offset);
bool set_float4_array(shader_params_instance* instance, uint32_t id, const float* values, int n,
                      int offset);
bool set_matrix44_col_major(shader_params_instance* instance, uint32_t id, const float* m16);
bool set_matrix23_col_major(shader_params_instance* instance, uint32_t id, const float* m6);
// The offset is not used: n matrices of 12 floats are written from the parameter's first slot.
bool set_matrix34_col_major_array(shader_params_instance* instance, uint32_t id,
                                  const float* values, int n, int offset);
bool set_texture(shader_params_instance* instance, uint32_t id, const uint32_t* gl_texture);

// Uploads every registered parameter of the instance's program (which must be bound) and binds
// its set textures to texture units 0, 1, ... in registry order.
void update_const_registers_and_enable_texture_params(const shader_params_instance& instance);
// Disables the vertex attribute arrays 2, 0, 1, 3, 4, 5 and unbinds the program.
void disable_texture_params(const shader_params_instance& instance);
void bind_program(const shader& program);
void validate_bound_program();

}  // namespace qz
