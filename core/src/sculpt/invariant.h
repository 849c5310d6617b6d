// Broken invariants end the process: the engine never continues on corrupt indices.
#pragma once

namespace sculpt {

[[noreturn]] void invariant_failed(const char* what);

inline void check_invariant(bool ok, const char* what) {
  if (!ok) [[unlikely]] {
    invariant_failed(what);
  }
}

}  // namespace sculpt
