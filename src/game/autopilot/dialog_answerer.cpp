#include "game/autopilot/dialog_answerer.h"

#include "engine/core/engine.h"
#include "engine/ui/widgets.h"
#include "game/gameplay/game_play_script_handler.h"

namespace game {
namespace {

bool shown(const dl::Ref<dl::GameObject>& o) {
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
  if (!c) return;
  dl::GameObject* objective = engine().find("RideCanvas/ObjectiveDialog");
  struct Choice {
    dl::GameObject* dialog;
    const char* button;
  } choices[] = {
      {shown(c->WatchVideoDialogue_Time) ? c->WatchVideoDialogue_Time.get() : nullptr,
       "Panel/Decline"},
      {shown(c->WatchVideoDialogue_Revive) ? c->WatchVideoDialogue_Revive.get() : nullptr,
       "Panel/Decline"},
      {shown(c->WatchVideoDialogue_Nos) ? c->WatchVideoDialogue_Nos.get() : nullptr,
       "Panel/Decline"},
      {objective, "Panel/Ok"},
  };
  double now = engine().time().realtimeSinceStartup();
  for (const Choice& choice : choices) {
    if (!choice.dialog) continue;
    if (seen_ != choice.dialog) {
      seen_ = choice.dialog;
      seenSince_ = now;
      return;
    }
    if (now - seenSince_ >= reactionTime && press(choice.dialog, choice.button)) seen_ = nullptr;
    return;
  }
  seen_ = nullptr;
}

}  // namespace game
