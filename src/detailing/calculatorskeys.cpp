#include "detailing/calculatorskeys.h"

#include "platform/os.h"

namespace detailing {

void sendkeyskeeplocks(const std::string& text, core::flag wait) {
  const bool num = numlockison() != 0, caps = capslockison() != 0, scroll = scrolllockstate() != 0;
  platform::sendtext(text);
  if (wait) platform::processevents();
  if ((numlockison() != 0) != num) numlocktoggle();
  if ((capslockison() != 0) != caps) capslocktoggle();
  if ((scrolllockstate() != 0) != scroll) scrolllocktoggle();
}

void pressprintscreenkey(core::flag activewindow) {
  platform::screenpicturetoclipboard(activewindow != 0);
  platform::processevents();
}

core::flag capslockison() { return core::toflag(platform::lockkeyon(platform::lockkey::capslock)); }
core::flag numlockison() { return core::toflag(platform::lockkeyon(platform::lockkey::numlock)); }
std::int32_t scrolllockstate() { return platform::lockkeyon(platform::lockkey::scrolllock) ? 1 : 0; }
void capslocktoggle() { platform::togglelockkey(platform::lockkey::capslock); }
void numlocktoggle() { platform::togglelockkey(platform::lockkey::numlock); }
void scrolllocktoggle() { platform::togglelockkey(platform::lockkey::scrolllock); }

}  // namespace detailing
