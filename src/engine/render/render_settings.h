#pragma once
// Scene-wide look: sky, three-colour gradient ambient light, quality preset.
#include <memory>

#include "engine/core/engine_system.h"
#include "engine/math/vec.h"
#include "engine/render/material.h"
#include "engine/render/software_gl.h"

namespace dl {

class Engine;

// Quality presets by index: 0 low (no shadows, short draw distance), 2 high (shadows).
struct QualityLevel {
  int index = 2;
  bool shadows = true;
  int shadowMapSize = 1024;
  int antiAliasing = 0;
  float drawDistance = 0;     // m; objects farther from the camera are skipped; 0: far plane
  float shadowDistance = 70;  // m from the camera that the sun's shadow map covers
  int maxPointLights = 8;
  float renderScale = 1;  // share of the picture's width and height the 3D world is drawn at
};

class RenderSettings : public EngineSystem {
 public:
  // Starts in the high preset; anti-aliasing waits for the window (see applyPendingChanges).
  explicit RenderSettings(Engine&)
      : quality_(preset(2)), pendingAntiAliasing_(quality_.antiAliasing) {
    quality_.antiAliasing = 0;
    updateEffective();
  }
  // A sky box material is drawn as a vertical gradient: color at the top, the ambient
  // horizon colour at the horizon (its texture, if any, is ignored).
  MaterialPtr skybox;
  Color ambientSkyColor{0.6f, 0.7f, 0.9f, 1};
  Color ambientEquatorColor{0.5f, 0.5f, 0.5f, 1};
  Color ambientGroundColor{0.25f, 0.22f, 0.2f, 1};
  // Clouds in the sky: the share of it they cover (0: a clear sky), their colour in full light,
  // and how fast they drift (m/s at the cloud layer, along +x and +z).
  float cloudCover = 0.0f;
  Color cloudColor{1, 1, 1, 1};
  Vec2 cloudWind{6.0f, 2.5f};
  bool fog = false;
  Color fogColor{0.7f, 0.75f, 0.8f, 1};
  float fogDensity = 0.002f;

  // The preset in force, with the software profile's cuts applied.
  const QualityLevel& quality() const { return effective_; }
  // Switches the preset; with applyExpensiveChanges false, costly settings (anti-aliasing)
  // wait for the next natural reset instead of being applied at once.
  void setQualityLevel(int index, bool applyExpensiveChanges);
  int pendingAntiAliasing() const { return pendingAntiAliasing_; }
  // The natural reset (a new window or GL context) takes the waiting settings.
  void applyPendingChanges() {
    quality_.antiAliasing = pendingAntiAliasing_;
    updateEffective();
  }
  static QualityLevel preset(int index);  // index clamped to 0..2

  // Set by the renderer from its GL renderer's name; kept across preset changes.
  void setSoftwareGl(const SoftwareGlProfile& profile);
  const SoftwareGlProfile& softwareGl() const { return software_; }

 private:
  void updateEffective();

  QualityLevel quality_, effective_;
  SoftwareGlProfile software_;
  int pendingAntiAliasing_ = 0;
};

}  // namespace dl
