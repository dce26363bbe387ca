/*
 * Holds back the start of the ad service until the player's consent is known. awake claims the
 * shared instance, and start then either shows the dialog or starts the service with the stored
 * answer. In the first case a button leads to answer(), which saves the choice, starts the service
 * and closes the dialog. AppOpenAdManager watches the same stored mark to begin its own load.
 */
#include "game/ads/consent_script.h"

#include "engine/core/device.h"
#include "engine/core/engine_services.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "game/ads/dezov_avu_zaziruz.h"
#include "game/state/stored_keys.h"

namespace game {

void ConsentScript::awake() {
  // Claimed in awake because start compares itself with `instance` to tell the kept object from a
  // copy.
  if (!instance) {
    instance = this;
  } else if (instance.get() != this) {
    destroy(engine(), gameObject());
  }
}

void ConsentScript::start() {
  if (instance.get() != this) return;  // a copy on its way out
  dontDestroyOnLoad(engine(), gameObject());
  if (transform().childCount() > 0) dialog = transform().child(0)->gameObject();
  dl::Prefs& prefs = this->prefs();
  if (prefs.getInt(keys::kConsentAccepted.str(), keys::kConsentAccepted.fallback) == 0) {
    if (dialog) dialog->setActive(true);
    // The service stays unstarted here; answer() starts it once a button is pressed.
    return;
  }
  if (dialog) dialog->setActive(false);
  bool personalised = prefs.getInt(keys::kConsentValue.str(), keys::kConsentValue.fallback) != 0;
  DezovAvuZaziruz::InitializeAds(personalised, nullptr);
}

void ConsentScript::answer(bool personalised) {
  dl::Prefs& prefs = this->prefs();
  // The answer before the mark that there is one: a run stopped in between asks again instead
  // of recording a "No" the player never gave.
  prefs.setInt(keys::kConsentValue.str(), personalised ? 1 : 0);
  prefs.setInt(keys::kConsentAccepted.str(), 1);
  DezovAvuZaziruz::InitializeAds(personalised, nullptr);
  if (dialog) dialog->setActive(false);
}

void ConsentScript::Yes() {
  answer(true);
}

void ConsentScript::No() {
  answer(false);
}

void ConsentScript::openPrivacyPolicy() {
  if (!device().openUrl(PrivacyPolicyLink))
    dl::logWarning("consent: cannot open " + PrivacyPolicyLink);
}

void ConsentScript::openTermPolicy() {
  if (!device().openUrl(TermConditionsLink))
    dl::logWarning("consent: cannot open " + TermConditionsLink);
}

}  // namespace game
