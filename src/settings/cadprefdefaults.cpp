// The CAD preferences file PARMSCAD.TXT: its reading with the update merged, its writing, and
// the file a drive without one starts with: a prompt for every line the program reads and each
// line's default value. Every default decodes to the setting an empty line gives, so the file
// changes nothing but what the user can read, but for line 14: an empty line draws only the
// first run of a LINE, GRID, GRIX or CMUV line, and a new drive draws every run, so that a
// structure shows the bars its line lists.
#include <algorithm>
#include <vector>

#include "core/files.h"
#include "core/text.h"
#include "platform/files.h"
#include "settings/filesteps.h"
#include "settings/parms.h"
#include "settings/prefscreens.h"

namespace settings {

namespace {

constexpr const char* yes = "Y";
constexpr const char* no = "N";

using filesteps::onfailure;

// Each entry is a line number counted from 1, the prompt for columns 1 to 40 and the value that
// starts in column 41, so a prompt must not be longer than 40 characters. The place in the file
// comes from the number, not from the order here; with a number given twice, the later entry would
// win. Numbers left out, such as 9, 18 or 33 to 35, stay wholly blank in the file. An empty value
// shows the prompt alone.
const std::vector<defaultprefline> table = {
    {2, "Sound and message after CAD work (Y/N)", no},
    {3, "Zoom wait in seconds (0 to 10)", "2"},
    {4, "CAD drawing folder", "C:\\TRILK97\\DATA\\CADDWGS\\"},
    {5, "Fraction characters in dimensions (Y/N)", yes},
    {6, "Character code for 1/4 in drawn texts", ""},
    {7, "Character code for 1/2 in drawn texts", ""},
    {8, "Character code for 3/4 in drawn texts", ""},
    {10, "Callout texts begin with MK (Y/N)", yes},
    {11, "Callout text file and input (Y/N)", no},
    {12, "Callouts show the required count (Y/N)", no},
    {13, "Callout style number (2, 3 or 4)", ""},
    {14, "Runs drawn of LINE GRID GRIX CMUV (1+)", "999"},
    {15, "Labels of range bars (1 = single)", "1"},
    {16, "Structure generation, first number", ""},
    {17, "Structure generation, second number", ""},
    {19, "Text style name", ""},
    {20, "Text style font file", ""},
    {22, "Bend type block scale multiplier", "4"},
    {24, "CAD program is AutoCAD (Y/N)", no},
    {26, "Text callout insertion mode (1 to 6)", "1"},
    {27, "Skip the zoom to a callout (Y/N)", no},
    {28, "Lines selected for callout format 8", "10"},
    {29, "Drawing text height", "12"},
    {30, "Blank after the MK of callouts (Y/N)", no},
    {31, "Bend type insertion scale", "12"},
    {32, "Bend chart corner pick divisor", "2"},
    {36, "Dwg files in job# subfolders (Y/N)", no},
    {37, "Grid lines in the small window (2-10)", "5"},
    {38, "No mark labels (Y/N)", no},
    {39, "Text width factor (0.1 to 3)", "1"},
    {40, "Structure generators upper limit", "999999"},
    {41, "Leaders for format 6 callouts (Y/N)", yes},
    {42, "Offer to move text callouts (Y/N)", yes},
    {43, "Mark label height factor (0 = text)", ""},
    {44, "Mark generated lines (Y/N)", no},
    {45, "Upper case texts (Y/N)", no},
    {46, "Ask the rotation of text callouts (Y/N)", no},
    {47, "Text callouts in the 2nd style (Y/N)", no},
    {48, "Mark label lift factor (0 to 1)", "1"},
    {49, "Structure outline and label scale", "1"},
    {50, "AutoCAD class name suffix", ""},
    {51, "Dash after the callout quantity (Y/N)", no},
    {52, "Polylines keep their width (Y/N)", yes},
    {53, "Second text style name", ""},
    {54, "Second text style font file", ""},
    {55, "Callouts and marks begin MK (Y/N)", no},
    {56, "Bend substitution in structures (Y/N)", no},
    {57, "No blanks in rebar callouts (Y/N)", no},
    {58, "Bend substitution (Y/N)", no},
    {59, "Callouts separated by `x` (Y/N)", no},
    {60, "Leader arrows as dimension arrows (Y/N)", no},
    {61, "Structure functions option (Y/N)", no},
    {62, "Callouts add the equivalent size (Y/N)", no},
    {63, "Text callout displacement factor", ""},
    {64, "Callout size from the size field (Y/N)", no},
    {65, "Callout text file label column (Y/N)", no},
    {66, "Callouts add the soft-metric size (Y/N)", no},
    {67, "Grid cell activation option (Y/N)", no},
    {68, "Callout codes in reverse order", ""},
    {69, "Callout codes in reverse order, 2nd", ""},
    {70, "Callout codes in reverse order, 3rd", ""},
    {71, "Labels beside drawn bars (Y/N)", yes},
    {72, "Bar label text height factor", "0.5"},
    {73, "Structure labels, first switch (Y/N)", no},
    {74, "Minutes to a weight refresh (0 = never)", ""},
    {75, "Bar texts in the MK form (Y/N)", no},
    {76, "Structure bar generation (Y/N)", yes},
    {77, "Bar texts with \" x \" (Y/N)", yes},
    {78, "Skip bend substitution (Y/N)", no},
    {79, "Colour number of concrete outlines", ""},
    {80, "Colour number of rebar", ""},
    {81, "Colour number of text", ""},
    {82, "Save the drawing on odd autosaves (Y/N)", no},
    {83, "Bar labels in quantity form (Y/N)", no},
    {84, "Count and size before range labels(Y/N)", no},
    {85, "Skip the drawing regeneration (Y/N)", no},
    {86, "RANG runs report (Y/N)", no},
    {87, "Panel generation, first switch (Y/N)", no},
    {88, "Text callout length factor", ""},
    {89, "Text colour of epoxy coated bars", ""},
    {90, "Text colour of other coated bars", ""},
    {91, "Slab format label (blank SLAB, NONE)", ""},
    {92, "Ask at start to work read-only (Y/N)", no},
    {93, "Bar labels: no size on bent bars (Y/N)", no},
    {94, "REL column in place of F (Y/N)", no},
    {95, "Callout text file line numbers (Y/N)", no},
    {96, "Function code computation option (Y/N)", no},
    {97, "Callout file when leaving (Y/N)", no},
    {98, "Warn: bend type change erases dims (Y/N)", no},
    {99, "Drawing window width added (x 100)", ""},
    {100, "Panel generation, first number", ""},
    {101, "Round the bends of drawn bars (Y/N)", no},
    {102, "Full width entry screen (Y, Y-offset)", no},
    {103, "Panel generation, second switch (Y/N)", no},
    {104, "Entry screen lines (25 to 50)", "25"},
    {105, "Panel generation, second number", ""},
    {106, "Beams and structure outlines (Y/N)", no},
    {107, "Bar labels begin with the REL label(Y/N)", no},
    {108, "Bar labels begin with multipliers (Y/N)", no},
    {109, "Callout text file choices (Y/N)", no},
    {110, "Erase and redraw callouts option (Y/N)", no},
    {111, "Line number cell colour (R,G,B or name)", ""},
    {112, "Move and leaders for format 8 (Y/N)", no},
    {113, "Callout style 4 shows the length (Y/N)", no},
    {114, "Footings and structure outlines (Y/N)", no},
    {115, "Format 5: REQ folded into Qty (Y/N)", no},
    {116, "RANG line from an earlier RANG (Y/N)", yes},
    {117, "Structure and mark labels (Y/N)", yes},
    {118, "Range bent labels option (Y/N)", no},
    {119, "Range label word (Y, A or N)", ""},
    {120, "Structure labels, second switch (Y/N)", no},
    {121, "RANG structure label (Y/N)", yes},
    {122, "Range labels without the count (Y/N)", no},
    {123, "Layer of concrete outlines", ""},
    {124, "Layer of text callouts", ""},
    {125, "Layer of rebar", ""},
    {126, "Lap schedule (Y, N, A or blank = ask)", ""},
    {127, "Format 4 drops an unused REQ col. (Y/N)", no},
    {128, "Include TIMES with format 6 (Y/N)", no},
    {129, "Leaders as splines with arrow (Y/N)", no},
    {130, "Weight total when leaving (Y/N)", yes},
    {131, "Comment text colour (R,G,B or name)", ""},
    {132, "The + key in the dimension grid (Y/N)", no},
    {133, "Structure outlines option (Y/N)", yes},
    {134, "Mode controls and dimension grid (Y/N)", no},
    {135, "Text callout percentage", ""},
    {136, "Bars drawn in plan view (Y/N)", yes},
    {137, "Range labels option (Y/N)", no},
    {138, "Dimension texts with ' \" marks (Y/N)", no},
    {139, "Release choice when leaving (Y/N)", no},
};

}  // namespace

// The reference stays good for the whole run. The table is filled while the program's static
// objects are built, so a static initialiser in another source file must not count on it.
const std::vector<defaultprefline>& defaultcadprefslines() { return table; }

// Both paths are put together at each call, so they follow whatever program drive getprogramdrive
// gives at that moment.
std::string cadprefsfilepath() { return getprogramdrive() + "\\TRILK97\\SYSTEM\\PARMSCAD.TXT"; }
std::string cadprefsquepath() { return getprogramdrive() + "\\TRILK97\\SYSTEM\\PARMSCAD.que"; }

// Builds the whole file in memory, blank lines first and the table laid over them, and hands it
// over in one piece. The result is false when the file could not be created, which includes the
// case that it already exists; an existing file is not overwritten.
bool writedefaultcadprefsfile() {
  std::vector<std::string> lines(cadprefslinecount, std::string(cadprefslinewidth, ' '));
  // The inner padding brings the value to column 41, the outer one brings the line to full width.
  // Entry 14 lands in element 13 with its prompt in columns 1 to 40 and 999 in columns 41 to 43.
  // The subtraction needs line numbers from 1 to cadprefslinecount, as the element is not range
  // checked.
  for (const defaultprefline& d : table)
    lines[static_cast<std::size_t>(d.line - 1)] = core::padright(core::padright(d.prompt, 40) + d.value, cadprefslinewidth);
  std::string text;
  // The last line gets its line end too.
  for (const std::string& l : lines) text += l + "\r\n";
  // Exclusive creation: a workstation that wrote the file first keeps its own.
  return platform::createexclusive(cadprefsfilepath(), text).ok;
}

// Fills lines so that the element number is the line number; element 0 is there only to make that
// so. Three layers go on top of each other: blanks, then the preferences file, then the update
// file. The result is the last line that held text in the preferences file as it stood before the
// update, or 0 when that file is missing or blank.
int readcadprefslines(std::vector<std::string>& lines) {
  lines.assign(cadprefslinecount + 1, std::string(cadprefslinewidth, ' '));
  // This is the border for the merge below: up to it the values belong to the user, after it the
  // update may bring its own. It has to be known before the update file is looked at.
  int lastfilled = 0;
  // A drive with no CAD preferences gets the readable default file, so the preference screen
  // shows what each line is for.
  if (!core::fileexists(cadprefsfilepath()) && !core::fileexists(cadprefsquepath()))
    (void)writedefaultcadprefsfile();
  // Lays text over the start of a line and leaves the rest, so a short line keeps its blanks up to
  // the full width and a long one is cut at that width. Later column access can then count on
  // lines of one length.
  auto over = [](std::string& line, const std::string& from) {
    const std::size_t n = std::min(from.size(), cadprefslinewidth);
    line.replace(0, n, from, 0, n);
  };
  if (core::fileexists(cadprefsfilepath())) {
    std::vector<std::string> file;
    filesteps::readlines(cadprefsfilepath(), file, onfailure::repeat);
    // File lines past cadprefslinecount are not taken over; lines the file does not have stay
    // blank.
    for (std::size_t i = 1; i <= cadprefslinecount && i <= file.size(); ++i) {
      over(lines[i], file[i - 1]);
      if (!core::isblanktext(file[i - 1])) lastfilled = static_cast<int>(i);
    }
  }
  if (core::fileexists(cadprefsquepath())) {
    // The update renews the descriptions up to the last filled line and brings whole lines
    // after it; the file is written back.
    std::vector<std::string> que;
    filesteps::readlines(cadprefsquepath(), que, onfailure::repeat);
    for (std::size_t i = 1; i <= cadprefslinecount && i <= que.size(); ++i) {
      const std::string& q = que[i - 1];
      if (static_cast<int>(i) > lastfilled) over(lines[i], q);
      else lines[i].replace(0, 40, core::leftbounded(q + std::string(40, ' '), 40));
    }
    // The update file is not removed here, so it is merged again at the next reading. By then the
    // lines it brought are filled lines of the preferences file, so only their descriptions are
    // renewed and a value the user has since changed is kept.
    writecadprefslines(lines);
  }
  return lastfilled;
}

// Takes the table in the form readcadprefslines gives it: element 0 is dropped and element 1
// becomes the first line of the file. The vector must have at least that element 0, as the copy
// starts one past the beginning.
void writecadprefslines(const std::vector<std::string>& lines) {
  std::vector<std::string> out(lines.begin() + 1, lines.end());
  filesteps::writelines(cadprefsfilepath(), out, onfailure::repeat);
}

}  // namespace settings
