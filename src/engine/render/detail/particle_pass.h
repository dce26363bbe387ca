#pragma once
// Particles as camera-facing quads (or thin streaks along their motion), alpha blended, depth
// tested but not written. Emitters are drawn farthest first, each one's particles sorted back to
// front. A particle so near the camera that it would cover most of the view fades out: a puff of
// dust in front of the lens reads as a smear, and its pixels are the frame's most costly ones on a
// software rasteriser.
#include <vector>

#include "engine/render/detail/frame_view.h"
#include "engine/render/detail/gpu_textures.h"
#include "engine/render/gl_context.h"

namespace dl {

class ParticleEmitter;

// The opacity a particle keeps by its nearness: 1 while its size is at most half its depth along
// the view, 0 once its size reaches its depth, linear between.
float particleNearFade(float size, float depth);

class ParticlePass {
 public:
  ParticlePass();
  ~ParticlePass();
  ParticlePass(const ParticlePass&) = delete;
  bool ready() const { return program_ != 0; }

  // Returns the number of particles drawn; `drawCalls` grows by the calls made.
  int draw(const std::vector<ParticleEmitter*>& emitters, const FrameView& view,
           GpuTextureCache& textures, const TexturePtr& defaultTexture, int& drawCalls);

 private:
  struct GpuParticle {
    float position[3];
    float size;
    uint8_t color[4];
  };
  unsigned program_ = 0, vao_ = 0, buffer_ = 0;
  int uViewProjection_ = -1, uRight_ = -1, uUp_ = -1, uTex_ = -1;
  int uStreak_ = -1, uCamera_ = -1, uForward_ = -1, uPixel_ = -1;
  std::vector<GpuParticle> staging_;
  std::vector<std::pair<float, int>> order_;
  GlLifetime life_;
};

}  // namespace dl
