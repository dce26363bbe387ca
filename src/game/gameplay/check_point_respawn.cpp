#include "game/gameplay/check_point_respawn.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/widgets.h"
#include "game/ads/dezov_avu_zaziruz.h"
#include "game/bike/bike_animation.h"
#include "game/gameplay/game_play_script_handler.h"
#include "game/state/game_constant.h"

namespace game {
namespace {
constexpr float kReleaseSeconds = 0.1f;     // game time the revived bike hangs before it falls
constexpr float kProReviveSeconds = 20.0f;  // added to the pro clock by a revive
constexpr const char* kFallTitle = "CRASHED!";
constexpr const char* kEdgeTitle = "OFF THE TRACK!";
constexpr const char* kReviveLine = "Watch a video to ride on from the last checkpoint.";

dl::RigidBody* bodyOf(dl::GameObject& bike) {
  return bike.getComponent<dl::RigidBody>();
}
}  // namespace

void CheckPoint_Respawn::start() {
  gcp = this;
  Respawn_Pos = engine().findWithTag("StartPoint");
}

dl::GameObject* CheckPoint_Respawn::bikeOf(dl::Collider& collider) {
  // A trigger reports a body once, through whichever of its colliders touched first: that may
  // be a wheel or a fender rather than the tagged root, and the bike must be caught all the same.
  dl::RigidBody* body = collider.attachedRigidbody();
  dl::GameObject& owner = body ? body->gameObject() : collider.gameObject();
  return owner.compareTag("Player") ? &owner : nullptr;
}

void CheckPoint_Respawn::onTriggerEnter(dl::Collider& other) {
  if (dl::GameObject* bike = bikeOf(other)) catchBike(*bike);
}

void CheckPoint_Respawn::fixedStep() {
  if (!netTop_) return;
  if (!watched_) watched_ = engine().findWithTag("Player");
  dl::GameObject* bike = watched_.get();
  if (!bike || bike->transform().position().y >= *netTop_) return;
  dl::RigidBody* body = bike->getComponent<dl::RigidBody>();
  if (body && !body->isKinematic()) catchBike(*bike);  // a held bike is caught already
}

void CheckPoint_Respawn::catchBike(dl::GameObject& bike) {
  vehicle = &bike;
  dl::log(vehicle->name());
  // The bike hangs where it was caught.
  if (dl::RigidBody* body = bike.getComponent<dl::RigidBody>()) body->setKinematic(true);
  // Past the complete line the ride is won: a bike that rolls out over the edge or into a
  // gap is held there while the finish plays, with no offer of a revive.
  if (auto& gph = GamePlayScript_Handler::gph; gph && gph->finishCrossed) return;
  // The revive reward must reach the zone that holds the bike.
  gcp = this;

  if (auto& gph = GamePlayScript_Handler::gph) {
    if (gph->reviveTitle) gph->reviveTitle->text = levelEdge_ ? kEdgeTitle : kFallTitle;
    if (gph->reviveMessage) gph->reviveMessage->text = kReviveLine;
    gph->openOffer(gph->WatchVideoDialogue_Revive);
    gph->IsGameStarted = false;  // the clock stops; the world keeps running behind the offer
  }
}

void CheckPoint_Respawn::revive() {
  // A rider still lying from a crash is seated at once, not after his rest.
  if (vehicle)
    if (auto* rider = vehicle->getComponent<BikeAnimation>()) rider->EndCrash();
  if (vehicle) {
    if (Respawn_Pos)
      vehicle->transform().setPositionAndRotation(Respawn_Pos->transform().position(),
                                                  Respawn_Pos->transform().rotation());
    startRoutine(release(vehicle));
  } else {
    dl::log("revive: no bike was caught by " + gameObject().name());
  }
  auto& gph = GamePlayScript_Handler::gph;
  if (gph) {
    if (gph->WatchVideoDialogue_Revive) gph->WatchVideoDialogue_Revive->setActive(false);
    if (gph->latestNos) gph->latestNos->setActive(true);  // the last boost is there again
  }
  ++GameConstant::respawnCount;
  if (gph && GameConstant::selectedMode == 2) {
    gph->IsGameStarted = true;
    gph->AddTime(kProReviveSeconds);
  }
}

dl::Routine CheckPoint_Respawn::release(dl::Ref<dl::GameObject> bike) {
  co_await dl::WaitGame{kReleaseSeconds};
  if (!bike) co_return;
  if (dl::RigidBody* body = bodyOf(*bike)) body->setKinematic(false);
  dl::log(bike->name());
}

void CheckPoint_Respawn::watchvideo() {
  dl::Ref<CheckPoint_Respawn> self(this);
  DezovAvuZaziruz::ShowRewardedAd([self] {
    if (self) self->revive();
  });
}

void CheckPoint_Respawn::SkipReward() {
  auto& gph = GamePlayScript_Handler::gph;
  if (!gph) return;
  gph->failReason = levelEdge_ ? FailReason::Track : FailReason::Declined;
  gph->level_fail_dailoug();
  if (gph->WatchVideoDialogue_Revive) gph->WatchVideoDialogue_Revive->setActive(false);
  if (gph->WatchVideoDialogue_Time) gph->WatchVideoDialogue_Time->setActive(false);
}

void CheckPoint_Respawn::assignRespawnPoint(dl::Ref<dl::GameObject> obj) {
  Respawn_Pos = obj;
}

}  // namespace game
