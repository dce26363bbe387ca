/*
 * Paints the sky with one screen-covering triangle whose fragment shader turns each pixel's view
 * ray into a colour. The same fragment source is compiled twice, with and without CLOUDS, and
 * draw() picks one program per call. Depth writes and the GL_LESS test are put back after the
 * draw, while face culling is left off.
 */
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

// The square root makes the gradient climb fast: h = 0.25 is already halfway to uTop, and h =
// -0.25 is fully uGround. A zero uTowardSun makes toSun 0, which removes glow, halo and disc
// together. With cover 0.5 the cloud edge is 0.47, so density 0.47 is clear and 0.63 is at its
// thickest. Fog is mixed last, over sun and clouds alike: all fog at or below the horizon, none
// from h = 0.2 up. uFog.a only switches it on.
const char* const kFragment = R"(
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec4 uFog;
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
uniform vec4 uClouds;  // cover, drift x, drift z, unused
uniform vec3 uCloudColor;
uniform sampler2D uCloudTex;
out vec4 fragColor;
void main() {
  vec3 d = normalize(vRay);
  float h = d.y;
  vec3 color = h >= 0.0 ? mix(uHorizon, uTop, sqrt(h))
                        : mix(uHorizon, uGround, clamp(-h * 4.0, 0.0, 1.0));
  // The sun: a wide warm glow, a tighter bright halo, and the disc itself (about 2 degrees).
  float toSun = max(dot(d, uTowardSun), 0.0);
  float glow = toSun * toSun;
  glow *= glow;
  glow *= glow;  // toSun^8
  float halo = glow * glow;
  halo *= halo;  // toSun^32
  color += uSunColor * (0.22 * glow + 0.45 * halo);
  float disc = smoothstep(0.99925, 0.99965, toSun);
#ifdef CLOUDS
  // A flat layer overhead: nearer the horizon the same tile is seen farther off and smaller.
  vec2 uv = d.xz / (max(h, 0.0) + 0.08) * 0.18 + uClouds.yz;
  vec2 cloud = texture(uCloudTex, uv).rg;
  float cover = uClouds.x;
  float edge = 0.78 - 0.62 * cover;  // a full cover leaves no density clear
  float thick = smoothstep(edge, edge + 0.16, cloud.r);
  thick *= smoothstep(0.0, 0.12, h) * 0.92;
  vec3 lit = uCloudColor * (0.62 + 0.38 * cloud.g) + uSunColor * (0.35 * glow);
  color = mix(color, lit, thick);
  disc *= 1.0 - thick;
#endif
  color = mix(color, vec3(1.0, 0.98, 0.92) + uSunColor * 0.2, disc);
  if (uFog.a > 0.0) color = mix(uFog.rgb, color, smoothstep(0.0, 0.2, h));
  fragColor = vec4(color, 1.0);
}
)";

}  // namespace

// On failure the id stays 0 and the locations stay -1. The plain variant has no cloud uniforms, so
// theirs are -1 too, which glUniform calls ignore.
SkyPass::Program SkyPass::build(bool clouds) {
  Program p;
  p.id =
      compileGlProgram(kVertex, (clouds ? "#define CLOUDS\n" : "") + std::string(kFragment), "sky");
  if (!p.id) return p;
  auto loc = [&](const char* name) { return glGetUniformLocation(p.id, name); };
  p.inverse = loc("uInverseViewProjection");
  p.top = loc("uTop");
  p.horizon = loc("uHorizon");
  p.ground = loc("uGround");
  p.fog = loc("uFog");
  p.towardSun = loc("uTowardSun");
  p.sunColor = loc("uSunColor");
  p.clouds = loc("uClouds");
  p.cloudColor = loc("uCloudColor");
  p.cloudTex = loc("uCloudTex");
  return p;
}

SkyPass::SkyPass() {
  plain_ = build(false);
  clouded_ = build(true);
  glGenVertexArrays(1, &vao_);  // core profile draws need a vertex array, even an empty one
}

SkyPass::~SkyPass() {
  if (!life_.alive()) return;
  deleteGlProgram(plain_.id);
  deleteGlProgram(clouded_.id);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void SkyPass::draw(const FrameView& view, const SkyColors& colors, unsigned cloudTexture) {
  // Rotation only: the sky is infinitely far, so the camera's position must not move it.
  Mat4 rotationOnly = view.view;
  // Column 3 holds the translation. With the eye at the origin, an unprojected far-plane point is
  // itself the ray, with no camera position to subtract.
  rotationOnly[3] = Vec4(0, 0, 0, 1);
  Mat4 inverse = glm::inverse(view.projection * rotationOnly);
  // If only the clouded program failed to build, the sky is still drawn, without clouds.
  const bool clouds = cloudTexture != 0 && colors.cloudCover > 0.0f && clouded_.id != 0;
  const Program& p = clouds ? clouded_ : plain_;
  glUseProgram(p.id);
  glUniformMatrix4fv(p.inverse, 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(p.top, 1, glm::value_ptr(colors.top));
  glUniform3fv(p.horizon, 1, glm::value_ptr(colors.horizon));
  glUniform3fv(p.ground, 1, glm::value_ptr(colors.ground));
  glUniform4fv(p.fog, 1, glm::value_ptr(colors.fog));
  glUniform3fv(p.towardSun, 1, glm::value_ptr(colors.towardSun));
  glUniform3fv(p.sunColor, 1, glm::value_ptr(colors.sunColor));
  if (clouds) {
    glUniform4f(p.clouds, colors.cloudCover, colors.cloudDrift.x, colors.cloudDrift.y, 0);
    glUniform3fv(p.cloudColor, 1, glm::value_ptr(colors.cloudColor));
    glUniform1i(p.cloudTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cloudTexture);
  }
  glBindVertexArray(vao_);
  // The triangle runs counter-clockwise on screen, so back-face culling with clockwise fronts, as
  // the shadow pass sets it, would drop it.
  glDisable(GL_CULL_FACE);
  // The triangle lies at depth 1, equal to a depth buffer cleared to 1, so GL_LESS would reject it
  // everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // glClear obeys the depth mask too, so leaving it off would stop later depth clears.
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

}  // namespace dl
