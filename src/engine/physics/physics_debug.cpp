/*
 * Draws the physics world as coloured lines by lending Bullet a temporary drawer that appends
 * segments to the caller's vector. Outlines come from Bullet's own shape drawing, while contacts
 * and wheel rays are read from stored manifolds and each wheel's last cast, so nothing is cast or
 * solved again. The previous drawer is put back at the end, because the collector lives on the
 * stack.
 */
#include "engine/physics/physics_debug.h"

#include "engine/physics/detail/body_impl.h"
#include "engine/physics/detail/wheel_impl.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/wheel_collider.h"

namespace dl {
namespace {

constexpr float kContactLength = 0.2f;  // m, drawn length of a contact normal

struct LineCollector : btIDebugDraw {
  std::vector<DebugLine>& out;
  int mode = DBG_DrawWireframe;
  explicit LineCollector(std::vector<DebugLine>& o) : out(o) {}
  void drawLine(const btVector3& from, const btVector3& to, const btVector3& c) override {
    out.push_back({phys::gl(from), phys::gl(to), Color{c.x(), c.y(), c.z(), 1}});
  }
  void drawContactPoint(const btVector3& p, const btVector3& n, btScalar, int,
                        const btVector3& c) override {
    drawLine(p, p + n * kContactLength, c);
  }
  void reportErrorWarning(const char*) override {}
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int m) override { mode = m; }
  int getDebugMode() const override { return mode; }
};

// The order of the tests matters: a trigger stays yellow whatever its Bullet flags, and the sleep
// test is reached by dynamic objects alone.
btVector3 colorOf(const btCollisionObject& o) {
  const phys::ObjectInfo* info = phys::infoOf(&o);
  if (info && info->kind == phys::Kind::Trigger) return {1, 0.9f, 0.1f};
  if (o.isStaticObject() && !o.isKinematicObject()) return {0.6f, 0.6f, 0.6f};
  if (o.isKinematicObject()) return {0.2f, 0.4f, 1};
  if (!o.isActive()) return {0.1f, 0.45f, 0.1f};
  return {0.2f, 1, 0.2f};
}

}  // namespace

void collectDebugLines(PhysicsWorld& physics, std::vector<DebugLine>& out,
                       const PhysicsDebugOptions& options) {
  PhysicsWorld::Impl& w = physics.impl();
  LineCollector lines(out);
  btIDebugDraw* previous = w.world.getDebugDrawer();
  w.world.setDebugDrawer(&lines);
  if (options.shapes) {
    const btCollisionObjectArray& objects = w.world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      const btCollisionObject& o = *objects[i];
      w.world.debugDrawObject(o.getWorldTransform(), o.getCollisionShape(), colorOf(o));
    }
  }
  if (options.contacts) {
    const int n = w.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      const btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
      for (int j = 0; j < m->getNumContacts(); ++j) {
        const btManifoldPoint& p = m->getContactPoint(j);
        // Bullet's contact normal points from B towards A, so the line starts on B's surface and
        // runs to A's side.
        lines.drawContactPoint(p.getPositionWorldOnB(), p.m_normalWorldOnB, p.getDistance(), 0,
                               btVector3(1, 0.1f, 0.1f));
      }
    }
  }
  if (options.wheels) {
    for (WheelCollider* wheel : w.wheels) {
      const WheelCollider::Impl& wi = *wheel->impl();
      WheelHit hit;
      // On the ground the ray is cut at the hit point and the normal is added there; in the air
      // the whole cast is shown.
      if (wheel->getGroundHit(hit)) {
        btVector3 p = phys::bt(hit.point);
        lines.drawLine(wi.rayFrom, p, btVector3(0.1f, 0.9f, 0.9f));
        lines.drawLine(p, p + phys::bt(hit.normal) * kContactLength, btVector3(0.1f, 0.9f, 0.9f));
      } else {
        lines.drawLine(wi.rayFrom, wi.rayTo, btVector3(1, 0.55f, 0.1f));
      }
    }
  }
  // Without this Bullet would keep a pointer to a collector that dies on return.
  w.world.setDebugDrawer(previous);
}

}  // namespace dl
