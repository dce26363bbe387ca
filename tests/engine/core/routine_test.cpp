/*
 * Steps an engine by frames and by seconds and checks when coroutine routines resume, and when
 * they are dropped. One component on one object supplies the routines; each but the endless one
 * appends a word to notes after a wait, so the contents and order of notes show which waits have
 * ended. The pending count shows what is still held.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "support/engine_fixture.h"

namespace dl {
namespace {

class Sequencer : public Component {
 public:
  std::vector<std::string> notes;
  Routine Frames() {
    notes.push_back("begin");  // runs at once when started
    co_await NextFrame{};
    notes.push_back("frame1");
    co_await NextFrame{};
    notes.push_back("frame2");
  }
  Routine GameWait(float s) {
    co_await WaitGame{s};
    notes.push_back("game");
  }
  Routine RealWait(float s) {
    co_await WaitReal{s};
    notes.push_back("real");
  }
  Routine Forever() {
    for (;;)
      co_await NextFrame{};
  }
};

struct RoutineFixture : test::EngineFixture {
  // The base fixture is constructed before this member, so engine already exists when the
  // initializer runs.
  Sequencer& seq = engine.createObject("s").addComponent<Sequencer>();
};

TEST_F(RoutineFixture, OneFrameWaitsResumeOncePerFrame) {
  seq.startRoutine(seq.Frames());
  EXPECT_EQ(seq.notes, (std::vector<std::string>{"begin"}));
  stepFrames(1);
  EXPECT_EQ(seq.notes.back(), "frame1");
  stepFrames(1);
  EXPECT_EQ(seq.notes.back(), "frame2");
  EXPECT_EQ(engine.routines().pending(), 0u);
}

TEST_F(RoutineFixture, GameWaitsStretchWithTimeScaleRealWaitsDoNot) {
  engine.time().setTimeScale(0.5f);
  seq.startRoutine(seq.GameWait(1.0f));
  seq.startRoutine(seq.RealWait(1.0f));
  // This stops one 60 Hz frame short of a second, so neither wait may have ended.
  stepRealSeconds(1.0 - 1.0 / 60);
  EXPECT_TRUE(seq.notes.empty());
  stepFrames(1);  // 1 s of real time: the real wait ends, the game wait is half way
  EXPECT_EQ(seq.notes, (std::vector<std::string>{"real"}));
  // Two real seconds at scale 0.5 make 1 s of game time, just what the game wait asked for.
  stepRealSeconds(1.0);
  EXPECT_EQ(seq.notes, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineFixture, FrozenTimeHoldsGameWaitsWhileRealWaitsGoOn) {
  engine.time().setTimeScale(1e-5f);
  seq.startRoutine(seq.GameWait(0.5f));
  seq.startRoutine(seq.RealWait(3.0f));
  // At this scale 3.1 real seconds give only 0.000031 s of game time, far below 0.5.
  stepRealSeconds(3.1);
  EXPECT_EQ(seq.notes, (std::vector<std::string>{"real"}));
}

TEST_F(RoutineFixture, SequencesEndWithTheirObject) {
  seq.startRoutine(seq.Forever());
  seq.startRoutine(seq.GameWait(1.0f));
  EXPECT_EQ(engine.routines().pending(), 2u);
  seq.gameObject().setActive(false);
  EXPECT_EQ(engine.routines().pending(), 0u);
  seq.gameObject().setActive(true);  // they do not come back
  stepRealSeconds(2.0);
  EXPECT_TRUE(seq.notes.empty());

  seq.startRoutine(seq.Forever());
  engine.destroy(seq.gameObject());
  stepFrames(2);
  EXPECT_EQ(engine.routines().pending(), 0u);
}

TEST_F(RoutineFixture, StopAndInvoke) {
  // Unstopped, this wait would end within the 0.6 s stepped below, so empty notes prove the stop
  // worked.
  RoutineId id = seq.startRoutine(seq.GameWait(0.1f));
  seq.stopRoutine(id);
  int calls = 0;
  seq.invoke(0.5f, [&] { ++calls; });
  stepGameSeconds(0.4);
  EXPECT_EQ(calls, 0);
  stepGameSeconds(0.2);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(seq.notes.empty());
}

TEST_F(RoutineFixture, ManyPendingSequences) {
  // The waits run from 1.000 to 1.009 s, a thousand of each length, so 1.2 s outlasts them all.
  for (int i = 0; i < 10000; ++i)
    seq.startRoutine(seq.GameWait(1.0f + 0.001f * (i % 10)));
  stepGameSeconds(1.2);
  EXPECT_EQ(seq.notes.size(), 10000u);
  EXPECT_EQ(engine.routines().pending(), 0u);
}

}  // namespace
}  // namespace dl
