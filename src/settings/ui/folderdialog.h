#pragma once
// The folder search of the Qt program: the preferences' winseek hook shown as the desktop's
// folder dialog, opened at the caller's start folder and answered in the program's own
// drive-and-path form ("D:\TRILK97").
#include <string>

namespace settings {

// The program's path ("X:\A\B", "X:\" for a drive's top) of a host folder under the drives
// root; empty when the folder lies outside every drive or cannot be named that way.
std::string drivepathofhostfolder(const std::string& hostfolder);

// Shows the folder dialog modally with the caption, starting in the folder (or its nearest
// existing parent, else the drive). Returns the chosen folder in the program's form, empty
// when the dialog was cancelled or the folder is not on a drive.
std::string showfolderdialog(const std::string& title, const std::string& drive,
                             const std::string& folder);

// Installs showfolderdialog as settings::parmshooks.winseek.
void installfolderdialog();

}  // namespace settings
