// The dashboard: boost button, speed figure, gear, rev needle and shift bar on the screen, and
// the same gauges on the bike's own speedometer.
#include <string>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/math/rotation.h"
#include "game/camera/bike_camera.h"

namespace game {

namespace {

constexpr dl::Color kGreen{0, 1, 0, 1};
constexpr dl::Color kRed{1, 0, 0, 1};
constexpr dl::Color kWhite{1, 1, 1, 1};

void setText(const dl::Ref<dl::Text>& ref, const std::string& text) {
  if (dl::Text* t = ref.get()) t->text = text;
}

void setGear(const dl::Ref<dl::Text>& ref, const std::string& text, const dl::Color& color) {
  if (dl::Text* t = ref.get()) {
    t->text = text;
    t->color = color;
  }
}

void setNeedle(const dl::Ref<dl::Image>& ref, float angle) {
  if (dl::Image* needle = ref.get())
    needle->transform().setLocalRotation(dl::Euler(0.0f, 0.0f, -angle));
}

void setBar(const dl::Ref<dl::Image>& ref, float fraction) {
  if (dl::Image* bar = ref.get()) bar->transform().setLocalScale({fraction, 1.0f, 1.0f});
}

}  // namespace

void BikeCamera::ShowBikeUI() {
  BikeControl* bike = bikeScript_.get();
  if (!bike) return;
  const float speed = bike->speed;
  const Speedometers& own = bike->speedometers;

  if (dl::GameObject* nos = BikeUI.NosButton.get()) nos->setActive(speed > 1.0f);
  gearst_ = bike->currentGear;

  const std::string figure = std::to_string(static_cast<int>(speed));  // truncated
  setText(BikeUI.speedText, figure);
  setText(own.speedText, figure);

  std::string gear;
  dl::Color color;
  if (bike->bikeSetting.automaticGear) {
    // Standing still reads as neutral whatever gear the automatic box holds.
    if (gearst_ > 0 && speed > 1.0f) {
      gear = std::to_string(gearst_), color = kGreen;
    } else if (speed > 1.0f) {
      gear = "R", color = kRed;
    } else {
      gear = "N", color = kWhite;
    }
  } else if (bike->NeutralGear) {
    gear = "N", color = kWhite;
  } else if (bike->currentGear != 0) {
    gear = std::to_string(bike->currentGear), color = kGreen;
  } else {
    gear = "R", color = kRed;
  }
  setGear(BikeUI.GearText, gear, color);
  setGear(own.GearText, gear, color);

  // 0 rpm points the needle 175 degrees round, 3500 rpm straight up.
  thisAngle_ = dl::Mathf::Clamp(bike->motorRPM / 20.0f - 175.0f, -180.0f, 90.0f);
  setNeedle(own.tachometerNeedle, thisAngle_);
  setNeedle(BikeUI.tachometerNeedle, thisAngle_);

  setBar(BikeUI.barShiftGUI, bike->powerShift / 100.0f);
  setBar(own.barShiftGUI, bike->powerShift / 100.0f);
}

}  // namespace game
