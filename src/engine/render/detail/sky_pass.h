#pragma once
// The sky: a vertical gradient drawn behind everything, from the horizon colour up to the top
// colour, darkening toward the ground colour below the horizon; the sun's disc and glow where
// the sun is, and clouds (a scrolling tile of cloud density seen on a flat layer overhead).
#include "engine/render/detail/frame_view.h"
#include "engine/render/gl_context.h"

namespace dl {

struct SkyColors {
  Vec3 top{0.3f, 0.5f, 0.9f};
  Vec3 horizon{0.7f, 0.8f, 0.9f};
  Vec3 ground{0.3f, 0.3f, 0.3f};
  Vec4 fog{0};        // rgb, a > 0: the horizon band melts into the fog colour
  Vec3 towardSun{0};  // unit; zero: no sun in the sky
  Vec3 sunColor{1, 0.95f, 0.85f};
  float cloudCover = 0;  // share of the sky under cloud, 0..1
  Vec3 cloudColor{1, 1, 1};
  Vec2 cloudDrift{0};  // offset of the cloud tile, in tiles
};

class SkyPass {
 public:
  SkyPass();
  ~SkyPass();
  SkyPass(const SkyPass&) = delete;
  bool ready() const { return plain_.id != 0; }
  // Fills every pixel still at the far plane (call after opaque geometry).
  // `cloudTexture` is the GL name of a makeCloudTexture() picture (0: no clouds).
  void draw(const FrameView& view, const SkyColors& colors, unsigned cloudTexture);

 private:
  // Two programs: software GL pays for the cloud fetch in every sky pixel, even where none show.
  struct Program {
    unsigned id = 0;
    int inverse = -1, top = -1, horizon = -1, ground = -1, fog = -1;
    int towardSun = -1, sunColor = -1, clouds = -1, cloudColor = -1, cloudTex = -1;
  };
  static Program build(bool clouds);
  Program plain_, clouded_;
  unsigned vao_ = 0;
  GlLifetime life_;
};

}  // namespace dl
