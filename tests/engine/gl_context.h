#pragma once
// A hidden window with an OpenGL 2.1 context for pixel tests (SDL's offscreen driver in the test
// environment: Mesa llvmpipe through EGL), and helpers to upload textures and read pixels back.

#include <SDL2/SDL.h>

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/gl_functions.h"
#include "engine/render/renderer.h"

namespace kro::test {

class GlContext {
public:
    GlContext(int32_t width, int32_t height) : width_(width), height_(height) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        // Keep the GL driver loaded for the whole process: SDL unloads it with the last window, and
        // LeakSanitizer could then no longer tell the driver's own leftovers (suppressed) from ours.
        static const bool driver_kept = SDL_GL_LoadLibrary(nullptr) == 0;
        if (!driver_kept) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window_ = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_ == nullptr) return;
        context_ = SDL_GL_CreateContext(window_);
        if (context_ == nullptr) return;
        while (glGetError() != GL_NO_ERROR) {
        }
        SDL_GL_GetDrawableSize(window_, &width_, &height_);
        loaded_ = load_gl();
    }
    ~GlContext() {
        if (context_ != nullptr) SDL_GL_DeleteContext(context_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
    }
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool ok() const { return loaded_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int32_t width_;
    int32_t height_;
    bool loaded_ = false;
};

using Rgba8 = std::array<uint8_t, 4>;

// A texture from RGBA bytes, rows top to bottom, through the engine's create_texture.
inline Texture upload_texture(int32_t width, int32_t height, const std::vector<Rgba8>& texels) {
    const uint32_t id = create_texture();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return Texture{static_cast<int32_t>(id), width, height};
}

// The colour buffer as rows from the top, so pixel (x, y) uses window coordinates.
class Frame {
public:
    Frame(int32_t width, int32_t height) : width_(width), height_(height), pixels_(size_t(width) * height) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    }
    Rgba8 at(int32_t x, int32_t y) const { return pixels_[size_t(height_ - 1 - y) * width_ + x]; }

private:
    int32_t width_;
    int32_t height_;
    std::vector<Rgba8> pixels_;
};

}  // namespace kro::test
