// The orbit camera of a view: its planes, matrices and the rays through view points.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace app {

// Near plane = CAMERA_NEAR_FACTOR × distance, but never closer than CAMERA_MIN_NEAR.
inline constexpr float CAMERA_NEAR_FACTOR = 0.01f;
inline constexpr float CAMERA_MIN_NEAR = 0.001f;
// Far plane = CAMERA_FAR_FACTOR × distance.
inline constexpr float CAMERA_FAR_FACTOR = 100.0f;
// Smallest width / height ratio a projection accepts (also stands in for NaN).
inline constexpr float MIN_ASPECT = 0.001f;

// A ray in world space; `direction` has unit length.
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, -1.0f};
};

// Orbit camera of a view. Right-handed, +Y up, looking along −Z in view space;
// matrices are column-major and map to clip depth 0 (near) .. 1 (far).
// The navigation code keeps pitch within ±1.55 and distance within 0.05 .. 500,
// so nothing here guards against a vertical view direction or a zero distance.
struct Camera {
  glm::vec3 target{0.0f, 0.0f, 0.0f};
  float yaw = 0.0f;
  float pitch = 0.12f;
  float distance = 5.4f;
  // The float nearest to 35 degrees (bits 0x3F1C61AA).
  float fov = 0.61086524f;

  struct Basis {
    glm::vec3 forward;
    glm::vec3 right;
    glm::vec3 up;
  };
  struct NearFar {
    float near_plane;
    float far_plane;
  };

  glm::vec3 eye() const;
  Basis basis() const;
  NearFar near_far() const;
  glm::mat4 view_matrix() const;
  glm::mat4 projection_matrix(float aspect) const;
  glm::mat4 view_projection(float aspect) const;
  // Distance of `point` in front of the eye along the view direction.
  float view_depth(const glm::vec3& point) const;
  // World length covered by one GUI point at `depth` in a view `view_height` points high.
  float world_per_point(float depth, float view_height) const;
};

// Ray through normalised view coordinates (x right, y up, both −1 .. 1),
// starting on the near plane.
Ray screen_ray(const Camera& camera, float x, float y, float aspect);

}  // namespace app
