// The context itself: creation, style slots, fonts, and the small queries a
// frame's code asks of it. Running a frame is in frame_run.cpp.
#include "platform/gui/context.h"

#include <cstring>

#include "platform/gui/context_impl.h"

namespace gui {

using detail::imgui_id;

// pos is the point the alignment refers to on each axis: with size.x 40 and pos.x 100, Min gives
// min.x 100, Center 80 and Max 60.
Rect Align2::anchor_rect(Vec2 pos, Vec2 size) const {
  auto place = [](Align a, float p, float s) {
    switch (a) {
      case Align::Min: return p;
      case Align::Center: return p - s * 0.5f;
      case Align::Max: return p - s;
    }
    // For an Align value outside the three cases, pos itself is used as the minimum.
    return p;
  };
  Vec2 min{place(x, pos.x, size.x), place(y, pos.y, size.y)};
  return Rect::from_min_size(min, size);
}

namespace {
// Each byte is XORed into the hash and then multiplied, so both the bytes and their order change
// the result.
uint64_t fnv(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}
constexpr uint64_t FNV_BASIS = 14695981039346656037ull;
}  // namespace

Id Id::of(std::string_view name) { return {fnv(FNV_BASIS, name.data(), name.size())}; }
// The parent's value is mixed with a fixed constant before the salt is hashed, so the same salt
// under different parents gives different ids.
Id Id::with(std::string_view salt) const { return {fnv(value ^ 0x9e3779b97f4a7c15ull, salt.data(), salt.size())}; }
// The integer overload hashes the salt's bytes as they lie in memory, so its ids depend on the
// machine's byte order.
Id Id::with(uint64_t salt) const { return {fnv(value ^ 0x632be59bd9b4e019ull, &salt, sizeof salt)}; }

Frame Frame::side_top_panel(const Style& style) {
  Frame f;
  f.inner_margin = Margin::symmetric(8, 2);
  f.fill = style.visuals.panel_fill;
  return f;
}

Frame Frame::central_panel(const Style& style) {
  Frame f;
  f.inner_margin = Margin::same(8);
  f.fill = style.visuals.panel_fill;
  return f;
}

Shapes::Shapes() = default;
Shapes::Shapes(Shapes&&) noexcept = default;
Shapes& Shapes::operator=(Shapes&&) noexcept = default;
Shapes::~Shapes() = default;

// The ImGui context shares the atlas's font atlas, and whatever context was current before is
// restored afterwards, so constructing a Context leaves ImGui's current context unchanged.
Context::Context() : impl_(std::make_unique<Impl>()) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  impl_->imgui = ImGui::CreateContext(impl_->atlas.imgui_atlas());
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  // ImGui sees the pointer only. Keys, modifiers and keyboard navigation stay
  // with us (frame_input.cpp, interaction.cpp), so nothing of ImGui's own (its
  // window list, its navigation highlight) answers any key.
  io.ConfigFlags &= ~(ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad);
  // This tells ImGui the renderer honours per-command vertex offsets, so large meshes can be split
  // across draw commands.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  ImGui::SetCurrentContext(previous);
  // Slot 0 holds the default (dark) style and slot 1 the light one; every theme lookup below uses
  // this mapping.
  impl_->styles[0] = Style();
  Style light;
  light.visuals = Visuals::light();
  impl_->styles[1] = light;
}

Context::~Context() {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::DestroyContext(impl_->imgui);
  // DestroyContext clears ImGui's current context when it was this one, so the previous context is
  // restored only when it was a different one.
  if (previous != impl_->imgui) ImGui::SetCurrentContext(previous);
}

ContextHandle Context::create() { return ContextHandle(new Context()); }

void Context::set_style_of(Theme theme, Style style) {
  impl_->styles[theme == Theme::Light ? 1 : 0] = std::move(style);
}
const Style& Context::style_of(Theme theme) const { return impl_->styles[theme == Theme::Light ? 1 : 0]; }
void Context::set_theme_preference(ThemePreference p) { impl_->preference = p; }
ThemePreference Context::theme_preference() const { return impl_->preference; }
// Only the Light preference gives the light theme; every other preference maps to Dark.
Theme Context::theme() const { return impl_->preference == ThemePreference::Light ? Theme::Light : Theme::Dark; }
const Style& Context::style() const { return impl_->active_style(); }
// Setting one style writes it into both slots, so both themes draw with it.
void Context::set_style(Style style) {
  impl_->styles[1] = style;
  impl_->styles[0] = std::move(style);
}

// The new fonts are compared with the pending set if one exists, otherwise with the atlas's. An
// equal set changes nothing, and a different one is only marked pending, which fonts() then
// reports.
void Context::set_fonts(FontDefinitions fonts) {
  const FontDefinitions& current = impl_->fonts_pending ? impl_->pending_fonts : impl_->atlas.definitions();
  if (fonts == current) return;
  impl_->pending_fonts = std::move(fonts);
  impl_->fonts_pending = true;
}
const FontDefinitions& Context::fonts() const {
  return impl_->fonts_pending ? impl_->pending_fonts : impl_->atlas.definitions();
}
void Context::request_font(const FontId& font) { impl_->atlas.request(font); }

InputState& Context::input() { return impl_->input; }
const InputState& Context::input() const { return impl_->input; }
float Context::pixels_per_point() const { return impl_->ppp; }
Rect Context::screen_rect() const { return impl_->input.screen_rect_; }
Rect Context::available_rect() const { return impl_->available; }
void Context::set_cursor_icon(CursorIcon icon) { impl_->cursor = icon; }
CursorIcon Context::cursor_icon() const { return impl_->cursor; }
void Context::request_repaint() { impl_->repaint_after = 0; }
// The earliest deadline wins and negatives clamp to zero: a pending 2.0 becomes 0.5 after a call
// with 0.5, then 0 after a call with -1.
void Context::request_repaint_after(double s) {
  impl_->repaint_after = std::min(impl_->repaint_after, std::max(0.0, s));
}
bool Context::is_being_dragged(Id id) const { return impl_->dragged_now.count(imgui_id(id)) != 0; }
// This is false when there is no ImGui context, and true while ImGui holds an active item.
bool Context::any_interaction_active() const { return impl_->imgui && impl_->imgui->ActiveId != 0; }
const std::vector<WidgetRecord>& Context::last_run_widgets() const { return impl_->widgets; }

Vec2 Context::text_size(std::string_view text, const FontId& font) const {
  float size = font.size;
  // font_for may adjust size, so the text is measured at the size the atlas can actually supply.
  ImFont* f = impl_->atlas.font_for(font, &size);
  if (!f) return {0, 0};
  // A wrap width of FLT_MAX means the text is never wrapped, so the width is that of its longest
  // line.
  ImVec2 s = f->CalcTextSizeA(size, FLT_MAX, 0, text.data(), text.data() + text.size());
  return {s.x, s.y};
}

}  // namespace gui
