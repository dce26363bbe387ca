#pragma once
// Answers the dialogs for an unattended run, the way a patient player would: it says yes to the
// consent question, acknowledges the objective, and either declines the video offers or, when
// told to accept them, asks for the video (again after a while when none was ready, and declines
// after a few tries). Each answer waits a short real-time pause so every screen is seen.
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class DialogAnswerer : public dl::Component {
 public:
  float reactionTime = 0.8f;  // s of real time a dialog stays before it is answered
  bool acceptVideos = false;  // ask for the video of an offer instead of declining it
  float retrySeconds = 9.0f;  // s of real time before asking again for an offer still open
  int videoTries = 3;         // asks per offer before declining it

 protected:
  void frameStep() override;

 private:
  const void* seen_ = nullptr;         // the dialog being looked at
  double nextAnswerAt_ = 0;            // s of real time
  int tries_ = 0;                      // videos asked for in the dialog being looked at
  dl::Ref<dl::GameObject> objective_;  // found once: a lookup by path walks every object
};

}  // namespace game
