// The headless application of the UI tests, its input helpers and the pixel reads.
#include "core/tests/ui/ui_support.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/src/sculpt/sculpt_state.h"
#include "core/src/ui_frame.h"

namespace app::ui_testing {

// Pixels are four bytes each, row after row with no padding: x 3, y 2 in a 10-wide image starts at
// (2 × 10 + 3) × 4 = 92; callers keep x and y inside the image.
Rgba Image::at(int x, int y) const {
  const std::size_t i = (std::size_t(y) * width + std::size_t(x)) * 4;
  return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

namespace {
// The float rect is cut to whole pixels by int conversion and clamped to the image; max edges are
// exclusive, so {110, 181} covers x 110 to 180.
template <typename F>
void each_pixel(const Image& image, const gui::Rect& r, F&& f) {
  const int x0 = std::max(0, int(r.min.x)), y0 = std::max(0, int(r.min.y));
  const int x1 = std::min(int(image.width), int(r.max.x)), y1 = std::min(int(image.height), int(r.max.y));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) f(x, y, image.at(x, y));
}
}  // namespace

// Counts pixels that differ from the background in any channel, alpha included.
int Image::ink(const gui::Rect& r, Rgba background) const {
  int n = 0;
  each_pixel(*this, r, [&](int, int, Rgba p) { n += p != background; });
  return n;
}

// Smallest and largest x of any non-background pixel, or empty if all match; width is second + 1 −
// first, e.g. 120..139 gives 20.
std::optional<std::pair<int, int>> Image::ink_x_extent(const gui::Rect& r, Rgba background) const {
  std::optional<std::pair<int, int>> extent;
  each_pixel(*this, r, [&](int x, int, Rgba p) {
    if (p == background) return;
    if (!extent) extent = {x, x};
    extent->first = std::min(extent->first, x);
    extent->second = std::max(extent->second, x);
  });
  return extent;
}

// Luminance is the integer mean of red, green and blue, alpha ignored; an empty rect gives 0.
int Image::max_luminance(const gui::Rect& r) const {
  int best = 0;
  each_pixel(*this, r, [&](int, int, Rgba p) { best = std::max(best, (p[0] + p[1] + p[2]) / 3); });
  return best;
}

// The state renders into an RGBA8 texture that App creates and owns, at the given size.
App::App(const gpu::HeadlessGpu& gpu, Language language, std::uint32_t width, std::uint32_t height)
    : gpu_(gpu),
      state_(std::make_unique<AppState>(gpu.device, gpu.queue, WGPUTextureFormat_RGBA8Unorm, language)),
      width_(width),
      height_(height) {
  gpu::TestTexture t = gpu::create_test_texture(gpu.device, width, height);
  target_ = std::move(t.texture);
  view_ = std::move(t.view);
}

// Every frame moves the clock on by 1/60 s and renders at one pixel per point.
FrameOutput App::frame() {
  time_ += 1.0 / 60.0;
  return state_->render_frame(time_, view_, width_, height_, 1.0f);
}

// Renders one more frame and reads it back, so the image shows state after any queued input.
Image App::frame_image() {
  frame();
  return Image{width_, height_, gpu::read_texture(gpu_, target_.get(), width_, height_)};
}

// Four full frames, so tests begin from a state several frames have already passed through.
void App::settle() {
  for (int i = 0; i < 4; ++i) frame();
}

// Runs the GUI pass without drawing and returns the cursor the UI asks for; the probes identify
// widgets by it.
gui::CursorIcon App::gui_only() { return run_gui().cursor_icon; }

std::vector<gui::Mesh> App::gui_meshes() {
  gui::FullOutput out = run_gui();
  return state_->gui->tessellate(std::move(out.shapes), out.pixels_per_point);
}

// Shares the frame clock, so GUI-only and drawn frames see one increasing time.
gui::FullOutput App::run_gui() {
  time_ += 1.0 / 60.0;
  gui::RawInput input;
  input.screen_rect = {{0, 0}, {float(width_), float(height_)}};
  input.time = time_;
  input.focused = state_->window_focused;
  input.native_pixels_per_point = 1.0f;
  gui::FullOutput out = state_->run_gui(std::move(input), [this](gui::Context& c) { ui_frame(*state_, c); });
  // The renderer must still see atlas changes, or later drawn frames miss their glyphs.
  for (const auto& [id, delta] : out.textures_delta.set)
    state_->gui_renderer.update_texture(gpu_.device, gpu_.queue, id, delta);
  // Textures the toolkit frees are dropped from the renderer as well, keeping its set in step with
  // the toolkit's.
  for (gui::TextureId id : out.textures_delta.free) state_->gui_renderer.free_texture(id);
  return out;
}

// Input is only queued on the state; the next gui_only or frame handles it.
void App::modifiers(KeyModifiers m) { state_->push_input_event(InputEvent{InputEvent::Modifiers{m}}); }

void App::key(gui::Key key, bool pressed, bool repeat) {
  state_->push_input_event(InputEvent{InputEvent::Key{static_cast<std::uint8_t>(key), pressed, repeat}});
}

namespace {
// A mouse sample always carries full pressure.
PointerSample mouse(float x, float y, PointerPhase phase, std::uint8_t button) {
  PointerSample s;
  s.pos = {x, y};
  s.pressure = 1.0f;
  s.phase = phase;
  s.button = button;
  s.device = PointerDevice::Mouse;
  return s;
}
}  // namespace

void App::move(float x, float y) {
  state_->push_input_event(InputEvent{InputEvent::Pointer{mouse(x, y, PointerPhase::Move, NO_BUTTON)}});
}
void App::press(float x, float y, std::uint8_t button) {
  state_->push_input_event(InputEvent{InputEvent::Pointer{mouse(x, y, PointerPhase::Down, button)}});
}
void App::release(float x, float y, std::uint8_t button) {
  state_->push_input_event(InputEvent{InputEvent::Pointer{mouse(x, y, PointerPhase::Up, button)}});
}

// Move, press and release each get a GUI pass, so the toolkit sees hover before the press and the
// press before the release.
void App::click(float x, float y) {
  move(x, y);
  gui_only();
  press(x, y);
  gui_only();
  release(x, y);
  gui_only();
}

namespace {
// A probe joins the last band if it has the same cursor and lies within 1.5 steps: with step 1,
// probes 30 and 31 form 30..31, while a gap of 2 starts a new band. Ends are probe positions, so a
// band can be up to one step short.
void add_probe(std::vector<Band>& bands, float pos, float step, gui::CursorIcon cursor) {
  if (!bands.empty() && bands.back().cursor == cursor && pos - bands.back().to <= step * 1.5f) {
    bands.back().to = pos;
  } else {
    bands.push_back({pos, pos, cursor});
  }
}
}  // namespace

// One pointer move and one GUI pass per sample, so probing costs as many frames as there are
// steps.
std::vector<Band> App::probe_vertical(float x, float y_from, float y_to, float step) {
  std::vector<Band> bands;
  for (float y = y_from; y <= y_to; y += step) {
    move(x, y);
    add_probe(bands, y, step, gui_only());
  }
  return bands;
}

std::vector<Band> App::probe_horizontal(float y, float x_from, float x_to, float step) {
  std::vector<Band> bands;
  for (float x = x_from; x <= x_to; x += step) {
    move(x, y);
    add_probe(bands, x, step, gui_only());
  }
  return bands;
}

// Edits the sculpt directly, with no GUI: one clay dab of radius 0.35 at (0, 0, 1) inside one
// stroke, which the tests count as one undo entry.
void App::add_stroke() {
  sculpt::SculptState& s = state_->sculpt;
  s.begin_stroke();
  sculpt::DabParams dab;
  dab.center = {0.0f, 0.0f, 1.0f};
  dab.radius = 0.35f;
  dab.strength = 0.5f;
  dab.tool = sculpt::Tool::Clay;
  dab.symmetry = false;
  s.dab(dab);
  s.end_stroke();
}

// Equal means the same vertex bytes, indices and draw commands in every mesh, in order.
bool same_meshes(const std::vector<gui::Mesh>& a, const std::vector<gui::Mesh>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const gui::Mesh &x = a[i], &y = b[i];
    if (x.vertices.size() != y.vertices.size() || x.indices != y.indices || x.commands.size() != y.commands.size())
      return false;
    if (!x.vertices.empty() &&
        std::memcmp(x.vertices.data(), y.vertices.data(), x.vertices.size() * sizeof(gui::Vertex)) != 0)
      return false;
    for (std::size_t c = 0; c < x.commands.size(); ++c) {
      const gui::DrawCommand &p = x.commands[c], &q = y.commands[c];
      if (!(p.clip_rect == q.clip_rect) || !(p.texture == q.texture) || p.index_offset != q.index_offset ||
          p.index_count != q.index_count || p.vertex_offset != q.vertex_offset)
        return false;
    }
  }
  return true;
}

// Keeps the order of the input bands.
std::vector<Band> with_cursor(const std::vector<Band>& bands, gui::CursorIcon cursor) {
  std::vector<Band> out;
  for (const Band& b : bands)
    if (b.cursor == cursor) out.push_back(b);
  return out;
}

}  // namespace app::ui_testing
