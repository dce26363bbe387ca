/*
 * Reads and writes the coin balance in the preferences and looks up prices and rewards in two
 * tables. AddCoins reads the stored balance, sums and writes the result back; buyProduct only
 * compares the balance with a price, so the coins are still there afterwards.
 */
#include "game/economy/my_store_handler.h"

#include <string>

#include "engine/core/engine_services.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "game/economy/coin_sum.h"
#include "game/state/stored_keys.h"

namespace game {

void MyStoreHandler::awake() {
  if (!myStoreInstance) {
    myStoreInstance = this;
  } else if (myStoreInstance.get() != this) {
    destroy(engine(), gameObject());
  }
  dontDestroyOnLoad(engine(), gameObject());
}

int32_t MyStoreHandler::getTotalCoins() const {
  return prefs().getInt(keys::kTotalCoins.str(), keys::kTotalCoins.fallback);
}

void MyStoreHandler::setTotalCoins(int32_t temp) {
  prefs().setInt(keys::kTotalCoins.str(), temp);
}

void MyStoreHandler::AddCoins(int32_t temp) {
  int32_t balance = coinSum(getTotalCoins(), temp);
  setTotalCoins(balance);
  dl::log("coins =" + std::to_string(balance));
}

int32_t MyStoreHandler::returnCostOfProduct(int productNumber) const {
  // The cast turns a negative number into a huge index, so at() throws for -1 just as it does for
  // a number past the table's end.
  return costOfProduct.at(static_cast<size_t>(productNumber));
}

bool MyStoreHandler::returnCheckTotalCoinsForProduct(int productNumber) const {
  return getTotalCoins() >= returnCostOfProduct(productNumber);
}

bool MyStoreHandler::buyProduct(int productNumber) const {
  return returnCheckTotalCoinsForProduct(productNumber);
}

int32_t MyStoreHandler::assignCoinsPerLevel(int levelNumber) const {
  return totalRewardsPerLevel.at(static_cast<size_t>(levelNumber));
}

}  // namespace game
