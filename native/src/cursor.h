// The OS mouse cursor, following the shape the GUI asks for.
#pragma once

#include <cstdint>
#include <map>

struct SDL_Cursor;

namespace host {

// SDL's system cursor kinds (the same numbering in SDL2 and SDL3).
inline constexpr uint32_t CURSOR_DEFAULT = 0;
inline constexpr uint32_t CURSOR_TEXT = 1;
inline constexpr uint32_t CURSOR_WAIT = 2;
inline constexpr uint32_t CURSOR_CROSSHAIR = 3;
inline constexpr uint32_t CURSOR_PROGRESS = 4;
inline constexpr uint32_t CURSOR_EW_RESIZE = 7;
inline constexpr uint32_t CURSOR_NS_RESIZE = 8;
inline constexpr uint32_t CURSOR_MOVE = 9;
inline constexpr uint32_t CURSOR_NOT_ALLOWED = 10;
inline constexpr uint32_t CURSOR_POINTER = 11;

// The system cursor kind for a GUI cursor code; the default arrow for codes without one.
uint32_t system_cursor_for_icon(uint8_t code);

// The SDL calls the cache makes; tests count them.
struct CursorCalls {
  SDL_Cursor* (*create)(uint32_t kind);  // null on failure
  void (*set)(SDL_Cursor* cursor);
  void (*destroy)(SDL_Cursor* cursor);
};
extern const CursorCalls SDL_CURSOR_CALLS;

// One SDL cursor per kind, made on first use, kept until the cache goes.
struct CursorCache {
  uint8_t last_icon = 255;  // no GUI code is 255, so the first frame always sets a cursor
  std::map<uint32_t, SDL_Cursor*> cursors;
  const CursorCalls* calls = &SDL_CURSOR_CALLS;

  CursorCache() = default;
  explicit CursorCache(const CursorCalls& calls) : calls(&calls) {}
  CursorCache(const CursorCache&) = delete;
  CursorCache& operator=(const CursorCache&) = delete;
  ~CursorCache();
};

// Makes the cursor of `code` current; nothing at all when the code has not changed since the
// last call. A kind whose cursor cannot be made leaves the cursor as it was.
void apply_cursor_icon(CursorCache& cache, uint8_t code);

}  // namespace host
