// The page services of the detailing list printouts.
#include "printing/detailinglist/dlprimitives.h"

#include <algorithm>
#include <cmath>

#include "bending/types/bendletters.h"
#include "bending/types/bendtypes.h"
#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "materials/materials.h"
#include "printing/sketch/sketch.h"
#include "printing/surface.h"

namespace printing {

namespace {

// Twips, 1440 to the inch: a column unit is a tenth of an inch, a row an eighth.
constexpr double tenth = 144, rowtwips = 180;

// Positions are sums and products of decimals, so equality is tested with a small tolerance.
bool near(double a, double b) { return std::abs(a - b) < 1e-6; }

// The list's font: the landscape lists' name and size (setup lines 33, 34), else the portrait
// ones (26, or the font in force when blank; 13, or 7.2); bold on the iron list.
void setlistfont() {
  VSPrinter& vp = vsprinter();
  const auto& gs = settings::gs;
  if (dlislandscapefont()) {
    vp.setfontname(gs.parmsline33);
    vp.setfontsize(gs.parmsline34);
  } else {
    if (!core::isblanktext(gs.printerport)) vp.setfontname(core::trimvariant(gs.printerport));
    vp.setfontsize(gs.parmsline13 > 0 ? gs.parmsline13 : 7.2);
  }
  // Bold is only switched on here, never off; on other lists the weight left by earlier printing
  // stays.
  if (dlrun.isironlist) vp.setfontbold(true);
}

// Prints the text at the current position; with setup line 55 every "DIA." becomes an "O"
// overprinted by "/" a third of its width to the right.
void printcelltext(const std::string& text) {
  VSPrinter& vp = vsprinter();
  const std::string padded = text + " ";
  if (!settings::gs.parmsline55 || core::ucase(padded).find("DIA.") == std::string::npos) {
    vp.printtext(text);
    return;
  }
  // The search runs on the upper-case text but the pieces are cut from the original, so the rest
  // of the text keeps its case. Positions agree because both have the same length.
  const std::string upper = core::ucase(padded);
  double x = vp.currentx();
  const double y = vp.currenty();
  std::size_t from = 0;
  for (std::size_t at = upper.find("DIA.", from); at != std::string::npos;
       at = upper.find("DIA.", from)) {
    const std::string before = padded.substr(from, at - from);
    if (!before.empty()) {
      vp.setcurrentx(x);
      vp.setcurrenty(y);
      vp.printtext(before);
      x += vp.textwidth(before);
    }
    const double w = vp.textwidth("O");
    vp.setcurrentx(x);
    vp.setcurrenty(y);
    vp.printtext("O");
    vp.setcurrentx(x + w / 3);
    vp.setcurrenty(y);
    vp.printtext("/");
    // The pen moves on by a fixed tenth of an inch whatever the width of the letter, and the
    // search resumes after the four characters of "DIA.".
    x += tenth;
    from = at + 4;
  }
  const std::string rest = padded.substr(from);
  vp.setcurrentx(x);
  vp.setcurrenty(y);
  if (!core::isblanktext(rest)) vp.printtext(rest);
}

void rect(double x1, double y1, double x2, double y2) { vsprinter().drawrectangle(x1, y1, x2, y2); }
void line(double x1, double y1, double x2, double y2) { vsprinter().drawline(x1, y1, x2, y2); }

enum class layout { vary, label, portrait, iron, legal, tabloid, bending, landscape };

// The first match wins, so the order ranks the styles: a portrait list gets the portrait columns
// even when it is also an iron list, and the paper sizes count only after the list choices above
// them.
layout currentlayout() {
  if (dlchoices.isvarystrbarslist) return layout::vary;
  if (dlchoices.islabellist) return layout::label;
  if (dlrun.isportrait) return layout::portrait;
  if (dlrun.isironlist) return layout::iron;
  if (dlis85x14()) return layout::legal;
  if (dlis11x17()) return layout::tabloid;
  if (dlchoices.isbendingdetails) return layout::bending;
  return layout::landscape;
}

// The column separators of a line box of the layout, tenths without the page offset.
std::vector<double> separators(double row, bool shortline) {
  // The positions leave out the page offset because dlvline adds it; the legal and tabloid sets
  // already include the layout offset. shortline drops the last three rules of the portrait and
  // landscape sets and has no effect on the others.
  const auto& gs = settings::gs;
  const double lo = dllayoutoffset();
  const bool anycolumn = dlrun.printshapecolumn || dlrun.printrelcolumn || dlrun.printweightcolumn;
  std::vector<double> s;
  switch (currentlayout()) {
    case layout::vary:
      break;
    case layout::portrait:
      if (!gs.parmsline542) s.push_back(4);
      s.insert(s.end(), {7.5, 15, 20.5, 27, 31, 35.25, 39.25, 43.25, 47.25, 51.25, 55.25, 59.25});
      if (!shortline) s.insert(s.end(), {63.25, 67.25, 71.25});
      break;
    case layout::label:
      s.push_back(7);
      if (gs.parmsline501) s.insert(s.end(), {11, 15});
      else s.push_back(13);
      s.insert(s.end(), {19.5, 25.5});
      if (!dlrun.labellistnonotes) s.push_back(34.5);
      break;
    case layout::iron:
      // Thirty-four rules 85/33 apart, from about 8.58 to 93.58. The first and the last are
      // doubled by another 0.15 outside them.
      s.push_back(6 + 85.0 / 33 - 0.15);
      for (int k = 1; k <= 34; ++k) s.push_back(6 + 85.0 * k / 33);
      s.push_back(6 + 85.0 * 34 / 33 + 0.15);
      break;
    case layout::legal:
      // Boxes at row 10 or higher up the page get one or two wide divisions instead of the bar
      // columns.
      if (row <= 10) {
        if (gs.iscustomerquarme || gs.parmsline527 == 2) s = {82.5};
        else s = {45.09, 90.045};
      } else {
        s = {lo + 5, lo + 11, lo + 19, lo + 24, lo + 30.5};
        if (!anycolumn) s.insert(s.end(), {lo + 39, lo + 47});
        else s.push_back(lo + 37);
        s.push_back(lo + 52);
        // Eleven rules from lo + 56.9 to lo + 109.9, one every 5.3 tenths.
        for (int k = 1; k <= 11; ++k) s.push_back(lo + 51.6 + 5.3 * k);
      }
      break;
    case layout::tabloid:
      s = {lo + 6, lo + 46};
      if (gs.parmsline308) s.insert(s.end(), {lo + 51, lo + 55, lo + 59});
      else s.insert(s.end(), {lo + 52, lo + 60});
      s.insert(s.end(), {lo + 68, lo + 77, lo + 85, lo + 91});
      for (int k = 1; k <= 10; ++k) s.push_back(lo + 92 + 6.3 * k);
      break;
    case layout::bending:
      s = {5.5, 14, 23.5, 29};
      for (int k = 1; k <= 10; ++k) s.push_back(28.5 + 6.5 * k);
      break;
    case layout::landscape:
      // Only the first matching setup line counts. Each set places the rules of the leading cells;
      // the rules from 39 on are common to all of them.
      if (gs.parmsline131) s = {6, 11, 16.5, 24};
      else if (gs.parmsline141) s = {6, 11, 15.5, 24};
      else if (gs.parmsline142) s = {3.75, 7.5, 12, 15.5, 24};
      else if (gs.parmsline47) s = {4, 8, 13, 17, 24};
      else if (dliscutsheet()) s = {6, 15.5, 24};
      else s = {4.5, 9, 17.5, 25};
      // A shape column without REL text or weight adds no rule here, so the space from the last
      // leading rule to 39 stays open.
      if (!anycolumn) s.push_back(33);
      else if (dlrun.printrelcolumn || dlrun.printweightcolumn) s.insert(s.end(), {30.5, 35});
      s.insert(s.end(), {39, 45, 51, 57, 63, 69, 75, 81});
      if (!shortline) s.insert(s.end(), {87, 93, 99});
      break;
  }
  return s;
}

void varyboxes(double top, double bottom, bool withlines) {
  for (int i = 1; i <= 3; ++i) {
    // Blocks start every 24 tenths and are 3312 twips, or 23 tenths, wide, which leaves a gap of
    // one tenth between them.
    const double h = 24.0 * (i - 1);
    if (withlines) {
      dlvline(h + 4.85, top, bottom);
      dlvline(h + 13.5, top, bottom);
    }
    rect(h * tenth, top, h * tenth + 3312, bottom);
  }
}

}  // namespace

// --- text cells ---

double dltextwidth(const std::string& text) {
  // The list font is set before measuring, so the width is the one dltextcell will print with. The
  // font stays set afterwards.
  setlistfont();
  return vsprinter().textwidth(text) / tenth;
}

void dltextcell(const std::string& text, double x, double row, bool rightaligned) {
  dltextcellfit(text, x, row, rightaligned, 0);
}

void dltextcellfit(const std::string& text, double x, double row, bool rightaligned, double width) {
  VSPrinter& vp = vsprinter();
  setlistfont();
  // A width of 0 means no limit. Otherwise the size climbs from 5 in quarter points to the first
  // that is too wide and drops back one step: if 6.5 is too wide, 6.25 is used, and a text too
  // wide even at 5 prints at 4.75.
  if (width > 0 && vp.textwidth(text) / tenth > width) {
    for (double size = 5; size <= 14 + 1e-9; size += 0.25) {
      vp.setfontsize(size);
      if (vp.textwidth(text) / tenth > width) {
        vp.setfontsize(size - 0.25);
        break;
      }
    }
  }
  double tx = (dlpageoffset() + x) * tenth;
  // Measured after the fitting, so the right edge stays at x whatever size was chosen.
  if (rightaligned) tx -= vp.textwidth(text);
  vp.setcurrentx(tx);
  vp.setcurrenty(row * rowtwips);
  const bool colour = settings::gs.parmsline313 != 0;
  if (colour) vp.settextcolor(materials::colorrgbbyname(core::trimvariant(store::stg.curjob.jobcolor)));
  // The former weight and slant are put back, so the emphasis does not run on into later cells.
  if (dlrun.backtickline) {
    const bool bold = vp.fontbold(), italic = vp.fontitalic();
    vp.setfontbold(true);
    vp.setfontitalic(true);
    printcelltext(text);
    vp.setfontbold(bold);
    vp.setfontitalic(italic);
  } else {
    printcelltext(text);
  }
  // Colour 0 is restored so that rulings and texts printed later do not take the job's colour.
  if (colour) vp.settextcolor(0);
}

void dltextstyled(const std::string& text, double x, double row, bool rightaligned, bool bold,
                  bool underline) {
  // Here x counts from the page edge without the page offset. The font name and size in force are
  // used, and the weight and underline set here remain for whatever prints next.
  VSPrinter& vp = vsprinter();
  vp.setfontbold(bold);
  vp.setfontunderline(underline);
  double tx = x * tenth;
  if (rightaligned) tx -= vp.textwidth(text);
  vp.setcurrentx(tx);
  vp.setcurrenty(row * rowtwips);
  vp.printtext(text);
}

void dlbendcell(const std::string& text, double x, double row, bool rightaligned, bool bold,
                bool underline, double angle, double size, bool keepbold) {
  VSPrinter& vp = vsprinter();
  // Size, weight and underline are changed for this one text, and the saved font is put back at
  // the end.
  const fontstate saved = vp.font();
  double tx = x * tenth;
  if (rightaligned) tx -= vp.textwidth(text);
  vp.setcurrentx(tx);
  vp.setcurrenty(row * rowtwips);
  vp.setfontsize(size);
  // With keepbold the weight in force is kept and the bold argument is ignored.
  if (!keepbold) vp.setfontbold(bold);
  vp.setfontunderline(underline);
  vp.settextangle(core::cint16(angle));
  vp.printtext(text);
  vp.setfont(saved);
}

void dltextat(const std::string& text, double x, double y) {
  // Unlike the row routines, both coordinates are in tenths of an inch and no page offset is
  // added.
  VSPrinter& vp = vsprinter();
  vp.setcurrentx(x * tenth);
  vp.setcurrenty(y * tenth);
  vp.printtext(text);
}

// --- rulings and boxes ---

void dlvline(double x, double y1, double y2) {
  // x is in tenths and gets the page offset, while y1 and y2 are already twips.
  const double tx = (dlpageoffset() + x) * tenth;
  line(tx, y1, tx, y2);
}

void dlrulings(std::int16_t kind, double row, double x1, double x2, bool withlines) {
  const double y = row * rowtwips;
  double top = 0, bottom = 0;
  // The kind sets the height: 0 makes a tall frame of 10458 twips, 1 and 2 a box as high as one
  // list line, 3 a box that starts at the row itself. An unknown kind draws nothing, and kind 0
  // has no inner rules.
  switch (kind) {
    case 0: top = y - 90, bottom = y + 10368; break;
    case 1:
    case 2: top = y - 90, bottom = y + 270; break;
    case 3: top = y, bottom = y + 936; break;
    default: return;
  }
  rect(x1 * tenth, top, x2 * tenth, bottom);
  if (!withlines) return;
  std::vector<double> at;
  if (kind == 1) at = {88.5};
  else if (kind == 2) at = {81.5, 88.5, 99.5};
  else if (kind == 3) at = {x1 + 7, x1 + 10.5};
  for (double s : at) dlvline(s, top, bottom);
}

double dlruleleftof(double x, double row) {
  // Only rules strictly left of x count, and 0 stands for the left edge when there is none. With
  // rules at 4.5, 9 and 17.5, an x of 17.5 gives 9.
  double best = 0;
  for (double r : separators(row, false))
    if (r < x && r > best) best = r;
  return best;
}

void dllinebox(double row, double x1, double x2, bool shortline) {
  // The box begins half a row above the text and is 360 twips high, exactly the two rows of a list
  // line, so the boxes of consecutive lines meet without a gap.
  const double y = row * rowtwips, top = y - 90, bottom = y + 270;
  if (currentlayout() == layout::vary) {
    varyboxes(top, bottom, true);
    return;
  }
  // Only the left edge is shifted by the offsets; x2 is taken as a position on the page, and
  // callers must pass it that way.
  x1 = dlpageoffset() + x1 + dllayoutoffset();
  rect(x1 * tenth, top, x2 * tenth, bottom);
  dlheavyborder(x1 * tenth, x2 * tenth, x1, x2, top, bottom);
  for (double s : separators(row, shortline)) dlvline(s, top, bottom);
}

void dlbox(double row, double x1, double x2, double extraheight) {
  x1 = dlpageoffset() + x1;
  // One and a half rows high, plus extraheight in twips.
  const double y = row * rowtwips, top = y - 90, bottom = y + 180 + extraheight;
  rect(x1 * tenth, top, x2 * tenth, bottom);
  dlheavyborder(x1 * tenth, x2 * tenth, x1, x2, top, bottom);
}

void dlrowbox(double row, double x1, double x2, bool sidesonly) {
  x1 = dlpageoffset() + x1 + dllayoutoffset();
  const double y = row * rowtwips, top = y - 90, bottom = y + 270;
  if (currentlayout() == layout::vary) {
    varyboxes(top, bottom, false);
    return;
  }
  // pictureline asks for the sides alone, so that no top or bottom edge runs through a picture
  // reaching over several lines.
  if (sidesonly) {
    line(x1 * tenth, top, x1 * tenth, bottom);
    line(x2 * tenth, top, x2 * tenth, bottom);
  } else {
    rect(x1 * tenth, top, x2 * tenth, bottom);
  }
  dlheavyborder(x1 * tenth, x2 * tenth, x1, x2, top, bottom);
}

void dlrowboxfull(double row, double x1, double x2) { dlrowbox(row, x1, x2, false); }

void dltotalsrowbox(double row, double x1, double x2) {
  x1 = dlpageoffset() + x1;
  const double y = row * rowtwips, top = y - 90, bottom = y + 270;
  rect(x1 * tenth, top, x2 * tenth, bottom);
  dlheavyborder(x1 * tenth, x2 * tenth, x1, x2, top, bottom);
  std::vector<double> at;
  const double lo = dllayoutoffset();
  if (dlrun.isportrait) {
    at = {20, 34, 48, 62};
  } else {
    at = {lo + 13, lo + 36};
    if (settings::gs.parmsline595 && dliscutsheet()) at.insert(at.end(), {lo + 53, lo + 70, lo + 87});
    else at.insert(at.end(), {lo + 59, lo + 82});
    if (dlis11x17() || dlis85x14()) at.push_back(lo + 105);
  }
  for (double s : at) dlvline(s, top, bottom);
}

void dlheavyborder(double x1t, double x2t, double x1, double x2, double y1, double y2) {
  const double lo = dllayoutoffset();
  // The heavy border is made of extra lines just inside the edges of a box. It is meant for boxes
  // over the full width of the list, recognised by their edges, so narrower boxes return without
  // it.
  const bool cut = dliscutsheet() && !dlis11x17() && !dlis85x14();
  bool applies = false;
  if (dlis85x14()) applies = near(x1, lo) && near(x2, 135);
  else if (dlis11x17()) applies = near(x1, lo) && near(x2, 165);
  else if (cut) applies = near(x1, 0) && near(x2, 105);
  if (!applies) return;
  if (near(x1, lo)) {
    for (double d : {0.1, 0.2}) line((lo + d) * tenth, y1, (lo + d) * tenth, y2);
  }
  if (near(x2, 105) || near(x2, 165) || near(x2, 135)) {
    for (double d : {0.2, 0.1}) line((x2 - d) * tenth, y1, (x2 - d) * tenth, y2);
  }
  // A box top of 1170 belongs to row 7, since 7 * 180 - 90 = 1170, and 1890 to row 11. Boxes there
  // get the heavy top edge, so moving the first row means changing these numbers too.
  if ((near(y1, 1170) && (cut || dlis11x17())) || (near(y1, 1890) && dlis85x14())) {
    for (double d : {14.4, 28.8}) line(x1t, y1 + d, x2t, y1 + d);
  }
  bool bottom = dlrun.atlastline != 0;
  // 9090 is 1170 plus 22 line boxes of 360 twips, matching the 22 lines after which breakisdue
  // ends a page. The two larger lists work out the same position from their own lines per page.
  if (cut && (near(y1, 1170) || near(y1, 9090))) bottom = true;
  if (dlis11x17() && (near(y1, 1170) || near(y1, dllinesperpage11x17() * 360.0 + 1170))) bottom = true;
  if (dlis85x14() && (near(y1, 1890) || near(y1, dllinesperpage85x14 * 360.0 + 1890))) bottom = true;
  if (bottom) {
    for (double d : {14.4, 28.8}) line(x1t, y2 - d, x2t, y2 - d);
    // Cleared once a heavy bottom is drawn, so boxes printed after the last line do not get one on
    // its account; dlprintlist sets the flag anew for each line.
    dlrun.atlastline = 0;
  }
}

// --- marks ---

void dlrevisionmark(double row, std::int16_t count) {
  VSPrinter& vp = vsprinter();
  const double pen = vp.penwidth();
  vp.setpenwidth(30);
  const double y = row * rowtwips + 180;
  auto triangle = [&](double left) {
    line(left, y, left + 180, y);
    line(left + 180, y, left + 90, y - 180);
    line(left + 90, y - 180, left, y);
  };
  triangle(45);
  // The second triangle starts 112.5 twips further right and overlaps the first, which is 180
  // wide. Counts above two look the same as two.
  if (count >= 2) triangle(157.5);
  vp.setpenwidth(pen);
}

void dlcirclevalue(double row, double width, double offset) {
  const auto& gs = settings::gs;
  // The base is in twips, while width and offset come in inches.
  double base = dlpageoffset() * tenth + 20;
  if (dlis85x14()) base = 1044 + dllayoutoffset() * tenth;
  else if (dlis11x17()) base = 5544;
  if (gs.parmsline131 && !gs.parmsline142 && !dlchoices.islabellist) base += 288;
  // The ring stays inside the printable area, whose left edge is the list's 0.
  const double x1 = std::max(0.0, offset * 1440 + base), x2 = x1 + width * 1440;
  // The ring is as high as a list line and begins 100 twips above the row. Since x2 is measured
  // from x1, a ring held at the left edge keeps its full width.
  const double y1 = row * rowtwips - 100, y2 = y1 + 360;
  VSPrinter& vp = vsprinter();
  const double pen = vp.penwidth();
  vp.setpenwidth(25);
  vp.drawellipse(x1, y1, x2, y2);
  vp.setpenwidth(pen);
}

void dlbendsketch(const store::barline& line, double x, double y, bool overlaid) {
  // Nothing is drawn for a line that is not rebar or whose bend type has no standard code. A blank
  // type counts as straight.
  if (!materials::materialisrebar(line.szgr)) return;
  std::string type = core::trimvariant(line.typ);
  if (type.empty()) type = "STR";
  if (type != "STR" && !bending::bendtypestandardcode(type)) return;
  // The sketch works on a copy with quantity 1 and size 4, so neither the line's own quantity and
  // size nor the list itself is touched.
  store::barline copy = line;
  copy.qty = 1;
  copy.szgr = "4";
  copy.typ = type;
  std::array<std::int32_t, 13> dims{};
  bending::linedimsarray(false, copy, dims);
  sketchfields fields;
  sketchtexts14 labels, letters;
  barlinetosketchfields(settings::gs.isimperiallengths, dlchoices.printimperiallengths, copy, dims,
                        fields, labels, letters);
  // The line is rebar: its type stands even where the size "4" names no material of its own.
  fields[14] = " " + type + " ";
  VSPrinter& vp = vsprinter();
  const fontstate saved = vp.font();
  printbendsketches(fields, x * tenth, y * tenth, overlaid ? 0.8 : 0.22, overlaid);
  vp.setfont(saved);
}

// --- pages and the text copy ---

void dlnewpage() {
  const bool had = dlrun.pageopen != 0;
  dlrun.pagelinecount = 0;
  dlrun.pagelinecount2 = 0;
  // The counters start over in any case, but the page is ejected only if one is open, so a second
  // call in a row adds no blank page. The number is printed before the eject, while its page is
  // still current.
  if (had) {
    dlpagenumber();
    vsprinter().newpage();
    dlrun.pageopen = 0;
  }
}

void dlpagenumber() {
  if (dliscutsheet() || dlis11x17() || dlis85x14()) return;
  // Counted before the next test, so the styles that print no number still advance the counter.
  ++dlrun.pagecounter;
  if (dlrun.isironlist || dlchoices.isbendingdetails || dlchoices.islabellist ||
      dlchoices.isvarystrbarslist)
    return;
  const std::string text = dlchoices.suppresspagenumbers ? "Page ____" : "Page" + core::numstr(dlrun.pagecounter);
  // dltextcell adds the page offset, which contains the left margin, so the margin is taken off
  // here first.
  dltextcell(text, dlrun.rightcolumn - dlrun.leftmargincolumns, dlrun.customerpuj ? 8.4 : 4.2, true);
}

void dltextcopycell(std::vector<std::string>& copy, const std::string& text, std::int16_t cell,
                    bool endofline) {
  const auto& gs = settings::gs;
  if (!gs.parmsline30 || gs.parmsline47 || gs.parmsline131 || gs.parmsline141 || gs.parmsline142) return;
  std::string& l = dlrun.dltextline;
  // An empty line means a new row: 110 blanks into which the cells are laid at fixed columns.
  if (l.empty()) l = std::string(110, ' ');
  std::size_t start = 1;
  switch (cell) {
    case 1: start = 7; break;
    case 2: start = 14; break;
    case 3: start = 23; break;
    case 4: start = 32; break;
    case 5: start = 41; break;
    default:
      // Cell 6 starts at column 48 and each next one six further on. Cell 16 starts at 108 with
      // room for three characters, and cell 17 would start at 114, past the end, so it is dropped.
      // Other numbers, such as 0, go to column 1.
      if (cell >= 6 && cell <= 17) start = static_cast<std::size_t>(6 * cell + 12);
  }
  if (start <= l.size()) {
    // The text is cut at the end of the line, so the row keeps its 110 columns. A long text runs
    // over the cells to its right until they are written in turn.
    const std::size_t n = std::min(text.size(), l.size() - start + 1);
    l.replace(start - 1, n, text.substr(0, n));
  }
  if (endofline) {
    copy.push_back(core::rtrimblanks(l));
    // Emptying the line is what makes the next cell begin a new row.
    l.clear();
  }
}

}  // namespace printing
