#include "engine/render/render_settings.h"

#include <algorithm>

namespace dl {

QualityLevel RenderSettings::preset(int index) {
  QualityLevel q;
  q.index = std::clamp(index, 0, 2);
  switch (q.index) {
    case 0:  // low: no shadows, near draw distance, fewer point lights
      q.shadows = false;
      q.shadowMapSize = 0;
      q.antiAliasing = 0;
      q.drawDistance = 250;
      q.maxPointLights = 4;
      break;
    case 1:  // medium: everything but the shadow map
      q.shadows = false;
      q.shadowMapSize = 0;
      q.antiAliasing = 0;
      q.drawDistance = 500;
      break;
    default:  // high
      q.shadows = true;
      q.shadowMapSize = 1024;  // 7 cm texels over 70 m; 2048 costs a fifth more in software
      q.antiAliasing = 4;
      q.drawDistance = 0;
      break;
  }
  return q;
}

void RenderSettings::setQualityLevel(int index, bool applyExpensiveChanges) {
  int keptAntiAliasing = quality_.antiAliasing;
  quality_ = preset(index);
  pendingAntiAliasing_ = quality_.antiAliasing;
  if (!applyExpensiveChanges) quality_.antiAliasing = keptAntiAliasing;
  updateEffective();
}

void RenderSettings::setSoftwareGl(const SoftwareGlProfile& profile) {
  software_ = profile;
  updateEffective();
}

void RenderSettings::updateEffective() {
  effective_ = quality_;
  if (!software_.active) return;
  effective_.shadows = false;
  effective_.shadowMapSize = 0;
  effective_.antiAliasing = 0;
  effective_.renderScale = std::clamp(software_.scale, 0.25f, 1.0f);
}

}  // namespace dl
