#include "game/scenes/ghost_rider.h"

#include <algorithm>

#include "engine/core/engine_services.h"
#include "engine/core/prefs.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "game/gameplay/check_point_respawn.h"
#include "game/gameplay/game_play_script_handler.h"
#include "game/scenes/showroom.h"
#include "game/ui/ui_kit.h"

namespace game {
namespace {

// Violet: apart from the sand, grass, rock, dirt, water and skies of every level, and from the
// player's bike. Lit, so its shape reads, with a glow that keeps its shaded side bright at night.
constexpr dl::Color kGhostTint{0.78f, 0.32f, 1.0f, GhostRider::kAlpha};
constexpr float kGhostGlow = 0.55f;
// What the ghost and the bike cover round their centres, m, and the margin the fade takes.
constexpr float kHalfSize = 1.1f, kFadeMargin = 1.5f;
constexpr dl::Color kBehind{1.0f, 0.3f, 0.25f, 1};
constexpr dl::Color kAhead{0.35f, 1.0f, 0.45f, 1};

// Every part of the model in one see-through tint, casting no shadow.
void makeGhostly(dl::GameObject& root, const dl::MaterialPtr& tint) {
  if (auto* r = root.getComponent<dl::MeshRenderer>()) {
    r->material = tint;
    r->castShadows = false;
  }
  for (dl::Transform* child : root.transform().children())
    makeGhostly(child->gameObject(), tint);
}

}  // namespace

bool ghostSwitchedOn(const dl::Prefs& prefs) {
  return prefs.getInt(kGhostSwitchKey, 1) != 0;
}

void GhostRider::lateFrameStep() {
  const GamePlayScript_Handler* c = GamePlayScript_Handler::gph.get();
  dl::GameObject* m = model.get();
  if (!c || !m) return;
  const auto pose = c->ridingTime > 0 && !c->level_complete_or_fail_event
                        ? poseAt(track, static_cast<float>(c->ridingTime))
                        : std::nullopt;
  if (m->activeSelf() != pose.has_value()) m->setActive(pose.has_value());
  if (pose) m->transform().setPositionAndRotation(pose->position, pose->rotation);
  if (const dl::GameObject* bike = c->rideBike(); pose && bike)
    fadeOverTheBike(pose->position, *bike);

  // A checkpoint passed: how far behind (or ahead of) the best run this ride is there.
  const double now = time().realtimeSinceStartup();
  if (auto& zone = CheckPoint_Respawn::gcp) {
    const dl::GameObject* at = zone->Respawn_Pos.get();
    if (at && at != lastCheckpoint_) {
      if ((lastCheckpoint_ || c->ridingTime > 0) && passed_ < track.checkpoints.size()) {
        const float gap = static_cast<float>(c->ridingTime) - track.checkpoints[passed_];
        if (dl::Text* t = gapText.get()) {
          t->text = gapFigure(gap);
          t->color = gap > 0 ? kBehind : kAhead;
        }
        gapUntil_ = now + gapSeconds;
      }
      if (lastCheckpoint_ || c->ridingTime > 0) ++passed_;
      lastCheckpoint_ = at;
    }
  }
  if (dl::Text* t = gapText.get()) {
    const bool show = now < gapUntil_;
    if (t->gameObject().activeSelf() != show) t->gameObject().setActive(show);
  }
}

void GhostRider::fadeOverTheBike(const dl::Vec3& ghost, const dl::GameObject& bike) {
  dl::Material* t = tint.get();
  const dl::Camera* camera = dl::Camera::main(engine());
  if (!t || !camera) return;
  // How far the ghost is off the line from the camera to the bike, at its own depth, against
  // what the two cover there: the bike looks smaller (or larger) by its depth over the ghost's.
  const dl::Vec3 eye = camera->transform().position();
  const dl::Vec3 toBike = bike.transform().position() - eye, toGhost = ghost - eye;
  const float bikeDepth = glm::length(toBike);
  float alpha = kAlpha;
  if (bikeDepth > 1e-3f) {
    const dl::Vec3 along = toBike / bikeDepth;
    const float depth = glm::dot(toGhost, along);
    // Behind the bike, the bike hides the ghost itself.
    if (depth > 0 && depth < bikeDepth + kHalfSize) {
      const float off = glm::length(toGhost - along * depth);
      const float covered = kHalfSize + kHalfSize * depth / bikeDepth;
      const float open = std::clamp((off - covered) / kFadeMargin, 0.0f, 1.0f);
      alpha = kCoverAlpha + (kAlpha - kCoverAlpha) * open;
    }
  }
  t->color.a = alpha;
}

GhostRider& buildGhostRider(dl::Engine& e, GhostTrack track, const BikeLook& bike,
                            const RiderLook& rider, float bannerRoom) {
  dl::GameObject& root = createObject(e, "Ghost");
  dl::GameObject& shape = buildBikeModel(e, bike, "GhostBike", &root.transform());
  // The ride's bike stands on its body node, a wheel's height up; the rider sits astride.
  shape.transform().setLocalPosition({0, -0.3f, 0});
  dl::GameObject& seated = buildRiderModel(e, rider, "GhostRider", &root.transform());
  seated.transform().setLocalPosition({0, 0.05f, -0.15f});
  auto tint = std::make_shared<dl::Material>();
  tint->name = "Ghost";
  tint->color = kGhostTint;
  tint->transparent = true;
  tint->emission = kGhostGlow;
  makeGhostly(root, tint);
  root.setActive(false);

  ui::Kit kit(e);
  dl::GameObject& canvas = kit.canvas("GhostCanvas", 1);
  dl::Text& gap = kit.label(canvas, "Gap", "", ui::Anchor::TopLeft, {470, -60 - bannerRoom},
                            {300, 90}, 72, kBehind, true, dl::TextAlign::Left);
  gap.gameObject().setActive(false);

  auto& ghost = canvas.addComponent<GhostRider>();
  ghost.track = std::move(track);
  ghost.model = root;
  ghost.gapText = gap;
  ghost.tint = tint;
  return ghost;
}

}  // namespace game
