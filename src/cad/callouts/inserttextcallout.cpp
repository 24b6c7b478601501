#include "cad/callouts/inserttextcallout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cad/callouts/calloutadjust.h"
#include "cad/callouts/calloutstate.h"
#include "cad/drawing/cadpoly.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/cadstyle.h"
#include "cad/drawing/cadtext.h"
#include "cad/drawing/calloutfile.h"
#include "cad/drawing/calloutrecord.h"
#include "cad/drawing/calloutsize.h"
#include "cad/drawing/callouttextchoices.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/gridactions.h"
#include "detailing/gridstate.h"
#include "platform/files.h"
#include "settings/parms.h"
#include "units/sizes.h"

namespace cad {

namespace {

int lastline() { return detailing::dg.n(); }
store::barline& line(int i) { return detailing::dg.linearray[static_cast<std::size_t>(i)]; }
bool documentation() { return cs.calloutchoices.documentationonly != 0; }

double measured(const std::string& text, double height) {
  double w = 0, h = 0;
  cadmeasuretext(text, height, w, h);
  return w;
}
std::string xs(std::size_t n) { return std::string(n, 'X'); }

// The text height of the callout: the active style's height, else its last height, else the
// drawing's text height (a height of 0 would collapse the whole table).
double calloutheight() {
  double th = 0;
  if (platform::cad::document* d = activedocument())
    if (const platform::cad::textstyle* s = d->style(d->activestyle)) th = s->height > 0 ? s->height : s->lastheight;
  if (th <= 0) th = core::val(detailing::dg.dwgsettings[1]);
  if (th <= 0) th = static_cast<double>(cg.cadtextheight);
  return th;
}

struct table {
  std::string heading;
  bool drawboxes = false;
  int columncount = 0;
  std::vector<std::vector<std::string>> cells;  // [row][column], from 1
  std::vector<bool> rowwide;
  std::vector<int> rowline;
  double widestwide = 0;
  int rows() const { return static_cast<int>(cells.size()) - 1; }
};

table readtable(const std::vector<std::string>& file, double th) {
  table t;
  t.cells.emplace_back();
  t.rowwide.push_back(false);
  t.rowline.push_back(0);
  auto addrow = [&](std::string text) {
    int barline = 0;
    if (const std::size_t p = text.find("{{{"); p != std::string::npos) {
      barline = static_cast<int>(core::val(text.substr(p + 3)));
      text = text.substr(0, p);
    }
    std::vector<std::string> row(static_cast<std::size_t>(t.columncount) + 1);
    bool wide = false;
    if (!text.empty()) {
      std::vector<std::string> pieces;
      std::size_t from = 0;
      while (pieces.size() < 19) {
        const std::size_t comma = text.find(',', from);
        if (comma == std::string::npos) break;
        pieces.push_back(text.substr(from, comma - from));
        from = comma + 1;
      }
      pieces.push_back(text.substr(from));
      if (pieces[0].size() > 40) {
        wide = true;
        t.widestwide = std::max(t.widestwide, measured(core::trimrightnulsandblanks(pieces[0]) + "X", th));
      }
      for (int c = 1; c <= t.columncount && c <= static_cast<int>(pieces.size()); ++c)
        row[static_cast<std::size_t>(c)] = pieces[static_cast<std::size_t>(c - 1)];
    }
    t.cells.push_back(row);
    t.rowwide.push_back(wide);
    t.rowline.push_back(barline);
  };
  if (!file.empty()) t.drawboxes = core::val(file[0]) == 1;
  if (file.size() > 1) t.heading = file[1];
  if (file.size() > 2) {
    t.columncount = static_cast<int>(std::count(file[2].begin(), file[2].end(), ',')) + 1;
    if (core::isblanktext(t.heading)) addrow(file[2]);
  }
  for (std::size_t k = 3; k < file.size(); ++k) addrow(file[k]);
  return t;
}

}  // namespace

std::int32_t inserttextcalloutschedbreaknumber(std::int32_t sarrayptr) {
  if (co.schedulemaxrows < 5 || !documentation() || !cs.calloutchoices.drawboxes) return 0;
  if (core::isblanktext(cs.calloutchoices.heading)) cs.calloutchoices.heading = ".";
  if (sarrayptr > co.schedulemaxrows + 1) return (sarrayptr - 2) / co.schedulemaxrows;
  return 0;
}

void inserttextcallout(double& zptx, double& zpty, const std::vector<std::int32_t>& mcallnos, flag newpickpt,
                       flag& tfsuccess, flag zoomit, double calloutdrawboxesxtotalwidth, flag lapscheduledotf,
                       const lapschedule& lapsarray, const std::vector<std::string>& rows) {
  if (rows.empty()) return;
  const double zptxentry = zptx;
  const bool doc = documentation();
  const std::int16_t format = cs.calloutformat;
  // 2. The first call number.
  std::int32_t firstcall = 0;
  if (cs.calloutfirstline >= 1 && cs.calloutfirstline <= lastline() && !doc) firstcall = line(cs.calloutfirstline).callno;
  // 3 and 4.
  const double th = calloutheight();
  table t = readtable(rows, th);
  const int rowcount = t.rows();
  // The writer lists one call number a written line; under a heading the table's first row is
  // the column heads, which have none of their own (they belong to the first call number), so
  // the data rows are matched with the list one row further down.
  const int headrows = core::isblanktext(t.heading) ? 0 : 1;
  auto callofrow = [&](int r) -> std::int32_t {
    if (headrows && r == 1) return firstcall;
    const int k = r - headrows;
    if (k >= 1 && k <= static_cast<int>(mcallnos.size())) {
      const std::int32_t c = mcallnos[static_cast<std::size_t>(k - 1)];
      return c == 0 ? firstcall : c;
    }
    return -1;  // no entry: the previous row's
  };
  // 5. One call number, or the distinct ones in order.
  std::vector<std::int32_t> distinct;
  for (std::int32_t c : mcallnos)
    if (c > 0 && std::find(distinct.begin(), distinct.end(), c) == distinct.end()) distinct.push_back(c);
  const bool onecall = distinct.size() <= 1;
  // 6. Spacing factor.
  double s = 1.0 / 6;
  if (!t.drawboxes && cg.cadprefline26 <= 6) s = (cg.cadprefline26 == 0 ? 1 : cg.cadprefline26) / 6.0;
  // 7. The schedule text style.
  bool styleswitched = false;
  std::string savedstyle, savedfont;
  if ((format == 2 || format == 5) &&
      (cg.cadprefline47 || (!core::isblanktext(cg.cadprefline53) && !core::isblanktext(cg.cadprefline54)))) {
    savedstyle = cg.cadtextstyle;
    savedfont = cg.cadtextfont;
    const bool named = !core::isblanktext(cg.cadprefline53) && !core::isblanktext(cg.cadprefline54);
    cg.cadtextstyle = named ? core::trimvariant(cg.cadprefline53) : "RomanS";
    cg.cadtextfont = named ? core::trimvariant(cg.cadprefline54) : "RomanS.shx";
    cadensuretextstyle();
    styleswitched = true;
  }
  // 8. Column widths, each measured once on a run of X as long as its longest cell.
  std::vector<double> colw(static_cast<std::size_t>(std::max(t.columncount, 0)) + 1, 0.0);
  double cw = 0, smallest = 0;
  if (format != 6) {
    if (!core::isblanktext(t.heading) && t.drawboxes) smallest = measured(xs(t.heading.size() + 1), 1.5 * th);
    if (t.widestwide > 0 && t.widestwide > smallest) smallest = t.widestwide;
    double line135 = core::val(core::replaceall(core::numtext(cg.cadprefline135), "%", ""));
    for (int c = 1; c <= t.columncount; ++c) {
      std::size_t n = 0;
      for (int r = 1; r <= rowcount; ++r)
        if (!t.rowwide[static_cast<std::size_t>(r)])
          n = std::max(n, core::trimvariant(t.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]).size());
      const double m = measured(xs(n + 1), th);
      colw[static_cast<std::size_t>(c)] = line135 > 0 && line135 <= 50 ? (1 + line135 / 100) * m : 1.05 * m;
    }
    cw = measured("X", th);
  }
  auto sumwidths = [&](int upto) {
    double w = 0;
    for (int c = 1; c <= upto && c <= t.columncount; ++c) w += colw[static_cast<std::size_t>(c)];
    return w;
  };
  // 9 to 14.
  if (t.drawboxes) zptx += cw;
  const double rh = 1.5 * th;
  if (format == 6 && cg.cadprefline63 > 0 && !t.drawboxes && newpickpt) {
    if (cw == 0) cw = measured("X", th);
    zptx += cw * cg.cadprefline63;
  }
  const double hh = core::isblanktext(t.heading) ? 0 : 1.5 * th;
  double totalwidth = 0;
  if (format != 6) {
    totalwidth = sumwidths(t.columncount);
    if ((smallest > totalwidth || totalwidth < calloutdrawboxesxtotalwidth) && t.columncount > 0) {
      const double target = smallest > calloutdrawboxesxtotalwidth ? smallest : calloutdrawboxesxtotalwidth;
      colw[static_cast<std::size_t>(t.columncount)] += target - totalwidth;
      totalwidth = target;
    }
  }
  const double hrh = 1.5 * hh;
  double lasty = zpty;  // the y last computed before the rows
  flag errorflag = 0;
  std::string handle;
  // 15. The heading.
  if (!core::isblanktext(t.heading)) {
    double w = 0;
    if (t.drawboxes)
      w = measured(t.heading, hh);
    else
      zpty += hh;
    double y = zpty - (hrh * s + hh);
    if (t.drawboxes && t.heading.find_first_of("gjpqy") != std::string::npos) y += 0.15 * hh;
    const double x = t.drawboxes ? zptx + totalwidth / 2 - w / 2 : zptx;
    cadaddtextwrap(zptx, zpty, x, y, t.heading, hh, errorflag, 0, firstcall, handle);
    lasty = y;
  }
  // 16. Boxes and column lines.
  const std::int32_t smr = co.schedulemaxrows;
  if (t.drawboxes) {
    cadaddrectangle(zptx - cw, zpty, zptx + totalwidth, zpty - hrh, tfsuccess, 0, firstcall, core::flagtrue, 2);
    lasty = zpty;
    for (int r = 1; r <= rowcount; ++r) {
      const std::int32_t b = inserttextcalloutschedbreaknumber(r);
      double left = zptx - cw, top = zpty - hrh - (r - 1) * rh;
      if (b > 0) {
        left = zptx + b * (totalwidth + cw) + (b - 1) * cw;
        top = zpty - hrh - (r - 1 - b * smr) * rh;
      }
      std::int32_t link = firstcall;
      if (!onecall) {
        const std::int32_t c = callofrow(r);
        link = c > 0 ? c : firstcall;
      }
      cadaddrectangle(left, top, left + totalwidth + cw, top - rh, tfsuccess, 0, link, core::flagtrue, 2);
      lasty = top;
    }
    auto columnlines = [&](int a, int e, std::int32_t link) {
      double top = zpty - hrh - (a - 1) * rh, bottom = zpty - hrh - e * rh, offset = 0;
      const std::int32_t b = inserttextcalloutschedbreaknumber(a);
      if (b > 0) {
        top += b * smr * rh;
        bottom += b * smr * rh;
        offset = b * (totalwidth + 2 * cw);
      }
      for (int c = 1; c <= t.columncount - 1; ++c) {
        const double x = zptx + offset + sumwidths(c) - cw / 2;
        flag ok = 0;
        cadaddline(x, top, x, bottom, ok, 0, link, core::flagtrue, 2);
      }
      lasty = top;
    };
    for (int r = 1; r <= rowcount;) {
      if (t.rowwide[static_cast<std::size_t>(r)]) {
        ++r;
        continue;
      }
      int e = r;
      while (e + 1 <= rowcount && !t.rowwide[static_cast<std::size_t>(e + 1)]) ++e;
      if (onecall && smr == 0) {
        columnlines(r, e, firstcall);
      } else {
        for (int k = r; k <= e; ++k) {
          const std::int32_t c = callofrow(k);
          columnlines(k, k, c > 0 ? c : firstcall);
        }
      }
      r = e + 1;
    }
  }
  // 17.
  if (!t.drawboxes && core::isblanktext(t.heading) && newpickpt)
    zpty += format == 6 && cg.cadprefline88 > 0 ? th * cg.cadprefline88 : th;
  // 18. The size column.
  int sizecolumn = 0;
  if (rowcount >= 1)
    for (int c = 1; c <= t.columncount && sizecolumn == 0; ++c)
      if (t.cells[1][static_cast<std::size_t>(c)].find("SIZE") != std::string::npos) sizecolumn = c;
  // 19 and 20. The texts.
  const bool labels = !core::sametextignorecase(core::trimvariant(settings::parmstext(210)), "N");
  std::vector<int> effectiveline(static_cast<std::size_t>(rowcount) + 1, 0);
  std::vector<int> rowbarline(static_cast<std::size_t>(rowcount) + 1, 0);
  std::int32_t rowcall = firstcall, lastrowcall = firstcall;
  int lastrowbarline = 0;
  double lasttextx = zptx, lasttexty = zpty;
  bool recordstored = false;
  for (int r = 1; r <= rowcount; ++r) {
    cadcoatingcode.clear();
    double y = t.drawboxes ? zpty - hrh - r * rh + s * rh : zpty - hrh - r * rh - (r - 1) * s * rh;
    const double previousy = lasty;
    lasty = y;
    const auto& row = t.cells[static_cast<std::size_t>(r)];
    if (sizecolumn > 0) {
      const std::string cell = core::trimvariant(row[static_cast<std::size_t>(sizecolumn)]);
      const std::string bare = core::replaceall(cell, "#", "");
      if (!bare.empty() && core::sizenumberfromtext(bare) > 0 &&
          !std::isdigit(static_cast<unsigned char>(bare.back()))) {
        const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(bare.back())));
        if (last == 'E')
          cadcoatingcode = "E";
        else if (last != 'B')
          cadcoatingcode = "X";
      }
    }
    // The row's call number and bar line.
    if (const std::int32_t c = callofrow(r); c >= 0) rowcall = c;
    int barline = t.rowline[static_cast<std::size_t>(r)];
    if (format == 6 && barline == 0 && r > 1) barline = effectiveline[static_cast<std::size_t>(r - 1)] + 1;
    effectiveline[static_cast<std::size_t>(r)] = barline;
    if (barline < 1 || barline > lastline()) barline = 0;
    rowbarline[static_cast<std::size_t>(r)] = barline;
    lastrowcall = rowcall;
    lastrowbarline = barline;
    // The first row of its call number (format 6: the bar line of the first row of that call).
    bool firstofcall = false;
    if (!onecall && !doc) {
      int firstrow = 0;
      for (int k = 1; k <= rowcount && firstrow == 0; ++k)
        if (callofrow(k) == rowcall) firstrow = k;
      if (format == 6)
        firstofcall = firstrow > 0 && rowbarline[static_cast<std::size_t>(firstrow)] == barline;
      else
        firstofcall = firstrow == r;
    }
    for (int c = 1; c <= t.columncount; ++c) {
      std::string text = row[static_cast<std::size_t>(c)];
      if (!settings::gs.ismetriclengths) text = dimensiontextmarked(dimensiontextcad(text));
      const std::int32_t b = inserttextcalloutschedbreaknumber(r);
      double offset = 0;
      if (b > 0) {
        // A later piece of a broken schedule: its rows beside the first piece's, each text as
        // far into its box as in the first piece.
        y = zpty - hrh - (r - b * smr) * rh + s * rh;
        offset = b * (totalwidth + 2 * cw);
      }
      double x = zptx + offset + sumwidths(c - 1) + 0.15 * cw;
      // 20. The label ellipse of format 4.
      bool centred = false;
      const std::string trimmed = core::trimvariant(text);
      if (labels && format == 4 && c == 1 &&
          (!core::isblanktext(row.size() > 3 ? row[3] : std::string()) || core::left(row[1], 1) == "_") &&
          !trimmed.empty() && !core::sametextignorecase(trimmed, "LABEL")) {
        const double w = colw[1] > 0 ? colw[1] * 0.5 * 0.99 : 4 * cw;
        entity* e = nullptr;
        cadaddellipse(firstcall, zptx + b * (totalwidth + 2 * cw) - 0.75 * cw + w, y + 0.5 * th, w, e, 0, core::flagtrue, 2);
        centred = core::left(row[1], 1) != "_";
      }
      if (!doc) {
        if (text == "NOTE") x = x + colw[static_cast<std::size_t>(c)] / 2 - 3 * cw;
        if (barline > 0 && !core::isblanktext(line(barline).ep)) cadcoatingcode = line(barline).ep;
        if (centred) x = zptx + (colw[1] - measured(text, th)) / 2 - 0.9 * cw;
        if (onecall || (rowcall == firstcall && firstofcall)) {
          storecalloutrecord(rowcall, newpickpt, zptx, zpty, core::flagtrue, core::flagtrue, 0, 0);
        } else if (firstofcall) {
          storecalloutrecord(rowcall, newpickpt, zptx, previousy, core::flagfalse, core::flagtrue, -s * rh, totalwidth);
        } else {
          storecalloutrecord(rowcall, newpickpt, zptx, y, core::flagfalse, core::flagfalse, 0, 0);
        }
        if (!recordstored) {
          recordstored = true;
          newpickpt = 0;
        }
        handle.clear();
        cadaddtextwrap(zptx, zpty, x, y, text, th, errorflag, 0, rowcall, handle);
        if (barline > 0 && !handle.empty()) line(barline).cadentityhandle = handle;
        detailing::showthiscalltobeondrawing(rowcall);
      } else {
        if (centred)
          x = zptx + b * (totalwidth + 2 * cw) + (colw[static_cast<std::size_t>(c)] - measured(text, th)) / 2 - 0.9 * cw;
        entity* e = nullptr;
        cadaddtextvisible(x, y, text, th, 0, e);
      }
      if (!core::isblanktext(text)) {
        lasttextx = x;
        lasttexty = y;
      }
    }
  }
  // 21.
  cadcoatingcode.clear();
  // 22. Turning, dragging and leaders; then the lap schedule.
  if (tfsuccess) {
    placedcallout placed;
    placed.zptx = zptx;
    placed.zpty = zpty;
    placed.th = th;
    for (int r = 1; r <= rowcount; ++r) placed.firstcolumn.push_back(t.columncount >= 1 ? t.cells[static_cast<std::size_t>(r)][1] : std::string());
    placed.lastrowcall = lastrowcall;
    placed.lastrowbarline = lastrowbarline;
    placed.onecall = onecall;
    placed.distinct = distinct;
    placed.documentation = doc;
    adjustplacedcallout(placed);
    if (lapscheduledotf) {
      // 23. The lap schedule to the right of the table.
      const int n = static_cast<int>(lapsarray.size()) - 1;
      if (cw == 0) cw = measured("X", th);
      double x = zptx + totalwidth + 5 * cw;
      for (int k = 1; k <= 2; ++k) {
        if (k == 2) x += 8 * cw;
        flag ok = 0;
        cadaddrectangle(x - cw, zpty, x - cw + 8 * cw, zpty - hrh, ok, 0, 0, 0, 2);
        for (int r = 1; r <= n; ++r) {
          const double top = zpty - hrh - (r - 1) * rh;
          if (r < n) cadaddrectangle(x - cw, top, x + 7 * cw, top - rh, ok, 0, 0, 0, 2);
          const std::string text = r == 1 ? (k == 1 ? "BAR" : "LAP")
                                          : (k == 1 ? lapsarray[static_cast<std::size_t>(r)].size
                                                    : lapsarray[static_cast<std::size_t>(r)].lap);
          handle.clear();
          cadaddtextwrap(x, zpty, x, top + s * rh, text, r == 1 ? 1.5 * th : th, errorflag, 0, 0, handle);
        }
      }
    }
  }
  // 24. The zoom.
  if (!doc && zoomit) zoomcallout(firstcall);
  if (doc) zoomcalloutbypts(zptx, zpty, lasttextx, lasttexty);
  // 25. Clean-up.
  if (styleswitched && !core::isblanktext(savedstyle)) {
    cg.cadtextstyle = savedstyle;
    cg.cadtextfont = savedfont;
    cadensuretextstyle();
  }
  const std::string path = callouttxtpath();
  if (core::fileexists(path)) (void)platform::deletefile(path);
  zptx = zptxentry;
}

}  // namespace cad
