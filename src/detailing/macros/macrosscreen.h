#pragma once
// The macro formulas files screen without its window: the file being edited shown in a grid of
// 900 rows (instructions, ID, formula, usage note), saved back on every switch, creation,
// printout and close; files created empty or as a copy, deleted, printed 50 entries a page.
// The Qt form (detailing/ui/frmGetmacros.h) draws this model and forwards its events.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/grid.h"

namespace detailing::macros {

// Column 1's instruction lines by row (1..50; empty rows are empty texts).
const std::vector<std::string>& instructionlines();

class macrosscreen {
 public:
  std::string editfilename;
  std::string macrofolder;  // without a trailing backslash
  bool printinginprogress = false;
  std::string caption = "TRILK 97 - Macro Formulas Files";
  std::string label2;  // the edited file's name, large
  platform::gridmodel grid;
  std::vector<std::string> files;  // the file list of the folder
  bool gridfocus = false;          // the grid was asked to take the focus

  // Form_Load: the current macros file, the grid and the file list. The length mode is not
  // touched: the screen shows texts only.
  void load();
  // Form_Activate: the file read again unless a printout runs.
  void activate();
  // Form_QueryUnload: the grid saved.
  // Saves the grid into the file (the way every close goes) and says whether it was saved.
  void close();

  void setupgrid();
  void newfile();
  void datatogrid();
  void gridtodata();
  // False when the file could not be written: the user is told, nothing reads as saved.
  bool savetofile();
  // The "Save" button: the grid saved, the timed box saying so.
  void saveclick();
  void refreshfiles();
  // False when the file could not be made (said to the user; the current file stays).
  bool createnewfile(const std::string& name);
  void fileclick(const std::string& name);
  void createclick();
  void deleteclick();
  void printclick();
  // A typed cell: upper case, no trailing blanks or NUL characters.
  void cellchanged(int col, int row);
  void formatcell(int col, int row, const std::string& text);
  std::string zcelltext(int row, int col) const;

  // The printout of lines 1..countmacrolines of the edited file, one text a line.
  std::vector<std::string> printoutlines() const;
};

// A job number typed for a file: cleaned for a file name and cut to 8 characters; empty when
// nothing usable is left.
std::string macrofilenamefor(const std::string& typed);

}  // namespace detailing::macros
