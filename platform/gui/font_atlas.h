// The font atlas behind the toolkit's text: one ImGui font per (family,
// size in pixels), each a base font with its fallbacks merged in.
#pragma once

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <imgui.h>

#include "platform/gui/fonts.h"
#include "platform/gui/mesh.h"
#include "platform/gui/style.h"

namespace gui::detail {

// What FreeType says about one font entry.
struct FaceInfo {
  int font_no = 0;              // face index, or named instance << 16 | index
  std::vector<ImWchar> ranges;  // the characters the face maps, zero-terminated pairs
  // The space's advance and the ascender-to-descender height, in font units (the toolkit
  // sizes a font by that height); 0 when the face has no space.
  long space_units = 0, height_units = 0;
};
FaceInfo inspect_face(const FontData& data);

class FontAtlas {
 public:
  FontAtlas();
  ~FontAtlas();

  // Installs definitions; returns whether they differ from those in use.
  bool set_definitions(FontDefinitions defs);
  const FontDefinitions& definitions() const { return defs_; }
  // Adds a (family, points) pair to build; true when it is new.
  bool request(const FontId& font);
  // Rebuilds when the definitions, the scale or the requested sizes changed.
  // Returns the new atlas image when a rebuild happened.
  std::optional<ImageDelta> build_if_needed(float pixels_per_point);
  bool needs_rebuild(float pixels_per_point) const { return dirty_ || pixels_per_point != built_ppp_; }

  // The font for text at a size; nullptr before the first build. *scale is
  // the factor from the font's pixel size to the requested size in points.
  ImFont* font_for(const FontId& font, float* font_size_points);
  ImFontAtlas* imgui_atlas() { return atlas_.get(); }

 private:
  std::vector<std::string> resolve(const std::string& family) const;
  static float quantize(float size) { return std::round(size * 4.0f) / 4.0f; }

  FontDefinitions defs_;
  std::unique_ptr<ImFontAtlas> atlas_;
  std::set<std::pair<std::string, float>> requested_;
  std::map<std::pair<std::vector<std::string>, float>, ImFont*> fonts_;
  std::map<std::pair<std::string, float>, ImFont*> by_family_;
  std::map<ImFont*, float> nominal_px_;  // size * pixels-per-point it was asked for
  std::map<const FontData*, std::pair<std::shared_ptr<const FontData>, FaceInfo>> faces_;
  bool dirty_ = true;
  float built_ppp_ = 0;
};

}  // namespace gui::detail
