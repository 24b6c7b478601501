#pragma once
// The drawing window on screen and the connection to it, installed together at start-up.
namespace cad {

// Installs the drawing window (platform::cad::installcadwindow) and the detailing screen's
// drawing hooks (installcadconnection).
void installcadscreen();

}  // namespace cad
