/*
 * Checks the coin wallet, whose balance lives in the settings store under one key, while its price
 * and reward tables are filled in on the component. Tests either go through the wallet and read
 * the key back, or write the key directly and ask the wallet. They also cover sums at the ends of
 * the 32-bit range, indices outside a table, and a second wallet arriving with a new scene.
 */
#include "game/economy/my_store_handler.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/engine.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

struct WalletTest : dl::test::EngineFixture {
  MyStoreHandler& addWallet(std::vector<int32_t> costs = {0, 5000, 8000}) {
    MyStoreHandler* wallet = nullptr;
    engine.build([&](dl::Engine& e) {
      wallet = &e.createObject("Wallet").addComponent<MyStoreHandler>();
      wallet->costOfProduct = std::move(costs);
      wallet->totalRewardsPerLevel = {0, 100, 200};
    });
    return *wallet;
  }
  // The default of -1 tells a missing key apart from a stored balance of 0.
  int32_t stored() { return engine.prefs().getInt("totalCoins_Earned", -1); }
};

TEST_F(WalletTest, BalanceLivesInTheStore) {
  MyStoreHandler& wallet = addWallet();
  EXPECT_EQ(wallet.getTotalCoins(), 0);
  wallet.AddCoins(1000);
  EXPECT_EQ(stored(), 1000);
  EXPECT_TRUE(dl::logContains("coins =1000"));
  wallet.setTotalCoins(250);
  wallet.AddCoins(-50);
  EXPECT_EQ(stored(), 200);
  // Another writer of the key is seen at once: nothing is cached.
  engine.prefs().setInt("totalCoins_Earned", 7);
  wallet.AddCoins(3);
  EXPECT_EQ(wallet.getTotalCoins(), 10);
  wallet.setTotalCoins(-40);  // no clamping at 0
  EXPECT_EQ(wallet.getTotalCoins(), -40);
}

TEST_F(WalletTest, SumsStopAtTheEndsOfTheRange) {
  MyStoreHandler& wallet = addWallet();
  wallet.setTotalCoins(2147483647 - 500);
  // 2147483147 + 2000 would pass the largest 32-bit value by 1500, so the sum stops there instead
  // of wrapping to a negative balance.
  wallet.AddCoins(2000);
  EXPECT_EQ(stored(), 2147483647);
  EXPECT_TRUE(dl::logContains("coins =2147483647"));
  wallet.setTotalCoins(-2147483647 + 10);
  wallet.AddCoins(-2000);
  // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int.
  EXPECT_EQ(stored(), -2147483647 - 1);
}

TEST_F(WalletTest, BuyProductOnlyTestsAffordability) {
  MyStoreHandler& wallet = addWallet();
  wallet.setTotalCoins(4999);
  EXPECT_FALSE(wallet.buyProduct(1));
  wallet.setTotalCoins(5000);
  EXPECT_TRUE(wallet.buyProduct(1));
  // Still 5000 after a successful call: the price is compared, not taken off, so a caller has to
  // charge the coins itself.
  EXPECT_EQ(wallet.getTotalCoins(), 5000);
  EXPECT_FALSE(wallet.buyProduct(2));
  EXPECT_EQ(wallet.returnCostOfProduct(2), 8000);
  EXPECT_EQ(wallet.assignCoinsPerLevel(2), 200);
}

TEST_F(WalletTest, IndexOutsideATableIsAnErrorOfThatCall) {
  MyStoreHandler& wallet = addWallet();
  // The three prices have indices 0 to 2, so 3 is the first one past the end.
  EXPECT_THROW(wallet.returnCostOfProduct(3), std::out_of_range);
  EXPECT_THROW(wallet.buyProduct(-1), std::out_of_range);
  EXPECT_THROW(wallet.assignCoinsPerLevel(9), std::out_of_range);
}

TEST_F(WalletTest, FirstWalletSurvivesAndACopyRemovesItself) {
  MyStoreHandler& first = addWallet({0, 5000});
  engine.registerScene(1, [](dl::Engine& e) {
    auto& copy = e.createObject("Wallet").addComponent<MyStoreHandler>();
    // A different price for product 1 shows below whose table survived: 5000 is the first
    // wallet's, 1 the copy's.
    copy.costOfProduct = {0, 1};
  });
  engine.loadScene(1);
  stepFrames(2);
  ASSERT_TRUE(MyStoreHandler::myStoreInstance);
  EXPECT_EQ(MyStoreHandler::myStoreInstance.get(), &first);
  EXPECT_EQ(first.returnCostOfProduct(1), 5000);
  EXPECT_EQ(engine.findObjectsOfType<MyStoreHandler>().size(), 1u);
}

}  // namespace
}  // namespace game
