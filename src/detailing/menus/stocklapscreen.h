#pragma once
// The stock and lap file screen without widgets: the three alternative sets of Stockla3.TXT
// edited by bar size in a grid (size, stock length, lap length), the set shown chosen by
// number, the activated set (its number remembered in laststklap.TXT) written as the default
// file Stocklap.TXT and loaded as the active table, and a job's or a company's own file made
// from the set shown or deleted. Lengths show and are typed in the unit of their row: feet and
// inches for the imperial sizes, millimetres for the metric ones, whatever the job's mode.
#include <string>

#include "platform/grid.h"
#include "store/stocklap.h"

namespace detailing {

class stocklapscreen {
 public:
  static constexpr int colsize = 1, colstock = 2, collap = 3;

  stocklapscreen();
  // Reads the three sets and the remembered active set; shows the active one.
  void load();
  platform::gridmodel grid;
  int shownset() const { return shown_; }
  int activeset() const { return active_; }
  bool changed() const { return changed_; }
  std::string caption() const;
  // Shows another set (1 to 3); what was typed stays in the sets.
  void showset(int set);
  // Writes the rows changed here over Stockla3.TXT as it stands (another workstation may have
  // saved it since); a row the other changed too keeps theirs and a box names it. False (the
  // user told) when it failed.
  bool savesets();
  // The set shown becomes the active set: the sets saved, the set written as Stocklap.TXT,
  // its number remembered, the default table loaded again.
  bool activate();
  // A job's (by job number) or a company's (by company number 1 to 32767) own file made from
  // the set shown, or deleted after a question. False when nothing was done.
  bool createjobfile(const std::string& jobnumber);
  bool deletejobfile(const std::string& jobnumber);
  bool createcompanyfile(const std::string& company);
  bool deletecompanyfile(const std::string& company);
  // Closing: unsaved edits are offered to be saved. False when the user cancelled.
  bool close();

  // The bar size of a row as shown ("#5", "15 mm").
  static std::string sizelabel(int row);

 private:
  void fillgrid();
  bool typed(int row, int col, std::string& text);
  std::string companypath(const std::string& company, std::string& shown) const;
  store::freshwrite writeshownset(const std::string& path, bool replace);
  bool makefile(const std::string& path, const std::string& what);
  bool deletefile(const std::string& path, const std::string& what);
  int shown_ = 1;
  int active_ = 1;
  bool changed_ = false;
  store::stocklapsetlist base_{};  // the sets as last read or saved
};

}  // namespace detailing
