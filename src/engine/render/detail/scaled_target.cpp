#include "engine/render/detail/scaled_target.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace dl {

ScaledTarget::~ScaledTarget() {
  if (life_.alive()) release();
}

void ScaledTarget::release() {
  if (target_.framebuffer) glDeleteFramebuffers(1, &target_.framebuffer);
  if (color_) glDeleteRenderbuffers(1, &color_);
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
    life_ = GlLifetime();
  }
  int width = std::max(1, static_cast<int>(std::lround(full.width * scale)));
  int height = std::max(1, static_cast<int>(std::lround(full.height * scale)));
  if (target_.framebuffer && target_.width == width && target_.height == height) return target_;
  release();
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &target_.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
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
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, full.framebuffer);
  glBlitFramebuffer(0, 0, target_.width, target_.height, 0, 0, full.width, full.height,
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, full.framebuffer);
}

}  // namespace dl
