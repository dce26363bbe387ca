#include "engine/render/detail/sky_pass.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/detail/gl_program.h"

namespace dl {
namespace {

// One triangle covering the screen, at the far plane. The ray toward each corner is interpolated
// unnormalised: with a perspective inverse its w is the same everywhere, so that stays exact.
const char* const kVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vRay = (uInverseViewProjection * vec4(p, 1.0, 1.0)).xyz;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kFragment = R"(
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec4 uFog;
out vec4 fragColor;
void main() {
  float h = normalize(vRay).y;
  vec3 color = h >= 0.0 ? mix(uHorizon, uTop, sqrt(h))
                        : mix(uHorizon, uGround, clamp(-h * 4.0, 0.0, 1.0));
  if (uFog.a > 0.0) color = mix(uFog.rgb, color, smoothstep(0.0, 0.2, h));
  fragColor = vec4(color, 1.0);
}
)";

}  // namespace

SkyPass::SkyPass() {
  program_ = compileGlProgram(kVertex, kFragment, "sky");
  if (!program_) return;
  uInverse_ = glGetUniformLocation(program_, "uInverseViewProjection");
  uTop_ = glGetUniformLocation(program_, "uTop");
  uHorizon_ = glGetUniformLocation(program_, "uHorizon");
  uGround_ = glGetUniformLocation(program_, "uGround");
  uFog_ = glGetUniformLocation(program_, "uFog");
  glGenVertexArrays(1, &vao_);  // core profile draws need a vertex array, even an empty one
}

SkyPass::~SkyPass() {
  if (!life_.alive()) return;
  deleteGlProgram(program_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void SkyPass::draw(const FrameView& view, const SkyColors& colors) {
  // Rotation only: the sky is infinitely far, so the camera's position must not move it.
  Mat4 rotationOnly = view.view;
  rotationOnly[3] = Vec4(0, 0, 0, 1);
  Mat4 inverse = glm::inverse(view.projection * rotationOnly);
  glUseProgram(program_);
  glUniformMatrix4fv(uInverse_, 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(uTop_, 1, glm::value_ptr(colors.top));
  glUniform3fv(uHorizon_, 1, glm::value_ptr(colors.horizon));
  glUniform3fv(uGround_, 1, glm::value_ptr(colors.ground));
  glUniform4fv(uFog_, 1, glm::value_ptr(colors.fog));
  glBindVertexArray(vao_);
  glDisable(GL_CULL_FACE);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

}  // namespace dl
