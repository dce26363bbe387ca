#pragma once
// Scene-wide look: sky, three-colour gradient ambient light, quality preset.
#include <memory>

#include "engine/core/engine_system.h"
#include "engine/math/vec.h"
#include "engine/render/material.h"

namespace dl {

class Engine;

// Quality presets by index: 0 low (no shadows, short draw distance), 2 high (shadows).
struct QualityLevel {
  int index = 2;
  bool shadows = true;
  int shadowMapSize = 2048;
  int antiAliasing = 0;
};

class RenderSettings : public EngineSystem {
 public:
  explicit RenderSettings(Engine&) {}
  // A sky box material is drawn as a vertical gradient: color at the top, the ambient
  // horizon colour at the horizon (its texture, if any, is ignored).
  MaterialPtr skybox;
  Color ambientSkyColor{0.6f, 0.7f, 0.9f, 1};
  Color ambientEquatorColor{0.5f, 0.5f, 0.5f, 1};
  Color ambientGroundColor{0.25f, 0.22f, 0.2f, 1};
  bool fog = false;
  Color fogColor{0.7f, 0.75f, 0.8f, 1};
  float fogDensity = 0.002f;

  const QualityLevel& quality() const { return quality_; }
  // Switches the preset; with applyExpensiveChanges false, costly settings (anti-aliasing)
  // wait for the next natural reset instead of being applied at once.
  void setQualityLevel(int index, bool applyExpensiveChanges);
  int pendingAntiAliasing() const { return pendingAntiAliasing_; }

 private:
  QualityLevel quality_;
  int pendingAntiAliasing_ = 0;
};

}  // namespace dl
