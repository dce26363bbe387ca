#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"
#include "support/engine_fixture.h"

namespace dl {
namespace {

// Records every callback it receives, tagged with its name, into a shared journal.
class Probe : public Component {
 public:
  explicit Probe(std::vector<std::string>* journal, std::string label = "p")
      : journal_(journal), label_(std::move(label)) {}
  int frames = 0;

 protected:
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void start() override { note("start"); }
  void fixedStep() override { note("fixed"); }
  void frameStep() override {
    ++frames;
    note("frame");
  }
  void lateFrameStep() override { note("late"); }
  void onDestroy() override { note("destroy"); }

 private:
  void note(const char* what) { journal_->push_back(label_ + ":" + what); }
  std::vector<std::string>* journal_;
  std::string label_;
};

// A physics stand-in: notes where in the frame the systems run.
class JournalSystem : public EngineSystem {
 public:
  explicit JournalSystem(Engine&) {}
  std::vector<std::string>* journal = nullptr;
  void physicsStep(float) override { journal->push_back("physics"); }
  void animate(float) override { journal->push_back("animate"); }
  void render() override { journal->push_back("render"); }
};

struct Lifecycle : test::EngineFixture {
  std::vector<std::string> j;  // the journal outlives the engine's teardown callbacks
};

TEST_F(Lifecycle, CallbacksRunInFrameOrder) {
  engine.system<JournalSystem>().journal = &j;
  GameObject& o = engine.createObject("probe");
  o.addComponent<Probe>(&j);
  EXPECT_EQ(j, (std::vector<std::string>{"p:awake", "p:enable"}));  // at once on creation
  j.clear();
  engine.step(0.02f);  // exactly one fixed step
  EXPECT_EQ(j, (std::vector<std::string>{"p:start", "p:fixed", "physics", "p:frame", "animate",
                                         "p:late", "render"}));
  j.clear();
  engine.step(0.01f);  // not enough game time for a fixed step
  EXPECT_EQ(j, (std::vector<std::string>{"p:frame", "animate", "p:late", "render"}));
}

// A component whose timed sequence notes every frame it resumes in.
class Ticker : public Component {
 public:
  explicit Ticker(std::vector<std::string>* journal) : journal_(journal) {}
  Routine Ticks() {
    for (;;) {
      co_await NextFrame{};
      journal_->push_back("routine");
    }
  }

 private:
  std::vector<std::string>* journal_;
};

// Only a frame step of its own; it adds a stepping component to its object once.
class FrameOnly : public Component {
 public:
  explicit FrameOnly(std::vector<std::string>* journal) : journal_(journal) {}

 protected:
  void frameStep() override {
    journal_->push_back("f:frame");
    if (!added_) gameObject().addComponent<Probe>(journal_, "added"), added_ = true;
  }

 private:
  std::vector<std::string>* journal_;
  bool added_ = false;
};

TEST_F(Lifecycle, StepsSkipComponentsWithoutThemAndKeepTheOrderOfTheRest) {
  // Stepless components in between, an inactive one that wakes later, one added mid-step.
  GameObject& o = engine.createObject("mixed");
  o.addComponent<Probe>(&j, "a");
  o.addComponent<Component>();
  o.addComponent<FrameOnly>(&j);
  GameObject& sleeper = engine.createObject("sleeper");
  sleeper.setActive(false);
  sleeper.addComponent<Probe>(&j, "s");
  o.addComponent<Component>();
  o.addComponent<Probe>(&j, "b");
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    if (frame == 2) sleeper.setActive(true);
    j.clear();
    engine.step(0.02f);
    std::vector<std::string> steps;
    for (const std::string& e : j)
      if (e.ends_with("fixed") || e.ends_with("frame") || e.ends_with("late")) steps.push_back(e);
    const std::vector<std::vector<std::string>> want = {
        // the added one starts in the frame after it was added
        {"a:fixed", "b:fixed", "a:frame", "f:frame", "b:frame", "a:late", "b:late"},
        {"a:fixed", "b:fixed", "added:fixed", "a:frame", "f:frame", "b:frame", "added:frame",
         "a:late", "b:late", "added:late"},
        // the sleeper keeps its place
        {"a:fixed", "s:fixed", "b:fixed", "added:fixed", "a:frame", "f:frame", "s:frame", "b:frame",
         "added:frame", "a:late", "s:late", "b:late", "added:late"}};
    EXPECT_EQ(steps, want[static_cast<size_t>(frame)]);
  }
}

TEST_F(Lifecycle, SequencesResumeBeforeTweensWhichRunBeforeTheAnimator) {
  engine.system<JournalSystem>().journal = &j;
  GameObject& o = engine.createObject("probe");
  o.addComponent<Probe>(&j);
  auto& ticker = o.addComponent<Ticker>(&j);
  ticker.startRoutine(ticker.Ticks());
  engine.tweens().tweenFloat([](float) {}, 0.0f, 1.0f, 10.0f).onUpdate([&] {
    j.push_back("tween");
  });
  engine.step(0.02f);
  j.clear();
  engine.step(0.01f);
  EXPECT_EQ(
      j, (std::vector<std::string>{"p:frame", "routine", "tween", "animate", "p:late", "render"}));
}

TEST_F(Lifecycle, BuildDefersAwakeUntilFieldsAreFilled) {
  Probe* probe = nullptr;
  engine.build([&](Engine& e) {
    probe = &e.createObject("a").addComponent<Probe>(&j);
    j.push_back("filled");
  });
  EXPECT_EQ(j, (std::vector<std::string>{"filled", "p:awake", "p:enable"}));
  ASSERT_NE(probe, nullptr);
}

TEST_F(Lifecycle, InactiveObjectsWakeWhenActivatedAndDisableWithTheirParent) {
  GameObject& parent = engine.createObject("parent");
  GameObject& child = engine.createObject("child", &parent.transform());
  parent.setActive(false);
  child.addComponent<Probe>(&j);
  EXPECT_TRUE(j.empty());  // not active in the hierarchy: no awake yet
  parent.setActive(true);
  EXPECT_EQ(j, (std::vector<std::string>{"p:awake", "p:enable"}));
  j.clear();
  parent.setActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  EXPECT_EQ(j, (std::vector<std::string>{"p:disable"}));
  stepFrames(2);
  EXPECT_EQ(j, (std::vector<std::string>{"p:disable"}));  // no start or frames while inactive
}

TEST_F(Lifecycle, DestroyIsDeferredAndReferencesReadEmptyAfterwards) {
  GameObject& o = engine.createObject("doomed");
  GameObject& child = engine.createObject("child", &o.transform());
  Probe& p = o.addComponent<Probe>(&j);
  Ref<GameObject> ref(o);
  Ref<GameObject> childRef(child);
  Ref<Probe> probeRef(p);
  static Ref<Probe> staticRef;  // a static singleton reference behaves the same
  staticRef = probeRef;
  stepFrames(1);
  engine.destroy(o);
  EXPECT_TRUE(ref);                           // still there until the end of the frame
  EXPECT_EQ(engine.find("doomed"), nullptr);  // but no longer found
  j.clear();
  stepFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(probeRef);
  EXPECT_FALSE(staticRef);
  // It lives out the frame it was destroyed in, then goes.
  EXPECT_EQ(j,
            (std::vector<std::string>{"p:fixed", "p:frame", "p:late", "p:disable", "p:destroy"}));
  // A new object in the recycled slot is not reachable through the old reference.
  engine.createObject("newcomer");
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, FindByTagAndTypeSeeActiveObjectsOnly) {
  GameObject& a = engine.createObject("a");
  a.setTag("Player");
  a.addComponent<Probe>(&j);
  EXPECT_EQ(engine.findWithTag("Player"), &a);
  EXPECT_NE(engine.findObjectOfType<Probe>(), nullptr);
  a.setActive(false);
  EXPECT_EQ(engine.findWithTag("Player"), nullptr);
  EXPECT_EQ(engine.findObjectOfType<Probe>(), nullptr);
  EXPECT_EQ(engine.find("a"), nullptr);
  EXPECT_EQ(engine.find("a", true), &a);
}

// Keeps the first copy alive through scene loads; later copies destroy their own object.
class Singleton : public Component {
 public:
  static inline Ref<Singleton> instance;
  int sceneData = 0;

 protected:
  void awake() override {
    if (instance && instance.get() != this) {
      engine().destroy(gameObject());
      return;
    }
    instance = this;
    engine().dontDestroyOnLoad(gameObject());
  }
};

TEST_F(Lifecycle, SceneLoadsNextFrameKeepsSurvivorsAndDropsSecondSingleton) {
  int builds = 0;
  engine.registerScene(1, [&](Engine& e) {
    ++builds;
    e.createObject("manager").addComponent<Singleton>().sceneData = builds;
    e.createObject("level").addComponent<Probe>(&j);
  });
  engine.loadScene(1);
  EXPECT_EQ(builds, 0);  // takes effect next frame
  stepFrames(1);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(engine.activeSceneIndex(), 1);
  Ref<Singleton> first = Singleton::instance;
  ASSERT_TRUE(first);
  Ref<GameObject> level(engine.find("level"));
  engine.loadScene(1);
  stepFrames(2);
  EXPECT_EQ(builds, 2);
  EXPECT_FALSE(level);                    // scene objects were replaced
  EXPECT_EQ(Singleton::instance, first);  // the first singleton stays in charge
  EXPECT_EQ(first->sceneData, 1);
  EXPECT_EQ(engine.findObjectsOfType<Singleton>().size(), 1u);
  Singleton::instance.reset();
}

TEST_F(Lifecycle, TimeScaleSlowsFixedStepsButNotRealTime) {
  Probe& p = engine.createObject("p").addComponent<Probe>(&j);
  engine.time().setTimeScale(1e-5f);
  j.clear();
  stepFrames(600);  // 10 s of real time
  long fixed = std::count(j.begin(), j.end(), "p:fixed");
  EXPECT_EQ(fixed, 0);
  EXPECT_EQ(p.frames, 600);
  EXPECT_NEAR(engine.time().realtimeSinceStartup(), 10.0, 1e-6);
  EXPECT_NEAR(engine.time().time(), 1e-4, 1e-6);
  engine.time().setTimeScale(1.0f);
  j.clear();
  stepFrames(60);
  EXPECT_EQ(std::count(j.begin(), j.end(), "p:fixed"), 50);  // 1 s at 0.02 s per step
}

// A frame plan: a held frame reads the input and runs nothing else, a frame of two steps draws
// only in its last, and a clock set back runs on as it ran from there.
TEST_F(Lifecycle, APlanHoldsFramesOrStepsTwiceAndTheClockCanBeSetBack) {
  engine.system<JournalSystem>().journal = &j;
  Probe& p = engine.createObject("p").addComponent<Probe>(&j);
  stepFrames(3);
  const Time::State before = engine.time().state();
  int steps = 0, held = 0;
  std::vector<bool> drawn;
  struct Drawing : Component {
    std::vector<bool>* drawn = nullptr;
    void lateFrameStep() override { drawn->push_back(engine().drawing()); }
  };
  engine.createObject("d").addComponent<Drawing>().drawn = &drawn;
  engine.setFramePlan({[&] { return steps; }, [&](float) { ++held; }});
  j.clear();
  engine.input().pressKey(Key::P);
  engine.step(1.0f / 60);
  EXPECT_EQ(held, 1);
  EXPECT_TRUE(j.empty());
  EXPECT_TRUE(engine.input().keyDown(Key::P));  // the player's keys are still read
  EXPECT_EQ(engine.time().realtimeSinceStartup(), before.realTime);
  steps = 2;
  const int frames = p.frames;
  engine.step(1.0f / 60);
  EXPECT_EQ(p.frames, frames + 2);
  EXPECT_EQ(drawn, (std::vector<bool>{false, true}));
  EXPECT_EQ(std::count(j.begin(), j.end(), "render"), 2);  // the systems' render runs in both
  EXPECT_TRUE(engine.drawing());
  engine.setFramePlan({});

  const Time::State later = engine.time().state();
  engine.time().restore(before);
  stepFrames(2);
  EXPECT_EQ(engine.time().state().time, later.time);
  EXPECT_EQ(engine.time().state().fixedTime, later.fixedTime);
}

TEST_F(Lifecycle, FrameTimeIsCapped) {
  engine.step(5.0f);
  EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime(), Time::kMaxFrameTime);
}

}  // namespace
}  // namespace dl
