#pragma once
// The coin wallet: the one keeper of the player's balance (stored under "totalCoins_Earned",
// read and written on every call, never cached) and of the price and reward tables. Lives for
// the whole run; a copy that a reloaded scene brings destroys itself, so the first wallet and its
// tables stay in charge. The balance is a signed number, not clamped at 0 (spenders check
// affordability); sums stop at the ends of its range instead of wrapping.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"

namespace game {

class MyStoreHandler : public dl::Component {
 public:
  static inline dl::Ref<MyStoreHandler> myStoreInstance;

  std::vector<int32_t> totalRewardsPerLevel;  // coins, by level number
  std::vector<int32_t> costOfProduct;         // coins, by product number (bike n and rider n)
  int32_t videoReward = 0;                    // coins of one free-coins video

  int32_t getTotalCoins() const;
  void setTotalCoins(int32_t temp);
  // Adds to the stored balance and logs "coins =" followed by the new balance.
  void AddCoins(int32_t temp);
  // Table lookups; an index outside the table throws std::out_of_range (a caller error).
  int32_t returnCostOfProduct(int productNumber) const;
  bool buyProduct(int productNumber) const;  // affordable? changes nothing
  int32_t assignCoinsPerLevel(int levelNumber) const;

 protected:
  void awake() override;

 private:
  bool returnCheckTotalCoinsForProduct(int productNumber) const;
};

}  // namespace game
