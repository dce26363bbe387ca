#pragma once
// Asks the player once, on the first run, whether ads may be personalised, stores the answer and
// starts the ad service with it through the ad facade. Later runs start the service at once
// with the stored answer and show nothing. One instance per run: a copy brought in by a scene
// loaded again removes itself and starts nothing.
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class ConsentScript : public dl::Component {
 public:
  static inline dl::Ref<ConsentScript> instance;

  std::string PrivacyPolicyLink;   // configuration
  std::string TermConditionsLink;  // configuration

  void Yes();
  void No();
  void openPrivacyPolicy();
  void openTermPolicy();

  dl::GameObject* consentDialog() const { return dialog.get(); }

 protected:
  void awake() override;
  void start() override;

 private:
  void answer(bool personalised);
  dl::Ref<dl::GameObject> dialog;  // the first child of the consent object
};

}  // namespace game
