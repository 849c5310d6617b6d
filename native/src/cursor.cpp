// The OS cursor for each GUI cursor shape, created once and kept in the cache.
#include "native/src/cursor.h"

#include <SDL.h>

namespace host {

namespace {

SDL_Cursor* sdl_create(uint32_t kind) { return SDL_CreateSystemCursor(static_cast<SDL_SystemCursor>(kind)); }
void sdl_set(SDL_Cursor* cursor) { SDL_SetCursor(cursor); }
void sdl_destroy(SDL_Cursor* cursor) { SDL_FreeCursor(cursor); }

}  // namespace

const CursorCalls SDL_CURSOR_CALLS = {sdl_create, sdl_set, sdl_destroy};

uint32_t system_cursor_for_icon(uint8_t code) {
  // GUI codes: 4 pointing hand, 5 progress, 6 wait, 8 crosshair, 9 text, 13 move, 14 no drop,
  // 15 not allowed, 16 grab, 17 grabbing, 18 all-scroll, 19 resize horizontal, 22 resize
  // vertical, 31 resize column, 32 resize row. The diagonal and one-sided resizes keep the arrow.
  switch (code) {
    case 4: return CURSOR_POINTER;
    case 5: return CURSOR_PROGRESS;
    case 6: return CURSOR_WAIT;
    case 8: return CURSOR_CROSSHAIR;
    case 9: return CURSOR_TEXT;
    case 13:
    case 16:
    case 17:
    case 18: return CURSOR_MOVE;
    case 14:
    case 15: return CURSOR_NOT_ALLOWED;
    case 19:
    case 31: return CURSOR_EW_RESIZE;
    case 22:
    case 32: return CURSOR_NS_RESIZE;
    default: return CURSOR_DEFAULT;
  }
}

CursorCache::~CursorCache() {
  for (const auto& [kind, cursor] : cursors) calls->destroy(cursor);
}

void apply_cursor_icon(CursorCache& cache, uint8_t code) {
  if (code == cache.last_icon) return;
  // Remembered before the cursor is made, so a kind that cannot be made is not tried again
  // every frame.
  cache.last_icon = code;
  const uint32_t kind = system_cursor_for_icon(code);
  auto it = cache.cursors.find(kind);
  if (it == cache.cursors.end()) {
    SDL_Cursor* made = cache.calls->create(kind);
    if (made == nullptr) {
      SDL_ClearError();  // nothing to report: the cursor stays as it was
      return;
    }
    it = cache.cursors.emplace(kind, made).first;
  }
  cache.calls->set(it->second);
}

}  // namespace host
