/*
 * Builds the rider as one tree of bones that serves both the animator and the ragdoll, and ties
 * him to the bike. buildRider() first settles the layer collisions, then has RiderMaker create the
 * bones from the hips outward, each with its meshes and, except for hands and feet, a body and a
 * collider. Only when every bone stands does animator() take them over. Last come the grip, peg
 * and event points and the crash sound that BikeAnimation uses.
 */
#include "game/scenes/rider_builder.h"

#include <array>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh.h"
#include "engine/render/primitives.h"
#include "game/bike/bike_animation.h"
#include "game/bike/bike_control.h"
#include "game/scenes/bike_sounds.h"
#include "game/scenes/rider_looks.h"
#include "game/scenes/rider_states.h"

namespace game {

namespace {

// Body measures, m: a rider about 1.8 m tall in his helmet.
constexpr float kSpineUp = 0.10f;        // hips to the base of the spine
constexpr float kTorso = 0.52f;          // spine base to the neck
constexpr float kShoulderWidth = 0.22f;  // from the middle, each side
// Each limb length sets the limb's mesh and collider and also the offset of the next bone, so
// changing one moves the elbow, wrist, knee or ankle along with it.
constexpr float kUpperArm = 0.31f;
constexpr float kForeArm = 0.29f;
constexpr float kHipWidth = 0.10f;
constexpr float kThigh = 0.45f;
constexpr float kShin = 0.43f;

// Makes a new material on each call, so recolouring one part leaves the others alone.
dl::MaterialPtr paint(const std::string& name, const dl::Color& color) {
  auto m = std::make_shared<dl::Material>();
  m->name = name;
  m->color = color;
  return m;
}

// Holds references to the engine and the build and plain pointers to the bones, so it must not
// outlive them; buildRider() uses it as a local. Call skeleton() before animator(), which
// dereferences every slot of bones_.
class RiderMaker {
 public:
  RiderMaker(dl::Engine& e, const RiderBuild& b) : e_(e), build_(b), look_(riderLook(b.look)) {
    // A suit passed in is shared, not copied, so a later change to that material shows on all the
    // suit's limbs; without one the look's suit colour is used.
    suit_ = b.suit ? b.suit : paint("RiderSuit", look_.suit);
    helmet_ = paint("RiderHelmet", look_.helmet);
    visor_ = paint("RiderVisor", look_.visor);
    gloves_ = paint("RiderGloves", look_.gloves);
    boots_ = paint("RiderBoots", look_.boots);
  }

  dl::GameObject& bone(RiderBone id, const std::string& name, dl::GameObject& parent,
                       const dl::Vec3& at) {
    dl::GameObject& o = e_.createObject(name, &parent.transform());
    o.transform().setLocalPosition(at);
    // This layer keeps the rider out of collisions with the bike, out of BikeAnimation's probe
    // mask and out of the follow camera's line of sight.
    o.setLayer(kRagdollLayer);
    bones_[id] = &o;
    return o;
  }

  // A rigid limb mesh on a bone (its own child, so the bone's pose stays the animator's).
  void limb(dl::GameObject& bone, dl::MeshPtr mesh, const dl::MaterialPtr& m, const dl::Vec3& at,
            const dl::Quat& rotation = {1, 0, 0, 0}) {
    // A bone with several meshes gets children of the same name: the head has three called
    // HeadMesh, so a search by name cannot tell them apart.
    dl::GameObject& o = e_.createObject(bone.name() + "Mesh", &bone.transform());
    o.transform().setLocalPosition(at);
    o.transform().setLocalRotation(rotation);
    o.setLayer(kRagdollLayer);
    auto& r = o.addComponent<dl::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material = m;
  }

  // The bone's ragdoll body, its mass centred on its collider.
  dl::RigidBody& body(dl::GameObject& bone, float kg, const dl::Vec3& centre) {
    auto& rb = bone.addComponent<dl::RigidBody>();
    rb.setMass(kg);
    rb.setCenterOfMass(centre);
    // Kinematic, and with the colliders switched off by the callers, the bodies follow the
    // animated pose while he is seated instead of falling under gravity.
    rb.setKinematic(true);
    rb.setAngularDrag(0.5f);
    return rb;
  }
  void capsule(dl::GameObject& bone, float radius, float length, float kg) {
    auto& c = bone.addComponent<dl::CapsuleCollider>();
    c.radius = radius;
    // Height counts both round caps. The upper arm, 0.31 long with radius 0.055, gets 0.42,
    // reaching 0.055 past the joint at each end. Limb bones hang down their local -Y, hence the
    // negative centre.
    c.height = length + 2 * radius;
    c.center = {0.0f, -length * 0.5f, 0.0f};
    c.setEnabled(false);
    body(bone, kg, c.center);
  }
  // Joins a bone to its parent's body, as hinge() does. The parent must already be in bones_ with
  // its body added, and the bone's own body comes first too, which is why every caller adds the
  // shape before the joint. The axis runs along the bone, up for spine and head and down for
  // limbs, so twist turns about its length.
  void ball(dl::GameObject& bone, RiderBone parent, const dl::Vec3& axis, float swing,
            float twist) {
    auto& j = bone.addComponent<dl::BallJoint>();
    j.connectedBody = bones_[parent]->getComponent<dl::RigidBody>();
    j.axis = axis;
    j.swingLimit = swing;
    j.twistLimit = twist;
  }
  void hinge(dl::GameObject& bone, RiderBone parent, float lower, float upper) {
    auto& j = bone.addComponent<dl::HingeJoint>();
    j.connectedBody = bones_[parent]->getComponent<dl::RigidBody>();
    j.axis = {1.0f, 0.0f, 0.0f};
    j.lowerLimit = lower;
    j.upperLimit = upper;
  }

  // Side is -1 for left and 1 for right and only mirrors x: the left shoulder sits at x -0.22 and
  // 0.48 above the spine's base.
  void arm(dl::GameObject& spine, float side, RiderBone upper, RiderBone fore, RiderBone hand,
           const char* suffix) {
    dl::GameObject& u = bone(upper, std::string("UpperArm") + suffix, spine,
                             {side * kShoulderWidth, kTorso - 0.04f, 0.0f});
    limb(u, dl::makeCapsule(0.055f, kUpperArm + 0.08f, 10, 4), suit_, {0, -kUpperArm * 0.5f, 0});
    capsule(u, 0.055f, kUpperArm, 2.5f);
    ball(u, kSpine, {0, -1, 0}, 85, 45);
    dl::GameObject& f = bone(fore, std::string("ForeArm") + suffix, u, {0, -kUpperArm, 0});
    limb(f, dl::makeCapsule(0.045f, kForeArm + 0.06f, 10, 4), suit_, {0, -kForeArm * 0.5f, 0});
    // The extra 0.08 carries the collider over the glove, as the hand has no body of its own: it
    // ends 0.415 below the elbow, and the glove at 0.395.
    capsule(f, 0.045f, kForeArm + 0.08f, 2.0f);
    hinge(f, upper, -140, 0);  // the elbow bends the forearm forward only
    dl::GameObject& h = bone(hand, std::string("Hand") + suffix, f, {0, -kForeArm, 0});
    limb(h, dl::makeBox({0.08f, 0.11f, 0.1f}), gloves_, {0, -0.05f, 0.0f});
  }

  void leg(dl::GameObject& hips, float side, RiderBone thigh, RiderBone shin, RiderBone foot,
           const char* suffix) {
    dl::GameObject& t =
        bone(thigh, std::string("Thigh") + suffix, hips, {side * kHipWidth, -0.05f, 0.0f});
    limb(t, dl::makeCapsule(0.08f, kThigh + 0.1f, 10, 4), suit_, {0, -kThigh * 0.5f, 0});
    capsule(t, 0.08f, kThigh, 8.0f);
    ball(t, kHips, {0, -1, 0}, 95, 25);
    dl::GameObject& s = bone(shin, std::string("Shin") + suffix, t, {0, -kThigh, 0});
    limb(s, dl::makeCapsule(0.065f, kShin + 0.06f, 10, 4), suit_, {0, -kShin * 0.5f, 0});
    // Lengthened for the same reason as the forearm: the capsule ends 0.555 below the knee, and
    // the boot's sole lies at 0.52.
    capsule(s, 0.065f, kShin + 0.06f, 4.5f);
    hinge(s, thigh, 0, 140);  // the knee bends the shin back only
    dl::GameObject& f = bone(foot, std::string("Foot") + suffix, s, {0, -kShin, 0});
    limb(f, dl::makeBox({0.11f, 0.1f, 0.27f}), boots_, {0, -0.04f, 0.06f});
  }

  // Builds parents before children, since each joint looks up its parent's body. The result is 11
  // bodies joined by 10 joints, 74 kg in all: 40 for hips, spine and head, 9 for the arms and 25
  // for the legs.
  dl::GameObject& skeleton(dl::GameObject& body) {
    // The hips are the root and carry the name "Rider", which the ride scene searches for under
    // the bike's children to give the follow camera its BikerMan.
    dl::GameObject& hips = bone(kHips, "Rider", body, build_.fit.seat);
    limb(hips, dl::makeBox({0.32f, 0.2f, 0.24f}), suit_, {0, 0, 0});
    auto& pelvis = hips.addComponent<dl::BoxCollider>();
    pelvis.size = {0.32f, 0.2f, 0.24f};
    pelvis.setEnabled(false);
    // The parameter named body hides the method, so the call needs this->.
    this->body(hips, 12.0f, {0, 0, 0});

    dl::GameObject& spine = bone(kSpine, "Spine", hips, {0, kSpineUp, 0});
    limb(spine, dl::makeBox({0.36f, kTorso, 0.22f}), suit_, {0, kTorso * 0.5f, 0});
    auto& chest = spine.addComponent<dl::BoxCollider>();
    chest.size = {0.36f, kTorso, 0.22f};
    chest.center = {0, kTorso * 0.5f, 0};
    chest.setEnabled(false);
    this->body(spine, 22.0f, chest.center);
    ball(spine, kHips, {0, 1, 0}, 35, 25);

    dl::GameObject& head = bone(kHead, "Head", spine, {0, kTorso, 0});
    limb(head, dl::makeSphere(0.15f, 16, 10), helmet_, {0, 0.16f, 0});
    limb(head, dl::makeBox({0.2f, 0.07f, 0.06f}), visor_, {0, 0.17f, 0.13f});
    limb(head, dl::makeBox({0.16f, 0.06f, 0.08f}), helmet_, {0, 0.06f, 0.14f});  // chin guard
    auto& skull = head.addComponent<dl::SphereCollider>();
    skull.radius = 0.15f;
    skull.center = {0, 0.16f, 0};
    skull.setEnabled(false);
    this->body(head, 6.0f, skull.center);
    ball(head, kSpine, {0, 1, 0}, 40, 50);

    arm(spine, -1.0f, kUpperArmL, kForeArmL, kHandL, "L");
    arm(spine, 1.0f, kUpperArmR, kForeArmR, kHandR, "R");
    leg(hips, -1.0f, kThighL, kShinL, kFootL, "L");
    leg(hips, 1.0f, kThighR, kShinR, kFootR, "R");
    return hips;
  }

  dl::Animator& animator() {
    dl::Animator& a = bones_[kHips]->addComponent<dl::Animator>();
    // Bones are added in the order of the RiderBone values, not the order they were created in.
    for (dl::GameObject* b : bones_)
      a.addBone(*b);
    a.states = riderStates();
    a.blendTime = 0.25f;
    // Knees bend forward, elbows back and out.
    a.ikChains[static_cast<size_t>(dl::IKGoal::LeftFoot)] = {
        *bones_[kThighL], *bones_[kShinL], *bones_[kFootL], {0, 0, 1}};
    a.ikChains[static_cast<size_t>(dl::IKGoal::RightFoot)] = {
        *bones_[kThighR], *bones_[kShinR], *bones_[kFootR], {0, 0, 1}};
    a.ikChains[static_cast<size_t>(dl::IKGoal::LeftHand)] = {
        *bones_[kUpperArmL], *bones_[kForeArmL], *bones_[kHandL], {-0.5f, -0.4f, -1}};
    a.ikChains[static_cast<size_t>(dl::IKGoal::RightHand)] = {
        *bones_[kUpperArmR], *bones_[kForeArmR], *bones_[kHandR], {0.5f, -0.4f, -1}};
    return a;
  }

 private:
  dl::Engine& e_;
  const RiderBuild& build_;
  const RiderLook& look_;
  dl::MaterialPtr suit_, helmet_, visor_, gloves_, boots_;
  std::array<dl::GameObject*, kRiderBones> bones_{};
};

// Adds an empty marker that moves with its parent. It takes the parent's layer rather than the
// ragdoll's, as it belongs to the bike.
dl::GameObject& point(dl::Engine& e, const std::string& name, dl::GameObject& parent,
                      const dl::Vec3& at, const dl::Quat& rotation = {1, 0, 0, 0}) {
  dl::GameObject& o = e.createObject(name, &parent.transform());
  o.transform().setLocalPosition(at);
  o.transform().setLocalRotation(rotation);
  o.setLayer(parent.layer());
  return o;
}

}  // namespace

dl::GameObject& buildRider(dl::Engine& e, BikeControl& bike, dl::GameObject& body,
                           dl::GameObject& handlebar, const RiderBuild& build) {
  // Set before the ragdoll's colliders exist: the seated rider overlaps the bike's box.
  auto& physics = e.system<dl::PhysicsWorld>();
  physics.ignoreLayerCollision(build.bikeLayer, kRagdollLayer);

  RiderMaker maker(e, build);
  dl::GameObject& rider = maker.skeleton(body);
  maker.animator();

  dl::GameObject& bikeObject = bike.gameObject();
  BikeAnimation& anim = bikeObject.addComponent<BikeAnimation>();
  anim.ikActive = true;
  anim.myBike = bikeObject;
  anim.player = rider;
  anim.eventPoint = point(e, "EventPoint", body, build.fit.chest);
  anim.probeMask = dl::PhysicsWorld::kAllLayers & ~(1u << kRagdollLayer);
  // Gloves point forward and a little down along the grips; boots along the bike.
  const dl::Quat grip = dl::Euler(-50, 0, 0);
  // Grips hang on the handlebar, so the hands follow the steering, while the pegs below hang on
  // the body and stay put when the bar turns.
  anim.IKPoints.leftHand = point(e, "GripL", handlebar, build.fit.leftGrip, grip);
  anim.IKPoints.rightHand = point(e, "GripR", handlebar, build.fit.rightGrip, grip);
  anim.IKPoints.leftFoot = point(e, "PegL", body, build.fit.leftPeg);
  anim.IKPoints.rightFoot = point(e, "PegR", body, build.fit.rightPeg);

  // Placed on the bike rather than on a bone, so the sound's source stays with the bike if the
  // rider comes off.
  dl::GameObject& crash = point(e, "CrashSound", bikeObject, {0.0f, 0.8f, 0.0f});
  auto& sound = crash.addComponent<dl::AudioSource>();
  sound.clip = bikeEngineSounds().crash;
  sound.volume = 1.0f;
  anim.crashSound = sound;
  return rider;
}

}  // namespace game
