#include "platform/qt/xkblocks.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace platform::qt {

namespace {

Display* dpy(void* display) { return static_cast<Display*>(display); }

// The modifier a lock key locks on this keyboard map (Caps Lock the Lock modifier, Num Lock
// mostly Mod2, Scroll Lock often none), 0 where it locks none.
unsigned int lockmask(Display* d, int key) {
  if (key == 0) return LockMask;
  return XkbKeysymToModifiers(d, key == 1 ? XK_Num_Lock : XK_Scroll_Lock);
}

const char* indicatorname(int key) { return key == 0 ? "Caps Lock" : key == 1 ? "Num Lock" : "Scroll Lock"; }

}  // namespace

bool xkbready(void* display) {
  int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  return display && XkbQueryExtension(dpy(display), &opcode, &event, &error, &major, &minor);
}

bool xlockon(void* display, int key) {
  Display* d = dpy(display);
  if (const unsigned int mask = lockmask(d, key)) {
    XkbStateRec state{};
    if (XkbGetState(d, XkbUseCoreKbd, &state) == Success) return (state.locked_mods & mask) != 0;
  }
  // A lock without a modifier (Scroll Lock on most maps) shows in its keyboard light.
  Bool on = False;
  const Atom name = XInternAtom(d, indicatorname(key), False);
  return name != None && XkbGetNamedIndicator(d, name, nullptr, &on, nullptr, nullptr) && on;
}

void xlocktoggle(void* display, int key) {
  Display* d = dpy(display);
  const bool on = xlockon(display, key);
  if (const unsigned int mask = lockmask(d, key)) {
    XkbLockModifiers(d, XkbUseCoreKbd, mask, on ? 0 : mask);
  } else if (const Atom name = XInternAtom(d, indicatorname(key), False); name != None) {
    XkbSetNamedIndicator(d, name, True, on ? False : True, False, nullptr);
  }
  XSync(d, False);
}

int xkeylookup(void* display, unsigned int keycode, unsigned int state, unsigned long* keysym, char* text, int size) {
  XKeyEvent e{};
  e.type = KeyPress;
  e.display = dpy(display);
  e.keycode = keycode;
  e.state = state;
  KeySym sym = NoSymbol;
  const int n = XLookupString(&e, text, size, &sym, nullptr);
  *keysym = sym;
  return n < 0 ? 0 : n;
}

unsigned long xfocuswindow(void* display) {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(dpy(display), &focus, &revert);
  return focus;
}

void xfocusto(void* display, unsigned long window) {
  XSetInputFocus(dpy(display), window, RevertToParent, CurrentTime);
  XFlush(dpy(display));
}

unsigned long xservertime() {
  // A property changed on a window of a connection of this routine's own: the server stamps the
  // change with its time and sends it back. The program's own connection is left alone, since
  // its events belong to the toolkit.
  static Display* own = XOpenDisplay(nullptr);
  if (!own) return 0;
  static const Window w = [] {
    const Window made = XCreateSimpleWindow(own, DefaultRootWindow(own), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(own, made, PropertyChangeMask);
    return made;
  }();
  static const Atom stamp = XInternAtom(own, "TRILK_SERVER_TIME", False);
  XChangeProperty(own, w, stamp, XA_STRING, 8, PropModeReplace, nullptr, 0);
  XEvent e;
  XWindowEvent(own, w, PropertyChangeMask, &e);
  return e.xproperty.time;
}

}  // namespace platform::qt
