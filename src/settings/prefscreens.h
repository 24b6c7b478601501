#pragma once
// What the two preference entry screens (settings/ui/frmGetparms.h) do apart from showing
// themselves: storing a typed value into its line, the printout of a range of lines, and the
// services of higher libraries they call (the text-file printout, the CAD preferences).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/settingsstate.h"
#include "platform/seam.h"
#include "settings/parms.h"
#include "platform/state.h"

namespace settings {

// The prompt of a line for the grid (columns 1 to 40) and its value (from column 41), each
// without trailing blanks and NULs.
std::string prefprompt(const std::string& line);
std::string prefvalue(const std::string& line);
// Stores a typed value: yes/no words become Y/N, columns 41 to 80 are blanked and the value laid
// over the line from column 41 (the line is padded to 100 characters; nothing goes beyond).
void storeprefvalue(std::string& line, const std::string& typed);
// The last line of 1..upper that is not blank (0 when all are).
int lastnonblankprefline(const std::vector<std::string>& lines, int upper);
// The printout of lines first..last (1-based in lines): a heading block with the title, 50
// setting lines a page, each with its number in brackets from column 71 when it leaves room,
// and a closing line of asterisks.
std::vector<std::string> prefsprintoutlines(const std::vector<std::string>& lines, int first, int last,
                                            const std::string& title);

// The CAD preferences file PARMSCAD.TXT on the program drive: 400 lines of 100 characters (the
// description in columns 1 to 40, the value from column 41), and its update PARMSCAD.que.
constexpr int cadprefslinecount = 400;
constexpr std::size_t cadprefslinewidth = 100;
std::string cadprefsfilepath();
std::string cadprefsquepath();
// Reads the file into lines 1..400 (element 0 unused; a missing line is 100 blanks): a drive with
// neither file gets the default file first; a waiting update is merged and the file written
// back. Returns the last line of the file that is not blank (0 for none).
int readcadprefslines(std::vector<std::string>& lines);
// Writes lines 1.. as the file.
void writecadprefslines(const std::vector<std::string>& lines);
// Every line the program reads, in line order, with its prompt and default; the file of them.
const std::vector<defaultprefline>& defaultcadprefslines();
bool writedefaultcadprefsfile();

// The plain CAD preference lines, their reader (the file read and merged, then the switches of
// settings/cadswitches.h decoded) and writer, on which the CAD seams below fall back.
std::vector<std::string>& plaincadprefslines();
void plainloadcadprefs();
void plainsavecadprefs();

// Services of higher libraries. The program installs the real ones at start-up (the printing
// library: printing::installsettingshooks; the CAD preferences when that library exists).
struct prefscreenhookset {
  // The general printer of a text file: pattern, shading on, first shaded line, path, title,
  // page limit (the printing library).
  platform::seam<void(bool, flag, std::int16_t, const std::string&, const std::string&, std::int16_t)>
      printtextfile{"settings::prefscreenhooks.printtextfile"};
  // The CAD preference lines (1..400, 100 characters each, element 0 unused), their reader and
  // their writer (the CAD library), falling back on the plain ones above.
  platform::seam<std::vector<std::string>&()> cadparmslines{"settings::prefscreenhooks.cadparmslines",
                                                            plaincadprefslines};
  platform::seam<void()> loadcadprefs{"settings::prefscreenhooks.loadcadprefs", plainloadcadprefs};
  platform::seam<void()> savecadprefs{"settings::prefscreenhooks.savecadprefs", plainsavecadprefs};
};
extern prefscreenhookset prefscreenhooks;
void resetprefscreenhooks();
inline const int prefscreenhooksreset = platform::registerstatereset(&resetprefscreenhooks);

}  // namespace settings
