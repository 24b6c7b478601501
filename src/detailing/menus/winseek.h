#pragma once
// The program's one folder and file chooser (winseek) without widgets: the browse globals a
// caller sets before it shows the dialog and reads afterwards, the drive, folder and file
// lists over the drives (each drive letter a folder under the drives root), the criteria box
// and the search of a folder tree with its found-files list. The form shows a winseekmodel;
// tests drive one directly.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/seam.h"

namespace detailing {

struct browseglobals {
  std::string browsetitle, browsepattern, browsedrive, browsefolder;  // set by the caller
  std::string browseresult1, browseresult2;                           // set when the dialog closes
};
inline browseglobals browse;

class winseekmodel {
 public:
  // Form_Load: the caption, the criteria, the drive and the start folder from the globals.
  void load();
  // Form_Unload: the selected file and the file list's folder into the results.
  void unload();

  // Drive list: moves the folder list to the drive's top; a drive that is not there leaves
  // the drive list on the folder list's drive.
  void setdrive(const std::string& drive);
  // Folder list path; false (nothing changed) when the folder does not exist.
  bool setdirpath(const std::string& path);
  void setsearchpattern(const std::string& text);  // the file list filters at each keystroke
  void highlight(const std::string& folderpath) { highlighted = folderpath; }

  // Subfolders of a folder (names, in the folder list's order); links are never followed.
  std::vector<std::string> subfolders(const std::string& path) const;
  std::vector<std::string> files() const;  // the file list: names matching the pattern
  std::string subfolderpath(const std::string& name) const;  // of the open folder

  void cmdSearch_Click();
  // "O&kay": true when the dialog is to close; during a search it is Cancel.
  bool cmdExit_Click();
  void zresetsearch();

  std::string caption = "WinSeek";
  std::string drive;        // "D:"
  std::string dirpath;      // the folder list's open folder ("D:\" for a top)
  std::string highlighted;  // the entry highlighted in the folder list
  std::string filepath;     // the file list's folder
  std::string searchpattern = "*.*";
  std::string selectedfile;
  std::vector<std::string> foundfiles;
  std::string lblCount = "0";
  std::string cmdSearchcaption = "&Search", cmdExitcaption = "O&kay";
  bool picture1visible = true, picture2visible = false;
  bool searching = false;
  std::size_t capacity = 32000;  // rows the found-files list takes
  int maxdepth = 64;             // folder levels below the start the search goes
  // Yields to the event loop once per folder (a Cancel press is handled there).
  std::function<void()> yield;

 private:
  bool zsearchfoldertree(const std::string& folder, const std::string& returnto, int depth);
};

// The form over a model, shown modally (the Qt menus fill it at start-up).
inline platform::seam<void(winseekmodel&)> showwinseekform{"detailing::showwinseekform"};
// Load, show, unload: the caller sets the browse globals first and reads the results after.
void showwinseek();
// Puts showwinseek behind settings::parmshooks.winseek (title, drive, folder, pattern): the
// folder shown at the close comes back.
void installwinseek();

}  // namespace detailing
