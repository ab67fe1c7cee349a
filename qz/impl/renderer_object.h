#pragma once
// The qz renderer's state, shared by the qz library's .cpp files only.

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "morvane/float_types.h"
#include "qz/render_state.h"
#include "qz/renderer.h"
#include "qz/shader.h"

namespace qz {

struct texture_info {
    boost::weak_ptr<uint32_t> texture;
    int32_t width = 0;
    int32_t height = 0;
};

class renderer final {
public:
    renderer() = default;
    // Makes the context current on the hidden window, deletes the frame buffer, the context and
    // the hidden window; then the members go in reverse order.
    ~renderer();
    renderer(const renderer&) = delete;
    renderer& operator=(const renderer&) = delete;

    void flip();
    bool set_technique(const char* name);
    void pop_lights();

    void* gl_context = nullptr;
    SDL_Window* onscreen_window = nullptr;
    SDL_Window* offscreen_window = nullptr;
    SDL_Window* current_window = nullptr;
    uint32_t fbo = 0;
    uint32_t fbo_color = 0;
    uint32_t fbo_depth_stencil = 0;
    int32_t fbo_width = 0;
    int32_t fbo_height = 0;
    int32_t drawable_width = 0;
    int32_t drawable_height = 0;
    std::map<std::string, boost::weak_ptr<uint32_t>> texture_cache;
    std::map<std::string, texture_info> atlas_cache;
    std::map<std::string, texture_info> palette_cache;
    resource_manager resources;
    texture_name_rule texture_names;

    uint32_t technique_hash = 0;
    boost::shared_ptr<shader> vertex_shader;
    boost::shared_ptr<shader> pixel_shader;
    std::map<std::string, boost::shared_ptr<shader>> vertex_shaders;
    std::map<std::string, boost::shared_ptr<shader>> pixel_shaders;
    boost::shared_ptr<shader> program;
    boost::shared_ptr<shader_params_instance> program_params;
    std::map<std::string, boost::shared_ptr<shader>> programs;

    std::deque<lights> light_stack;

    mv::float44 model_to_world{};
    mv::float44 world_to_view{};
    mv::float44 view_to_clip{};
    bool texture_transform_set = false;
    float texture_transform[6] = {0, 0, 0, 0, 0, 0};
    mv::float3 super_flash_values{};
    float sprite_alpha = 1.0f;
    material current_material;

    // 0 none, 1 rigid mesh or skydome, 2 skinned mesh, 4 sprites, 5 palettised sprites.
    int32_t draw_mode = 0;
    bool skydome = false;
};

// Writes the stored transforms, texture transform, super-flash values and sprite alpha into the
// current program's values and uploads them; every draw calls it just before its GL draw call.
void upload_draw_values(renderer& r);
// The top light set into the current program's values (the colour, vector and attenuation only
// for mesh draw modes); called when a draw mode is selected.
void upload_lights(renderer& r, bool mesh);

}  // namespace qz
