/*
 * Tests derive from the fixture, whose SetUp creates the GL context, points the engine's renderer
 * at it and stores the system pointers that the helpers and tests share. The add helpers put
 * objects in the scene and return references, so a test can tune them before it asks for a
 * picture. Pictures are then judged with the colour comparison at the end, where the macro turns
 * it into a test expectation.
 */
#pragma once
// An engine with an off-screen GL context and a renderer, and helpers that build small scenes
// and read the picture back.
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "support/engine_fixture.h"

namespace dl::test {

class OffscreenFixture : public EngineFixture {
 protected:
  static constexpr int kWidth = 320, kHeight = 240;
  explicit OffscreenFixture(int width = kWidth, int height = kHeight)
      : width_(width), height_(height) {}

  void SetUp() override {
    std::string error;
    context_ = OffscreenContext::create(width_, height_, &error);
    // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test runs
    // with the pointers below still null.
    ASSERT_TRUE(context_) << "no off-screen GL context: " << error;
    renderer = &system<Renderer>();
    renderer->setTarget(context_->target());
    ASSERT_TRUE(renderer->ready());
    settings = &system<RenderSettings>();
  }

  // Steps one frame (which renders it) and reads the picture back.
  PixelImage frame() {
    step(kFrame);
    return renderer->readPixels();
  }

  Camera& addCamera(const Vec3& position, const Vec3& target, float fov = 60.0f) {
    GameObject& o = createObject("Camera");
    o.transform().setPosition(position);
    o.transform().lookAt(target);
    Camera& c = o.addComponent<Camera>();
    c.fieldOfView = fov;
    return c;
  }

  MeshRenderer& addMesh(const std::string& name, MeshPtr mesh, const Vec3& position,
                        const Color& color) {
    GameObject& o = createObject(name);
    o.transform().setPosition(position);
    MeshRenderer& r = o.addComponent<MeshRenderer>();
    r.mesh = std::move(mesh);
    // Each call makes a new material, so recolouring one mesh leaves the others alone, even when
    // they share a mesh.
    r.material = std::make_shared<Material>();
    r.material->color = color;
    return r;
  }

  Light& addSun(const Vec3& eulerDegrees, float intensity = 1.0f, bool shadows = false) {
    GameObject& o = createObject("Sun");
    o.transform().setEulerAngles(eulerDegrees);
    Light& l = o.addComponent<Light>();
    l.type = LightType::Directional;
    l.intensity = intensity;
    l.shadows = shadows;
    return l;
  }

  // A sky box with the given top colour over the equator colour at the horizon.
  void setSky(const Color& top, const Color& horizon) {
    // The horizon has no setting of its own: it is the ambient equator colour, so this also
    // changes the ambient light on level normals.
    settings->skybox = std::make_shared<Material>();
    settings->skybox->color = top;
    settings->ambientEquatorColor = horizon;
  }

  int width_, height_;
  std::unique_ptr<OffscreenContext> context_;
  Renderer* renderer = nullptr;
  RenderSettings* settings = nullptr;
};

// Sums the red, green and blue differences and ignores alpha: a tolerance of 0.03 allows 0.01 in
// each channel or 0.03 in one.
inline float colorDistance(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

inline ::testing::AssertionResult colorNear(const Color& actual, const Color& expected, float tol) {
  if (colorDistance(actual, expected) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "colour (" << actual.r << ", " << actual.g << ", " << actual.b << ") vs (" << expected.r
         << ", " << expected.g << ", " << expected.b << "), tolerance " << tol;
}

}  // namespace dl::test

// A colour written with braces needs its own parentheses here, or the preprocessor splits it at
// the commas.
#define EXPECT_COLOR_NEAR(a, b, tol) EXPECT_TRUE(::dl::test::colorNear((a), (b), (tol)))
