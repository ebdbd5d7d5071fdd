#pragma once
// Compiles and links a GLSL program from vertex and fragment sources.

#include <epoxy/gl.h>

namespace engine {

// 0 (with the driver's message logged under `owner`) when a stage does not compile or the
// program does not link.
GLuint LinkGlProgram(const char* vertexSource, const char* fragmentSource, const char* owner);

}  // namespace engine
