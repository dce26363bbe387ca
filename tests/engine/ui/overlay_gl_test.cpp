// The overlay drawn for real, into an off-screen framebuffer of a software GL context.
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/game_object.h"
#include "ui_fixture.h"

namespace dl {
namespace {

constexpr int kW = 480, kH = 270;  // a quarter of the reference canvas

// A surfaceless EGL context (Mesa) with a colour framebuffer bound.
class OffscreenGl {
 public:
  OffscreenGl() {
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!client || !std::strstr(client, "EGL_MESA_platform_surfaceless")) return;
    display_ =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) return;
    eglBindAPI(EGL_OPENGL_API);
    EGLConfig config = EGL_NO_CONFIG_KHR;
    const char* extensions = eglQueryString(display_, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_KHR_no_config_context")) {
      const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
      EGLint count = 0;
      if (!eglChooseConfig(display_, wanted, &config, 1, &count) || count == 0) return;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     3,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttribs);
    if (context_ == EGL_NO_CONTEXT) return;
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) return;
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kW, kH);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    ready_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  ~OffscreenGl() {
    if (context_ != EGL_NO_CONTEXT) {
      glDeleteFramebuffers(1, &fbo_);
      glDeleteRenderbuffers(1, &colour_);
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(display_, context_);
    }
    // The display is left initialised: terminating it makes Mesa drop allocations that the
    // leak checker then reports.
  }
  bool ready() const { return ready_; }

  void clear() {
    glViewport(0, 0, kW, kH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // What the renderer promises an overlay.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  // The pixel at window coordinates (origin top-left).
  Color pixel(int x, int y) {
    uint8_t p[4] = {};
    glReadPixels(x, kH - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
  int brightPixels(int x0, int y0, int x1, int y1) {
    std::vector<uint8_t> px(static_cast<size_t>(x1 - x0) * (y1 - y0) * 4);
    glReadPixels(x0, kH - y1, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    int n = 0;
    for (size_t i = 0; i < px.size(); i += 4)
      n += px[i] > 200 && px[i + 1] > 200 && px[i + 2] > 200;
    return n;
  }

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  GLuint fbo_ = 0, colour_ = 0;
  bool ready_ = false;
};

bool near(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
}

struct Overlay : test::UiFixture {
  OffscreenGl gl;
};

TEST_F(Overlay, DrawsPanelsTextAndSpritesWhereTheyAreLaidOut) {
  if (!gl.ready()) GTEST_SKIP() << "no surfaceless EGL context here";
  GameObject& root = canvas();
  // Left half red.
  element("Red", root, {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
      .addComponent<Image>()
      .color = Color::red();
  // White text across the right half's top.
  Text& text = element("Title", root, {{0.5f, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
                   .addComponent<Text>();
  text.text = "MMMM";
  text.fontSize = 200;
  // A sprite with a blue top row and a green bottom row in the bottom-right quarter.
  auto sprite = std::make_shared<Texture>("flag", 1, 2);
  sprite->smooth = false;
  sprite->setPixel(0, 0, {0, 0, 1, 1});
  sprite->setPixel(0, 1, Color::green());
  element("Flag", root, {{0.5f, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
      .addComponent<Image>()
      .sprite = sprite;

  gl.clear();
  ui.drawOverlay(kW, kH);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(ui.drawCallsLastFrame(), 2);  // atlas (panel and text), then the sprite
  EXPECT_TRUE(near(gl.pixel(100, 135), Color::red()));
  EXPECT_GT(gl.brightPixels(240, 0, 480, 135), 500);  // the glyphs
  EXPECT_EQ(gl.brightPixels(0, 0, 240, 270), 0);
  EXPECT_TRUE(near(gl.pixel(360, 150), {0, 0, 1, 1}));  // top row of the sprite on top
  EXPECT_TRUE(near(gl.pixel(360, 260), Color::green()));

  // Edited pixels go up again once the texture says so.
  sprite->setPixel(0, 0, Color::white());
  gl.clear();
  ui.drawOverlay(kW, kH);
  EXPECT_TRUE(near(gl.pixel(360, 150), {0, 0, 1, 1}));
  sprite->markChanged();
  gl.clear();
  ui.drawOverlay(kW, kH);
  EXPECT_TRUE(near(gl.pixel(360, 150), Color::white()));
  ui.releaseGpuResources();
}

}  // namespace
}  // namespace dl
