/*
 * Turns named parameters into one skeletal pose per frame. The evaluate step blends state weights
 * from the parameters, writes rest pose plus weighted offsets to the bones, then lets handlers set
 * goals and solves the limbs on top of that pose. Each stage reads what the one before left, so
 * their order matters. Weights, rest poses and per-bone scratch are kept in arrays parallel to the
 * states and bones, and are resized when those lists change.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/anim/animation_system.h"
#include "engine/anim/two_bone_ik.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/math/rotation.h"

namespace dl {

int Animator::addBone(GameObject& bone) {
  bones.emplace_back(bone);
  // Forces a new capture by awake or the next applyPose. It reads all the bones again, the earlier
  // ones included, at the pose they have at that moment.
  restCaptured_ = false;
  return static_cast<int>(bones.size()) - 1;
}

int Animator::boneIndex(const std::string& name) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (const GameObject* b = bones[i].get(); b && b->name() == name) return static_cast<int>(i);
  return -1;
}

Animator::Param* Animator::find(const std::string& name) {
  for (Param& p : params_)
    if (p.name == name) return &p;
  return nullptr;
}

const Animator::Param* Animator::find(const std::string& name) const {
  for (const Param& p : params_)
    if (p.name == name) return &p;
  return nullptr;
}

void Animator::setFloat(const std::string& name, float value) {
  if (Param* p = find(name))
    p->value = value;
  else
    params_.push_back({name, value});
}

float Animator::getFloat(const std::string& name) const {
  const Param* p = find(name);
  return p ? p->value : 0.0f;
}

void Animator::setBool(const std::string& name, bool value) {
  // Flags live in the same list as floats, so a flag and a float of one name are the same
  // parameter, and a float other than 0 reads as true.
  setFloat(name, value ? 1.0f : 0.0f);
}

bool Animator::getBool(const std::string& name) const {
  return getFloat(name) != 0.0f;
}

void Animator::setIKPositionWeight(IKGoal goal, float weight) {
  goals_[index(goal)].positionWeight = Mathf::Clamp01(weight);
}

void Animator::setIKRotationWeight(IKGoal goal, float weight) {
  goals_[index(goal)].rotationWeight = Mathf::Clamp01(weight);
}

void Animator::setIKPosition(IKGoal goal, const Vec3& worldPosition) {
  goals_[index(goal)].position = worldPosition;
  // runIK clears this mark before it calls the handlers, so only a target set from within a
  // handler reaches the solver.
  goals_[index(goal)].positionSet = true;
}

void Animator::setIKRotation(IKGoal goal, const Quat& worldRotation) {
  goals_[index(goal)].rotation = worldRotation;
  goals_[index(goal)].rotationSet = true;
}

void Animator::addIKHandler(Component& handler) {
  for (const Ref<Component>& h : ikHandlers_)
    if (h.get() == &handler) return;
  ikHandlers_.emplace_back(handler);
}

float Animator::stateWeight(int state) const {
  // The weights are sized by blendWeights, so before the first evaluate a valid state index also
  // gives 0.
  if (state < 0 || static_cast<size_t>(state) >= weights_.size()) return 0.0f;
  return weights_[static_cast<size_t>(state)];
}

void Animator::captureRestPose() {
  rest_.resize(bones.size());
  for (size_t i = 0; i < bones.size(); ++i)
    if (const GameObject* b = bones[i].get())
      rest_[i] = {b->transform().localPosition(), b->transform().localRotation()};
  eulerSum_.assign(bones.size(), Vec3{0});
  shiftSum_.assign(bones.size(), Vec3{0});
  // Cached turns were worked out from the old rest rotations. Resetting them makes applyPose
  // compute each one afresh.
  turnOf_.assign(bones.size(), Turn{});
  restCaptured_ = true;
}

void Animator::awake() {
  if (!restCaptured_) captureRestPose();
}

void Animator::onEnable() {
  system<AnimationSystem>().add(*this);
}

void Animator::onDisable() {
  if (auto* s = findSystem<AnimationSystem>()) s->remove(*this);
}

float Animator::targetWeight(const AnimState& s) const {
  if (s.ramps.empty() && s.flags.empty()) return 0.0f;  // only fills in, as the fallback
  float w = 1.0f;
  for (const ParamRamp& r : s.ramps) {
    const float v = getFloat(r.param);
    // Equal ends would divide by zero, hence the step. A falling ramp from 10 to 4 at value 7
    // gives (7 - 10) / (4 - 10) = 0.5. Factors multiply, so one at 0 turns the state off.
    if (r.from == r.to)
      w *= v >= r.to ? 1.0f : 0.0f;
    else
      w *= Mathf::Clamp01((v - r.from) / (r.to - r.from));
  }
  for (const FlagTest& f : s.flags)
    if (getBool(f.param) != f.value) w = 0.0f;
  return w;
}

void Animator::blendWeights(float dt) {
  weights_.resize(states.size(), 0.0f);
  // Whole-pose states share one weight: their tests' weights, normalised; the first whole state
  // takes what is left.
  float wholeSum = 0.0f;
  int fallback = -1;
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].additive) continue;
    if (fallback < 0) fallback = static_cast<int>(i);
    wholeSum += targetWeight(states[i]);
  }
  // The largest change of a weight this frame: dt 0.05 with a blendTime of 0.2 allows 0.25.
  // Without a blend time the step of 1 spans the full weight range.
  const float step = blendTime > 0 ? dt / blendTime : 1.0f;
  for (size_t i = 0; i < states.size(); ++i) {
    float target = targetWeight(states[i]);
    if (!states[i].additive) {
      // Keeps the whole states' targets adding up to 1. Two that ask for 0.8 each get 0.5; if the
      // only request is 0.3 from another state, the fallback gets 0.7.
      if (wholeSum > 1.0f)
        target /= wholeSum;
      else if (static_cast<int>(i) == fallback)
        target += 1.0f - wholeSum;
    }
    // The first evaluation jumps to the targets, as there is no earlier blend to fade from.
    weights_[i] = firstBlend_ ? target : Mathf::MoveTowards(weights_[i], target, step);
  }
  firstBlend_ = false;
}

void Animator::applyPose() {
  // The bone list is public, so the size test catches bones added or removed without addBone,
  // which would otherwise index past the per-bone arrays.
  if (!restCaptured_ || rest_.size() != bones.size()) captureRestPose();
  std::fill(eulerSum_.begin(), eulerSum_.end(), Vec3{0});
  std::fill(shiftSum_.begin(), shiftSum_.end(), Vec3{0});
  // Fading whole states may not add up to exactly 1 mid-blend; share out what they hold.
  float whole = 0.0f;
  for (size_t i = 0; i < states.size(); ++i)
    if (!states[i].additive) whole += weights_[i];
  for (size_t i = 0; i < states.size(); ++i) {
    float w = weights_[i];
    if (!states[i].additive && whole > 1e-6f) w /= whole;
    if (w <= 0) continue;
    for (const BoneOffset& o : states[i].pose) {
      if (o.bone < 0 || static_cast<size_t>(o.bone) >= bones.size()) continue;
      // Angles are added per axis and made into one rotation later, so the order of the states
      // does not decide the result as it would with multiplied rotations.
      eulerSum_[static_cast<size_t>(o.bone)] += o.euler * w;
      shiftSum_[static_cast<size_t>(o.bone)] += o.position * w;
    }
  }
  // A bone the pose leaves where it is is not written again, so what hangs below it keeps its
  // world pose (the IK's bones are always written: the solve moved them off the pose).
  for (size_t i = 0; i < bones.size(); ++i) {
    GameObject* b = bones[i].get();
    if (!b) continue;
    Transform& t = b->transform();
    const Vec3 position = rest_[i].position + shiftSum_[i];
    if (position != t.localPosition()) t.setLocalPosition(position);
    // The same turn as last frame (a saturated state) is the same rotation: not worked out again.
    if (eulerSum_[i] != turnOf_[i].euler || !turnOf_[i].known) {
      const Quat turned =
          eulerSum_[i] == Vec3{0} ? rest_[i].rotation : rest_[i].rotation * Euler(eulerSum_[i]);
      turnOf_[i] = {eulerSum_[i], turned, glm::normalize(turned), true};
    }
    // Compares with the normalised copy because that is the form the transform keeps; the raw
    // product could differ in its last bits and cause a write every frame.
    if (turnOf_[i].normalized != t.localRotation()) t.setLocalRotation(turnOf_[i].rotation);
  }
}

void Animator::runIK() {
  // A target not set in this pass is where the pose put the chain's end: nothing to solve.
  for (Goal& g : goals_)
    g.positionSet = g.rotationSet = false;
  // Handlers on this object first, then the added ones; an animator switched off by a handler
  // solves nothing this frame.
  for (const auto& c : gameObject().components())
    if (c.get() != this && c->isActiveAndEnabled()) ComponentCalls::animatorIK(*c);
  for (const Ref<Component>& h : ikHandlers_)
    if (Component* c = h.get(); c && c->isActiveAndEnabled()) ComponentCalls::animatorIK(*c);
  if (!isActiveAndEnabled()) return;

  // Read after the handlers, which may have turned the object, to take each chain's bend hint from
  // the animator's space to world space.
  const Quat root = transform().rotation();
  for (size_t g = 0; g < kIKGoals; ++g) {
    const IKChain& chain = ikChains[g];
    GameObject* upper = chain.upper.get();
    GameObject* lower = chain.lower.get();
    GameObject* end = chain.end.get();
    if (!upper || !lower || !end) continue;
    const Goal& goal = goals_[g];
    TwoBoneGoal solve;
    // A target left unset stays a null pointer, which the solver takes as weight 0. With neither
    // set it returns without touching the limb.
    if (goal.positionSet) solve = {&goal.position, goal.positionWeight, nullptr, 0.0f};
    if (goal.rotationSet) {
      solve.rotation = &goal.rotation;
      solve.rotationWeight = goal.rotationWeight;
    }
    solve.bendHint = root * chain.bendHint;
    solveTwoBone(upper->transform(), lower->transform(), end->transform(), solve);
  }
}

void Animator::evaluate(float dt) {
  if (!isActiveAndEnabled()) return;
  // Must come first: it sizes the weights to the state list, and applyPose indexes them without a
  // check.
  blendWeights(dt);
  applyPose();
  runIK();
}

}  // namespace dl
