#include "cad/drawing/callouttextheight.h"

#include "cad/drawing/cadprefs.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/gridstate.h"
#include "cad/drawing/cadstyle.h"
#include "detailing/menus/menus.h"
#include "platform/dialogs.h"

namespace cad {

namespace {

const int heights[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 32, 36, 40, 44, 48};

}  // namespace

std::vector<std::string> textheightitems() {
  std::vector<std::string> items;
  const bool imperial = settings::gs.isimperiallengths != 0;
  for (int h : heights) items.push_back(imperial ? std::to_string(h) + " inch" : std::to_string(h * 25) + " mm");
  return items;
}

void cmdTextht_Click() {
  textheightlist& c = ComboTextht;
  c.height = 7038;
  c.top = 5040 - 12 * 306;
  c.items.clear();
  c.selected = -1;
  int match = -1;
  const double current = core::val(detailing::dg.dwgsettings[1]);
  for (const std::string& item : textheightitems()) {
    c.items.push_back(item);
    if (core::val(item) == current) match = static_cast<int>(c.items.size()) - 1;
  }
  if (match >= 0) {
    c.texthtlistsetting = -1;
    c.selected = match;
    c.text = c.items[static_cast<std::size_t>(match)];
    ComboTextht_Click();  // the selection's own click event, which does nothing but apply
    c.texthtlistsetting = 0;
  }
  c.visible = true;
  c.focused = true;
}

void ComboTextht_Click() {
  textheightlist& c = ComboTextht;
  if (c.texthtlistsetting) return;  // the list is being opened: the drawing's own height
  // A text that does not start with a height above 0 changes nothing: a height of 0 would
  // collapse every callout drawn afterwards.
  if (!core::isblanktext(c.text) && core::val(c.text) > 0) {
    // The release's own height: the preference height stays as loaded for the next release.
    cadsettextheightwidth(static_cast<float>(core::val(c.text)));
    core::playdonesound();
    // The callouts drawn from now on take the height: the timed box says which.
    platform::ui().displaybox("Text Height " + core::trimvariant(c.text), 1);
  }
  c.focused = false;
  detailing::dg.zgrid.setfocus();
  ComboTextht_LostFocus();
}

void ComboTextht_KeyDown(std::int16_t& keycode, std::int16_t /*shift*/) {
  if (keycode == 13) ComboTextht_Click();
}

void ComboTextht_LostFocus() { ComboTextht.visible = false; }

void installtextheightlist() {
  detailing::actionhooks.cmdTextht_Click = [] { cmdTextht_Click(); };
  detailing::actionhooks.ComboTextht_Click = [] { ComboTextht_Click(); };
}

}  // namespace cad
