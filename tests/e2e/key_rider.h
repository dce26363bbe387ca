#pragma once
// A rider of the test's own that rides a level by the keys alone, the way a person plays on a
// keyboard: it looks at what the game shows (the speed, where the road ahead goes, the speed
// hints along it) and presses and releases the keys: the gas held, the brake dabbed, the
// steering in taps of 0.1 to 0.4 s, reacting 15 times a second. It follows the ride rather than
// a timed script, so it keeps finishing when the handling or the start-up timing moves. Its keys
// go into the engine's input, or wherever `press` sends them (a real window's X server).
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "game/autopilot/autopilot.h"
#include "game/autopilot/dialog_answerer.h"
#include "game/bike/bike_control.h"
#include "game/camera/bike_camera.h"
#include "game/scenes/game_scenes.h"

namespace dl::test {

// How the rider's keys go down and up; empty: straight into the engine's input.
using KeyPress = std::function<void(Key key, bool down)>;

// What the rider saw of its taps: how soon the heading answered each one.
struct TapLog {
  int taps = 0;
  double slowestResponse = 0.0;  // s from a press until the heading answered it
  int unanswered = 0;            // taps whose heading never moved that far while held or after
  // The road 25 m ahead as the follow view shows it, at pace on the ground: the furthest it was
  // from the middle of a 16:9 picture, as a share of the half width (1: at the picture's edge).
  float aheadAcross = 0.0f;
};

class KeyRider : public Component {
 public:
  static constexpr double kReaction = 1.0 / 15.0;  // s of real time between looks
  static constexpr float kAhead = 25.0f;           // m of road ahead the view must show
  Ref<game::BikeControl> bike;
  Ref<game::Autopilot> line;  // only its look at the road ahead; it never rides
  TapLog* log = nullptr;
  KeyPress press;

 protected:
  void frameStep() override {
    game::BikeControl* b = bike.get();
    game::Autopilot* road = line.get();
    if (!b || !road) return;
    Input& in = engine().input();
    const double now = engine().time().realtimeSinceStartup();
    const float heading = headingOf(*b);
    watchTap(now, heading);
    if (tapKey_ != Key::None && now >= tapEnd_) {
      setKey(in, tapKey_, false);
      tapKey_ = Key::None;
    }
    if (now < nextLook_) return;
    nextLook_ = now + kReaction;
    watchView(*b, *road);

    // The speed: gas unless over the hint for this stretch, the brake well over it.
    const Vec3 pos = b->transform().position();
    const Vec3 target = road->pointAhead(pos, 6.0f + 0.12f * b->speed);
    const game::CenterLinePoint& seg = road->centerLine[road->segment()];
    const float limit = seg.maxSpeed > 0 ? seg.maxSpeed : 1000.0f;
    setKey(in, Key::UpArrow, b->speed < limit);
    setKey(in, Key::DownArrow, b->speed > limit + 10.0f && !b->Backward);

    // The steering: a tap toward the road ahead, longer the further off the bike points.
    if (tapKey_ != Key::None) return;
    Vec3 to = target - pos;
    to.y = 0.0f;
    if (glm::length(to) < 1e-3f) return;
    const float wanted = glm::degrees(std::atan2(to.x, to.z));
    const float error = Mathf::DeltaAngle(heading, wanted);  // > 0: the road bends right
    if (std::fabs(error) < 3.0f) return;
    tapKey_ = error > 0.0f ? Key::RightArrow : Key::LeftArrow;
    tapEnd_ = now + std::clamp(0.1 + std::fabs(error) / 60.0 * 0.3, 0.1, 0.4);
    setKey(in, tapKey_, true);
    tapFrom_ = heading;
    tapYaw_ = yawRate();
    tapSide_ = error > 0.0f ? 1.0f : -1.0f;
    tapStart_ = now;
    // The response counts at pace with both wheels down (a crawl turns slowly, and the bar
    // turns nothing in the air).
    watching_ = b->speed > 20.0f && b->wheels[0].collider->isGrounded() &&
                b->wheels[1].collider->isGrounded();
    if (log && watching_) ++log->taps;
  }

  // Where the road ahead shows across the picture of the follow view (a trackside view or the
  // crash view shows what it likes).
  void watchView(game::BikeControl& b, game::Autopilot& road) {
    const Camera* camera = Camera::main(engine());
    const game::BikeCamera* follow = camera ? camera->getComponent<game::BikeCamera>() : nullptr;
    if (!log || !follow || follow->Switch != 0 || b.crash || b.speed < 20.0f ||
        !b.wheels[0].collider->isGrounded() || !b.wheels[1].collider->isGrounded())
      return;
    const Transform& view = camera->transform();
    const Vec3 d = road.pointAhead(b.transform().position(), kAhead) - view.position();
    const float depth = glm::dot(d, view.forward());
    const float halfUp = glm::radians(camera->fieldOfView) * 0.5f;
    const float halfAcross = std::atan(std::tan(halfUp) * 16.0f / 9.0f);
    const float across =
        depth > 0.0f ? std::atan2(std::fabs(glm::dot(d, view.right())), depth) : glm::pi<float>();
    log->aheadAcross = std::max(log->aheadAcross, across / halfAcross);
  }

 private:
  static float headingOf(const game::BikeControl& b) {
    const Vec3 f = b.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
  float yawRate() const { return bike->myRigidbody->angularVelocity().y; }  // rad/s, > 0 right
  // The rider remembers which keys it holds: keys sent to a window reach the input a frame or
  // more later.
  void setKey(Input& in, Key key, bool down) {
    const auto at = std::find(held_.begin(), held_.end(), key);
    if (down == (at != held_.end())) return;
    if (down)
      held_.push_back(key);
    else
      held_.erase(at);
    if (press)
      press(key, down);
    else if (down)
      in.pressKey(key);
    else
      in.releaseKey(key);
  }
  // The heading answers a tap when it has moved 0.5 degrees its way, or when its rate of turn
  // has swung 0.1 rad/s its way (a bike still turning the other way first stops doing so).
  void watchTap(double now, float heading) {
    if (!watching_ || !log) return;
    const float swing = tapSide_ * (yawRate() - tapYaw_);
    if (tapSide_ * Mathf::DeltaAngle(tapFrom_, heading) >= 0.5f || swing >= 0.1f) {
      log->slowestResponse = std::max(log->slowestResponse, now - tapStart_);
      watching_ = false;
    } else if (now - tapStart_ > 1.0) {
      ++log->unanswered;
      watching_ = false;
    }
  }

  double nextLook_ = 0.0, tapEnd_ = 0.0, tapStart_ = 0.0;
  Key tapKey_ = Key::None;
  float tapFrom_ = 0.0f, tapSide_ = 0.0f, tapYaw_ = 0.0f;
  bool watching_ = false;
  std::vector<Key> held_;
};

inline game::RideRider keyRider(TapLog& log, KeyPress press = {}) {
  return [&log, press](Engine& e, game::BikeControl& bike,
                       const std::vector<game::CenterLinePoint>& centerLine) {
    GameObject& o = e.createObject("KeyRider");
    auto& road = o.addComponent<game::Autopilot>();
    road.centerLine = centerLine;
    road.setEnabled(false);
    auto& rider = o.addComponent<KeyRider>();
    rider.bike = bike;
    rider.line = road;
    rider.log = &log;
    rider.press = press;
    o.addComponent<game::DialogAnswerer>();
  };
}

}  // namespace dl::test
