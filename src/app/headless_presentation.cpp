// Headless runs: no window and no sound card; frames of a fixed length, so runs repeat exactly.
// A screenshot makes an off-screen GL context (EGL, no display) on first use and draws the
// current scene into it.
#include <filesystem>

#include "app/presentation.h"
#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"

namespace dl {
namespace {

class HeadlessPresentation final : public Presentation {
 public:
  explicit HeadlessPresentation(const AppOptions& o)
      : width_(o.width), height_(o.height), frameTime_(o.frameTime) {}
  ~HeadlessPresentation() override {
    if (renderer_ && ui_) renderer_->removeOverlay(ui_);
  }

  bool beginFrame(Engine&) override { return true; }
  void endFrame(Engine&) override {}
  float frameTime() const override { return frameTime_; }

  bool screenshot(Engine& engine, const std::string& file) override {
    if (!context_) {
      std::string error;
      context_ = OffscreenContext::create(width_, height_, &error);
      if (!context_) {
        logError("screenshot: no off-screen GL context: " + error);
        return false;
      }
      context_->makeCurrent();
      // A renderer of its own, outside the frame: headless frames draw nothing.
      renderer_ = std::make_unique<Renderer>(engine);
      renderer_->setTarget(context_->target());
      ui_ = &systemOf<UiSystem>(engine);
      renderer_->addOverlay(ui_);
    }
    context_->makeCurrent();
    ui_->setScreenSize(width_, height_);
    renderer_->render();
    context_->finish();
    PixelImage picture = renderer_->readPixels();
    std::error_code ec;
    std::filesystem::path path(file);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (!writePng(file, picture)) {
      logError("screenshot: could not write " + file);
      return false;
    }
    log("screenshot: " + file);
    return true;
  }

 private:
  int width_, height_;
  float frameTime_;
  std::unique_ptr<OffscreenContext> context_;
  std::unique_ptr<Renderer> renderer_;
  UiSystem* ui_ = nullptr;
};

}  // namespace

std::unique_ptr<Presentation> makeHeadlessPresentation(const AppOptions& options) {
  return std::make_unique<HeadlessPresentation>(options);
}

}  // namespace dl
