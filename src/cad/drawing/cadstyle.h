#pragma once
// What every drawn text and entity takes from the CAD preferences and the release's drawing
// settings: the text height and width factor asked for a release's drawing, the program's text
// style, and the colour and layer of a new entity by its kind (1 concrete outlines, 2 text
// callouts, 3 rebar; 0 none).
#include <cstdint>
#include <string>

#include "cad/drawing/cadentities.h"

namespace cad {

// The coating code of the bar whose callout is being drawn; the callout drawing sets it.
inline std::string cadcoatingcode;

// Asks the drawing's text height and width factor (drawing settings 1 and 2); cancelled is set
// only when the user cancels the height with allowcancel and a valid height already set.
void asktextheightwidth(flag skipprompts, flag allowcancel, flag& cancelled);
// Sets the release drawing's text height (a height above 0; otherwise the drawing keeps its
// own, or takes the default) and width factor without asking, and applies the height. The
// height belongs to the release: the preference height stays as loaded, so the next release
// opened still starts from the preference in its own units.
void cadsettextheightwidth(float height);
// The active text style's height becomes the value of drawing setting 1.
void cadapplytextheight();
void cadapplytextheightwrap();
// Makes the preference text style exist with the preference font and makes it active.
void cadensuretextstyle();
// Colour by kind (and coating for texts), then the layer.
void cadsetentitycolor(entity* e, std::int32_t kind);
// The layer of the kind, added to the drawing when missing.
void cadsetlayer(entity* e, std::int32_t kind);

}  // namespace cad
