#pragma once
// GLSL sources of the 2D and 3D programs. Each fragment shader declares a precision only under
// GL_ES, so the same sources serve desktop OpenGL 2.0 and OpenGL ES 2.

namespace kro::shaders {

inline constexpr const char* vertex_2d =
    "attribute vec2 a_position;\n"
    "attribute vec2 a_uv;\n"
    "attribute vec4 a_color;\n"
    "varying vec2 v_uv;\n"
    "varying vec4 v_color;\n"
    "void main() {\n"
    "    v_uv = a_uv;\n"
    "    v_color = a_color;\n"
    "    gl_Position = vec4(a_position.x / 320.0 - 1.0, 1.0 - a_position.y / 240.0, 0.0, 1.0);\n"
    "}\n";

inline constexpr const char* fragment_2d =
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "#endif\n"
    "uniform sampler2D u_texture;\n"
    "varying vec2 v_uv;\n"
    "varying vec4 v_color;\n"
    "void main() {\n"
    "    gl_FragColor = texture2D(u_texture, v_uv) * v_color;\n"
    "}\n";

inline constexpr const char* vertex_3d =
    "attribute vec3 a_position;\n"
    "attribute vec2 a_uv;\n"
    "uniform mat4 u_matrix;\n"
    "varying vec2 v_uv;\n"
    "void main() {\n"
    "    v_uv = a_uv;\n"
    "    gl_Position = u_matrix * vec4(a_position, 1.0);\n"
    "}\n";

inline constexpr const char* fragment_3d =
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "#endif\n"
    "uniform sampler2D u_texture;\n"
    "uniform float u_opacity;\n"
    "varying vec2 v_uv;\n"
    "void main() {\n"
    "    vec4 texel = texture2D(u_texture, v_uv);\n"
    "    gl_FragColor = vec4(texel.rgb * u_opacity, texel.a);\n"
    "}\n";

}  // namespace kro::shaders
