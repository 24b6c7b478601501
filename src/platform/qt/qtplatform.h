#pragma once
// The Qt implementations of the platform layer, installed once by the program at start.
#include <memory>
#include <string>

#include "platform/dialogs.h"

class QWidget;

namespace platform::qt {

// Installs the Qt dialogs, the event pump used by waits and the program launcher, and points
// the drive letters at the drives folder (TRILK_DRIVES, else the user's data folder +
// "/drives"), creating drive C: when it does not exist yet.
void installqtplatform();

// The window the keys go back to when a box closes over the drawing window: the program's
// main screen names itself (nullptr: none). A box shown while the drawing window is still the
// active one (a pick just ended, the screen's own activation not yet through) belongs to the
// drawing, and on closing the window system gives the keys back to the drawing, though the
// command has shown the screen for the user's next key.
void setkeyboardhome(QWidget* home);

// The program's boxes (message, input, display and wait boxes) as installqtplatform installs
// them.
std::shared_ptr<platform::dialogs> makeqtdialogs();

// The default drives folder.
std::string defaultdrivesroot();

}  // namespace platform::qt
