#pragma once
// The 3D showroom behind the bike and rider screens: a lit floor with a slowly turning stand
// and the models on show standing on it, seen by the showroom's own camera. Each showroom is one
// root object; hiding it hides its camera too, so the menu draws no 3D while no showroom is up.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/garage/garage.h"

namespace dl {
class Engine;
}

namespace game {

// Turns its object about the world's up axis, in real time (the menu's time scale is 1, but a
// stand should keep turning whatever it is).
class Turntable : public dl::Component {
 public:
  float degreesPerSecond = 20.0f;

 protected:
  void frameStep() override;
};

struct Showroom {
  dl::GameObject* root = nullptr;
  dl::GameObject* stand = nullptr;      // the turning top; models go below it
  std::vector<dl::GameObject*> models;  // one per bike or rider, all hidden but the first
};

// Keeps the menu stage's bike in the right half of the picture, whole, whatever the window's
// shape: the camera stands back on narrow windows and looks past the bike's left.
class StageFraming : public dl::Component {
 public:
  float bikeHalfWidth = 1.3f;  // m, with some room round the bike
  float nearest = 5.5f;        // m from the bike at the least
  float height = 1.35f, lookHeight = 0.75f;

 protected:
  void lateFrameStep() override;
};

// The main menu's live backdrop: the player's bike turning on its stand in front of a dusk sky,
// seen from the right so the menu's own column stands on the left.
dl::GameObject& buildMenuStage(dl::Engine& engine, const Garage& garage, int bike,
                               const std::string& name);

// A bike model per garage bike, in its paint and parts.
Showroom buildBikeShowroom(dl::Engine& engine, const Garage& garage, const std::string& name);
// A rider model per garage rider, in its colours.
Showroom buildRiderShowroom(dl::Engine& engine, const Garage& garage, const std::string& name);

// The display models themselves (no physics), for the showrooms and their tests.
dl::GameObject& buildBikeModel(dl::Engine& engine, const BikeLook& look, const std::string& name,
                               dl::Transform* parent);
dl::GameObject& buildRiderModel(dl::Engine& engine, const RiderLook& look, const std::string& name,
                                dl::Transform* parent);

}  // namespace game
