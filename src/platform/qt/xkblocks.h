#pragma once
// The lock keys of an X display through the X keyboard extension (XKB), apart from the Qt
// code because Xlib's macros clash with Qt's names. The display is Xlib's Display; a key is
// 0 Caps Lock, 1 Num Lock, 2 Scroll Lock.
namespace platform::qt {

bool xkbready(void* display);
bool xlockon(void* display, int key);
void xlocktoggle(void* display, int key);

}  // namespace platform::qt
