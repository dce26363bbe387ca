#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "physics_scene.h"
#include "support/engine_fixture.h"

namespace dl::test {
namespace {

using Events = std::vector<std::string>;

// Records "enter:<other's tag>" and "exit:<other's tag>".
class Recorder : public Component {
 public:
  Events events;
  std::function<void(Collider&)> onEnter;

 protected:
  void onTriggerEnter(Collider& other) override {
    events.push_back("enter:" + other.tag());
    if (onEnter) onEnter(other);
  }
  void onTriggerExit(Collider& other) override { events.push_back("exit:" + other.tag()); }
};

class TriggerTest : public EngineFixture {
 protected:
  TriggerTest() { system<PhysicsWorld>().setGravity(Vec3(0)); }

  Recorder& zone(const Vec3& at, const std::string& tag = "Zone") {
    BoxCollider& box = staticBox(engine, at, {2, 2, 2}, Quat(1, 0, 0, 0), "Zone");
    box.setTrigger(true);
    box.gameObject().setTag(tag);
    return box.gameObject().addComponent<Recorder>();
  }
  // A body of two colliders: its own (tag "Player") leading along +x, and a child's behind.
  Recorder& player(const Vec3& at) {
    RigidBody& rb = dynamicBox(engine, at, {0.5f, 0.5f, 0.5f}, 1, "Player");
    rb.gameObject().setTag("Player");
    GameObject& tail = createObject("Tail", &rb.transform());
    tail.setTag("Tail");
    tail.transform().setLocalPosition({-0.6f, 0, 0});
    tail.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
    body = &rb;
    return rb.gameObject().addComponent<Recorder>();
  }
  void steps(int n) { stepFrames(n, Time::kFixedDeltaTime); }

  RigidBody* body = nullptr;
};

TEST_F(TriggerTest, PassingThroughFiresEnterAndLeaveOnceOnBothSides) {
  Recorder& trigger = zone({0, 0, 0}, "NosPickUp");
  Recorder& bike = player({-4, 0, 0});
  body->setVelocity({5, 0, 0});
  steps(30);  // 3 m on: its front is inside
  EXPECT_EQ(trigger.events, Events{"enter:Player"});
  EXPECT_EQ(bike.events, Events{"enter:NosPickUp"});
  steps(60);  // through and 5 m past
  EXPECT_EQ(trigger.events, (Events{"enter:Player", "exit:Player"}));
  EXPECT_EQ(bike.events, (Events{"enter:NosPickUp", "exit:NosPickUp"}));
  EXPECT_NEAR(body->velocity().x, 5, 1e-4f);  // a trigger does not push
}

TEST_F(TriggerTest, ARemovedSideProducesOneLeave) {
  struct Case {
    const char* name;
    bool triggerSide;  // the trigger goes away (else the body does)
    std::function<void(GameObject&)> remove;
  };
  Engine* e = &engine;
  const Case cases[] = {
      {"collider disabled", true,
       [](GameObject& o) { o.getComponent<Collider>()->setEnabled(false); }},
      {"object deactivated", true, [](GameObject& o) { o.setActive(false); }},
      {"object destroyed", true, [e](GameObject& o) { e->destroy(o); }},
      {"body's collider disabled", false,
       [](GameObject& o) {
         o.getComponent<Collider>()->setEnabled(false);
         o.transform().child(0)->gameObject().getComponent<Collider>()->setEnabled(false);
       }},
      {"body deactivated", false, [](GameObject& o) { o.setActive(false); }},
  };
  float x = 0;
  for (const Case& c : cases) {
    x += 10;
    Recorder& trigger = zone({x, 0, 0});
    Recorder& bike = player({x, 0, 0});
    steps(1);
    ASSERT_EQ(bike.events, Events{"enter:Zone"}) << c.name;
    c.remove(c.triggerSide ? trigger.gameObject() : bike.gameObject());
    steps(3);  // a destroy takes effect at the end of the frame
    Recorder& survivor = c.triggerSide ? bike : trigger;
    Events expected =
        c.triggerSide ? Events{"enter:Zone", "exit:Zone"} : Events{"enter:Player", "exit:Player"};
    EXPECT_EQ(survivor.events, expected) << c.name;
  }
}

TEST_F(TriggerTest, ABodysColliderDestroyedInsideLeavesInTheSameFrame) {
  // Only the tail is inside, so it is the collider both sides heard of. Destroying it (the body
  // lives on, outside) delivers the leave at once, while the tail still exists: not a step later
  // holding a pointer to a freed collider.
  Recorder& trigger = zone({0, 0, 0});
  Recorder& bike = player({1.5f, 0, 0});
  steps(1);
  ASSERT_EQ(trigger.events, Events{"enter:Tail"});
  destroy(body->transform().child(0)->gameObject());
  stepFrames(1);  // the destroy takes effect at the end of this frame
  EXPECT_EQ(trigger.events, (Events{"enter:Tail", "exit:Tail"}));
  EXPECT_EQ(bike.events, (Events{"enter:Zone", "exit:Zone"}));
  steps(5);
  EXPECT_EQ(trigger.events.size(), 2u);
  EXPECT_EQ(bike.events.size(), 2u);
}

TEST_F(TriggerTest, AnObjectDestroyedInACallbackHearsNoMoreEventsOfThatStep) {
  // The body enters two zones in one step; its first enter destroys it (a catch removing the
  // bike). The second zone's event is already queued but must not reach the dying object.
  zone({0, 0, 0}, "First");
  zone({0.2f, 0, 0}, "Second");
  Recorder& bike = player({0, 0, 0});
  Events heard;  // outlives the bike
  bike.onEnter = [&](Collider& other) {
    heard.push_back(other.tag());
    if (heard.size() == 1) destroy(bike.gameObject());
  };
  steps(1);
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(TriggerTest, PickupDeactivatedInItsOwnEnter) {
  Recorder& pickup = zone({0, 0, 0}, "TimePick");
  pickup.onEnter = [&](Collider&) { pickup.gameObject().setActive(false); };
  Recorder& bike = player({-3, 0, 0});
  body->setVelocity({5, 0, 0});
  steps(60);
  EXPECT_EQ(pickup.events, Events{"enter:Player"});
  EXPECT_EQ(bike.events, (Events{"enter:TimePick", "exit:TimePick"}));
  pickup.gameObject().setActive(true);  // back behind the bike: nothing more happens
  steps(10);
  EXPECT_EQ(bike.events.size(), 2u);
}

TEST_F(TriggerTest, KinematicBodyStaysInsideAndASceneLoadStaysQuiet) {
  Recorder& trigger = zone({0, 0, 0});
  Recorder& bike = player({0, 0, 0});
  steps(1);
  body->setKinematic(true);  // a caught bike hangs inside the zone
  steps(10);
  body->setKinematic(false);
  steps(10);
  EXPECT_EQ(trigger.events, Events{"enter:Player"});
  EXPECT_EQ(bike.events, Events{"enter:Zone"});
  // A scene load tears the body down without calling the zone that survives it.
  engine.dontDestroyOnLoad(trigger.gameObject());
  engine.registerScene(1, [](Engine&) {});
  engine.loadScene(1);
  steps(2);
  EXPECT_EQ(trigger.events, Events{"enter:Player"});
}

// A kinematic body at rest sleeps; moved by code it wakes: it still leaves and enters zones,
// and a resting one inside a zone stays inside however long it rests.
TEST_F(TriggerTest, AKinematicBodyRestingAndMovedAgainStillLeavesAndEnters) {
  Recorder& trigger = zone({0, 0, 0});
  player({0, 0, 0});
  body->setKinematic(true);
  steps(30);
  EXPECT_EQ(trigger.events, Events{"enter:Player"});
  body->transform().setPosition({6, 0, 0});
  steps(30);
  EXPECT_EQ(trigger.events, (Events{"enter:Player", "exit:Player"}));
  body->movePosition({0.2f, 0, 0});  // asked to move, as a swinging door is
  steps(30);
  EXPECT_EQ(trigger.events, (Events{"enter:Player", "exit:Player", "enter:Player"}));
}

}  // namespace
}  // namespace dl::test
