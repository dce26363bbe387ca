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
constexpr float kGroundCos = 0.17364818f;  // cos 80°: steeper faces are walls, not ground (1.)
constexpr float kBumpStopRate = 0.2f;      // share of a bump-stop overshoot removed per step (4.)
constexpr float kMinStrutCos = 0.1f;       // cos α floor of a strut at an angle (4.)
constexpr int kPasses = 4;                 // Gauss–Seidel passes over the wheels of a body (8.)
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
    predV = (b.getGravity() + b.getTotalForce() * invMass) * h;
    predW = invI * b.getTotalTorque() * h;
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

struct Contact {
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
      float d = (kBumpStopRate * c.bump / h - vn) / c.kn;
      float next = std::max(0.0f, c.lambdaB + d);
      push(c, c.n * (next - c.lambdaB));
      c.lambdaB = next;
    }
    const float load = c.lambdaN + c.lambdaB;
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

}  // namespace

void WheelCollider::Impl::solve(btCollisionWorld& world, unsigned layerMask, RigidBody& rb,
                                const std::vector<WheelCollider*>& wheels, float h) {
  RigidBody::Impl& b = *rb.impl();
  btRigidBody& body = *b.body;
  const bool dynamic = !rb.isKinematic();
  const btTransform& frame = body.getWorldTransform();
  const btMatrix3x3& basis = frame.getBasis();
  const btVector3 up = basis.getColumn(1);
  const phys::RayQuery query{layerMask, false, &body};

  SolverBody chassis;
  chassis.load(body, h);
  static thread_local std::vector<Contact> contacts;
  static thread_local std::vector<SolverBody> grounds;
  contacts.clear();
  grounds.clear();
  grounds.reserve(wheels.size());  // Contact keeps pointers into it

  for (WheelCollider* w : wheels) {
    Impl& wi = *w->impl_;
    // The anchor on the body, recomputed only when the wheel moved on it.
    const Transform& wt = w->transform();
    const Transform& bodyT = rb.transform();
    uint64_t rel = wt.changeCount() - bodyT.changeCount();
    if (rel != wi.anchorChanges || w->center != wi.anchorCenter || b.com != wi.anchorCom) {
      Quat inv = glm::inverse(bodyT.rotation());
      Vec3 local = inv * (wt.transformPoint(w->center) - bodyT.position());
      wi.anchor = phys::bt(local - b.com);
      wi.relBasis = btMatrix3x3(phys::bt(inv * wt.rotation()));
      wi.anchorChanges = rel;
      wi.anchorCenter = w->center;
      wi.anchorCom = b.com;
    }
    const float r = std::max(w->radius, 1e-3f);
    const float travel = std::max(w->suspensionDistance, 0.0f);
    const float invInertia = 1.0f / std::max(0.5f * std::max(w->mass, 1e-3f) * r * r, 1e-6f);

    // (2.) motor, spin damping, brake.
    float omega = w->angularVelocity_ + h * w->motorTorque * invInertia;
    omega /= 1.0f + h * std::max(w->wheelDampingRate, 0.0f) * invInertia;
    const float brake = std::max(w->brakeTorque, 0.0f) * h;  // N m s
    bool locked = false;
    float brakeBudget = 0;
    if (brake > 0) {
      float spin = std::abs(omega) / invInertia;
      if (brake >= spin) {
        locked = true;
        brakeBudget = (brake - spin) / r;
        omega = 0;
      } else {
        omega -= std::copysign(brake * invInertia, omega);
      }
    }

    // (1.) cast.
    const btVector3 from = frame * wi.anchor;
    const btVector3 to = from - up * (travel + r);
    wi.rayFrom = from;
    wi.rayTo = to;
    phys::RayResult hit = phys::castRay(world, from, to, query);
    if (!hit.hit || hit.normal.dot(up) < kGroundCos) {
      w->angularVelocity_ = omega;
      clearContact(*w);
      continue;
    }
    Contact c{};
    c.wheel = w;
    c.r = r;
    c.invInertia = invInertia;
    c.omega = omega;
    c.locked = locked;
    c.brakeBudget = brakeBudget;
    c.collider = hit.collider;
    const float reach = travel + r - hit.fraction * (travel + r);
    c.x = std::clamp(reach, 0.0f, travel);
    c.bump = std::max(0.0f, reach - travel);
    c.point = hit.point;
    c.n = hit.normal;
    c.p = hit.point + up * w->forceAppPointDistance;
    // Tyre directions: the steered wheel forward, in the ground plane.
    const float steer = glm::radians(w->steerAngle);
    const btMatrix3x3 wheelBasis = basis * wi.relBasis;
    btVector3 f0 = wheelBasis * btVector3(std::sin(steer), 0, std::cos(steer));
    btVector3 f = f0 - c.n * f0.dot(c.n);
    if (f.length2() < 1e-8f)
      f = (wheelBasis * btVector3(std::cos(steer), 0, -std::sin(steer))).cross(c.n);
    c.f = f.normalized();
    c.s = c.n.cross(c.f);
    c.ground = dynamic ? groundBodyFor(hit.object, grounds, h) : nullptr;
    const btRigidBody* g = btRigidBody::upcast(hit.object);
    c.movingGround = g && g->isKinematicObject() ? g : nullptr;
    auto denominator = [&](const btVector3& d) {
      return chassis.denominator(c.p, d) + (c.ground ? c.ground->denominator(c.p, d) : 0.0f);
    };
    c.kn = std::max(denominator(c.n), 1e-9f);
    c.kx = std::max(denominator(c.f), 1e-9f);
    c.ky = std::max(denominator(c.s), 1e-9f);
    // (4.) soft spring.
    const float cosA = std::max(c.n.dot(up), kMinStrutCos);
    const float k = std::max(w->suspensionSpring.spring, 0.0f) / cosA;
    const float damper = std::max(w->suspensionSpring.damper, 0.0f) / cosA;
    c.spring = damper + h * k > 0;
    if (c.spring) {
      c.gamma = 1.0f / (h * (damper + h * k));
      c.beta = h * k * c.gamma * c.x;
    }
    // (5.) slips and (6.) budgets, from the predicted velocity before any impulse.
    Solver solver{chassis, h};
    const btVector3 v = solver.relativeVelocity(c);
    const float vx = v.dot(c.f), vy = v.dot(c.s), tyre = omega * r;
    c.forwardSlip = (vx - tyre) / std::max({std::abs(vx), std::abs(tyre), kMinSlipSpeed});
    c.sidewaysSlip = std::atan2(vy, std::max(std::abs(vx), kMinSlipSpeed));
    c.muX = budgetCoefficient(w->forwardFriction, c.forwardSlip,
                              locked ? std::abs(vx) : std::abs(vx - tyre));
    c.muY = budgetCoefficient(w->sidewaysFriction, c.sidewaysSlip, std::abs(vy));
    // (8.) warm start with last step's impulses, inside this step's budgets.
    if (dynamic && wi.hadContact) {
      c.lambdaN = wi.lambdaN;
      float bx = c.muX * c.lambdaN;
      if (locked) bx = std::min(bx, brakeBudget);
      const float by = c.muY * c.lambdaN;
      solver.push(c, c.n * c.lambdaN);
      solver.pushForward(c, std::clamp(wi.lambdaX, -bx, bx));
      c.lambdaY = std::clamp(wi.lambdaY, -by, by);
      solver.push(c, c.s * c.lambdaY);
    }
    contacts.push_back(c);
  }

  if (dynamic && !contacts.empty()) {
    Solver solver{chassis, h};
    for (int pass = 0; pass < kPasses; ++pass)
      for (Contact& c : contacts)
        solver.solve(c);
    chassis.store();
    for (const SolverBody& g : grounds)
      g.store();
  }

  for (const Contact& c : contacts) {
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
  for (WheelCollider* w : wheels) {  // (9.)
    w->rpm_ = w->angularVelocity_ * 60.0f / kTwoPi;
    w->spinAngle_ = std::fmod(w->spinAngle_ + glm::degrees(w->angularVelocity_ * h), 360.0f);
  }
}

}  // namespace dl
