#include "game/economy/daily_bonus.h"

#include <string>

#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_tweens.h"
#include "game/economy/claim_time.h"
#include "game/economy/coin_sum.h"
#include "game/economy/constants.h"
#include "game/economy/my_store_handler.h"
#include "game/economy/time_management.h"
#include "game/state/stored_keys.h"

namespace game {

void DailyBonus::start() {
  // A missing button still gets a scale of 1, so an index means the same entry here and in
  // dailyBonuses.
  restScales_.clear();
  for (const Bonus& b : dailyBonuses)
    restScales_.push_back(b.bonusButton ? b.bonusButton->transform().localScale() : dl::Vec3(1));
  startRoutine(dueCheck());
}

void DailyBonus::resetSequence() {
  Constants::SetDailyBonusNumber(0);
  Constants::DeleteDailyBonusLastTime();
}

dl::Routine DailyBonus::dueCheck() {
  for (;;) {
    co_await dl::WaitGame{kStartCheckDelay};
    if (Constants::GetDailyBonusDontShowAgain() != 1) co_return;
    int offer = 0;
    if (TimeManagement::storedClaimTime()) {
      // The run's first time keeper decides; without one, measure now.
      Ticks span{0};
      if (TimeManagement* keeper = TimeManagement::instance.get()) {
        span = keeper->bonusTimeDifference;
      } else {
        dl::logWarning("daily bonus: no time keeper; nothing offered");
        co_return;
      }
      int64_t days = TimeManagement::wholeDays(span);
      if (days >= 2) {  // two days or more: start again at entry 0
        resetSequence();
        continue;
      }
      // Less than a day, or a clock set back behind the last claim: nothing is due yet.
      if (days < 1) co_return;
      offer = Constants::GetDailyBonusNumber();
      if (offer < 0 || offer >= static_cast<int>(dailyBonuses.size())) {
        dl::logWarning("daily bonus: stored entry " + std::to_string(offer) +
                       " is not an entry; offering entry 0");
        offer = 0;
      }
    }
    // Offer the entry: the panel and its entries are arranged on the next frame.
    currentBonus = offer;
    co_await dl::NextFrame{};
    bool welcomed = prefs().getInt(keys::kNewDownload.str(), keys::kNewDownload.fallback);
    if (dl::GameObject* panel = dailyBonusUIObject.get()) panel->setActive(welcomed);
    ArrangeCurrentBonus();
    co_return;
  }
}

void DailyBonus::stopPulse(size_t entry) {
  dl::Button* button = dailyBonuses[entry].bonusButton.get();
  if (!button) return;
  if (auto* rect = button->getComponent<dl::RectTransform>()) tweens().kill(rect);
  if (entry < restScales_.size()) button->transform().setLocalScale(restScales_[entry]);
}

void DailyBonus::ArrangeCurrentBonus() {
  for (size_t i = 0; i < dailyBonuses.size(); ++i) {
    dl::Button* button = dailyBonuses[i].bonusButton.get();
    if (!button) continue;
    bool current = static_cast<int>(i) == currentBonus;
    button->interactable = current;
    SetColor(*button, current ? dl::Color{1, 1, 1, 1} : dl::Color{1, 1, 1, kOtherEntryAlpha});
    // Only the due entry pulses: an earlier offer's pulse stops where it was.
    stopPulse(i);
    if (!current) continue;
    if (auto* rect = button->getComponent<dl::RectTransform>())
      dl::tweenUniformScale(tweens(), *rect, kPulseScale, kPulseSeconds)
          .loops(-1, dl::LoopType::Yoyo);
  }
}

void DailyBonus::SetColor(dl::Button& button, const dl::Color& color) {
  for (dl::Image* image : button.gameObject().getComponentsInChildren<dl::Image>(true))
    image->color = color;
}

void DailyBonus::GiveBonus(int bonusID) {
  if (bonusID < 0 || bonusID >= static_cast<int>(dailyBonuses.size())) {
    dl::logWarning("daily bonus: no entry " + std::to_string(bonusID));
    return;
  }
  const Bonus& bonus = dailyBonuses[bonusID];
  // The reward and its claim are stored together: a kill between them must neither lose the
  // reward nor leave it unclaimed, to be paid again on the next start.
  prefs().transaction([&] {
    grant(bonus);
    Constants::SetDailyBonusDontShowAgain(0);
    Constants::SetDailyBonusLastTime(encodeClaimTime(utcNowTicks(device().wallClock())));
    // After the last entry the claim time stays, so a later day starts the sequence again at 0.
    Constants::SetDailyBonusNumber(bonusID + 1 < static_cast<int>(dailyBonuses.size()) ? bonusID + 1
                                                                                       : 0);
  });
  if (dl::Button* button = bonus.bonusButton.get()) button->interactable = false;
  stopPulse(static_cast<size_t>(bonusID));
  if (dl::GameObject* panel = dailyBonusUIObject.get()) panel->setActive(false);
  dl::log("daily bonus: entry " + std::to_string(bonusID) + " claimed");
}

void DailyBonus::grant(const Bonus& bonus) {
  if (bonus.bonusType != BonusType::Coins) {
    prefs().setInt(keys::car(bonus.integer), 1);
  } else if (MyStoreHandler* wallet = MyStoreHandler::myStoreInstance.get()) {
    wallet->AddCoins(bonus.integer);
  } else {
    // No wallet in this scene: the wallet's sum straight on the stored balance.
    dl::Prefs& p = prefs();
    p.setInt(keys::kTotalCoins.str(),
             coinSum(p.getInt(keys::kTotalCoins.str(), keys::kTotalCoins.fallback), bonus.integer));
  }
}

}  // namespace game
