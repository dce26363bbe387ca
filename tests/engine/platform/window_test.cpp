// A real window on a private X server: it opens with a GL 3.3 context, shows a rendered frame,
// and its event pump feeds the engine's input.
#include "engine/platform/window.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/platform/desktop_device.h"
#include "engine/platform/gamepads.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/primitives.h"
#include "support/engine_fixture.h"
#include "support/xvfb_server.h"

// The system's D-Bus library (SDL asks it to hold off the screensaver) keeps one buffer it never
// frees; LeakSanitizer would report it at exit. Nothing else is suppressed.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

namespace dl {
namespace {

using test::EngineFixture;
using test::kFrame;

// USB HID usage numbers, which SDL scancodes are.
constexpr int kScancodeSpace = 44, kScancodeF11 = 68;

class WindowTest : public EngineFixture {
 protected:
  static void SetUpTestSuite() {
    std::string program = test::XvfbServer::findProgram();
    if (program.empty()) return;
    server_ = test::XvfbServer::start(program, startError_).release();
    if (server_) {
      setenv("DISPLAY", server_->display().c_str(), 1);
      setenv("SDL_VIDEODRIVER", "x11", 1);
    }
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (test::XvfbServer::findProgram().empty()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_NE(server_, nullptr) << startError_;
  }

  static test::XvfbServer* server_;
  static std::string startError_;
};

test::XvfbServer* WindowTest::server_ = nullptr;
std::string WindowTest::startError_;

TEST_F(WindowTest, OpensWithAContextAndShowsARenderedFrame) {
  Window window;
  EXPECT_EQ(window.width(), 1280);
  EXPECT_EQ(window.height(), 720);
  EXPECT_FALSE(window.glRenderer().empty());
  Renderer& renderer = engine.system<Renderer>();
  ASSERT_TRUE(renderer.ready());

  GameObject& cam = engine.createObject("Camera");
  cam.transform().setPosition({0, 0, -4});
  cam.addComponent<Camera>().backgroundColor = {0, 0, 1, 1};
  auto& box = engine.createObject("Box").addComponent<MeshRenderer>();
  box.mesh = makeBox();
  box.material = std::make_shared<Material>();
  box.material->color = {1, 0.5f, 0, 1};
  box.material->unlit = true;

  ASSERT_TRUE(window.pumpEvents(engine));
  EXPECT_EQ(renderer.drawSize(), glm::ivec2(1280, 720));  // the pump hands over the size
  engine.step(kFrame);
  PixelImage image = renderer.readPixels();  // the back buffer, before the swap
  window.swap();
  ASSERT_EQ(image.width, 1280);
  Color centre = image.pixel(640, 360), corner = image.pixel(5, 5);
  EXPECT_NEAR(centre.r, 1.0f, 0.01f);
  EXPECT_NEAR(centre.g, 0.5f, 0.01f);
  EXPECT_NEAR(corner.b, 1.0f, 0.01f);
  EXPECT_NEAR(corner.r, 0.0f, 0.01f);
}

TEST_F(WindowTest, EventPumpFeedsKeysPointerAndClose) {
  // Hidden: the X server's own pointer then never reports over it.
  Window window({.width = 800, .height = 450, .hidden = true});
  window.simulateKey(kScancodeSpace, true);
  window.simulatePointer({100, 50}, true);
  ASSERT_TRUE(window.pumpEvents(engine));
  engine.step(kFrame);
  EXPECT_TRUE(engine.input().key(Key::Space));
  EXPECT_TRUE(engine.input().button("Jump"));
  EXPECT_TRUE(engine.input().pointer().down);
  EXPECT_EQ(engine.input().pointer().position, Vec2(100, 50));

  window.simulateKey(kScancodeSpace, false);
  window.simulatePointer({120, 60}, false);
  ASSERT_TRUE(window.pumpEvents(engine));
  engine.step(kFrame);
  EXPECT_FALSE(engine.input().key(Key::Space));
  EXPECT_TRUE(engine.input().keyUp(Key::Space));
  EXPECT_TRUE(engine.input().pointer().up);

  EXPECT_FALSE(window.fullscreen());
  window.simulateKey(kScancodeF11, true);
  window.simulateKey(kScancodeF11, false);
  window.pumpEvents(engine);
  EXPECT_TRUE(window.fullscreen());

  window.simulateClose();
  EXPECT_FALSE(window.pumpEvents(engine));
  EXPECT_TRUE(engine.device().quitRequested());
}

TEST_F(WindowTest, QuitFromTheGameEndsTheLoopAndTheDeviceUsesTheWindowsControllers) {
  Window window({.width = 640, .height = 360, .hidden = true});
  EXPECT_EQ(window.gamepads()->count(), 0);
  engine.setDevice(std::make_unique<DesktopDevice>(window.gamepads()));
  engine.device().vibrate();  // no controller: nothing happens, nothing breaks
  EXPECT_TRUE(window.pumpEvents(engine));
  engine.device().quit();
  EXPECT_FALSE(window.pumpEvents(engine));
}

}  // namespace
}  // namespace dl
