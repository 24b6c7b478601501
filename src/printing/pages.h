#pragma once
// The page model of every printout: pages holding texts and shaded boxes at positions in inches
// from the paper's top left corner. A printout lays its pages out here; the preview, a printer
// or a PDF file then render them (printing/ui/FVSP.h), and tests read them back as text.
//
// Texts are Windows-1252 bytes, as the program's files hold them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace printing {

using flag = std::int16_t;

struct textitem {
  double x = 0, y = 0;      // top left of the text's line, inches
  double height = 0;        // height of the line, inches
  std::string text;
  std::string fontname;
  double points = 10;
  bool bold = false;
};

struct boxitem {
  double x = 0, y = 0, width = 0, height = 0;  // inches
  std::int32_t fill = 0;  // red + 256 green + 65536 blue
};

struct page {
  std::vector<boxitem> boxes;  // drawn first, under the texts
  std::vector<textitem> texts;
};

struct document {
  std::string title;
  double paperwidth = 8.5;   // inches, portrait
  double paperheight = 11;
  std::vector<page> pages;
  // Every page as "--- page N ---" followed by its texts, one a line in the order they were
  // laid out, trailing blanks removed; boxes as "[band y]" lines.
  std::string textdump() const;
};

// --- the text-file printout ---

// Lines per inch of a text file printed line for line, and the layout of such a page.
constexpr double textfilelinesperinch = 6;
constexpr double textfilemargin = 0.5;      // inches on every side
constexpr const char* textfilefont = "Courier New";  // fixed pitch, so columns line up
constexpr double textfilepoints = 10;
constexpr std::int32_t textfileband = 0xE6E6E6;  // light grey

// Lays out text lines one per printed line, six to the inch. A line holding a form feed (code
// 12) starts a new page before the next line that is not blank; a full page goes on to the next.
// No more than pagelimit pages are laid out. With shading on, the lines of a page from line
// firstshaded on carry a band: every second one (pattern false) or every other pair (true).
document layouttextlines(const std::vector<std::string>& lines, const std::string& title,
                         bool pattern, bool shading, int firstshaded, int pagelimit);

// The general printer of a text file: asks the printer dialog first (cancelled: nothing is
// printed), then lays the file out as layouttextlines does and shows it in the print preview.
// A file that cannot be read prints nothing.
void printtextfile(bool pattern, flag shading, std::int16_t firstshaded, const std::string& path,
                   const std::string& title, std::int16_t pagelimit);

// The screens' side of printing. The Qt preview installs itself (installprintpreview in
// printing/ui/FVSP.h); until then the printer dialog counts as accepted and a document shown
// is kept in lastdocument, which is what batch runs and tests see.
struct printhooks {
  std::function<bool(const std::string& title)> printerdialog = [](const std::string&) { return true; };
  std::function<void(const document&)> showpreview;
};
inline printhooks hooks;
inline document lastdocument;
// Hands printtextfile to the preference screens of the settings library (called once at start).
void installsettingshooks();

inline void resethooks() {
  hooks = printhooks{};
  lastdocument = document{};
}

}  // namespace printing
