#pragma once
// The sun's shadow map: depth of the shadow casters seen from the sun, rendered before the
// main pass. Only made when a preset with shadows asks for it.
#include <vector>

#include "engine/render/detail/draw_list.h"
#include "engine/render/gl_context.h"

namespace dl {

class ShadowPass {
 public:
  ShadowPass();
  ~ShadowPass();
  ShadowPass(const ShadowPass&) = delete;
  bool ready() const { return program_ != 0; }

  // Renders the casters (their instances start at byteOffset, in item order) into a map of
  // `size` texels square. Leaves the shadow framebuffer bound.
  void render(const std::vector<DrawItem>& casters, const std::vector<DrawRun>& runs,
              const Mat4& lightViewProjection, int size, unsigned instanceBuffer,
              size_t byteOffset);
  unsigned texture() const { return depth_; }
  int drawCalls() const { return drawCalls_; }

 private:
  void ensureMap(int size);
  unsigned program_ = 0, framebuffer_ = 0, depth_ = 0;
  int size_ = 0, uViewProjection_ = -1, drawCalls_ = 0;
  GlLifetime life_;
};

}  // namespace dl
