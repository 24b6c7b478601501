#pragma once
// The drawing window on screen and the connection to it, installed together at start-up.
#include "platform/state.h"

class QWidget;

namespace cad {

// Installs the drawing window (platform::cad::installcadwindow) and the detailing screen's
// drawing hooks (installcadconnection); a place given to the drawing window puts the detailing
// screen beside it.
void installcadscreen();

// The detailing screen on the right of the desktop's free area, as wide as the user last made
// it there or else as its grid's columns up to the Note (its least width kept), the drawing
// window in the rest on the left, the keyboard focus back in the screen's grid. Nothing moves
// while either window is maximised or minimised or the screen is the popup strip.
void placebesidedetailingscreen();

// The detailing screen's width (inside its frame) that shows its grid's columns up to the Note
// and the Note's first characters.
int detailingwidthtothenote(const QWidget* screen);

// The width the user last gave the detailing screen beside the drawing (0: none), kept from one
// run to the next on this workstation, and its forgetting (a new program run: the next placing
// reads it again).
int rememberedscreenwidth();
void forgetscreenwidth();
inline const int screenwidthreset = platform::registerstatereset(&forgetscreenwidth);

}  // namespace cad
