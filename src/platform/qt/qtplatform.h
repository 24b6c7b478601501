#pragma once
// The Qt implementations of the platform layer, installed once by the program at start.
#include <string>

namespace platform::qt {

// Installs the Qt dialogs, the event pump used by waits and the program launcher, and points
// the drive letters at the drives folder (TRILK_DRIVES, else the user's data folder +
// "/drives"), creating drive C: when it does not exist yet.
void installqtplatform();

// The default drives folder.
std::string defaultdrivesroot();

}  // namespace platform::qt
