// The orbit camera: starting view, eye and planes, matrices, clamped aspect and rays.
#include "core/src/camera.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace app {
namespace {

constexpr float QUIET_NAN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// Each component is compared on its own, so a failure names both the axis and the case.
void expect_vec_near(const glm::vec3& got, const glm::vec3& want, float tol, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tol) << what << " x";
  EXPECT_NEAR(got.y, want.y, tol) << what << " y";
  EXPECT_NEAR(got.z, want.z, tol) << what << " z";
}

Camera make_camera(glm::vec3 target, float yaw, float pitch, float distance) {
  Camera c;
  c.target = target;
  c.yaw = yaw;
  c.pitch = pitch;
  c.distance = distance;
  return c;
}

TEST(Camera, DefaultsMatchTheStartingView) {
  const Camera c;
  EXPECT_EQ(std::bit_cast<std::uint32_t>(c.fov), 0x3F1C61AAu);
  EXPECT_EQ(c.target, glm::vec3(0.0f));
  EXPECT_EQ(c.yaw, 0.0f);
  EXPECT_EQ(c.pitch, 0.12f);
  EXPECT_EQ(c.distance, 5.4f);

  expect_vec_near(c.eye(), {0.0f, 0.64645f, 5.36117f}, 1e-4f, "eye");
  const Camera::Basis b = c.basis();
  expect_vec_near(b.forward, {0.0f, -0.119712f, -0.992809f}, 1e-5f, "forward");
  expect_vec_near(b.right, {1.0f, 0.0f, 0.0f}, 1e-6f, "right");
  expect_vec_near(b.up, {0.0f, 0.992809f, -0.119712f}, 1e-5f, "up");

  const glm::mat4 p = c.projection_matrix(1.0f);
  EXPECT_NEAR(p[1][1], 3.17159f, 1e-4f);  // f = cos(fov/2) / sin(fov/2)
}

// Eye placement and clip planes for the documented corners of the orbit.
struct OrbitCase {
  const char* name;
  Camera camera;
  glm::vec3 eye;
  float near_plane;
  float far_plane;
};

// Near is distance / 100 and far is distance * 100: 5.4 gives 0.054 and 540, and 500 gives 5 and
// 50000. At 0.05, near would be 0.0005 but is held at the 0.001 floor. Yaw π/2 swings the eye from
// +z to +x.
TEST(Camera, EyeAndPlanes) {
  const std::vector<OrbitCase> cases = {
      {"default", Camera{}, {0.0f, 0.64645f, 5.36117f}, 0.054f, 540.0f},
      {"yaw quarter turn",
       make_camera({0, 0, 0}, std::numbers::pi_v<float> / 2, 0.0f, 5.4f),
       {5.4f, 0.0f, 0.0f},
       0.054f,
       540.0f},
      {"closest zoom keeps the near floor",
       make_camera({0, 0, 0}, 0.0f, 0.0f, 0.05f),
       {0.0f, 0.0f, 0.05f},
       0.001f,
       5.0f},
      {"farthest zoom", make_camera({0, 0, 0}, 0.0f, 0.0f, 500.0f), {0.0f, 0.0f, 500.0f}, 5.0f, 50000.0f},
      {"offset target",
       make_camera({1, 2, 3}, std::numbers::pi_v<float>, 0.0f, 2.0f),
       {1.0f, 2.0f, 1.0f},
       0.02f,
       200.0f},
  };
  for (const auto& c : cases) {
    // The tolerance grows with distance, as the eye's float error grows with its size.
    const float tol = 1e-5f * std::max(1.0f, c.camera.distance);
    expect_vec_near(c.camera.eye(), c.eye, tol, c.name);
    const Camera::NearFar nf = c.camera.near_far();
    EXPECT_FLOAT_EQ(nf.near_plane, c.near_plane) << c.name;
    EXPECT_FLOAT_EQ(nf.far_plane, c.far_plane) << c.name;
  }
}

// Cameras all over the allowed range; every one must satisfy the look-at and depth laws.
std::vector<Camera> sample_cameras() {
  // Pitches reach ±1.55 and distances run from 0.05 to 500, with targets both on and off the
  // origin.
  return {
      Camera{},
      make_camera({0, 0, 0}, std::numbers::pi_v<float> / 2, 0.0f, 5.4f),
      make_camera({0.3f, -0.2f, 0.1f}, -2.0f, 1.55f, 0.05f),
      make_camera({0, 0, 0}, 0.7f, -1.55f, 0.1f),
      make_camera({-4.0f, 1.0f, 2.5f}, 3.0f, 0.8f, 500.0f),
  };
}

// The view matrix must put the eye at the origin and the target straight ahead at depth distance.
// The basis must be orthonormal, with right level and up towards +y at every pitch in range.
TEST(Camera, ViewMatrixMapsEyeAndTarget) {
  for (const Camera& c : sample_cameras()) {
    const std::string name = "distance " + std::to_string(c.distance) + " pitch " + std::to_string(c.pitch);
    const glm::mat4 v = c.view_matrix();
    const glm::vec4 eye = v * glm::vec4(c.eye(), 1.0f);
    const glm::vec4 target = v * glm::vec4(c.target, 1.0f);
    const float tol = 2e-6f * std::max(1.0f, c.distance + glm::length(c.target));
    expect_vec_near(glm::vec3(eye), {0, 0, 0}, tol, name + " eye");
    expect_vec_near(glm::vec3(target), {0, 0, -c.distance}, tol, name + " target");

    const Camera::Basis b = c.basis();
    EXPECT_NEAR(glm::length(b.forward), 1.0f, 1e-6f) << name;
    EXPECT_NEAR(glm::length(b.right), 1.0f, 1e-6f) << name;
    EXPECT_NEAR(glm::length(b.up), 1.0f, 1e-6f) << name;
    EXPECT_NEAR(glm::dot(b.forward, b.right), 0.0f, 1e-6f) << name;
    EXPECT_NEAR(glm::dot(b.forward, b.up), 0.0f, 1e-6f) << name;
    // EXPECT_EQ rather than NEAR, because right must have exactly zero y.
    EXPECT_EQ(b.right.y, 0.0f) << name << ": right stays horizontal";
    EXPECT_GT(b.up.y, 0.0f) << name << ": up points to the sky";

    EXPECT_NEAR(c.view_depth(c.target), c.distance, tol) << name;
    EXPECT_NEAR(c.view_depth(c.eye()), 0.0f, tol) << name;
  }
}

// The projection maps the near plane to depth 0 and the far plane to depth 1.
TEST(Camera, ProjectionDepthRange) {
  for (const Camera& c : sample_cameras()) {
    const std::string name = "distance " + std::to_string(c.distance);
    const Camera::NearFar nf = c.near_far();
    const glm::mat4 p = c.projection_matrix(1.5f);
    const glm::vec4 at_near = p * glm::vec4(0.0f, 0.0f, -nf.near_plane, 1.0f);
    const glm::vec4 at_far = p * glm::vec4(0.0f, 0.0f, -nf.far_plane, 1.0f);
    EXPECT_NEAR(at_near.z / at_near.w, 0.0f, 1e-6f) << name;
    EXPECT_NEAR(at_far.z / at_far.w, 1.0f, 1e-6f) << name;

    const glm::vec4 target = c.view_projection(1.5f) * glm::vec4(c.target, 1.0f);
    // With near = d/100 and far = 100d, a target at depth d maps to 100 * 0.99d / 99.99d =
    // 99/99.99 for any d. At 0.05 the near floor breaks that ratio, so only the open range is
    // checked there.
    if (c.distance >= 0.1f) {
      EXPECT_NEAR(target.z / target.w, 99.0f / 99.99f, 1e-5f) << name;
    } else {
      EXPECT_GT(target.z / target.w, 0.0f) << name;
      EXPECT_LT(target.z / target.w, 1.0f) << name;
    }
    // The target lies on the view axis, so it lands at the centre of the screen.
    EXPECT_NEAR(target.x / target.w, 0.0f, 1e-5f) << name;
    EXPECT_NEAR(target.y / target.w, 0.0f, 1e-5f) << name;
  }
}

// Zero, negative, NaN, -inf and too-small aspects all become MIN_ASPECT, while 2 and 0.25 are used
// as they are. Only the x scale, p[0][0] = f / aspect, depends on the aspect.
TEST(Camera, AspectIsClampedBeforeUse) {
  const Camera c;
  const float f = c.projection_matrix(1.0f)[1][1];
  struct Case {
    const char* name;
    float aspect;
    float used;
  };
  const std::vector<Case> cases = {
      {"zero", 0.0f, MIN_ASPECT}, {"negative", -3.0f, MIN_ASPECT}, {"NaN", QUIET_NAN, MIN_ASPECT},
      {"-inf", -INF, MIN_ASPECT}, {"tiny", 0.0005f, MIN_ASPECT},   {"wide 800x400", 800.0f / 400.0f, 2.0f},
      {"tall", 0.25f, 0.25f},
  };
  for (const auto& k : cases) {
    const glm::mat4 p = c.projection_matrix(k.aspect);
    EXPECT_FLOAT_EQ(p[0][0], f / k.used) << k.name;
    EXPECT_FLOAT_EQ(p[1][1], f) << k.name;
    // p[2][3] = -1 with p[3][3] = 0 makes clip w equal to minus the view z, a perspective divide.
    EXPECT_EQ(p[2][3], -1.0f) << k.name;
    EXPECT_EQ(p[3][3], 0.0f) << k.name;
  }
  // At aspect 2 the x scale is half the y scale.
  EXPECT_FLOAT_EQ(c.projection_matrix(2.0f)[0][0] * 2.0f, c.projection_matrix(2.0f)[1][1]);
}

TEST(Camera, CentreRayStartsOnTheNearPlaneAlongForward) {
  const Camera c;
  const Camera::Basis b = c.basis();
  // The ray starts one near distance along forward from the eye, which is 0.054 at distance 5.4.
  const glm::vec3 expected_origin = c.eye() + 0.054f * b.forward;
  expect_vec_near(expected_origin, {0.0f, 0.640f, 5.308f}, 1e-3f, "documented origin");
  // The centre ray ignores the aspect, even the 0 and NaN that get clamped.
  for (float aspect : {0.3f, 1.0f, 16.0f / 9.0f, 0.0f, QUIET_NAN}) {
    const Ray r = screen_ray(c, 0.0f, 0.0f, aspect);
    expect_vec_near(r.origin, expected_origin, 1e-4f, "origin at aspect " + std::to_string(aspect));
    expect_vec_near(r.direction, b.forward, 1e-5f, "direction at aspect " + std::to_string(aspect));
    EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-6f);
  }
}

// The expected direction is forward plus x * aspect * tan(fov/2) of right and y * tan(fov/2) of
// up, normalised.
TEST(Camera, OffCentreRaysFollowTheFrustum) {
  const float half_tan = std::tan(Camera{}.fov / 2.0f);
  struct Case {
    Camera camera;
    float x, y, aspect;
  };
  const std::vector<Case> cases = {
      {Camera{}, 1.0f, 0.0f, 1.0f},
      {Camera{}, -1.0f, 0.0f, 1.0f},
      {Camera{}, 0.0f, 1.0f, 1.0f},
      {Camera{}, 0.5f, -0.75f, 2.0f},
      {make_camera({1, 0, -2}, 2.5f, -0.9f, 0.3f), -0.2f, 0.9f, 0.6f},
  };
  for (const auto& k : cases) {
    const Camera::Basis b = k.camera.basis();
    const glm::vec3 want = glm::normalize(b.forward + (k.x * k.aspect * half_tan) * b.right + (k.y * half_tan) * b.up);
    const Ray r = screen_ray(k.camera, k.x, k.y, k.aspect);
    const std::string name = "(" + std::to_string(k.x) + ", " + std::to_string(k.y) + ")";
    expect_vec_near(r.direction, want, 2e-4f, name);
    // The origin lies on the near plane.
    EXPECT_NEAR(k.camera.view_depth(r.origin), k.camera.near_far().near_plane, 1e-4f) << name;
  }

  // Right edge, square view: half the field of view away from forward, towards right, no up component.
  const Camera c;
  const Camera::Basis b = c.basis();
  const Ray r = screen_ray(c, 1.0f, 0.0f, 1.0f);
  // At x = 1 on a square view the offset along right is tan(fov/2), so the angle to forward is
  // fov/2.
  EXPECT_NEAR(std::acos(glm::dot(r.direction, b.forward)), c.fov / 2.0f, 1e-4f);
  EXPECT_GT(glm::dot(r.direction, b.right), 0.0f);
  EXPECT_NEAR(glm::dot(r.direction, b.up), 0.0f, 1e-5f);
}

TEST(Camera, WorldPerPoint) {
  const Camera c;
  struct Case {
    float depth, height, want;
  };
  // This is the view's visible height at depth 5.4, which is what one point covers when the view
  // is a single point high.
  const float full = 2.0f * 5.4f * std::tan(c.fov / 2.0f);
  // Heights under one, and 0 and NaN, count as one point and give the full height. 5.4 over 800
  // points and 2.7 over 400 points both give about 0.00426, because depth / height is the same.
  const std::vector<Case> cases = {
      {5.4f, 800.0f, 0.00426f}, {5.4f, 0.5f, full},  // heights below one point count as one
      {5.4f, 0.0f, full},       {5.4f, QUIET_NAN, full}, {2.7f, 400.0f, 0.00426f},
  };
  for (const auto& k : cases) {
    EXPECT_NEAR(c.world_per_point(k.depth, k.height), k.want, 1e-5f) << k.depth << " " << k.height;
  }
  // The result scales linearly: ten points cover ten times the world size of one.
  EXPECT_NEAR(10.0f * c.world_per_point(5.4f, 800.0f), 0.0426f, 1e-4f);
}

}  // namespace
}  // namespace app
