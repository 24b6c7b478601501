/*
 * Edits macro formula files in a grid of fixed-width records. Three places hold the data: the file
 * on disk, the store's macrolines and the grid; newfile carries it from file to grid through the
 * store, and savetofile carries it back the same way. editfilename decides which file both
 * directions use, so fileclick saves before it changes the name and loads after. Creating and
 * printing begin with a save, while deleting the edited file falls back to "default" without one.
 */
#include "detailing/macros/macrosscreen.h"

#include <algorithm>

#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "settings/prefscreens.h"
#include "store/macros.h"
#include "store/renumber.h"

namespace detailing::macros {

namespace {

constexpr int rows = 900;
const std::string crlf = "\r\n";
const std::string filetitle = "Macro Formulas File";

// Record layout used throughout: usage note at 0 to 39, formula at 40 to 79, ID at 80 to 82, the
// rest up to 100 carried along untouched. Growing and padding here keeps the substr and replace
// calls at those offsets within the text. A returned reference ends with the next call that
// enlarges the list, so use it before asking for another row.
std::string& macroline(int r) {
  auto& m = store::stg.macrolines;
  if (m.size() <= static_cast<std::size_t>(r)) m.resize(static_cast<std::size_t>(r) + 1, std::string(100, ' '));
  std::string& l = m[static_cast<std::size_t>(r)];
  if (l.size() < 100) l.resize(100, ' ');
  return l;
}

std::string cleancell(const std::string& text) { return core::ucase(core::trimvariant(text)); }

std::string cutrighttrim(std::string t) {
  while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.pop_back();
  return t;
}

}  // namespace

const std::vector<std::string>& instructionlines() {
  static const std::vector<std::string> lines = [] {
    // One more than the 50 rows, so that the row number is the index and entry 0 stays empty.
    std::vector<std::string> l(51);
    const std::pair<int, const char*> texts[] = {
        {1, "Enter Macro Formulas to the right>>"},   {2, "ID identifies macro, ex X12 A 123"},
        {3, "L1 L2 L3 etc. are length variables;"},  {4, "in data entry they're replaced by"},
        {5, "values you enter in the MACR "},         {6, "function in Est. or Detailing Mode"},
        {8, "To use the Macro function, enter"},      {9, "MA in the code field;"},
        {10, "You will enter the macro ID,"},         {11, "followed by the length values"},
        {13, "15D means 15 diam. for this size"},     {14, "> means the larger of 2 lengths"},
        {15, "S90  S135 S180 are replaced by the "},  {16, "standard hook for this bar size"},
        {18, "Use SQUARE Brackets [] for lengths"},   {19, "Example of Imperial length: [12-11]"},
        {20, "Ex of Metric length in mm: [1234]"},    {22, "Below are Macro Formulas examples"},
        {23, "15D+(L1*.5)+(L2*.5)+15D"},              {24, "L1*.33+L1*.33"},
        {25, "4*L1*.33"},                             {26, "S90+L1+L2+.33*(L1>L2)+S180"},
        {27, "S90+[3-11]+L1+(L1*.33)"},               {28, "S90+L3+L4+L5+SQRT(L1*L1-L2*L2)"},
        {31, "Important Note: To email someone an"},  {32, "Estimating or Detailing file which"},
        {33, "uses Macros, you must also email the"}, {34, "Macro file which applies to this Job"},
        {35, "(Either the DEFAULT macro file or"},    {36, "the Custom Macro file you may"},
        {37, "have created for this specific Job)"},
    };
    for (const auto& [r, t] : texts) l[static_cast<std::size_t>(r)] = core::rtrimblanks(core::padright(t, 40));
    return l;
  }();
  return lines;
}

// The cut to eight comes after cleaning, so characters that cleaning takes out do not use up the
// length.
std::string macrofilenamefor(const std::string& typed) {
  return core::left(core::validfilename(core::trimvariant(core::ucase(typed))), 8);
}

// Leaves the macro columns of the grid unfilled: activate does that through newfile, so it has to
// follow. The folder must be set before refreshfiles lists it.
void macrosscreen::load() {
  editfilename = store::stg.macrofilename;
  store::loadmacrofile(editfilename);
  setupgrid();
  macrofolder = settings::gs.datadrive + "\\TRILK97\\DATA\\MACROS";
  (void)core::makedirectorypath(macrofolder);
  refreshfiles();
}

// Reloading replaces the grid's contents with the file's, so it is held back while printclick is
// at work.
void macrosscreen::activate() {
  if (!printinginprogress) newfile();
}

void macrosscreen::close() { saveclick(); }

void macrosscreen::saveclick() {
  if (savetofile()) platform::ui().displaybox("Saved Macro Formulas File " + editfilename, 1);
}

void macrosscreen::setupgrid() {
  grid.setmaxrows(rows);
  grid.setmaxcols(4);
  grid.setfont("courier", 9.75, false);
  const char* headers[] = {"", "TRILK 97 Macro Instructions", "ID", "TRILK 97 Macro Formula", "TRILK 97 Macro Usage Note"};
  const double widths[] = {0, 38, 4, 38, 38};
  // Typing stops at 35 characters, though the stored fields hold 40, which matches the 35 that
  // printoutlines prints of each.
  const int limits[] = {0, 0, 3, 35, 35};
  for (int c = 1; c <= 4; ++c) {
    grid.setcolumnheader(c, headers[c]);
    grid.setcolumnwidth(c, widths[c]);
    grid.setmaxeditlength(c, limits[c]);
  }
  grid.setcolumnlocked(1, true);
  const auto& lines = instructionlines();
  for (int r = 1; r <= 50; ++r) grid.setcelltext(r, 1, lines[static_cast<std::size_t>(r)]);
  // The grid reports row before column while cellchanged takes column first. The callback holds
  // this object's address, so a copied or moved screen would still send its edits to the old one.
  grid.edited = [this](int row, int col) { cellchanged(col, row); };
}

void macrosscreen::newfile() {
  caption = "Currently Editing Macro Formulas File: " + editfilename;
  label2 = editfilename;
  // Overwrites the store's lines, so edits in the grid are lost unless the caller has saved them.
  store::loadmacrofile(editfilename);
  datatogrid();
  gridfocus = true;
}

void macrosscreen::datatogrid() {
  platform::ui().hourglass(true);
  for (int r = 1; r <= rows; ++r) {
    const std::string& l = macroline(r);
    std::string id = cleancell(l.substr(80, 3));
    // A blank ID shows as its row number, and the next save stores that: row 12 without an ID
    // becomes "12".
    if (id.empty()) id = std::to_string(r);
    grid.setcelltext(r, 2, id);
    grid.setcelltext(r, 3, cleancell(l.substr(40, 40)));
    grid.setcelltext(r, 4, cleancell(l.substr(0, 40)));
  }
  grid.setactivecell(1, 1);
  platform::ui().hourglass(false);
}

void macrosscreen::gridtodata() {
  platform::ui().hourglass(true);
  for (int r = 1; r <= rows; ++r) {
    // The offsets must mirror those in datatogrid; each piece is padded to its slot so the
    // following fields keep their places.
    std::string& l = macroline(r);
    l.replace(0, 40, core::padright(core::ucase(grid.celltext(r, 4)), 40));
    l.replace(80, 3, core::padright(core::ucase(grid.celltext(r, 2)), 3));
    l.replace(40, 40, core::padright(core::ucase(grid.celltext(r, 3)), 40));
  }
  platform::ui().hourglass(false);
}

// Runs grid to store, store to file, then reads the file back so the store matches what was
// written. On failure the store keeps the grid's texts and the edited name does not change, so
// saving can be tried again.
bool macrosscreen::savetofile() {
  gridtodata();
  const bool written = store::writemacrofile(editfilename);
  if (!written) {
    platform::ui().hourglass(false);
    core::playerrorsound();
    platform::msgbox("The Macro Formulas File " + editfilename + " was NOT saved.",
                     platform::okonly + platform::critical + platform::unasked, "Macro Formulas Files");
    return false;
  }
  store::loadmacrofile(editfilename);
  core::waitseconds(0.5f);
  platform::ui().hourglass(false);
  return true;
}

void macrosscreen::refreshfiles() {
  files = platform::listfiles(macrofolder + "\\*.*");
  std::sort(files.begin(), files.end());
}

bool macrosscreen::createnewfile(const std::string& name) {
  // The current file is written first because newfile will replace its lines, and because it may
  // itself be the one copied.
  savetofile();
  const std::string target = macrofolder + "\\" + name;
  for (;;) {
    const std::string typed = core::ucase(platform::inputbox(
        "Copy from existing Macros file, enter Job Number (empty means start from scratch) ",
        "Create New Macro Formulas File", "default"));
    platform::fileresult made;
    if (core::isblanktext(typed)) {
      made = platform::createexclusive(target, "");
    } else {
      // Only a plain file name of the macros folder may be copied.
      const std::string plain = core::trimvariant(typed);
      const std::string cleaned = core::validfilename(plain);
      const std::string source = core::left(cleaned, 8);
      // Text that cleaning would alter is refused instead of being looked up under another name. A
      // longer plain name is looked up by its first eight characters: JOB123456789 is sought as
      // JOB12345.
      if (source.empty() || cleaned != plain || !platform::fileexists(macrofolder + "\\" + source)) {
        if (platform::msgbox("File Not Found: " + typed, platform::retrycancel, "Create New Macros File") ==
            platform::resretry)
          continue;
        return false;
      }
      made = platform::copyfile(macrofolder + "\\" + source, target, true);
    }
    if (!made) {
      platform::msgbox(name + " -- Macro Formulas file could not be created:" + crlf + made.error,
                       platform::okonly + platform::critical, filetitle);
      return false;
    }
    refreshfiles();
    // Reached only once the file has been made, so a failed creation leaves the edited name as it
    // was.
    editfilename = name;
    newfile();
    platform::msgbox(name + " -- Macro Formulas file created, you can now edit it", platform::okonly, filetitle);
    return true;
  }
}

void macrosscreen::fileclick(const std::string& picked) {
  const std::string name = core::trimvariant(picked);
  if (core::sametextignorecase(name, editfilename)) {
    platform::msgbox(name + " is the current Macro Formulas file!", platform::okonly, filetitle);
  } else {
    // Must come before the name changes: savetofile writes to editfilename, and the other order
    // would put the old grid into the picked file.
    savetofile();
    editfilename = name;
    newfile();
    platform::msgbox("Now you can Edit Macro Formulas File: " + name, platform::okonly, filetitle);
  }
  gridfocus = true;
}

void macrosscreen::createclick() {
  const std::string job = core::trimvariant(store::stg.curjob.jobnumber);
  const std::string name = macrofilenamefor(
      platform::inputbox("Enter the Job Number, example: 1234", "Create New Macro Formulas File", job));
  if (!name.empty()) {
    if (core::sametextignorecase(name, editfilename))
      platform::msgbox(name + " is the current Macro Formulas file!", platform::okonly, filetitle);
    else if (platform::fileexists(macrofolder + "\\" + name))
      platform::msgbox(name + " -- This Macro Formulas file already exists!", platform::okonly, filetitle);
    else
      createnewfile(name);
  }
  gridfocus = true;
}

void macrosscreen::deleteclick() {
  const std::string name = macrofilenamefor(
      platform::inputbox("Enter the Macro Formulas File Number to Delete, example: 1234", "Delete Macro Formulas File", ""));
  if (name.empty()) {
    gridfocus = true;
    return;
  }
  const std::string path = macrofolder + "\\" + name;
  if (!platform::fileexists(path)) {
    platform::msgbox(name + " -- Macro Formulas file not found!", platform::okonly, "Macro Formulas File Delete");
  } else if (core::sametextignorecase(name, "default")) {
    platform::msgbox("The Default Macro Formulas file Cannot be Deleted!", platform::okonly,
                     "Macro Formulas File Not Deleted");
  } else if (platform::msgbox("Delete Macro Formulas File " + name + " -- Are You Sure??",
                              platform::yesno + platform::defaultbutton2, "Macro Formulas File Delete") ==
             platform::resyes) {
    store::deletefilestodeleted(path);
    refreshfiles();
    if (core::sametextignorecase(name, editfilename)) {
      platform::msgbox("The current Macro Formulas file was just deleted." + crlf + "Switching to Default File",
                       platform::okonly, "Macro Formulas File Delete");
      // No save happens here, since it would write the deleted file again; the grid is simply
      // refilled from the default file.
      editfilename = "default";
      newfile();
    }
  } else {
    platform::msgbox("No Action Taken", platform::okonly, "");
  }
  gridfocus = true;
}

std::vector<std::string> macrosscreen::printoutlines() const {
  std::vector<std::string> out;
  const std::int32_t entries = store::countmacrolines();
  // Rounds up to pages of 50: 50 entries give 1 page, 51 give 2. With no entries the loop is
  // skipped and only the closing row of asterisks comes out.
  const std::int32_t pages = (entries - 1) / 50 + 1;
  const std::string title = "MACROS PRINTOUT FILE = " + editfilename;
  auto& m = store::stg.macrolines;
  for (std::int32_t e = 1; e <= entries; ++e) {
    if ((e - 1) % 50 == 0) {
      if (e > 1) out.push_back(std::string(1, '\f'));
      out.push_back(std::string(25, ' ') + title);
      out.push_back(std::string(25, ' ') + std::string(title.size(), '*'));
      out.push_back("");
      std::string heading = core::padright("Macro Usage Note", 37) + core::padright("ID   Macro Formula", 41);
      const std::string page = "Page " + std::to_string((e - 1) / 50 + 1) + " of " + std::to_string(pages);
      // Right-aligns the page text to end just before column 77: the 11 characters of "Page 2 of
      // 3" start at 66.
      if (page.size() <= 77) heading.replace(77 - page.size(), page.size(), page);
      out.push_back(heading);
      out.push_back("");
    }
    // Padding lets the fixed offsets be read from a missing or short record too.
    const std::string l = core::padright(static_cast<std::size_t>(e) < m.size() ? m[static_cast<std::size_t>(e)] : "", 100);
    std::string line(78, ' ');
    // Printed columns are note at 0, ID at 37 and formula at 42; a 35-character formula ends at
    // 76, inside the 78.
    line.replace(0, 35, l.substr(0, 35));
    const std::string id = core::rtrimblanks(l.substr(80, 3));
    line.replace(37, id.size(), id);
    const std::string formula = core::rtrimblanks(l.substr(40, 35));
    line.replace(42, formula.size(), formula);
    out.push_back(line);
  }
  out.push_back(std::string(78, '*'));
  return out;
}

void macrosscreen::printclick() {
  // printoutlines reads the store, not the grid, so the save must move the typed texts there
  // first.
  savetofile();
  printinginprogress = true;
  const std::string path = settings::gs.tempfilepath;
  const platform::fileresult written = platform::writelines(path, printoutlines());
  if (!written) {
    platform::msgbox("The printout file could not be written:" + crlf + written.error,
                     platform::okonly + platform::critical, "Printout Macro File");
  } else {
    settings::prefscreenhooks.printtextfile(false, settings::gs.parmsline35, 6, path, "Printout Macro File", 9999);
  }
  gridfocus = true;
  printinginprogress = false;
}

void macrosscreen::formatcell(int col, int row, const std::string& text) {
  grid.setcelltext(row, col, cutrighttrim(core::ucase(text)));
  grid.setactivecell(row, col);
}

void macrosscreen::cellchanged(int col, int row) { formatcell(col, row, grid.celltext(row, col)); }

std::string macrosscreen::zcelltext(int row, int col) const {
  if (row < 1 || col < 1) return "";
  return grid.celltext(row, col);
}

}  // namespace detailing::macros
