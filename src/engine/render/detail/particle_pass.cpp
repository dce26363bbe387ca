/*
 * Draws the particles of a frame as instanced four-vertex strips, with one buffer upload for the
 * frame and one draw call per emitter that still shows something. draw() orders emitters and their
 * particles by depth along the view, packs the survivors into staging_, and notes each emitter's
 * slice as a Range. The slices are then drawn in that same order, since blending needs far before
 * near. Blending, depth and culling state are used as the caller left them, and ready() must hold
 * before draw() is called.
 */
#include "engine/render/detail/particle_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/game_object.h"
#include "engine/render/detail/gl_program.h"
#include "engine/render/detail/gl_vertex_array.h"
#include "engine/render/particle_emitter.h"

namespace dl {
namespace {

// Corners come from gl_VertexID alone: 0 to 3 give (0,0), (1,0), (0,1), (1,1), a strip that needs
// no vertex buffer. Seen end on, a streak's cross product vanishes, so uRight stands in. At depth
// 50 with uPixel 0.0016 a ribbon is at least 0.12 m wide.
const char* const kVertex = R"(
layout(location = 0) in vec4 iPositionSize;
layout(location = 1) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec4 uStreak;  // xyz: a streak's length along the motion; w: 1 to draw streaks
uniform vec3 uCamera;
uniform vec3 uForward;
uniform float uPixel;  // m a pixel covers one metre ahead
out vec2 vUv;
out vec4 vColor;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
  vUv = corner;
  vColor = iColor;
  vec3 world;
  if (uStreak.w > 0.5) {
    // A ribbon along the motion, turned about it to face the camera; never thinner than a
    // pixel and a half, or it would break into dots.
    vec3 toCamera = uCamera - iPositionSize.xyz;
    vec3 across = cross(uStreak.xyz, toCamera);
    float len = length(across);
    across = len > 1e-6 ? across / len : uRight;
    float depth = max(dot(-toCamera, uForward), 0.0);
    float width = max(iPositionSize.w, depth * uPixel * 1.5);
    world = iPositionSize.xyz + uStreak.xyz * (corner.y - 0.5) + across * ((corner.x - 0.5) * width);
  } else {
    vec2 c = (corner - 0.5) * iPositionSize.w;
    world = iPositionSize.xyz + uRight * c.x + uUp * c.y;
  }
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Clamping comes first because a value past 255 would not fit the byte. 0.5 gives 127.5, which
// rounds to 128.
uint8_t toByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// Size 1 at depth 4 gives 1.5, clamped to 1; at depth 1.25 it gives 0.4. Without the early return
// a negative depth would make the ratio negative and show particles behind the camera at full
// opacity.
float particleNearFade(float size, float depth) {
  if (depth <= 0.0f) return 0.0f;
  return std::clamp(2.0f * (1.0f - size / depth), 0.0f, 1.0f);
}

ParticlePass::ParticlePass() {
  program_ = compileGlProgram(kVertex, kTexturedColorFragment, "particles");
  if (!program_) return;
  uViewProjection_ = glGetUniformLocation(program_, "uViewProjection");
  uRight_ = glGetUniformLocation(program_, "uRight");
  uUp_ = glGetUniformLocation(program_, "uUp");
  uTex_ = glGetUniformLocation(program_, "uTex");
  uStreak_ = glGetUniformLocation(program_, "uStreak");
  uCamera_ = glGetUniformLocation(program_, "uCamera");
  uForward_ = glGetUniformLocation(program_, "uForward");
  uPixel_ = glGetUniformLocation(program_, "uPixel");
  GlVertexArray array = createGlVertexArray(0, {});
  vao_ = array.vao, buffer_ = array.vertexBuffer;
  glBindVertexArray(0);
}

ParticlePass::~ParticlePass() {
  if (!life_.alive()) return;
  deleteGlProgram(program_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

int ParticlePass::draw(const std::vector<ParticleEmitter*>& emitters, const FrameView& view,
                       GpuTextureCache& textures, const TexturePtr& defaultTexture,
                       int& drawCalls) {
  // Emitters far to near, then particles of each far to near, all into one buffer.
  std::vector<std::pair<float, ParticleEmitter*>> byDistance;
  // Emitters are ranked by their own position, not by their particles. Dropping empty ones here
  // also keeps the mean velocity below from dividing by zero.
  for (ParticleEmitter* e : emitters)
    if (!e->particles().empty())
      byDistance.push_back({glm::dot(e->transform().position() - view.position, view.forward), e});
  if (byDistance.empty()) return 0;
  // Stable, so emitters at equal depth keep the caller's order.
  std::stable_sort(byDistance.begin(), byDistance.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  staging_.clear();
  struct Range {
    ParticleEmitter* emitter;
    size_t first, count;
    Vec3 streak;  // the streak's length along the mean motion (streaking emitters)
  };
  std::vector<Range> ranges;
  for (auto& [distance, e] : byDistance) {
    const std::vector<Particle>& ps = e->particles();
    order_.clear();
    for (int i = 0; i < static_cast<int>(ps.size()); ++i)
      order_.push_back({glm::dot(ps[i].position - view.position, view.forward), i});
    std::sort(order_.begin(), order_.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    size_t first = staging_.size();
    Vec3 streak{0};
    // One streak serves the whole emitter, as it is a uniform: the mean velocity times e->streak.
    // Velocities of -8 and -12 along y with a streak of 0.05 give -20 × 0.025 = -0.5.
    if (e->streak > 0.0f) {
      for (const Particle& p : ps)
        streak += p.velocity;
      streak *= e->streak / static_cast<float>(ps.size());
    }
    for (auto& [depth, i] : order_) {
      const Particle& p = ps[i];
      // A coarse cut by depth. What passes it at or behind the camera gets a fade of 0 and falls
      // to the byte test below.
      if (depth < view.nearClip - p.size || p.color.a <= 0.0f) continue;
      const float alpha = p.color.a * particleNearFade(p.size, depth);
      // Tested after rounding: an alpha of 0.0019 becomes byte 0 and would cost pixels without
      // showing.
      if (toByte(alpha) == 0) continue;
      staging_.push_back(
          {{p.position.x, p.position.y, p.position.z},
           p.size,
           {toByte(p.color.r), toByte(p.color.g), toByte(p.color.b), toByte(alpha)}});
    }
    if (staging_.size() > first) ranges.push_back({e, first, staging_.size() - first, streak});
  }
  // Leaves before any GL call, so state and drawCalls stay untouched.
  if (staging_.empty()) return 0;

  glUseProgram(program_);
  glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform3fv(uRight_, 1, glm::value_ptr(view.right));
  glUniform3fv(uUp_, 1, glm::value_ptr(view.up));
  glUniform1i(uTex_, 0);
  glUniform3fv(uCamera_, 1, glm::value_ptr(view.position));
  glUniform3fv(uForward_, 1, glm::value_ptr(view.forward));
  GLint viewport[4] = {0, 0, 1, 1};
  glGetIntegerv(GL_VIEWPORT, viewport);
  // projection[1][1] is 1 / tan(half the vertical field of view).
  glUniform1f(uPixel_,
              2.0f / (view.projection[1][1] * static_cast<float>(std::max(viewport[3], 1))));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Respecifying the whole store each time lets the driver hand out fresh memory instead of
  // waiting for draws still reading the old one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(GpuParticle)),
               staging_.data(), GL_STREAM_DRAW);
  const GLsizei stride = sizeof(GpuParticle);
  for (const Range& r : ranges) {
    // Each draw counts its instances from 0, so the attributes are pointed at the slice's first
    // byte instead. A GpuParticle is 20 bytes, so a slice starting at 100 begins at byte 2000, its
    // colours 16 bytes further.
    size_t base = r.first * sizeof(GpuParticle);
    setGlAttributes(stride, {{0, 4, 0}, {1, 4, 16, true}}, base, true);
    // Velocities that cancel out leave no direction to stretch along, so such an emitter falls
    // back to plain quads.
    const bool streaks = r.emitter->streak > 0.0f && glm::dot(r.streak, r.streak) > 1e-8f;
    glUniform4f(uStreak_, r.streak.x, r.streak.y, r.streak.z, streaks ? 1.0f : 0.0f);
    const TexturePtr& tex = r.emitter->texture ? r.emitter->texture : defaultTexture;
    glBindTexture(GL_TEXTURE_2D, textures.get(tex));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(r.count));
    ++drawCalls;
  }
  return static_cast<int>(staging_.size());
}

}  // namespace dl
