// The qz renderer on a real context (made by the game's renderer front end): technique selection
// and parameter instances, the shader parameter registry and upload, the light stack, render state
// and the off-screen frame buffer.

#include "qz/renderer.h"

#include <cmath>
#include <cstring>
#include <string>

#include <SDL.h>

#include <gtest/gtest.h>

#include "qz/exception.h"
#include "qz/gl.h"
#include "qz/impl/renderer_object.h"
#include "qz/render_state.h"
#include "qz/shader.h"
#include "qz/shader_params.h"
#include "render/Renderer.h"
#include "tests/common/GLTestContext.h"

namespace {

namespace sp = shader_params;

// Unset parameters hold a NaN, and a NaN is unequal even to itself, so the bits are compared
// instead of the floats. An instance without values counts as unset.
bool AllUnset(const qz::shader_params_instance& instance) {
    for (float v : instance.values) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        if (bits != 0x7FC00000u) {
            return false;
        }
    }
    return true;
}

// Choosing the technique that is already current keeps its parameter instance and the values in
// it; moving to another one and back starts with fresh values.
TEST(QzRendererGL, SelectingTheCurrentTechniqueOnlyRebindsItsProgram) {
    GLTestContext gl;
    gl.renderer().init_3d_renderer();
    qz::renderer& r = *gl.renderer().GetQzRenderer();
    // Start-up compiled every technique and left "Skydome" bound.
    EXPECT_EQ(r.programs.size(), 6u);
    GLint bound = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &bound);
    EXPECT_EQ(static_cast<uint32_t>(bound), r.programs["Skydome"]->gl_name);

    qz::set_technique(r, "Sprites");
    qz::shader_params_instance* first = qz::current_program_params(r);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(qz::set_float(first, sp::gSpriteAlpha.id, 0.5f));
    qz::set_technique(r, "Sprites");
    // Technique names ignore letter case, so this is still the current one.
    qz::set_technique(r, "sprites");
    EXPECT_EQ(qz::current_program_params(r), first);
    EXPECT_FALSE(AllUnset(*first));

    qz::set_technique(r, "Rigid");
    // The program object is kept and reused across the switch, but its parameters come back unset.
    // Code that changes technique has to set them again.
    const boost::shared_ptr<qz::shader> rigid = r.program;
    qz::set_technique(r, "Skin");
    qz::set_technique(r, "Rigid");
    EXPECT_EQ(r.program, rigid);
    EXPECT_TRUE(AllUnset(*qz::current_program_params(r)));
}

// The two small shaders use one matrix and two samplers and nothing else, so it is known in
// advance which names can be bound.
TEST(QzRendererGL, ARegistryHoldsOnlyTheUniformsTheProgramUses) {
    GLTestContext gl(1280, 720,
                     {{"shaders/glsl12/t_vp.glsl",
                       "#version 120\nuniform mat4 gModelToWorld;\nattribute vec3 qz_position;\n"
                       "varying vec2 uv;\nvoid main() { uv = qz_position.xy;\n"
                       "gl_Position = gModelToWorld * vec4(qz_position, 1.0); }\n"},
                      {"shaders/glsl12/t_fp.glsl",
                       "#version 120\nuniform sampler2D gSpritesTexture;\n"
                       "uniform sampler2D gDiffuseTexture;\nvarying vec2 uv;\n"
                       "void main() { gl_FragColor = texture2D(gSpritesTexture, uv) + "
                       "texture2D(gDiffuseTexture, uv); }\n"}});
    const auto vs = qz::create_vertex_shader_gl("shaders/glsl12/t_vp.glsl", "t");
    const auto fs = qz::create_pixel_shader_gl("shaders/glsl12/t_fp.glsl", "t");
    const auto program = qz::combine_shaders_gl(*vs, *fs);
    EXPECT_TRUE(qz::bind_matrix44(program.get(), sp::gModelToWorld.text, sp::gModelToWorld.id));
    // The program has no gLightRGB, so binding it reports false and takes no slots.
    EXPECT_FALSE(qz::bind_float3_array(program.get(), sp::gLightRGB.text, sp::gLightRGB.id, 1));
    EXPECT_TRUE(qz::bind_texture(program.get(), sp::gDiffuseTexture.text, sp::gDiffuseTexture.id));
    EXPECT_TRUE(qz::bind_texture(program.get(), sp::gSpritesTexture.text, sp::gSpritesTexture.id));
    // The matrix takes 16 slots and each of the two textures takes one: 16 + 1 + 1 = 18.
    EXPECT_EQ(program->num_slots, 18);

    const auto instance = qz::create_shader_param_instance(program);
    // A parameter that was not registered cannot be set, and the setter reports it by returning
    // false.
    EXPECT_FALSE(qz::set_float3(instance.get(), sp::gLightRGB.id, 1, 2, 3));
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_TRUE(qz::set_matrix44_col_major(instance.get(), sp::gModelToWorld.id, m));
    // Only the second texture is set: it takes unit 0.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    EXPECT_TRUE(qz::set_texture(instance.get(), sp::gSpritesTexture.id, &texture));
    qz::bind_program(*program);
    qz::update_const_registers_and_enable_texture_params(*instance);
    // GL_TEXTURE_BINDING_2D reports on the active unit only, so unit 0 is selected before asking.
    qz::gl::ActiveTexture(GL_TEXTURE0);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), texture);
    GLint unit = -1;
    // The entry point is looked up at run time through SDL, which needs the context to be current.
    const auto getUniformiv =
        reinterpret_cast<PFNGLGETUNIFORMIVPROC>(SDL_GL_GetProcAddress("glGetUniformiv"));
    // The sampler's uniform must hold the same unit number the texture was bound to.
    // gDiffuseTexture was registered first but has no texture, so it uses up no unit.
    getUniformiv(program->gl_name,
                 qz::gl::GetUniformLocation(program->gl_name, sp::gSpritesTexture.text), &unit);
    EXPECT_EQ(unit, 0);
    qz::disable_texture_params(*instance);
    // Disabling the textures also unbinds the program, so a draw after this needs bind_program
    // again.
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);

    // A program without parameters: every setter refuses.
    const auto bare = qz::create_shader_param_instance(qz::combine_shaders_gl(*vs, *fs));
    EXPECT_FALSE(qz::set_float(bare.get(), sp::gModelToWorld.id, 1.0f));
}

TEST(QzRendererGL, ArraySettersStopAtTheParametersLastSlot) {
    GLTestContext gl;
    gl.renderer().init_3d_renderer();
    qz::renderer& r = *gl.renderer().GetQzRenderer();
    qz::set_technique(r, "Skin");
    qz::shader_params_instance* p = qz::current_program_params(r);
    const auto& regs = r.program->registers;
    // Finds where gLightRGB begins in the flat value array; -1 means that the program did not
    // register it.
    int first = -1;
    for (const auto& reg : regs) {
        if (reg.first == sp::gLightRGB.id) {
            first = reg.second.first_slot;
        }
    }
    ASSERT_GE(first, 0);
    // Two elements of three floats each. The parameter has room for one, so 1, 2, 3 are stored and
    // 4, 5, 6 are cut off. The slot at first + 3 belongs to the next parameter and must still be
    // NaN. The call returns true even though it stored less than it was given.
    const float values[6] = {1, 2, 3, 4, 5, 6};
    // Two elements into a one-element array: only the first lands; the next parameter is intact.
    EXPECT_TRUE(qz::set_float3_array(p, sp::gLightRGB.id, values, 2, 0));
    EXPECT_EQ(p->values[first + 2], 3.0f);
    EXPECT_TRUE(std::isnan(p->values[first + 3]));
}

TEST(QzRendererGL, LightsStackAndDefaults) {
    GLTestContext gl;
    gl.renderer().init_3d_renderer();
    const boost::shared_ptr<qz::renderer>& r = gl.renderer().GetQzRenderer();
    qz::lights base = qz::no_lights();
    // This value serves as a mark by which the base set is recognised after the push and pop
    // below.
    base.ambient[3] = 1.0f;
    qz::set_lights(*r, base);
    const qz::lights& top = qz::top_lights(*r);
    // The set named no_lights still counts one light, whose red is 0.
    EXPECT_EQ(top.count, 1);
    EXPECT_EQ(top.color[3], 1.0f);
    EXPECT_EQ(top.attenuation[0], 1.0f);
    EXPECT_EQ(top.ambient[0], 1.0f);
    {
        // The guard owns the pushed entry. While it lives, set_lights changes only the top of the
        // stack; when the scope ends the entry is popped and the base set is back, so red goes
        // from 0.25 to 0 again.
        const boost::shared_ptr<void> guard = qz::push_lights(r);
        qz::lights lit;
        lit.count = 1;
        lit.color[0] = 0.25f;
        qz::set_lights(*r, lit);
        EXPECT_EQ(qz::top_lights(*r).color[0], 0.25f);
    }
    EXPECT_EQ(qz::top_lights(*r).color[0], 0.0f);
    EXPECT_EQ(qz::top_lights(*r).ambient[3], 1.0f);
    // The base set is never popped.
    r->pop_lights();
    EXPECT_EQ(r->light_stack.size(), 1u);

    qz::material m;
    m.shininess = 5.0f;
    // The later call wins: the explicit material replaces the default one.
    qz::set_default_material(*r);
    qz::set_material(*r, m);
    EXPECT_EQ(qz::current_material(*r).shininess, 5.0f);
}

TEST(QzRendererGL, RenderStateReachesGL) {
    GLTestContext gl;
    gl.renderer().init_3d_renderer();
    qz::renderer& r = *gl.renderer().GetQzRenderer();
    // Comparisons are given as codes from 1 to 8. Depth and alpha tests are asked here for 4,
    // which is GL_LEQUAL, and 5, which is GL_GREATER.
    qz::enable_z_test(r, 4);
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    qz::enable_alpha_test(r, 0.5f, 5);
    GLint alphaFunc = 0;
    GLfloat alphaRef = 0;
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &alphaFunc);
    glGetFloatv(GL_ALPHA_TEST_REF, &alphaRef);
    EXPECT_EQ(alphaFunc, GL_GREATER);
    EXPECT_FLOAT_EQ(alphaRef, 0.5f);
    // A code outside 1..8 leaves the comparison as it was.
    qz::enable_z_test(r, 42);
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_LEQUAL);

    const mv::float33 identity{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
    qz::set_texture_transform(r, identity);
    // The renderer keeps six of the nine matrix values; for the identity they are these.
    const float want[6] = {1, 0, 0, 0, 1, 0};
    EXPECT_EQ(std::memcmp(r.texture_transform, want, sizeof want), 0);
    EXPECT_TRUE(r.texture_transform_set);
    // Forgetting the state clears the transform's flag and the draw mode, so both have to be set
    // again before the next draw that relies on them.
    qz::render_state_trashed(r);
    EXPECT_FALSE(r.texture_transform_set);
    EXPECT_EQ(r.draw_mode, 0);
}

TEST(QzRendererGL, TheFrameBufferIsMadeOncePerSize) {
    GLTestContext gl;
    gl.renderer().init_3d_renderer();
    qz::renderer& r = *gl.renderer().GetQzRenderer();
    qz::set_framebuffer(r, 640, 360);
    // The name of the frame buffer object shows whether it was made again: it must not change when
    // the same size is asked for twice.
    const uint32_t first = r.fbo;
    ASSERT_NE(first, 0u);
    qz::set_framebuffer(r, 640, 360);
    EXPECT_EQ(r.fbo, first);
    qz::set_framebuffer(r, 320, 180);
    EXPECT_EQ(qz::framebuffer_width(r), 320);
    EXPECT_EQ(qz::framebuffer_height(r), 180);
    // This asks about the frame buffer bound now, so it also confirms that the new size gave GL
    // usable attachments.
    EXPECT_EQ(qz::gl::CheckFramebufferStatus(GL_FRAMEBUFFER), GL_FRAMEBUFFER_COMPLETE);

    qz::make_offscreen(r);
    EXPECT_FALSE(qz::is_onscreen(r));
    qz::make_onscreen(r);
    EXPECT_TRUE(qz::is_onscreen(r));
}

TEST(QzRendererGL, ABrokenRendererShaderFailsTheStartWithItsLog) {
    // One shader file is replaced with a version that uses an undeclared name, so compiling it is
    // bound to fail.
    GLTestContext gl(1280, 720,
                     {{"shaders/glsl12/renderer_fp-Lines.glsl",
                       "#version 120\nvoid main() { gl_FragColor = undefinedThing; }\n"}});
    try {
        // The start runs on the context that is already current, without init_3d_renderer having
        // been called before it.
        qz::init_renderer_gl(qz::resource_manager(), gl.renderer().GetWindow(),
                             SDL_GL_GetCurrentContext());
        // Reached only when no exception was thrown. The message of the expected one has to name
        // the file and carry the compiler's own text.
        ADD_FAILURE() << "a broken shader was accepted";
    } catch (const qz::x_qz& failure) {
        const std::string text = failure.what();
        EXPECT_NE(text.find("renderer_fp-Lines.glsl"), std::string::npos) << text;
        EXPECT_NE(text.find("undefinedThing"), std::string::npos) << text;
    }
    // The context stays with the caller and still works.
    EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
    glClear(GL_COLOR_BUFFER_BIT);
    // GL holds an error until it is asked for, so this also covers errors left over from the
    // failed start and not only those of the clear.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The setters store their values in the renderer, and the two upload calls copy them into the
// parameters of the current technique. The technique therefore has to be chosen before uploading.
TEST(QzRendererGL, DrawValuesAndLightsGoIntoTheCurrentProgram) {
    GLTestContext gl;
    gl.renderer().init_3d_renderer();
    const boost::shared_ptr<qz::renderer>& r = gl.renderer().GetQzRenderer();
    qz::set_technique(*r, "Rigid");
    mv::float44 world{};
    world.m[0] = 2.0f;
    qz::set_model_to_world_transform(*r, world);
    qz::set_sprite_alpha_value(*r, 0.25f);
    qz::set_super_flash_values(*r, mv::float3{0.5f, 0.0f, 0.0f});
    qz::lights l;
    l.count = 1;
    l.ambient[0] = 0.75f;
    l.color[1] = 0.5f;
    qz::set_lights(*r, l);
    qz::upload_lights(*r, true);
    qz::upload_draw_values(*r);
    const qz::shader_params_instance& p = *qz::current_program_params(*r);
    // Returns the first float of a parameter in the current program. It is NaN when registered but
    // unset, and -1 when not registered, a value none of the checks expects.
    auto first = [&](const sp::name& n) {
        for (const auto& reg : r->program->registers) {
            if (reg.first == n.id) {
                return p.values[static_cast<size_t>(reg.second.first_slot)];
            }
        }
        return -1.0f;
    };
    EXPECT_EQ(first(sp::gModelToWorld), 2.0f);
    EXPECT_EQ(first(sp::gAmbientRGB), 0.75f);
    // Only green was given to the light. Red reads 0 and not NaN, which shows that the colour was
    // uploaded.
    EXPECT_EQ(first(sp::gLightRGB), 0.0f);
    // No texture transform was set: gUVTransform stays unset.
    EXPECT_TRUE(std::isnan(first(sp::gUVTransform)));
    qz::render_state_cleanup(*r);
}

TEST(QzRendererGL, BuffersMapForWritingAndDieWithTheirLastHolder) {
    GLTestContext gl;
    boost::shared_ptr<uint32_t> buffer = qz::alloc_buffer(GL_ARRAY_BUFFER, 16);
    ASSERT_NE(*buffer, 0u);
    {
        // Releasing this pointer ends the mapping. The inner scope makes that happen before the
        // data is read back, since GL refuses glGetBufferSubData on a buffer that is still mapped.
        const boost::shared_ptr<void> mapped = qz::map_buffer(GL_ARRAY_BUFFER, *buffer);
        ASSERT_TRUE(mapped);
        std::memcpy(mapped.get(), "0123456789abcdef", 16);
    }
    char back[16] = {};
    const auto getBufferSubData =
        reinterpret_cast<PFNGLGETBUFFERSUBDATAPROC>(SDL_GL_GetProcAddress("glGetBufferSubData"));
    qz::gl::BindBuffer(GL_ARRAY_BUFFER, *buffer);
    getBufferSubData(GL_ARRAY_BUFFER, 0, 16, back);
    EXPECT_EQ(std::string(back, 16), "0123456789abcdef");
    const auto isBuffer = reinterpret_cast<PFNGLISBUFFERPROC>(SDL_GL_GetProcAddress("glIsBuffer"));
    // The name is copied first because the shared value is gone after the reset. With the last
    // holder released the GL buffer is deleted, and glIsBuffer no longer knows the name.
    const GLuint name = *buffer;
    buffer.reset();
    EXPECT_EQ(isBuffer(name), GL_FALSE);
}

}  // namespace
