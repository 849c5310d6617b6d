// Whole frames with the program's style and fonts, drawn by the toolkit's renderer on a
// real headless device and read back.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/src/panels.h"
#include "core/src/text.h"
#include "core/src/theme.h"
#include "core/tests/gpu_testing.h"
#include "platform/gui/context.h"
#include "platform/gui/renderer.h"
#include "platform/webgpu/headless.h"

namespace {

using app::Language;

constexpr uint32_t WIDTH = 960;
constexpr uint32_t HEIGHT = 720;
constexpr float PANEL_WIDTH = 320;

using Rgba = std::array<uint8_t, 4>;

struct Image {
  std::vector<uint8_t> pixels;
  Rgba at(uint32_t x, uint32_t y) const {
    size_t i = (size_t{y} * WIDTH + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
};

// One context with the program's fonts and style, its renderer, and a clock.
class Harness {
 public:
  Harness(const gpu::HeadlessGpu& gpu, bool dark)
      : gpu_(gpu), ctx_(gui::Context::create()), renderer_(gpu.device, WGPUTextureFormat_RGBA8Unorm) {
    ctx_->set_fonts(app::build_font_definitions());
    app::apply_style(ctx_, dark);
  }

  gui::Context& ctx() { return *ctx_; }

  // One run; texture changes always reach the renderer, drawn or not.
  gui::FullOutput run(std::vector<gui::Event> events, const std::function<void(gui::Context&)>& ui) {
    gui::RawInput input;
    input.screen_rect = {{0, 0}, {float(WIDTH), float(HEIGHT)}};
    input.time = time_;
    input.events = std::move(events);
    time_ += 1.0 / 60.0;
    gui::FullOutput out = ctx_->run(std::move(input), ui);
    for (const auto& [id, delta] : out.textures_delta.set) renderer_.update_texture(gpu_.device, gpu_.queue, id, delta);
    return out;
  }

  Image draw(gui::FullOutput& out) {
    auto [target, view] = gpu::create_test_texture(gpu_.device, WIDTH, HEIGHT);

    const float ppp = out.pixels_per_point;
    std::vector<gui::Mesh> meshes = ctx_->tessellate(std::move(out.shapes), ppp);
    gui::ScreenDescriptor screen{{WIDTH, HEIGHT}, ppp};
    gpu::CommandEncoder encoder =
        gpu::CommandEncoder::adopt(wgpuDeviceCreateCommandEncoder(gpu_.device.get(), nullptr));
    std::vector<gpu::CommandBuffer> buffers =
        renderer_.update_buffers(gpu_.device, gpu_.queue, encoder, meshes, screen);

    WGPURenderPassColorAttachment colour{};
    colour.view = view.get();
    colour.depthSlice = WGPU_DEPTH_SLICE_UNDEFINED;
    colour.loadOp = WGPULoadOp_Clear;
    colour.storeOp = WGPUStoreOp_Store;
    colour.clearValue = {1.0, 0.0, 1.0, 1.0};  // magenta: anything the GUI leaves shows
    WGPURenderPassDescriptor pass_desc{};
    pass_desc.label = gpu::sv("gui");
    pass_desc.colorAttachmentCount = 1;
    pass_desc.colorAttachments = &colour;
    gpu::RenderPassEncoder pass =
        gpu::RenderPassEncoder::adopt(wgpuCommandEncoderBeginRenderPass(encoder.get(), &pass_desc));
    renderer_.render(pass, meshes, screen);
    wgpuRenderPassEncoderEnd(pass.get());
    pass.reset();
    buffers.push_back(gpu::CommandBuffer::adopt(wgpuCommandEncoderFinish(encoder.get(), nullptr)));
    std::vector<WGPUCommandBuffer> raw;
    for (const auto& b : buffers) raw.push_back(b.get());
    wgpuQueueSubmit(gpu_.queue.get(), raw.size(), raw.data());
    for (gui::TextureId id : out.textures_delta.free) renderer_.free_texture(id);
    return Image{gpu::read_texture(gpu_, target.get(), WIDTH, HEIGHT)};
  }

  // Runs until fonts and atlas have settled (set-fonts and new sizes apply from a later run).
  void settle(const std::function<void(gui::Context&)>& ui) {
    for (int i = 0; i < 4; ++i) run({}, ui);
  }

 private:
  const gpu::HeadlessGpu& gpu_;
  gui::ContextHandle ctx_;
  gui::Renderer renderer_;
  double time_ = 0;
};

class GuiFrame : public app::gpu_testing::GpuTest {};

// The frame under test: a docked tools panel with a heading in each language and a
// text button that shows the pointing hand, as the program's panels do.
struct PanelFrame {
  std::array<gui::Rect, app::LANGUAGE_COUNT> heading_rects;
  gui::Rect button_rect;
  int clicks = 0;

  void operator()(gui::Context& ctx) {
    gui::PanelOptions options;
    options.exact_width = PANEL_WIDTH;
    ctx.side_panel(gui::PanelSide::Left, gui::Id::of("tools panel"), options, [&](gui::Region& r) {
      for (Language l : {Language::Japanese, Language::English, Language::French}) {
        heading_rects[static_cast<size_t>(l)] =
            r.label_in(app::ui_text(l, app::TextId::History), r.style().font_of(gui::TextRole::Heading), std::nullopt)
                .rect;
      }
      gui::Response button = app::text_button(r, gui::Id::of("new sphere"),
                                              app::ui_text(Language::English, app::TextId::NewSphere), false);
      button_rect = button.rect;
      if (button.clicked) ++clicks;
    });
    // The central area takes the wheel's scroll, as the views do.
    ctx.central_panel(std::nullopt, [&](gui::Region& r) {
      const gui::Response area = r.interact(r.max_rect(), r.id().with("area"), gui::Sense::click_and_drag());
      scrolled = scrolled + r.ctx().input().smooth_scroll_for(area);
    });
  }
  gui::Vec2 scrolled;
};

int luminance(Rgba c) { return (c[0] + c[1] + c[2]) / 3; }

TEST_F(GuiFrame, PanelFillAndHeadingTextInBothThemes) {
  struct Case {
    bool dark;
    Rgba fill;
    Rgba text;
  };
  for (Case c :
       {Case{true, {17, 17, 17, 255}, {242, 242, 242, 255}}, Case{false, {247, 247, 247, 255}, {17, 17, 17, 255}}}) {
    SCOPED_TRACE(c.dark ? "dark" : "light");
    Harness h(*gpu_, c.dark);
    PanelFrame frame;
    auto ui = [&](gui::Context& ctx) { frame(ctx); };
    h.settle(ui);
    gui::FullOutput out = h.run({}, ui);
    Image image = h.draw(out);

    // Empty panel space, below the button and away from the separator.
    EXPECT_EQ(image.at(20, HEIGHT - 20), c.fill);
    EXPECT_EQ(image.at(uint32_t(PANEL_WIDTH / 2), HEIGHT / 2), c.fill);

    for (size_t l = 0; l < app::LANGUAGE_COUNT; ++l) {
      SCOPED_TRACE(testing::Message() << "language " << l);
      const gui::Rect& r = frame.heading_rects[l];
      ASSERT_TRUE(r.is_positive());
      // Heading text is 20 points: its rectangle is at least that tall.
      EXPECT_GE(r.height(), 20.0f);
      int ink = 0, near_text = 0;
      for (uint32_t y = uint32_t(std::floor(r.min.y)); y < uint32_t(std::ceil(r.max.y)); ++y) {
        for (uint32_t x = uint32_t(std::floor(r.min.x)); x < uint32_t(std::ceil(r.max.x)); ++x) {
          Rgba p = image.at(x, y);
          if (p != c.fill) ++ink;
          if (std::abs(luminance(p) - luminance(c.text)) < 60) ++near_text;
        }
      }
      EXPECT_GT(ink, 40);
      EXPECT_GT(near_text, 10);
    }
  }
}

// Every character the program shows, one per cell, in the two families at the sizes
// the program uses. A character no font has renders as whatever the toolkit draws
// for a missing glyph; no shown character may look like that, or like nothing.
TEST_F(GuiFrame, NoShownCharacterRendersAsTheMissingGlyph) {
  std::set<std::string> seen;
  std::vector<std::string> chars;
  auto add_text = [&](std::string_view s) {
    for (size_t i = 0; i < s.size();) {
      auto b = static_cast<unsigned char>(s[i]);
      size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      std::string ch(s.substr(i, len));
      i += len;
      if (ch == " " || ch == "\n" || ch == "\xC2\xA0") continue;
      if (seen.insert(ch).second) chars.push_back(ch);
    }
  };
  for (const auto& table : app::UI_TEXTS) {
    for (std::string_view t : table) add_text(t);
  }
  for (Language l : {Language::Japanese, Language::English, Language::French}) add_text(app::language_label(l));
  for (const char* t : {"maquettery", "ZBrush Blender Maya", "0123456789.%", "no pointer yet", "mouse pen (eraser)",
                        "touch pressure Down Move Up Cancel"}) {
    add_text(t);
  }
  // Two characters neither Barlow nor the Noto subset has.
  const std::array<std::string, 2> missing = {"\xED\x95\x9C" /* U+D55C */, "\xD0\x96" /* U+0416 */};

  // Cells wide and tall enough that no glyph reaches into its neighbours.
  constexpr uint32_t CELL_W = 32, CELL_H = 40;
  constexpr uint32_t COLUMNS = WIDTH / CELL_W;
  const std::array<gui::FontId, 2> fonts = {gui::FontId{20, "light"}, gui::FontId{14, "proportional"}};
  // One spare row per font holds an empty cell to compare with.
  const uint32_t rows_per_font = uint32_t((chars.size() + missing.size() + COLUMNS - 1) / COLUMNS) + 1;
  ASSERT_LE(rows_per_font * fonts.size() * CELL_H, HEIGHT);

  auto cell_origin = [&](size_t font, size_t index) {
    return std::array<uint32_t, 2>{uint32_t(index % COLUMNS) * CELL_W,
                                   uint32_t(font * rows_per_font + index / COLUMNS) * CELL_H};
  };
  auto ui = [&](gui::Context& ctx) {
    ctx.central_panel(gui::Frame::none(), [](gui::Region&) {});
    gui::Painter painter = ctx.foreground_painter();
    for (size_t f = 0; f < fonts.size(); ++f) {
      for (size_t i = 0; i < chars.size() + missing.size(); ++i) {
        const std::string& ch = i < chars.size() ? chars[i] : missing[i - chars.size()];
        auto [x, y] = cell_origin(f, i);
        painter.text({float(x) + 4, float(y) + 4}, gui::Align2::left_top(), ch, fonts[f], gui::Color32::white());
      }
    }
  };

  Harness h(*gpu_, true);
  h.settle(ui);
  gui::FullOutput out = h.run({}, ui);
  Image image = h.draw(out);

  auto cell = [&](size_t font, size_t index) {
    auto [x0, y0] = cell_origin(font, index);
    std::vector<uint8_t> bytes;
    for (uint32_t y = y0; y < y0 + CELL_H; ++y) {
      for (uint32_t x = x0; x < x0 + CELL_W; ++x) {
        Rgba p = image.at(x, y);
        bytes.insert(bytes.end(), p.begin(), p.end());
      }
    }
    return bytes;
  };
  for (size_t f = 0; f < fonts.size(); ++f) {
    SCOPED_TRACE(fonts[f].family);
    const std::vector<uint8_t> blank = cell(f, rows_per_font * COLUMNS - 1);
    const std::vector<uint8_t> missing_a = cell(f, chars.size());
    const std::vector<uint8_t> missing_b = cell(f, chars.size() + 1);
    for (size_t i = 0; i < chars.size(); ++i) {
      const std::vector<uint8_t> c = cell(f, i);
      EXPECT_NE(c, blank) << "\"" << chars[i] << "\" draws nothing";
      EXPECT_NE(c, missing_a) << "\"" << chars[i] << "\" draws as a missing glyph";
      EXPECT_NE(c, missing_b) << "\"" << chars[i] << "\" draws as a missing glyph";
    }
  }
}

TEST_F(GuiFrame, PressAndReleaseInOneFrameClicksAndHoverShowsThePointingHand) {
  Harness h(*gpu_, true);
  PanelFrame frame;
  auto ui = [&](gui::Context& ctx) { frame(ctx); };
  h.settle(ui);
  ASSERT_TRUE(frame.button_rect.is_positive());
  const gui::Vec2 on_button = frame.button_rect.center();
  const gui::Vec2 off_button{PANEL_WIDTH / 2, HEIGHT - 40.0f};

  gui::FullOutput away = h.run({gui::event::PointerMoved{off_button}}, ui);
  EXPECT_EQ(static_cast<int>(away.cursor_icon), 0);
  gui::FullOutput over = h.run({gui::event::PointerMoved{on_button}}, ui);
  EXPECT_EQ(static_cast<int>(over.cursor_icon), 4);
  EXPECT_EQ(frame.clicks, 0);

  h.run({gui::event::PointerButton{on_button, gui::PointerButton::Primary, true, {}},
         gui::event::PointerButton{on_button, gui::PointerButton::Primary, false, {}}},
        ui);
  // The release may be handed to the following frame; either way it is one click.
  for (int i = 0; i < 3; ++i) h.run({}, ui);
  EXPECT_EQ(frame.clicks, 1);
}

TEST_F(GuiFrame, RepaintDelayIsNoneWhenIdleAndZeroWhileAScrollIsSpread) {
  Harness h(*gpu_, true);
  PanelFrame frame;
  auto ui = [&](gui::Context& ctx) { frame(ctx); };
  h.settle(ui);
  const gui::Vec2 in_panel{PANEL_WIDTH / 2, HEIGHT / 2.0f};
  const gui::Vec2 in_area{PANEL_WIDTH + 100, HEIGHT / 2.0f};
  // Input earns exactly one more frame, so that what it changed shows in full.
  EXPECT_EQ(h.run({gui::event::PointerMoved{in_panel}}, ui).repaint_delay, 0.0);
  EXPECT_TRUE(std::isinf(h.run({}, ui).repaint_delay));
  EXPECT_TRUE(std::isinf(h.run({}, ui).repaint_delay));

  gui::event::MouseWheel wheel;
  wheel.unit = gui::MouseWheelUnit::Line;
  wheel.delta = {0, -3};
  // Over the panel, which takes no scroll: the turn is dropped and asks for nothing more.
  EXPECT_EQ(h.run({wheel}, ui).repaint_delay, 0.0);
  EXPECT_TRUE(std::isinf(h.run({}, ui).repaint_delay));

  // Over the area that takes it: frames keep coming while it is spread, even with the pointer
  // gone back to the panel.
  EXPECT_EQ(h.run({gui::event::PointerMoved{in_area}, wheel, gui::event::PointerMoved{in_panel}}, ui).repaint_delay,
            0.0);
  EXPECT_EQ(h.run({}, ui).repaint_delay, 0.0);

  // The spread ends, and with it the requests for frames.
  bool idle = false;
  for (int i = 0; i < 120 && !idle; ++i) idle = std::isinf(h.run({}, ui).repaint_delay);
  EXPECT_TRUE(idle);
  EXPECT_NEAR(frame.scrolled.y, -120.0f, 1e-3f);
}

}  // namespace
