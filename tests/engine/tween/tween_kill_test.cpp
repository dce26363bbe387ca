// Stopping tweens: by target, by handle, all at once, and by their owner object going away.
#include <gtest/gtest.h>

#include <memory>

#include "engine/tween/tween_manager.h"

namespace dl {
namespace {

// An Object that tweens can name as their owner, with a field for a setter to write into.
struct Widget : Object {
  float alpha = 0.0f;
};

// last starts at -1, a value none of the tweens here writes, so it also tells whether a setter
// ran.
struct Counts {
  int writes = 0;
  int completions = 0;
  float last = -1.0f;
};

// Makes a 1 s tween that records into c. The callbacks hold c by reference, so c must outlive any
// update or completing kill of the tween.
TweenHandle counted(TweenManager& tweens, Counts& c, float from, float to) {
  return tweens
      .tweenFloat(
          [&c](float v) {
            ++c.writes;
            c.last = v;
          },
          from, to, 1.0f)
      .onComplete([&c] { ++c.completions; });
}

// a2 is still waiting out its 5 s delay, yet it belongs to the target and counts towards the 2. A
// repeated kill and a null target both match nothing and return 0.
TEST(TweenKill, KillStopsOnlyThatTargetsTweens) {
  TweenManager tweens;
  int a = 0, b = 0;
  Counts a1, a2, b1;
  counted(tweens, a1, 0, 1).target(&a);
  counted(tweens, a2, 0, 1).target(&a).delay(5.0f);
  counted(tweens, b1, 0, 1).target(&b);
  tweens.update(0.1f, 0.1f);

  EXPECT_EQ(tweens.kill(&a), 2);
  EXPECT_FALSE(tweens.isTweening(&a));
  EXPECT_TRUE(tweens.isTweening(&b));
  EXPECT_EQ(tweens.kill(&a), 0);
  EXPECT_EQ(tweens.kill(nullptr), 0);
  for (int i = 0; i < 20; ++i)
    tweens.update(0.1f, 0.1f);
  EXPECT_EQ(a1.writes, 1);
  EXPECT_EQ(a1.completions, 0);
  EXPECT_EQ(a2.writes, 0);
  EXPECT_EQ(b1.last, 1.0f);
  EXPECT_EQ(b1.completions, 1);
}

// Covers three states at once: under way, still in its delay, and looping. The waiting tween never
// started, but a completing kill still writes its end value 4 and calls its completion.
TEST(TweenKill, KillWithCompletionJumpsToTheEndAndCompletes) {
  TweenManager tweens;
  int key = 0;
  Counts running, waiting, yoyo;
  counted(tweens, running, 0.25f, 0.75f).target(&key);
  counted(tweens, waiting, 2.0f, 4.0f).target(&key).delay(3.0f);
  counted(tweens, yoyo, 5.0f, 6.0f).target(&key).loops(2, LoopType::Yoyo);
  tweens.update(0.3f, 0.3f);

  EXPECT_EQ(tweens.kill(&key, true), 3);
  EXPECT_EQ(running.last, 0.75f);
  EXPECT_EQ(waiting.last, 4.0f);
  EXPECT_EQ(yoyo.last, 5.0f);  // an even yoyo ends where it began
  for (const Counts* c : {&running, &waiting, &yoyo})
    EXPECT_EQ(c->completions, 1);
  EXPECT_EQ(tweens.activeCount(), 0);
}

// A handle may outlive its tween. Once the tween is gone, isActive() is false, options are ignored
// and a second completing kill does not complete it again. A default-made handle behaves as
// inactive too.
TEST(TweenKill, HandleKillsItsOwnTweenAndGoesInertAfterwards) {
  TweenManager tweens;
  Counts killed, completed;
  TweenHandle k = counted(tweens, killed, 0, 1);
  TweenHandle c = counted(tweens, completed, 0, 1);
  EXPECT_TRUE(k.isActive());
  k.kill();
  c.kill(true);
  EXPECT_FALSE(k.isActive());
  EXPECT_FALSE(c.isActive());
  EXPECT_EQ(completed.last, 1.0f);
  EXPECT_EQ(completed.completions, 1);
  // Options on a finished tween do nothing and do not touch freed memory.
  c.delay(1).ease(Ease::InQuad).loops(-1).onComplete([] { FAIL(); });
  c.kill(true);
  EXPECT_FALSE(TweenHandle().isActive());
  EXPECT_EQ(completed.completions, 1);
  EXPECT_EQ(killed.writes, 0);
}

TEST(TweenKill, KillAllEmptiesTheManager) {
  TweenManager tweens;
  Counts c;
  for (int i = 0; i < 5; ++i)
    counted(tweens, c, 0, 1);
  EXPECT_EQ(tweens.activeCount(), 5);
  tweens.killAll();
  EXPECT_EQ(tweens.activeCount(), 0);
  // A full second would have finished all five tweens, so zero writes shows none was left behind.
  tweens.update(1.0f, 1.0f);
  EXPECT_EQ(c.writes, 0);
}

// Two tweens share the owner so that both ways out are covered: the one with a target is removed
// by kill(), the other is dropped by a later update. The raw pointer dangles after the reset, so
// neither may call its setter again.
TEST(TweenKill, TweenOfADestroyedOwnerIsDroppedWithoutAnotherCall) {
  TweenManager tweens;
  auto widget = std::make_unique<Widget>();
  Widget* raw = widget.get();
  int key = 0;
  int completions = 0;
  int writes = 0;
  auto write = [&](float a) {
    ++writes;
    raw->alpha = a;  // would be a use-after-free once the widget is gone
  };
  tweens.tweenAlpha(write, 0.0f, 1.0f, 1.0f).owner(*widget).onComplete([&] { ++completions; });
  tweens.tweenAlpha(write, 0.0f, 1.0f, 1.0f).owner(*widget).target(&key).onComplete([&] {
    ++completions;
  });
  tweens.update(0.1f, 0.1f);
  EXPECT_EQ(writes, 2);

  widget.reset();
  // Completion is asked for, but a dead owner overrides it: the tween counts as killed and its
  // callbacks stay silent.
  EXPECT_EQ(tweens.kill(&key, true), 1);  // stopped, but nothing written or completed
  tweens.update(0.1f, 0.1f);
  // Long enough to pass the end of a 1 s tween, where a survivor would write and complete.
  tweens.update(5.0f, 5.0f);
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens.activeCount(), 0);
}

}  // namespace
}  // namespace dl
