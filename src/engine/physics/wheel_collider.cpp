// The wheel model
// ===============
// A ray-cast suspension with a spinning tyre, on the nearest rigid body up the hierarchy. Each
// fixed step (h = 0.02 s) the world solves all wheels of one body together, before Bullet steps,
// as impulses on the body's velocity (wheel_solver.cpp). Symbols: u the body's up axis, n the
// ground normal, f and s the tyre's forward and side directions in the ground plane, r the
// radius, D the suspension distance, k the spring, c the damper, I = m·r²/2 the wheel's spin
// inertia (a solid disc of the wheel's mass), ω its spin (rad/s, > 0 rolling forward).
//
// 1. Cast. A ray along −u from r above the anchor A (the wheel object's position plus
//    `center`) to D + r below it (the head start keeps a wheel that a fast step carried into a
//    ramp's face from missing the ramp). A hit at distance d gives the compression x = clamp(D + r
//    − d, 0, D); past full compression the excess e = r − d feeds a bump stop. Triggers, the body
//    itself, layers the body does not collide with and faces steeper than 80° to u are not ground.
//    Forces act at P = contact point + u·forceAppPointDistance.
//
// 2. Spin before contact. ω += h·T_motor/I, then spin damping ω /= (1 + h·wheelDampingRate/I)
//    (implicit, stable for any rate). The brake can take at most ΔL = T_brake·h of spin momentum
//    in a step: if ΔL ≥ |ω|·I the wheel locks (ω = 0) and the rest, (ΔL − |ω|·I)/r, is the most
//    the locked tyre may push on the ground; otherwise ω −= sign(ω)·ΔL/I. A brake therefore
//    never reverses the spin. Rolling resistance, a torque C_rr·N·r against the spin with N the
//    tyre's load of the last step, acts the same way (it slows the wheel, never reverses it), so
//    a wheel in the air (N = 0) keeps turning. On a kinematic (held) body the motor adds nothing,
//    and a wheel on the ground rolls with the body, ω = v_x/r: a held bike does not wind its wheel
//    up.
//
// 3. Predicted velocities. The solve works on the velocities that include what Bullet adds later
//    in the same step, v' = v + h·(g + F/m) and w' = w + h·I_body⁻¹·τ. Cancelling only the
//    current velocity would let gravity creep in at g·sinθ·h per step on a slope.
//
// 4. Suspension: a preloaded spring about the target position with a damper,
//        F = F_0 + k·(x − x_t) + c·ẋ,   F ≥ 0 (it never pulls),   x_t = targetPosition·D,
//    F_0 = m_s·g·(−ĝ·u) being the wheel's share of the body's weight. Two wheels share the mass
//    M by their lever arms about the centre of mass along the body's forward axis,
//    m_0 = M·z_1/(z_1 − z_0) (any other number of wheels shares it evenly), so a body at rest
//    sits at x = x_t whatever its mass, and k only sets the stiffness about that point. At 50 Hz
//    an explicit stiff spring on a light body diverges, so it is solved implicitly (backward
//    Euler), as a soft constraint on the normal velocity v_n (> 0 apart) at P (after E. Catto,
//    "Soft Constraints", GDC 2011):
//        γ = 1 / (h·(c' + h·k')),   β = h·γ·(F_0/cos α + k'·(x − x_t)),
//        Δλ = −(v_n + γ·λ − β) / (K_n + γ),   accumulated λ ≥ 0,
//    with K_n the inverse effective mass along n at P (body plus a dynamic ground body) and k', c'
//    the spring and damper over cos α = max(n·u, 0.1) for a strut at an angle to the ground. At
//    rest (v_n = 0) this leaves λ = h·(F_0 + k·(x − x_t)): the plain preloaded spring.
//    Past full compression a bump stop takes the overshoot e: an inelastic stop (it cancels the
//    compression speed, v_n ≥ 0, so nothing rebounds) that pushes the strut back out at
//    min(0.2·e/h, 1 m/s), λ_b ≥ 0, and only on faces within 45° of u: a wheel ray that meets a
//    kerb, a bale or a wall leaves the obstacle to the body's collider instead of climbing it. The
//    tyre load is the spring's, N = λ/h; WheelHit::force reports the whole contact force (λ +
//    λ_b)/h.
//
// 5. Slips, from the predicted contact velocity before any impulse, v_x = v·f and v_y = v·s:
//        forwardSlip  = (v_x − ω·r) / max(|v_x|, |ω·r|, v_min)    (braking > 0)
//        sidewaysSlip = atan2(v_y, max(|v_x|, v_min))             (radians, sliding right > 0)
//    with v_min = 0.1 m/s so that the ratios stay finite at a stop.
//
// 6. Friction budget. μ = curve(|slip|) (WheelFrictionCurve::evaluate, times stiffness). A slip
//    ratio says little while the tyre barely slides, so below a sliding speed v_static = 0.5 m/s
//    the coefficient blends to the curve's peak, like static friction:
//        μ_eff = lerp(curve(|slip|), peak, clamp(1 − v_slide/v_static, 0, 1)),
//    v_slide being |v_x − ω·r| forward (|v_x| when locked) and |v_y| sideways. The impulse budget
//    is B = μ_eff·λ, the spring's impulse only: the bump stop's impulse is not grip, or a skewed,
//    hard landing would wrench the bike round (yaw rates of 40 rad/s were seen). The impulses
//    below only ever cancel velocity, so a large budget at rest cannot overshoot: the tyre holds
//    still instead of jittering.
//
// 7. Tyre impulses along f and s at P:
//        rolling:  tyre and ground are driven to the same speed with the wheel's inertia on one
//                  side, Δλ_x = −(v_x − ω·r)/(K_x + r²/I), and the wheel takes the reaction,
//                  ω −= Δλ_x·r/I;
//        locked:   Δλ_x = −v_x/K_x, the budget also capped by the brake's rest (2.);
//        sideways: Δλ_y = −v_y/K_y.
//    Each accumulated impulse is clamped to ±B, then both together to the friction ellipse
//    (λ_x/B_x)² + (λ_y/B_y)² ≤ 1, so braking hard costs side grip.
//
// 8. Solve. Steps 4 and 7 run as Gauss–Seidel passes over all wheels of the body (the wheels see
//    each other through the body's pitch), warm-started with the previous step's impulses, so a
//    steady state is the exact solution of all constraints together: a body at rest sits at
//    x = x_t and does not creep. A dynamic ground body takes the opposite impulses.
//
// 9. Output. rpm = ω·60/(2π); the spin angle advances by ω·h; the ground hit keeps the contact
//    point, normal, collider, directions, load and slips. A wheel on a kinematic body only casts.
#include "engine/physics/wheel_collider.h"
#include "engine/core/game_object.h"

#include "engine/math/rotation.h"
#include "engine/physics/detail/wheel_impl.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace dl {

WheelCollider::WheelCollider() = default;

WheelCollider::~WheelCollider() {
  if (impl_ && impl_->world) impl_->world->impl().removeWheel(*this);
  delete impl_;
}

void WheelCollider::onEnable() {
  if (!impl_) impl_ = new Impl;
  PhysicsWorld& world = system<PhysicsWorld>();
  impl_->world = &world;
  world.impl().addWheel(*this);
}

void WheelCollider::onDisable() {
  if (impl_ && impl_->world) {
    impl_->world->impl().removeWheel(*this);
    impl_->world = nullptr;
    Impl::clearContact(*this);
  }
}

void WheelCollider::Impl::clearContact(WheelCollider& w) {
  w.grounded_ = false;
  w.compression_ = 0;
  w.hit_ = WheelHit{};
  if (w.impl_) {
    w.impl_->hadContact = false;
    w.impl_->lambdaN = w.impl_->lambdaX = w.impl_->lambdaY = 0;
  }
}

void WheelCollider::Impl::forgetGround(WheelCollider& w, const Collider& c) {
  if (w.hit_.collider == &c) clearContact(w);
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
  const Transform& t = transform();
  RigidBody* rb = attachedRigidbody();
  Vec3 up = rb ? rb->transform().up() : t.up();
  position = t.transformPoint(center) - up * (suspensionDistance - compression_);
  rotation = t.rotation() * AngleAxis(steerAngle, kVecUp) * AngleAxis(spinAngle_, kVecRight);
}

RigidBody* WheelCollider::attachedRigidbody() const {
  if (impl_ && impl_->body) return impl_->body;
  return gameObject().getComponentInParent<RigidBody>();
}

void WheelCollider::simulate(float dt) {
  if (!impl_ || !impl_->world) return;
  PhysicsWorld::Impl& w = impl_->world->impl();
  w.groupWheels();
  if (!impl_->body) return;
  unsigned layers = w.layerMasks[impl_->body->gameObject().layer() & 31];
  Impl::solve(w.world, layers, *impl_->body, {this}, dt);
}

}  // namespace dl
