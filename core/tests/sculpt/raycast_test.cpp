// No ray slips through the surface: ray casts checked against a double-precision oracle,
// and the watertight test on shared edges.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "core/src/sculpt/bvh.h"
#include "core/src/sculpt/sculpt_state.h"
#include "core/tests/sculpt/support.h"

// A million rays per case; the sanitizer build checks the same cases with fewer.
#ifndef MAQ_WATERTIGHT_RAYS
#define MAQ_WATERTIGHT_RAYS 1000000
#endif

namespace sculpt {
namespace {

using testing::first_inexact_box;
using testing::plain_ray_triangle;
using testing::starting_state;

// Everything a ray meets, found in double precision over the same tree with boxes of
// its own (padded), every triangle accepted with a small tolerance: it misses nothing.
class DoubleOracle {
 public:
  struct Hit {
    double t;
    uint32_t triangle;
    double margin;  // smallest barycentric coordinate
    double cosine;  // |direction . unit normal|
  };
  struct Result {
    std::vector<Hit> near;  // the nearest hits, all at the same place up to rounding
    // The ray passes through the surface there, not along it.
    bool crosses = false;
    // No other surface lies so close behind that the float distances could swap them.
    bool alone = false;
  };

  DoubleOracle(const Mesh& mesh, const Bvh& bvh) : mesh_(mesh), bvh_(bvh), boxes_(bvh.nodes.size()) {
    for (std::size_t i = bvh.nodes.size(); i-- > 0;) {
      const BvhNode& node = bvh.nodes[i];
      Box& box = boxes_[i];
      box.lo = {INF, INF, INF};
      box.hi = {-INF, -INF, -INF};
      for (uint32_t k = 0; k < node.count; ++k) {
        for (const uint32_t c : mesh.triangles[bvh.triangle_order[node.first + k]]) {
          for (int a = 0; a < 3; ++a) {
            box.lo[a] = std::min(box.lo[a], double{mesh.positions[c][a]} - PAD);
            box.hi[a] = std::max(box.hi[a], double{mesh.positions[c][a]} + PAD);
          }
        }
      }
      if (node.count == 0) {
        for (int a = 0; a < 3; ++a) {
          box.lo[a] = std::min(boxes_[node.first].lo[a], boxes_[node.first + 1].lo[a]);
          box.hi[a] = std::max(boxes_[node.first].hi[a], boxes_[node.first + 1].hi[a]);
        }
      }
    }
  }

  Result cast(glm::vec3 origin, glm::vec3 direction) const {
    const std::array<double, 3> o{origin.x, origin.y, origin.z};
    const std::array<double, 3> d{direction.x, direction.y, direction.z};
    const std::array<double, 3> inv{1.0 / d[0], 1.0 / d[1], 1.0 / d[2]};
    hits_.clear();
    double nearest = INF, bound = INF;
    std::vector<uint32_t>& stack = stack_;
    stack.assign(1, 0);
    while (!stack.empty()) {
      const uint32_t index = stack.back();
      stack.pop_back();
      const Box& box = boxes_[index];
      double t_near = -INF, t_far = INF;
      for (int a = 0; a < 3; ++a) {
        if (d[a] == 0.0) {
          if (o[a] < box.lo[a] || o[a] > box.hi[a]) t_far = -INF;
          continue;
        }
        // The boxes are padded far beyond the rounding of these products.
        const double t1 = (box.lo[a] - o[a]) * inv[a], t2 = (box.hi[a] - o[a]) * inv[a];
        t_near = std::max(t_near, std::min(t1, t2));
        t_far = std::min(t_far, std::max(t1, t2));
      }
      if (t_far < std::max(t_near, 0.0) || t_near > bound) continue;
      const BvhNode& node = bvh_.nodes[index];
      if (node.count == 0) {
        stack.push_back(node.first);
        stack.push_back(node.first + 1);
        continue;
      }
      for (uint32_t k = 0; k < node.count; ++k) {
        const uint32_t tri = bvh_.triangle_order[node.first + k];
        if (const auto hit = triangle_hit(o, d, tri)) {
          hits_.push_back(*hit);
          nearest = std::min(nearest, hit->t);
          bound = nearest + BEHIND * (1.0 + nearest);
        }
      }
    }
    Result result;
    result.alone = true;
    for (const Hit& h : hits_) {
      if (h.t > bound) continue;
      if (h.t <= nearest + SAME_PLACE * (1.0 + nearest)) {
        result.near.push_back(h);
        result.crosses = result.crosses || h.cosine > CROSSING;
      } else {
        result.alone = false;
      }
    }
    return result;
  }

 private:
  struct Box {
    std::array<double, 3> lo, hi;
  };
  static constexpr double INF = std::numeric_limits<double>::infinity();
  static constexpr double PAD = 1e-9;
  static constexpr double TOLERANCE = 1e-9;
  static constexpr double SAME_PLACE = 1e-6;
  // Hits within this distance (relative) behind the nearest are all collected: farther
  // than a float distance errs at the incidence the exact comparisons below accept.
  static constexpr double BEHIND = 1e-3;
  // Incidence cosine above which the ray passes through the surface with room to spare.
  static constexpr double CROSSING = 1e-4;

  std::optional<Hit> triangle_hit(const std::array<double, 3>& o, const std::array<double, 3>& d, uint32_t tri) const {
    std::array<double, 3> p[3];
    for (int c = 0; c < 3; ++c) {
      const glm::vec3& q = mesh_.positions[mesh_.triangles[tri][c]];
      p[c] = {q.x, q.y, q.z};
    }
    const auto sub = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
      return std::array<double, 3>{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    };
    const auto cross = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
      return std::array<double, 3>{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    };
    const auto dot = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
      return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    };
    const auto e1 = sub(p[1], p[0]), e2 = sub(p[2], p[0]);
    const auto pv = cross(d, e2);
    const double det = dot(e1, pv);
    if (det == 0.0) return std::nullopt;
    const auto tv = sub(o, p[0]);
    const double u = dot(tv, pv) / det;
    const auto qv = cross(tv, e1);
    const double v = dot(d, qv) / det;
    if (u < -TOLERANCE || v < -TOLERANCE || u + v > 1.0 + TOLERANCE) return std::nullopt;
    const double t = dot(e2, qv) / det;
    if (!(t > 0.0)) return std::nullopt;
    const auto n = cross(e1, e2);
    return Hit{t, tri, std::min({u, v, 1.0 - u - v}), std::fabs(dot(d, n)) / std::sqrt(dot(n, n))};
  }

  const Mesh& mesh_;
  const Bvh& bvh_;
  std::vector<Box> boxes_;
  mutable std::vector<Hit> hits_;
  mutable std::vector<uint32_t> stack_;
};

// The starting sphere after strokes of every kind, its boxes kept by the edits alone.
const SculptState& edited_state() {
  static const SculptState state = [] {
    SculptState s = starting_state();
    std::mt19937 rng(77);
    std::uniform_int_distribution<uint32_t> pick(0, static_cast<uint32_t>(s.mesh.positions.size() - 1));
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 40; ++i) {
      const glm::vec3 c = s.mesh.positions[pick(rng)];
      s.begin_stroke();
      if (i % 5 == 4) {
        s.begin_grab(c, 0.2f + 0.4f * unit(rng), i % 2 == 0);
        s.drag_grab(glm::normalize(c) * (0.2f + 0.4f * unit(rng)) + glm::vec3(unit(rng) - 0.5f) * 0.2f);
      } else {
        DabParams dab;
        dab.center = c;
        dab.radius = 0.1f + 0.3f * unit(rng);
        dab.strength = 1.0f;
        dab.tool = i % 3 == 2 ? Tool::Smooth : Tool::Clay;
        dab.invert = i % 4 == 1;
        dab.symmetry = i % 2 == 0;
        for (int k = 0; k < 4; ++k) s.dab(dab);
      }
      s.end_stroke();
    }
    s.undo();
    s.undo();
    s.redo();
    return s;
  }();
  return state;
}

struct WatertightCase {
  bool edited;
  float distance;
  // Aimed at mesh vertices rather than at points of the unit sphere: every such ray
  // passes a shared corner, most of them a box corner too.
  bool at_vertices = false;
};

void PrintTo(const WatertightCase& c, std::ostream* out) {
  *out << (c.edited ? "edited mesh" : "starting sphere") << ", D = " << c.distance
       << (c.at_vertices ? ", at vertices" : "");
}

class Watertight : public ::testing::TestWithParam<WatertightCase> {};

// Rays from random points at distance D aimed at random points of the unit sphere.
// None may slip through: when the ray crosses the surface, the cast must return a hit
// no farther than the nearest crossing triangles put it (the float distance of every
// one of them is at least the returned one, as a cast that considered them would give).
// Where the nearest hit lies well inside one triangle, the result is that triangle
// with exactly the distance the plain 32-bit test computes.
TEST_P(Watertight, NoRaySlipsThroughTheSurface) {
  const WatertightCase param = GetParam();
  const SculptState& state = param.edited ? edited_state() : starting_state();
  ASSERT_EQ(first_inexact_box(state.mesh, state.bvh), std::nullopt);
  const DoubleOracle oracle(state.mesh, state.bvh);
  std::mt19937 rng(param.edited ? 1000 + static_cast<uint32_t>(param.distance)
                                : static_cast<uint32_t>(param.distance * 10));
  std::normal_distribution<float> normal(0.0f, 1.0f);
  const auto on_sphere = [&] {
    glm::vec3 p;
    do p = glm::vec3(normal(rng), normal(rng), normal(rng));
    while (glm::dot(p, p) < 1e-6f);
    return glm::normalize(p);
  };
  std::uniform_int_distribution<uint32_t> pick(0, static_cast<uint32_t>(state.mesh.positions.size() - 1));
  const int rays = param.at_vertices ? MAQ_WATERTIGHT_RAYS / 10 : MAQ_WATERTIGHT_RAYS;
  int slipped = 0, phantom = 0, grazing = 0, interior = 0, crossing = 0;
  std::string first_failure;
  for (int i = 0; i < rays; ++i) {
    const glm::vec3 origin = on_sphere() * param.distance;
    const glm::vec3 target = param.at_vertices ? state.mesh.positions[pick(rng)] : on_sphere();
    const glm::vec3 direction = glm::normalize(target - origin);
    const auto got = state.bvh.raycast(state.mesh, origin, direction);
    const DoubleOracle::Result want = oracle.cast(origin, direction);
    const auto fail = [&](int& counter, const char* what) {  // counts, keeping the first for the message
      if (counter++ == 0 && first_failure.empty()) first_failure = std::string(what) + " at ray " + std::to_string(i);
    };
    if (want.near.empty()) {
      if (got) fail(phantom, "a hit where nothing is");
      continue;
    }
    if (!want.crosses) {
      ++grazing;  // along the surface within rounding: either answer is sound
      continue;
    }
    ++crossing;
    if (!got) {
      fail(slipped, "no hit");
      continue;
    }
    float farthest = -std::numeric_limits<float>::infinity();
    for (const DoubleOracle::Hit& h : want.near) {
      const Triangle& tri = state.mesh.triangles[h.triangle];
      if (const auto plain = plain_ray_triangle(origin, direction, state.mesh.positions[tri[0]],
                                                state.mesh.positions[tri[1]], state.mesh.positions[tri[2]])) {
        farthest = std::max(farthest, plain->t);
      }
    }
    if (got->t > farthest) {
      fail(slipped, "a hit beyond the nearest surface");
      continue;
    }
    const DoubleOracle::Hit& nearest = want.near.front();
    // Clear of the edges, and the next surface farther than the float distances can err
    // (folds of the edited mesh lie close behind one another).
    if (want.near.size() == 1 && want.alone && nearest.margin > 1e-3 && nearest.cosine > 0.05) {
      ++interior;
      const Triangle& tri = state.mesh.triangles[nearest.triangle];
      const auto plain = plain_ray_triangle(origin, direction, state.mesh.positions[tri[0]],
                                            state.mesh.positions[tri[1]], state.mesh.positions[tri[2]]);
      ASSERT_TRUE(plain) << "ray " << i;
      ASSERT_EQ(got->triangle, nearest.triangle) << "ray " << i;
      ASSERT_EQ(std::bit_cast<uint32_t>(got->t), std::bit_cast<uint32_t>(plain->t)) << "ray " << i;
    }
  }
  EXPECT_EQ(slipped, 0) << first_failure;
  EXPECT_EQ(phantom, 0) << first_failure;
  // Most rays cross the surface, most of those well inside a triangle; grazing is rare.
  EXPECT_GT(crossing, rays / 2);
  EXPECT_GT(interior, crossing * (param.at_vertices ? 0 : 9) / 10);
  EXPECT_LT(grazing, rays / (param.at_vertices ? 100 : 1000) + 1);
}

INSTANTIATE_TEST_SUITE_P(Rays, Watertight,
                         ::testing::Values(WatertightCase{false, 3.0f}, WatertightCase{false, 5.4f},
                                           WatertightCase{false, 20.0f}, WatertightCase{false, 100.0f},
                                           WatertightCase{true, 3.0f}, WatertightCase{true, 5.4f},
                                           WatertightCase{true, 20.0f}, WatertightCase{true, 100.0f},
                                           WatertightCase{false, 5.4f, true}, WatertightCase{false, 100.0f, true},
                                           WatertightCase{true, 5.4f, true}, WatertightCase{true, 100.0f, true}),
                         [](const ::testing::TestParamInfo<WatertightCase>& info) {
                           std::string d = std::to_string(static_cast<int>(info.param.distance * 10));
                           return std::string(info.param.edited ? "EditedMesh" : "StartingSphere") + "AtD" + d +
                                  "Tenths" + (info.param.at_vertices ? "AimedAtVertices" : "");
                         });

// A unit square in the plane z = 0 split along its diagonal 0 - 2, and rays through a
// point of that diagonal from above and from below. Both halves must be hit, whichever
// corner each triangle lists first and whichever way it is wound: every rotation puts
// the diagonal on another of the three edge tests, whose value there is exactly zero, and
// each winding gives the other two the other sign: each of the six comparisons of the
// inside test meets that zero. The cast over both (one leaf) returns the first listed,
// as the two distances are equal.
TEST(RayTriangle, RaysThroughTheSharedDiagonalOfASquareHitBothHalves) {
  const std::vector<glm::vec3> corners{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const Triangle halves[2] = {{0, 1, 2}, {0, 2, 3}};
  struct Ray {
    glm::vec3 origin, direction;
  };
  const Ray rays[2] = {{{0.25f, 0.25f, 1.0f}, {0, 0, -1}}, {{0.25f, 0.25f, -1.0f}, {0, 0, 1}}};
  for (int rotation = 0; rotation < 3; ++rotation) {
    for (int flips = 0; flips < 4; ++flips) {
      for (const bool swapped : {false, true}) {
        Mesh mesh;
        mesh.positions = corners;
        for (int k = 0; k < 2; ++k) {
          const Triangle& h = halves[swapped ? 1 - k : k];
          Triangle tri{h[rotation], h[(rotation + 1) % 3], h[(rotation + 2) % 3]};
          if ((flips >> k) & 1) std::swap(tri[1], tri[2]);
          mesh.triangles.push_back(tri);
        }
        const Bvh bvh = Bvh::build(mesh);
        ASSERT_EQ(testing::traversal_triangles(bvh), (std::vector<uint32_t>{0, 1}));
        for (const Ray& ray : rays) {
          const std::string where = "rotation " + std::to_string(rotation) + ", flips " + std::to_string(flips) +
                                    (swapped ? ", swapped" : "") +
                                    (ray.direction.z > 0 ? ", from below" : ", from above");
          const RayTriangleTest test(ray.origin, ray.direction);
          for (uint32_t k = 0; k < mesh.triangles.size(); ++k) {
            const auto t = testing::triangle_hit(test, mesh, k);
            const Triangle& tri = mesh.triangles[k];
            ASSERT_TRUE(t) << where << ", triangle " << tri[0] << tri[1] << tri[2];
            EXPECT_EQ(*t, 1.0f) << where;
          }
          const auto got = bvh.raycast(mesh, ray.origin, ray.direction);
          ASSERT_TRUE(got) << where;
          EXPECT_EQ(got->triangle, 0u) << where;
          EXPECT_EQ(got->t, 1.0f) << where;
        }
      }
    }
  }
}

// A ray passing less than 2^-72 beside an edge, nearer than the edge's two products can
// tell apart. Along -z the projection is x and y minus the origin's, exact here: origin
// (e, 0) with e = 2^-24 - 2^-48, and the edge from p = (1, 1) to q = (-1, -(1 + 2^-23)),
// the diagonal of the square [-1, 1]^2 moved one float step at q. Projected,
// p = (1 - 2^-24 + 2^-48, 1) and q = (-1 - 2^-24 + 2^-48, -(1 + 2^-23)), and the products
//   q.x * p.y = -(1 + 2^-24 - 2^-48)            (exact)
//   q.y * p.x = -(1 + 2^-24 - 2^-48 + 2^-71)
// differ by 2^-71, far below half a unit in the last place (2^-53): both round to the
// same double, and only their rounding errors put the ray on the upper-left side. So the
// lower-right triangle must miss (taken as on the edge it would be hit), and the
// upper-left one across the edge must hit.
TEST(RayTriangle, EdgeProductsThatRoundAlikeStillTellTheSide) {
  const float e = 0x1p-24f - 0x1p-48f;
  const glm::vec3 origin(e, 0.0f, 1.0f), direction(0.0f, 0.0f, -1.0f);
  const glm::vec3 p(1.0f, 1.0f, 0.0f), q(-1.0f, -(1.0f + 0x1p-23f), 0.0f);
  const glm::vec3 lower_right(1.0f, -1.0f, 0.0f), upper_left(-1.0f, 1.0f, 0.0f);

  // The premise: the products round alike (as the engine projects, in doubles) ...
  const double px = double{p.x} - e, py = p.y, qx = double{q.x} - e, qy = q.y;
  ASSERT_EQ(qx * py, qy * px);
  // ... yet exactly, in units of 2^-48, the ray lies strictly inside the upper-left
  // triangle and strictly outside the lower-right one.
  using Wide = __int128;
  const auto units = [](float v) {
    const double scaled = std::ldexp(double{v}, 48);
    EXPECT_EQ(scaled, std::trunc(scaled));
    return static_cast<Wide>(static_cast<int64_t>(scaled));
  };
  const auto side = [&](glm::vec3 a, glm::vec3 b) {  // sign of (b - a) x (origin - a)
    const Wide v = (units(b.x) - units(a.x)) * (units(origin.y) - units(a.y)) -
                   (units(b.y) - units(a.y)) * (units(origin.x) - units(a.x));
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
  };
  const auto exactly_inside = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const int s = side(a, b);
    return s != 0 && side(b, c) == s && side(c, a) == s;
  };
  ASSERT_FALSE(exactly_inside(p, q, lower_right));
  ASSERT_TRUE(exactly_inside(q, p, upper_left));

  const RayTriangleTest test(origin, direction);
  EXPECT_FALSE(test.hit(p, q, lower_right));
  EXPECT_TRUE(test.hit(q, p, upper_left));

  // The cast over both, the one that must miss listed first.
  Mesh mesh;
  mesh.positions = {p, q, lower_right, upper_left};
  mesh.triangles = {{0, 1, 2}, {1, 0, 3}};
  const auto got = Bvh::build(mesh).raycast(mesh, origin, direction);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->triangle, 1u);
}

}  // namespace
}  // namespace sculpt
