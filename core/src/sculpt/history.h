// Undo history records: one stroke's changed vertices, and the vertices a move grab holds.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace sculpt {

// One undoable stroke; the three lists are parallel, in first-touch order.
struct HistoryEntry {
  std::vector<uint32_t> vertices;
  std::vector<glm::vec3> before;
  std::vector<glm::vec3> after;
};

// One vertex held by a move grab.
struct MoveItem {
  uint32_t vertex = 0;
  glm::vec3 origin{0.0f};
  float weight = 0.0f;
  // Taken by the mirrored centre: the drag's x component is negated for it.
  bool mirrored = false;
};

// Releases every entry's lists and then the stack's own storage; the stack is left empty.
void drop_history(std::vector<HistoryEntry>& stack);

}  // namespace sculpt
