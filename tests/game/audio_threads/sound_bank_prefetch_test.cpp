// Sounds made ahead on background threads: the same samples as made on the spot, each made once,
// and a bank that is let go of while its threads work shuts down cleanly.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "game/audio/sounds/sound_bank.h"

namespace game {
namespace {

using dl::AudioClip;
using dl::AudioClipPtr;

bool sameSamples(const AudioClip& a, const AudioClip& b) {
  return a.pcm == b.pcm && a.scale == b.scale && a.sampleRate == b.sampleRate &&
         a.channels == b.channels;
}

TEST(SoundBankPrefetch, ReadersWaitForTheBackgroundThreadsAndGetOneClipPerSound) {
  SoundBank bank;
  bank.prefetch(3);
  bank.prefetch(3);  // no more threads
  // Two readers ask for everything at once, in opposite orders, while the threads work.
  auto names = SoundBank::recipes();
  std::vector<AudioClipPtr> forward(names.size()), backward(names.size());
  std::thread reader([&] {
    for (size_t i = names.size(); i-- > 0;)
      backward[i] = bank.get(names[i].name);
  });
  for (size_t i = 0; i < names.size(); ++i)
    forward[i] = bank.get(names[i].name);
  reader.join();
  EXPECT_EQ(bank.ready(), int(names.size()));
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i].name);
    ASSERT_NE(forward[i], nullptr);
    EXPECT_EQ(forward[i], backward[i]) << "made once, shared";
    EXPECT_TRUE(sameSamples(*forward[i], SoundBank::generate(names[i].name)));
  }
}

TEST(SoundBankPrefetch, ABankDestroyedWhileItsThreadsWorkJoinsThem) {
  for (int round = 0; round < 3; ++round) {
    SoundBank bank;
    bank.prefetch(2);
    EXPECT_NE(bank.get("coin"), nullptr);
  }  // each bank's threads stop after their current sound and are joined here
}

}  // namespace
}  // namespace game
