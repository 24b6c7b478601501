#pragma once
// Keystrokes and screen pictures for the screens that used to synthesize keys: a text typed
// into the focused control (as its literal characters; no key notation, so a release text
// cannot press keys), the Print Screen picture of the active window or of the screen onto the
// clipboard, and the lock-key tests and toggles.
#include <cstdint>
#include <string>

#include "core/basic.h"

namespace detailing {

// The text into the focused control; any lock key whose state the text changed is flipped back
// afterwards. wait: the text has been handled when the call returns.
void sendkeyskeeplocks(const std::string& text, core::flag wait);
// A picture of the active window (flag set) or of the whole screen onto the clipboard.
void pressprintscreenkey(core::flag activewindow);
core::flag capslockison();
core::flag numlockison();
// 1 when Scroll Lock is on, else 0.
std::int32_t scrolllockstate();
// Each flips its lock key through the window system.
void capslocktoggle();
void numlocktoggle();
void scrolllocktoggle();

}  // namespace detailing
