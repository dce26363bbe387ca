#include "game/ads/consent_dialog.h"

#include <algorithm>

#include "engine/ui/widgets.h"
#include "game/ads/consent_script.h"
#include "game/ads/service_config.h"
#include "game/ui/ui_kit.h"

namespace game {
namespace {

constexpr int kConsentOrder = 900;  // above the game's screens, below a shown ad

// Turns a ConsentScript method into a button handler. The instance is looked up at each click, so
// a click after the script is gone does nothing.
std::function<void()> call(void (ConsentScript::*op)()) {
  return [op] {
    if (ConsentScript* c = ConsentScript::instance.get()) (c->*op)();
  };
}

}  // namespace

void buildConsent(dl::Engine& e, const ServiceLinks& links) {
  using ui::Anchor;
  using ui::Palette;
  ui::Kit kit(e);
  dl::GameObject& canvas = kit.canvas("Consent", kConsentOrder);
  // Answerable without a mouse, but never by a key pressed for something else: nothing is
  // focused until an arrow picks an answer (left and right between the two, up to the links).
  canvas.getComponent<dl::Canvas>()->preselect = false;
  auto& consent = canvas.addComponent<ConsentScript>();
  consent.PrivacyPolicyLink = links.privacyPolicy;
  consent.TermConditionsLink = links.termsAndConditions;

  dl::GameObject& dialog =
      kit.panel(canvas, "Dialog", Anchor::Stretch, {0, 0}, {0, 0}, {0, 0, 0, 0.75f});
  dl::GameObject& box = kit.panel(dialog, "Panel", Anchor::Center, {0, 0}, {1200, 700});
  kit.panel(box, "Stripe", Anchor::Top, {0, 0}, {1200, 14}, Palette::accent);
  kit.heading(box, "Title", "YOUR PRIVACY", Anchor::Top, {0, -60}, {1100, 100}, 80,
              Palette::accent);
  kit.label(box, "Message", "Dirtline is free and shows ads. May they be picked for you from",
            Anchor::Top, {0, -190}, {1100, 60}, 34);
  kit.label(box, "Message2", "how you use the game? You can still ride either way.", Anchor::Top,
            {0, -250}, {1100, 60}, 34);
  kit.button(box, "Privacy", "PRIVACY POLICY", Anchor::Center, {-220, -20}, {380, 80},
             Palette::neutral, call(&ConsentScript::openPrivacyPolicy));
  kit.button(box, "Terms", "TERMS", Anchor::Center, {220, -20}, {380, 80}, Palette::neutral,
             call(&ConsentScript::openTermPolicy));
  dl::GameObject& yes = kit.button(box, "Yes", "YES, PERSONALISE", Anchor::Bottom, {-250, 60},
                                   {440, 110}, Palette::neutral, call(&ConsentScript::Yes));
  dl::GameObject& no = kit.button(box, "No", "NO, THANKS", Anchor::Bottom, {250, 60}, {440, 110},
                                  Palette::neutral, call(&ConsentScript::No));
  // Both answers in one colour and one text size, so neither reads as the expected choice.
  dl::Text* yesLabel = yes.transform().find("Label")->gameObject().getComponent<dl::Text>();
  dl::Text* noLabel = no.transform().find("Label")->gameObject().getComponent<dl::Text>();
  yesLabel->fontSize = noLabel->fontSize = std::min(yesLabel->fontSize, noLabel->fontSize);
  dialog.setActive(false);  // the consent component decides at start
}

}  // namespace game
