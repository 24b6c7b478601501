#pragma once
// The printer dialog's model and globals, the page and font helpers every printout uses, and the
// settings of the text viewers. All of them work on the one surface, vsprinter().
// Positions of the helpers are tenths of an inch (144 twips) from the page's top left.
#include <cstdint>
#include <string>
#include <vector>

#include "printing/surface.h"

namespace printing {

// A printout's weights print in kilograms: the job's own weights (pounds in an imperial job,
// kilograms in a metric one) times the printout's weight factor (1, 0.4536 or 2.2046).
bool weightfactorprintskilograms(double factor);

// --- the printer dialog (frmPrinterdialogbox) ---

// What the printer dialog, the text viewers and the load list's text printout keep between
// their callers, owned in one place.
struct printstate {
  // The printer dialog: callers fill these before the dialog and read them after it.
  std::string printername;    // the "Selected Printer"; Okay writes the chosen one back
  std::string printheading2;  // the caption's prefix
  std::string printtitle;     // the font text shown read-only
  std::int16_t printcopies = 0;
  flag printoption1 = 0;  // show the Portrait / Landscape choice
  flag printoption2 = 0;  // Portrait chosen (written on Okay while the choice is shown)
  flag printoption3 = 0;  // show the copies box
  flag printoption4 = 0;  // show the font text
  flag printdialogcancelled = 0;

  // The text viewers' settings (printing/ui/frmViewfile.h).
  std::string viewfilepath, viewfiletitle;
  std::int16_t viewfilewidth = 0, viewfileoption = 0, viewfilecolwidth = 0;
  flag viewerpressenter = 0, viewerpressenter2 = 0, vieweroption1 = 0;
  double viewerleft = 0, viewertop = 0, viewerwidth = 0;  // twips

  // The symbol and colours the load list's text printout read from its "~~LLLC" line.
  std::string loadsymbol, loadsymbolcolor1, loadsymbolcolor2, loadsymbolcolor3;
};
inline printstate prs;

// What the dialog shows and what its buttons do, without the screen: the Qt dialog and the
// tests' scripts both drive it.
class printerdialogbox {
 public:
  // Reads prs and lists the surface's printers.
  printerdialogbox();
  // prefix + " - " + "Printer Dialog Box", or the plain caption when the prefix is blank.
  const std::string& caption() const { return caption_; }
  const std::vector<std::string>& printers() const { return printers_; }
  bool showsorientation() const { return showsorientation_; }
  bool showscopies() const { return showscopies_; }
  bool showsfonttext() const { return showsfonttext_; }
  const std::string& fonttext() const { return fonttext_; }

  std::string selected;    // the "Selected Printer" box
  bool portrait = true;    // the orientation choice
  std::string copiestext;  // the copies box

  // A click on printer i (from 0) puts its name into the selected box.
  void clickprinter(int i);
  // Leaving the copies box: 1 to 9 is stored in printcopies; anything else resets the box and
  // printcopies to 1 with the error sound.
  void leavecopies();
  // Okay: the chosen printer goes on the surface and into printername; the orientation answer
  // goes into printoption2 when the choice was shown.
  void okay();
  // Cancel: printdialogcancelled.
  void cancel();
  bool closed() const { return closed_; }

 private:
  std::string caption_;
  std::vector<std::string> printers_;
  bool showsorientation_ = false, showscopies_ = false, showsfonttext_ = false;
  std::string fonttext_;
  bool closed_ = false;
};

// Shows the printer dialog through printhooks.printerdialog (without a window system: Okay at once); true unless it was
// cancelled. Clears printdialogcancelled first.
bool showprinterdialog();

// The dialog's font text: name + "  " + numstr(size) + " Point" of the font a printout prints in. A
// blank name prints in the surface's font in force, a size of 0 or less in the printout's own
// default size, so the text names those rather than a blank and "0 Point".
std::string printfonttext(const std::string& name, double points, double defaultpoints);

// --- page helpers ---

void printpaperletter();
// Legal (8.5 x 14) and 11 x 17; a printer that refuses the size gets the user-defined paper of
// the same dimensions.
void printpaperlegal();
void printpapertabloid();
// The orientation of setup line 20 when it is not 0.
void printorientationset();
// True: keeps the surface's paper size, font size, font name and copies, returns the copies.
// False: puts back each kept value that is set (sizes above 0, a name not blank, copies above 0).
std::int16_t printpreviewsettings(bool save);
// Two or more copies go on the surface, collated; 0 or 1 leave it unchanged.
void printcopiesset(std::int16_t copies);
// A new page when the count is above 0.
void printnewpage(std::int16_t pagecount);
// The installed printer of that name (trimmed, ignoring case); "" when there is none.
std::string findprinterbyname(const std::string& name);

// --- font helpers ---

// Arial bold at the size and colour.
void printfontset(float points, std::int32_t color);
// "courier", not bold, 12 points, black.
void printfontcourier();
// "roman-8", neither bold nor italic, at the size of setup line 34, black.
void printfontroman8();
// Arial bold of the size and colour at x, y; the font stays selected.
void printtextbox(const std::string& text, double x, double y, float points, std::int32_t color);
// Arial bold of the size and colour, centred on x with its top at y; then the Courier font.
void printtextat(const std::string& text, double x, double y, float points, std::int32_t color);
// Arial bold of the size and colour with its top left at x, y; then the Courier font.
void printtextcell(const std::string& text, double x, double y, float points, std::int32_t color);
// True keeps the whole font state in one slot (a second save overwrites it); false puts it back.
void previewfontstate(bool save);
// The clipboard's picture as a one-page document, half an inch in from the top and left.
void printclipboardpicture();

// The 16 colours of the palette that setup line 50 indexes, as colour values.
std::int32_t qbcolor(int index);

}  // namespace printing
