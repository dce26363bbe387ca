/*
 * Lets the world be drawn with fewer pixels than the picture has. In a frame prepare() picks the
 * target and notes in inUse_ whether it is the buffer, the world is drawn into what it returned,
 * and resolve() then stretches the buffer's colour onto the same picture. Buffer and program are
 * both made on first need, and life_ ties their names to the context that made them.
 */
#include "engine/render/detail/scaled_target.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/render/detail/gl_program.h"

namespace dl {
namespace {

// One triangle over the whole picture, its corners made from the vertex index (no buffers).
const char* const kStretchVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Alpha is forced to 1, so whatever blending left in the buffer's alpha doesn't reach the picture.
const char* const kStretchFragment = R"(
in vec2 vUv;
uniform sampler2D uWorld;
out vec4 fragColor;
void main() {
  fragColor = vec4(texture(uWorld, vUv).rgb, 1.0);
}
)";

}  // namespace

ScaledTarget::~ScaledTarget() {
  if (!life_.alive()) return;
  release();
  deleteGlProgram(program_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Needs the context that made the names. Zeroing them makes a second call harmless and keeps
// prepare() from matching a deleted buffer; the program stays, as it doesn't depend on the size.
void ScaledTarget::release() {
  if (target_.framebuffer) glDeleteFramebuffers(1, &target_.framebuffer);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  target_ = {};
  color_ = depth_ = 0;
}

RenderTarget ScaledTarget::prepare(const RenderTarget& full, float scale) {
  inUse_ = scale < 0.999f && full.width > 0 && full.height > 0;
  if (!inUse_) return full;
  if (!life_.alive()) {  // the context was replaced: its names are gone
    target_ = {};
    color_ = depth_ = 0;
    program_ = vao_ = 0;
    programFailed_ = false;
    life_ = GlLifetime();
  }
  // At least one pixel each way, since a zero-sized attachment is incomplete: 1281 × 0.5 rounds to
  // 641, while 1 × 0.3 would give 0.
  int width = std::max(1, static_cast<int>(std::lround(full.width * scale)));
  int height = std::max(1, static_cast<int>(std::lround(full.height * scale)));
  if (target_.framebuffer && target_.width == width && target_.height == height) return target_;
  release();
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &target_.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  // On failure the frame goes straight to the picture, and with the buffer released the next
  // prepare() tries again.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    release();
    inUse_ = false;
    return full;
  }
  target_.width = width;
  target_.height = height;
  return target_;
}

void ScaledTarget::resolve(const RenderTarget& full) {
  if (!inUse_) return;
  // A failed compile is remembered, so it isn't repeated on each frame. The sampler's unit is
  // stored in the program and needs setting only once.
  if (!program_ && !programFailed_) {
    program_ = compileGlProgram(kStretchVertex, kStretchFragment, "stretch");
    programFailed_ = program_ == 0;
    if (program_) {
      glGenVertexArrays(1, &vao_);
      glUseProgram(program_);
      glUniform1i(glGetUniformLocation(program_, "uWorld"), 0);
    }
  }
  if (!program_) {  // the driver's own stretch, slower in software GL
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, full.framebuffer);
    glBlitFramebuffer(0, 0, target_.width, target_.height, 0, 0, full.width, full.height,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, full.framebuffer);
    return;
  }
  // Depth test, blending and culling stay off after this; only depth writes are turned back on.
  glBindFramebuffer(GL_FRAMEBUFFER, full.framebuffer);
  glViewport(0, 0, full.width, full.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glUseProgram(program_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_);
  glBindVertexArray(vao_);
  // Vertices 0, 1, 2 land at (-1,-1), (3,-1), (-1,3): clipping leaves exactly the picture, with
  // vUv from 0 to 1 across it.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDepthMask(GL_TRUE);
}

}  // namespace dl
