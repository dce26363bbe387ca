/*
 * Turns GLSL source into a linked GL program in two steps, compiling each stage and then linking
 * the pair. A failure at either step is logged under the caller's name for the shader, frees what
 * was made so far and comes back as 0, which callers must test for.
 */
#include "engine/render/detail/gl_program.h"

#include <epoxy/gl.h>

#include <vector>

#include "engine/core/log.h"

namespace dl {
namespace {

GLuint compileStage(GLenum stage, const std::string& source, const std::string& name) {
  // GLSL wants #version ahead of any other code, so sources, and any #define lines put before
  // them, must not bring their own.
  std::string full = "#version 330 core\n" + source;
  const char* text = full.c_str();
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The extra byte keeps the text terminated, and data() valid, even when the driver reports a
    // log length of 0.
    std::vector<char> message(static_cast<size_t>(length) + 1, '\0');
    glGetShaderInfoLog(shader, length, nullptr, message.data());
    logError("shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
             " does not compile: " + message.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

unsigned compileGlProgram(const std::string& vertexSource, const std::string& fragmentSource,
                          const std::string& name) {
  GLuint vs = compileStage(GL_VERTEX_SHADER, vertexSource, name);
  GLuint fs = compileStage(GL_FRAGMENT_SHADER, fragmentSource, name);
  // Both stages have been compiled by now, so one run logs the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL only marks an attached shader for deletion; it lives on until the program is deleted, so
  // nobody has to keep the stage names.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> message(static_cast<size_t>(length) + 1, '\0');
    glGetProgramInfoLog(program, length, nullptr, message.data());
    logError("shader " + name + " does not link: " + message.data());
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

void deleteGlProgram(unsigned program) {
  if (program) glDeleteProgram(program);
}

const char* const kTexturedColorFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  fragColor = texture(uTex, vUv) * vColor;
}
)";

}  // namespace dl
