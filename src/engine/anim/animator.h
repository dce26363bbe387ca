#pragma once
// A skeletal animator: a list of bones (objects below the animator's object), named float and
// flag parameters, states whose weights follow the parameters and that blend into one pose, and
// an inverse-kinematics pass for four goals (both feet and both hands).
//
// Each frame, in the engine's animate stage and only while the animator is enabled:
//   1. state weights move toward the weights their parameter tests ask for (over `blendTime`);
//   2. every bone is set to its rest pose plus the blended state offsets;
//   3. the IK handlers' animatorIK runs (components on the animator's object, then added
//      handlers), which may set goal weights and targets;
//   4. each goal whose position was set is solved by the two-bone solver, blended by its
//      position weight; then, if its rotation was set, its end bone takes that rotation by the
//      rotation weight.
// Goal weights persist between frames; goal targets do not (a goal not set this pass holds the
// pose, as if its target were where the pose put the chain's end).
// While disabled the bones are left alone, so a ragdoll can move them.
#include <array>
#include <string>
#include <vector>

#include "engine/anim/anim_state.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vec.h"

namespace dl {

class GameObject;

// Goal numbers as the IK pass uses them.
enum class IKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };
inline constexpr int kIKGoals = 4;

// A limb solved for one goal: the upper bone (hip, shoulder), the lower bone (knee, elbow) and
// the end (ankle, wrist), each the parent of the next, without scale.
struct IKChain {
  Ref<GameObject> upper, lower, end;
  Vec3 bendHint{0, 0, 1};  // direction, local to the animator's object, the middle joint bends to
};

class Animator : public Component {
 public:
  std::vector<Ref<GameObject>> bones;
  // The first non-additive state takes whatever weight the other whole states leave; a state
  // without tests has no weight of its own.
  std::vector<AnimState> states;
  float blendTime = 0.2f;  // s, for a state to fade fully in or out
  std::array<IKChain, kIKGoals> ikChains;

  int addBone(GameObject& bone);                 // its index
  int boneIndex(const std::string& name) const;  // -1 when there is none

  void setFloat(const std::string& name, float value);
  float getFloat(const std::string& name) const;  // 0 for an unknown name
  void setBool(const std::string& name, bool value);
  bool getBool(const std::string& name) const;  // false for an unknown name

  void setIKPositionWeight(IKGoal goal, float weight);
  void setIKRotationWeight(IKGoal goal, float weight);
  float ikPositionWeight(IKGoal goal) const { return goals_[index(goal)].positionWeight; }
  float ikRotationWeight(IKGoal goal) const { return goals_[index(goal)].rotationWeight; }
  void setIKPosition(IKGoal goal, const Vec3& worldPosition);
  void setIKRotation(IKGoal goal, const Quat& worldRotation);
  Vec3 ikPosition(IKGoal goal) const { return goals_[index(goal)].position; }

  // A component elsewhere whose animatorIK this animator calls in its IK pass.
  void addIKHandler(Component& handler);

  // Current blend weight of a state (additive states: their own weight).
  float stateWeight(int state) const;

  // The frame's work (called by the animation system; tests may call it).
  void evaluate(float dt);

  // The pose each bone had when the animator first ran (or was first asked), local.
  void captureRestPose();

 protected:
  void awake() override;  // the rest pose is the pose as built
  void onEnable() override;
  void onDisable() override;

 private:
  struct Param {
    std::string name;
    float value = 0;
  };
  struct Goal {
    float positionWeight = 0, rotationWeight = 0;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    bool positionSet = false, rotationSet = false;  // this pass; an unset target holds the pose
  };
  struct Rest {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
  };
  static size_t index(IKGoal g) { return static_cast<size_t>(g); }
  Param* find(const std::string& name);
  const Param* find(const std::string& name) const;
  float targetWeight(const AnimState& s) const;
  void blendWeights(float dt);
  void applyPose();
  void runIK();

  std::vector<Param> params_;
  std::vector<float> weights_;             // per state
  std::vector<Vec3> eulerSum_, shiftSum_;  // per bone, scratch of applyPose
  // Per bone: the last turn of the pose (in degrees), the local rotation it gave, and that
  // rotation as the transform keeps it.
  struct Turn {
    Vec3 euler{0};
    Quat rotation{1, 0, 0, 0}, normalized{1, 0, 0, 0};
    bool known = false;
  };
  std::vector<Turn> turnOf_;
  std::vector<Rest> rest_;
  std::array<Goal, kIKGoals> goals_{};
  std::vector<Ref<Component>> ikHandlers_;
  bool restCaptured_ = false;
  bool firstBlend_ = true;
};

}  // namespace dl
