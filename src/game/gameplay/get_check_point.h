#pragma once
// A checkpoint: driving through it makes it the respawn point of every active catch zone and
// shows the "position saved" message for 2 s of game time.
#include "engine/core/component.h"

namespace game {

class GetCheckPoint : public dl::Component {
 protected:
  void onTriggerEnter(dl::Collider& other) override;

 private:
  dl::Routine positionSavedMessage();
};

}  // namespace game
