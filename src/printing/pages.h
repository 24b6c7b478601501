#pragma once
// The page model of every printout: pages holding texts, shaded bands, lines, rectangles,
// ellipses and pictures at positions in inches from the page's origin (the printable area's top
// left corner for pages the surface lays out, the paper's for pages built by hand). A printout
// lays its pages out here, mostly through the surface (printing/surface.h, which works in twips);
// the preview, a printer or a PDF file then render them (printing/ui/FVSP.h), and tests read them
// back as text.
//
// Texts are Windows-1252 bytes, as the program's files hold them. Colours are the program's
// colour values: red + 256 green + 65536 blue.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/pictures.h"
#include "platform/seam.h"
#include "platform/state.h"

namespace printing {

using flag = std::int16_t;

struct textitem {
  double x = 0, y = 0;      // top left of the text's line (its starting point), inches
  double height = 0;        // height of the line, inches
  std::string text;
  std::string fontname;
  double points = 10;
  bool bold = false;
  bool italic = false, underline = false, strikethrough = false;
  std::int32_t color = 0;
  std::int16_t angle = 0;   // tenths of a degree, counter-clockwise about the starting point
  double charstep = 0;      // inches from one character to the next; 0: the font's own advances
};

// Filled bands under everything else of the page (the shading of text-file printouts).
struct boxitem {
  double x = 0, y = 0, width = 0, height = 0;  // inches
  std::int32_t fill = 0;
};

struct shapeitem {
  enum kindtype : std::uint8_t { line, rectangle, ellipse } kind = line;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // inches: the ends of a line, the corners of a box
  double penwidth = 0;                     // twips; 0 is the thinnest line the device draws
  std::int32_t color = 0;
};

struct pictureitem {
  double x = 0, y = 0, width = 0, height = 0;  // inches
  std::shared_ptr<const platform::picture> pic;
};

// Paper sizes by their printer codes.
constexpr std::int16_t paperletter = 1, papertabloid = 3, paperlegal = 5, paperuser = 256;

// The part of the paper a printer reaches: inches in from each edge of the page as it lies.
// A printer that reports none (and the preview and PDF files) gets a quarter inch all round.
constexpr double defaultprintablemargin = 0.25;
struct printablearea {
  double left = defaultprintablemargin, top = defaultprintablemargin;
  double right = defaultprintablemargin, bottom = defaultprintablemargin;
};

struct page {
  std::vector<boxitem> boxes;  // drawn first, under the rest
  std::vector<textitem> texts;
  std::vector<shapeitem> shapes;
  std::vector<pictureitem> pictures;
  // Texts, shapes and pictures in the order they were issued: the kind in the top two bits,
  // the index in its vector below. Pages built by hand may leave it empty; they draw shapes,
  // then pictures, then texts.
  std::vector<std::uint32_t> order;
  double paperwidth = 8.5, paperheight = 11;  // inches, as the page lies (landscape swapped)
  std::int16_t papersize = paperletter;
  std::int16_t orientation = 0;  // 0 portrait, 1 landscape
  // Where the printer reaches on this paper, and where on the paper the page's coordinates
  // begin. The printouts place their texts from the printer's first printable dot, as printer
  // coordinates do, so the surface puts the origin at the printable area's top left corner;
  // the renderers print it there, moved sideways to centre the ink (printedorigins below).
  // Pages laid out from the paper's edge keep 0, 0.
  printablearea area;
  double originx = 0, originy = 0;  // inches
  // How far right the printout's own setting moves its layout (a shop's offset for its
  // binding), inches: printing keeps it on top of the centring.
  double layoutshift = 0;

  enum itemkind : std::uint32_t { textkind = 0, shapekind = 1, picturekind = 2 };
  void addtext(textitem t);
  // A new text at the end of the drawing order, to be filled in.
  textitem& newtext();
  void addshape(const shapeitem& s);
  void addpicture(pictureitem p);
  // Calls f(kind, index) for every text, shape and picture in drawing order.
  void foreachitem(const std::function<void(itemkind, std::size_t)>& f) const;
};

struct document {
  std::string title;
  double paperwidth = 8.5;   // inches, of the first page
  double paperheight = 11;
  std::vector<page> pages;
  // Every page as "--- page N ---", then "[paper W x H landscape]" when it is not letter
  // portrait, its bands as "[band y]" lines, then its items in drawing order: a text as its
  // text with trailing blanks removed, "[line x1 y1 x2 y2 pen w]", "[rectangle ...]",
  // "[ellipse ...]" (twips) and "[picture x y w h]" (twips).
  std::string textdump() const;
};

// --- where the pages are printed ---

// A page's ink: the box round everything it prints, in the page's own coordinates (inches);
// texts by their printed characters (leading and trailing blanks left out), lines and boxes by
// their ends and corners (a pen of a few twips is no reason to move a page). Empty when the
// page prints nothing.
struct inkbox {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool empty = true;
  void add(double x, double y);
  void add(const inkbox& other);
};
inkbox pageink(const page& p);

// A position on the paper, inches from its top left corner.
struct paperpoint {
  double x = 0, y = 0;
};
// Where each page's origin is printed on its paper. The layouts place their items from the
// printable area's corner and most leave more room on the right than on the left, so the
// renderers move the ink of the pages sharing a paper (size, orientation and printable area)
// sideways until it stands centred between the area's left and right edges: every page of a
// document keeps its columns where the others have them (a rule drawn from one edge of the
// area to the other stays where it was). A page's layoutshift moves its ink that much further
// right, as far as the area's right edge while the ink fits the area. Up and down, the origin
// stays where the page puts it. The page model itself keeps its coordinates.
std::vector<paperpoint> printedorigins(const document& doc);
// The same for a page printed alone.
paperpoint printedorigin(const page& p);

// --- the text-file printouts ---

// Lines per inch of a text file printed line for line, and the layout of such a page.
constexpr double textfilelinesperinch = 6;
constexpr double textfilemargin = 0.5;      // inches on every side
constexpr const char* textfilefont = "Courier New";  // fixed pitch, so columns line up
constexpr double textfilepoints = 10;
constexpr std::int32_t textfileband = 0xE6E6E6;  // light grey

// How a text file is laid out; the defaults are the plain portrait printout.
struct textfilelayout {
  double points = textfilepoints;
  bool landscape = false;
  double charstep = 0;  // inches between characters when the lines are spread; 0: natural
};

// Lays out text lines one per printed line, six to the inch. A line holding a form feed (code
// 12) starts a new page before the next line that is not blank; a full page goes on to the next.
// No more than pagelimit pages are laid out. With shading on, the lines of a page from line
// firstshaded on carry a band: every second one (pattern false) or every other pair (true).
document layouttextlines(const std::vector<std::string>& lines, const std::string& title,
                         bool pattern, bool shading, int firstshaded, int pagelimit,
                         const textfilelayout& layout = {});

// The general printer of a text file: asks "Do you want to continue ?" (No: nothing printed,
// prs.printdialogcancelled stays set), then the printer dialog headed "Portrait Printout" (Cancel:
// nothing printed), then lays the file out as layouttextlines does on the surface and ends the
// document (shown in the preview while the preview switch is on). A file that cannot be read
// prints nothing.
void printtextfile(bool pattern, flag shading, std::int16_t firstshaded, const std::string& path,
                   const std::string& title, std::int16_t pagelimit);
// The same on the given paper, font size (9.75 when 0) and orientation; with spread set each
// line's characters stand at equal steps so that charsperline characters fill linewidth inches.
// The trailing options are accepted and have no effect on the layout.
void printtextfilefitted(const std::string& path, const std::string& title, std::int16_t lastpage,
                         std::int16_t charsperline, float points, flag portrait, float linewidth,
                         flag spread, flag option2 = 0, std::int16_t option3 = 0, flag option4 = 0,
                         flag option5 = 0);
// The load list's text printout. With the start flag it asks the question and shows the printer
// dialog (No or Cancel set prs.printdialogcancelled and print nothing), sets up portrait letter
// paper, the preview switch from setup line 168 and starts a document; without it the lines go
// on a new page of the document still open. A line holding "~~LLLC" is not printed: the
// comma-separated texts after the marker become prs.loadsymbol, prs.loadsymbolcolor1 and
// prs.loadsymbolcolor2 (printing/helpers.h). Unless keepopen is set the document is then ended; the preview settings are
// restored at the end.
void printloadlistpage(flag shading, const std::string& path, const std::string& title, flag start,
                       std::int16_t pagelimit, flag keepopen);

// --- the screens' side of printing ---

// The two ends of a printout that are no printer, offered by these names beside the installed
// printers (and the preview the default when none is installed): a PDF file, whose name is
// asked for when the document ends, and the preview, shown whatever the preview switch says.
constexpr const char* pdfprinter = "PDF File";
constexpr const char* previewprinter = "Print Preview";

// What a document sent straight to a printer is printed with.
struct printjob {
  std::string printer;
  std::int16_t copies = 1;
  bool collate = false;
};

class printerdialogbox;
// The printer dialog without a window system: Okay at once.
void okaywithoutdialog(printerdialogbox& box);

// The print layer's screens and devices, which the Qt layer (installprintpreview in
// printing/ui/FVSP.h) fills once at start-up. A document ended is kept in lastdocument either
// way. Without a window system (batch runs) there are no printers, every paper size is taken,
// the printer dialog answers Okay and printouts get a quarter-inch printable margin; showing,
// printing and the clipboard need the Qt layer.
struct printhookset {
  // Runs the printer dialog over its model: the Qt dialog, or a test's script of clicks.
  platform::seam<void(printerdialogbox&)> printerdialog{"printing::printhooks.printerdialog", okaywithoutdialog};
  // Shows the ended document modally (preview switch on).
  platform::seam<void(const document&)> showpreview{"printing::printhooks.showpreview"};
  // Prints the ended document (preview switch off); false when it could not be printed.
  platform::seam<bool(const document&, const printjob&)> printdirect{"printing::printhooks.printdirect"};
  // The installed printers, and the one used when none was chosen.
  platform::seam<std::vector<std::string>()> printers{"printing::printhooks.printers",
                                                      [] { return std::vector<std::string>{}; }};
  platform::seam<std::string()> defaultprinter{"printing::printhooks.defaultprinter", [] { return std::string(); }};
  // Whether the printer takes that paper size; a refused size leaves the paper unchanged.
  platform::seam<bool(const std::string& printer, std::int16_t papersize)> printeraccepts{
      "printing::printhooks.printeraccepts", [](const std::string&, std::int16_t) { return true; }};
  // The printable area of that printer on that paper (papersize code, orientation 0 or 1), as the
  // printer reports it; a printer reporting none, the preview and PDF files: a quarter inch.
  platform::seam<printablearea(const std::string& printer, std::int16_t papersize, std::int16_t orientation)>
      printablemargins{"printing::printhooks.printablemargins",
                       [](const std::string&, std::int16_t, std::int16_t) { return printablearea{}; }};
  // The clipboard's picture (printclipboardpicture); null when there is none.
  platform::seam<std::shared_ptr<const platform::picture>()> clipboardpicture{"printing::printhooks.clipboardpicture"};
};
inline printhookset printhooks;
// The printer in use refuses copies: the surface then keeps one copy whatever it is given.
inline bool keeponecopy = false;
inline document lastdocument;
// Hands printtextfile to the preference screens of the settings library (called once at start).
void installsettingshooks();

// Back to the defaults: hooks, the last document, the surface, the printer dialog's globals and
// the saved preview settings.
void resetprinthooks();
// Every printout's state back to its start: the above first, then each printout's own (the
// bar list's font set-up needs the fresh surface).
void resetprintingstate();
inline const int printingstatereset = platform::registerstatereset(&resetprintingstate);

}  // namespace printing
