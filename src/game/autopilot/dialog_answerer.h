#pragma once
// Answers the ride's dialogs for an unattended run, the way a patient player would: it
// acknowledges the objective and declines video offers, each after a short
// real-time pause so every screen is seen.
#include "engine/core/component.h"

namespace game {

class DialogAnswerer : public dl::Component {
 public:
  float reactionTime = 0.8f;  // s of real time a dialog stays before it is answered

 protected:
  void frameStep() override;

 private:
  const void* seen_ = nullptr;  // the dialog being looked at
  double seenSince_ = 0;
};

}  // namespace game
