#pragma once
// The camera's view of a frame, its frustum, and the sun's shadow projection. Plain maths: our
// world is y up, z forward; GL's eye space looks down -z, so the view flips z.
#include <array>

#include "engine/core/transform.h"
#include "engine/math/vec.h"

namespace dl {

struct FrameView {
  Mat4 view{1}, projection{1}, viewProjection{1};
  Vec3 position{0}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
  float nearClip = 0.3f, farClip = 1000.0f;
};

FrameView makeFrameView(const Vec3& position, const Quat& rotation, float fieldOfViewDegrees,
                        float nearClip, float farClip, float aspect);

struct Frustum {
  std::array<Vec4, 6> planes{};  // inside where dot(plane.xyz, p) + plane.w >= 0
  static Frustum fromMatrix(const Mat4& viewProjection);
  bool sphereVisible(const Vec3& centre, float radius) const;
};

// The world-to-shadow-map-clip matrix of a sun shining along `sunTravel` that covers `distance`
// metres in front of the camera. Its centre moves in whole texels so shadow edges don't crawl
// as the camera moves.
struct SunShadowView {
  Mat4 viewProjection{1};
  float texelSize = 0;  // metres per shadow map texel
};
SunShadowView sunShadowView(const FrameView& camera, const Vec3& sunTravel, float distance,
                            int mapSize);

}  // namespace dl
