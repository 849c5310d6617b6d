#include "platform/gui/context.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include <imgui.h>
#include <imgui_internal.h>

#include "platform/gui/font_atlas.h"

namespace gui {

namespace {

// Wheel smoothing: the share of the remaining scroll handed out per second
// of frame time, and the frame times the smoothing assumes at most and least
// (an idle gap must not hand out everything at once).
constexpr float SCROLL_SMOOTHING_S = 0.1f;
constexpr float SCROLL_DT_MIN = 1.0f / 120.0f;
constexpr float SCROLL_DT_MAX = 1.0f / 30.0f;
constexpr float SCROLL_SNAP_POINTS = 0.5f;

ImVec2 iv(Vec2 v) { return {v.x, v.y}; }

// Our colours are premultiplied; ImGui's vertices carry straight alpha
// (its anti-aliasing fringes fade alpha only), which the shader premultiplies.
ImU32 straight(Color32 c) {
  if (c.a == 0) return 0;
  auto un = [&](uint8_t v) { return static_cast<ImU32>(std::min(255u, (v * 255u + c.a / 2u) / c.a)); };
  return un(c.r) | (un(c.g) << 8) | (un(c.b) << 16) | (static_cast<ImU32>(c.a) << 24);
}

ImGuiID imgui_id(Id id) {
  auto v = static_cast<ImGuiID>(id.value ^ (id.value >> 32));
  return v == 0 ? 1 : v;
}

CursorIcon from_imgui_cursor(ImGuiMouseCursor c) {
  switch (c) {
    case ImGuiMouseCursor_None: return CursorIcon::None;
    case ImGuiMouseCursor_TextInput: return CursorIcon::Text;
    case ImGuiMouseCursor_ResizeAll: return CursorIcon::Move;
    case ImGuiMouseCursor_ResizeNS: return CursorIcon::ResizeVertical;
    case ImGuiMouseCursor_ResizeEW: return CursorIcon::ResizeHorizontal;
    case ImGuiMouseCursor_ResizeNESW: return CursorIcon::ResizeNeSw;
    case ImGuiMouseCursor_ResizeNWSE: return CursorIcon::ResizeNwSe;
    case ImGuiMouseCursor_Hand: return CursorIcon::PointingHand;
    case ImGuiMouseCursor_NotAllowed: return CursorIcon::NotAllowed;
    default: return CursorIcon::Default;
  }
}

ImVec4 fv(Color32 c) { return ImGui::ColorConvertU32ToFloat4(straight(c)); }

void map_style(const Style& s, float ppp, ImGuiStyle& out) {
  const Visuals& v = s.visuals;
  out = ImGuiStyle();
  out.Alpha = 1.0f;
  out.DisabledAlpha = v.disabled_alpha;
  out.WindowPadding = {0, 0};
  out.WindowBorderSize = 0;
  out.WindowRounding = v.window_rounding;
  out.PopupRounding = v.menu_rounding;
  out.FrameRounding = v.widgets.inactive.corner_radius;
  out.FramePadding = iv(s.spacing.button_padding);
  out.ItemSpacing = iv(s.spacing.item_spacing);
  out.IndentSpacing = s.spacing.indent;
  out.ScrollbarSize = s.spacing.scroll_bar_width;
  out.AntiAliasedLinesUseTex = false;
  out.CircleTessellationMaxError = 0.3f / ppp;
  out.CurveTessellationTol = 1.25f / ppp;
  out.MouseCursorScale = 1.0f;
  ImVec4* c = out.Colors;
  c[ImGuiCol_Text] = fv(v.text_color());
  c[ImGuiCol_TextDisabled] = fv(v.weak_text_color);
  c[ImGuiCol_WindowBg] = fv(v.window_fill);
  c[ImGuiCol_ChildBg] = fv(v.panel_fill);
  c[ImGuiCol_PopupBg] = fv(v.window_fill);
  c[ImGuiCol_Border] = fv(v.window_stroke.color);
  c[ImGuiCol_FrameBg] = fv(v.extreme_bg_color);
  c[ImGuiCol_FrameBgHovered] = fv(v.widgets.hovered.bg_fill);
  c[ImGuiCol_FrameBgActive] = fv(v.widgets.active.bg_fill);
  c[ImGuiCol_Button] = fv(v.widgets.inactive.weak_bg_fill);
  c[ImGuiCol_ButtonHovered] = fv(v.widgets.hovered.weak_bg_fill);
  c[ImGuiCol_ButtonActive] = fv(v.widgets.active.weak_bg_fill);
  c[ImGuiCol_Header] = fv(v.selection.bg_fill);
  c[ImGuiCol_HeaderHovered] = fv(v.widgets.hovered.weak_bg_fill);
  c[ImGuiCol_HeaderActive] = fv(v.widgets.active.weak_bg_fill);
  c[ImGuiCol_Separator] = fv(v.widgets.noninteractive.bg_stroke.color);
  c[ImGuiCol_TextSelectedBg] = fv(v.selection.bg_fill);
  c[ImGuiCol_NavHighlight] = fv(v.selection.stroke.color);
}

}  // namespace

// ---------------------------------------------------------------------------

Rect Align2::anchor_rect(Vec2 pos, Vec2 size) const {
  auto place = [](Align a, float p, float s) {
    switch (a) {
      case Align::Min: return p;
      case Align::Center: return p - s * 0.5f;
      case Align::Max: return p - s;
    }
    return p;
  };
  Vec2 min{place(x, pos.x, size.x), place(y, pos.y, size.y)};
  return Rect::from_min_size(min, size);
}

namespace {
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
Id Id::with(std::string_view salt) const { return {fnv(value ^ 0x9e3779b97f4a7c15ull, salt.data(), salt.size())}; }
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

// ---------------------------------------------------------------------------

struct Context::Impl {
  ImGuiContext* imgui = nullptr;
  detail::FontAtlas atlas;
  FontDefinitions pending_fonts;
  bool fonts_pending = false;
  Style styles[2];
  ThemePreference preference = ThemePreference::Dark;

  InputState input;
  std::vector<Event> carried;
  std::optional<double> last_time;
  std::optional<Vec2> last_frame_pos;
  bool warmed_up = false;

  // During a run.
  bool in_run = false;
  Style frame_style;
  float ppp = 1;
  Rect available;
  CursorIcon cursor = CursorIcon::Default;
  double repaint_after = std::numeric_limits<double>::infinity();
  ImDrawList* draw_list = nullptr;
  std::set<ImGuiID> dragged_now, dragged_before;
  std::map<uint64_t, float> remembered_heights;

  TextureId atlas_texture;
  uint64_t next_managed_texture = 1;

  const Style& active_style() const { return styles[preference == ThemePreference::Light ? 1 : 0]; }
};

Context::Context() : impl_(std::make_unique<Impl>()) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  impl_->imgui = ImGui::CreateContext(impl_->atlas.imgui_atlas());
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  io.KeyMap[ImGuiKey_Tab] = static_cast<int>(Key::Tab);
  io.KeyMap[ImGuiKey_LeftArrow] = static_cast<int>(Key::ArrowLeft);
  io.KeyMap[ImGuiKey_RightArrow] = static_cast<int>(Key::ArrowRight);
  io.KeyMap[ImGuiKey_UpArrow] = static_cast<int>(Key::ArrowUp);
  io.KeyMap[ImGuiKey_DownArrow] = static_cast<int>(Key::ArrowDown);
  io.KeyMap[ImGuiKey_PageUp] = static_cast<int>(Key::PageUp);
  io.KeyMap[ImGuiKey_PageDown] = static_cast<int>(Key::PageDown);
  io.KeyMap[ImGuiKey_Home] = static_cast<int>(Key::Home);
  io.KeyMap[ImGuiKey_End] = static_cast<int>(Key::End);
  io.KeyMap[ImGuiKey_Insert] = static_cast<int>(Key::Insert);
  io.KeyMap[ImGuiKey_Delete] = static_cast<int>(Key::Delete);
  io.KeyMap[ImGuiKey_Backspace] = static_cast<int>(Key::Backspace);
  io.KeyMap[ImGuiKey_Space] = static_cast<int>(Key::Space);
  io.KeyMap[ImGuiKey_Enter] = static_cast<int>(Key::Enter);
  io.KeyMap[ImGuiKey_Escape] = static_cast<int>(Key::Escape);
  io.KeyMap[ImGuiKey_A] = static_cast<int>(Key::A);
  io.KeyMap[ImGuiKey_C] = static_cast<int>(Key::C);
  io.KeyMap[ImGuiKey_V] = static_cast<int>(Key::V);
  io.KeyMap[ImGuiKey_X] = static_cast<int>(Key::X);
  io.KeyMap[ImGuiKey_Y] = static_cast<int>(Key::Y);
  io.KeyMap[ImGuiKey_Z] = static_cast<int>(Key::Z);
  ImGui::SetCurrentContext(previous);
  impl_->styles[0] = Style();
  Style light;
  light.visuals = Visuals::light();
  impl_->styles[1] = light;
}

Context::~Context() {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::DestroyContext(impl_->imgui);
  if (previous != impl_->imgui) ImGui::SetCurrentContext(previous);
}

ContextHandle Context::create() { return ContextHandle(new Context()); }

void Context::set_style_of(Theme theme, Style style) { impl_->styles[theme == Theme::Light ? 1 : 0] = std::move(style); }
const Style& Context::style_of(Theme theme) const { return impl_->styles[theme == Theme::Light ? 1 : 0]; }
void Context::set_theme_preference(ThemePreference p) { impl_->preference = p; }
ThemePreference Context::theme_preference() const { return impl_->preference; }
Theme Context::theme() const { return impl_->preference == ThemePreference::Light ? Theme::Light : Theme::Dark; }
const Style& Context::style() const { return impl_->active_style(); }
void Context::set_style(Style style) {
  impl_->styles[1] = style;
  impl_->styles[0] = std::move(style);
}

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
void Context::request_repaint_after(double s) { impl_->repaint_after = std::min(impl_->repaint_after, std::max(0.0, s)); }
bool Context::is_being_dragged(Id id) const { return impl_->dragged_now.count(imgui_id(id)) != 0; }
bool Context::any_interaction_active() const { return impl_->imgui && impl_->imgui->ActiveId != 0; }

Vec2 Context::text_size(std::string_view text, const FontId& font) const {
  float size = font.size;
  ImFont* f = impl_->atlas.font_for(font, &size);
  if (!f) return {0, 0};
  ImVec2 s = f->CalcTextSizeA(size, FLT_MAX, 0, text.data(), text.data() + text.size());
  return {s.x, s.y};
}

// ---------------------------------------------------------------------------
// Input

std::optional<Vec2> InputState::interact_pos() const {
  if (latest_pos_) return latest_pos_;
  if (any_down()) return last_known_pos_;
  return std::nullopt;
}

bool InputState::any_down() const {
  for (bool d : down_)
    if (d) return true;
  return false;
}

bool InputState::button_pressed(PointerButton b) const {
  for (const auto& e : events_)
    if (const auto* p = std::get_if<event::PointerButton>(&e); p && p->button == b && p->pressed) return true;
  return false;
}

bool InputState::button_released(PointerButton b) const {
  for (const auto& e : events_)
    if (const auto* p = std::get_if<event::PointerButton>(&e); p && p->button == b && !p->pressed) return true;
  return false;
}

bool InputState::key_pressed(Key key) const {
  for (const auto& e : events_)
    if (const auto* k = std::get_if<event::Key>(&e); k && k->key == key && k->pressed) return true;
  return false;
}

bool InputState::consume_key(Modifiers pattern, Key key) {
  size_t before = events_.size();
  std::erase_if(events_, [&](const Event& e) {
    const auto* k = std::get_if<event::Key>(&e);
    return k && k->key == key && k->pressed && k->modifiers.matches_logically(pattern);
  });
  return events_.size() != before;
}

namespace {

// Keys whose state ImGui samples for navigation and activation. Other keys reach
// the program only through the frame's event list, which keeps every press.
bool imgui_samples_key(Key key) {
  switch (key) {
    case Key::Tab: case Key::ArrowLeft: case Key::ArrowRight: case Key::ArrowUp: case Key::ArrowDown:
    case Key::PageUp: case Key::PageDown: case Key::Home: case Key::End: case Key::Insert:
    case Key::Delete: case Key::Backspace: case Key::Space: case Key::Enter: case Key::Escape:
      return true;
    default:
      return false;
  }
}

// Splits the frame's events where ImGui, which samples button and key state
// once per frame, would lose a change: a second change of the same button or
// navigation key. Returns the index of the first event left for the next frame.
size_t frame_batch_end(const std::vector<Event>& events, const bool down[POINTER_BUTTON_COUNT],
                       const bool keys_down[static_cast<int>(Key::Count_)]) {
  bool button_state[POINTER_BUTTON_COUNT];
  bool button_changed[POINTER_BUTTON_COUNT] = {};
  std::copy(down, down + POINTER_BUTTON_COUNT, button_state);
  std::map<Key, bool> key_state;
  std::set<Key> key_changed;
  for (size_t i = 0; i < events.size(); ++i) {
    if (const auto* b = std::get_if<event::PointerButton>(&events[i])) {
      int n = static_cast<int>(b->button);
      if (n < 0 || n >= POINTER_BUTTON_COUNT || button_state[n] == b->pressed) continue;
      if (button_changed[n]) return i;
      button_changed[n] = true;
      button_state[n] = b->pressed;
    } else if (const auto* k = std::get_if<event::Key>(&events[i]); k && imgui_samples_key(k->key)) {
      auto it = key_state.find(k->key);
      bool state = it != key_state.end() ? it->second : keys_down[static_cast<int>(k->key)];
      if (state == k->pressed) continue;
      if (key_changed.count(k->key)) return i;
      key_changed.insert(k->key);
      key_state[k->key] = k->pressed;
    } else if (const auto* f = std::get_if<event::WindowFocused>(&events[i]); f && !f->focused) {
      // Focus loss releases keys; a later press of a key is a new change.
      for (auto& [key, state] : key_state) state = false;
      key_changed.clear();
    }
  }
  return events.size();
}

}  // namespace

// ---------------------------------------------------------------------------
// Running a frame

FullOutput Context::run(RawInput raw, const std::function<void(Context&)>& ui) {
  Impl& m = *impl_;
  if (m.in_run) {
    std::fprintf(stderr, "gui: Context::run called inside a run\n");
    std::abort();
  }
  FullOutput out;
  float ppp = raw.native_pixels_per_point > 0 ? raw.native_pixels_per_point : 1.0f;
  m.ppp = ppp;
  m.frame_style = m.active_style();
  m.cursor = CursorIcon::Default;
  m.repaint_after = std::numeric_limits<double>::infinity();

  // Fonts: new definitions, and every size the style names.
  if (m.fonts_pending) {
    m.atlas.set_definitions(std::move(m.pending_fonts));
    m.pending_fonts = FontDefinitions{};
    m.fonts_pending = false;
  }
  for (const auto& [role, font] : m.frame_style.text_styles) m.atlas.request(font);
  if (auto image = m.atlas.build_if_needed(ppp)) {
    TextureId old = m.atlas_texture;
    m.atlas_texture = TextureId{m.next_managed_texture++};
    m.atlas.imgui_atlas()->TexID = reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(m.atlas_texture.value));
    out.textures_delta.set.emplace_back(m.atlas_texture, std::move(*image));
    if (old.value != 0) out.textures_delta.free.push_back(old);
  }

  // Input: this frame's batch of events, the rest carried over.
  InputState& in = m.input;
  std::vector<Event> events = std::move(m.carried);
  m.carried.clear();
  for (auto& e : raw.events) events.push_back(std::move(e));
  size_t end = frame_batch_end(events, in.down_, in.keys_down_);
  for (size_t i = end; i < events.size(); ++i) m.carried.push_back(std::move(events[i]));
  events.resize(end);
  in.applied_event_count_ += end;
  // Whatever a frame's input changed (a theme, a language, an enabled button)
  // shows fully only in the frame after it, so input always earns one more.
  const bool had_input = !events.empty();

  float dt = m.last_time ? static_cast<float>(raw.time - *m.last_time) : 1.0f / 60.0f;
  m.last_time = raw.time;
  in.time_ = raw.time;
  in.dt_ = dt;
  in.screen_rect_ = raw.screen_rect;
  in.pixels_per_point_ = ppp;
  in.focused_ = raw.focused;
  in.raw_scroll_ = {0, 0};
  for (const auto& e : events) {
    if (const auto* p = std::get_if<event::PointerMoved>(&e)) {
      in.latest_pos_ = p->pos;
    } else if (const auto* b = std::get_if<event::PointerButton>(&e)) {
      in.latest_pos_ = b->pos;
      int n = static_cast<int>(b->button);
      if (n >= 0 && n < POINTER_BUTTON_COUNT) in.down_[n] = b->pressed;
    } else if (std::holds_alternative<event::PointerGone>(e)) {
      in.latest_pos_.reset();
    } else if (const auto* w = std::get_if<event::MouseWheel>(&e)) {
      float factor = w->unit == MouseWheelUnit::Line   ? SCROLL_POINTS_PER_LINE
                     : w->unit == MouseWheelUnit::Page ? raw.screen_rect.height()
                                                       : 1.0f;
      in.raw_scroll_ = in.raw_scroll_ + w->delta * factor;
    } else if (const auto* k = std::get_if<event::Key>(&e)) {
      in.keys_down_[static_cast<int>(k->key)] = k->pressed;
    } else if (const auto* mc = std::get_if<event::ModifiersChanged>(&e)) {
      in.modifiers_ = mc->modifiers;
    } else if (const auto* f = std::get_if<event::WindowFocused>(&e)) {
      if (!f->focused) {
        in.modifiers_ = Modifiers{};
        std::fill(std::begin(in.keys_down_), std::end(in.keys_down_), false);
      }
    }
  }
  if (in.latest_pos_) in.last_known_pos_ = in.latest_pos_;
  in.delta_ = (in.latest_pos_ && m.last_frame_pos) ? *in.latest_pos_ - *m.last_frame_pos : Vec2{0, 0};
  m.last_frame_pos = in.latest_pos_;
  in.events_ = std::move(events);

  in.unprocessed_scroll_ = in.unprocessed_scroll_ + in.raw_scroll_;
  {
    float share = std::clamp(dt, SCROLL_DT_MIN, SCROLL_DT_MAX) / SCROLL_SMOOTHING_S;
    Vec2 step = in.unprocessed_scroll_ * share;
    auto settle = [&](float& remaining, float& taken) {
      if (std::fabs(remaining - taken) < SCROLL_SNAP_POINTS) taken = remaining;
      remaining -= taken;
    };
    settle(in.unprocessed_scroll_.x, step.x);
    settle(in.unprocessed_scroll_.y, step.y);
    in.smooth_scroll_ = step;
  }

  // ImGui's frame.
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(m.imgui);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = {raw.screen_rect.width(), raw.screen_rect.height()};
  io.DisplayFramebufferScale = {ppp, ppp};
  io.FontGlobalScale = 1.0f / ppp;
  io.DeltaTime = std::max(dt, 1e-4f);
  map_style(m.frame_style, ppp, ImGui::GetStyle());

  auto frame_window = [&] {
    ImGui::SetNextWindowPos({raw.screen_rect.min.x, raw.screen_rect.min.y});
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##maquettery", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoScrollWithMouse);
  };
  if (!m.warmed_up) {
    // ImGui finds the hovered window from the previous frame's windows: one
    // empty frame first, without input, so the first real frame can hover.
    io.MousePos = {-FLT_MAX, -FLT_MAX};
    for (bool& d : io.MouseDown) d = false;
    ImGui::NewFrame();
    frame_window();
    ImGui::End();
    ImGui::EndFrame();
    m.warmed_up = true;
  }
  io.MousePos = in.latest_pos_ ? iv(*in.latest_pos_) : ImVec2(-FLT_MAX, -FLT_MAX);
  for (int i = 0; i < POINTER_BUTTON_COUNT; ++i) io.MouseDown[i] = in.down_[i];
  io.MouseWheel = io.MouseWheelH = 0;
  io.KeyCtrl = in.modifiers_.ctrl;
  io.KeyShift = in.modifiers_.shift;
  io.KeyAlt = in.modifiers_.alt;
  io.KeySuper = in.modifiers_.mac_cmd;
  for (int k = 0; k < static_cast<int>(Key::Count_); ++k) io.KeysDown[k] = in.keys_down_[k];

  ImGui::NewFrame();
  // Keyboard focus moves show (and arm) the keyboard focus; ImGui's tabbing
  // alone leaves activation disarmed.
  for (const auto& e : in.events_)
    if (const auto* k = std::get_if<event::Key>(&e); k && k->pressed && k->key == Key::Tab)
      m.imgui->NavDisableHighlight = false;
  frame_window();
  m.draw_list = ImGui::GetWindowDrawList();
  m.draw_list->_FringeScale = 1.0f / ppp;
  ImGui::GetForegroundDrawList()->_FringeScale = 1.0f / ppp;
  m.available = raw.screen_rect;
  m.dragged_before = std::move(m.dragged_now);
  m.dragged_now.clear();
  m.in_run = true;

  ui(*this);

  m.in_run = false;
  ImGui::End();
  CursorIcon imgui_cursor = from_imgui_cursor(ImGui::GetMouseCursor());
  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  if (data) {
    for (int l = 0; l < data->CmdListsCount; ++l) {
      const ImDrawList* list = data->CmdLists[l];
      Mesh mesh;
      mesh.vertices.resize(static_cast<size_t>(list->VtxBuffer.Size));
      static_assert(sizeof(ImDrawVert) == sizeof(Vertex));
      if (!mesh.vertices.empty())
        std::memcpy(static_cast<void*>(mesh.vertices.data()), list->VtxBuffer.Data, mesh.vertices.size() * sizeof(Vertex));
      mesh.indices.assign(list->IdxBuffer.Data, list->IdxBuffer.Data + list->IdxBuffer.Size);
      for (const ImDrawCmd& cmd : list->CmdBuffer) {
        if (cmd.UserCallback || cmd.ElemCount == 0) continue;
        DrawCommand dc;
        dc.clip_rect = {{cmd.ClipRect.x, cmd.ClipRect.y}, {cmd.ClipRect.z, cmd.ClipRect.w}};
        dc.texture = TextureId{static_cast<uint64_t>(reinterpret_cast<uintptr_t>(cmd.TextureId))};
        dc.index_offset = cmd.IdxOffset;
        dc.index_count = cmd.ElemCount;
        dc.vertex_offset = cmd.VtxOffset;
        mesh.commands.push_back(dc);
      }
      if (!mesh.commands.empty()) out.shapes.meshes_.push_back(std::move(mesh));
    }
  }
  m.draw_list = nullptr;
  ImGui::SetCurrentContext(previous);

  out.pixels_per_point = ppp;
  out.cursor_icon = m.cursor != CursorIcon::Default ? m.cursor : imgui_cursor;
  bool moving = had_input || !m.carried.empty() || in.unprocessed_scroll_.x != 0 || in.unprocessed_scroll_.y != 0 ||
                m.atlas.needs_rebuild(ppp) || m.fonts_pending;
  out.repaint_delay = moving ? 0.0 : m.repaint_after;
  return out;
}

std::vector<Mesh> Context::tessellate(Shapes shapes, float /*pixels_per_point*/) const {
  return std::move(shapes.meshes_);
}

// ---------------------------------------------------------------------------
// Panels

void Context::top_panel(Id id, const PanelOptions& o, const std::function<void(Region&)>& c) {
  panel(PanelSide::Top, id, o, c);
}
void Context::bottom_panel(Id id, const PanelOptions& o, const std::function<void(Region&)>& c) {
  panel(PanelSide::Bottom, id, o, c);
}
void Context::side_panel(PanelSide side, Id id, const PanelOptions& o, const std::function<void(Region&)>& c) {
  panel(side, id, o, c);
}

void Context::panel(PanelSide side, Id id, const PanelOptions& options, const std::function<void(Region&)>& content) {
  Impl& m = *impl_;
  if (!m.in_run) {
    std::fprintf(stderr, "gui: panels exist only inside a run\n");
    std::abort();
  }
  const Style& style = m.frame_style;
  Frame frame = options.frame ? *options.frame : Frame::side_top_panel(style);
  Rect avail = m.available;
  bool vertical = side == PanelSide::Left || side == PanelSide::Right;
  Rect rect = avail;
  if (vertical) {
    float w = std::clamp(options.exact_width.value_or(options.default_width), 0.0f, std::max(0.0f, avail.width()));
    if (side == PanelSide::Left) rect.max.x = rect.min.x + w;
    else rect.min.x = rect.max.x - w;
  }
  Rect outer = rect.shrink(frame.outer_margin);
  Rect inner = outer.shrink(frame.inner_margin);

  ImDrawList* dl = m.draw_list;
  dl->ChannelsSplit(2);
  dl->ChannelsSetCurrent(1);
  Region region(this, id, inner, Layout::top_down(Align::Min), rect.intersect(avail), true, 1.0f);
  content(region);
  if (!vertical) {
    Rect used = region.min_rect();
    float content = used.min.y <= used.max.y ? std::max(0.0f, used.max.y - inner.min.y) : 0.0f;
    float h = options.exact_height.value_or(std::max(
        options.min_height, content + frame.inner_margin.top + frame.inner_margin.bottom + frame.outer_margin.top +
                                frame.outer_margin.bottom));
    h = std::clamp(h, 0.0f, std::max(0.0f, avail.height()));
    if (side == PanelSide::Top) rect.max.y = rect.min.y + h;
    else rect.min.y = rect.max.y - h;
    outer = rect.shrink(frame.outer_margin);
  }
  dl->ChannelsSetCurrent(0);
  Painter p(this, rect, 1.0f);
  if (frame.fill.a != 0) p.rect_filled(outer, frame.corner_radius, frame.fill);
  if (frame.stroke.width > 0) p.rect_stroke(outer, frame.corner_radius, frame.stroke);
  if (options.show_separator_line) {
    Stroke s = style.visuals.widgets.noninteractive.bg_stroke;
    float h = s.width * 0.5f;
    switch (side) {
      case PanelSide::Top: p.line_segment({rect.min.x, rect.max.y - h}, {rect.max.x, rect.max.y - h}, s); break;
      case PanelSide::Bottom: p.line_segment({rect.min.x, rect.min.y + h}, {rect.max.x, rect.min.y + h}, s); break;
      case PanelSide::Left: p.line_segment({rect.max.x - h, rect.min.y}, {rect.max.x - h, rect.max.y}, s); break;
      case PanelSide::Right: p.line_segment({rect.min.x + h, rect.min.y}, {rect.min.x + h, rect.max.y}, s); break;
    }
  }
  dl->ChannelsMerge();

  switch (side) {
    case PanelSide::Top: m.available.min.y = rect.max.y; break;
    case PanelSide::Bottom: m.available.max.y = rect.min.y; break;
    case PanelSide::Left: m.available.min.x = rect.max.x; break;
    case PanelSide::Right: m.available.max.x = rect.min.x; break;
  }
}

void Context::central_panel(std::optional<Frame> frame_opt, const std::function<void(Region&)>& content) {
  Impl& m = *impl_;
  Frame frame = frame_opt ? *frame_opt : Frame::central_panel(m.frame_style);
  Rect rect = m.available;
  Rect outer = rect.shrink(frame.outer_margin);
  Painter p(this, rect, 1.0f);
  if (frame.fill.a != 0) p.rect_filled(outer, frame.corner_radius, frame.fill);
  if (frame.stroke.width > 0) p.rect_stroke(outer, frame.corner_radius, frame.stroke);
  Region region(this, Id::of("central_panel"), outer.shrink(frame.inner_margin), Layout::top_down(Align::Min), rect,
                true, 1.0f);
  content(region);
  m.available = Rect{{rect.min.x, rect.min.y}, {rect.min.x, rect.min.y}};
}

Painter Context::foreground_painter() {
  return Painter(this, Rect::everything(), 1.0f);
}

// ---------------------------------------------------------------------------
// Painter

Painter Painter::with_clip_rect(const Rect& rect) const { return Painter(ctx_, clip_.intersect(rect), opacity_); }

#define MAQ_PAINT_BEGIN                                                        \
  Context::Impl& m = *ctx_->impl_;                                              \
  if (!m.draw_list) return;                                                     \
  ImDrawList* dl = m.draw_list;                                                 \
  Rect c = clip_.intersect(m.input.screen_rect());                               \
  if (!(c.min.x < c.max.x && c.min.y < c.max.y)) return;                        \
  dl->PushClipRect(iv(c.min), iv(c.max), false)

void Painter::line_segment(Vec2 a, Vec2 b, Stroke stroke) const {
  if (stroke.width <= 0 || stroke.color.a == 0) return;
  MAQ_PAINT_BEGIN;
  // ImGui shifts line ends by half a unit to hit pixel centres of integer coordinates; our
  // coordinates already name the centre line, so take that shift back.
  const Vec2 half{0.5f, 0.5f};
  dl->AddLine(iv(a - half), iv(b - half), straight(stroke.color.gamma_multiply(opacity_)), stroke.width);
  dl->PopClipRect();
}

void Painter::rect_filled(const Rect& r, float radius, Color32 fill) const {
  if (fill.a == 0) return;
  MAQ_PAINT_BEGIN;
  dl->AddRectFilled(iv(r.min), iv(r.max), straight(fill.gamma_multiply(opacity_)), radius);
  dl->PopClipRect();
}

void Painter::rect_stroke(const Rect& r, float radius, Stroke stroke) const {
  if (stroke.width <= 0 || stroke.color.a == 0) return;
  MAQ_PAINT_BEGIN;
  // ImGui strokes the rectangle inset by half a point: keep the stroke centred
  // on the edge the way the other shapes are.
  dl->AddRect(iv(r.min), iv(r.max), straight(stroke.color.gamma_multiply(opacity_)), radius, 0, stroke.width);
  dl->PopClipRect();
}

void Painter::circle(Vec2 center, float radius, Color32 fill, Stroke stroke) const {
  MAQ_PAINT_BEGIN;
  if (fill.a != 0) dl->AddCircleFilled(iv(center), radius, straight(fill.gamma_multiply(opacity_)), 0);
  if (stroke.width > 0 && stroke.color.a != 0)
    dl->AddCircle(iv(center), radius, straight(stroke.color.gamma_multiply(opacity_)), 0, stroke.width);
  dl->PopClipRect();
}

void Painter::image(TextureId texture, const Rect& r, const Rect& uv, Color32 tint) const {
  MAQ_PAINT_BEGIN;
  dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(texture.value)), iv(r.min), iv(r.max),
               iv(uv.min), iv(uv.max), straight(tint.gamma_multiply(opacity_)));
  dl->PopClipRect();
}

Rect Painter::text(Vec2 pos, Align2 anchor, std::string_view text, const FontId& font, Color32 color) const {
  Context::Impl& m = *ctx_->impl_;
  float size = font.size;
  ImFont* f = m.atlas.font_for(font, &size);
  if (!f) return Rect::nothing();
  const char* b = text.data();
  const char* e = b + text.size();
  ImVec2 s = f->CalcTextSizeA(size, FLT_MAX, 0, b, e);
  Rect r = anchor.anchor_rect(pos, {s.x, s.y});
  if (!m.draw_list) return r;
  Rect c = clip_.intersect(m.input.screen_rect());
  if (!(c.min.x < c.max.x && c.min.y < c.max.y)) return r;
  m.draw_list->PushClipRect(iv(c.min), iv(c.max), false);
  m.draw_list->AddText(f, size, iv(r.min), straight(color.gamma_multiply(opacity_)), b, e);
  m.draw_list->PopClipRect();
  return r;
}

void Painter::galley(Vec2 pos, const Galley& g, Color32 color) const {
  Context::Impl& m = *ctx_->impl_;
  float size = g.font.size;
  ImFont* f = m.atlas.font_for(g.font, &size);
  if (!f || !m.draw_list) return;
  Rect c = clip_.intersect(m.input.screen_rect());
  if (!(c.min.x < c.max.x && c.min.y < c.max.y)) return;
  float wrap = std::isinf(g.wrap_width) ? 0.0f : g.wrap_width;
  m.draw_list->PushClipRect(iv(c.min), iv(c.max), false);
  m.draw_list->AddText(f, size, iv(pos), straight(color.gamma_multiply(opacity_)), g.text.data(),
                       g.text.data() + g.text.size(), wrap);
  m.draw_list->PopClipRect();
}

#undef MAQ_PAINT_BEGIN

// ---------------------------------------------------------------------------
// Interaction

const Response& Response::on_hover_cursor(Context& ctx, CursorIcon icon) const {
  if (hovered || pressed || dragged) ctx.set_cursor_icon(icon);
  return *this;
}


// ---------------------------------------------------------------------------
// Regions

Region::Region(Context* ctx, Id id, Rect max_rect, Layout layout, Rect clip, bool enabled, float opacity)
    : ctx_(ctx), id_(id), max_rect_(max_rect), layout_(layout), clip_(clip), enabled_(enabled), opacity_(opacity) {
  switch (layout_.main_dir) {
    case Direction::TopDown: cursor_ = max_rect_.min.y; break;
    case Direction::BottomUp: cursor_ = max_rect_.max.y; break;
    case Direction::LeftToRight: cursor_ = max_rect_.min.x; break;
    case Direction::RightToLeft: cursor_ = max_rect_.max.x; break;
  }
}

const Style& Region::style() const { return ctx_->impl_->frame_style; }

Painter Region::painter() const { return Painter(ctx_, clip_, opacity_); }

bool Region::is_rect_visible(const Rect& rect) const { return rect.intersects(clip_) && rect.is_positive(); }

Id Region::next_auto_id() const { return id_.with(static_cast<uint64_t>(0xA000000 + auto_id_++)); }

Rect Region::available_rect() const {
  Rect r = max_rect_;
  switch (layout_.main_dir) {
    case Direction::TopDown: r.min.y = cursor_; break;
    case Direction::BottomUp: r.max.y = cursor_; break;
    case Direction::LeftToRight: r.min.x = cursor_; break;
    case Direction::RightToLeft: r.max.x = cursor_; break;
  }
  if (r.max.x < r.min.x) r.max.x = r.min.x;
  if (r.max.y < r.min.y) r.max.y = r.min.y;
  return r;
}

Rect Region::next_item_rect(Vec2 size) const {
  auto cross = [&](float lo, float hi, float extent) {
    if (layout_.cross_justify) return std::make_pair(lo, hi);
    switch (layout_.cross_align) {
      case Align::Min: return std::make_pair(lo, lo + extent);
      case Align::Center: {
        float c = (lo + hi) * 0.5f;
        return std::make_pair(c - extent * 0.5f, c + extent * 0.5f);
      }
      case Align::Max: return std::make_pair(hi - extent, hi);
    }
    return std::make_pair(lo, lo + extent);
  };
  Rect r;
  if (layout_.is_horizontal()) {
    auto [y0, y1] = cross(max_rect_.min.y, max_rect_.max.y, size.y);
    r.min.y = y0;
    r.max.y = y1;
    if (layout_.main_dir == Direction::LeftToRight) {
      r.min.x = cursor_;
      r.max.x = cursor_ + size.x;
    } else {
      r.min.x = cursor_ - size.x;
      r.max.x = cursor_;
    }
  } else {
    auto [x0, x1] = cross(max_rect_.min.x, max_rect_.max.x, size.x);
    r.min.x = x0;
    r.max.x = x1;
    if (layout_.main_dir == Direction::TopDown) {
      r.min.y = cursor_;
      r.max.y = cursor_ + size.y;
    } else {
      r.min.y = cursor_ - size.y;
      r.max.y = cursor_;
    }
  }
  return r;
}

void Region::advance(const Rect& item) {
  min_rect_ = min_rect_.union_with(item);
  const Vec2 gap = style().spacing.item_spacing;
  switch (layout_.main_dir) {
    case Direction::TopDown: cursor_ = item.max.y + gap.y; break;
    case Direction::BottomUp: cursor_ = item.min.y - gap.y; break;
    case Direction::LeftToRight: cursor_ = item.max.x + gap.x; break;
    case Direction::RightToLeft: cursor_ = item.min.x - gap.x; break;
  }
  first_item_ = false;
}

void Region::add_space(float amount) {
  // Space counts as used, without item spacing of its own.
  Rect r;
  switch (layout_.main_dir) {
    case Direction::TopDown:
      r = {{max_rect_.min.x, cursor_}, {max_rect_.min.x, cursor_ + amount}};
      cursor_ += amount;
      break;
    case Direction::BottomUp:
      r = {{max_rect_.min.x, cursor_ - amount}, {max_rect_.min.x, cursor_}};
      cursor_ -= amount;
      break;
    case Direction::LeftToRight:
      r = {{cursor_, max_rect_.min.y}, {cursor_ + amount, max_rect_.min.y}};
      cursor_ += amount;
      break;
    case Direction::RightToLeft:
      r = {{cursor_ - amount, max_rect_.min.y}, {cursor_, max_rect_.min.y}};
      cursor_ -= amount;
      break;
  }
  min_rect_ = min_rect_.union_with(r);
}

Rect Region::allocate_space(Vec2 size) {
  Rect r = next_item_rect(size);
  advance(r);
  return r;
}

Response Region::allocate_exact_size(Vec2 size, Sense sense) {
  Rect r = allocate_space(size);
  return interact(r, next_auto_id(), sense);
}

Response Region::interact(const Rect& rect, Id id, Sense sense) {
  Response r;
  r.id = id;
  r.rect = rect;
  r.sense = sense;
  r.enabled = enabled_;
  Context::Impl& m = *ctx_->impl_;
  if (!enabled_ || !m.in_run) return r;  // disabled regions take no input
  Rect visible = rect.intersect(clip_).intersect(m.input.screen_rect());
  if (!(visible.min.x <= visible.max.x && visible.min.y <= visible.max.y)) return r;
  ImGuiID iid = imgui_id(id);
  ImRect bb(iv(visible.min), iv(visible.max));
  bool wants = sense.click || sense.drag;
  // Focusable widgets are tab stops and nav targets.
  ImGuiItemFlags flags = (wants && sense.focusable) ? ImGuiItemFlags_Inputable : ImGuiItemFlags_NoNav;
  // Keep a held interaction alive even in frames where its item is clipped or not re-added
  // before ImGui's end-of-frame check; otherwise ImGui drops the active id and a drag ends
  // after two frames.
  ImGui::KeepAliveID(iid);
  bool added = ImGui::ItemAdd(bb, iid, nullptr, flags);
  ImGuiContext& g = *m.imgui;
  if (added && (g.LastItemData.StatusFlags & ImGuiItemStatusFlags_FocusedByTabbing)) ImGui::SetFocusID(iid, g.CurrentWindow);
  if (!wants) {
    r.hovered = added && ImGui::ItemHoverable(bb, iid);
    return r;
  }
  if (!added && g.ActiveId != iid) return r;
  ImGuiButtonFlags bflags = sense.drag ? (ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                                          ImGuiButtonFlags_MouseButtonMiddle)
                                       : ImGuiButtonFlags_MouseButtonLeft;
  bool hovered = false, held = false;
  bool keyboard = g.NavActivateId == iid;
  bool pressed = ImGui::ButtonBehavior(bb, iid, &hovered, &held, bflags);
  r.hovered = hovered;
  r.pressed = held;
  if (pressed && sense.click) {
    if (keyboard || g.IO.MouseReleased[0]) r.clicked = true;
    else if (g.IO.MouseReleased[1]) r.secondary_clicked = true;
  }
  r.dragged = held && sense.drag;
  if (r.dragged) m.dragged_now.insert(iid);
  bool was_dragged = m.dragged_before.count(iid) != 0;
  r.drag_started = r.dragged && !was_dragged;
  r.drag_stopped = !r.dragged && was_dragged;
  r.has_focus = g.NavId == iid && !g.NavDisableHighlight;
  if (held || r.clicked || r.secondary_clicked || r.drag_stopped) r.interact_pointer_pos = m.input.interact_pos();
  return r;
}

Galley Region::layout_no_wrap(std::string_view text, const FontId& font) const {
  Galley g;
  g.text = std::string(text);
  g.font = font;
  g.size = ctx_->text_size(text, font);
  g.rows = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  return g;
}

Galley Region::layout_wrapped(std::string_view text, const FontId& font, float wrap_width) const {
  Galley g;
  g.text = std::string(text);
  g.font = font;
  g.wrap_width = wrap_width;
  float size = font.size;
  ImFont* f = ctx_->impl_->atlas.font_for(font, &size);
  if (f) {
    ImVec2 s = f->CalcTextSizeA(size, FLT_MAX, std::max(1.0f, wrap_width), text.data(), text.data() + text.size());
    g.size = {s.x, s.y};
    g.rows = size > 0 ? static_cast<int>(std::lround(s.y / size)) : 1;
  }
  return g;
}

Response Region::label_in(std::string_view text, const FontId& font, std::optional<Color32> color) {
  float wrap = layout_.is_horizontal() ? std::numeric_limits<float>::infinity() : available_width();
  Galley g = std::isinf(wrap) ? layout_no_wrap(text, font) : layout_wrapped(text, font, wrap);
  Response r = allocate_exact_size(g.size, Sense::hover());
  if (is_rect_visible(r.rect)) painter().galley(r.rect.min, g, color.value_or(style().visuals.text_color()));
  return r;
}

Response Region::label(std::string_view text) { return label_in(text, style().font_of(TextRole::Body), std::nullopt); }
Response Region::label(std::string_view text, float size, std::optional<Color32> color, std::string_view family) {
  return label_in(text, FontId{size, std::string(family)}, color);
}
Response Region::heading(std::string_view text) {
  return label_in(text, style().font_of(TextRole::Heading), std::nullopt);
}
Response Region::small(std::string_view text) { return label_in(text, style().font_of(TextRole::Small), std::nullopt); }

namespace {
const WidgetVisuals& state_look(const Visuals& v, const Response& r) {
  if (!r.sense.click && !r.sense.drag) return v.widgets.noninteractive;
  if (r.pressed || r.dragged) return v.widgets.active;
  if (r.hovered || r.has_focus) return v.widgets.hovered;
  return v.widgets.inactive;
}
Color32 text_of(const Visuals& v, const WidgetVisuals& w) {
  return v.override_text_color ? *v.override_text_color : w.fg_stroke.color;
}
}  // namespace

Response Region::button(std::string_view text) {
  const Style& s = style();
  Galley g = layout_no_wrap(text, s.font_of(TextRole::Button));
  Vec2 pad = s.spacing.button_padding;
  Vec2 size{std::max(g.size.x + 2 * pad.x, s.spacing.interact_size.x), std::max(g.size.y + 2 * pad.y, s.spacing.interact_size.y)};
  Response r = allocate_exact_size(size, Sense::click_only());
  if (is_rect_visible(r.rect)) {
    const WidgetVisuals& w = state_look(s.visuals, r);
    Rect frame = r.rect.expand(w.expansion);
    Painter p = painter();
    if (s.visuals.button_frame) {
      p.rect_filled(frame, w.corner_radius, w.weak_bg_fill);
      p.rect_stroke(frame, w.corner_radius, w.bg_stroke);
    }
    p.galley(Align2::center_center().anchor_rect(r.rect.center(), g.size).min, g, text_of(s.visuals, w));
  }
  return r;
}

Response Region::selectable_label(bool selected, std::string_view text) {
  const Style& s = style();
  Galley g = layout_no_wrap(text, s.font_of(TextRole::Button));
  Vec2 pad = s.spacing.button_padding;
  Vec2 size{g.size.x + 2 * pad.x, std::max(g.size.y + 2 * pad.y, s.spacing.interact_size.y)};
  Response r = allocate_exact_size(size, Sense::click_only());
  if (is_rect_visible(r.rect)) {
    const WidgetVisuals& w = state_look(s.visuals, r);
    Painter p = painter();
    Rect frame = r.rect.expand(w.expansion);
    if (selected) {
      p.rect_filled(frame, w.corner_radius, s.visuals.selection.bg_fill);
      p.rect_stroke(frame, w.corner_radius, s.visuals.selection.stroke);
    } else if (r.hovered || r.pressed) {
      p.rect_filled(frame, w.corner_radius, w.weak_bg_fill);
      p.rect_stroke(frame, w.corner_radius, w.bg_stroke);
    }
    Color32 color = selected ? s.visuals.selection.stroke.color : text_of(s.visuals, w);
    p.galley({r.rect.min.x + pad.x, r.rect.center().y - g.size.y * 0.5f}, g, color);
  }
  return r;
}

Response Region::toggle_value(bool& value, std::string_view text) {
  Response r = selectable_label(value, text);
  if (r.clicked) value = !value;
  return r;
}

Response Region::checkbox(bool& value, std::string_view text) {
  const Style& s = style();
  Galley g = layout_no_wrap(text, s.font_of(TextRole::Body));
  float box = s.spacing.icon_width;
  Vec2 size{box + s.spacing.icon_spacing + g.size.x, std::max({box, g.size.y, s.spacing.interact_size.y})};
  Response r = allocate_exact_size(size, Sense::click_only());
  if (r.clicked) value = !value;
  if (is_rect_visible(r.rect)) {
    const WidgetVisuals& w = state_look(s.visuals, r);
    Painter p = painter();
    Rect b = Rect::from_min_size({r.rect.min.x, r.rect.center().y - box * 0.5f}, {box, box});
    p.rect_filled(b.expand(w.expansion), w.corner_radius, w.bg_fill);
    p.rect_stroke(b.expand(w.expansion), w.corner_radius, w.bg_stroke);
    if (value) {
      Stroke mark = w.fg_stroke;
      mark.width = std::max(mark.width, 1.5f);
      p.line_segment({b.min.x + box * 0.2f, b.min.y + box * 0.5f}, {b.min.x + box * 0.42f, b.max.y - box * 0.25f}, mark);
      p.line_segment({b.min.x + box * 0.42f, b.max.y - box * 0.25f}, {b.max.x - box * 0.2f, b.min.y + box * 0.25f}, mark);
    }
    p.galley({b.max.x + s.spacing.icon_spacing, r.rect.center().y - g.size.y * 0.5f}, g, text_of(s.visuals, w));
  }
  return r;
}

Response Region::slider(float& value, float min, float max, std::string_view text) {
  const Style& s = style();
  Galley g = layout_no_wrap(text, s.font_of(TextRole::Body));
  float rail_w = s.spacing.slider_width;
  float h = s.spacing.interact_size.y;
  Vec2 size{rail_w + s.spacing.item_spacing.x + g.size.x, std::max(h, g.size.y)};
  Rect whole = allocate_space(size);
  Rect rail_rect{{whole.min.x, whole.min.y}, {whole.min.x + rail_w, whole.max.y}};
  Response r = interact(rail_rect, next_auto_id(), Sense::click_and_drag());
  float radius = h * 0.5f * 0.6f;
  float x0 = rail_rect.min.x + radius, x1 = rail_rect.max.x - radius;
  if ((r.dragged || r.clicked) && r.interact_pointer_pos && x1 > x0 && max != min) {
    float t = std::clamp((r.interact_pointer_pos->x - x0) / (x1 - x0), 0.0f, 1.0f);
    float v = min + (max - min) * t;
    if (v != value) value = v;
  }
  if (is_rect_visible(whole)) {
    const WidgetVisuals& w = state_look(s.visuals, r);
    Painter p = painter();
    float t = max != min ? std::clamp((value - min) / (max - min), 0.0f, 1.0f) : 0.0f;
    float cy = rail_rect.center().y;
    Rect rail{{rail_rect.min.x, cy - radius * 0.5f}, {rail_rect.max.x, cy + radius * 0.5f}};
    p.rect_filled(rail, s.visuals.widgets.inactive.corner_radius, s.visuals.widgets.inactive.bg_fill);
    float xk = x0 + (x1 - x0) * t;
    if (s.visuals.slider_trailing_fill)
      p.rect_filled({rail.min, {xk, rail.max.y}}, s.visuals.widgets.inactive.corner_radius, s.visuals.selection.bg_fill);
    p.circle({xk, cy}, radius + w.expansion, w.bg_fill, w.fg_stroke);
    p.galley({rail_rect.max.x + s.spacing.item_spacing.x, whole.center().y - g.size.y * 0.5f}, g,
             text_of(s.visuals, s.visuals.widgets.noninteractive));
  }
  return r;
}

void Region::separator() {
  const Style& s = style();
  float space = s.spacing.item_spacing.y;
  if (layout_.is_horizontal()) {
    Rect r = allocate_space({0, max_rect_.height()});
    painter().line_segment({r.min.x + 0.5f, r.min.y}, {r.min.x + 0.5f, r.max.y}, s.visuals.widgets.noninteractive.bg_stroke);
  } else {
    Rect r = allocate_space({available_width(), space});
    float y = std::round(r.center().y) + 0.5f;
    painter().line_segment({max_rect_.min.x, y}, {max_rect_.max.x, y}, s.visuals.widgets.noninteractive.bg_stroke);
  }
}

void Region::child(const Rect& max_rect, const Layout& layout, bool enabled, std::string_view salt,
                   const std::function<void(Region&)>& content, bool take_all) {
  bool child_enabled = enabled_ && enabled;
  float opacity = (enabled_ && !enabled) ? opacity_ * style().visuals.disabled_alpha : opacity_;
  Region c(ctx_, id_.with(salt).with(static_cast<uint64_t>(child_count_++)), max_rect, layout, clip_, child_enabled,
           opacity);
  content(c);
  Rect used = c.min_rect_;
  if (take_all) used = used.min.x <= used.max.x ? used.union_with(max_rect) : max_rect;
  if (used.min.x <= used.max.x && used.min.y <= used.max.y) advance(used);
}

void Region::scope(const std::function<void(Region&)>& content) {
  child(available_rect(), layout_, true, "scope", content, false);
}

void Region::with_layout(const Layout& layout, const std::function<void(Region&)>& content) {
  child(available_rect(), layout, true, "layout", content, false);
}

void Region::add_enabled_ui(bool enabled, const std::function<void(Region&)>& content) {
  child(available_rect(), layout_, enabled, "enabled", content, false);
}

void Region::horizontal_centered(const std::function<void(Region&)>& content) {
  Context::Impl& m = *ctx_->impl_;
  Id row_id = id_.with("row").with(static_cast<uint64_t>(child_count_));
  float min_h = style().spacing.interact_size.y;
  float h = min_h;
  if (auto it = m.remembered_heights.find(row_id.value); it != m.remembered_heights.end()) h = std::max(h, it->second);
  Rect avail = available_rect();
  Rect row = avail;
  if (!layout_.is_horizontal()) {
    if (layout_.main_dir == Direction::TopDown) row.max.y = row.min.y + h;
    else row.min.y = row.max.y - h;
  }
  bool child_enabled = enabled_;
  Region c(ctx_, row_id, row, Layout::left_to_right(Align::Center), clip_, child_enabled, opacity_);
  ++child_count_;
  content(c);
  Rect used = c.min_rect_;
  float used_h = used.min.y <= used.max.y ? used.height() : 0.0f;
  float new_h = std::max(min_h, used_h);
  if (new_h != h) ctx_->request_repaint();  // centring follows the row's height from the next frame
  m.remembered_heights[row_id.value] = new_h;
  Rect taken = row;
  if (!layout_.is_horizontal()) {
    taken.max.x = used.min.x <= used.max.x ? std::max(used.max.x, row.min.x) : row.min.x;
    if (layout_.main_dir == Direction::TopDown) taken.max.y = row.min.y + std::max(h, used_h);
    else taken.min.y = row.max.y - std::max(h, used_h);
  }
  advance(taken);
}

}  // namespace gui
