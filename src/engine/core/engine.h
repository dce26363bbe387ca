#pragma once
// The engine context: objects, scenes, the frame clock, input, the device, the settings store,
// timed sequences, tweens and the engine systems. One per running game (tests make their own).
//
// One frame, step(realDt), in this order:
//   1. input: the input state takes what its sources reported since the last frame; systems'
//      frameStart (the UI turns pointer input into clicks)
//   2. a pending scene load: old objects are destroyed, the new scene is built, awake/onEnable
//   3. start of components that became live since the last frame
//   4. zero or more fixed steps, as game time accumulates: every component's fixedStep, then
//      each system's physicsStep (the physics step and its trigger callbacks)
//   5. start of components created during the fixed steps, then every component's frameStep
//   6. timed sequences whose waits are over resume
//   7. systems tween (the tween manager advances by game or real time)
//   8. systems animate (animator, inverse kinematics)
//   9. every component's lateFrameStep
//  10. systems render
//  11. deferred destroys take effect
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/device.h"
#include "engine/core/engine_services.h"
#include "engine/core/engine_system.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/prefs.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/time.h"

namespace dl {

class TweenManager;

class Engine {
 public:
  using SceneBuilder = std::function<void(Engine&)>;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;

  // The engine whose frame is running (or the last one created). The game's static entry points
  // (its ad facade, analytics, stored-status helpers) reach the store and device through this.
  static Engine* current();

  // --- objects
  GameObject& createObject(const std::string& name, Transform* parent = nullptr);
  void destroy(GameObject& object);  // at the end of the frame, with its children
  void destroy(Component& component);
  void dontDestroyOnLoad(GameObject& object);  // keeps the object (a root) through scene loads
  // Active objects only.
  GameObject* findWithTag(const std::string& tag) const;
  std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
  // "Name" or "Root/Child/Grandchild"; active objects only unless includeInactive.
  GameObject* find(const std::string& path, bool includeInactive = false) const;
  template <class T>
  T* findObjectOfType() const {
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c); t && c->live_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType() const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c); t && c->live_) out.push_back(t);
    return out;
  }
  std::vector<GameObject*> rootObjects() const;
  size_t objectCount() const { return objects_.size(); }

  // Builds objects now; awake and onEnable of everything built run after `build` returns, so
  // the builder can fill in component fields first (like a scene file would).
  void build(const SceneBuilder& build);
  bool isBuilding() const { return building_ > 0; }

  // --- scenes
  void registerScene(int index, SceneBuilder builder);
  void loadScene(int index);  // takes effect at the start of the next frame
  int activeSceneIndex() const { return activeScene_; }
  bool hasScene(int index) const { return scenes_.count(index) != 0; }

  // --- the frame
  void step(float realDt);
  // Where the current frame is: before its fixed steps (input, systems' frame start, scene
  // load, starts), in them, past them (frame steps and everything after), or between two
  // frames (what is done then belongs to the next frame's start).
  enum class FramePart : uint8_t { Start, FixedSteps, Steps, Between };
  FramePart framePart() const { return framePart_; }
  // While set, each step takes its frame time from here (a recorded ride played back keeps the
  // frame times it was ridden with); given the frame time the caller passed.
  void setFrameTimeSource(std::function<float(float)> source) {
    frameTimeSource_ = std::move(source);
  }
  // While set, each frame asks `steps` how many times to step the scene: 1 as usual, more to
  // run ahead of the picture (a playback at double speed), 0 to hold the scene where it is (a
  // paused playback). A held frame only reads the input and calls `held` with the frame's real
  // time, so a camera can still be turned and buttons pressed; no component, routine or system
  // runs, the clocks stand and nothing is drawn unless `held` draws. In a frame of several steps
  // only the last draws: drawing() is false in the others.
  struct FramePlan {
    std::function<int()> steps;
    std::function<void(float)> held;
  };
  void setFramePlan(FramePlan plan) { framePlan_ = std::move(plan); }
  bool drawing() const { return drawing_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }

  // --- services
  Input& input() { return input_; }
  Device& device() { return *device_; }
  void setDevice(std::unique_ptr<Device> device) { device_ = std::move(device); }
  Prefs& prefs() { return *prefs_; }
  void setPrefs(std::unique_ptr<Prefs> prefs) { prefs_ = std::move(prefs); }
  // Puts `prefs` in place and hands back the store that was there (a playback that must not
  // touch the player's store sets it aside for a while).
  std::unique_ptr<Prefs> exchangePrefs(std::unique_ptr<Prefs> prefs) {
    prefs_.swap(prefs);
    return prefs;
  }
  // The tween system (engine/tween), created on first use.
  TweenManager& tweens();
  RoutineScheduler& routines() { return routines_; }

  // --- systems
  template <class T>
  T& system() {
    return systemOf<T>(*this);
  }
  template <class T>
  T* findSystem() const {
    return findSystemOf<T>(*this);
  }

 private:
  friend class GameObject;
  friend class Component;
  friend EngineSystem* findSystem(const Engine& engine, std::type_index type);
  friend EngineSystem& addSystem(Engine& engine, std::type_index type,
                                 std::unique_ptr<EngineSystem> system);

  void registerComponent(Component& c);
  // Calls one step on every live, started component of `list` in order, and drops from the list
  // those whose step turned out to be the empty one (flag `none`).
  void runStep(std::vector<Component*>& list, unsigned char none, void (Component::*step)());
  // Puts a component that starts back into the step lists it was parked out of.
  void unpark(Component& c);
  void scheduleStart(Component& c) { pendingStart_.push_back(Ref<Component>(c)); }
  void deferLife(GameObject& object) { builtObjects_.push_back(Ref<GameObject>(object)); }
  void runPendingStarts();
  void stepScene(float realDt);
  void holdFrame(float realDt);
  void applySceneLoad();
  void flushDestroys();
  void destroyNow(GameObject& object);
  void tearDown(Component& component);  // its last callbacks: onDisable, onDestroy
  void markDestroyed(GameObject& object);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // creation order: the order of every callback
  // The same order, less the components known to have no such step of their own.
  // A component not started yet (on an inactive object: hidden panels, a rider's unused bones)
  // waits outside them, so that a frame walks only the components that can step.
  std::vector<Component*> fixedSteppers_, frameSteppers_, lateFrameSteppers_;
  uint64_t componentOrder_ = 0;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<GameObject>> builtObjects_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  int building_ = 0;

  std::map<int, SceneBuilder> scenes_;
  std::optional<int> pendingScene_;
  int activeScene_ = -1;

  Time time_;
  Input input_;
  std::unique_ptr<Device> device_;
  std::unique_ptr<Prefs> prefs_;
  RoutineScheduler routines_;
  std::map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
  std::vector<EngineSystem*> systemOrder_;  // order of creation
  std::function<float(float)> frameTimeSource_;
  FramePlan framePlan_;
  bool drawing_ = true;
  FramePart framePart_ = FramePart::Between;
};

}  // namespace dl
