#pragma once
// The show's key states by SDL scancode (1: held), kept from the key events whichever thread
// takes them from SDL's queue: the main thread's input loop and the display's input step both
// take events, so both apply them here.
#include <SDL.h>

#include <atomic>
#include <cstdint>

namespace platform {

constexpr int kKeyStateCount = 256;

// A press sets its key and clears Space (every press does, its own included: Space is never
// seen as held); a release clears its key. Scancodes beyond the table and other events change
// nothing.
inline void applyKeyEvent(std::atomic<uint8_t>* keys, const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return;
    const int s = event.key.keysym.scancode;
    const bool inTable = s >= 0 && s < kKeyStateCount;
    if (event.type == SDL_KEYUP) {
        if (inTable) keys[s].store(0, std::memory_order_relaxed);
        return;
    }
    if (inTable) keys[s].store(1, std::memory_order_relaxed);
    keys[SDL_SCANCODE_SPACE].store(0, std::memory_order_relaxed);
}

}  // namespace platform
