#pragma once
// Surface look: colour, main texture and its offset/scale. Shared between renderers unless a
// renderer takes its own copy (MeshRenderer::ownMaterial()).
#include <memory>
#include <string>

#include "engine/math/vec.h"
#include "engine/render/texture.h"

namespace dl {

struct Material {
  std::string name;
  Color color = Color::white();
  TexturePtr mainTexture;  // null: plain colour
  Vec2 textureOffset{0, 0};
  Vec2 textureScale{1, 1};
  bool unlit = false;         // ignores lights (sky, UI-like effects)
  bool transparent = false;   // alpha-blended, drawn after opaque geometry
  bool vertexColors = false;  // multiply by the mesh's vertex colours (skid marks)
  float emission = 0.0f;      // adds colour × emission regardless of light
  // Share of the scene's fog density this surface takes: below 1 for far scenery (mountains)
  // that should fade into the haze without vanishing in it.
  float haze = 1.0f;
  // A moving water surface: ripples, the sky mirrored more at grazing angles, the sun's glint.
  // Its colour is the deep water's; its main texture holds ripple slopes (makeWaterTexture),
  // laid by world position, so textureScale and textureOffset are not used.
  bool water = false;
  // Far scenery (mountains round the level) lit by the sun and the sky alone: no shadow map and
  // no point lights reach it, so its pixels take the cheapest lit shader.
  bool farScenery = false;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace dl
