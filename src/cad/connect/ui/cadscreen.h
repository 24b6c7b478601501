#pragma once
// The drawing window on screen and the connection to it, installed together at start-up.
namespace cad {

// Installs the drawing window (platform::cad::installcadwindow) and the detailing screen's
// drawing hooks (installcadconnection); a place given to the drawing window puts the detailing
// screen beside it.
void installcadscreen();

// The drawing window on the left of the desktop's free area, the detailing screen in the rest
// on the right (its least width kept), the keyboard focus back in its grid.
void placebesidedetailingscreen();

}  // namespace cad
