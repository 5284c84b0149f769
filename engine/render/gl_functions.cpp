/*
 * Resolves the GL entry points the renderer calls through a loader that turns a function name into
 * an address, and stores them in the gl namespace's pointers. load_with looks up all twenty names
 * even after one is missing and reports whether every lookup succeeded. loaded checks the same
 * twenty pointers later without looking them up again. load_gl supplies SDL's lookup as the
 * loader.
 */
#include "engine/render/gl_functions.h"

#include <SDL2/SDL_video.h>

namespace kro::gl {

namespace {

template <typename Function>
bool fetch(Loader loader, const char* name, Function& slot) {
    // The raw address is cast to the slot's own pointer type. A null address leaves the slot null
    // and returns false.
    slot = reinterpret_cast<Function>(loader(name));
    return slot != nullptr;
}

}  // namespace

bool load_with(Loader loader) {
    // The results are combined with &= rather than &&, so no lookup is skipped after a failed one.
    bool all = true;
    all &= fetch(loader, "glAttachShader", attach_shader);
    all &= fetch(loader, "glBindBuffer", bind_buffer);
    all &= fetch(loader, "glBufferData", buffer_data);
    all &= fetch(loader, "glCompileShader", compile_shader);
    all &= fetch(loader, "glCreateProgram", create_program);
    all &= fetch(loader, "glCreateShader", create_shader);
    all &= fetch(loader, "glDeleteShader", delete_shader);
    all &= fetch(loader, "glDisableVertexAttribArray", disable_vertex_attrib_array);
    all &= fetch(loader, "glEnableVertexAttribArray", enable_vertex_attrib_array);
    all &= fetch(loader, "glGenBuffers", gen_buffers);
    all &= fetch(loader, "glGetAttribLocation", get_attrib_location);
    all &= fetch(loader, "glGetProgramiv", get_programiv);
    all &= fetch(loader, "glGetShaderiv", get_shaderiv);
    all &= fetch(loader, "glGetUniformLocation", get_uniform_location);
    all &= fetch(loader, "glLinkProgram", link_program);
    all &= fetch(loader, "glShaderSource", shader_source);
    all &= fetch(loader, "glUniform1f", uniform_1f);
    all &= fetch(loader, "glUniformMatrix4fv", uniform_matrix_4fv);
    all &= fetch(loader, "glUseProgram", use_program);
    all &= fetch(loader, "glVertexAttribPointer", vertex_attrib_pointer);
    return all;
}

// The result is true only when all twenty pointers are non-null.
bool loaded() {
    return attach_shader && bind_buffer && buffer_data && compile_shader && create_program && create_shader &&
           delete_shader && disable_vertex_attrib_array && enable_vertex_attrib_array && gen_buffers &&
           get_attrib_location && get_programiv && get_shaderiv && get_uniform_location && link_program &&
           shader_source && uniform_1f && uniform_matrix_4fv && use_program && vertex_attrib_pointer;
}

}  // namespace kro::gl

namespace kro {

bool load_gl() {
    return gl::load_with([](const char* name) { return SDL_GL_GetProcAddress(name); });
}

}  // namespace kro
