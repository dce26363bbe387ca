/*
 * Builds the matrices for a frame: the camera's view and projection, the frustum planes for
 * culling, and the sun's shadow view placed from the camera's. All of it is computed from the
 * arguments, with no shared state.
 */
#include "engine/render/detail/frame_view.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace dl {

FrameView makeFrameView(const Vec3& position, const Quat& rotation, float fieldOfViewDegrees,
                        float nearClip, float farClip, float aspect) {
  FrameView v;
  v.position = position;
  v.forward = rotation * kVecForward;
  v.right = rotation * kVecRight;
  v.up = rotation * kVecUp;
  // The limits on clip planes, angle and aspect keep the projection free of division by zero.
  v.nearClip = std::max(nearClip, 1e-3f);
  v.farClip = std::max(farClip, v.nearClip + 1e-3f);
  Mat4 cameraToWorld = glm::translate(Mat4(1), position) * glm::mat4_cast(rotation);
  // A point 5 m ahead of the camera has z = 5 before the flip and -5 after it.
  v.view = glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
  v.projection = glm::perspective(glm::radians(std::clamp(fieldOfViewDegrees, 1.0f, 179.0f)),
                                  std::max(aspect, 1e-3f), v.nearClip, v.farClip);
  v.viewProjection = v.projection * v.view;
  return v;
}

Frustum Frustum::fromMatrix(const Mat4& m) {
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  Frustum f;
  // GL keeps points with -w <= x <= w, so row 3 plus row 0 is the left plane and the difference is
  // the right; y and z follow.
  f.planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
              row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  // Unit normals make the plane test a distance in metres, comparable with a sphere's radius.
  for (Vec4& p : f.planes)
    p /= glm::length(Vec3(p));
  return f;
}

bool Frustum::sphereVisible(const Vec3& centre, float radius) const {
  for (const Vec4& p : planes)
    if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
  return true;
}

SunShadowView sunShadowView(const FrameView& camera, const Vec3& sunTravel, float distance,
                            int mapSize) {
  float radius = std::max(distance * 0.5f, 1.0f);
  Vec3 focus = camera.position + camera.forward * radius;
  Vec3 dir = glm::normalize(sunTravel);
  // lookAt breaks down when up is parallel to the view direction, as with a sun straight overhead.
  Vec3 up = std::abs(dir.y) > 0.99f ? kVecForward : kVecUp;
  Mat4 rotate = glm::lookAt(Vec3(0), dir, up);  // eye space looks down -z = along the sunlight
  Vec3 p = Vec3(rotate * Vec4(focus, 1));
  // A distance of 100 gives radius 50; with a 2048 map a texel is 100 / 2048, about 0.049 m.
  float texel = 2.0f * radius / static_cast<float>(std::max(mapSize, 1));
  p.x = std::floor(p.x / texel) * texel;
  p.y = std::floor(p.y / texel) * texel;
  // Room behind the focus for tall casters (a ramp's shadow reaching into view).
  float behind = radius + 150.0f;
  // Puts the focus at depth behind, so the range from 0 to behind + radius reaches radius past it.
  Mat4 view = glm::translate(Mat4(1), Vec3(-p.x, -p.y, -(p.z + behind))) * rotate;
  Mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.0f, behind + radius);
  return {projection * view, texel};
}

}  // namespace dl
