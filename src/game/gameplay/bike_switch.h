#pragma once
// Makes one bike of a list the controlled one and points the follow camera at it.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace game {

class BikeSwitch : public dl::Component {
 public:
  std::vector<dl::Ref<dl::GameObject>> Bikes;  // each carries a BikeControl
  dl::Ref<dl::GameObject> MyCamera;            // carries the follow camera

  // An index outside the list leaves every listed bike uncontrolled and the camera as it was.
  void CurrentBikeActive(int32_t current);
};

}  // namespace game
