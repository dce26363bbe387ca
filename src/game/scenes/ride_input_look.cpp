/*
 * Decides each frame, from the last input and the ride's dialogs, whether the cursor and the
 * on-screen pads show. start() gathers the pads under the controller's controls object with each
 * picture's and text's own alpha; frameStep() then chooses, and showPads() applies the choice only
 * when it changes.
 */
#include "game/scenes/ride_input_look.h"

#include "engine/core/device.h"
#include "engine/core/input.h"
#include "game/gameplay/game_play_script_handler.h"
#include "game/state/stored_keys.h"

namespace game {
namespace {

bool open(const dl::Ref<dl::GameObject>& o) {
  return o && o->activeInHierarchy();
}

}  // namespace

bool RideInputLook::riding() {
  GamePlayScript_Handler* c = GamePlayScript_Handler::gph.get();
  if (!c || c->level_complete_or_fail_event || !open(c->controls) || !open(c->gp_2)) return false;
  for (const auto* dialog :
       {&c->pause_dailoug, &c->WatchVideoDialogue_Revive, &c->WatchVideoDialogue_Time,
        &c->WatchVideoDialogue_Nos, &c->objective_dailoug})
    if (open(*dialog)) return false;
  return true;
}

void RideInputLook::start() {
  GamePlayScript_Handler* c = GamePlayScript_Handler::gph.get();
  if (!c || !c->controls) return;
  for (dl::HoldControl* h : c->controls->getComponentsInChildren<dl::HoldControl>(true)) {
    pads_.push_back(dl::Ref<dl::HoldControl>(*h));
    for (dl::Image* i : h->gameObject().getComponentsInChildren<dl::Image>(true))
      looks_.push_back({dl::Ref<dl::Image>(*i), {}, i->color.a});
    for (dl::Text* t : h->gameObject().getComponentsInChildren<dl::Text>(true))
      looks_.push_back({{}, dl::Ref<dl::Text>(*t), t->color.a});
  }
}

void RideInputLook::frameStep() {
  const dl::Input& input = this->input();
  const bool ridingNow = riding();
  // lastSource() decides the cursor but lastPress() the pads, so moving the mouse alone does not
  // bring the pads back.
  device().setCursorHidden(ridingNow && input.lastSource() == dl::Input::Source::Keys);
  auto choice =
      static_cast<Pads>(prefs().getInt(keys::kTouchPads.str(), keys::kTouchPads.fallback));
  bool shown = choice == Pads::Always ||
               (choice == Pads::Automatic && input.lastPress() != dl::Input::Source::Keys);
  showPads(shown, choice != Pads::Never);
}

void RideInputLook::onDisable() {
  // The cursor state belongs to the device, so without this it could stay hidden after the ride.
  device().setCursorHidden(false);
}

void RideInputLook::showPads(bool shown, bool pressable) {
  // Both flags in one number: 3 shown and pressable, 2 hidden but pressable, 0 for Never. None
  // equals the initial -1, so the first call is applied.
  int state = (shown ? 1 : 0) | (pressable ? 2 : 0);
  if (state == shown_) return;
  shown_ = state;
  for (Faded& f : looks_) {
    if (dl::Image* i = f.image.get()) i->color.a = shown ? f.alpha : 0.0f;
    if (dl::Text* t = f.text.get()) t->color.a = shown ? f.alpha : 0.0f;
  }
  for (auto& pad : pads_)
    if (dl::HoldControl* h = pad.get()) h->interactable = pressable;
}

}  // namespace game
