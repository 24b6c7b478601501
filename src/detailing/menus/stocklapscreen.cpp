/*
 * Edits the stock and lap sets held in store::stg.stocklapsets and turns the set shown into
 * default, job or company files. Cell input passes through typed(), which writes straight into
 * those shared sets, so moving between sets with showset() needs no save. base_ keeps the sets as
 * last read or saved, and savesets() hands it to the store so that this screen's changes can be
 * told from another workstation's. load() must run before the rest, since it fills the sets, base_
 * and the set numbers. Files are written by lending the shown set to store::stg.stocklaptable,
 * which has to be put back or loaded again afterwards.
 */
#include "detailing/menus/stocklapscreen.h"

#include <cstdlib>

#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "settings/remembered.h"
#include "store/stocklap.h"
#include "units/lengths.h"

namespace detailing {

namespace {

const char* const title = "Stock and Lap File";

// Rows 1 to 13 are the imperial sizes and the later ones metric. The answer picks the unit
// argument of the length calls: -1 for imperial, 0 for metric.
bool imperialrow(int row) { return row <= 13; }

// Gives a reference into the shared sets, so assigning to it is the edit itself. Nothing is range
// checked here: callers keep set within 1 to 3 and row within 1 to stocklaprows. col is the grid
// column less one, so colstock (2) reaches element 1 and collap (3) element 2.
std::int32_t& entry(int set, int row, int col) {
  return store::stg.stocklapsets[static_cast<std::size_t>(set)][static_cast<std::size_t>(row)]
                               [static_cast<std::size_t>(col)];
}

}  // namespace

std::string stocklapscreen::sizelabel(int row) { return store::stocklaprowlabel(row); }

stocklapscreen::stocklapscreen() {
  grid.setmaxcols(3);
  grid.setmaxrows(store::stocklaprows);
  grid.setcolumnheader(colsize, "Bar Size");
  grid.setcolumnheader(colstock, "Stock Length");
  grid.setcolumnheader(collap, "Lap Length");
  grid.setcolumnwidth(colsize, 10);
  grid.setcolumnwidth(colstock, 14);
  grid.setcolumnwidth(collap, 14);
  grid.setcolumnlocked(colsize, true);
  grid.setmaxeditlength(colstock, 12);
  grid.setmaxeditlength(collap, 12);
  grid.setcolumnalign(colstock, platform::gridalign::right);
  grid.setcolumnalign(collap, platform::gridalign::right);
  grid.setentermovesnext(true);
  // The handler holds this, so the screen must stay at the same address for as long as the grid
  // can call it.
  grid.validate = [this](int row, int col, std::string& text) { return typed(row, col, text); };
}

void stocklapscreen::load() {
  store::readstocklapsets();
  base_ = store::stg.stocklapsets;
  std::string last;
  settings::laststklapget(last);
  // atoi gives 0 for blank or non-numeric text, so a missing number falls back to set 1, as does
  // one out of range: "2" opens set 2, "7" opens set 1.
  const int n = std::atoi(core::trimvariant(last).c_str());
  active_ = n >= 1 && n <= 3 ? n : 1;
  shown_ = active_;
  changed_ = false;
  fillgrid();
  grid.setactivecell(1, colstock);
}

// With set 2 shown, active and edited this reads "Stock and Lap File - Set 2 (Active) *".
std::string stocklapscreen::caption() const {
  return std::string(title) + " - Set " + std::to_string(shown_) + (shown_ == active_ ? " (Active)" : "") +
         (changed_ ? " *" : "");
}

void stocklapscreen::fillgrid() {
  // Each row in its own unit; the job's length mode comes back afterwards.
  const settings::flag imperial = settings::gs.isimperiallengths, metric = settings::gs.ismetriclengths;
  for (int r = 1; r <= store::stocklaprows; ++r) {
    grid.setcelltext(r, colsize, sizelabel(r));
    for (int c = colstock; c <= collap; ++c)
      grid.setcelltext(r, c, core::trimvariant(core::formatlengthinunit(entry(shown_, r, c - 1), imperialrow(r) ? -1 : 0)));
  }
  settings::gs.isimperiallengths = imperial;
  settings::gs.ismetriclengths = metric;
}

// False refuses the entry and leaves the set as it was. An accepted text is stored and then
// replaced by its formatted form, so the cell shows what was understood. Blank text stores 0, and
// retyping the same value still marks the sets as changed.
bool stocklapscreen::typed(int row, int col, std::string& text) {
  if (row < 1 || row > store::stocklaprows || (col != colstock && col != collap)) return false;
  const std::string t = core::trimvariant(text);
  const std::int32_t v = t.empty() ? 0 : core::parselengthinunit(t, imperialrow(row) ? -1 : 0);
  if (v < 0) {
    core::playerrorsound();
    return false;
  }
  entry(shown_, row, col - 1) = v;
  text = core::trimvariant(core::formatlengthinunit(v, imperialrow(row) ? -1 : 0));
  changed_ = true;
  return true;
}

// Another number is ignored, which keeps shown_ valid as an index for entry() and the file
// writers. The active set does not move until activate().
void stocklapscreen::showset(int set) {
  if (set < 1 || set > 3) return;
  shown_ = set;
  fillgrid();
}

// A failed save leaves base_ and changed_ alone, so the edits stay pending and can be saved again.
// Rows kept from another workstation are reported but still count as success, so activate() and
// close() carry on after the box.
bool stocklapscreen::savesets() {
  std::vector<std::string> notwritten;
  std::string why;
  if (!store::savestocklapsetedits(base_, notwritten, why)) {
    platform::msgbox(why, platform::okonly + platform::critical, title);
    return false;
  }
  // The sets as they stand after the save become the new base. With the old one, the next save
  // would take rows already settled for fresh edits.
  base_ = store::stg.stocklapsets;
  changed_ = false;
  fillgrid();
  if (!notwritten.empty()) {
    std::string text = "Another workstation saved the Stock and Lap sets after this screen read them. Its rows are "
                       "kept, and these changes of this screen were not written:\r\n\r\n";
    for (const std::string& n : notwritten) text += n + "\r\n";
    platform::msgbox(text, platform::okonly + platform::exclamation, title);
  }
  return true;
}

// The order matters: the sets are saved first, then the file is written, and the number is
// remembered only once the file stands. A failed write therefore leaves the previous set active,
// though the edits are already saved.
bool stocklapscreen::activate() {
  if (!savesets()) return false;
  store::stg.stocklaptable = store::stg.stocklapsets[static_cast<std::size_t>(shown_)];
  if (!store::writestocklapfile("")) {
    platform::msgbox("The file " + settings::gs.systemfolder + "Stocklap.TXT could not be written.",
                     platform::okonly + platform::critical, title);
    // The table was overwritten for the write, so the default one is loaded again before giving
    // up.
    store::loaddefaultstocklaptable();
    return false;
  }
  active_ = shown_;
  settings::laststklapput(std::to_string(active_));
  store::loaddefaultstocklaptable();
  platform::msgbox("Set " + std::to_string(active_) + " is now the active Stock and Lap set.",
                   platform::okonly + platform::information, title);
  return true;
}

// The active table is only borrowed and comes back whatever the result. Unsaved edits of the shown
// set go into the file too. The result exists shows no box, because makefile() answers it with a
// question.
store::freshwrite stocklapscreen::writeshownset(const std::string& path, bool replace) {
  const auto saved = store::stg.stocklaptable;
  store::stg.stocklaptable = store::stg.stocklapsets[static_cast<std::size_t>(shown_)];
  const store::freshwrite r = replace ? (store::writestocklapfile(path) ? store::freshwrite::written
                                                                         : store::freshwrite::failed)
                                      : store::writestocklapfilefresh(path);
  store::stg.stocklaptable = saved;
  if (r == store::freshwrite::failed)
    platform::msgbox("The file " + path + " could not be written.", platform::okonly + platform::critical, title);
  return r;
}

bool stocklapscreen::makefile(const std::string& path, const std::string& what) {
  // A file made by another workstation after the look is asked about as one found at once.
  for (;;) {
    // Suppose no file is found, and another workstation creates one before the write: the fresh
    // write returns exists, the next round finds the file and asks, and Yes replaces it. A
    // replacing write gives only written or failed, so it ends the loop. The second button is the
    // default, so Enter alone does not replace.
    const bool there = platform::fileexists(path);
    if (there && platform::msgbox(what + " already has a Stock and Lap File. Replace it with Set " +
                                      std::to_string(shown_) + "?",
                                  platform::yesno + platform::question + platform::defaultbutton2,
                                  title) != platform::resyes)
      return false;
    const store::freshwrite r = writeshownset(path, there);
    if (r != store::freshwrite::exists) return r == store::freshwrite::written;
  }
}

bool stocklapscreen::deletefile(const std::string& path, const std::string& what) {
  if (!platform::fileexists(path)) {
    platform::msgbox(what + " has no Stock and Lap File.", platform::okonly + platform::information, title);
    return false;
  }
  if (platform::msgbox("Delete the Stock and Lap File of " + what + "?", platform::yesno + platform::question +
                                                                          platform::defaultbutton2,
                       title) != platform::resyes)
    return false;
  // The file can still be locked or gone by now, so the platform's own error text is shown.
  if (const auto r = platform::deletefile(path); !r) {
    platform::msgbox(r.error, platform::okonly + platform::critical, title);
    return false;
  }
  return true;
}

bool stocklapscreen::createjobfile(const std::string& jobnumber) {
  const std::string job = core::trimvariant(jobnumber);
  if (job.empty()) {
    platform::msgbox("Enter a Job Number first.", platform::okonly + platform::exclamation, title);
    return false;
  }
  // False covers both a declined replacement and a failed write; the latter has already shown its
  // box.
  if (!makefile(store::stocklapfilepath(job), "Job " + job)) return false;
  platform::msgbox("Stock and Lap File created for Job " + job + " from Set " + std::to_string(shown_) + ".",
                   platform::okonly + platform::information, title);
  return true;
}

bool stocklapscreen::deletejobfile(const std::string& jobnumber) {
  const std::string job = core::trimvariant(jobnumber);
  if (job.empty()) {
    platform::msgbox("Enter a Job Number first.", platform::okonly + platform::exclamation, title);
    return false;
  }
  return deletefile(store::stocklapfilepath(job), "Job " + job);
}

// An empty path means the number was refused and the user told. Otherwise shown comes back without
// leading zeros: " 007 " gives "7" and a file name ending in ".c7".
std::string stocklapscreen::companypath(const std::string& company, std::string& shown) const {
  shown = core::trimvariant(company);
  // Five characters at most keep atol within range; the test on n then refuses 0 and, for example,
  // 40000. A sign or a decimal point fails the digit test.
  bool digits = !shown.empty() && shown.size() <= 5;
  for (char c : shown) digits = digits && c >= '0' && c <= '9';
  const long n = digits ? std::atol(shown.c_str()) : 0;
  if (n < 1 || n > 32767) {
    platform::msgbox("Enter a Company Number from 1 to 32767.", platform::okonly + platform::exclamation, title);
    return "";
  }
  shown = std::to_string(n);
  return settings::gs.systemfolder + "Stocklap.c" + shown;
}

bool stocklapscreen::createcompanyfile(const std::string& company) {
  std::string n;
  const std::string path = companypath(company, n);
  if (path.empty()) return false;
  if (!makefile(path, "Company " + n)) return false;
  platform::msgbox("Stock and Lap File created for Company " + n + " from Set " + std::to_string(shown_) + ".",
                   platform::okonly + platform::information, title);
  return true;
}

bool stocklapscreen::deletecompanyfile(const std::string& company) {
  std::string n;
  const std::string path = companypath(company, n);
  if (path.empty()) return false;
  return deletefile(path, "Company " + n);
}

bool stocklapscreen::close() {
  if (!changed_) return true;
  switch (platform::msgbox("Save the changes to the three Stock and Lap sets?",
                           platform::yesnocancel + platform::question, title)) {
    // A failed save returns false just as Cancel does, so the screen stays open with the edits.
    case platform::resyes: return savesets();
    case platform::resno:
      changed_ = false;
      return true;
    default: return false;
  }
}

}  // namespace detailing
