/*
 * Compiles both stages, links them and hands the caller a program it must delete. Each failure
 * frees its own object, writes the driver's log to `error` and yields 0; success leaves `error`
 * untouched.
 */
#include "render/gl/shader_program.h"

#include "render/gl/gl.h"

namespace hd {
namespace {

GLuint compile(GLenum kind, const std::string& header, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  // The two strings are compiled as one text, so a header ending in a version line needs its own
  // newline.
  const char* parts[2] = {header.c_str(), source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint done = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &done);
  if (!done) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

unsigned linkShaderProgram(const std::string& header, const char* vertex, const char* fragment, std::string& error) {
  const GLuint vs = compile(GL_VERTEX_SHADER, header, vertex, error);
  // Skipped after a vertex failure, so `error` keeps the vertex log.
  const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, header, fragment, error) : 0;
  GLuint program = 0;
  if (vs && fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
      char log[1024] = {};
      glGetProgramInfoLog(program, sizeof log, nullptr, log);
      error = std::string("shader program: ") + log;
      glDeleteProgram(program);
      program = 0;
    }
  }
  // A linked program keeps working without its shader objects; attached ones are freed along with
  // it.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return program;
}

}  // namespace hd
