/*
 * Turns two GLSL sources into a linked program name, or 0 after logging why. LinkGlProgram
 * compiles both stages through Compile, links them when both succeeded, and lets go of the stage
 * objects whatever the outcome, so the caller has just the program to delete.
 */
#include "engine/render/gl/GlShader.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

GLuint Compile(GLenum type, const char* source, const char* owner) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[1024] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    Log::Error(std::string(owner) + ": shader does not compile: " + info);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint LinkGlProgram(const char* vertexSource, const char* fragmentSource, const char* owner) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, owner);
  // Compiled even when the vertex stage failed, so one run logs the errors of both.
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, owner);
  GLuint program = 0;
  if (vs && fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      char info[1024] = {};
      glGetProgramInfoLog(program, sizeof info, nullptr, info);
      Log::Error(std::string(owner) + ": program does not link: " + info);
      glDeleteProgram(program);
      program = 0;
    }
  }
  // Deleting a shader that is attached to a program only marks it; GL frees it together with the
  // program.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return program;
}

}  // namespace engine
