#pragma once
// Scene records of the follow camera: the screen dashboard and the voice sets.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/widgets.h"

namespace game {

// The dashboard drawn on the screen overlay.
struct BikeUIClass {
  dl::Ref<dl::GameObject> NosButton;    // boost button
  dl::Ref<dl::GameObject> SpeedoMeter;  // speedometer panel
  dl::Ref<dl::Image> tachometerNeedle;
  dl::Ref<dl::Image> barShiftGUI;  // shift-power bar
  dl::Ref<dl::Text> speedText;
  dl::Ref<dl::Text> GearText;
};

// Voice lines: each entry is a sound channel holding its clip.
using VoiceLines = std::vector<dl::Ref<dl::AudioSource>>;

struct VoiceOversDriver {
  VoiceLines Crashed;
  VoiceLines EnjoyingRide;
  VoiceLines pickingPoints;
  VoiceLines droppingPoints;
};

struct VoiceOversGirls {
  VoiceLines Crashed;
  VoiceLines EnjoyingRide;
};

struct VoiceOversBoys {
  VoiceLines Crashed;
  VoiceLines EnjoyingRide;
};

}  // namespace game
