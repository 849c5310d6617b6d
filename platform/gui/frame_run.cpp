// Running a frame: fonts, the pieces of its input, one ImGui frame around the
// program's ui function for each, and the output (meshes, textures, cursor,
// repaint).
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

#include "platform/gui/context.h"
#include "platform/gui/context_impl.h"

namespace gui {

using detail::iv;

namespace {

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

ImVec4 fv(Color32 c) { return ImGui::ColorConvertU32ToFloat4(detail::straight(c)); }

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
  c[ImGuiCol_Separator] = fv(v.widgets.noninteractive.bg_stroke.color);
}

// Our vertices are ImGui's, copied as bytes: the layouts must agree field by field.
static_assert(sizeof(ImDrawVert) == sizeof(Vertex));
static_assert(offsetof(ImDrawVert, pos) == offsetof(Vertex, pos) && sizeof(ImDrawVert::pos) == sizeof(Vertex::pos));
static_assert(offsetof(ImDrawVert, uv) == offsetof(Vertex, uv) && sizeof(ImDrawVert::uv) == sizeof(Vertex::uv));
static_assert(offsetof(ImDrawVert, col) == offsetof(Vertex, color) && sizeof(ImDrawVert::col) == sizeof(Vertex::color));
static_assert(sizeof(ImDrawIdx) == sizeof(uint16_t));

Mesh mesh_of(const ImDrawList& list) {
  Mesh mesh;
  mesh.vertices.resize(static_cast<size_t>(list.VtxBuffer.Size));
  if (!mesh.vertices.empty())
    std::memcpy(static_cast<void*>(mesh.vertices.data()), list.VtxBuffer.Data, mesh.vertices.size() * sizeof(Vertex));
  mesh.indices.assign(list.IdxBuffer.Data, list.IdxBuffer.Data + list.IdxBuffer.Size);
  for (const ImDrawCmd& cmd : list.CmdBuffer) {
    if (cmd.UserCallback || cmd.ElemCount == 0) continue;
    DrawCommand dc;
    dc.clip_rect = {{cmd.ClipRect.x, cmd.ClipRect.y}, {cmd.ClipRect.z, cmd.ClipRect.w}};
    dc.texture = TextureId{static_cast<uint64_t>(reinterpret_cast<uintptr_t>(cmd.TextureId))};
    dc.index_offset = cmd.IdxOffset;
    dc.index_count = cmd.ElemCount;
    dc.vertex_offset = cmd.VtxOffset;
    mesh.commands.push_back(dc);
  }
  return mesh;
}

}  // namespace

FullOutput Context::run(RawInput raw, const std::function<void(Context&)>& ui) {
  Impl& m = *impl_;
  if (m.in_run) {
    std::fprintf(stderr, "gui: Context::run called inside a run\n");
    std::abort();
  }
  FullOutput out;
  float ppp = raw.native_pixels_per_point > 0 ? raw.native_pixels_per_point : 1.0f;
  m.ppp = ppp;
  m.repaint_after = std::numeric_limits<double>::infinity();
  // Whatever a frame's input changed (a theme, a language, an enabled button)
  // shows fully only in the frame after it, so input always earns one more.
  const bool had_input = !raw.events.empty();

  InputState& in = m.input;
  float frame_dt = m.last_time ? static_cast<float>(raw.time - *m.last_time) : 1.0f / 60.0f;
  m.last_time = raw.time;
  in.pixels_per_point_ = ppp;

  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(m.imgui);
  ImGuiIO& io = ImGui::GetIO();
  auto frame_window = [&] {
    ImGui::SetNextWindowPos({raw.screen_rect.min.x, raw.screen_rect.min.y});
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##maquettery", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoNav);
  };

  // One run per piece of the input, in order; only the last one is drawn.
  const std::vector<size_t> ends = detail::input_pieces(raw.events, in.modifiers_);
  size_t begin = 0;
  for (size_t k = 0; k < ends.size(); ++k) {
    const bool last = k + 1 == ends.size();
    m.frame_style = m.active_style();
    m.cursor = CursorIcon::Default;

    // Fonts: new definitions, and every size the style names. A run may change
    // the style, so every run looks; the textures of all runs go out.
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

    // Input: this run's piece. The frame's time has passed by its first run.
    std::vector<Event> piece(std::make_move_iterator(raw.events.begin() + static_cast<std::ptrdiff_t>(begin)),
                             std::make_move_iterator(raw.events.begin() + static_cast<std::ptrdiff_t>(ends[k])));
    in.applied_event_count_ += ends[k] - begin;
    begin = ends[k];
    const float run_dt = k == 0 ? frame_dt : 0.0f;
    in.apply(std::move(piece), raw, run_dt, frame_dt, last, m.last_frame_pos);
    m.last_frame_pos = in.latest_pos_;
    // Focus steps through the widgets in the order the previous run had them.
    m.focus.order_before = std::move(m.focus.order_now);
    m.focus.order_now.clear();
    m.focus.apply(in.events_);

    // ImGui's frame.
    io.DisplaySize = {raw.screen_rect.width(), raw.screen_rect.height()};
    io.DisplayFramebufferScale = {ppp, ppp};
    io.FontGlobalScale = 1.0f / ppp;
    io.DeltaTime = std::max(run_dt, 1e-4f);
    map_style(m.frame_style, ppp, ImGui::GetStyle());
    if (!m.warmed_up) {
      // ImGui 1.86 finds the hovered window among the previous frame's windows,
      // so nothing is hovered in a context's first frame: one empty frame first,
      // without input, lets the first real frame hover.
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

    ImGui::NewFrame();
    frame_window();
    m.draw_list = ImGui::GetWindowDrawList();
    // ImGui 1.86 makes the anti-aliasing fringe one unit of its coordinates
    // (our points) wide and resets _FringeScale to 1 in every NewFrame; a
    // fringe of one pixel needs 1 / pixels-per-point, set again each frame.
    m.draw_list->_FringeScale = 1.0f / ppp;
    m.available = raw.screen_rect;
    m.dragged_before = std::move(m.dragged_now);
    m.dragged_now.clear();
    m.held_before = std::move(m.held_now);
    m.held_now.clear();
    m.widgets.clear();
    m.in_run = true;

    ui(*this);

    m.in_run = false;
    m.focus.end_frame();
    ImGui::End();
    m.draw_list = nullptr;
    if (!last) {
      ImGui::EndFrame();
      continue;
    }
    const CursorIcon imgui_cursor = from_imgui_cursor(ImGui::GetMouseCursor());
    ImGui::Render();
    if (ImDrawData* data = ImGui::GetDrawData()) {
      for (int l = 0; l < data->CmdListsCount; ++l) {
        Mesh mesh = mesh_of(*data->CmdLists[l]);
        if (!mesh.commands.empty()) out.shapes.meshes_.push_back(std::move(mesh));
      }
    }
    out.cursor_icon = m.cursor != CursorIcon::Default ? m.cursor : imgui_cursor;
  }
  ImGui::SetCurrentContext(previous);
  in.end_scroll_frame();

  out.pixels_per_point = ppp;
  bool moving = had_input || in.has_scroll_in_flight() || m.atlas.needs_rebuild(ppp) || m.fonts_pending;
  out.repaint_delay = moving ? 0.0 : m.repaint_after;
  return out;
}

std::vector<Mesh> Context::tessellate(Shapes shapes, float /*pixels_per_point*/) const {
  return std::move(shapes.meshes_);
}

}  // namespace gui
