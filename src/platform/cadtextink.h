#pragma once
// The ink of a text as the drawing window draws it: Liberation Sans Regular (the face of every
// text on screen, Arial's metric twin), its em 100/72 of the text's height, letters set at
// their advances with the face's kerning. The table comes from the font file
// (scripts/gen-cadtextink.py).
#include <string_view>

namespace platform::cad {

// How many text heights one em of the face is: the window sets the text's height at 72 pixels
// of a 100-pixel font.
inline constexpr double emperheight = 100.0 / 72.0;

// Where a line of text's letters lie, from its insertion point along its baseline (x) and up
// from it (y), for a text of the height (width factor 1): the advance of the whole line, and the
// box of its ink. A text without ink (blanks only, or empty) has none: its box is then the
// advance from the baseline to the height.
struct textink {
  double advance = 0;
  double left = 0, right = 0, bottom = 0, top = 0;
  bool inked = false;
};
textink measuretextink(std::string_view cp1252, double height);
// The ink of a text entity of the drawing at its place, its letters widened by the factor (its
// own and its style's), turned by its rotation: its box from the lowest left to the highest
// right corner; false for a text without ink.
struct entity;
struct point;
bool textinkbox(const entity& e, double widthfactor, double& minx, double& miny, double& maxx, double& maxy);

// Where a text's letters start: the left end of its baseline, the line's advance widened by the
// factor. A left-aligned text's insertion point; a TEXT aligned at its end, middle or centre
// (group 72 1, 2 or 4, or a vertical alignment of 2 or 3) hangs from its second point, its letters
// measured as a left-aligned text's are, so that it ends (or centres) there in the window, in its
// box and as any other renderer anchors it; an aligned or fitted text (3, 5) starts at its first.
point textorigin(const entity& e, double widthfactor);

}  // namespace platform::cad
