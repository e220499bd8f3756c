#pragma once
// The keys developer mode acts on. Both threads take events from SDL's queue (the main loop
// and the display's input step), so the program's shell installs offerKey as both key
// listeners; the render thread drains them once a frame. Until enable() is called (only --dev does) offers are dropped,
// so a bare start is untouched.
#include <vector>

namespace dev {

struct KeyPress {
    int scancode = 0;
    bool shift = false;
    bool repeat = false;  // the system's auto-repeat of a key held down
};

void enableKeys();
// Any thread. A press while developer mode is off is ignored.
void offerKey(int scancode, bool shift, bool repeat);
// Render thread: every press offered since the last call, oldest first.
std::vector<KeyPress> takeKeys();

}  // namespace dev
