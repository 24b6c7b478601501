/*
 * Turns the prepared working lines into the comma-separated rows of callout.TXT. A writer collects
 * the rows: run() first fixes the number and places of the cells, then writes the boxes marker,
 * then takes one of four routes: composed text for format 6, a first-to-last summary for format 9,
 * condensed runs for format 8, and a table for the others. A comma inside a text would start a new
 * cell, so texts carry a backquote instead. While rows are built, the call numbers of their lines
 * are gathered in mcallnos for the caller.
 */
#include "cad/drawing/calloutfile.h"

#include "platform/seam.h"

#include <algorithm>
#include <string>

#include "bending/checks/linetext.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/callnumbers.h"
#include "cad/drawing/calloutsize.h"
#include "cad/drawing/callouttext.h"
#include "cad/drawing/callouttextchoices.h"
#include "cad/drawing/rangelabels.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/gridstate.h"
#include "functions/engine/functioncodes.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "units/lengths.h"
#include "units/quantities.h"
#include "units/sizes.h"

namespace cad {

namespace {

settings::settingsglobals& s() { return settings::gs; }
calloutchoicesrecord& ch() { return cs.calloutchoices; }

// Padding for rows that are one free text. It also lifts a text past the 40 characters at which
// cellout stops trimming, so the blanks survive.
const std::string blanks50(50, ' ');

std::string number(double x, std::int16_t w) { return core::formatnumberwidth(x, w); }

// A cell as it goes into the file: short cells trimmed (an empty one is one blank), cells of 40
// characters and more as they are.
std::string cellout(const std::string& text) {
  if (text.size() >= 40) return text;
  const std::string t = core::trimvariant(text);
  return t.empty() ? std::string(" ") : t;
}

// Texts from bar lines come from other detailers' lists and libraries too: a line end inside
// one would split its row (and could put a row that reads as the boxes marker in the middle),
// so every CR and LF goes into the file as a blank.
std::string oneline(std::string text) {
  for (char& ch : text)
    if (ch == '\r' || ch == '\n') ch = ' ';
  return text;
}

// A cell's text as the file can carry it: on one line, and a comma, which would start another
// cell, as the backquote the placer turns back into a comma.
std::string cellsafe(const std::string& text) { return commastobackquote(oneline(text)); }

// Cells are numbered from 1 to match the column counts of writer; element 0 is a filler and stays
// out of the row.
std::string joincells(const std::vector<std::string>& cells) {
  std::string row;
  for (std::size_t i = 1; i < cells.size(); ++i) {
    if (i > 1) row += ",";
    row += cells[i];
  }
  return row;
}

// True when dimensions 6 and 12 are both in use on one line, so that they cannot share a cell.
bool hasfandr(const store::barline& l) { return l.dim[6] > 0 && l.dim[12] > 0; }

bool isformat(std::int16_t f, std::initializer_list<int> formats) {
  return std::find(formats.begin(), formats.end(), f) != formats.end();
}

// Holds the state of one run. It keeps references to the input and to the call number list, so
// both must outlive it. Format and heading are copied when it is built, while the choice flags are
// read and changed in the shared cs through ch(), so the switches made for formats 6 and 9 remain
// after the writer is gone.
struct writer {
  writer(calloutwriteinput& input, std::vector<std::int32_t>& callnos) : in(input), mcallnos(callnos) {}
  calloutwriteinput& in;
  std::vector<std::int32_t>& mcallnos;
  std::int16_t format = cs.calloutformat;
  std::string heading = core::trimvariant(cs.calloutchoices.heading);
  bool headingwritten = false;
  bool timesfield = cs.calloutchoices.includetimesfield != 0;
  bool fandr = false;
  bool line95 = false;  // the LINE# cell of format 5
  int n = 1;
  // Cell numbers count from 1; a 0 here means the choice is off and datarow leaves that cell out.
  int notescell = 0;
  int weightcell = 0;
  // The table's total: the exact weight of its rows, rounded once where it prints, so that a
  // metric table's total is the load's kilograms and not the sum of its rows' cut kilograms.
  double summedweight = 0;
  std::vector<std::string> rows;

  workinglist& w() { return in.lines; }
  int count() { return static_cast<int>(w().size()) - 1; }

  // Keeps a spare 0 at the end of the list: a number fills that slot and a new 0 follows, so lines
  // with call numbers 5 and 7 give 5, 7, 0. A line without a number adds no entry, except that
  // after a written heading an empty list still gets its first 0.
  void addcallno(const store::barline& l) {
    if (headingwritten && mcallnos.empty()) mcallnos.push_back(0);
    if (l.callno > 0) {
      if (mcallnos.empty()) mcallnos.push_back(0);
      mcallnos.back() = l.callno;
      mcallnos.push_back(0);
    }
  }

  // Sets n, the cells of a row, and the places of the weight and notes cells, counted back from
  // the right end. Example: format 5 with notes, weight and the LINE# cell, without the times
  // field and with no line using both dimensions 6 and 12, has 16 + 3 = 19 cells: notes in 17,
  // weight in 18, LINE# in 19. datarow and columnheadings rely on this order, so a new column has
  // to be added in all three.
  void cellsperrow() {
    for (int i = 1; i <= count(); ++i)
      if (hasfandr(w()[static_cast<std::size_t>(i)])) fandr = true;
    line95 = format == 5 && cg.cadprefline95;
    if (isformat(format, {6, 8, 9})) {
      n = 1;
    } else {
      switch (format) {
        case 1: n = 3; break;
        case 2: n = in.laborwork ? 16 : 15; break;
        case 3: n = timesfield ? 6 : 5; break;
        case 4: n = in.dropreqcolumn ? 4 : (timesfield ? 6 : 5); break;
        case 5: n = 16; break;
        case 7: n = 3; break;
        default: n = 3; break;
      }
      if ((format == 2 || format == 5) && fandr) ++n;
      if (ch().includenotes) ++n;
      if (ch().includeweight) ++n;
      if (format == 5 && timesfield) ++n;
      if (line95) ++n;
    }
    // These two formats write whole texts instead of table cells, so weight and boxes are switched
    // off whatever the user chose. Only format 6 carries notes; accessorytext reads that flag
    // later. The switch has to come before run() writes the boxes marker.
    if (format == 6 || format == 9) {
      ch().includeweight = 0;
      ch().drawboxes = 0;
      ch().includenotes = toflag(format == 6);
    }
    weightcell = ch().includeweight ? (line95 ? n - 1 : n) : 0;
    notescell = ch().includenotes ? n - (ch().includeweight ? 1 : 0) - (line95 ? 1 : 0) : 0;
  }

  static flag toflag(bool b) { return core::toflag(b); }

  // The titles must stand in the order in which datarow fills the cells: an extra TIMES or PREP
  // goes in front, and NOTE, weight and LINE# go behind in the order cellsperrow reserves.
  std::string columnheadings() {
    std::string h;
    switch (format) {
      case 1: h = "QTY,SIZE,MK/LEN"; break;
      case 2:
        h = fandr ? "SIZE,LENGTH,MARK,TYPE,_A_,_B_,_C_,_D_,_E_,_F_,_G_,_J_,_O_,_H_,_K_,_R_"
                  : "SIZE,LENGTH,MARK,TYPE,_A_,_B_,_C_,_D_,_E_,F/R,_G_,_J_,_O_,_H_,_K_";
        if (in.laborwork) h = "PREP," + h;
        break;
      case 3: h = timesfield ? "TIMES,REQ,QTY,SIZE,LENGTH,MARK" : "REQ,QTY,SIZE,LENGTH,MARK"; break;
      case 4:
        h = in.dropreqcolumn ? "LABEL,QTY,SIZE,MK/LEN"
                             : (timesfield ? "LABEL,TIMES,NO. REQ.,QTY,SIZE,MK/LEN" : "LABEL,NO. REQ.,QTY,SIZE,MK/LEN");
        break;
      case 5:
        h = "QTY,SIZE,LENGTH,MARK,TYPE,_A_,_B_,_C_,_D_,_E_,F/R,_G_,_J_,_O_,_H_,_K_";
        if (timesfield) h = "TIMES," + h;
        break;
      case 7: h = "SIZE,LENGTH,MARK"; break;
      default: break;
    }
    if (ch().includenotes) h += ",NOTE";
    if (ch().includeweight) h += cs.calloutimperiallengths ? ",LBS" : ",KG";
    if (line95) h += ",LINE#";
    return h;
  }

  std::string sizetext(const store::barline& l) {
    return barsizecallouttext(core::trimvariant(sizegradetext(l.ep, l.szgr)));
  }

  // Format 2: the size in the unit the user asked for.
  std::string schedulesize(const store::barline& l) {
    std::string size = l.szgr;
    // The size is converted for rebar sizes alone, and then only if the lengths are converted
    // without the screen's reversed mode and a size mode was given. Other lines keep their own
    // size text.
    if (in.convert && !detailing::dg.lenmodereversed && materials::isrebarsize(l) && !in.sizemode.empty()) {
      const std::string both = core::sizetextbothunits(core::trimvariant(l.szgr), core::flagtrue);
      const std::size_t slash = both.find('/');
      const bool imperial = s().isimperialsizes != 0;
      if (in.sizemode == "B") {
        size = both;
      } else if (in.sizemode == "I") {
        // Before the slash stands the imperial size and after it the metric one. A part is taken
        // only when the current sizes are in the other unit; with no slash in the text the line's
        // own size stays.
        if (!imperial && slash != std::string::npos && slash > 0) size = both.substr(0, slash);
      } else if (in.sizemode == "M") {
        if (imperial && slash != std::string::npos && slash + 1 < both.size()) size = both.substr(slash + 1);
      }
    }
    return barsizecallouttext(core::trimvariant(sizegradetext(l.ep, size)));
  }

  std::string lengthtext(const store::barline& l) { return core::formatlengthotherunitrounded(l.taglen, in.convert); }
  std::string marktext(const store::barline& l) { return MKmarkprefixmaybe(core::trimvariant(l.mark)); }
  std::string markorlength(const store::barline& l) {
    return core::isblanktext(l.mark) ? lengthtext(l) : marktext(l);
  }

  // The letter is the index into dim, 1 to 12. The hold mark goes on last because turnsarcstext
  // hands back the text that replaces the plain length.
  std::string dimcell(const store::barline& l, int letter) {
    std::string t = core::formatlengthotherunit(l.dim[static_cast<std::size_t>(letter)], in.convert);
    t = bending::turnsarcstext(t, l.dim, static_cast<std::int16_t>(letter), core::trimvariant(l.typ));
    bending::appendholdcritmark(t, letter, l.holddims, core::flagfalse);
    return t;
  }

  // Fills 11 cells, or 12 when separater is set, and moves k past them. Without a separate cell,
  // the sixth one shows dimension 6, or dimension 12 when dimension 6 is zero, which works as long
  // as a line does not use both.
  void dimcells(std::vector<std::string>& c, int& k, const store::barline& l, bool separater) {
    for (int letter : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
      if (letter == 6 && !separater && l.dim[6] == 0)
        c[static_cast<std::size_t>(k++)] = dimcell(l, 12);
      else
        c[static_cast<std::size_t>(k++)] = dimcell(l, letter);
    }
    if (separater) c[static_cast<std::size_t>(k++)] = dimcell(l, 12);
  }

  std::string timescell(std::int32_t times) { return times < 1 ? std::string(" ") : number(times, 3); }

  std::string accessorytext(store::barline& l) {
    // Times and req are set to 1 for the call, so the text describes a single set, and are put
    // back afterwards because l is the working line itself. The counts then go in front: with the
    // times field, times 3 and req 2 give "2x3x" before the text.
    const std::int32_t times = l.times, req = l.req;
    l.times = 1;
    l.req = 1;
    flag showweight = core::flagfalse;
    std::string t = commastobackquote(materials::accessoriesweighttext(l, core::toflag(!in.convert), showweight, core::flagfalse));
    l.times = times;
    l.req = req;
    t = core::trimblanks(core::replaceall(t, "Accessories: ", ""));
    if (timesfield && times > 1) t = std::to_string(times) + "x" + t;
    if (req > 1) t = std::to_string(req) + "x" + t;
    const std::string note = core::trimrightnulsandblanks(l.comment);
    // The note is added only if the text does not contain it already, which avoids printing it
    // twice.
    if (ch().includenotes && !core::isblanktext(note) && t.find(core::trimvariant(note)) == std::string::npos)
      t += " " + note;
    // An accessory row loses its separate label cell in datarow, so in format 4 the detailing
    // label travels inside the text.
    if (format == 4 && !core::isblanktext(l.detlabel)) t = "_" + core::trimvariant(l.detlabel) + "      " + t;
    std::size_t width = std::max<std::size_t>(50, t.size());
    if (format == 6) {
      width = t.size() > 50 ? t.size() + 9 : 50;
      t += "{{{" + std::to_string(l.rcshoplen);
    }
    return core::padright(t, width);
  }

  std::string commenttext(const store::barline& l) {
    return core::padright(commastobackquote(core::trimrightnulsandblanks(l.commentexpanded)), 50);
  }

  // Returns the whole part for the cell but adds the uncut weight to summedweight. Two rows of
  // 10.6 each show 10, while the total is worked out from 21.2. It has to run once per row, or the
  // total counts that row twice.
  std::string weightcelltext(store::barline l) {
    const double pounds = lines::lineweight(l);
    const double exact = cs.calloutimperiallengths ? pounds : pounds * 0.4536;
    const double value = core::wholepart(exact);
    summedweight += exact;
    return core::numtext(value);
  }

  // Builds one table row in steps: fill the cells for the format, add note and weight, replace the
  // cells of comment and accessory lines with one text, then make the cells fit for the file. The
  // cells are filled from a copy, so the changes format 5 makes to qty and req do not reach the
  // working list.
  void datarow(int pos) {
    store::barline& l = w()[static_cast<std::size_t>(pos)];
    if (format != 2) addcallno(l);  // a bend schedule is no callout of its own
    std::vector<std::string> c(static_cast<std::size_t>(n) + 1);
    int k = 1;
    store::barline line = l;
    switch (format) {
      case 1:
        c[1] = line.qty == 0 ? "" : number(line.qty, 5);
        c[2] = sizetext(line);
        c[3] = markorlength(line);
        break;
      case 2: {
        if (in.laborwork) c[static_cast<std::size_t>(k++)] = core::trimvariant(line.lab);
        const std::string size = schedulesize(line);
        c[static_cast<std::size_t>(k++)] = core::isblanktext(core::trimvariant(sizegradetext(line.ep, line.szgr))) ? "" : size;
        c[static_cast<std::size_t>(k++)] = lengthtext(line);
        c[static_cast<std::size_t>(k++)] = marktext(line);
        c[static_cast<std::size_t>(k++)] = core::trimvariant(line.typ);
        dimcells(c, k, line, fandr);
        break;
      }
      case 3:
        if (timesfield) c[static_cast<std::size_t>(k++)] = timescell(line.times);
        c[static_cast<std::size_t>(k++)] = line.req == 0 ? " " : number(line.req, 3);
        c[static_cast<std::size_t>(k++)] = line.qty == 0 ? "" : number(line.qty, 5);
        c[static_cast<std::size_t>(k++)] = sizetext(line);
        c[static_cast<std::size_t>(k++)] = lengthtext(line);
        c[static_cast<std::size_t>(k++)] = marktext(line);
        break;
      case 4:
        c[static_cast<std::size_t>(k++)] = core::trimvariant(line.detlabel);
        if (timesfield) c[static_cast<std::size_t>(k++)] = timescell(line.times);
        // A req of 0 prints as 1 here, whereas format 3 leaves that cell blank.
        if (!in.dropreqcolumn) c[static_cast<std::size_t>(k++)] = number(line.req == 0 ? 1 : line.req, 5);
        c[static_cast<std::size_t>(k++)] = line.qty == 0 ? "" : number(line.qty, 5);
        c[static_cast<std::size_t>(k++)] = sizetext(line);
        c[static_cast<std::size_t>(k++)] = markorlength(line);
        break;
      case 5: {
        if (timesfield) {
          std::int32_t value = line.times == 0 ? 1 : line.times;
          if (line.req > 0) {
            if (cg.cadprefline115) {
              line.qty = line.req * line.qty;
              line.req = 1;
            } else {
              value = value * line.req;
            }
          }
          c[static_cast<std::size_t>(k++)] = value < 2 ? std::string(" ") : number(value, 4);
        }
        c[static_cast<std::size_t>(k++)] = line.qty == 0 ? "" : number(line.qty, 5);
        c[static_cast<std::size_t>(k++)] = core::isblanktext(line.szgr) ? "" : sizetext(line);
        c[static_cast<std::size_t>(k++)] = lengthtext(line);
        c[static_cast<std::size_t>(k++)] = marktext(line);
        c[static_cast<std::size_t>(k++)] = core::trimvariant(line.typ);
        dimcells(c, k, line, false);
        // This is the row's position in the prepared list, not the position of the source line
        // that rcshoplen holds.
        if (line95) c[static_cast<std::size_t>(n)] = number(pos, 4);
        break;
      }
      case 7:
        c[1] = sizetext(line);
        c[2] = lengthtext(line);
        c[3] = marktext(line);
        break;
      default: break;
    }
    if (notescell > 0) {
      std::string note = core::trimvariant(commastobackquote(core::trimrightnulsandblanks(line.comment)));
      c[static_cast<std::size_t>(notescell)] = calloutpiecewrap(in.convert, note);
    }
    // The weight is worked out before the cells may be cleared below and is put back afterwards,
    // so comment and accessory rows keep their weight cell and count in the total.
    const std::string weight = weightcell > 0 ? weightcelltext(line) : std::string();

    if (ch().includecommentlines && functions::iscommentline(line)) {
      std::fill(c.begin() + 1, c.end(), std::string());
      // When the PREP cell leads the row, the comment text goes into the second cell.
      const std::size_t first = (format == 2 && in.laborwork) ? 2 : 1;
      if (first < c.size()) c[first] = commenttext(line);
    } else if (materials::isaccessoryline(static_cast<const store::barline&>(line))) {
      std::fill(c.begin() + 1, c.end(), std::string());
      c[1] = accessorytext(line);
    }
    if (weightcell > 0) c[static_cast<std::size_t>(weightcell)] = weight;

    std::vector<std::string> out(c.size());
    // Line ends become blanks before the trimming, so a short cell that ends in a line break loses
    // it entirely. An empty cell leaves as one blank.
    for (std::size_t i = 1; i < c.size(); ++i) out[i] = cellout(cellsafe(c[i]));
    // Set after cellout, which would cut the blanks back to one. It applies when no heading is
    // written and the row has no note.
    if (notescell > 0 && heading.empty() && core::isblanktext(c[static_cast<std::size_t>(notescell)]))
      out[static_cast<std::size_t>(notescell)] = std::string(20, ' ');
    rows.push_back(joincells(out));
  }

  // Must follow the data rows, which fill summedweight. It writes a row only with boxes, a weight
  // column and a total above 0; the word Total stands in the cell to the left of the weight.
  void totalrow() {
    const std::int32_t total = core::clng32(lines::wholetotal(summedweight, !cs.calloutimperiallengths));
    if (!(ch().drawboxes && ch().includeweight && total > 0)) return;
    std::vector<std::string> c(static_cast<std::size_t>(n) + 1, " ");
    const int last = line95 ? n - 1 : n;
    if (last - 1 >= 1) c[static_cast<std::size_t>(last - 1)] = "Total";
    c[static_cast<std::size_t>(last)] = std::to_string(total);
    rows.push_back(joincells(c));
  }

  // --- format 6 and 9: one composed callout a row ---

  std::string composed(int pos) {
    // Shared by formats 6 and 9. The counts are passed in with the whole list and the position,
    // and only the first cell of the composed text is used; if none comes back the text is empty.
    store::barline& l = w()[static_cast<std::size_t>(pos)];
    if (materials::isaccessoryline(static_cast<const store::barline&>(l))) return accessorytext(l);
    std::vector<std::string> cells;
    composecallouttext(l, 1, " ", in.convert, cells, callallreqone(w(), pos), callqtydigits(w(), pos));
    return cells.size() > 1 ? cells[1] : std::string();
  }

  // Writes a text row for each working line. With a heading, two rows stand before them, the
  // heading and a blank one; without it a single empty row does.
  void format6() {
    if (heading.empty()) {
      rows.emplace_back();
    } else {
      rows.push_back(heading + blanks50);
      rows.push_back(blanks50);
      headingwritten = true;
    }
    for (int pos = 1; pos <= count(); ++pos) {
      addcallno(w()[static_cast<std::size_t>(pos)]);
      const std::string text = cellsafe(composed(pos));
      rows.push_back(cellout(core::rtrimblanks(text) + blanks50 + "{{{" +
                             std::to_string(w()[static_cast<std::size_t>(pos)].rcshoplen)));
    }
  }

  // Sums up the list by its first and last lines, joined by "thru". The call number recorded is
  // that of the last line. The default heading is also stored in the shared choices.
  void format9() {
    if (heading.empty()) {
      cs.calloutchoices.heading = "Vary Group:";
      heading = "Vary Group:";
    }
    rows.emplace_back();
    const int total = count();
    // Steps straight from the first line to the last: with 5 lines the step is 4 and the loop
    // visits 1 and 5. The lower limit of 1 keeps a single line from giving a step of 0 and an
    // endless loop.
    const int step = std::max(total - 1, 1);
    std::string prefix;
    for (int pos = 1; pos <= total; pos += step) {
      store::barline& l = w()[static_cast<std::size_t>(pos)];
      l.req = 1;
      const std::string text = composed(pos);
      if (pos == 1) prefix = heading + " " + text;
      if (pos == total && total > 1) {
        addcallno(l);
        rows.push_back(cellout(cellsafe(core::trimblanks(prefix) + " thru " + core::trimblanks(text)) + blanks50 + "{{{" +
                               std::to_string(l.rcshoplen)));
      }
    }
  }

  // --- format 8: condensed range rows ---

  static bool holds(const store::barline& l, const char* tag) { return core::instr(l.structure, tag) > 0; }

  // Joins lines a to b into rows of up to four items each, so ten lines with pieces give rows of
  // 4, 4 and 2. Lines without pieces add no item, but their call number is still recorded. Commas
  // are turned into backquotes when a row is finished, which keeps it a single cell.
  void writerun(int a, int b) {
    const bool strun = holds(w()[static_cast<std::size_t>(a)], "ST");
    std::string text;
    int items = 0;
    for (int i = a; i <= b; ++i) {
      const store::barline& l = w()[static_cast<std::size_t>(i)];
      addcallno(l);
      const double pieces = core::linetotalpieces(l);
      if (pieces > 0) {
        ++items;
        // The test is for blank text, not empty text, so a continuation row that starts with its
        // indent gets no leading comma.
        if (!core::isblanktext(text)) text += ", ";
        if (i == a && strun) {
          // The first line of an ST run shows its count split by req: 12 pieces with req 3 read
          // "3x4x ", where another line would read "12x ". The lower limit of 1 avoids a division
          // by zero.
          const std::int32_t req = std::max<std::int32_t>(l.req, 1);
          text += core::numtext(req) + "x" + core::numtext(pieces / req) + "x ";
        } else {
          text += core::numtext(pieces) + "x ";
        }
        if (cg.cadprefline51) text = core::rtrimblanks(text) + "-";
        if (!core::isblanktext(l.typ) || !core::isblanktext(l.mark)) {
          if (cg.cadprefline55 || cg.cadprefline10) text += "MK";
          text += core::trimvariant(l.mark);
        } else {
          text += core::trimblanks(core::formatlength(l.taglen));
        }
      }
      if (i == b || items > 3) {
        rows.push_back(core::replaceall("  " + core::rtrimblanks(text) + blanks50, ",", "`"));
        text = strun ? "   " : "";
        items = 0;
      }
    }
  }

  // Writes a spacer row, a title row taken from the group's first line, and then the group's lines
  // in runs. An empty group leaves just the spacer.
  void writegroup(int first, int last) {
    rows.push_back(std::string(51, ' '));
    if (first > last) return;
    const store::barline& head = w()[static_cast<std::size_t>(first)];
    rows.push_back(barsizecallouttext(core::trimvariant(head.szgr)) + " " + heading + " " +
                   core::trimvariant(head.comment) + blanks50);
    int j = first;
    while (j <= last) {
      int st = 0;
      for (int i = j; i <= last; ++i)
        if (holds(w()[static_cast<std::size_t>(i)], "ST") && w()[static_cast<std::size_t>(i)].qty > 0) {
          st = i;
          break;
        }
      if (st == 0) {
        writerun(j, last);
        return;
      }
      if (st > j) {
        writerun(j, st - 1);
        j = st;
        continue;
      }
      const std::int32_t r = rhrnnumber(w()[static_cast<std::size_t>(st)]);
      int k = 0;
      for (int i = j + 1; i <= last; ++i)
        if (rnrhnumber(w()[static_cast<std::size_t>(i)]) > r) {
          k = i;
          break;
        }
      if (k == 0) {
        writerun(j, last);
        return;
      }
      writerun(j, k - 1);
      j = k;
    }
  }

  void format8() {
    if (in.groupedsplice) rows.push_back(commastobackquote("End splice has been grouped, Adjust Laps as needed"));
    int fh = 0;
    for (int i = 1; i <= count(); ++i)
      if (holds(w()[static_cast<std::size_t>(i)], "FH")) {
        fh = i;
        break;
      }
    writegroup(1, fh == 0 ? count() : fh - 1);
    if (fh > 0) writegroup(fh, count());
  }

  void run() {
    // Has to come first: it sets n, which the row builders need, and may clear the boxes flag that
    // the next line writes.
    cellsperrow();
    rows.push_back(ch().drawboxes ? "1" : "0");
    if (format == 6) return format6();
    if (format == 9) return format9();
    if (format == 8) return format8();
    if (heading.empty()) {
      rows.emplace_back();
    } else {
      rows.push_back(heading);
      std::string blankcells;
      // Makes a row of n blank cells under the heading; for n = 3 it reads " , , ".
      for (int i = 1; i < n; ++i) blankcells += " ,";
      rows.push_back(blankcells + " ");
      rows.push_back(columnheadings());
      headingwritten = true;
    }
    for (int pos = 1; pos <= count(); ++pos) datarow(pos);
    totalrow();
  }
};

}  // namespace

std::string callouttxtpath() { return settings::gs.acadfolder + "callout.TXT"; }

std::vector<std::string> callouttxtrows(calloutwriteinput& in, std::vector<std::int32_t>& mcallnos) {
  writer wr(in, mcallnos);
  wr.run();
  // The heading and the condensed rows carry texts too; no row may hold a line end.
  for (std::string& row : wr.rows) row = oneline(row);
  return wr.rows;
}

}  // namespace cad
