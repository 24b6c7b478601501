#pragma once
// The vertical view of one release (right click on the releases grid): one 75-character line
// per visible grid column, its title from position 1 and the release's value from position 18,
// written to the scratch file TEMP.TXT and shown in the small text viewer.
#include <functional>
#include <string>

#include "platform/seam.h"
#include "platform/state.h"

namespace jobs {

class releasescreen;

// The small text viewer, modal: the whole text, the caption (placed at the right of the
// display); jobs::installscreenlinks fills it.
inline platform::seam<void(const std::string& text, const std::string& caption)> relviewerhook{"jobs::relviewerhook"};
inline void resetrelviewer() { relviewerhook = nullptr; }
inline const int relviewerreset = platform::registerstatereset(&resetrelviewer);

// One line of the view: 75 dots, the title (trimmed, upper-cased) from position 1, the value
// (the same) from position 18, cut at position 75.
std::string relviewline(const std::string& title, const std::string& value);
// Writes the release of grid row irow into TEMP.TXT and shows it; the next activation of the
// screen is skipped.
void relviewvertically(releasescreen& s, int irow);
// The grid's right click: the vertical view of the row's release, then the ordinary click; the
// error sound on a row that shows no release.
void relgrid_RightClick(releasescreen& s, int gcol, int row);

}  // namespace jobs
