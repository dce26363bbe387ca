// Windowed runs: an SDL window with its GL context, the renderer and the UI drawn into it, the
// sound card, and the desktop's device facts. Frames take the real time they took.
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/game_icon.h"
#include "app/presentation.h"
#include "app/screenshot_key.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/desktop_device.h"
#include "engine/platform/window.h"
#include "engine/render/image.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/software_gl.h"
#include "engine/ui/ui_system.h"

namespace dl {
namespace {

// Each frame runs beginFrame, which handles events and sets the target, size and frame time, and
// later endFrame, which swaps. The renderer and UI are references into the engine, so the engine
// must outlive this object.
class WindowPresentation final : public Presentation {
 public:
  WindowPresentation(Engine& engine, std::unique_ptr<Window> window, ScreenshotKey shots)
      : window_(std::move(window)),
        shots_(std::move(shots)),
        renderer_(engine.system<Renderer>()),
        ui_(engine.system<UiSystem>()) {
    engine.setDevice(std::make_unique<DesktopDevice>(window_->gamepads()));
    renderer_.addOverlay(&ui_);
    engine.system<AudioMixer>().openDeviceInBackground();  // the first frames need no sound
    const char* profile = std::getenv("DIRTLINE_GL_PROFILE");
    // An unset variable is passed as an empty string, since building a string from null is
    // undefined.
    SoftwareGlProfile software = chooseSoftwareGlProfile(
        window_->glRenderer(), softwareRasterCores(), profile ? profile : "");
    engine.system<RenderSettings>().setSoftwareGl(software);
    if (software.active)
      log("dirtline: software GL: no shadow map, the world drawn at " +
          std::to_string(static_cast<int>(software.scale * 100)) + "% and scaled up");
    // Taken late in the constructor, so the first frame's time leaves out the setup above.
    last_ = std::chrono::steady_clock::now();
    log("dirtline: window " + std::to_string(window_->width()) + "x" +
        std::to_string(window_->height()) + " on " + window_->glRenderer());
  }
  // The renderer belongs to the engine and outlives this object, so the overlay added in the
  // constructor is taken off again.
  ~WindowPresentation() override { renderer_.removeOverlay(&ui_); }

  bool beginFrame(Engine& engine) override {
    if (!window_->pumpEvents(engine)) return false;
    // Target and size are set anew each frame, so both follow a window whose size has changed.
    renderer_.setTarget(window_->target());
    ui_.setScreenSize(window_->width(), window_->height());
    auto now = std::chrono::steady_clock::now();
    frameTime_ = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    return true;
  }

  void endFrame(Engine& engine) override {
    // Before the swap, because a back buffer's content is undefined after it.
    shots_.afterFrame(engine, renderer_);
    window_->swap();
  }
  float frameTime() const override { return frameTime_; }

  bool screenshot(Engine&, const std::string& file) override {
    // Renders again, so the picture shows the state at the time of the call, not the last frame
    // drawn.
    renderer_.render();
    PixelImage picture = renderer_.readPixels();
    std::error_code ec;
    std::filesystem::path path(file);
    // A bare name such as "a.png" has no parent folder to create. The error code keeps a failure
    // from throwing; it then shows in writePng's result.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    bool ok = writePng(file, picture);
    log(ok ? "screenshot: " + file : "screenshot: could not write " + file);
    return ok;
  }

 private:
  std::unique_ptr<Window> window_;
  ScreenshotKey shots_;
  Renderer& renderer_;
  UiSystem& ui_;
  std::chrono::steady_clock::time_point last_;
  // Reported until the first beginFrame has measured a real time.
  float frameTime_ = 1.0f / 60.0f;
};

}  // namespace

std::unique_ptr<Presentation> makeWindowPresentation(Engine& engine, const AppOptions& o) {
  WindowOptions wo;
  wo.width = o.width;
  wo.height = o.height;
  wo.fullscreen = o.fullscreen;
  wo.icon = drawGameIcon(64);
  std::unique_ptr<Window> window;
  try {
    window = std::make_unique<Window>(wo);
  } catch (const WindowError& e) {
    // A WindowError ends in a null result, which the caller must check; other exceptions pass
    // through.
    logError(std::string("dirtline: no window: ") + e.what());
    return nullptr;
  }
  std::optional<std::filesystem::path> dataDir;
  // Left unset for an empty option, so ScreenshotKey can tell no folder from a given one.
  if (!o.dataDir.empty()) dataDir = o.dataDir;
  return std::make_unique<WindowPresentation>(engine, std::move(window), ScreenshotKey(dataDir));
}

}  // namespace dl
