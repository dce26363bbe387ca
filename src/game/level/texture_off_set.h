#pragma once
// Scrolls its object's main texture sideways: every physics step the offset of the renderer's
// own material copy is the elapsed game time times `scrollSpeed`, wrapped into one texture
// width so it keeps its precision in a run of any length.
#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace game {

class TextureOffSet : public dl::Component {
 public:
  float scrollSpeed = -0.2f;  // texture widths per second of game time
  dl::Ref<dl::MeshRenderer> rend;

 protected:
  void start() override;
  void fixedStep() override;
};

}  // namespace game
