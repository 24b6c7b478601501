/*
 * Holds the printer dialog's model and the paper, font, copies and text helpers that printouts
 * call on the one surface, vsprinter(). The dialog takes its questions from prs and leaves its
 * answers there: showprinterdialog builds a box, passes it to a hook, then reads the cancel flag.
 * The preview helpers keep their saved values in static slots, so a restore gives back the latest
 * save, whoever made it. The text helpers change the surface's font as they go, so what prints
 * next depends on which helper ran last.
 */
#include "printing/helpers.h"

#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"

namespace printing {

// Compares with exactly 1, meaning no conversion: an imperial job at 0.4536 gives true, a metric
// job at 2.2046 gives false.
bool weightfactorprintskilograms(double factor) {
  return settings::gs.isimperiallengths ? factor != 1 : factor == 1;
}

namespace {

// Zero or blank marks a value as not kept, and the restore skips it.
struct previewsaved {
  std::int16_t papersize = 0;
  double fontsize = 0;
  std::string fontname;
  std::int16_t copies = 0;
};
previewsaved& savedpreview() {
  static previewsaved s;
  return s;
}
fontstate& savedfont() {
  static fontstate f;
  return f;
}

// Reads the size back to learn whether the printer took it. If not, the dimensions go in as twips,
// 8.5 x 14 inches becoming 12240 x 20160, before the user-defined size is selected.
void setpaperorusersize(std::int16_t code, double widthinches, double heightinches) {
  VSPrinter& v = vsprinter();
  v.setpapersize(code);
  if (v.papersize() == code) return;
  v.setpaperwidth(widthinches * 1440);
  v.setpaperheight(heightinches * 1440);
  v.setpapersize(paperuser);
}

}  // namespace

printerdialogbox::printerdialogbox() {
  caption_ = core::isblanktext(prs.printheading2) ? std::string("Printer Dialog Box")
                                              : prs.printheading2 + " - " + "Printer Dialog Box";
  printers_ = vsprinter().devices();
  selected = prs.printername;
  showsorientation_ = prs.printoption1 != 0;
  portrait = prs.printoption2 != 0;
  showscopies_ = prs.printoption3 != 0;
  // There is no upper limit here: a stored 12 shows as "12", and the check on Okay then turns it
  // into 1.
  copiestext = prs.printcopies > 1 ? std::to_string(prs.printcopies) : std::string("1");
  showsfonttext_ = prs.printoption4 != 0;
  fonttext_ = prs.printtitle;
}

void printerdialogbox::clickprinter(int i) {
  if (i >= 0 && i < static_cast<int>(printers_.size())) selected = printers_[static_cast<std::size_t>(i)];
}

void printerdialogbox::leavecopies() {
  const std::string t = core::trimvariant(copiestext);
  // At most four digits pass, which keeps std::stoi from throwing on overflow; "007" is accepted
  // as 7.
  bool digits = !t.empty() && t.size() <= 4;
  for (char c : t) digits = digits && c >= '0' && c <= '9';
  const int n = digits ? std::stoi(t) : 0;
  if (n < 1 || n > 9) {
    copiestext.assign(1, '1');  // (assigning the literal trips a false overlap warning of g++ 12)
    prs.printcopies = 1;
    core::playerrorsound();
    return;
  }
  copiestext = std::to_string(n);
  prs.printcopies = static_cast<std::int16_t>(n);
}

// Checks the copies box itself, so text typed just before Okay still counts. A blank selection is
// stored in printername but leaves the surface's device alone. Once closed, further calls do
// nothing.
void printerdialogbox::okay() {
  if (closed_) return;
  if (showscopies_) leavecopies();
  prs.printername = selected;
  if (!core::isblanktext(selected)) vsprinter().setdevice(core::trimvariant(selected));
  if (showsorientation_) prs.printoption2 = portrait ? -1 : 0;
  closed_ = true;
}

// Copies already stored by leavecopies stay in prs; only the flag tells the caller to stop.
void printerdialogbox::cancel() {
  if (closed_) return;
  prs.printdialogcancelled = -1;
  closed_ = true;
}

void okaywithoutdialog(printerdialogbox& box) { box.okay(); }

bool showprinterdialog() {
  prs.printdialogcancelled = 0;
  printerdialogbox box;
  printhooks.printerdialog(box);
  // A dialog closed without a button (the window's close box) counts as Cancel.
  if (!box.closed()) box.cancel();
  return prs.printdialogcancelled == 0;
}

std::string printfonttext(const std::string& name, double points, double defaultpoints) {
  const std::string font = core::isblanktext(name) ? vsprinter().fontname() : core::trimvariant(name);
  return font + "  " + core::numstr(points > 0 ? points : defaultpoints) + " Point";
}

void printpaperletter() { vsprinter().setpapersize(paperletter); }
void printpaperlegal() { setpaperorusersize(paperlegal, 8.5, 14); }
void printpapertabloid() { setpaperorusersize(papertabloid, 11, 17); }

void printorientationset() {
  if (settings::gs.parmsline20 != 0) vsprinter().setorientation(settings::gs.parmsline20);
}

// A restore with nothing saved changes nothing and returns 0.
std::int16_t printpreviewsettings(bool save) {
  VSPrinter& v = vsprinter();
  previewsaved& s = savedpreview();
  if (save) {
    s.papersize = v.papersize();
    s.fontsize = v.fontsize();
    s.fontname = v.fontname();
    s.copies = v.copies();
    return s.copies;
  }
  if (s.papersize > 0) v.setpapersize(s.papersize);
  if (s.fontsize > 0) v.setfontsize(s.fontsize);
  if (!core::isblanktext(s.fontname)) v.setfontname(s.fontname);
  if (s.copies > 0) v.setcopies(s.copies);
  return s.copies;
}

void printcopiesset(std::int16_t copies) {
  if (copies < 2) return;
  vsprinter().setcopies(copies);
  vsprinter().setcollate(true);
}

void printnewpage(std::int16_t pagecount) {
  if (pagecount > 0) vsprinter().newpage();
}

// Returns the device's own spelling, not the caller's.
std::string findprinterbyname(const std::string& name) {
  const std::string wanted = core::trimvariant(name);
  if (wanted.empty()) return "";
  for (const std::string& p : vsprinter().devices())
    if (core::sametextignorecase(p, wanted)) return p;
  return "";
}

void printfontset(float points, std::int32_t color) {
  VSPrinter& v = vsprinter();
  v.setfontname("Arial");
  v.setfontbold(true);
  v.setfontsize(points);
  v.settextcolor(color);
}

void printfontcourier() {
  VSPrinter& v = vsprinter();
  v.setfontname("courier");
  v.setfontbold(false);
  v.setfontsize(12);
  v.settextcolor(0);
}

void printfontroman8() {
  VSPrinter& v = vsprinter();
  v.setfontname("roman-8");
  v.setfontbold(false);
  v.setfontitalic(false);
  // With a setting of 0 or less the size in force stays.
  if (settings::gs.parmsline34 > 0) v.setfontsize(settings::gs.parmsline34);
  v.settextcolor(0);
}

void printtextbox(const std::string& text, double x, double y, float points, std::int32_t color) {
  printfontset(points, color);
  VSPrinter& v = vsprinter();
  v.setcurrentx(x * 144);
  v.setcurrenty(y * 144);
  v.printtext(text);
}

void printtextat(const std::string& text, double x, double y, float points, std::int32_t color) {
  printfontset(points, color);
  VSPrinter& v = vsprinter();
  // The width depends on the font, so printfontset must come first. At x = 40 a text 1000 twips
  // wide starts at 5760 - 500 = 5260.
  v.setcurrentx(x * 144 - v.textwidth(text) / 2);
  v.setcurrenty(y * 144);
  v.printtext(text);
  printfontcourier();
}

void printtextcell(const std::string& text, double x, double y, float points, std::int32_t color) {
  printtextbox(text, x, y, points, color);
  printfontcourier();
}

void previewfontstate(bool save) {
  if (save) savedfont() = vsprinter().font();
  else vsprinter().setfont(savedfont());
}

void printclipboardpicture() {
  auto pic = printhooks.clipboardpicture();
  // Leaving before startdoc avoids printing an empty document.
  if (!pic) return;
  VSPrinter& v = vsprinter();
  v.setdocname("Screen Picture");
  v.startdoc();
  v.drawpicture(pic, 720, 720);
  v.enddoc();
}

// Red is the low byte, so index 4 (0x000080) is dark red. The mask wraps other indexes: 16 gives
// entry 0, -1 gives 15.
std::int32_t qbcolor(int index) {
  static const std::int32_t palette[16] = {
      0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
      0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  return palette[index & 15];
}

namespace detail {
// Clears prs whole, including the text viewers' settings and the load symbol.
void resethelpers() {
  savedpreview() = previewsaved{};
  savedfont() = fontstate{};
  prs = printstate{};
}
}  // namespace detail

}  // namespace printing
