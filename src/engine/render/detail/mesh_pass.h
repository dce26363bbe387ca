#pragma once
// The lit surface shader: three-colour ambient, the sun with its shadow map, up to eight point
// lights, distance fog, material colour × texture × vertex colour, emission.
#include "engine/render/detail/draw_list.h"
#include "engine/render/detail/frame_view.h"
#include "engine/render/detail/scene_lights.h"
#include "engine/render/gl_context.h"

namespace dl {

class RenderSettings;

inline constexpr int kMaxPointLights = 8;

struct MeshPassFrame {
  const FrameView* view = nullptr;
  const SceneLights* lights = nullptr;
  const RenderSettings* settings = nullptr;
  bool shadows = false;
  Mat4 shadowMatrix{1};  // world to shadow map texture space (0..1)
  unsigned shadowTexture = 0;
  float shadowTexel = 0;  // world size of one shadow map texel
  float time = 0;         // s, moves the water's ripples
};

// The shader comes in variants, one per combination of the features below, each compiled the
// first time it is needed. Software GL runs both sides of every branch, so a feature switched off
// by a uniform would still cost its full price in every pixel; a variant without it costs nothing.
class MeshPass {
 public:
  MeshPass();
  ~MeshPass();
  MeshPass(const MeshPass&) = delete;
  bool ready() const;

  // Remembers what is the same for the whole frame; each variant takes it on first use.
  void begin(const MeshPassFrame& frame);
  // What of the frame's lighting reaches a draw: a draw wholly outside the shadow map's box or
  // beyond the reach of every point light takes the variant without them, which shades the same
  // pixels at a fraction of the cost.
  struct Reach {
    bool shadows = true, pointLights = true;
  };
  // One instanced draw of `count` copies of first's mesh, whose instances start at byteOffset.
  // `texture` is 0 for an untextured material.
  void draw(const DrawItem& first, int count, unsigned texture, unsigned instanceBuffer,
            size_t byteOffset, Reach reach);
  int variantsBuilt() const;

 private:
  // kPointLights counts in two bits: none, 2, 4 or 8 lights.
  enum Feature {
    kTextured = 1,
    kUnlit = 2,
    kShadows = 4,
    kFog = 8,
    kPointLights = 16,
    kWater = 64
  };
  static constexpr int kVariants = 128;
  struct Uniforms {
    int viewProjection, texST, vertexColors, transparent, mainTex, shadowMap;
    int ambSky, ambEquator, ambGround, towardSun, sunColor, shadowMatrix, shadowBias;
    int pointPos, pointColor, cameraPos, fog, skyTop, skyHorizon, time;
  };
  struct Variant {
    unsigned program = 0;
    bool failed = false;
    uint64_t frame = 0;  // the frame whose uniforms it holds
    Uniforms u{};
  };
  Variant* use(int features);
  void setFrameUniforms(const Variant& v);

  Variant variants_[kVariants];
  MeshPassFrame frame_;
  int frameFeatures_ = 0;
  uint64_t frameSerial_ = 0;
  GlLifetime life_;
};

}  // namespace dl
