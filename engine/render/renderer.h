#pragma once
// Turns the frame's draw list into OpenGL draws, letterboxed into the window.

#include <cstdint>

#include "engine/render/draw_list.h"
#include "engine/render/letterbox.h"

namespace kro {

struct Renderer {
    bool wide = false;      // 16:9 picture instead of 4:3
    float opacity = 1.0f;   // multiplies the 3D pass's colour
    uint32_t program_2d = 0;
    uint32_t buffer_2d = 0;
    int32_t position_2d = -1;  // attribute a_position
    int32_t uv_2d = -1;        // attribute a_uv
    int32_t color_2d = -1;     // attribute a_color
    uint32_t program_3d = 0;
    uint32_t buffer_3d = 0;
    int32_t position_3d = -1;  // attribute a_position
    int32_t uv_3d = -1;        // attribute a_uv
    int32_t matrix_3d = -1;    // uniform u_matrix
    int32_t opacity_3d = -1;   // uniform u_opacity
};

// Builds both programs and vertex buffers and enables alpha blending. False when the GL entry
// points were not all loaded, or a shader fails to compile or a program to link.
bool init_renderer(Renderer& renderer);

// True once init_renderer has built both programs.
bool renderer_ready(const Renderer& renderer);

// Clears the drawable to black and draws the list: the 3D pass, then the 2D pass over it.
// Does nothing while the renderer is not ready.
void render_frame(Renderer& renderer, const DrawList& list, int32_t width, int32_t height);

// A new texture object (clamped, linear filtering, no mipmaps), left bound for the caller's upload.
uint32_t create_texture();

void set_renderer_opacity(Renderer& renderer, float value);

inline ScreenPoint window_to_screen(const Renderer& renderer, float x, float y, int32_t width, int32_t height) {
    return window_to_screen(renderer.wide, x, y, width, height);
}

}  // namespace kro
