// Callbacks that create and kill tweens while the manager is stepping them, and the refresh
// callback of an integer count-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/tween_manager.h"

namespace dl {
namespace {

// The raw values are 0.75, 1.5, 2.25 and 3. The setter is called even when the rounded value
// repeats, hence the two 2s, and the last two of the six updates write nothing.
TEST(TweenCallbacks, IntegerCountUpRefreshesEveryUpdateWithRoundedValues) {
  TweenManager tweens;
  std::vector<int> shown;
  tweens.tweenInt([&](int v) { shown.push_back(v); }, 0, 3, 1.0f).ease(Ease::Linear);
  for (int i = 0; i < 6; ++i)
    tweens.update(0.25f, 0.25f);
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 2, 3}));  // 0.75 rounds up, 2.25 down
}

// One second at 60 frames gives 60 refreshes, and 60 / 7 leaves 8 whole groups of seven. The count
// relies on a setter call per frame, including frames where the rounded number stays the same.
TEST(TweenCallbacks, CoinCounterPlaysItsSoundOnEverySeventhRefresh) {
  TweenManager tweens;
  int refreshes = 0, sounds = 0, coins = 0;
  tweens
      .tweenInt(
          [&](int v) {
            coins = v;
            if (++refreshes % 7 == 0) ++sounds;
          },
          [] { return 120; }, 950, 1.0f)
      .realTime();
  // Game time is passed as zero, so the tween moves only because of realTime().
  for (int i = 0; i < 70; ++i)
    tweens.update(0.0f, 1.0f / 60.0f);
  EXPECT_EQ(refreshes, 60);
  EXPECT_EQ(sounds, 8);
  EXPECT_EQ(coins, 950);
}

// Within an update the setter comes first, then onUpdate. The completion callback follows the last
// onUpdate.
TEST(TweenCallbacks, UpdateAndCompleteCallbacksRunInOrder) {
  TweenManager tweens;
  std::vector<std::string> log;
  tweens.tweenFloat([&](float) { log.push_back("set"); }, 0.0f, 1.0f, 0.2f)
      .onUpdate([&] { log.push_back("update"); })
      .onComplete([&] { log.push_back("complete"); });
  for (int i = 0; i < 3; ++i)
    tweens.update(0.1f, 0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"set", "update", "set", "update", "complete"}));
}

TEST(TweenCallbacks, ATweenCanKillItselfFromItsOwnCallbacks) {
  TweenManager tweens;
  int key = 0;
  int writes = 0, updates = 0, completions = 0;
  // Declared before the tween because the callback captures it by reference. It is assigned by the
  // time the first update reads it.
  TweenHandle self;
  self = tweens.tweenFloat([&](float) { ++writes; }, 0.0f, 1.0f, 1.0f).target(&key).onUpdate([&] {
    if (++updates == 2) self.kill();
  });
  // This one completes itself, by target, from inside its own setter.
  float last = 0;
  int other = 0;
  tweens
      .tweenFloat(
          [&](float v) {
            // Stored before the kill, because the completing kill sends 9 through this same
            // setter. That call kills again, and the single completion shows the tween does not
            // finish twice.
            last = v;
            tweens.kill(&other, true);
          },
          0.0f, 9.0f, 1.0f)
      .target(&other)
      .onComplete([&] { ++completions; });
  for (int i = 0; i < 5; ++i)
    tweens.update(0.1f, 0.1f);
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(last, 9.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens.activeCount(), 0);
}

// Tweens are stepped in creation order, so the first setter runs before the victim's turn. The
// victim must be skipped in that same update, not just removed after it.
TEST(TweenCallbacks, ASetterCanKillATweenLaterInTheSameUpdate) {
  TweenManager tweens;
  int victim = 0;
  int victimWrites = 0;
  tweens.tweenFloat([&](float) { tweens.kill(&victim); }, 0.0f, 1.0f, 1.0f);
  tweens.tweenFloat([&](float) { ++victimWrites; }, 0.0f, 1.0f, 1.0f).target(&victim);
  tweens.update(0.1f, 0.1f);
  EXPECT_EQ(victimWrites, 0);
  EXPECT_EQ(tweens.activeCount(), 1);
}

TEST(TweenCallbacks, TweensCreatedDuringUpdateStartOnTheNextOne) {
  TweenManager tweens;
  std::vector<float> chained;
  int spawned = 0;
  tweens.tweenFloat([](float) {}, 0.0f, 1.0f, 0.1f).onComplete([&] {
    // Many at once, so the waiting list grows while the manager is stepping.
    for (int i = 0; i < 100; ++i) {
      tweens.tweenFloat([&](float) { ++spawned; }, 0.0f, 1.0f, 1.0f);
    }
    tweens.tweenFloat([&](float v) { chained.push_back(v); }, 0.0f, 1.0f, 0.2f).ease(Ease::Linear);
  });
  // The 0.1 s tween ends here and creates 100 + 1 tweens, none of which is stepped yet. The next
  // two updates step each of the 100 twice, giving 200, and carry the 0.2 s tween to 0.5 and 1.
  tweens.update(0.1f, 0.1f);
  EXPECT_TRUE(chained.empty());
  EXPECT_EQ(tweens.activeCount(), 101);
  tweens.update(0.1f, 0.1f);
  tweens.update(0.1f, 0.1f);
  EXPECT_EQ(chained, (std::vector<float>{0.5f, 1.0f}));
  EXPECT_EQ(spawned, 200);
}

TEST(TweenCallbacks, CompletionCallbacksMayCreateAndKillDuringAKill) {
  TweenManager tweens;
  int key = 0;
  int restarted = 0;
  // Each completion starts a replacement on the same target; the kill does not take those.
  for (int i = 0; i < 3; ++i) {
    tweens.tweenFloat([](float) {}, 0.0f, 1.0f, 1.0f).target(&key).onComplete([&] {
      tweens.tweenFloat([&](float) { ++restarted; }, 0.0f, 1.0f, 1.0f).target(&key);
    });
  }
  // Only the three original tweens are counted. If the kill also took the replacements, none would
  // be left to tween the key.
  EXPECT_EQ(tweens.kill(&key, true), 3);
  EXPECT_TRUE(tweens.isTweening(&key));
  EXPECT_EQ(tweens.activeCount(), 3);
  tweens.update(0.1f, 0.1f);
  EXPECT_EQ(restarted, 3);

  // Calls killAll() from inside a setter, so the tween being stepped must go along with the three
  // replacements.
  tweens.tweenFloat([&](float) { tweens.killAll(); }, 0.0f, 1.0f, 1.0f);
  tweens.update(0.1f, 0.1f);
  EXPECT_EQ(tweens.activeCount(), 0);
}

// The running callback replaces itself and then reads its own captured string, so the old callable
// has to stay alive until it returns. The new one first runs on the following update, hence 1 and
// 2 over three updates.
TEST(TweenCallbacks, AnUpdateCallbackCanReplaceItself) {
  TweenManager tweens;
  int first = 0, second = 0;
  TweenHandle h;
  h = tweens.tweenFloat([](float) {}, 0.0f, 1.0f, 1.0f).onUpdate([&, big = std::string(64, 'x')] {
    ++first;
    h.onUpdate([&] { ++second; });  // frees nothing that is still running
    EXPECT_EQ(big.size(), 64u);
  });
  for (int i = 0; i < 3; ++i)
    tweens.update(0.1f, 0.1f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

// If the inner update were carried out, the setter would be entered again and writes would exceed
// 1.
TEST(TweenCallbacks, UpdateCalledFromACallbackIsIgnored) {
  TweenManager tweens;
  int writes = 0;
  tweens.tweenFloat(
      [&](float) {
        ++writes;
        tweens.update(0.1f, 0.1f);
      },
      0.0f, 1.0f, 1.0f);
  tweens.update(0.1f, 0.1f);
  EXPECT_EQ(writes, 1);
}

}  // namespace
}  // namespace dl
