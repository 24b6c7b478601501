#pragma once
// Comment lines: the text box over a comment row (placing, storing), the shorthand and
// fraction expansion of comments and notes, and the keys and focus events of the boxes. The
// box texts live in dg.txtComment (1..rowsperpage); the Qt form shows them and reports here.
#include <cstdint>
#include <string>

namespace detailing {

void Settxtcomment(int row);
// Stores box row's text into its line and makes it a comment line (the line editing engine
// calls this for its column -1 commit). A box whose text is still the stored comment as shown
// leaves the stored text untouched, so fraction markers survive a mere visit.
void Savecommentexpanded(int row);
std::string Shorthandmaybe(const std::string& text);

void txtComment_Change(int index);
void txtComment_Click(int index);
void txtComment_GotFocus(int index);
void txtComment_KeyDown(int index, int& key, int shift);
void txtComment_KeyPress(int index, int& ascii);
void txtComment_LostFocus(int index);

// The comment box geometry in twips, relative to the form (Top, Left, Height, Width).
struct commentgeometry {
  double top = 0, left = 0, height = 0, width = 0;
  std::int32_t backcolor = 0, forecolor = 0;
  bool enabled = true;
};
commentgeometry commentboxgeometry(int row);

// The visible comment boxes in front of the screen's other controls (tofront) or behind them;
// a hidden box keeps its place.
void zordertext(bool tofront);

}  // namespace detailing
