// Loading the fetched GL entry points through a loader, without an OpenGL context.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/render/gl_functions.h"
#include "engine/render/renderer.h"

namespace kro {
namespace {

std::set<std::string> asked;
std::string refused;

void stand_in() {}

void* fake_loader(const char* name) {
    asked.insert(name);
    return name == refused ? nullptr : reinterpret_cast<void*>(&stand_in);
}

void* empty_loader(const char*) { return nullptr; }

TEST(GlFunctions, OneMissingEntryPointMeansFalse) {
    const std::set<std::string> twenty = {
        "glAttachShader", "glBindBuffer", "glBufferData", "glCompileShader", "glCreateProgram",
        "glCreateShader", "glDeleteShader", "glDisableVertexAttribArray", "glEnableVertexAttribArray",
        "glGenBuffers", "glGetAttribLocation", "glGetProgramiv", "glGetShaderiv", "glGetUniformLocation",
        "glLinkProgram", "glShaderSource", "glUniform1f", "glUniformMatrix4fv", "glUseProgram",
        "glVertexAttribPointer"};

    asked.clear();
    refused.clear();
    EXPECT_TRUE(gl::load_with(fake_loader));
    EXPECT_EQ(asked, twenty);
    EXPECT_TRUE(gl::loaded());

    for (const std::string& name : twenty) {
        SCOPED_TRACE(name);
        asked.clear();
        refused = name;
        EXPECT_FALSE(gl::load_with(fake_loader));
        EXPECT_EQ(asked, twenty);  // every one is still fetched
        EXPECT_FALSE(gl::loaded());
        // The renderer refuses to start rather than call through a missing entry point.
        Renderer renderer;
        EXPECT_FALSE(init_renderer(renderer));
        EXPECT_FALSE(renderer_ready(renderer));
    }
    EXPECT_FALSE(gl::load_with(empty_loader));  // leave nothing behind that points at the stand-in
}

}  // namespace
}  // namespace kro
