#include "game/scenes/police_light_bar.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine_services.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/primitives.h"
#include "game/audio/sounds/sound_bank.h"
#include "game/scenes/bike_model.h"

namespace game {
namespace {

// Shows its lens only while the lamp beside it is lit, so the flash reads in daylight too.
class LampGlow : public dl::Component {
 public:
  dl::Ref<dl::Light> lamp;
  dl::Ref<dl::MeshRenderer> lens;

 protected:
  void lateFrameStep() override {
    if (lamp && lens) lens->setEnabled(lamp->enabled());
  }
};

dl::MaterialPtr lensPaint(const std::string& name, const dl::Color& color) {
  auto m = std::make_shared<dl::Material>();
  m->name = name;
  m->color = color;
  m->unlit = true;  // a lit lens is as bright as its colour, whatever the sun does
  return m;
}

dl::Light& lamp(dl::Engine& e, const std::string& name, dl::GameObject& bar, float x,
                const dl::Color& color) {
  static const dl::MeshPtr lens = dl::makeBox({0.11f, 0.08f, 0.1f});
  dl::GameObject& glow =
      bikePart(e, name, bar, {x, 0.05f, 0.0f}, {1, 0, 0, 0}, lens, lensPaint(name + "Lens", color));
  auto& light = glow.addComponent<dl::Light>();
  light.type = dl::LightType::Point;
  light.color = color;
  light.intensity = 3.0f;
  light.range = 6.0f;  // washes the ground and the rider round the bike, not the whole track
  light.setEnabled(false);
  auto& mirror = glow.addComponent<LampGlow>();
  mirror.lamp = light;
  mirror.lens = *glow.getComponent<dl::MeshRenderer>();
  glow.getComponent<dl::MeshRenderer>()->setEnabled(false);
  return light;
}

}  // namespace

PoliceLights& buildPoliceLightBar(dl::Engine& e, dl::GameObject& root, dl::GameObject& body,
                                  const dl::Vec3& bodyInBike, float tailZ) {
  static const dl::MaterialPtr dark = [] {
    auto m = std::make_shared<dl::Material>();
    m->name = "LightBar";
    m->color = {0.1f, 0.1f, 0.12f, 1.0f};
    return m;
  }();
  // A short bar on a post over the rear fender, clear of the rider's back.
  dl::GameObject& bar =
      bikePart(e, "PoliceLightBar", body, dl::Vec3{0.0f, 1.02f, tailZ + 0.12f} - bodyInBike,
               {1, 0, 0, 0}, dl::makeBox({0.56f, 0.05f, 0.08f}), dark);
  bikePart(e, "PoliceLightPost", bar, {0.0f, -0.12f, 0.0f}, {1, 0, 0, 0},
           dl::makeBox({0.04f, 0.2f, 0.04f}), dark);

  auto& lights = root.addComponent<PoliceLights>();
  lights.RedLights = {lamp(e, "RedLamp", bar, -0.23f, {1.0f, 0.05f, 0.03f, 1.0f})};
  lights.BlueLights = {lamp(e, "BlueLamp", bar, 0.23f, {0.1f, 0.3f, 1.0f, 1.0f})};

  dl::GameObject& siren = createObject(e, "Siren", &bar.transform());
  siren.setLayer(bar.layer());
  auto& channel = siren.addComponent<dl::AudioSource>();
  channel.clip = SoundBank::shared().get("police_siren");
  channel.loop = true;
  channel.volume = 0.5f;
  channel.mute = true;  // silent until the lights go on
  lights.policeAudioSource = channel;
  lights.policeAudioClips = {channel.clip};
  lights.activeLight = false;  // the rider's first press of the light key switches them on
  return lights;
}

}  // namespace game
