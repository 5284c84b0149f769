#pragma once
// The OpenGL 2.0 entry points that are not exported by every OpenGL library, fetched at run time.
// They live in a namespace of our own so they never clash with the symbols libGL exports; the
// OpenGL 1.1 entry points (textures, blending, clearing, viewport, drawing) are linked directly.

#include <GL/gl.h>
#include <GL/glext.h>

namespace kro::gl {

inline PFNGLATTACHSHADERPROC attach_shader = nullptr;
inline PFNGLBINDBUFFERPROC bind_buffer = nullptr;
inline PFNGLBUFFERDATAPROC buffer_data = nullptr;
inline PFNGLCOMPILESHADERPROC compile_shader = nullptr;
inline PFNGLCREATEPROGRAMPROC create_program = nullptr;
inline PFNGLCREATESHADERPROC create_shader = nullptr;
inline PFNGLDELETESHADERPROC delete_shader = nullptr;
inline PFNGLDISABLEVERTEXATTRIBARRAYPROC disable_vertex_attrib_array = nullptr;
inline PFNGLENABLEVERTEXATTRIBARRAYPROC enable_vertex_attrib_array = nullptr;
inline PFNGLGENBUFFERSPROC gen_buffers = nullptr;
inline PFNGLGETATTRIBLOCATIONPROC get_attrib_location = nullptr;
inline PFNGLGETPROGRAMIVPROC get_programiv = nullptr;
inline PFNGLGETSHADERIVPROC get_shaderiv = nullptr;
inline PFNGLGETUNIFORMLOCATIONPROC get_uniform_location = nullptr;
inline PFNGLLINKPROGRAMPROC link_program = nullptr;
inline PFNGLSHADERSOURCEPROC shader_source = nullptr;
inline PFNGLUNIFORM1FPROC uniform_1f = nullptr;
inline PFNGLUNIFORMMATRIX4FVPROC uniform_matrix_4fv = nullptr;
inline PFNGLUSEPROGRAMPROC use_program = nullptr;
inline PFNGLVERTEXATTRIBPOINTERPROC vertex_attrib_pointer = nullptr;

// Finds one entry point by its GL name; null when the context lacks it.
using Loader = void* (*)(const char* name);

// Fetches all twenty entry points through `loader` (every one is asked for even after a miss);
// true only when every one was found.
bool load_with(Loader loader);

// True when the last load found all twenty.
bool loaded();

}  // namespace kro::gl

namespace kro {

// Fetches the entry points through SDL once the host's GL context is current.
bool load_gl();

}  // namespace kro
