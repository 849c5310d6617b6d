// The ImGui 1.86 behaviours the toolkit works around, each checked on a bare
// ImGui context. A failure here means a newer ImGui changed one of them: the
// workaround named in the test must be looked at again.
#include <gtest/gtest.h>

#include <algorithm>

#include <imgui.h>
#include <imgui_internal.h>

namespace {

// A bare ImGui context with its default font built, one full-screen window per frame.
struct Bare {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGuiContext* ctx = ImGui::CreateContext();
  Bare() {
    ImGui::SetCurrentContext(ctx);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = {400, 300};
    io.DeltaTime = 1.0f / 60.0f;
    io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  }
  ~Bare() {
    ImGui::DestroyContext(ctx);
    ImGui::SetCurrentContext(previous);
  }
  void begin(ImVec2 mouse = {-FLT_MAX, -FLT_MAX}, bool down = false) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = mouse;
    io.MouseDown[0] = down;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##bare", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground);
  }
  void end() {
    ImGui::End();
    ImGui::Render();
  }
};

// Warm-up frame (frame_run.cpp): the hovered window comes from the previous
// frame's windows, so a context's first frame hovers nothing.
TEST(ImGui186, TheFirstFrameHoversNothing) {
  Bare b;
  const ImRect bb({10, 10}, {60, 30});
  const ImGuiID id = 1234;
  bool hovered[2] = {};
  for (bool& h : hovered) {
    b.begin({20, 20});
    ImGui::ItemAdd(bb, id);
    h = ImGui::ItemHoverable(bb, id);
    b.end();
  }
  EXPECT_FALSE(hovered[0]) << "the first frame hovers: the warm-up frame may go";
  EXPECT_TRUE(hovered[1]);
}

// Batch split (frame_input.cpp): 1.86 has no input queue, only the button
// state sampled at NewFrame; a queue (AddMouseButtonEvent) would keep a press
// and its release within one frame.
template <typename Io>
constexpr bool has_input_queue = requires(Io& io) {
  io.AddMouseButtonEvent(0, true);
};
TEST(ImGui186, PointerButtonsAreStateSampledOncePerFrame) {
  EXPECT_FALSE(has_input_queue<ImGuiIO>) << "ImGui queues input events now: the batch split may go";
}

// KeepAliveID on every interaction (interaction.cpp): an active id that no
// one keeps alive in a frame is dropped at the next NewFrame; ItemAdd and
// ButtonBehavior do not keep it alive, only GetID does.
TEST(ImGui186, AnActiveIdNotKeptAliveIsDropped) {
  for (bool keep_alive : {false, true}) {
    SCOPED_TRACE(keep_alive ? "kept alive" : "not kept alive");
    Bare b;
    const ImRect bb({10, 10}, {60, 30});
    const ImGuiID id = 4321;
    bool held = false, hovered = false;
    for (int frame = 0; frame < 4; ++frame) {
      b.begin({20, 20}, frame >= 1);
      if (keep_alive) ImGui::KeepAliveID(id);
      ImGui::ItemAdd(bb, id);
      ImGui::ButtonBehavior(bb, id, &hovered, &held, ImGuiButtonFlags_MouseButtonLeft);
      b.end();
    }
    EXPECT_EQ(held, keep_alive) << "the button is still held down";
  }
}

// The half-pixel line shift (painter.cpp): AddLine moves both ends by 0.5.
// The fringe scale (frame_run.cpp): the anti-aliasing fringe is _FringeScale
// wide and NewFrame resets it to 1.
TEST(ImGui186, LinesShiftByHalfAUnitAndTheFringeFollowsFringeScale) {
  Bare b;
  struct Case {
    float fringe;
    float half_extent;  // of a 1-unit line's vertices across it
  };
  for (Case c : {Case{1.0f, 1.5f}, Case{0.5f, 0.75f}}) {
    b.begin();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    EXPECT_EQ(dl->_FringeScale, 1.0f) << "NewFrame no longer resets the fringe scale";
    dl->_FringeScale = c.fringe;
    const int first = dl->VtxBuffer.Size;
    dl->AddLine({10, 10}, {50, 10}, IM_COL32_WHITE, 1.0f);
    float lo = FLT_MAX, hi = -FLT_MAX;
    for (int i = first; i < dl->VtxBuffer.Size; ++i) {
      lo = std::min(lo, dl->VtxBuffer[i].pos.y);
      hi = std::max(hi, dl->VtxBuffer[i].pos.y);
    }
    EXPECT_NEAR((lo + hi) / 2, 10.5f, 1e-3) << "the line is no longer shifted by half a unit";
    EXPECT_NEAR((hi - lo) / 2, c.half_extent, 1e-3) << "fringe " << c.fringe;
    b.end();
  }
}

// The channel split (docked_panels.cpp): channel 0 is drawn below channel 1
// after the merge, whatever was drawn first.
TEST(ImGui186, MergedChannelsDrawChannelZeroFirst) {
  Bare b;
  b.begin();
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const int first = dl->VtxBuffer.Size;
  dl->ChannelsSplit(2);
  dl->ChannelsSetCurrent(1);
  dl->AddRectFilled({0, 0}, {10, 10}, IM_COL32(255, 0, 0, 255));  // content, drawn first
  dl->ChannelsSetCurrent(0);
  dl->AddRectFilled({0, 0}, {10, 10}, IM_COL32(0, 0, 255, 255));  // fill, drawn second
  dl->ChannelsMerge();
  b.end();
  // The first vertex of the merged list's first drawn triangle is the fill's.
  ASSERT_GT(dl->IdxBuffer.Size, 0);
  const ImDrawVert& v = dl->VtxBuffer[first + dl->IdxBuffer[dl->IdxBuffer.Size - 12]];
  EXPECT_EQ(v.col, IM_COL32(0, 0, 255, 255));
  const ImDrawVert& w = dl->VtxBuffer[first + dl->IdxBuffer[dl->IdxBuffer.Size - 1]];
  EXPECT_EQ(w.col, IM_COL32(255, 0, 0, 255));
}

}  // namespace
