#include "game/scenes/rider_states.h"

namespace game {

namespace {

// Rotations are local Euler degrees from the upright rest pose: x pitches a limb forward
// (negative swings a hanging arm or leg forward), z rolls it (positive tips the top to the left).
dl::BoneOffset turn(RiderBone bone, float x, float y = 0.0f, float z = 0.0f) {
  return {bone, {x, y, z}, {0.0f, 0.0f, 0.0f}};
}

// Both legs up on the pegs and both hands forward to the grips (the IK pass pins them).
void riding(std::vector<dl::BoneOffset>& pose, float thigh, float shin) {
  pose.push_back(turn(kThighL, thigh, 0, -6));
  pose.push_back(turn(kThighR, thigh, 0, 6));
  pose.push_back(turn(kShinL, shin));
  pose.push_back(turn(kShinR, shin));
  pose.push_back(turn(kUpperArmL, -55, 0, -12));
  pose.push_back(turn(kUpperArmR, -55, 0, 12));
  pose.push_back(turn(kForeArmL, -35));
  pose.push_back(turn(kForeArmR, -35));
}

}  // namespace

std::vector<dl::AnimState> riderStates() {
  dl::AnimState seated{"seated", {{"speed", 3, 10}}, {{"grounded", true}}, {}, false};
  riding(seated.pose, -80, 85);
  seated.pose.push_back(turn(kSpine, 35));
  seated.pose.push_back(turn(kHead, -25));

  dl::AnimState rest{"rest", {{"speed", 10, 3}, {"speed", -3, 0}}, {{"grounded", true}}, {}, false};
  riding(rest.pose, -75, 80);
  rest.pose.push_back(turn(kSpine, 20));
  rest.pose.push_back(turn(kHead, -10, 8));
  // The left leg off its peg, reaching for the ground (its IK goal is released at low speed).
  rest.pose.push_back(turn(kThighL, 55, 0, -10));  // on top of the riding -75
  rest.pose.push_back(turn(kShinL, -65));

  // Standing on the pegs in the air: up off the seat, knees and hips open, leaning over the bars
  // (the IK pass keeps the feet on the pegs and the hands on the grips).
  dl::AnimState airborne{"airborne", {}, {{"grounded", false}}, {}, false};
  riding(airborne.pose, -40, 50);
  airborne.pose.push_back({kHips, {0, 0, 0}, {0, 0.24f, -0.02f}});
  airborne.pose.push_back(turn(kSpine, 40));
  airborne.pose.push_back(turn(kHead, -30));

  // Soaking up a landing, over whatever pose holds: hips down toward the seat, knees and back
  // bent, weighed by the "landing" parameter (1 on a hard touchdown, falling away in 0.4 s).
  dl::AnimState landing{"landing", {{"landing", 0, 1}}, {}, {}, true};
  landing.pose = {{kHips, {0, 0, 0}, {0, -0.1f, -0.03f}},
                  turn(kThighL, -20),
                  turn(kThighR, -20),
                  turn(kShinL, 30),
                  turn(kShinR, 30),
                  turn(kSpine, 15),
                  turn(kHead, -12)};

  dl::AnimState reversing{"reversing", {{"speed", -1, -5}}, {{"grounded", true}}, {}, false};
  riding(reversing.pose, -80, 85);
  reversing.pose.push_back(turn(kSpine, 10, 25));
  reversing.pose.push_back(turn(kHead, -5, 55));         // over the right shoulder
  reversing.pose.push_back(turn(kUpperArmR, 30, 0, 0));  // the right hand off the grip

  // Leans, over whatever whole pose holds: the body into the turn, the head toward it.
  dl::AnimState leanLeft{"leanLeft", {{"right", 0, -1}}, {}, {}, true};
  leanLeft.pose = {turn(kSpine, 0, 0, 14), turn(kHead, 0, -12, 8), turn(kHips, 0, 0, 6)};
  dl::AnimState leanRight{"leanRight", {{"right", 0, 1}}, {}, {}, true};
  leanRight.pose = {turn(kSpine, 0, 0, -14), turn(kHead, 0, 12, -8), turn(kHips, 0, 0, -6)};

  return {seated, rest, airborne, reversing, landing, leanLeft, leanRight};
}

}  // namespace game
