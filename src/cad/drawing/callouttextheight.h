#pragma once
// The callout text height list behind the detailing screen's "TxHt" button: 21 standard
// heights of the drawing's callouts; choosing one sets the drawing's text height at once. This
// is the list's model (the combo box ComboTextht); the screen shows it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"
#include "detailing/gridactions.h"

namespace cad {

using core::flag;

using textheightlist = detailing::textheightlist;
// The screen's list (the detailing screen shows it).
inline textheightlist& ComboTextht = detailing::ag.ComboTextht;
inline void resettextheightlist() { ComboTextht = textheightlist{}; }
// Puts the list's button and choice behind the detailing screen's.
void installtextheightlist();

// "3 inch" .. "48 inch" in imperial lengths, "75 mm" .. "1200 mm" in metric.
std::vector<std::string> textheightitems();
// Fills and shows the list with the drawing's height (drawing setting 1) selected.
void cmdTextht_Click();
// The user chose an item or typed a height: applies the text of the list's edit field.
void ComboTextht_Click();
// Enter (13) acts as a click.
void ComboTextht_KeyDown(std::int16_t& keycode, std::int16_t shift);
void ComboTextht_LostFocus();

}  // namespace cad
