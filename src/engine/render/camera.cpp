#include "engine/render/camera.h"

#include "engine/core/engine.h"

namespace dl {

Camera* Camera::main(Engine& engine) {
  // Ties go to the camera created first, so adding an equal camera never steals the view.
  Camera* best = nullptr;
  for (Camera* c : engine.findObjectsOfType<Camera>())
    if (!best || c->depth > best->depth) best = c;
  return best;
}

}  // namespace dl
