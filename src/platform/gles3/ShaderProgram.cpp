/*
 * Turns a pair of GLSL sources into one linked GL program and keeps it until the next build or
 * destruction. build() compiles both stages, links them and stores the handle only on success;
 * uniform() and use() then work on that handle. Building and deleting need a current GL context.
 */
#include "platform/gles3/ShaderProgram.hpp"

#include <string>
#include <vector>

#include "platform/Log.hpp"

namespace Platform::Gles3 {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // GL counts the terminating null in the length. A length of 0 still leaves one zero byte here,
  // so an object without a log gives an empty string.
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  return std::string(text.data());
}

GLuint compile(GLenum stage, std::string_view source, const std::string& name) {
  // GLSL wants #version on the first line, so the sources must not bring their own. ES fragment
  // shaders also have no default float precision.
  std::string full = "#version 300 es\nprecision highp float;\n";
  full.append(source);
  const char* text = full.c_str();
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    Log::error("gl: the " + std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               " shader of " + name + " does not compile: " + infoLog(shader, false));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::build(std::string_view name, std::string_view vertexSource,
                          std::string_view fragmentSource) {
  name_ = name;
  // The old program goes before compiling, so after a failed rebuild valid() is false.
  if (program_) glDeleteProgram(program_);
  program_ = 0;
  GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, name_);
  GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragmentSource, name_) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked here; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    Log::error("gl: the program " + name_ + " does not link: " + infoLog(program, true));
    glDeleteProgram(program);
    return false;
  }
  program_ = program;
  return true;
}

GLint ShaderProgram::uniform(const char* name) const {
  return program_ ? glGetUniformLocation(program_, name) : -1;
}

}  // namespace Platform::Gles3
