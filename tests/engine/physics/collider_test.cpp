/*
 * Checks colliders through the physics world: which one a ray reports, which layers touch, which
 * body a collider belongs to, and what the debug view draws. Tests build scenes from the shared
 * helpers, and those that need motion advance in fixed steps before reading positions. Many
 * expected numbers come from box geometry, so changing a size or a start height in a scene means
 * working them out again.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/physics_debug.h"
#include "physics_scene.h"
#include "support/engine_fixture.h"

namespace dl::test {
namespace {

constexpr float kStep = Time::kFixedDeltaTime;

class ColliderTest : public EngineFixture {
 protected:
  PhysicsWorld& world() { return system<PhysicsWorld>(); }
  // Each frame lasts exactly one fixed step, so n frames stand for n physics steps.
  void steps(int n) { stepFrames(n, kStep); }
};

TEST_F(ColliderTest, RaysHitOnlyTheLayersInTheMask) {
  // The boxes are 1 m deep, so a ray from the origin meets each face 0.5 m before its centre: 4.5,
  // 9.5 and 14.5, and 1.5 for the trigger zone.
  BoxCollider& near = staticBox(engine, {0, 0, 5}, Vec3(1), Quat(1, 0, 0, 0), "Near");
  BoxCollider& mid = staticBox(engine, {0, 0, 10}, Vec3(1), Quat(1, 0, 0, 0), "Mid");
  BoxCollider& far = staticBox(engine, {0, 0, 15}, Vec3(1), Quat(1, 0, 0, 0), "Far");
  mid.gameObject().setLayer(8);
  far.gameObject().setLayer(9);
  BoxCollider& zone = staticBox(engine, {0, 0, 2}, Vec3(1), Quat(1, 0, 0, 0), "Zone");
  zone.setTrigger(true);
  struct Case {
    unsigned mask;
    bool triggers;
    Collider* expected;
    float distance;
  };
  // With both layers in the mask the nearer box wins. Layer 3 holds nothing, so that ray misses.
  // In the last row triggers are allowed, but the zone is not on layer 8 and the ray passes it.
  const Case cases[] = {
      {PhysicsWorld::kAllLayers, false, &near, 4.5f}, {1u << 9, false, &far, 14.5f},
      {(1u << 8) | (1u << 9), false, &mid, 9.5f},     {1u << 3, false, nullptr, 0},
      {PhysicsWorld::kAllLayers, true, &zone, 1.5f},  {1u << 8, true, &mid, 9.5f},
  };
  for (const Case& c : cases) {
    // The direction has length 2, yet distances are expected in metres, so the length of the
    // direction must not scale the result.
    auto hit = world().raycast({0, 0, 0}, {0, 0, 2}, 100, c.mask, c.triggers);
    ASSERT_EQ(hit.has_value(), c.expected != nullptr) << c.mask;
    if (!hit) continue;
    EXPECT_EQ(hit->collider, c.expected) << c.mask;
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    EXPECT_VEC3_NEAR(hit->point, Vec3(0, 0, c.distance), 1e-4f);
    EXPECT_VEC3_NEAR(hit->normal, Vec3(0, 0, -1), 1e-5f);
  }
  // The first solid face is at 4.5, beyond a reach of 4. The zone at 1.5 is within reach, so this
  // also shows that triggers are left out by default.
  EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 1}, 4));  // too short
  // Starting inside a box hits it at once, facing back along the ray.
  auto inside = world().raycast({0, 0.2f, 5}, {0, 0, 1}, 100);
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->collider, &near);
  EXPECT_EQ(inside->distance, 0);
  EXPECT_VEC3_NEAR(inside->normal, Vec3(0, 0, -1), 1e-6f);
}

TEST_F(ColliderTest, RayNamesTheBodysColliderItHit) {
  RigidBody& rb = dynamicBox(engine, {0, 0, 0}, Vec3(1), 1, "Body");
  rb.setUseGravity(false);
  // This child has no body of its own; its collider belongs to the body on the parent, yet the hit
  // must name the child's collider.
  GameObject& side = createObject("Side", &rb.transform());
  side.transform().setLocalPosition({3, 0, 0});
  side.setLayer(9);
  SphereCollider& ball = side.addComponent<SphereCollider>();
  auto hit = world().raycast({3, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &ball);
  EXPECT_EQ(hit->collider->attachedRigidbody(), &rb);
  // From y = 5 down to the top of the ball at 0.5 is 4.5, which relies on a default radius of 0.5.
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  hit = world().raycast({0, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, rb.getComponent<BoxCollider>());
  // A ray through both that masks out the ball's layer finds the box behind it.
  hit = world().raycast({5, 0, 0}, {-1, 0, 0}, 10, ~(1u << 9));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, rb.getComponent<BoxCollider>());
}

TEST_F(ColliderTest, DisabledColliderLetsThingsThroughAndMeshGroundHolds) {
  // A square of two triangles, 20 m wide, at y = 0.
  GameObject& mesh = createObject("Mesh");
  auto& ground = mesh.addComponent<MeshCollider>();
  ground.vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
  // In this winding the cross product of each triangle's first two edges points along +y, in line
  // with the upward normal expected from the ray below.
  ground.triangles = {0, 2, 1, 0, 3, 2};
  ground.setEnabled(false);  // rebuilt from its data when enabled
  ground.setEnabled(true);
  BoxCollider& shelf = staticBox(engine, {0, 2, 0}, {4, 0.2f, 4}, Quat(1, 0, 0, 0), "Shelf");
  RigidBody& rb = dynamicBox(engine, {0, 3, 0}, Vec3(1), 1);
  steps(100);
  // The shelf's top is at 2 + 0.1 = 2.1, and half the box adds 0.5.
  EXPECT_NEAR(rb.position().y, 2.6f, 0.01f);  // on the shelf
  // If the resting box has gone to sleep by now, losing its support has to wake it, or it would
  // hang at 2.6.
  shelf.setEnabled(false);
  steps(100);
  EXPECT_NEAR(rb.position().y, 0.5f, 0.01f);  // on the mesh
  EXPECT_FALSE(shelf.attachedRigidbody());
  // The box now fills y = 0 to 1 around the origin, so this ray meets it before the mesh; the next
  // ray, at x = z = 5, passes beside it.
  auto hit = world().raycast({0.2f, 5, 0.2f}, {0, -1, 0}, 10, PhysicsWorld::kAllLayers);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, rb.getComponent<Collider>());
  hit = world().raycast({5, 5, 5}, {0, -3, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &ground);
  EXPECT_VEC3_NEAR(hit->normal, kVecUp, 1e-5f);
  EXPECT_NEAR(hit->distance, 5, 1e-4f);
}

TEST_F(ColliderTest, LayerMatrixFiltersContactsAndWheelRays) {
  world().ignoreLayerCollision(8, 9);
  // The pair was set as (8, 9) and is read back as (9, 8), so the order of the layers must not
  // matter.
  EXPECT_FALSE(world().layerCollides(9, 8));
  EXPECT_TRUE(world().layerCollides(8, 8));
  BoxCollider& ghostFloor = staticBox(engine, {0, 2, 0}, {40, 0.2f, 40});
  ghostFloor.gameObject().setLayer(9);
  flatGround(engine);
  RigidBody& rb = dynamicBox(engine, {0, 3, 0}, Vec3(1), 1);
  rb.gameObject().setLayer(8);
  // The origin starts at 0.75 + 2.2 = 2.95, so the wheels reach down to 2.95 - 0.1 - 0.65 = 2.2,
  // just above the ghost floor's top at 2.1.
  TwoWheeler bike(engine, {5, TwoWheeler::heightAt(0) + 2.2f, 0});
  // Only the root is given the layer here, yet the wheel rays have to pass through the layer 9
  // floor as well.
  bike.root->setLayer(8);
  steps(150);
  EXPECT_NEAR(rb.position().y, 0.5f, 0.01f);  // fell through the layer-9 floor
  EXPECT_TRUE(bike.front->isGrounded());
  WheelHit hit;
  ASSERT_TRUE(bike.front->getGroundHit(hit));
  EXPECT_NEAR(hit.point.y, 0, 1e-3f);  // on the real ground under it
}

TEST_F(ColliderTest, BodyAdoptsAndReleasesColliders) {
  // Colliders made before their body join it; removing the body leaves them static.
  GameObject& o = createObject("Crate");
  o.transform().setPosition({0, 5, 0});
  BoxCollider& box = o.addComponent<BoxCollider>();
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  RigidBody& rb = o.addComponent<RigidBody>();
  EXPECT_EQ(box.attachedRigidbody(), &rb);
  steps(10);
  EXPECT_LT(o.transform().position().y, 5);
  destroy(rb);
  steps(1);
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  // Read after the body is gone, this is the height the crate must keep. Had it gone on falling,
  // the second box would come to rest lower than y + 1, which is half of each 1 m box added
  // together.
  const float y = o.transform().position().y;
  RigidBody& falling = dynamicBox(engine, {0, y + 3, 0}, Vec3(1), 1);
  steps(100);
  EXPECT_NEAR(falling.position().y, y + 1, 0.01f);  // rests on the now static crate
}

TEST_F(ColliderTest, DebugViewDrawsShapesContactsAndWheelRays) {
  flatGround(engine);
  // Each spring carries half of 150 kg, about 736 N, which compresses it by 736 / 35000 = 0.021 m.
  // Starting at 0.02 puts the bike close to rest with both wheels on the ground.
  TwoWheeler bike(engine, {0, TwoWheeler::heightAt(0.02f), 0});
  RigidBody& rb = dynamicBox(engine, {3, 0.5f, 0}, Vec3(1), 1);
  steps(5);
  std::vector<DebugLine> lines;
  collectDebugLines(world(), lines);
  // Lines are told apart by colour alone, with a small tolerance and without alpha, so a changed
  // colour in the debug view breaks these counts.
  auto count = [&](Color c) {
    return std::count_if(lines.begin(), lines.end(), [&](const DebugLine& l) {
      return std::abs(l.color.r - c.r) < 1e-3f && std::abs(l.color.g - c.g) < 1e-3f &&
             std::abs(l.color.b - c.b) < 1e-3f;
    });
  };
  // A box has 12 edges, hence 12 lines for the ground and 24 for the two moving boxes.
  EXPECT_GE(count({0.6f, 0.6f, 0.6f, 1}), 12);  // the ground box
  EXPECT_GE(count({0.2f, 1, 0.2f, 1}), 24);     // bike body and crate, both awake
  EXPECT_EQ(count({0.1f, 0.9f, 0.9f, 1}), 4);   // two grounded wheel rays with normals
  EXPECT_GE(count({1, 0.1f, 0.1f, 1}), 1);      // the crate's contacts
  (void)rb;
  lines.clear();
  collectDebugLines(world(), lines, {.shapes = false, .contacts = false, .wheels = true});
  // With shapes and contacts off, what remains is a ray and a normal for each of the two wheels.
  EXPECT_EQ(lines.size(), 4u);
}

}  // namespace
}  // namespace dl::test
