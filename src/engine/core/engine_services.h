#pragma once
// What most code needs of an engine, without the engine's own header: the running engine, its
// clock, input, store and device, and making and destroying objects. (engine.h is included only
// where the whole of the engine is needed: scenes, the frame, finding objects by type.)
// Components reach the same through their own calls (component.h).
#include <string>

namespace dl {

class Component;
class Device;
class Engine;
class GameObject;
class Input;
class Prefs;
class Time;
class Transform;
class TweenManager;

// The engine whose frame is running (or the last one created): Engine::current().
Engine* currentEngine();

Time& timeOf(Engine& engine);
Input& inputOf(Engine& engine);
Prefs& prefsOf(Engine& engine);
Device& deviceOf(Engine& engine);
TweenManager& tweensOf(Engine& engine);

GameObject& createObject(Engine& engine, const std::string& name, Transform* parent = nullptr);
// At the end of the frame, with its children.
void destroy(Engine& engine, GameObject& object);
void destroy(Engine& engine, Component& component);
// Keeps the object (a root) through scene loads.
void dontDestroyOnLoad(Engine& engine, GameObject& object);

}  // namespace dl
