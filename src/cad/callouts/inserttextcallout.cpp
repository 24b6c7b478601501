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
  if (th <= 0) th = static_cast<double>(defaulttextheight());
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

// The callout's call numbers: the first one (the first bar line's, for a true callout), each
// table row's from the writer's list, and whether the callout has only one.
struct calloutcalls {
  std::int32_t first = 0;
  // The writer lists one call number a written line; under a heading the table's first row is
  // the column heads, which have none of their own (they belong to the first call number), so
  // the data rows are matched with the list one row further down.
  int headrows = 0;
  std::vector<std::int32_t> list;
  std::vector<std::int32_t> distinct;  // the positive ones, in order of first appearance
  bool onecall = true;

  // The call number of table row r; -1 when the list has no entry for it (the previous row's).
  std::int32_t ofrow(int r) const {
    if (headrows && r == 1) return first;
    const int k = r - headrows;
    if (k >= 1 && k <= static_cast<int>(list.size())) {
      const std::int32_t c = list[static_cast<std::size_t>(k - 1)];
      return c == 0 ? first : c;
    }
    return -1;
  }
  // The link of what row r draws for itself: its own call number, else the first.
  std::int32_t linkofrow(int r) const {
    const std::int32_t c = ofrow(r);
    return c > 0 ? c : first;
  }
};

// The schedule text style of formats 2 and 5, switched to while the callout is drawn and put
// back after.
class schedulestyle {
 public:
  void switchto(std::int16_t format) {
    const bool named = !core::isblanktext(cg.cadprefline53) && !core::isblanktext(cg.cadprefline54);
    if ((format != 2 && format != 5) || !(cg.cadprefline47 || named)) return;
    savedstyle_ = cg.cadtextstyle;
    savedfont_ = cg.cadtextfont;
    cg.cadtextstyle = named ? core::trimvariant(cg.cadprefline53) : "RomanS";
    cg.cadtextfont = named ? core::trimvariant(cg.cadprefline54) : "RomanS.shx";
    cadensuretextstyle();
    switched_ = true;
  }
  void restore() const {
    if (!switched_ || core::isblanktext(savedstyle_)) return;
    cg.cadtextstyle = savedstyle_;
    cg.cadtextfont = savedfont_;
    cadensuretextstyle();
  }

 private:
  bool switched_ = false;
  std::string savedstyle_, savedfont_;
};

// One callout being placed: its table, call numbers and geometry, and the reference point it
// moves while it draws. The steps run in the order of their member functions below.
class calloutplacer {
 public:
  calloutplacer(double& zptx, double& zpty, const std::vector<std::int32_t>& mcallnos, flag newpickpt,
                flag& tfsuccess, const std::vector<std::string>& rows)
      : zptx_(zptx), zpty_(zpty), newpickpt_(newpickpt), tfsuccess_(tfsuccess) {
    doc_ = documentation();
    format_ = cs.calloutformat;
    if (cs.calloutfirstline >= 1 && cs.calloutfirstline <= lastline() && !doc_)
      calls_.first = line(cs.calloutfirstline).callno;
    th_ = calloutheight();
    t_ = readtable(rows, th_);
    rowcount_ = t_.rows();
    calls_.headrows = core::isblanktext(t_.heading) ? 0 : 1;
    calls_.list = mcallnos;
    for (std::int32_t c : mcallnos)
      if (c > 0 && std::find(calls_.distinct.begin(), calls_.distinct.end(), c) == calls_.distinct.end())
        calls_.distinct.push_back(c);
    calls_.onecall = calls_.distinct.size() <= 1;
    if (!t_.drawboxes && cg.cadprefline26 <= 6) s_ = (cg.cadprefline26 == 0 ? 1 : cg.cadprefline26) / 6.0;
    lasty_ = zpty;
  }

  std::int16_t format() const { return format_; }

  // The column widths, each measured once on a run of X as long as its longest cell; the
  // reference point moved for the boxes or a detailing callout's offset; the row and heading
  // heights; the total width, widened to the smallest the heading, a wide row or the caller
  // asks for.
  void measure(double calloutdrawboxesxtotalwidth) {
    colw_.assign(static_cast<std::size_t>(std::max(t_.columncount, 0)) + 1, 0.0);
    double smallest = 0;
    if (format_ != 6) {
      if (!core::isblanktext(t_.heading) && t_.drawboxes) smallest = measured(xs(t_.heading.size() + 1), 1.5 * th_);
      if (t_.widestwide > 0 && t_.widestwide > smallest) smallest = t_.widestwide;
      const double line135 = core::val(core::replaceall(core::numtext(cg.cadprefline135), "%", ""));
      for (int c = 1; c <= t_.columncount; ++c) {
        std::size_t n = 0;
        for (int r = 1; r <= rowcount_; ++r)
          if (!t_.rowwide[static_cast<std::size_t>(r)]) n = std::max(n, core::trimvariant(cell(r, c)).size());
        const double m = measured(xs(n + 1), th_);
        colw_[static_cast<std::size_t>(c)] = line135 > 0 && line135 <= 50 ? (1 + line135 / 100) * m : 1.05 * m;
      }
      cw_ = measured("X", th_);
    }
    // The boxes' left line lies on the point picked; a redo draws from the point its record
    // keeps, which is that point moved already, and moving it again would creep the callout
    // right by an X on every redo.
    if (t_.drawboxes && newpickpt_) zptx_ += cw_;
    rh_ = 1.5 * th_;
    if (format_ == 6 && cg.cadprefline63 > 0 && !t_.drawboxes && newpickpt_) {
      if (cw_ == 0) cw_ = measured("X", th_);
      zptx_ += cw_ * cg.cadprefline63;
    }
    hh_ = core::isblanktext(t_.heading) ? 0 : 1.5 * th_;
    if (format_ != 6) {
      totalwidth_ = widthupto(t_.columncount);
      if ((smallest > totalwidth_ || totalwidth_ < calloutdrawboxesxtotalwidth) && t_.columncount > 0) {
        const double target = smallest > calloutdrawboxesxtotalwidth ? smallest : calloutdrawboxesxtotalwidth;
        colw_[static_cast<std::size_t>(t_.columncount)] += target - totalwidth_;
        totalwidth_ = target;
      }
    }
    hrh_ = 1.5 * hh_;
  }

  // The heading, centred over the columns with boxes (a little higher for a descender), at the
  // left without them (the reference point raised by its height first).
  void drawheading() {
    if (core::isblanktext(t_.heading)) return;
    double w = 0;
    // Without boxes the heading goes above the point picked (a redo's point is raised already).
    if (t_.drawboxes)
      w = measured(t_.heading, hh_);
    else if (newpickpt_)
      zpty_ += hh_;
    double y = zpty_ - (hrh_ * s_ + hh_);
    if (t_.drawboxes && t_.heading.find_first_of("gjpqy") != std::string::npos) y += 0.15 * hh_;
    const double x = t_.drawboxes ? zptx_ + totalwidth_ / 2 - w / 2 : zptx_;
    cadaddtextwrap(zptx_, zpty_, x, y, t_.heading, hh_, errorflag_, 0, calls_.first, handle_);
    lasty_ = y;
  }

  // The heading box, a box a row (a later piece of a broken schedule beside the first), and the
  // column lines of each run of rows that are not wide.
  void drawboxes() {
    if (!t_.drawboxes) return;
    const std::int32_t smr = co.schedulemaxrows;
    if (drawbox(zptx_ - cw_, zpty_, zptx_ + totalwidth_, zpty_ - hrh_, calls_.first, core::flagtrue)) tfsuccess_ = core::flagtrue;
    lasty_ = zpty_;
    for (int r = 1; r <= rowcount_; ++r) {
      const std::int32_t b = inserttextcalloutschedbreaknumber(r);
      double left = zptx_ - cw_, top = zpty_ - hrh_ - (r - 1) * rh_;
      if (b > 0) {
        left = zptx_ + b * (totalwidth_ + cw_) + (b - 1) * cw_;
        top = zpty_ - hrh_ - (r - 1 - b * smr) * rh_;
      }
      const std::int32_t link = calls_.onecall ? calls_.first : calls_.linkofrow(r);
      if (drawbox(left, top, left + totalwidth_ + cw_, top - rh_, link, core::flagtrue)) tfsuccess_ = core::flagtrue;
      lasty_ = top;
    }
    for (int r = 1; r <= rowcount_;) {
      if (t_.rowwide[static_cast<std::size_t>(r)]) {
        ++r;
        continue;
      }
      int e = r;
      while (e + 1 <= rowcount_ && !t_.rowwide[static_cast<std::size_t>(e + 1)]) ++e;
      if (calls_.onecall && smr == 0) {
        drawcolumnlines(r, e, calls_.first);
      } else {
        for (int k = r; k <= e; ++k) drawcolumnlines(k, k, calls_.linkofrow(k));
      }
      r = e + 1;
    }
  }

  // A callout without boxes and heading, just picked, starts one text height (or a detailing
  // callout's own number of them) higher.
  void raisewithoutboxes() {
    if (!t_.drawboxes && core::isblanktext(t_.heading) && newpickpt_)
      zpty_ += format_ == 6 && cg.cadprefline88 > 0 ? th_ * cg.cadprefline88 : th_;
  }

  // The texts, row by row: each row's coating marker, call number and bar line, then its cells.
  void drawrows() {
    sizecolumn_ = 0;
    if (rowcount_ >= 1)
      for (int c = 1; c <= t_.columncount && sizecolumn_ == 0; ++c)
        if (cell(1, c).find("SIZE") != std::string::npos) sizecolumn_ = c;
    labels_ = !core::sametextignorecase(core::trimvariant(settings::parmstext(210)), "N");
    effectiveline_.assign(static_cast<std::size_t>(rowcount_) + 1, 0);
    rowbarline_.assign(static_cast<std::size_t>(rowcount_) + 1, 0);
    rowcall_ = lastrowcall_ = calls_.first;
    lastrowbarline_ = 0;
    lasttextx_ = zptx_;
    lasttexty_ = zpty_;
    for (int r = 1; r <= rowcount_; ++r) drawrow(r);
    cadcoatingcode.clear();
  }

  // Turning, dragging and leaders, as the format and the preferences offer them.
  void adjust() const {
    placedcallout placed;
    placed.zptx = zptx_;
    placed.zpty = zpty_;
    placed.th = th_;
    for (int r = 1; r <= rowcount_; ++r) placed.firstcolumn.push_back(t_.columncount >= 1 ? cell(r, 1) : std::string());
    placed.lastrowcall = lastrowcall_;
    placed.lastrowbarline = lastrowbarline_;
    placed.onecall = calls_.onecall;
    placed.distinct = calls_.distinct;
    placed.documentation = doc_;
    adjustplacedcallout(placed);
  }

  // The lap schedule to the right of the table: a "BAR" and a "LAP" column, each header word in
  // the header box and row r's text in the box of row r - 1.
  void drawlapschedule(const lapschedule& lapsarray) {
    const int n = static_cast<int>(lapsarray.size()) - 1;
    if (cw_ == 0) cw_ = measured("X", th_);
    double x = zptx_ + totalwidth_ + 5 * cw_;
    for (int k = 1; k <= 2; ++k) {
      if (k == 2) x += 8 * cw_;
      drawbox(x - cw_, zpty_, x - cw_ + 8 * cw_, zpty_ - hrh_, 0, 0);
      for (int r = 1; r <= n; ++r) {
        const double top = zpty_ - hrh_ - (r - 1) * rh_;
        if (r < n) drawbox(x - cw_, top, x + 7 * cw_, top - rh_, 0, 0);
        const lapentry& entry = lapsarray[static_cast<std::size_t>(r)];
        const std::string text = r == 1 ? (k == 1 ? "BAR" : "LAP") : (k == 1 ? entry.size : entry.lap);
        handle_.clear();
        cadaddtextwrap(x, zpty_, x, top + s_ * rh_, text, r == 1 ? 1.5 * th_ : th_, errorflag_, 0, 0, handle_);
      }
    }
  }

  // A true callout's view when asked for; a documentation callout's always, on its texts.
  void zoom(flag zoomit) const {
    if (!doc_ && zoomit) zoomcallout(calls_.first);
    if (doc_) zoomcalloutbypts(zptx_, zpty_, lasttextx_, lasttexty_);
  }

 private:
  double& zptx_;
  double& zpty_;
  flag newpickpt_;
  flag& tfsuccess_;
  bool doc_ = false;
  std::int16_t format_ = 0;
  double th_ = 0;
  table t_;
  int rowcount_ = 0;
  calloutcalls calls_;
  // Geometry: the column widths (from 1), the width of an X, the spacing factor, the row,
  // heading and heading row heights, the total width.
  std::vector<double> colw_;
  double cw_ = 0, s_ = 1.0 / 6, rh_ = 0, hh_ = 0, hrh_ = 0, totalwidth_ = 0;
  // The y last computed before the rows, then each row's baseline.
  double lasty_ = 0;
  flag errorflag_ = 0;
  std::string handle_;
  // The rows' pass.
  int sizecolumn_ = 0;
  bool labels_ = true;
  std::vector<int> effectiveline_, rowbarline_;
  std::int32_t rowcall_ = 0, lastrowcall_ = 0;
  int lastrowbarline_ = 0;
  double lasttextx_ = 0, lasttexty_ = 0;  // the last text drawn that is not blank
  bool recordstored_ = false;

  const std::string& cell(int r, int c) const {
    return t_.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
  }

  // The frame's rules, each drawn once: neighbouring boxes share a rule, and the flat heading box
  // of a callout without a heading lies on its first row's top. A rule without length is none.
  // Boxes of different call numbers keep their own rules, so that each callout's erase leaves the
  // other's box whole.
  struct rule {
    double x1, y1, x2, y2;
    std::int32_t link;
    flag textflag;
  };
  std::vector<rule> rules_;

  // True when the rule is drawn, or needs no drawing.
  bool drawrule(double x1, double y1, double x2, double y2, std::int32_t link, flag textflag) {
    const double scale = std::max({1.0, std::fabs(x1), std::fabs(y1), std::fabs(x2), std::fabs(y2)});
    const double e = 1e-9 * scale;
    const auto same = [e](double a, double b) { return std::fabs(a - b) <= e; };
    if (same(x1, x2) && same(y1, y2)) return true;
    for (const rule& r : rules_) {
      if (r.link != link || r.textflag != textflag) continue;
      if ((same(r.x1, x1) && same(r.y1, y1) && same(r.x2, x2) && same(r.y2, y2)) ||
          (same(r.x1, x2) && same(r.y1, y2) && same(r.x2, x1) && same(r.y2, y1)))
        return true;
    }
    rules_.push_back({x1, y1, x2, y2, link, textflag});
    flag ok = 0;
    cadaddline(x1, y1, x2, y2, ok, 0, link > 0 ? link : 0, textflag, 2);
    return ok != 0;
  }
  // A box's four sides by drawrule; true when each is drawn or needs none.
  bool drawbox(double x1, double y1, double x2, double y2, std::int32_t link, flag textflag) {
    bool ok = drawrule(x1, y1, x2, y1, link, textflag);
    ok = drawrule(x2, y2, x2, y1, link, textflag) && ok;
    ok = drawrule(x2, y2, x1, y2, link, textflag) && ok;
    ok = drawrule(x1, y1, x1, y2, link, textflag) && ok;
    return ok;
  }
  double widthupto(int upto) const {
    double w = 0;
    for (int c = 1; c <= upto && c <= t_.columncount; ++c) w += colw_[static_cast<std::size_t>(c)];
    return w;
  }

  // One set of column lines from the top of row a to the bottom of row e.
  void drawcolumnlines(int a, int e, std::int32_t link) {
    const std::int32_t smr = co.schedulemaxrows;
    double top = zpty_ - hrh_ - (a - 1) * rh_, bottom = zpty_ - hrh_ - e * rh_, offset = 0;
    const std::int32_t b = inserttextcalloutschedbreaknumber(a);
    if (b > 0) {
      top += b * smr * rh_;
      bottom += b * smr * rh_;
      offset = b * (totalwidth_ + 2 * cw_);
    }
    for (int c = 1; c <= t_.columncount - 1; ++c) {
      const double x = zptx_ + offset + widthupto(c) - cw_ / 2;
      drawrule(x, top, x, bottom, link, core::flagtrue);
    }
    lasty_ = top;
  }

  // The coating marker a row's size cell gives: "E" for epoxy, none for "B" or a plain size,
  // "X" for any other coating letter.
  void coatingofsize(const std::vector<std::string>& row) const {
    if (sizecolumn_ <= 0) return;
    const std::string bare = core::replaceall(core::trimvariant(row[static_cast<std::size_t>(sizecolumn_)]), "#", "");
    if (bare.empty() || core::sizenumberfromtext(bare) <= 0 || std::isdigit(static_cast<unsigned char>(bare.back())))
      return;
    const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(bare.back())));
    if (last == 'E')
      cadcoatingcode = "E";
    else if (last != 'B')
      cadcoatingcode = "X";
  }

  // The bar line of row r (format 6: the row above's plus one when the row names none); 0 when
  // it names no line of the list.
  int barlineofrow(int r) {
    int barline = t_.rowline[static_cast<std::size_t>(r)];
    if (format_ == 6 && barline == 0 && r > 1) barline = effectiveline_[static_cast<std::size_t>(r - 1)] + 1;
    effectiveline_[static_cast<std::size_t>(r)] = barline;
    if (barline < 1 || barline > lastline()) barline = 0;
    rowbarline_[static_cast<std::size_t>(r)] = barline;
    return barline;
  }

  // True for the first row of its call number (format 6: a row on the bar line of that call's
  // first row), when the callout has several.
  bool firstofcall(int r, int barline) const {
    if (calls_.onecall || doc_) return false;
    int firstrow = 0;
    for (int k = 1; k <= rowcount_ && firstrow == 0; ++k)
      if (calls_.ofrow(k) == rowcall_) firstrow = k;
    if (format_ == 6) return firstrow > 0 && rowbarline_[static_cast<std::size_t>(firstrow)] == barline;
    return firstrow == r;
  }

  void drawrow(int r) {
    cadcoatingcode.clear();
    double y = t_.drawboxes ? zpty_ - hrh_ - r * rh_ + s_ * rh_ : zpty_ - hrh_ - r * rh_ - (r - 1) * s_ * rh_;
    const double previousy = lasty_;
    lasty_ = y;
    const auto& row = t_.cells[static_cast<std::size_t>(r)];
    coatingofsize(row);
    if (const std::int32_t c = calls_.ofrow(r); c >= 0) rowcall_ = c;
    const int barline = barlineofrow(r);
    lastrowcall_ = rowcall_;
    lastrowbarline_ = barline;
    const bool first = firstofcall(r, barline);
    for (int c = 1; c <= t_.columncount; ++c) drawcell(r, c, row, barline, first, previousy, y);
  }

  // The label ellipse of format 4 around a row's first cell; true when the text is to be
  // centred in it.
  bool drawlabelellipse(int c, const std::vector<std::string>& row, const std::string& text, std::int32_t b, double y) {
    const std::string trimmed = core::trimvariant(text);
    if (!labels_ || format_ != 4 || c != 1) return false;
    if (core::isblanktext(row.size() > 3 ? row[3] : std::string()) && core::left(row[1], 1) != "_") return false;
    if (trimmed.empty() || core::sametextignorecase(trimmed, "LABEL")) return false;
    const double w = colw_[1] > 0 ? colw_[1] * 0.5 * 0.99 : 4 * cw_;
    entity* e = nullptr;
    cadaddellipse(calls_.first, zptx_ + b * (totalwidth_ + 2 * cw_) - 0.75 * cw_ + w, y + 0.5 * th_, w, e, 0,
                  core::flagtrue, 2);
    return core::left(row[1], 1) != "_";
  }

  void drawcell(int r, int c, const std::vector<std::string>& row, int barline, bool firstofcall, double previousy,
                double& y) {
    std::string text = row[static_cast<std::size_t>(c)];
    if (!settings::gs.ismetriclengths) text = dimensiontextmarked(dimensiontextcad(text));
    const std::int32_t b = inserttextcalloutschedbreaknumber(r);
    double offset = 0;
    if (b > 0) {
      // A later piece of a broken schedule: its rows beside the first piece's, each text as
      // far into its box as in the first piece.
      y = zpty_ - hrh_ - (r - b * co.schedulemaxrows) * rh_ + s_ * rh_;
      offset = b * (totalwidth_ + 2 * cw_);
    }
    double x = zptx_ + offset + widthupto(c - 1) + 0.15 * cw_;
    const bool centred = drawlabelellipse(c, row, text, b, y);
    if (!doc_) {
      if (text == "NOTE") x = x + colw_[static_cast<std::size_t>(c)] / 2 - 3 * cw_;
      if (barline > 0 && !core::isblanktext(line(barline).ep)) cadcoatingcode = line(barline).ep;
      if (centred) x = zptx_ + (colw_[1] - measured(text, th_)) / 2 - 0.9 * cw_;
      storerecord(firstofcall, previousy, y);
      handle_.clear();
      cadaddtextwrap(zptx_, zpty_, x, y, text, th_, errorflag_, 0, rowcall_, handle_);
      if (barline > 0 && !handle_.empty()) line(barline).cadentityhandle = handle_;
      detailing::showthiscalltobeondrawing(rowcall_);
    } else {
      if (centred)
        x = zptx_ + b * (totalwidth_ + 2 * cw_) + (colw_[static_cast<std::size_t>(c)] - measured(text, th_)) / 2 -
            0.9 * cw_;
      entity* e = nullptr;
      cadaddtextvisible(x, y, text, th_, 0, e);
    }
    if (!core::isblanktext(text)) {
      lasttextx_ = x;
      lasttexty_ = y;
    }
  }

  // The callout record of the row's call number: at the reference point for one call number
  // (or the first call's first row), at the row above for another call's first row, else at the
  // row's baseline. Only the first record stored takes the point as newly picked.
  void storerecord(bool firstofcall, double previousy, double y) {
    if (calls_.onecall || (rowcall_ == calls_.first && firstofcall)) {
      storecalloutrecord(rowcall_, newpickpt_, zptx_, zpty_, core::flagtrue, core::flagtrue, 0, 0);
    } else if (firstofcall) {
      storecalloutrecord(rowcall_, newpickpt_, zptx_, previousy, core::flagfalse, core::flagtrue, -s_ * rh_, totalwidth_);
    } else {
      storecalloutrecord(rowcall_, newpickpt_, zptx_, y, core::flagfalse, core::flagfalse, 0, 0);
    }
    if (!recordstored_) {
      recordstored_ = true;
      newpickpt_ = 0;
    }
  }
};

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
  // The first call number, the text height, the table and the call numbers of its rows.
  calloutplacer placer(zptx, zpty, mcallnos, newpickpt, tfsuccess, rows);
  schedulestyle style;
  style.switchto(placer.format());
  placer.measure(calloutdrawboxesxtotalwidth);
  placer.drawheading();
  placer.drawboxes();
  placer.raisewithoutboxes();
  placer.drawrows();
  if (tfsuccess) {
    placer.adjust();
    if (lapscheduledotf) placer.drawlapschedule(lapsarray);
  }
  placer.zoom(zoomit);
  style.restore();
  const std::string path = callouttxtpath();
  if (core::fileexists(path)) (void)platform::deletefile(path);
  zptx = zptxentry;
}

}  // namespace cad
