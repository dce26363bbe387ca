/*
 * Builds small object hierarchies and checks that world poses, reparenting, path lookup and change
 * counts agree with the local poses beneath them. World values depend on every ancestor, so
 * several tests alter a parent and then read the child. The longest test compares a chain that has
 * been read and altered many times with a newly built copy, which exposes a world value that was
 * kept too long.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "support/engine_fixture.h"

namespace dl {
namespace {

using TransformTest = test::EngineFixture;

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
  GameObject& parent = createObject("parent");
  GameObject& child = createObject("child", &parent.transform());
  parent.transform().setPosition({10, 0, 0});
  // A yaw of 90 degrees turns +z to +x, so the child's local (0, 0, 2) becomes a world offset of
  // (2, 0, 0) and lands at 10 + 2 = 12.
  parent.transform().setRotation(Euler(0, 90, 0));
  child.transform().setLocalPosition({0, 0, 2});
  EXPECT_VEC3_NEAR(child.transform().position(), Vec3(12, 0, 0), 1e-5f);
  EXPECT_VEC3_NEAR(child.transform().forward(), kVecRight, 1e-5f);
  // The position set here is a world one, so it has to be converted through the turned and moved
  // parent. The child's origin then sits at that point, which is why the inverse transform gives
  // zero.
  child.transform().setPosition({0, 1, 0});
  EXPECT_VEC3_NEAR(child.transform().position(), Vec3(0, 1, 0), 1e-5f);
  EXPECT_VEC3_NEAR(child.transform().inverseTransformPoint({0, 1, 0}), Vec3(0), 1e-5f);
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPose) {
  GameObject& a = createObject("a");
  GameObject& b = createObject("b");
  GameObject& c = createObject("c");
  a.transform().setPositionAndRotation({1, 2, 3}, Euler(0, 45, 0));
  // The parent's scale of 2 has to be cancelled in the child's local scale, or the world scale
  // checked below would become 2 instead of staying 1.
  a.transform().setLocalScale({2, 2, 2});
  c.transform().setPositionAndRotation({5, 0, 0}, Euler(10, 20, 30));
  Vec3 pos = c.transform().position();
  Quat rot = c.transform().rotation();
  c.transform().setParent(&a.transform());
  EXPECT_VEC3_NEAR(c.transform().position(), pos, 1e-4f);
  EXPECT_ROT_NEAR(c.transform().rotation(), rot, 1e-2f);
  EXPECT_VEC3_NEAR(c.transform().lossyScale(), Vec3(1), 1e-5f);
  c.transform().setParent(&b.transform());
  EXPECT_VEC3_NEAR(c.transform().position(), pos, 1e-4f);
  // Moving to a new parent must also take the child out of the old parent's list.
  EXPECT_EQ(a.transform().childCount(), 0);
  EXPECT_EQ(b.transform().child(0), &c.transform());
}

TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeUpTheChain) {
  // Each world value is read (and kept) before every change, then compared with a fresh chain
  // built to the same local poses.
  GameObject& top = createObject("top");
  GameObject& mid = createObject("mid", &top.transform());
  GameObject& leaf = createObject("leaf", &mid.transform());
  GameObject& other = createObject("other");
  leaf.transform().setLocalPosition({0, 0, 1});
  // Copies the leaf's current local pose and those of its ancestors into new objects, then
  // compares world values. The leaf's own scale is not copied, so a change that scales the leaf
  // would need a line here.
  const auto expectFresh = [&](const char* after) {
    SCOPED_TRACE(after);
    GameObject& fresh = createObject("fresh");
    fresh.transform().setLocalPosition(leaf.transform().localPosition());
    fresh.transform().setLocalRotation(leaf.transform().localRotation());
    for (Transform* t = leaf.transform().parent(); t; t = t->parent()) {
      GameObject& up = createObject("up");
      up.transform().setLocalPosition(t->localPosition());
      up.transform().setLocalRotation(t->localRotation());
      up.transform().setLocalScale(t->localScale());
      // The copy grows upward: root() is the topmost copy so far, at first the leaf's copy itself,
      // and it goes under the new one. Passing false keeps the local pose just copied; keeping the
      // world pose would rewrite it.
      fresh.transform().root().setParent(&up.transform(), false);
    }
    EXPECT_VEC3_NEAR(leaf.transform().position(), fresh.transform().position(), 1e-5f);
    EXPECT_VEC3_NEAR(leaf.transform().forward(), fresh.transform().forward(), 1e-5f);
    destroy(fresh.transform().root().gameObject());
  };
  // The changes build on each other, so their order matters. Moving "other" comes before mid is
  // put under it and must leave the leaf where it is; turning it afterwards must move the leaf.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"top moved",
       [&] {
         top.transform().setPosition({3, 0, 0});
       }},
      {"top turned", [&] { top.transform().setLocalRotation(Euler(0, 90, 0)); }},
      {"top scaled",
       [&] {
         top.transform().setLocalScale({2, 2, 2});
       }},
      {"mid moved",
       [&] {
         mid.transform().setLocalPosition({0, 1, 0});
       }},
      {"mid turned", [&] { mid.transform().setLocalRotation(Euler(30, 0, 0)); }},
      {"leaf moved",
       [&] {
         leaf.transform().setLocalPosition({1, 0, 0});
       }},
      {"other parent",
       [&] {
         other.transform().setPosition({0, 0, -7});
       }},
      {"mid put under other", [&] { mid.transform().setParent(&other.transform(), false); }},
      {"other turned", [&] { other.transform().setRotation(Euler(0, 0, 45)); }},
      {"mid taken out", [&] { mid.transform().setParent(nullptr, false); }},
  };
  for (const auto& [what, change] : changes) {
    // The results are dropped on purpose. Reading first gives the transform a value to keep, so a
    // change that fails to reach the leaf shows up as a stale result.
    leaf.transform().position();
    leaf.transform().rotation();
    change();
    expectFresh(what);
  }
}

TEST_F(TransformTest, LookAtAndPaths) {
  GameObject& cam = createObject("cam");
  cam.transform().setPosition({0, 5, -10});
  cam.transform().lookAt({0, 0, 0});
  EXPECT_VEC3_NEAR(cam.transform().forward(), glm::normalize(Vec3(0, -5, 10)), 1e-5f);
  GameObject& ui = createObject("Canvas");
  GameObject& panel = createObject("Pause", &ui.transform());
  GameObject& button = createObject("Resume", &panel.transform());
  EXPECT_EQ(find("Canvas/Pause/Resume"), &button);
  // A bare name also finds an object deep in the hierarchy, while the search from a transform
  // below takes a path that leaves out its own name.
  EXPECT_EQ(find("Resume"), &button);
  EXPECT_EQ(ui.transform().find("Pause/Resume"), &button.transform());
  EXPECT_EQ(find("Canvas/Nope"), nullptr);
}

TEST_F(TransformTest, ChangeCountSeesChangesOfAncestors) {
  GameObject& a = createObject("a");
  GameObject& b = createObject("b", &a.transform());
  uint64_t before = b.transform().changeCount();
  a.transform().setPosition({1, 0, 0});
  // Only a difference is required, not a step of one, so a single change may raise the count by
  // more.
  EXPECT_NE(b.transform().changeCount(), before);
}

}  // namespace
}  // namespace dl
