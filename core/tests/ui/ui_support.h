// A real AppState on the headless device, fed through the input bridge and drawn by the real
// frame, with small helpers to find widgets by the cursor they ask for and to read pixels back.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/src/app_state.h"
#include "core/tests/gpu_testing.h"
#include "platform/gui/input.h"
#include "platform/webgpu/headless.h"

namespace app::ui_testing {

using Rgba = std::array<std::uint8_t, 4>;

struct Image {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  Rgba at(int x, int y) const;
  // Pixels of a rectangle (points = pixels here) that differ from `background`, and their x extent.
  int ink(const gui::Rect& r, Rgba background) const;
  std::optional<std::pair<int, int>> ink_x_extent(const gui::Rect& r, Rgba background) const;
  // Brightest channel average in the rectangle.
  int max_luminance(const gui::Rect& r) const;
};

// A band of positions along a probe line that all ask for the same cursor.
struct Band {
  float from = 0, to = 0;  // first and last probed position inside
  gui::CursorIcon cursor = gui::CursorIcon::Default;
  float mid() const { return (from + to) / 2; }
};

class App {
 public:
  static constexpr std::uint32_t WIDTH = 1000;
  static constexpr std::uint32_t HEIGHT = 700;

  explicit App(const gpu::HeadlessGpu& gpu, Language language = Language::English, std::uint32_t width = WIDTH,
               std::uint32_t height = HEIGHT);

  AppState& state() { return *state_; }

  // Whole frames through AppState::render_frame into an offscreen texture.
  FrameOutput frame();
  Image frame_image();
  // Frames until fonts, atlas and view targets have settled.
  void settle();
  // Only the GUI run (no GPU work), as the frame does it; returns the cursor it asked for.
  gui::CursorIcon gui_only();
  // The same run; returns the tessellated meshes it drew.
  std::vector<gui::Mesh> gui_meshes();

  // Input through the bridge.
  void modifiers(KeyModifiers m);
  void key(gui::Key key, bool pressed, bool repeat = false);
  void move(float x, float y);
  void press(float x, float y, std::uint8_t button = 0);
  void release(float x, float y, std::uint8_t button = 0);
  // Press and release at (x, y) in one frame each.
  void click(float x, float y);

  // Moves the pointer along a line in steps, one GUI run each, and groups the cursors.
  std::vector<Band> probe_vertical(float x, float y_from, float y_to, float step = 1);
  std::vector<Band> probe_horizontal(float y, float x_from, float x_to, float step = 1);

  // A one-stroke history entry: a clay dab on the front of the sphere (facing camera 0).
  void add_stroke();

 private:
  gui::FullOutput run_gui();

  const gpu::HeadlessGpu& gpu_;
  std::unique_ptr<AppState> state_;
  std::uint32_t width_, height_;
  gpu::Texture target_;
  gpu::TextureView view_;
  double time_ = 0;
};

// Whether two runs drew exactly the same: vertices bit for bit, indices, commands.
bool same_meshes(const std::vector<gui::Mesh>& a, const std::vector<gui::Mesh>& b);

// Bands asking for one cursor, in probe order.
std::vector<Band> with_cursor(const std::vector<Band>& bands, gui::CursorIcon cursor);

}  // namespace app::ui_testing
