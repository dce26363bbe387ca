// Trigger volumes with their tags and what the rider sees of them: glowing pickups, the finish
// gate and line, the glow of a gravity zone (and its easing camera), checkpoint flags, catch zones.
#include "engine/anim/animation.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "game/camera/gravitycamera_handler.h"
#include "game/gameplay/check_point_respawn.h"
#include "game/gameplay/get_check_point.h"
#include "game/level/level_build_parts.h"
#include "game/level/level_meshes.h"
#include "game/level/level_tags.h"
#include "game/level/marker_fade.h"
#include "game/level/texture_off_set.h"
#include "game/level/track_look.h"

namespace game::level_build {
namespace {

namespace n = level_names;

constexpr float kZoneCameraDepth = 10.0f;  // above the follow camera while the zone is active

void spin(dl::GameObject& o, float seconds) {
  auto& a = o.addComponent<dl::Animation>();
  a.loop = true;
  a.keys = {{0, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
            {seconds * 0.5f, {0, 0.25f, 0}, {0, 180, 0}, {1, 1, 1}},
            {seconds, {0, 0, 0}, {0, 360, 0}, {1, 1, 1}}};
}

// A beam of light straight up from a pickup, seen from far down the track.
void beam(Context& c, dl::GameObject& v, const dl::Color& color) {
  dl::GameObject& b = object(c, "Beam", {0, 4.5f, 0}, kNoTurn, &v.transform());
  look(b, cylinderMesh(0.14f, 8.0f), track_look::plain(color, 1.0f), false);
}

// A blue canister: a boost refill.
void boostLook(Context& c, dl::GameObject& v) {
  dl::GameObject& can = object(c, "Canister", {0, 0, 0}, kNoTurn, &v.transform());
  look(can, cylinderMesh(0.5f, 1.4f), track_look::plain({0.1f, 0.45f, 1.0f, 1}, 1.2f));
  dl::GameObject& cap = object(c, "Cap", {0, 0.8f, 0}, kNoTurn, &can.transform());
  look(cap, cylinderMesh(0.2f, 0.22f), track_look::plain({0.85f, 0.9f, 1.0f, 1}, 0.8f));
  dl::GameObject& band = object(c, "Band", {0, 0, 0}, kNoTurn, &can.transform());
  look(band, cylinderMesh(0.52f, 0.28f), track_look::plain({1, 1, 1, 1}, 0.9f));
  spin(can, 2.0f);
  beam(c, v, {0.35f, 0.65f, 1.0f, 0.3f});
  v.addComponent<MarkerFade>();
}

// A yellow clock face with two hands: more time.
void timeLook(Context& c, dl::GameObject& v) {
  dl::GameObject& clock = object(c, "Clock", {0, 0, 0}, kNoTurn, &v.transform());
  dl::GameObject& face = object(c, "Face", {0, 0, 0}, dl::Euler(90, 0, 0), &clock.transform());
  look(face, cylinderMesh(0.85f, 0.2f), track_look::plain({1.0f, 0.82f, 0.1f, 1}, 1.2f));
  const dl::MaterialPtr hand = track_look::plain({0.1f, 0.1f, 0.1f, 1});
  for (float z : {-0.12f, 0.12f}) {
    shownBox(c, clock.transform(), "Hand", {0, 0.25f, z}, {0.1f, 0.55f, 0.05f}, hand);
    shownBox(c, clock.transform(), "Hand", {0.17f, 0, z}, {0.42f, 0.1f, 0.05f}, hand);
  }
  spin(clock, 2.4f);
  beam(c, v, {1.0f, 0.85f, 0.2f, 0.3f});
  v.addComponent<MarkerFade>();
}

// The chequered gate and a chequered line on the ground, at the volume's bottom.
void finishLook(Context& c, size_t index, const TriggerVolume& t) {
  dl::Vec3 base = t.box.position - dl::Vec3(0, t.box.size.y * 0.5f, 0);
  dl::GameObject& gate = arch(c, "FinishGate " + std::to_string(index), base, t.box.yaw,
                              t.box.size.x, 6.0f, track_look::material("checker"));
  // The chequers run along the banner.
  gate.transform().find("Banner")->gameObject().addComponent<TextureOffSet>();
  dl::GameObject& line =
      object(c, "FinishLine", base + dl::Vec3(0, 0.03f, 0), dl::Euler(0, t.box.yaw, 0));
  look(line, tiledBox({t.box.size.x, 0.04f, 2.0f}), track_look::material("checker"), false);
}

// A faint violet glow over the zone, strongest at the ground and gone at the top, so the zone
// reads as a place without standing in the sky as a box; its camera eases in from the follow
// camera's view (gravitycamera_handler.h).
void gravityZone(Context& c, size_t index, const TriggerVolume& t, dl::GameObject& v) {
  auto glow = std::make_shared<dl::Mesh>(*tiledBox(t.box.size));
  glow->colors.clear();
  for (const dl::Vec3& p : glow->vertices)
    glow->colors.push_back(p.y < 0 ? dl::Color{0.62f, 0.48f, 1.0f, 0.16f}
                                   : dl::Color{0.62f, 0.48f, 1.0f, 0.0f});
  auto tint = std::make_shared<dl::Material>();
  tint->name = "GravityGlow";
  tint->vertexColors = true;
  tint->transparent = true;
  tint->emission = 0.3f;
  dl::GameObject& shimmer = object(c, "Shimmer", {0, 0, 0}, kNoTurn, &v.transform());
  look(shimmer, glow, tint, false);
  ZoneCamera cam = t.camera.value_or(ZoneCamera{});
  dl::GameObject& camera = object(c, "GravityCamera " + std::to_string(index), cam.position,
                                  dl::LookRotation(cam.lookAt - cam.position));
  camera.addComponent<dl::Camera>().depth = kZoneCameraDepth;
  auto& ease = camera.addComponent<GravityCameraEase>();
  ease.zone = dl::Ref<dl::GameObject>(v);
  // The author's camera says from which side the zone shows best.
  dl::Vec3 side = cam.position - cam.lookAt;
  side.y = 0;
  if (glm::length(side) > 1e-3f) ease.side = glm::normalize(side);
  camera.setActive(false);
  v.addComponent<GravitycameraHandler>().gravitycamera = dl::Ref<dl::GameObject>(camera);
}

void volume(Context& c, size_t index, const TriggerVolume& t) {
  dl::GameObject& v =
      object(c, t.tag + " " + std::to_string(index), t.box.position, dl::Euler(0, t.box.yaw, 0));
  v.setTag(t.tag);
  trigger(v, t.box.size);
  if (t.tag == n::kNosPickUp) boostLook(c, v);
  if (t.tag == n::kTimePick) timeLook(c, v);
  if (t.tag == n::kFinishTrigger) finishLook(c, index, t);
  if (t.tag == n::kGravity) gravityZone(c, index, t, v);
}

// Green flags either side of the way through.
void checkpoint(Context& c, size_t index, const Checkpoint& cp) {
  dl::GameObject& v =
      object(c, "CheckPoint " + std::to_string(index), cp.position, dl::Euler(0, cp.yaw, 0));
  v.setTag(std::string(n::kCheckPoint));
  trigger(v, cp.size);
  v.addComponent<GetCheckPoint>();
  for (float side : {-1.0f, 1.0f}) {
    float x = side * (cp.size.x * 0.5f + 0.4f);
    shownBox(c, v.transform(), "Pole", {x, 1.4f, 0}, {0.12f, 3.4f, 0.12f},
             track_look::material("metal"));
    shownBox(c, v.transform(), "Flag", {x - side * 0.5f, 2.7f, 0}, {0.9f, 0.6f, 0.04f},
             track_look::plain({0.1f, 0.85f, 0.3f, 1}, 0.5f));
  }
}

}  // namespace

void buildVolumes(Context& c) {
  for (size_t i = 0; i < c.level.triggers.size(); ++i)
    volume(c, i, c.level.triggers[i]);
  for (size_t i = 0; i < c.level.checkpoints.size(); ++i)
    checkpoint(c, i, c.level.checkpoints[i]);
  for (size_t i = 0; i < c.level.catchZones.size(); ++i) {
    const Box& b = c.level.catchZones[i];
    dl::GameObject& v =
        object(c, "CatchZone " + std::to_string(i), b.position, dl::Euler(0, b.yaw, 0));
    trigger(v, b.size);
    v.addComponent<CheckPoint_Respawn>();
  }
}

}  // namespace game::level_build
