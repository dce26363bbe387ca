/*
 * Gives a test an engine that advances when the test steps it, and forwards common calls to it.
 * The engine lives in a heap-held optional, so TearDown() can destroy it early and restartEngine()
 * can rebuild it in the same storage that `engine` refers to.
 */
#include "support/engine_fixture.h"

#include "engine/core/engine.h"

namespace dl::test {

// The references are bound through storage_, which must stay declared before them.
EngineFixture::EngineFixture()
    : storage_(std::make_unique<std::optional<Engine>>(std::in_place)),
      engine_(*storage_),
      engine(**storage_) {
  setLogEcho(false);
  clearLog();
}

EngineFixture::~EngineFixture() {
  setLogEcho(true);
}

void EngineFixture::TearDown() {
  // Members of the derived test are still alive here, but gone once the base destructor runs.
  engine_.reset();
}

void EngineFixture::restartEngine() {
  // The old engine is destroyed first, so pointers to its objects are dead afterwards.
  engine_.emplace();
}

void EngineFixture::step(float dt) {
  engine.step(dt);
}

void EngineFixture::stepFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i)
    engine.step(dt);
}

void EngineFixture::stepRealSeconds(double seconds, float dt) {
  double end = engine.time().realtimeSinceStartup() + seconds - 1e-9;
  while (engine.time().realtimeSinceStartup() < end)
    engine.step(dt);
}

void EngineFixture::stepGameSeconds(double seconds, float dt) {
  double end = engine.time().time() + seconds - 1e-9;
  while (engine.time().time() < end)
    engine.step(dt);
}

GameObject& EngineFixture::createObject(const std::string& name, Transform* parent) {
  return engine.createObject(name, parent);
}

void EngineFixture::destroy(GameObject& object) {
  engine.destroy(object);
}
void EngineFixture::destroy(Component& component) {
  engine.destroy(component);
}

GameObject* EngineFixture::find(const std::string& path, bool includeInactive) const {
  return engine.find(path, includeInactive);
}

void EngineFixture::build(const std::function<void(Engine&)>& build) {
  engine.build(build);
}

Time& EngineFixture::time() {
  return engine.time();
}
Input& EngineFixture::input() {
  return engine.input();
}
Prefs& EngineFixture::prefs() {
  return engine.prefs();
}
Device& EngineFixture::device() {
  return engine.device();
}

}  // namespace dl::test
