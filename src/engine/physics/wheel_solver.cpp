// One step of the wheels of one body: cast, spin, then the suspension and tyre impulses solved
// together. The model and its formulas are described at the top of wheel_collider.cpp; the
// numbers in the comments below refer to its sections.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/detail/body_impl.h"
#include "engine/physics/detail/ray_query.h"
#include "engine/physics/detail/wheel_impl.h"
#include "engine/physics/rigid_body.h"

namespace dl {
namespace {

constexpr float kMinSlipSpeed = 0.1f;  // m/s, floor of the slip denominators (5.)
constexpr float kStaticSpeed = 0.5f;   // m/s, sliding speed below which grip blends to peak (6.)
constexpr float kGroundCos = 0.17364818f;    // cos 80°: steeper faces are walls, not ground (1.)
constexpr float kBumpStopRate = 0.2f;        // share of a bump-stop overshoot removed per step (4.)
constexpr float kBumpStopPush = 1.0f;        // m/s, the fastest the bump stop pushes back out (4.)
constexpr float kBumpStopCos = 0.70710678f;  // cos 45°: steeper faces get no bump stop (4.)
constexpr float kMinStrutCos = 0.1f;         // cos α floor of a strut at an angle (4.)
constexpr int kPasses = 4;                   // Gauss–Seidel passes over the wheels of a body (8.)
constexpr float kTwoPi = 6.28318530718f;

// The velocity state of one body during the solve, with the predicted gravity and force of the
// step added (3.); store() takes the prediction out again.
struct SolverBody {
  btRigidBody* rb = nullptr;
  btVector3 v, w, com, predV, predW;
  btMatrix3x3 invI;
  float invMass = 0;

  void load(btRigidBody& b, float h) {
    rb = &b;
    invMass = b.getInvMass();
    invI = b.getInvInertiaTensorWorld();
    com = b.getCenterOfMassPosition();
    // A kinematic body moves only as it is told: nothing is added to its velocity.
    const bool moves = invMass > 0;
    predV = moves ? (b.getGravity() + b.getTotalForce() * invMass) * h : btVector3(0, 0, 0);
    predW = moves ? invI * b.getTotalTorque() * h : btVector3(0, 0, 0);
    v = b.getLinearVelocity() + predV;
    w = b.getAngularVelocity() + predW;
  }
  btVector3 velocityAt(const btVector3& p) const { return v + w.cross(p - com); }
  // Inverse effective mass along d at p: 1/m + (r×d)·I⁻¹(r×d).
  float denominator(const btVector3& p, const btVector3& d) const {
    btVector3 rd = (p - com).cross(d);
    return invMass + rd.dot(invI * rd);
  }
  void push(const btVector3& j, const btVector3& p) {
    v += j * invMass;
    w += invI * (p - com).cross(j);
  }
  void store() const {
    rb->setLinearVelocity(v - predV);
    rb->setAngularVelocity(w - predW);
  }
};

}  // namespace

// One wheel's contact with the ground during a step, solved together with its body's other
// wheels.
struct WheelContact {
  WheelCollider* wheel;
  btVector3 point, p, n, f, s;  // contact, force point, normal, forward, side
  float x, bump;                // compression and bump-stop overshoot, m
  float kn, kx, ky;             // inverse effective masses along n, f, s
  float gamma, beta;            // soft spring (4.)
  bool spring;
  float muX, muY;  // friction coefficients (6.)
  bool locked;
  float brakeBudget;  // N s, ground impulse a locked wheel's brake can still hold
  float r, invInertia, omega;
  float forwardSlip, sidewaysSlip;
  float lambdaN, lambdaB, lambdaX, lambdaY;
  SolverBody* ground;               // dynamic ground body, or null
  const btRigidBody* movingGround;  // kinematic ground body, or null
  Collider* collider;
};

namespace {

using Contact = WheelContact;

float budgetCoefficient(const WheelFrictionCurve& curve, float slip, float slide) {
  float mu = curve.evaluate(slip);
  float peak = std::max(curve.extremumValue, curve.asymptoteValue) * curve.stiffness;
  float grip = std::clamp(1.0f - slide / kStaticSpeed, 0.0f, 1.0f);
  return std::max(0.0f, mu + (peak - mu) * grip);
}

struct Solver {
  SolverBody& chassis;
  float h;

  btVector3 relativeVelocity(const Contact& c) const {
    btVector3 v = chassis.velocityAt(c.p);
    if (c.ground) {
      v -= c.ground->velocityAt(c.p);
    } else if (c.movingGround) {
      v -= c.movingGround->getVelocityInLocalPoint(c.p - c.movingGround->getCenterOfMassPosition());
    }
    return v;
  }
  void push(Contact& c, const btVector3& j) const {
    chassis.push(j, c.p);
    if (c.ground) c.ground->push(-j, c.p);
  }
  void pushForward(Contact& c, float delta) const {
    push(c, c.f * delta);
    if (!c.locked) c.omega -= delta * c.r * c.invInertia;  // the wheel takes the reaction (7.)
    c.lambdaX += delta;
  }

  void solve(Contact& c) const {
    if (c.spring) {  // (4.)
      float vn = relativeVelocity(c).dot(c.n);
      float d = -(vn + c.gamma * c.lambdaN - c.beta) / (c.kn + c.gamma);
      float next = std::max(0.0f, c.lambdaN + d);
      push(c, c.n * (next - c.lambdaN));
      c.lambdaN = next;
    }
    if (c.bump > 0) {
      float vn = relativeVelocity(c).dot(c.n);
      const float out = std::min(kBumpStopRate * c.bump / h, kBumpStopPush);
      float d = (out - vn) / c.kn;
      float next = std::max(0.0f, c.lambdaB + d);
      push(c, c.n * (next - c.lambdaB));
      c.lambdaB = next;
    }
    // The bump stop only keeps the strut from passing its end: the tyre's grip follows the
    // spring's load alone, so a hard landing does not buy a burst of grip (6.).
    const float load = c.lambdaN;
    float bx = c.muX * load;
    if (c.locked) bx = std::min(bx, c.brakeBudget);
    const float by = c.muY * load;
    // (7.) forward: locked wheels stop the contact, rolling ones match tyre and ground.
    float vx = relativeVelocity(c).dot(c.f);
    float dx = c.locked ? -vx / c.kx : -(vx - c.omega * c.r) / (c.kx + c.r * c.r * c.invInertia);
    pushForward(c, std::clamp(c.lambdaX + dx, -bx, bx) - c.lambdaX);
    float vy = relativeVelocity(c).dot(c.s);
    float ny = std::clamp(c.lambdaY - vy / c.ky, -by, by);
    push(c, c.s * (ny - c.lambdaY));
    c.lambdaY = ny;
    if (bx > 0 && by > 0) {  // friction ellipse
      float e = (c.lambdaX / bx) * (c.lambdaX / bx) + (c.lambdaY / by) * (c.lambdaY / by);
      if (e > 1) {
        float k = 1.0f / std::sqrt(e);
        pushForward(c, c.lambdaX * k - c.lambdaX);
        push(c, c.s * (c.lambdaY * k - c.lambdaY));
        c.lambdaY *= k;
      }
    }
  }
};

SolverBody* groundBodyFor(const btCollisionObject* o, std::vector<SolverBody>& grounds, float h) {
  const btRigidBody* g = btRigidBody::upcast(o);
  if (!g || g->getInvMass() <= 0 || g->isKinematicObject()) return nullptr;
  auto* rb = const_cast<btRigidBody*>(g);
  for (SolverBody& s : grounds)
    if (s.rb == rb) return &s;
  rb->activate(true);
  grounds.emplace_back();
  grounds.back().load(*rb, h);
  return &grounds.back();
}

// (1.) The anchor on the body, recomputed only when the wheel moved on it.
void updateAnchor(WheelCollider::Impl& wi, const WheelCollider& w, const RigidBody& rb,
                  const Vec3& com) {
  const Transform& wt = w.transform();
  const Transform& bodyT = rb.transform();
  uint64_t rel = wt.changeCount() - bodyT.changeCount();
  if (rel == wi.anchorChanges && w.center == wi.anchorCenter && com == wi.anchorCom) return;
  Quat inv = glm::inverse(bodyT.rotation());
  Vec3 local = inv * (wt.transformPoint(w.center) - bodyT.position());
  wi.anchor = phys::bt(local - com);
  wi.relBasis = btMatrix3x3(phys::bt(inv * wt.rotation()));
  wi.anchorChanges = rel;
  wi.anchorCenter = w.center;
  wi.anchorCom = com;
}

// (4.) The weight each wheel's spring carries at rest, m_s·g along the body's up axis. Two
// wheels share the body's mass by their lever arms about the centre of mass along the body's
// forward axis, m_0 = M·z_1/(z_1 − z_0); any other number of wheels shares it evenly.
void restLoads(const std::vector<WheelCollider*>& wheels, const SolverBody& chassis,
               const btVector3& up, std::vector<float>& loads) {
  loads.assign(wheels.size(), 0.0f);
  if (wheels.empty() || chassis.invMass <= 0) return;
  const float mass = 1.0f / chassis.invMass;
  const float weight = std::max(0.0f, -chassis.rb->getGravity().dot(up)) * mass;
  if (wheels.size() == 2) {
    const float z0 = wheels[0]->impl()->anchor.z(), z1 = wheels[1]->impl()->anchor.z();
    if (std::abs(z1 - z0) > 1e-3f) {
      const float share0 = std::clamp(z1 / (z1 - z0), 0.0f, 1.0f);
      loads[0] = weight * share0;
      loads[1] = weight * (1.0f - share0);
      return;
    }
  }
  std::fill(loads.begin(), loads.end(), weight / static_cast<float>(wheels.size()));
}

// (2.) Motor, spin damping and brake on the wheel's spin before it meets the ground. A held
// (kinematic) body's wheels take no motor torque: they cannot drive it, so they must not wind up.
struct Spin {
  float omega;
  bool locked = false;
  float brakeBudget = 0;  // N s
};
Spin spinBeforeContact(const WheelCollider& w, float omega, float invInertia, float r, float h,
                       bool dynamic, float lastLoad) {
  Spin s{omega};
  if (dynamic) s.omega += h * w.motorTorque * invInertia;
  s.omega /= 1.0f + h * std::max(w.wheelDampingRate, 0.0f) * invInertia;
  // Rolling resistance: a small brake on the spin in proportion to the load, never past a stop.
  const float rolling = std::max(w.rollingResistance, 0.0f) * lastLoad * r * h * invInertia;
  s.omega = s.omega > 0 ? std::max(0.0f, s.omega - rolling) : std::min(0.0f, s.omega + rolling);
  const float brake = std::max(w.brakeTorque, 0.0f) * h;  // N m s
  if (brake <= 0) return s;
  const float spin = std::abs(s.omega) / invInertia;
  if (brake >= spin) {
    s.locked = true;
    s.brakeBudget = (brake - spin) / r;
    s.omega = 0;
  } else {
    s.omega -= std::copysign(brake * invInertia, s.omega);
  }
  return s;
}

// (1.) The contact's geometry: compression, force point and the tyre's directions.
void placeContact(Contact& c, const WheelCollider& w, const phys::RayResult& hit,
                  const btMatrix3x3& wheelBasis, const btVector3& up, float travel,
                  float headroom) {
  c.collider = hit.collider;
  const float reach = travel + c.r - (hit.fraction * (headroom + travel + c.r) - headroom);
  c.x = std::clamp(reach, 0.0f, travel);
  // The bump stop holds the strut off ground it can stand on; against a steep face (a kerb, a
  // bale, a wall) it would climb it, so there the body's own collider meets the obstacle.
  c.bump = hit.normal.dot(up) >= kBumpStopCos ? std::max(0.0f, reach - travel) : 0.0f;
  c.point = hit.point;
  c.n = hit.normal;
  c.p = hit.point + up * w.forceAppPointDistance;
  // The steered wheel forward, in the ground plane.
  const float steer = glm::radians(w.steerAngle);
  btVector3 f0 = wheelBasis * btVector3(std::sin(steer), 0, std::cos(steer));
  btVector3 f = f0 - c.n * f0.dot(c.n);
  if (f.length2() < 1e-8f)
    f = (wheelBasis * btVector3(std::cos(steer), 0, -std::sin(steer))).cross(c.n);
  c.f = f.normalized();
  c.s = c.n.cross(c.f);
}

// (4.) The soft spring about the target position.
void setUpSuspension(Contact& c, const WheelCollider& w, const btVector3& up, float restLoad,
                     float travel, float h) {
  const float cosA = std::max(c.n.dot(up), kMinStrutCos);
  const float k = std::max(w.suspensionSpring.spring, 0.0f) / cosA;
  const float damper = std::max(w.suspensionSpring.damper, 0.0f) / cosA;
  const float target = std::clamp(w.suspensionSpring.targetPosition, 0.0f, 1.0f) * travel;
  c.spring = damper + h * k > 0;
  if (c.spring) {
    c.gamma = 1.0f / (h * (damper + h * k));
    c.beta = h * c.gamma * (restLoad / cosA + k * (c.x - target));
  }
}

// (5.) and (6.) Slips and friction coefficients, from the velocity before any impulse.
void setUpTyre(Contact& c, const WheelCollider& w, const Solver& solver) {
  const btVector3 v = solver.relativeVelocity(c);
  const float vx = v.dot(c.f), vy = v.dot(c.s), tyre = c.omega * c.r;
  c.forwardSlip = (vx - tyre) / std::max({std::abs(vx), std::abs(tyre), kMinSlipSpeed});
  c.sidewaysSlip = std::atan2(vy, std::max(std::abs(vx), kMinSlipSpeed));
  c.muX = budgetCoefficient(w.forwardFriction, c.forwardSlip,
                            c.locked ? std::abs(vx) : std::abs(vx - tyre));
  c.muY = budgetCoefficient(w.sidewaysFriction, c.sidewaysSlip, std::abs(vy));
}

// (8.) Warm start with last step's impulses, inside this step's budgets.
void warmStart(Contact& c, const WheelCollider::Impl& wi, const Solver& solver) {
  c.lambdaN = wi.lambdaN;
  float bx = c.muX * c.lambdaN;
  if (c.locked) bx = std::min(bx, c.brakeBudget);
  const float by = c.muY * c.lambdaN;
  solver.push(c, c.n * c.lambdaN);
  solver.pushForward(c, std::clamp(wi.lambdaX, -bx, bx));
  c.lambdaY = std::clamp(wi.lambdaY, -by, by);
  solver.push(c, c.s * c.lambdaY);
}

// What every wheel of one body shares during a step.
struct BodyStep {
  btCollisionWorld& world;
  phys::RayQuery query;
  const btTransform& frame;
  btVector3 up;
  const SolverBody& chassis;
  const Solver& solver;
  std::vector<SolverBody>& grounds;
  float h;
  bool dynamic;
};

// (1.) to (7.) for one wheel: its ray, and if it meets ground, the contact set up for the
// solve. `spin` is the wheel's spin before the contact.
bool touchGround(WheelCollider& w, const Spin& spin, float r, float invInertia, float restLoad,
                 const BodyStep& s, Contact& c) {
  WheelCollider::Impl& wi = *w.impl();
  const float travel = std::max(w.suspensionDistance, 0.0f);
  // The ray starts a wheel radius above the anchor: at speed a step onto a steep ramp can carry
  // the anchor past the ramp's face, and a ray starting inside the ramp would miss it (the wheel
  // would drop through and the body hit the ramp). Ground met above the anchor is all bump stop.
  const float headroom = r;
  const btVector3 from = s.frame * wi.anchor + s.up * headroom;
  const btVector3 to = from - s.up * (headroom + travel + r);
  wi.rayFrom = from;
  wi.rayTo = to;
  phys::RayResult hit = phys::castRay(s.world, from, to, s.query);
  if (!hit.hit || hit.normal.dot(s.up) < kGroundCos) return false;
  c = {};
  c.wheel = &w;
  c.r = r;
  c.invInertia = invInertia;
  c.omega = spin.omega;
  c.locked = spin.locked;
  c.brakeBudget = spin.brakeBudget;
  placeContact(c, w, hit, s.frame.getBasis() * wi.relBasis, s.up, travel, headroom);
  c.ground = s.dynamic ? groundBodyFor(hit.object, s.grounds, s.h) : nullptr;
  const btRigidBody* g = btRigidBody::upcast(hit.object);
  c.movingGround = g && g->isKinematicObject() ? g : nullptr;
  auto denominator = [&](const btVector3& d) {
    return s.chassis.denominator(c.p, d) + (c.ground ? c.ground->denominator(c.p, d) : 0.0f);
  };
  c.kn = std::max(denominator(c.n), 1e-9f);
  c.kx = std::max(denominator(c.f), 1e-9f);
  c.ky = std::max(denominator(c.s), 1e-9f);
  setUpSuspension(c, w, s.up, restLoad, travel, s.h);
  setUpTyre(c, w, s.solver);
  if (s.dynamic && wi.hadContact) warmStart(c, wi, s.solver);
  // A held body's wheels roll with it over the ground (not at all while it stands still).
  if (!s.dynamic && !c.locked) c.omega = s.solver.relativeVelocity(c).dot(c.f) / r;
  return true;
}

}  // namespace

void WheelCollider::Impl::solve(btCollisionWorld& world, unsigned layerMask, RigidBody& rb,
                                const std::vector<WheelCollider*>& wheels, float h) {
  RigidBody::Impl& b = *rb.impl();
  btRigidBody& body = *b.body;
  const bool dynamic = !rb.isKinematic();
  const btTransform& frame = body.getWorldTransform();

  SolverBody chassis;
  chassis.load(body, h);
  static thread_local std::vector<Contact> contacts;
  static thread_local std::vector<SolverBody> grounds;
  static thread_local std::vector<float> loads;
  contacts.clear();
  grounds.clear();
  grounds.reserve(wheels.size());  // Contact keeps pointers into it
  for (WheelCollider* w : wheels)
    updateAnchor(*w->impl_, *w, rb, b.com);
  const btVector3 up = frame.getBasis().getColumn(1);
  restLoads(wheels, chassis, up, loads);
  const Solver solver{chassis, h};
  const BodyStep step{world,  {layerMask, false, &body}, frame, up, chassis, solver, grounds, h,
                      dynamic};

  for (size_t i = 0; i < wheels.size(); ++i) {
    WheelCollider& w = *wheels[i];
    const float r = std::max(w.radius, 1e-3f);
    const float invInertia = 1.0f / std::max(0.5f * std::max(w.mass, 1e-3f) * r * r, 1e-6f);
    const float lastLoad = w.impl_->hadContact ? w.impl_->lambdaN / h : 0.0f;
    const Spin spin = spinBeforeContact(w, w.angularVelocity_, invInertia, r, h, dynamic, lastLoad);
    Contact c;
    if (touchGround(w, spin, r, invInertia, loads[i], step, c)) {
      contacts.push_back(c);
    } else {
      w.angularVelocity_ = spin.omega;
      clearContact(w);
    }
  }

  if (dynamic && !contacts.empty()) {
    for (int pass = 0; pass < kPasses; ++pass)
      for (Contact& c : contacts)
        solver.solve(c);
    chassis.store();
    for (const SolverBody& g : grounds)
      g.store();
  }
  for (const Contact& c : contacts)
    keepContact(c, h, dynamic);
  for (WheelCollider* w : wheels) {  // (9.)
    w->rpm_ = w->angularVelocity_ * 60.0f / kTwoPi;
    w->spinAngle_ = std::fmod(w->spinAngle_ + glm::degrees(w->angularVelocity_ * h), 360.0f);
  }
}

// The solved contact becomes the wheel's state: its spin, ground hit and the impulses that
// warm-start the next step.
void WheelCollider::Impl::keepContact(const WheelContact& c, float h, bool dynamic) {
  WheelCollider& w = *c.wheel;
  Impl& wi = *w.impl_;
  w.angularVelocity_ = c.omega;
  w.grounded_ = true;
  w.compression_ = c.x;
  w.hit_.point = phys::gl(c.point);
  w.hit_.normal = phys::gl(c.n);
  w.hit_.forwardDir = phys::gl(c.f);
  w.hit_.sidewaysDir = phys::gl(c.s);
  w.hit_.force = (c.lambdaN + c.lambdaB) / h;
  w.hit_.forwardSlip = c.forwardSlip;
  w.hit_.sidewaysSlip = c.sidewaysSlip;
  w.hit_.collider = c.collider;
  wi.lambdaN = c.lambdaN;
  wi.lambdaX = c.lambdaX;
  wi.lambdaY = c.lambdaY;
  wi.hadContact = dynamic;
}

}  // namespace dl
