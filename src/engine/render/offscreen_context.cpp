/*
 * Opens an EGL display without a window system, makes an OpenGL 3.3 core context on it, and gives
 * that context a framebuffer of renderbuffers to draw into. All contexts share one display, opened
 * under a mutex by the first create() that succeeds in doing so. create() hands its partly filled
 * Impl to an OffscreenContext early, so each later failure returns null and lets the destructor
 * release what exists. GL calls act on the thread's current context, so with several contexts
 * makeCurrent() has to come before drawing, rendererName() or finish().
 */
#include "engine/render/offscreen_context.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "engine/render/gl_context.h"

namespace dl {
namespace {

// One EGL display for the process, shared by every context and kept to the end: terminating
// it would unload the driver, which then has to be loaded again for the next context (slow for
// tests that make many), and the driver leaves a little memory behind each time it unloads.
struct SharedDisplay {
  // Held while the display is looked up or opened, so two threads in create() cannot both
  // initialize one.
  std::mutex mutex;
  EGLDisplay display = EGL_NO_DISPLAY;
};

SharedDisplay& shared() {
  static SharedDisplay s;
  return s;
}

// Matches whole names in a space-separated list. A plain substring search would find
// "EGL_EXT_platform" inside "EGL_EXT_platform_device"; here the character after the match is '_',
// so it is rejected and the search goes on. A null list, as EGL returns when the query is
// unsupported, counts as empty.
bool hasExtension(const char* list, const char* name) {
  if (!list) return false;
  size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)); p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// Gathers candidates in order of preference and returns the first that initializes. Being listed
// as an extension does not prove a platform works on this machine, so eglInitialize decides. `why`
// is written only when all candidates fail.
EGLDisplay openDisplay(std::string& why) {
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  std::vector<EGLDisplay> candidates;
  if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
    candidates.push_back(
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr));
  if (hasExtension(clientExtensions, "EGL_EXT_platform_device")) {
    EGLDeviceEXT devices[4];
    EGLint count = 0;
    // Up to four devices are asked for, but only the first one listed becomes a candidate.
    if (eglQueryDevicesEXT(4, devices, &count) && count > 0)
      candidates.push_back(eglGetPlatformDisplayEXT(EGL_PLATFORM_DEVICE_EXT, devices[0], nullptr));
  }
  for (EGLDisplay d : candidates) {
    EGLint major = 0, minor = 0;
    if (d != EGL_NO_DISPLAY && eglInitialize(d, &major, &minor)) return d;
  }
  why = "no EGL display without a window system (surfaceless or device platform)";
  return EGL_NO_DISPLAY;
}

}  // namespace

// The null and zero defaults mark what has not been made yet; the destructor relies on them after
// a create() that stopped halfway.
struct OffscreenContext::Impl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  GLuint framebuffer = 0, color = 0, depth = 0;
  int width = 0, height = 0;
};

OffscreenContext::OffscreenContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<OffscreenContext> OffscreenContext::create(int width, int height,
                                                           std::string* error) {
  std::string why;
  auto fail = [&](const std::string& message) -> std::unique_ptr<OffscreenContext> {
    if (error) *error = message;
    return nullptr;
  };
  auto impl = std::make_unique<Impl>();
  // Sizes below 1 become 1, so the renderbuffers have at least one pixel: a request for 0 x -5
  // gives 1 x 1.
  impl->width = std::max(width, 1);
  impl->height = std::max(height, 1);
  {
    SharedDisplay& s = shared();
    std::lock_guard lock(s.mutex);
    // A failed open leaves the shared display unset, so the next create() tries again instead of
    // remembering the failure.
    if (s.display == EGL_NO_DISPLAY) s.display = openDisplay(why);
    if (s.display == EGL_NO_DISPLAY) return fail(why);
    impl->display = s.display;
  }
  // From here the destructor releases whatever was made.
  std::unique_ptr<OffscreenContext> ctx(new OffscreenContext(std::move(impl)));
  Impl& m = *ctx->impl_;
  if (!eglBindAPI(EGL_OPENGL_API)) return fail("EGL has no desktop OpenGL");
  // With EGL_KHR_no_config_context the context needs no config and this value is passed on as it
  // is. Otherwise a config that can render desktop OpenGL is chosen below.
  EGLConfig config = EGL_NO_CONFIG_KHR;
  const char* extensions = eglQueryString(m.display, EGL_EXTENSIONS);
  if (!hasExtension(extensions, "EGL_KHR_no_config_context")) {
    const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(m.display, wanted, &config, 1, &count) || count < 1)
      return fail("no EGL config for desktop OpenGL");
  }
  if (!hasExtension(extensions, "EGL_KHR_surfaceless_context"))
    return fail("EGL cannot make a context current without a surface");
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                               3,
                               EGL_CONTEXT_MINOR_VERSION,
                               3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK,
                               EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                               EGL_NONE};
  m.context = eglCreateContext(m.display, config, EGL_NO_CONTEXT, attributes);
  if (m.context == EGL_NO_CONTEXT) return fail("no OpenGL 3.3 core context from EGL");
  ctx->makeCurrent();
  // makeCurrent() reports nothing, so success is checked by asking EGL which context is current.
  // The GL calls below need it.
  if (eglGetCurrentContext() != m.context) return fail("EGL context does not become current");

  glGenFramebuffers(1, &m.framebuffer);
  glGenRenderbuffers(1, &m.color);
  glGenRenderbuffers(1, &m.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, m.color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, m.width, m.height);
  glBindRenderbuffer(GL_RENDERBUFFER, m.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m.width, m.height);
  glBindFramebuffer(GL_FRAMEBUFFER, m.framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m.color);
  // Depth and stencil share one packed renderbuffer, attached to both points at once.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    return fail("off-screen framebuffer is incomplete");
  // There is no window surface for the viewport to take its size from, so it is set to the
  // framebuffer's.
  glViewport(0, 0, m.width, m.height);
  return ctx;
}

OffscreenContext::~OffscreenContext() {
  Impl& m = *impl_;
  // Without a context there are no GL objects to free. If create() failed after making one, names
  // still 0 are harmless, since glDelete* ignores zero.
  if (m.context != EGL_NO_CONTEXT) {
    // Object names belong to a context, so this one must be current while they are deleted;
    // another may have been made current since.
    makeCurrent();
    glDeleteFramebuffers(1, &m.framebuffer);
    glDeleteRenderbuffers(1, &m.color);
    glDeleteRenderbuffers(1, &m.depth);
    glContextLost();
    // EGL puts off destroying a context while it is current, so it is released first. The shared
    // display stays open.
    eglMakeCurrent(m.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(m.display, m.context);
  }
}

void OffscreenContext::makeCurrent() {
  eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl_->context);
}

RenderTarget OffscreenContext::target() const {
  return {impl_->width, impl_->height, impl_->framebuffer};
}

int OffscreenContext::width() const {
  return impl_->width;
}

int OffscreenContext::height() const {
  return impl_->height;
}

std::string OffscreenContext::rendererName() const {
  // glGetString gives null on failure, for instance with no current context; the result is then an
  // empty string.
  const GLubyte* name = glGetString(GL_RENDERER);
  return name ? reinterpret_cast<const char*>(name) : "";
}

void OffscreenContext::finish() {
  glFinish();
}

}  // namespace dl
