/*
 * Turns GLSL text files into linked programs and gives those programs their uniform values before
 * a draw. Two compiled stages go through combine_shaders_gl into one program; the bind functions
 * then append each uniform to its registry and reserve a run of float slots. An instance copies
 * that layout as a flat array, the setters find a run by id and write into it, and the upload
 * walks the registry to hand each run to GL. The order is therefore fixed: link, bind parameters,
 * create instances, then for each draw make the program current and upload.
 */
#include "qz/shader.h"

#include <cmath>
#include <cstring>

#include <boost/exception/errinfo_file_name.hpp>
#include <boost/make_shared.hpp>

#include "morvane/binary_reader.h"
#include "morvane/input_file.h"
#include "qz/exception.h"
#include "qz/gl.h"
#include "system/ShellDataHooks.h"

namespace qz {

namespace {

// Far beyond any shader text; a larger file is refused before anything is allocated.
constexpr uint64_t kMaxShaderBytes = 1u << 20;
// The bit pattern of a quiet NaN. It marks a slot that no setter has written, which the texture
// upload tests with isnan.
constexpr uint32_t kUnsetBits = 0x7FC00000u;

// Builds the NaN by copying its bits, since a numeric conversion of the integer would give a large
// ordinary number instead.
float unset_value() {
    float value;
    std::memcpy(&value, &kUnsetBits, sizeof value);
    return value;
}

// Fetches the info log of a shader or a program, which GL keeps behind separate entry points. An
// object without a log yields an empty string.
std::string shader_log(GLuint name, bool program) {
    GLint length = 0;
    if (program) {
        gl::GetProgramiv(name, GL_INFO_LOG_LENGTH, &length);
    } else {
        gl::GetShaderiv(name, GL_INFO_LOG_LENGTH, &length);
    }
    if (length <= 0) {
        return std::string();
    }
    // The reported length counts the terminating zero while `written` does not, so the buffer is
    // sized by the first and then cut to the second.
    std::string log(static_cast<size_t>(length), '\0');
    GLsizei written = 0;
    if (program) {
        gl::GetProgramInfoLog(name, length, &written, &log[0]);
    } else {
        gl::GetShaderInfoLog(name, length, &written, &log[0]);
    }
    log.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return log;
}

// Loads and compiles one stage. Each failure raises x_qz tagged with the path and the step that
// failed: open, size, create or compile.
boost::shared_ptr<shader> create_shader(const std::string& path, GLenum type) {
    const boost::shared_ptr<mv::input_file> file = ShellDataHooks::Get().BindFile(path);
    if (!file) {
        MV_FAIL(x_qz()) << boost::errinfo_file_name(path) << xt_gl_stage("open");
    }
    const uint64_t size = file->size();
    // An empty file is refused along with an oversized one. The upper limit also guarantees that
    // the text length fits the GLint passed to GL below.
    if (size < 1 || size > kMaxShaderBytes) {
        MV_FAIL(x_qz()) << boost::errinfo_file_name(path) << xt_gl_stage("size");
    }
    std::string text(static_cast<size_t>(size), '\0');
    try {
        const boost::shared_ptr<mv::binary_reader> reader = file->open_read(0);
        mv::read_bytes(*reader, &text[0], text.size());
    } catch (boost::exception& failure) {
        // Adds the path to the exception in flight; the bare throw then passes on the same object
        // with its original type, so outer handlers still match it.
        failure << boost::errinfo_file_name(path);
        throw;
    }
    // The text ends at its first zero byte.
    text.resize(std::strlen(text.c_str()));

    const GLuint name = gl::CreateShader(type);
    if (name == 0) {
        MV_FAIL(x_qz()) << boost::errinfo_file_name(path) << xt_gl_stage("create");
    }
    const GLchar* source = text.c_str();
    // The length is taken after the cut at the first zero byte, so GL compiles exactly the text
    // that remains.
    const GLint length = static_cast<GLint>(text.size());
    gl::ShaderSource(name, 1, &source, &length);
    gl::CompileShader(name);
    GLint compiled = GL_FALSE;
    gl::GetShaderiv(name, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        // The log must be read before the shader is deleted, because its name is no longer valid
        // afterwards. Deleting it here keeps a failed compile from leaving a GL object behind.
        const std::string log = shader_log(name, false);
        gl::DeleteShader(name);
        MV_FAIL(x_qz()) << boost::errinfo_file_name(path) << xt_gl_stage("compile")
                        << xt_gl_info_log(log);
    }
    boost::shared_ptr<shader> result = boost::make_shared<shader>();
    result->gl_name = name;
    result->source = path;
    return result;
}

// Registers one uniform and reserves its slots at the end of the layout. After a matrix44 (16
// slots) and a float4 (4), num_slots is 20, so a texture bound next gets first_slot 20 and
// num_slots becomes 21. An array bound with n of 0 asks for no slots and is refused.
bool bind(shader* program, const char* uniform_name, uint32_t id, int kind, int slots) {
    if (program == nullptr || uniform_name == nullptr || slots <= 0) {
        return false;
    }
    // GL answers -1 for a name that is not an active uniform, which includes one the linker
    // dropped because the shader does not use it. The program must already be linked.
    const GLint location = gl::GetUniformLocation(program->gl_name, uniform_name);
    if (location < 0) {
        return false;
    }
    shader::const_register_value value;
    value.name = uniform_name;
    value.kind = kind;
    value.first_slot = program->num_slots;
    value.slot_count = slots;
    value.location = location;
    program->registers.emplace_back(id, value);
    // Instances size their values from num_slots when they are created, so a parameter bound later
    // would have slots beyond the end of an existing instance's array.
    program->num_slots += slots;
    return true;
}

// Linear search for the first parameter with this id. Null comes back for a null instance, one
// without a program or slots, or an unknown id, and the setters turn that into false.
const shader::const_register_value* find(const shader_params_instance* instance, uint32_t id) {
    if (instance == nullptr || instance->values.empty() || !instance->program) {
        return nullptr;
    }
    for (const auto& entry : instance->program->registers) {
        if (entry.first == id) {
            return &entry.second;
        }
    }
    return nullptr;
}

// Writes `count` floats at `offset` floats into the parameter, never past its last slot.
bool write(shader_params_instance* instance, uint32_t id, const float* values, int count,
           int offset) {
    const shader::const_register_value* reg = find(instance, id);
    if (reg == nullptr || values == nullptr || count < 0 || offset < 0) {
        return false;
    }
    // With an 8-element float4 array (32 slots), writing 4 elements at element 6 arrives as count
    // 16 and offset 24; room is 8, so only 2 elements are copied. An offset past the end makes
    // room negative: nothing is copied, yet the result is still true.
    const int room = reg->slot_count - offset;
    const int n = count < room ? count : room;
    if (n > 0) {
        std::memcpy(&instance->values[static_cast<size_t>(reg->first_slot + offset)], values,
                    sizeof(float) * static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

boost::shared_ptr<shader> create_vertex_shader_gl(const std::string& path, const char*) {
    return create_shader(path, GL_VERTEX_SHADER);
}

boost::shared_ptr<shader> create_pixel_shader_gl(const std::string& path, const char*) {
    return create_shader(path, GL_FRAGMENT_SHADER);
}

// Links two compiled stages into a new program. The stage objects are only read, so they stay with
// the caller whether linking succeeds or fails.
boost::shared_ptr<shader> combine_shaders_gl(const shader& vertex_shader,
                                             const shader& pixel_shader) {
    const std::string sources = vertex_shader.source + " + " + pixel_shader.source;
    const GLuint program = gl::CreateProgram();
    if (program == 0) {
        MV_FAIL(x_qz()) << boost::errinfo_file_name(sources) << xt_gl_stage("create");
    }
    gl::AttachShader(program, vertex_shader.gl_name);
    gl::AttachShader(program, pixel_shader.gl_name);
    static const char* const kAttributes[] = {"qz_position", "qz_texcoord",      "qz_color",
                                              "qz_normal",   "qz_blendindicies", "qz_blendweight"};
    // Attribute locations take effect at link time, so they have to be assigned before
    // LinkProgram. The array index is the location, so reordering the names would change which
    // vertex data each attribute receives.
    for (GLuint i = 0; i < 6; ++i) {
        gl::BindAttribLocation(program, i, kAttributes[i]);
    }
    gl::LinkProgram(program);
    GLint linked = GL_FALSE;
    gl::GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        const std::string log = shader_log(program, true);
        gl::DeleteProgram(program);
        MV_FAIL(x_qz()) << boost::errinfo_file_name(sources) << xt_gl_stage("link")
                        << xt_gl_info_log(log);
    }
    boost::shared_ptr<shader> result = boost::make_shared<shader>();
    result->gl_name = program;
    result->source = sources;
    return result;
}

bool bind_float(shader* p, const char* u, uint32_t id) {
    return bind(p, u, id, shader::kFloat, 1);
}
bool bind_float2(shader* p, const char* u, uint32_t id) {
    return bind(p, u, id, shader::kFloat2, 2);
}
bool bind_float3(shader* p, const char* u, uint32_t id) {
    return bind(p, u, id, shader::kFloat3, 3);
}
bool bind_float4(shader* p, const char* u, uint32_t id) {
    return bind(p, u, id, shader::kFloat4, 4);
}
// Array variants reserve n times the floats per element, and the upload divides by the same factor
// to get the element count back. The two factors must change together.
bool bind_float_array(shader* p, const char* u, uint32_t id, int n) {
    return bind(p, u, id, shader::kFloatArray, n);
}
bool bind_float2_array(shader* p, const char* u, uint32_t id, int n) {
    return bind(p, u, id, shader::kFloat2Array, 2 * n);
}
bool bind_float3_array(shader* p, const char* u, uint32_t id, int n) {
    return bind(p, u, id, shader::kFloat3Array, 3 * n);
}
bool bind_float4_array(shader* p, const char* u, uint32_t id, int n) {
    return bind(p, u, id, shader::kFloat4Array, 4 * n);
}
bool bind_matrix44(shader* p, const char* u, uint32_t id) {
    return bind(p, u, id, shader::kMatrix44, 16);
}
bool bind_texture(shader* p, const char* u, uint32_t id) {
    return bind(p, u, id, shader::kTexture, 1);
}
bool bind_matrix23(shader* p, const char* u, uint32_t id) {
    return bind(p, u, id, shader::kMatrix23, 6);
}
bool bind_matrix34_array(shader* p, const char* u, uint32_t id, int n) {
    return bind(p, u, id, shader::kMatrix34Array, 12 * n);
}

// A null program or one without parameters gives an instance with no slots; its setters return
// false and its upload does nothing.
boost::shared_ptr<shader_params_instance> create_shader_param_instance(
    const boost::shared_ptr<shader>& program) {
    boost::shared_ptr<shader_params_instance> instance =
        boost::make_shared<shader_params_instance>();
    instance->program = program;
    if (program && program->num_slots > 0) {
        instance->values.assign(static_cast<size_t>(program->num_slots), unset_value());
    }
    return instance;
}

// The setters do not compare their type with the registered kind. Setting one float on a float4
// parameter changes its first component and leaves the other three as they were.
bool set_float(shader_params_instance* i, uint32_t id, float a) {
    return write(i, id, &a, 1, 0);
}
bool set_float2(shader_params_instance* i, uint32_t id, float a, float b) {
    const float v[] = {a, b};
    return write(i, id, v, 2, 0);
}
bool set_float3(shader_params_instance* i, uint32_t id, float a, float b, float c) {
    const float v[] = {a, b, c};
    return write(i, id, v, 3, 0);
}
bool set_float4(shader_params_instance* i, uint32_t id, float a, float b, float c, float d) {
    const float v[] = {a, b, c, d};
    return write(i, id, v, 4, 0);
}
bool set_float_array(shader_params_instance* i, uint32_t id, const float* v, int n, int offset) {
    return write(i, id, v, n, offset);
}
bool set_float2_array(shader_params_instance* i, uint32_t id, const float* v, int n, int offset) {
    return write(i, id, v, 2 * n, 2 * offset);
}
bool set_float3_array(shader_params_instance* i, uint32_t id, const float* v, int n, int offset) {
    return write(i, id, v, 3 * n, 3 * offset);
}
bool set_float4_array(shader_params_instance* i, uint32_t id, const float* v, int n, int offset) {
    return write(i, id, v, 4 * n, 4 * offset);
}
// The floats are stored in the order given, and the upload passes GL_FALSE for transpose, so the
// caller must supply them column by column.
bool set_matrix44_col_major(shader_params_instance* i, uint32_t id, const float* m16) {
    return write(i, id, m16, 16, 0);
}
bool set_matrix23_col_major(shader_params_instance* i, uint32_t id, const float* m6) {
    return write(i, id, m6, 6, 0);
}
bool set_matrix34_col_major_array(shader_params_instance* i, uint32_t id, const float* v, int n,
                                  int) {
    return write(i, id, v, 12 * n, 0);
}
// Stores the bits of the texture name in a float slot. The value is only ever copied, never used
// in arithmetic, so the name comes back exact. A null pointer leaves the previous texture in
// place; pointing at 0 clears it.
bool set_texture(shader_params_instance* i, uint32_t id, const uint32_t* gl_texture) {
    if (gl_texture == nullptr) {
        return false;
    }
    float bits;
    std::memcpy(&bits, gl_texture, sizeof bits);
    return write(i, id, &bits, 1, 0);
}

// Uniform calls act on the program current in GL, so bind_program must come first. Parameters
// other than textures are uploaded even when never set, in which case the shader receives NaN.
void update_const_registers_and_enable_texture_params(const shader_params_instance& instance) {
    if (!instance.program || instance.values.empty()) {
        return;
    }
    GLint unit = 0;
    for (const auto& entry : instance.program->registers) {
        const shader::const_register_value& reg = entry.second;
        const float* v = &instance.values[static_cast<size_t>(reg.first_slot)];
        switch (reg.kind) {
            case shader::kFloat:
                gl::Uniform1f(reg.location, v[0]);
                break;
            case shader::kFloat2:
                gl::Uniform2fv(reg.location, 1, v);
                break;
            case shader::kFloat3:
                gl::Uniform3fv(reg.location, 1, v);
                break;
            case shader::kFloat4:
                gl::Uniform4fv(reg.location, 1, v);
                break;
            case shader::kFloatArray:
                gl::Uniform1fv(reg.location, reg.slot_count, v);
                break;
            case shader::kFloat2Array:
                // GL counts array elements, not floats: a float2 array bound with n = 8 holds 16
                // slots and is uploaded with count 8.
                gl::Uniform2fv(reg.location, reg.slot_count / 2, v);
                break;
            case shader::kFloat3Array:
                gl::Uniform3fv(reg.location, reg.slot_count / 3, v);
                break;
            case shader::kFloat4Array:
                gl::Uniform4fv(reg.location, reg.slot_count / 4, v);
                break;
            case shader::kMatrix44:
                gl::UniformMatrix4fv(reg.location, 1, GL_FALSE, v);
                break;
            case shader::kMatrix23:
                // GL names matrices by columns and then rows: 2x3 is two columns of three floats,
                // and 3x4 below is three columns of four, hence the 12 slots per matrix.
                gl::UniformMatrix2x3fv(reg.location, 1, GL_FALSE, v);
                break;
            case shader::kMatrix34Array:
                gl::UniformMatrix3x4fv(reg.location, reg.slot_count / 12, GL_FALSE, v);
                break;
            case shader::kTexture: {
                uint32_t name;
                std::memcpy(&name, v, sizeof name);
                // Only a set, non-zero texture advances the unit. With three textures registered
                // and the second unset, the first uses unit 0 and the third unit 1, while the
                // second sampler keeps the unit it had before.
                if (!std::isnan(v[0]) && name != 0) {
                    gl::ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                    glBindTexture(GL_TEXTURE_2D, name);
                    gl::Uniform1i(reg.location, unit);
                    ++unit;
                }
                break;
            }
            default:
                break;
        }
    }
    // Leaves unit 0 active, so that later texture calls which do not select a unit act on unit 0.
    gl::ActiveTexture(GL_TEXTURE0);
}

// Resets the vertex arrays and the current program after a draw. Textures stay bound to their
// units, and the instance is not consulted.
void disable_texture_params(const shader_params_instance&) {
    static const GLuint kOrder[] = {2, 0, 1, 3, 4, 5};
    for (GLuint index : kOrder) {
        gl::DisableVertexAttribArray(index);
    }
    gl::UseProgram(0);
}

// Makes the program current without touching its uniforms; it has to precede the upload of an
// instance made for the same program.
void bind_program(const shader& program) {
    gl::UseProgram(program.gl_name);
}

void validate_bound_program() {}

}  // namespace qz
