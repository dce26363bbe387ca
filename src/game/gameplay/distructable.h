#pragma once
// A breakable prop: its direct children are pieces with rigid bodies (kinematic until hit).
// The first bike that enters the prop's trigger volume makes every piece dynamic.
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/rigid_body.h"

namespace game {

class Distructable : public dl::Component {
 public:
  std::vector<dl::Ref<dl::RigidBody>> parts;  // one per direct child, in child order

 protected:
  void onEnable() override;
  void onTriggerEnter(dl::Collider& other) override;
};

}  // namespace game
