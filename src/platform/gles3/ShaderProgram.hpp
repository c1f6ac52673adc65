// A linked GLSL ES 3.00 program: compiled from vertex and fragment sources
// (without the #version line, which it adds), with uniform locations looked up
// once by name. The desktop renderer's passes each own one.
#pragma once

#include <string>
#include <string_view>

#include "platform/gles3/Gl.hpp"

namespace Platform::Gles3 {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; on failure logs one line with the compiler's message,
  // naming the program, and keeps no program.
  bool build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
  bool valid() const { return program_ != 0; }
  GLuint id() const { return program_; }
  // -1 for a uniform the program does not have (GL ignores writes to -1).
  GLint uniform(const char* name) const;
  void use() const { glUseProgram(program_); }

 private:
  GLuint program_ = 0;
  std::string name_;
};

}  // namespace Platform::Gles3
