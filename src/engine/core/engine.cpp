/*
 * Owns the game objects and systems and drives them through each frame. Engine::step asks the
 * frame plan how many scene steps to run; stepScene then advances the clock, applies a requested
 * scene load, runs starts, fixed steps, frame steps, sequences, systems and late steps, and frees
 * the destroyed at the end. Components are called through raw-pointer lists kept in creation
 * order, while starts and destructions wait in queues of Ref handles that are checked before use.
 * Whatever frees a component must first take it off those lists, as flushDestroys does.
 */
#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/log.h"

namespace dl {
namespace {
Engine* g_current = nullptr;
}

Engine* Engine::current() {
  return g_current;
}

// The headless device and in-memory store are there from the start, so device() and prefs() have
// something to return. The newest engine becomes the current one.
Engine::Engine()
    : device_(std::make_unique<HeadlessDevice>()), prefs_(std::make_unique<MemoryPrefs>()) {
  g_current = this;
  setRoutineClock(&time_);
}

Engine::~Engine() {
  // Marking the whole tree first means that Component::startRoutine refuses any sequence asked for
  // from the callbacks below.
  for (auto& o : objects_)
    if (o && !o->transform().parent()) markDestroyed(*o);
  // Destroy roots (and with them their children) while every system still exists.
  std::vector<GameObject*> roots = rootObjects();
  for (GameObject* o : roots)
    destroyNow(*o);
  objects_.clear();
  routines_.stopAll();
  // Systems go in the reverse of the order they were added, so a later one can still use an
  // earlier one while it is destroyed. The map's own order would not give that.
  for (auto it = systemOrder_.rbegin(); it != systemOrder_.rend(); ++it) {
    for (auto& [type, sys] : systems_)
      if (sys.get() == *it) sys.reset();
  }
  if (g_current == this) g_current = nullptr;
  setRoutineClock(nullptr);
}

// ---------------------------------------------------------------- objects

GameObject& Engine::createObject(const std::string& name, Transform* parent) {
  // The object is held by pointer, so the returned reference stays valid while objects_ grows,
  // until the object is destroyed and freed.
  objects_.push_back(std::make_unique<GameObject>(*this, name));
  GameObject& o = *objects_.back();
  if (parent) {
    o.transform().setParent(parent, false);
  }
  o.refreshActive();
  return o;
}

// Unlike destroy, this also flags the components, because the callers tear the objects down right
// afterwards rather than at the end of the frame.
void Engine::markDestroyed(GameObject& object) {
  if (object.destroyed_) return;
  object.destroyed_ = true;
  for (auto& c : object.components_)
    c->destroyed_ = true;
  for (Transform* child : object.transform().children())
    markDestroyed(child->gameObject());
}

void Engine::destroy(GameObject& object) {
  if (object.destroyed_) return;
  destroyObjects_.push_back(Ref<GameObject>(object));
  // Marked at once so finds skip it; callbacks of its components stop at the end of the frame.
  object.destroyed_ = true;
  for (Transform* child : object.transform().children())
    destroy(child->gameObject());
}

// Only queued here: the component keeps running until flushDestroys, which checks destroyed_ and
// so tears down a component queued twice only once.
void Engine::destroy(Component& component) {
  if (component.destroyed_) return;
  destroyComponents_.push_back(Ref<Component>(component));
}

// live_ is cleared before onDisable, so isActiveAndEnabled() already answers false inside it. A
// component that never awoke gets no onDestroy.
void Engine::tearDown(Component& c) {
  c.destroyed_ = true;
  if (c.live_) {
    c.live_ = false;
    c.onDisable();
  }
  if (c.hasRoutines_) routines_.stopOwnedBy(c.id());
  if (c.awoken_) c.onDestroy();
}

void Engine::destroyNow(GameObject& object) {
  // Children first, so a parent outlives what hangs from it.
  if (object.tornDown_) return;
  object.tornDown_ = true;
  // Works on a copy, because each child detaches itself from this object at the end of its own
  // destroyNow.
  std::vector<Transform*> children = object.transform().children();
  for (Transform* child : children)
    destroyNow(child->gameObject());
  object.destroyed_ = true;
  for (auto& c : object.components_)
    tearDown(*c);
  object.activeInHierarchy_ = false;
  object.transform().setParent(nullptr, false);
}

void Engine::flushDestroys() {
  bool any = !destroyObjects_.empty() || !destroyComponents_.empty();
  if (!any) return;
  for (auto& ref : destroyComponents_) {
    Component* c = ref.get();
    if (c && !c->destroyed_) tearDown(*c);
  }
  std::vector<Ref<GameObject>> objects;
  objects.swap(destroyObjects_);
  for (auto& ref : objects)
    if (GameObject* o = ref.get()) destroyNow(*o);
  destroyComponents_.clear();

  // Drop the dead from the dispatch lists, then free them.
  for (auto* list : {&components_, &fixedSteppers_, &frameSteppers_, &lateFrameSteppers_})
    std::erase_if(*list, [](Component* c) { return c->destroyed_; });
  for (auto& o : objects_) {
    if (!o->destroyed_) {
      std::erase_if(o->components_,
                    [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    }
  }
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
}

// Scene changes look at surviveSceneChange_ on root objects only, so the object has to become a
// root for the flag to count.
void Engine::dontDestroyOnLoad(GameObject& object) {
  object.transform().setParent(nullptr, true);
  object.surviveSceneChange_ = true;
}

// Returns a snapshot, which callers need because destroyNow changes parents while they loop.
std::vector<GameObject*> Engine::rootObjects() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->transform().parent()) out.push_back(o.get());
  return out;
}

GameObject* Engine::findWithTag(const std::string& tag) const {
  for (const auto& o : objects_)
    if (o->activeInHierarchy_ && !o->destroyed_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o->activeInHierarchy_ && !o->destroyed_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

// For "Car/Wheel", first is "Car" and the rest is looked up below it. A candidate without that
// child does not end the search; the next object named "Car" is tried.
GameObject* Engine::find(const std::string& path, bool includeInactive) const {
  // A bare name matches an object of that name anywhere; a path starts at a root object.
  size_t slash = path.find('/');
  bool bare = slash == std::string::npos;
  std::string first = path.substr(0, slash);
  for (const auto& o : objects_) {
    if (o->destroyed_ || o->name_ != first || (!bare && o->transform().parent())) continue;
    GameObject* hit = o.get();
    if (!bare) {
      Transform* t = o->transform().find(path.substr(slash + 1));
      hit = t ? &t->gameObject() : nullptr;
    }
    if (hit && !hit->destroyed_ && (includeInactive || hit->activeInHierarchy_)) return hit;
  }
  return nullptr;
}

// Builds may nest, and only the outermost one goes on to update the collected objects' components,
// after its builder has returned.
void Engine::build(const SceneBuilder& builder) {
  ++building_;
  builder(*this);
  --building_;
  if (building_ > 0) return;
  std::vector<Ref<GameObject>> built;
  built.swap(builtObjects_);
  for (auto& ref : built) {
    GameObject* o = ref.get();
    if (!o) continue;
    // Indexed, since a callback may add components to the object while this runs.
    for (size_t i = 0; i < o->components_.size(); ++i)
      o->updateComponentLife(*o->components_[i]);
  }
}

// ---------------------------------------------------------------- scenes

void Engine::registerScene(int index, SceneBuilder builder) {
  scenes_[index] = std::move(builder);
}

// Only noted here and carried out at the start of a scene step; if called several times before
// that, the last index wins.
void Engine::loadScene(int index) {
  pendingScene_ = index;
}

void Engine::applySceneLoad() {
  if (!pendingScene_) return;
  int index = *pendingScene_;
  // Cleared before anything else, so an unknown index is reported once and a load requested while
  // building is kept for the next step.
  pendingScene_.reset();
  auto it = scenes_.find(index);
  if (it == scenes_.end()) {
    logError("no scene with index " + std::to_string(index));
    return;
  }
  // Systems are told while the old scene's objects still exist.
  for (EngineSystem* s : systemOrder_)
    s->sceneUnloading();
  for (GameObject* root : rootObjects())
    if (!root->surviveSceneChange_) markDestroyed(*root), destroyNow(*root);
  // Frees the old scene before the new one is built, so the two do not exist side by side.
  flushDestroys();
  activeScene_ = index;
  build(it->second);
}

void Engine::runPendingStarts() {
  // Starts may create components that want a start of their own: loop until none is left.
  while (!pendingStart_.empty()) {
    std::vector<Ref<Component>> batch;
    // The queue is swapped out because start() may add to it, which would upset a loop running
    // over it.
    batch.swap(pendingStart_);
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c || c->started_ || !c->live_) continue;
      c->started_ = true;
      // Puts the component back on the step lists before start() runs, so it takes part in the
      // next pass.
      unpark(*c);
      c->start();
    }
  }
}

// ---------------------------------------------------------------- the frame

void Engine::registerComponent(Component& c) {
  // Numbers only rise and new components join at the end, which keeps the lists sorted by order_;
  // the binary search in unpark relies on that.
  c.order_ = ++componentOrder_;
  for (auto* list : {&components_, &fixedSteppers_, &frameSteppers_, &lateFrameSteppers_})
    list->push_back(&c);
}

// Returns a component to the lists that runStep took it off, at its creation place: order 5 goes
// between 3 and 7. Must not run during a pass over the same list, as the insert would shift
// entries under runStep's index.
void Engine::unpark(Component& c) {
  if (!c.parked_) return;
  const std::pair<unsigned char, std::vector<Component*>*> lists[] = {
      {Component::kNoFixedStep, &fixedSteppers_},
      {Component::kNoFrameStep, &frameSteppers_},
      {Component::kNoLateFrameStep, &lateFrameSteppers_}};
  for (auto [flag, list] : lists) {
    if (!(c.parked_ & flag)) continue;
    auto at =
        std::lower_bound(list->begin(), list->end(), c.order_,
                         [](const Component* a, uint64_t order) { return a->order_ < order; });
    list->insert(at, &c);
  }
  c.parked_ = 0;
}

// Calls one kind of step on the live components and compacts the list as it goes. The base class's
// empty step sets the matching noSteps_ flag, so the component drops out after its first call. An
// override that calls the base version would drop out the same way. Disabled components stay
// listed and are only skipped.
void Engine::runStep(std::vector<Component*>& list, unsigned char none, void (Component::*step)()) {
  // By index: a step may add components, which join the end of the list and run this pass,
  // as they would on the whole list. Kept ones close up in place, so the order never changes.
  size_t kept = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!c->started_) {
      // It cannot step before it starts, and starts come between passes: it waits outside.
      if (!(c->noSteps_ & none)) c->parked_ |= none;
      continue;
    }
    if (c->live_) (c->*step)();
    if (!(c->noSteps_ & none)) list[kept++] = c;
  }
  list.resize(kept);
}

void Engine::step(float realDt) {
  const int steps = framePlan_.steps ? framePlan_.steps() : 1;
  if (steps <= 0) {
    holdFrame(realDt);
    return;
  }
  for (int i = 0; i < steps; ++i) {
    // Only the last of several steps counts as drawing: with 3 steps the flag is false, false,
    // true.
    drawing_ = i + 1 == steps;
    stepScene(realDt);
  }
  drawing_ = true;
}

// A held frame refreshes input and calls the plan's held function, but game time stands still and
// no component steps, scene loads or destructions take place.
void Engine::holdFrame(float realDt) {
  g_current = this;
  setRoutineClock(&time_);
  framePart_ = FramePart::Start;
  input_.beginFrame(std::clamp(realDt, 0.0f, Time::kMaxFrameTime));
  if (framePlan_.held) {
    // Called through a copy, because replacing the plan would otherwise destroy the function while
    // it runs.
    auto held = framePlan_.held;  // it may set another plan
    held(std::clamp(realDt, 0.0f, Time::kMaxFrameTime));
  }
  framePart_ = FramePart::Between;
}

void Engine::stepScene(float realDt) {
  g_current = this;
  setRoutineClock(&time_);
  framePart_ = FramePart::Start;
  if (frameTimeSource_) realDt = frameTimeSource_(realDt);
  // The clamp keeps a long stall from turning into a long run of catch-up fixed steps.
  float dt = std::clamp(realDt, 0.0f, Time::kMaxFrameTime);
  ++time_.frameCount_;
  time_.unscaledDeltaTime_ = dt;
  time_.deltaTime_ = dt * time_.timeScale_;
  time_.realTime_ += dt;
  time_.time_ += time_.deltaTime_;

  input_.beginFrame(dt);
  // This and the later loops go by index, so a system added from within a callback does not
  // invalidate them.
  for (size_t i = 0; i < systemOrder_.size(); ++i)
    systemOrder_[i]->frameStart();
  applySceneLoad();
  runPendingStarts();

  const double fixed = Time::kFixedDeltaTime;
  framePart_ = FramePart::FixedSteps;
  // Fixed steps catch up with game time and leave the remainder for later: with fixedTime_ 0 and
  // time_ 0.05, steps of 0.02 run to 0.02 and 0.04. The small tolerance keeps rounding from
  // delaying a step that is due. At time scale 0 game time does not advance, so no new steps fall
  // due.
  while (time_.fixedTime_ + fixed <= time_.time_ + 1e-9) {
    time_.fixedTime_ += fixed;
    time_.inFixedStep_ = true;
    runStep(fixedSteppers_, Component::kNoFixedStep, &Component::fixedStep);
    for (size_t i = 0; i < systemOrder_.size(); ++i)
      systemOrder_[i]->physicsStep(Time::kFixedDeltaTime);
    time_.inFixedStep_ = false;
  }

  framePart_ = FramePart::Steps;
  // A second round, so that components created during the fixed steps start before this frame's
  // frameStep.
  runPendingStarts();
  runStep(frameSteppers_, Component::kNoFrameStep, &Component::frameStep);
  routines_.resumeDue(time_);
  for (size_t i = 0; i < systemOrder_.size(); ++i)
    systemOrder_[i]->tween(time_.deltaTime_, dt);
  for (size_t i = 0; i < systemOrder_.size(); ++i)
    systemOrder_[i]->animate(time_.deltaTime_);
  runStep(lateFrameSteppers_, Component::kNoLateFrameStep, &Component::lateFrameStep);
  for (size_t i = 0; i < systemOrder_.size(); ++i)
    systemOrder_[i]->render();
  // Comes last, so objects destroyed during the steps above keep their memory until every system
  // has rendered.
  flushDestroys();
  framePart_ = FramePart::Between;
}

EngineSystem* findSystem(const Engine& engine, std::type_index type) {
  auto it = engine.systems_.find(type);
  return it == engine.systems_.end() ? nullptr : it->second.get();
}

EngineSystem& addSystem(Engine& engine, std::type_index type,
                        std::unique_ptr<EngineSystem> system) {
  EngineSystem& ref = *system;
  engine.systems_.emplace(type, std::move(system));
  // This order decides both the calls in each frame and, reversed, the destruction in ~Engine.
  engine.systemOrder_.push_back(&ref);
  return ref;
}

// The functions from here on forward to Engine's members, for callers that have only a forward
// declaration of Engine.
Engine* currentEngine() {
  return Engine::current();
}
Time& timeOf(Engine& engine) {
  return engine.time();
}
Input& inputOf(Engine& engine) {
  return engine.input();
}
Prefs& prefsOf(Engine& engine) {
  return engine.prefs();
}
Device& deviceOf(Engine& engine) {
  return engine.device();
}
TweenManager& tweensOf(Engine& engine) {
  return engine.tweens();
}

GameObject& createObject(Engine& engine, const std::string& name, Transform* parent) {
  return engine.createObject(name, parent);
}
void destroy(Engine& engine, GameObject& object) {
  engine.destroy(object);
}
void destroy(Engine& engine, Component& component) {
  engine.destroy(component);
}
void dontDestroyOnLoad(Engine& engine, GameObject& object) {
  engine.dontDestroyOnLoad(object);
}

}  // namespace dl
