#include "game/autopilot/dialog_answerer.h"

#include "engine/core/engine.h"
#include "engine/ui/widgets.h"
#include "game/ads/consent_script.h"
#include "game/gameplay/game_play_script_handler.h"

namespace game {
namespace {

bool shown(const dl::GameObject* o) {
  return o && o->activeInHierarchy();
}

// Presses the named button inside `dialog`, if it is there and can be pressed.
bool press(dl::GameObject* dialog, const char* path) {
  dl::Transform* t = dialog ? dialog->transform().find(path) : nullptr;
  dl::Button* b = t ? t->gameObject().getComponent<dl::Button>() : nullptr;
  if (!b || !b->interactable || !t->gameObject().activeInHierarchy()) return false;
  b->click();
  return true;
}

}  // namespace

void DialogAnswerer::frameStep() {
  GamePlayScript_Handler* c = GamePlayScript_Handler::gph.get();
  if (c && !objective_)
    if (dl::GameObject* o = engine().find("RideCanvas/ObjectiveDialog", true)) objective_ = *o;
  ConsentScript* consent = ConsentScript::instance.get();
  dl::GameObject* question = consent ? consent->consentDialog() : nullptr;
  struct Choice {
    dl::GameObject* dialog;
    const char* button;
    bool videoOffer;
  };
  // Declining, the boost offer goes first: answered within the bike's placement delay, the ride
  // starts when it would without the offer. Asking for videos, the consent question goes first:
  // no video loads before the ad service has started.
  Choice boost{c ? c->WatchVideoDialogue_Nos.get() : nullptr, "Panel/Decline", true};
  Choice choices[] = {
      acceptVideos ? Choice{question, "Panel/Yes", false} : boost,
      acceptVideos ? boost : Choice{question, "Panel/Yes", false},
      {c ? c->WatchVideoDialogue_Time.get() : nullptr, "Panel/Decline", true},
      {c ? c->WatchVideoDialogue_Revive.get() : nullptr, "Panel/Decline", true},
      {c ? objective_.get() : nullptr, "Panel/Ok", false},
  };
  double now = engine().time().realtimeSinceStartup();
  for (const Choice& choice : choices) {
    if (!shown(choice.dialog)) continue;
    if (seen_ != choice.dialog) {
      seen_ = choice.dialog;
      nextAnswerAt_ = now + reactionTime;
      tries_ = 0;
      return;
    }
    if (now < nextAnswerAt_) return;
    if (choice.videoOffer && acceptVideos && tries_ < videoTries &&
        press(choice.dialog, "Panel/Watch")) {
      ++tries_;
      nextAnswerAt_ = now + retrySeconds;  // the video plays, or none was ready
      return;
    }
    if (press(choice.dialog, choice.button)) seen_ = nullptr;
    return;
  }
  seen_ = nullptr;
}

}  // namespace game
