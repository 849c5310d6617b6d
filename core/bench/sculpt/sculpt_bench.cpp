// Costs of the sculpt engine: building the sphere and its state, refits, ray casts, ball
// queries, dabs and their upkeep, and whole strokes.
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include "core/src/sculpt/sculpt_state.h"
#include "core/src/sculpt/sphere.h"

namespace {

using namespace sculpt;

const SculptState& base_state() {
  static const SculptState state(build_sphere_mesh());
  return state;
}

// Dab centres on the surface, spread over the whole sphere.
std::vector<glm::vec3> surface_points(std::size_t count, uint32_t seed) {
  const Mesh& mesh = base_state().mesh;
  std::mt19937 rng(seed);
  std::uniform_int_distribution<std::size_t> pick(0, mesh.positions.size() - 1);
  std::vector<glm::vec3> out(count);
  for (glm::vec3& p : out) p = mesh.positions[pick(rng)];
  return out;
}

void BM_BuildSphereMesh(benchmark::State& st) {
  for (auto _ : st) {
    Mesh mesh = build_sphere_mesh();
    benchmark::DoNotOptimize(mesh.normals.data());
  }
}
BENCHMARK(BM_BuildSphereMesh)->Unit(benchmark::kMillisecond);

// SculptState::new: the hierarchy build plus the per-vertex records.
void BM_SculptStateNew(benchmark::State& st) {
  const Mesh mesh = build_sphere_mesh();
  for (auto _ : st) {
    st.PauseTiming();
    Mesh copy = mesh;
    st.ResumeTiming();
    SculptState state(std::move(copy));
    benchmark::DoNotOptimize(state.bvh.nodes.data());
  }
}
BENCHMARK(BM_SculptStateNew)->Unit(benchmark::kMillisecond);

// What set-up and "new sphere" pay.
void BM_SphereAndSculptState(benchmark::State& st) {
  for (auto _ : st) {
    SculptState state(build_sphere_mesh());
    benchmark::DoNotOptimize(state.bvh.nodes.data());
  }
}
BENCHMARK(BM_SphereAndSculptState)->Unit(benchmark::kMillisecond);

void BM_BvhRefit(benchmark::State& st) {
  SculptState state = base_state();
  for (auto _ : st) {
    state.bvh.refit(state.mesh);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BvhRefit)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& st) {
  const SculptState& state = base_state();
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  struct Ray {
    glm::vec3 origin, direction;
  };
  std::vector<Ray> rays(4096);
  for (Ray& r : rays) {
    glm::vec3 a, b;
    do a = glm::vec3(unit(rng), unit(rng), unit(rng));
    while (glm::dot(a, a) > 1.0f || glm::dot(a, a) < 1e-3f);
    do b = glm::vec3(unit(rng), unit(rng), unit(rng));
    while (glm::dot(b, b) > 1.0f);
    r.origin = glm::normalize(a) * 3.0f;
    r.direction = glm::normalize(b * 0.9f - r.origin);  // through the sphere
  }
  std::size_t i = 0, hits = 0;
  for (auto _ : st) {
    const Ray& r = rays[i++ & 4095];
    const auto hit = state.bvh.raycast(state.mesh, r.origin, r.direction);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  st.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

void BM_QuerySphere(benchmark::State& st) {
  SculptState state = base_state();
  const float radius = static_cast<float>(st.range(0)) / 100.0f;
  const std::vector<glm::vec3> centres = surface_points(1024, 2);
  std::size_t i = 0, found = 0;
  for (auto _ : st) {
    state.query_result.clear();
    state.bvh.query_sphere(state.mesh, centres[i++ & 1023], radius, state.query_stamps, state.query_result);
    found += state.query_result.size();
  }
  st.counters["vertices"] = static_cast<double>(found) / static_cast<double>(i);
}
BENCHMARK(BM_QuerySphere)->Arg(5)->Arg(17)->Arg(50)->Unit(benchmark::kMicrosecond);

// One dab including its normal update; radius 0.17 is a 48-point brush at the
// default camera, 1.4 a 400-point one. Raising and lowering alternate so the
// sphere keeps its shape over many iterations.
void BM_Dab(benchmark::State& st) {
  SculptState state = base_state();
  const Tool tool = static_cast<Tool>(st.range(0));
  const float radius = static_cast<float>(st.range(1)) / 100.0f;
  const std::vector<glm::vec3> centres = surface_points(1024, 3);
  std::size_t i = 0, moved = 0;
  for (auto _ : st) {
    DabParams dab;
    dab.center = centres[i & 1023];
    dab.radius = radius;
    dab.strength = 0.5f;
    dab.tool = tool;
    dab.invert = (i & 1) != 0;
    state.dab(dab);
    moved += state.changed.size();
    ++i;
  }
  st.counters["changed"] = static_cast<double>(moved) / static_cast<double>(i);
}
BENCHMARK(BM_Dab)
    ->ArgNames({"tool", "radius_x100"})
    ->Args({0, 17})
    ->Args({1, 17})
    ->Args({0, 140})
    ->Args({1, 140})
    ->Unit(benchmark::kMicrosecond);

// The dab as it was before edits kept their boxes up to date: the same edit and normal
// update, the boxes left stale for the next full refit. Only for comparison.
void dab_without_upkeep(SculptState& state, const DabParams& dab) {
  state.changed.clear();
  state.apply_dab(dab, dab.center);
  if (state.changed.empty()) return;
  state.mesh.update_normals(state.changed, state.query_stamps, state.affected);
  for (const uint32_t a : state.affected) state.dirty_chunks[a / CHUNK_VERTICES] = 1;
  state.needs_refit = true;
}

DabParams clay_dab(glm::vec3 center, float radius, bool invert) {
  DabParams dab;
  dab.center = center;
  dab.radius = radius;
  dab.strength = 0.5f;
  dab.tool = Tool::Clay;
  dab.invert = invert;
  return dab;
}

// A clay dab at r 0.17 with its box upkeep (0) and without (1), side by side.
void BM_ClayDabUpkeep(benchmark::State& st) {
  SculptState state = base_state();
  const bool upkeep = st.range(0) == 0;
  const std::vector<glm::vec3> centres = surface_points(1024, 3);
  std::size_t i = 0;
  for (auto _ : st) {
    const DabParams dab = clay_dab(centres[i & 1023], 0.17f, (i & 1) != 0);
    if (upkeep) {
      state.dab(dab);
    } else {
      dab_without_upkeep(state, dab);
    }
    ++i;
  }
}
BENCHMARK(BM_ClayDabUpkeep)->ArgName("without")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The box upkeep alone after clay dabs at r 0.17: as a dab runs it, over the nodes its
// query entered (0), and as undo and redo run it, from the moved vertices (1).
void BM_BoxUpkeep(benchmark::State& st) {
  SculptState state = base_state();
  const bool from_vertices = st.range(0) == 1;
  const std::vector<glm::vec3> centres = surface_points(64, 4);
  std::vector<std::vector<uint32_t>> moved, entered;
  for (std::size_t k = 0; k < centres.size(); ++k) {
    state.dab(clay_dab(centres[k], 0.17f, (k & 1) != 0));
    moved.push_back(state.changed);
    entered.push_back(state.query_nodes);
  }
  std::size_t i = 0, vertices = 0;
  for (auto _ : st) {
    const std::size_t k = i++ & 63;
    if (from_vertices) {
      state.bvh.refit_vertices(state.mesh, moved[k]);
    } else {
      state.bvh.refit_nodes(state.mesh, entered[k]);
    }
    vertices += moved[k].size();
    benchmark::ClobberMemory();
  }
  st.counters["vertices"] = static_cast<double>(vertices) / static_cast<double>(i);
}
BENCHMARK(BM_BoxUpkeep)->ArgName("from_vertices")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The refit points of an edit frame: before, a dab left the boxes stale and the frame
// refitted the whole tree (1); now the dab kept them exact and the refit point only
// reads the flag (0). Only the refit point is timed.
void BM_EditFrameRefit(benchmark::State& st) {
  SculptState state = base_state();
  const bool before = st.range(0) == 1;
  const std::vector<glm::vec3> centres = surface_points(1024, 5);
  std::size_t i = 0;
  for (auto _ : st) {
    const DabParams dab = clay_dab(centres[i & 1023], 0.17f, (i & 1) != 0);
    if (before) {
      dab_without_upkeep(state, dab);
    } else {
      state.dab(dab);
    }
    ++i;
    const auto start = std::chrono::steady_clock::now();
    if (state.needs_refit) {
      state.bvh.refit(state.mesh);
      state.needs_refit = false;
    }
    benchmark::ClobberMemory();
    st.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
// A fixed count: with the flag clear the timed part is near zero and would never fill the minimum time.
BENCHMARK(BM_EditFrameRefit)
    ->ArgName("before")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

// A 100-dab clay stroke along a path, dabs 0.15 brush diameters apart, committed.
void stroke(SculptState& state, bool upkeep = true) {
  state.begin_stroke();
  const float radius = 0.17f;
  const float spacing = 0.15f * 2.0f * radius;
  for (int k = 0; k < 100; ++k) {
    const float angle = spacing * static_cast<float>(k);
    const DabParams dab = clay_dab(glm::vec3(std::sin(angle) * 0.8f, 0.6f, std::cos(angle) * 0.8f), radius, false);
    if (upkeep) {
      state.dab(dab);
    } else {
      dab_without_upkeep(state, dab);
    }
  }
  state.end_stroke();
}

// With the box upkeep (0) and without (1).
void BM_Stroke100Dabs(benchmark::State& st) {
  SculptState state = base_state();
  for (auto _ : st) {
    stroke(state, st.range(0) == 0);
    st.PauseTiming();
    state.undo();  // back to the same start every time
    drop_history(state.redo_stack);
    state.bvh.refit(state.mesh);
    st.ResumeTiming();
  }
}
BENCHMARK(BM_Stroke100Dabs)->ArgName("without")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_UndoRedoStroke(benchmark::State& st) {
  SculptState state = base_state();
  stroke(state);
  st.counters["vertices"] = static_cast<double>(state.undo_stack.back().vertices.size());
  for (auto _ : st) {
    state.undo();
    state.redo();
  }
}
BENCHMARK(BM_UndoRedoStroke)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
