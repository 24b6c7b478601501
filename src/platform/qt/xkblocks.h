#pragma once
// The lock keys of an X display through the X keyboard extension (XKB), apart from the Qt
// code because Xlib's macros clash with Qt's names. The display is Xlib's Display; a key is
// 0 Caps Lock, 1 Num Lock, 2 Scroll Lock. The keyboard buffer reads typed keys and moves the
// keyboard focus here too.
namespace platform::qt {

bool xkbready(void* display);
bool xlockon(void* display, int key);
void xlocktoggle(void* display, int key);

// The key an X key event names with the modifiers of `state`: its keysym, and the Latin-1 text it
// types into `text` (at most `size` bytes), whose length it answers.
int xkeylookup(void* display, unsigned int keycode, unsigned int state, unsigned long* keysym, char* text, int size);

// The window that has the X keyboard focus (0 where none has), and the focus given to a window
// of the program's own at once, ahead of any request sent after it.
unsigned long xfocuswindow(void* display);
void xfocusto(void* display, unsigned long window);

// The X server's time now (the clock its key events are stamped with), read on a connection of
// its own so no event of the program's is taken on the way; 0 where there is no X display.
unsigned long xservertime();

}  // namespace platform::qt
