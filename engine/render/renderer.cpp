/*
 * Builds a 2D and a 3D shader program and, each frame, streams the draw list's vertices into one
 * buffer per program, then issues one draw per batch. init_renderer must succeed before
 * render_frame does anything. It needs the loaded GL entry points and stores in the Renderer the
 * attribute and uniform locations that the draw passes read back. render_frame clears, fits the
 * letterboxed viewport, then runs the 3D pass and the 2D pass over it; each pass turns off again
 * the depth, cull and attribute state it turned on.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <climits>

#include "engine/render/gl_functions.h"
#include "engine/render/shaders.h"

namespace kro {

namespace {

// Returns 0 after deleting the shader when compiling fails; GL never names a shader 0, so callers
// test for it.
GLuint compile_shader(GLenum kind, const char* source) {
    const GLuint shader = gl::create_shader(kind);
    gl::shader_source(shader, 1, &source, nullptr);
    gl::compile_shader(shader);
    GLint status = 0;
    gl::get_shaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        gl::delete_shader(shader);
        return 0;
    }
    return shader;
}

// Both stages are compiled before either is checked, so a stage that did compile is still deleted
// when the other failed.
GLuint link_program(const char* vertex_source, const char* fragment_source) {
    const GLuint vertex = compile_shader(GL_VERTEX_SHADER, vertex_source);
    const GLuint fragment = compile_shader(GL_FRAGMENT_SHADER, fragment_source);
    if (vertex == 0 || fragment == 0) {
        if (vertex != 0) gl::delete_shader(vertex);
        if (fragment != 0) gl::delete_shader(fragment);
        return 0;
    }
    const GLuint program = gl::create_program();
    gl::attach_shader(program, vertex);
    gl::attach_shader(program, fragment);
    gl::link_program(program);
    // GL keeps attached shaders alive until the program is deleted, so this only drops the
    // separate handles.
    gl::delete_shader(vertex);
    gl::delete_shader(fragment);
    GLint status = 0;
    gl::get_programiv(program, GL_LINK_STATUS, &status);
    return status == GL_TRUE ? program : 0;
}

// Binds one float attribute array of the bound buffer; an attribute the linker dropped (-1) is skipped.
void enable_attribute(int32_t location, GLint size, GLsizei stride, size_t offset) {
    if (location < 0) return;
    gl::enable_vertex_attrib_array(static_cast<GLuint>(location));
    gl::vertex_attrib_pointer(static_cast<GLuint>(location), size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
}

void disable_attribute(int32_t location) {
    if (location >= 0) gl::disable_vertex_attrib_array(static_cast<GLuint>(location));
}

// A batch beyond what one GL draw call can address is not drawn.
bool drawable_batch(const DrawBatch& batch) {
    // GL takes first as GLint and count as GLsizei; a count of 2^31 would turn negative in the
    // casts below.
    return batch.first <= static_cast<uint64_t>(INT_MAX) && batch.count <= static_cast<uint64_t>(INT_MAX);
}

void set_wrap(GLint mode) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

void draw_3d(const Renderer& renderer, const DrawList& list) {
    // The depth buffer is cleared only when a 3D pass runs; LEQUAL lets a later triangle at equal
    // depth draw over an earlier one.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Counter-clockwise triangles are front faces, and back faces are culled.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);

    gl::use_program(renderer.program_3d);
    gl::uniform_matrix_4fv(renderer.matrix_3d, 1, GL_FALSE, list.matrix_3d.data());
    // set_renderer_opacity keeps renderer.opacity in 0..1; the fragment shader scales only rgb,
    // not alpha.
    gl::uniform_1f(renderer.opacity_3d, renderer.opacity);
    gl::bind_buffer(GL_ARRAY_BUFFER, renderer.buffer_3d);
    // GL_STREAM_DRAW: the whole vertex array is uploaded anew each frame and replaces the previous
    // contents.
    gl::buffer_data(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices_3d.size() * sizeof(Vertex3D)),
                    list.vertices_3d.data(), GL_STREAM_DRAW);
    enable_attribute(renderer.position_3d, 3, sizeof(Vertex3D), 0);
    // Vertex3D is read as three position floats, then two uv floats at byte offset 12.
    enable_attribute(renderer.uv_3d, 2, sizeof(Vertex3D), 3 * sizeof(float));
    for (const DrawBatch& batch : list.batches_3d) {
        if (!drawable_batch(batch)) continue;
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(batch.texture_id));
        // The dancer's textures tile; everything else is drawn clamped.
        set_wrap(GL_REPEAT);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
        // Wrap goes back to clamp, as create_texture sets it, so a texture also used by the 2D
        // pass is not left repeating.
        set_wrap(GL_CLAMP_TO_EDGE);
    }
    disable_attribute(renderer.position_3d);
    disable_attribute(renderer.uv_3d);
    // Turned off so the 2D pass that follows draws over the 3D picture without depth test or
    // culling.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

void draw_2d(const Renderer& renderer, const DrawList& list) {
    gl::use_program(renderer.program_2d);
    gl::bind_buffer(GL_ARRAY_BUFFER, renderer.buffer_2d);
    gl::buffer_data(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices_2d.size() * sizeof(Vertex2D)),
                    list.vertices_2d.data(), GL_STREAM_DRAW);
    // Vertex2D is read as position in floats 0-1, uv in floats 2-3 and colour in floats 4-7.
    enable_attribute(renderer.position_2d, 2, sizeof(Vertex2D), 0);
    enable_attribute(renderer.uv_2d, 2, sizeof(Vertex2D), 2 * sizeof(float));
    enable_attribute(renderer.color_2d, 4, sizeof(Vertex2D), 4 * sizeof(float));
    for (const DrawBatch& batch : list.batches_2d) {
        if (!drawable_batch(batch)) continue;
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(batch.texture_id));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
    }
    // Leave no array enabled that the other program does not read.
    disable_attribute(renderer.position_2d);
    disable_attribute(renderer.uv_2d);
    disable_attribute(renderer.color_2d);
}

}  // namespace

bool init_renderer(Renderer& renderer) {
    // Without the loaded entry points every gl:: call below would go through a null pointer.
    if (!gl::loaded()) return false;
    const GLuint program_2d = link_program(shaders::vertex_2d, shaders::fragment_2d);
    if (program_2d == 0) return false;
    renderer.program_2d = program_2d;
    renderer.position_2d = gl::get_attrib_location(program_2d, "a_position");
    renderer.uv_2d = gl::get_attrib_location(program_2d, "a_uv");
    renderer.color_2d = gl::get_attrib_location(program_2d, "a_color");
    gl::gen_buffers(1, &renderer.buffer_2d);

    const GLuint program_3d = link_program(shaders::vertex_3d, shaders::fragment_3d);
    // On a failure here program_2d is already stored, but renderer_ready needs both programs, so
    // the renderer stays not ready.
    if (program_3d == 0) return false;
    renderer.program_3d = program_3d;
    renderer.position_3d = gl::get_attrib_location(program_3d, "a_position");
    renderer.uv_3d = gl::get_attrib_location(program_3d, "a_uv");
    renderer.matrix_3d = gl::get_uniform_location(program_3d, "u_matrix");
    renderer.opacity_3d = gl::get_uniform_location(program_3d, "u_opacity");
    gl::gen_buffers(1, &renderer.buffer_3d);

    // Blending is set once and stays on for every later frame; both passes draw with straight
    // alpha.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return true;
}

bool renderer_ready(const Renderer& renderer) {
    return renderer.program_2d != 0 && renderer.program_3d != 0 && gl::loaded();
}

void render_frame(Renderer& renderer, const DrawList& list, int32_t width, int32_t height) {
    if (!renderer_ready(renderer)) return;
    // Negative sizes become 0 because glViewport rejects negative ones; the letterbox viewport
    // replaces this one only when there is something to draw.
    glViewport(0, 0, std::max(width, 0), std::max(height, 0));
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // An empty list still yields a black frame.
    if (list.vertices_2d.empty() && list.vertices_3d.empty()) return;
    const Letterbox box = compute_letterbox(renderer.wide, width, height);
    // A window too small to hold one picture pixel is left black.
    if (box.width < 1 || box.height < 1) return;
    glViewport(box.x0, box.y0, box.width, box.height);
    // The 3D pass goes first so the 2D pass lands on top of it.
    if (!list.vertices_3d.empty()) draw_3d(renderer, list);
    if (!list.vertices_2d.empty()) draw_2d(renderer, list);
}

uint32_t create_texture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Both filters are linear without mipmaps; the default minifying filter needs mipmaps and
    // would leave an unmipmapped texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return id;
}

// Out-of-range values are clamped; for example 1.5 becomes 1.
void set_renderer_opacity(Renderer& renderer, float value) { renderer.opacity = std::clamp(value, 0.0f, 1.0f); }

}  // namespace kro
