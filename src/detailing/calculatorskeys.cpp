#include "detailing/calculatorskeys.h"

#include "platform/os.h"

namespace detailing {

void sendkeyskeeplocks(const std::string& text, core::flag wait) {
  platform::sendtext(text);
  if (wait) platform::processevents();
}

void pressprintscreenkey(core::flag activewindow) {
  platform::screenpicturetoclipboard(activewindow != 0);
  platform::processevents();
}

core::flag capslockison() { return core::toflag(platform::lockkeyon(platform::lockkey::capslock)); }
core::flag numlockison() { return core::toflag(platform::lockkeyon(platform::lockkey::numlock)); }
std::int32_t scrolllockstate() { return platform::lockkeyon(platform::lockkey::scrolllock) ? 1 : 0; }
void capslocktoggle() {}
void numlocktoggle() {}
void scrolllocktoggle() {}

}  // namespace detailing
