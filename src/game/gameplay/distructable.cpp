#include "game/gameplay/distructable.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/bike/bike_control.h"

namespace game {

void Distructable::onEnable() {
  parts.clear();
  for (dl::Transform* child : transform().children())
    parts.emplace_back(child->gameObject().getComponent<dl::RigidBody>());
}

void Distructable::onTriggerEnter(dl::Collider& other) {
  // A collider anywhere on the bike counts, not only one on the bike controller's own object.
  if (!other.gameObject().getComponentInParent<BikeControl>()) return;
  for (auto& piece : parts)
    if (piece) piece->setKinematic(false);
}

}  // namespace game
