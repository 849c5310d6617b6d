// The orbit camera's eye, basis, planes and matrices, and rays through view points.
#include "core/src/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/matrix.hpp>

namespace app {

namespace {

// The two horizontal products are added first and z last, a fixed order of additions, so every dot
// product in this file rounds the same way.
float dot3(const glm::vec3& a, const glm::vec3& b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }

glm::vec3 cross3(const glm::vec3& a, const glm::vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Reciprocal length, then multiply: the same rounding everywhere a direction is normalised.
glm::vec3 normalized(const glm::vec3& v) {
  const float inv = 1.0f / std::sqrt(dot3(v, v));
  return {v.x * inv, v.y * inv, v.z * inv};
}

// NaN fails the comparison and falls to the minimum as well.
float clamp_aspect(float aspect) { return aspect > MIN_ASPECT ? aspect : MIN_ASPECT; }

// Multiplies the point (x, y, z, 1) by m and divides by the resulting w, so with an inverse
// view-projection it turns clip coordinates back into world space.
glm::vec3 project_point(const glm::mat4& m, float x, float y, float z) {
  const glm::vec4 p = m * glm::vec4(x, y, z, 1.0f);
  return {p.x / p.w, p.y / p.w, p.z / p.w};
}

}  // namespace

// At yaw 0 and pitch 0 the offset is (0, 0, 1), so the eye sits distance units along +Z from the
// target. Yaw turns it about +Y and pitch lifts it.
glm::vec3 Camera::eye() const {
  const float cp = std::cos(pitch);
  const glm::vec3 offset{cp * std::sin(yaw), std::sin(pitch), cp * std::cos(yaw)};
  return {target.x + distance * offset.x, target.y + distance * offset.y, target.z + distance * offset.z};
}

Camera::Basis Camera::basis() const {
  const glm::vec3 forward = normalized(target - eye());
  // forward × (0, 1, 0), written out.
  const glm::vec3 right = normalized(glm::vec3(-forward.z, 0.0f, forward.x));
  // Both unit and perpendicular, so the product is unit already.
  const glm::vec3 up = cross3(right, forward);
  return {forward, right, up};
}

// At the default distance 5.4 this gives near 0.054 and far 540. At distance 0.05 the factor gives
// 0.0005, which the minimum raises to 0.001.
Camera::NearFar Camera::near_far() const {
  const float near_plane = std::max(CAMERA_NEAR_FACTOR * distance, CAMERA_MIN_NEAR);
  return {near_plane, CAMERA_FAR_FACTOR * distance};
}

// The rows are right, up and −forward, each with a translation of minus its dot with the eye, so
// the eye maps to the origin and forward maps to −Z.
glm::mat4 Camera::view_matrix() const {
  const glm::vec3 e = eye();
  const Basis b = basis();
  glm::mat4 m(1.0f);  // m[column][row]
  m[0][0] = b.right.x;
  m[1][0] = b.right.y;
  m[2][0] = b.right.z;
  m[3][0] = -dot3(b.right, e);
  m[0][1] = b.up.x;
  m[1][1] = b.up.y;
  m[2][1] = b.up.z;
  m[3][1] = -dot3(b.up, e);
  m[0][2] = -b.forward.x;
  m[1][2] = -b.forward.y;
  m[2][2] = -b.forward.z;
  m[3][2] = dot3(b.forward, e);
  m[0][3] = 0.0f;
  m[1][3] = 0.0f;
  m[2][3] = 0.0f;
  m[3][3] = 1.0f;
  return m;
}

// f is cot(fov / 2). Traced through the depth row, view z = −n gives clip depth 0 and z = −far
// gives (far · (n − far) / (n − far)) / far = 1.
glm::mat4 Camera::projection_matrix(float aspect) const {
  const float a = clamp_aspect(aspect);
  const float half = fov / 2.0f;
  const float f = std::cos(half) / std::sin(half);
  const auto [n, fa] = near_far();
  glm::mat4 m(0.0f);  // m[column][row]
  m[0][0] = f / a;
  m[1][1] = f;
  m[2][2] = fa / (n - fa);
  m[3][2] = n * fa / (n - fa);
  m[2][3] = -1.0f;
  return m;
}

glm::mat4 Camera::view_projection(float aspect) const { return projection_matrix(aspect) * view_matrix(); }

float Camera::view_depth(const glm::vec3& point) const { return dot3(point - eye(), basis().forward); }

// At depth 5.4 in a 900-point view with the 35° fov: 2 × 5.4 × tan(17.5°) / 900 ≈ 10.8 × 0.3153 /
// 900 ≈ 0.00378 world units per point.
float Camera::world_per_point(float depth, float view_height) const {
  // A NaN height falls to 1 as well.
  const float h = view_height > 1.0f ? view_height : 1.0f;
  return 2.0f * depth * std::tan(fov / 2.0f) / h;
}

// Unprojects the same view point at clip depth 0 and at clip depth 1, so the ray starts on the
// near plane and aims at the far plane.
Ray screen_ray(const Camera& camera, float x, float y, float aspect) {
  const glm::mat4 inv = glm::inverse(camera.view_projection(clamp_aspect(aspect)));
  const glm::vec3 origin = project_point(inv, x, y, 0.0f);
  const glm::vec3 far_point = project_point(inv, x, y, 1.0f);
  return {origin, normalized(far_point - origin)};
}

}  // namespace app
