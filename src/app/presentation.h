#pragma once
// What a run shows: a window with sound, or nothing (headless, with an off-screen renderer
// created on demand for screenshots).
#include <memory>
#include <string>

#include "app/options.h"

namespace dl {

class Engine;

class Presentation {
 public:
  virtual ~Presentation() = default;
  // Before each frame: pumps window events into the engine's input. False: the player closed it.
  virtual bool beginFrame(Engine& engine) = 0;
  // After each frame: shows the picture.
  virtual void endFrame(Engine& engine) = 0;
  // Draws the current scene and writes it as a PNG; false with a log line on failure.
  virtual bool screenshot(Engine& engine, const std::string& file) = 0;
  // Real seconds the last frame took (headless: the fixed frame time).
  virtual float frameTime() const = 0;
};

std::unique_ptr<Presentation> makeHeadlessPresentation(const AppOptions& options);
// Null (with a log line) when no window can be opened.
std::unique_ptr<Presentation> makeWindowPresentation(Engine& engine, const AppOptions& options);

}  // namespace dl
