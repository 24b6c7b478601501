/*
 * Builds the pages of a printout from texts, shapes, pictures and bands, measures the ink on them,
 * works out where each page's origin lands on the paper, and lays text files out line by line. The
 * plain text-file printouts share one path: question and printer dialog, reading the file,
 * layouttextlines, then handing the pages to the shared surface between startdoc and enddoc. The
 * load list instead adds pages to a document that can stay open across calls, so a call with the
 * start flag has to come first. Centring is computed from finished pages and leaves their
 * coordinates alone.
 */
#include "printing/pages.h"

#include <algorithm>
#include <cmath>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "printing/helpers.h"
#include "printing/metrics.h"
#include "printing/surface.h"
#include "settings/prefscreens.h"

namespace printing {

namespace detail {
void resethelpers();
}

void page::addtext(textitem t) {
  // The size is read before the push, so it is the index the new text is about to get.
  order.push_back(textkind << 30 | static_cast<std::uint32_t>(texts.size()));
  texts.push_back(std::move(t));
}

// The reference points into texts, so the item has to be filled in before another text is added:
// growth of the vector may move it. Its place in the drawing order is already fixed here.
textitem& page::newtext() {
  order.push_back(textkind << 30 | static_cast<std::uint32_t>(texts.size()));
  return texts.emplace_back();
}

void page::addshape(const shapeitem& s) {
  // The third shape, index 2, is entered as 1 << 30 | 2 = 0x40000002.
  order.push_back(shapekind << 30 | static_cast<std::uint32_t>(shapes.size()));
  shapes.push_back(s);
}

void page::addpicture(pictureitem p) {
  // The enum's unsigned base type matters here: 2 << 30 is 0x80000000, beyond a signed 32-bit int.
  order.push_back(picturekind << 30 | static_cast<std::uint32_t>(pictures.size()));
  pictures.push_back(std::move(p));
}

void page::foreachitem(const std::function<void(itemkind, std::size_t)>& f) const {
  // An order list that does not cover every item is ignored as a whole, so that no item is
  // skipped. Only the counts are compared; the entries themselves must hold valid indexes.
  if (order.size() == texts.size() + shapes.size() + pictures.size()) {
    // Undoes the packing: 0x40000002 gives kind 1 and index 2.
    for (std::uint32_t o : order) f(static_cast<itemkind>(o >> 30), o & 0x3FFFFFFF);
    return;
  }
  for (std::size_t i = 0; i < shapes.size(); ++i) f(shapekind, i);
  for (std::size_t i = 0; i < pictures.size(); ++i) f(picturekind, i);
  for (std::size_t i = 0; i < texts.size(); ++i) f(textkind, i);
}

namespace {
std::string twips(double inches) { return core::numtext(std::round(inches * 1440 * 100) / 100); }
}  // namespace

std::string document::textdump() const {
  std::string out;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const page& pg = pages[p];
    out += "--- page " + std::to_string(p + 1) + " ---\n";
    // Only the dimensions decide whether the line appears; the orientation merely picks its last
    // word.
    if (pg.paperwidth != 8.5 || pg.paperheight != 11)
      out += "[paper " + core::numtext(pg.paperwidth) + " x " + core::numtext(pg.paperheight) +
             (pg.orientation == 1 ? " landscape]\n" : " portrait]\n");
    for (const auto& b : pg.boxes) out += "[band " + core::numtext(b.y) + "]\n";
    pg.foreachitem([&](page::itemkind kind, std::size_t i) {
      if (kind == page::textkind) {
        out += core::rtrimblanks(pg.texts[i].text) + "\n";
      } else if (kind == page::shapekind) {
        const shapeitem& s = pg.shapes[i];
        // Indexed by the shape's kind, so the names must follow the order of shapeitem::kindtype.
        static const char* names[] = {"line", "rectangle", "ellipse"};
        out += std::string("[") + names[s.kind] + " " + twips(s.x1) + " " + twips(s.y1) + " " +
               twips(s.x2) + " " + twips(s.y2) + " pen " + core::numtext(s.penwidth) + "]\n";
      } else {
        const pictureitem& pi = pg.pictures[i];
        out += "[picture " + twips(pi.x) + " " + twips(pi.y) + " " + twips(pi.width) + " " +
               twips(pi.height) + "]\n";
      }
    });
  }
  return out;
}

// The first point sets all four edges. Widening from the initial zeros instead would pull the
// page's origin into every box.
void inkbox::add(double x, double y) {
  if (empty) {
    left = right = x;
    top = bottom = y;
    empty = false;
    return;
  }
  left = std::min(left, x);
  right = std::max(right, x);
  top = std::min(top, y);
  bottom = std::max(bottom, y);
}

// An empty box still holds zeros, which are no ink and must not be merged. Otherwise two opposite
// corners are enough to cover the other box.
void inkbox::add(const inkbox& other) {
  if (other.empty) return;
  add(other.left, other.top);
  add(other.right, other.bottom);
}

namespace {

bool isinkless(char c) { return c == ' ' || c == '\t' || c == '\0'; }

// Adds the four corners of the text's printed part. Outer blanks are cut off first but their width
// is kept as a lead, since they still push the visible characters along the line.
void addtextink(inkbox& ink, const textitem& t) {
  std::size_t first = 0, last = t.text.size();
  while (first < last && isinkless(t.text[first])) ++first;
  while (last > first && isinkless(t.text[last - 1])) --last;
  if (first == last) return;
  double lead = 0, width = 0;
  // With a fixed step the font's widths play no part: two blanks and "AB" at 0.1 inch give a lead
  // of 0.2 and a width of 0.2.
  if (t.charstep > 0) {
    lead = static_cast<double>(first) * t.charstep;
    width = static_cast<double>(last - first) * t.charstep;
  } else {
    const std::string_view text(t.text);
    // Font measures come in points, 72 to the inch, while the page model counts inches.
    lead = textwidthpoints(t.fontname, t.points, t.bold, t.italic, text.substr(0, first)) / 72;
    width = textwidthpoints(t.fontname, t.points, t.bold, t.italic, text.substr(first, last - first)) / 72;
  }
  const double height = lineheightpoints(t.fontname, t.points, t.bold, t.italic) / 72;
  double c = 1, s = 0;  // level, as nearly every text is
  if (t.angle != 0) {
    const double a = t.angle / 10.0 * 3.14159265358979323846 / 180;
    c = std::cos(a);
    s = std::sin(a);
  }
  const double along[4] = {lead, lead + width, lead + width, lead};
  const double down[4] = {0, 0, height, height};
  // Turns each corner about the starting point. As y grows downwards, a counter-clockwise turn
  // subtracts from y: a text 1 inch wide and 0.2 high at (2, 5) with angle 900 covers x 2 to 2.2
  // and y 4 to 5.
  for (int k = 0; k < 4; ++k) ink.add(t.x + along[k] * c + down[k] * s, t.y - along[k] * s + down[k] * c);
}

}  // namespace

inkbox pageink(const page& p) {
  inkbox ink;
  for (const boxitem& b : p.boxes) {
    // A band without width or height covers nothing, so it must not stretch the ink.
    if (b.width <= 0 || b.height <= 0) continue;
    ink.add(b.x, b.y);
    ink.add(b.x + b.width, b.y + b.height);
  }
  for (const textitem& t : p.texts) addtextink(ink, t);
  // The ends may come in any order, as inkbox::add sorts out the smaller and larger values itself.
  for (const shapeitem& s : p.shapes) {
    ink.add(s.x1, s.y1);
    ink.add(s.x2, s.y2);
  }
  for (const pictureitem& pi : p.pictures) {
    ink.add(pi.x, pi.y);
    ink.add(pi.x + pi.width, pi.y + pi.height);
  }
  return ink;
}

namespace {

// The origin's distance across the paper that puts ink of that extent (page coordinates) as
// far from the paper's left edge as from its right, then the page's shift further, kept inside
// the printable area while the ink fits it (a printer's area is seldom even); the page's own
// origin when it prints nothing.
double centredoriginx(const page& p, const inkbox& ink) {
  if (ink.empty) return p.originx;
  const double from = p.area.left, to = p.paperwidth - p.area.right;
  const double width = ink.right - ink.left;
  // On letter paper with quarter-inch margins, ink 6 inches wide starts at (8.5 - 6) / 2 = 1.25; a
  // shift of 2 would make that 3.25 but is held at 8.25 - 6 = 2.25. The width test also keeps the
  // bounds of std::clamp in order, which it requires. Ink wider than the area overhangs both sides
  // equally and ignores the shift: 9 inches start at -0.25.
  const double inkleft = width <= to - from ? std::clamp((p.paperwidth - width) / 2 + p.layoutshift, from, to - width)
                                            : from + (to - from - width) / 2;
  // The ink is measured from the page's origin, so its own left distance comes off again: ink
  // beginning at 0.5 that should start at 1.25 puts the origin at 0.75.
  return inkleft - ink.left;
}

// Compares just what centredoriginx reads from a page, so pages that match here get the same x
// from the same ink. Top and bottom margins do not matter for a sideways move.
bool samepaper(const page& a, const page& b) {
  return a.paperwidth == b.paperwidth && a.paperheight == b.paperheight && a.area.left == b.area.left &&
         a.area.right == b.area.right && a.originx == b.originx && a.layoutshift == b.layoutshift;
}

}  // namespace

// Each page not yet done leads a group of all later pages on the same paper. The group's inks are
// joined before the origin is computed, so one wide page moves its whole group.
std::vector<paperpoint> printedorigins(const document& doc) {
  std::vector<inkbox> inks;
  inks.reserve(doc.pages.size());
  for (const page& p : doc.pages) inks.push_back(pageink(p));
  std::vector<paperpoint> origins(doc.pages.size());
  std::vector<bool> done(doc.pages.size(), false);
  for (std::size_t i = 0; i < doc.pages.size(); ++i) {
    if (done[i]) continue;
    inkbox group;
    // Starting at i is enough, since every earlier page is done. The loop below selects the same
    // pages, because done does not change in between.
    for (std::size_t j = i; j < doc.pages.size(); ++j)
      if (!done[j] && samepaper(doc.pages[i], doc.pages[j])) group.add(inks[j]);
    const double x = centredoriginx(doc.pages[i], group);
    for (std::size_t j = i; j < doc.pages.size(); ++j)
      if (!done[j] && samepaper(doc.pages[i], doc.pages[j])) {
        origins[j] = {x, doc.pages[j].originy};
        done[j] = true;
      }
  }
  return origins;
}

// Centres on this page's ink alone, so x may differ from what printedorigins gives the same page
// beside wider ones.
paperpoint printedorigin(const page& p) { return {centredoriginx(p, pageink(p)), p.originy}; }

document layouttextlines(const std::vector<std::string>& lines, const std::string& title,
                         bool pattern, bool shading, int firstshaded, int pagelimit,
                         const textfilelayout& layout) {
  document doc;
  doc.title = title;
  if (layout.landscape) {
    doc.paperwidth = 11;
    doc.paperheight = 8.5;
  }
  const double step = 1.0 / textfilelinesperinch;
  // Letter portrait holds (11 - 1) * 6 = 60 lines, landscape (8.5 - 1) * 6 = 45.
  const int perpage = static_cast<int>((doc.paperheight - 2 * textfilemargin) * textfilelinesperinch);
  int lineonpage = perpage;  // a page is started before the first line
  bool breakpending = false;
  // Returns false once a line would need a page beyond pagelimit, which ends the whole layout. A
  // dropped blank line still returns true.
  auto printline = [&](const std::string& text) {
    const bool blank = core::trimblanks(text).empty();
    // After a form feed, blank lines vanish until some text comes, so the new page begins with
    // text and trailing blanks open no page.
    if (breakpending && blank) return true;
    if (breakpending || lineonpage >= perpage) {
      // Checked only when a new page is due, so the last allowed page still fills up; a limit of 0
      // gives no pages.
      if (static_cast<int>(doc.pages.size()) >= pagelimit) return false;
      doc.pages.emplace_back();
      page& pg = doc.pages.back();
      pg.paperwidth = doc.paperwidth;
      pg.paperheight = doc.paperheight;
      pg.orientation = layout.landscape ? 1 : 0;
      lineonpage = 0;
      breakpending = false;
    }
    ++lineonpage;
    const double y = textfilemargin + (lineonpage - 1) * step;
    if (shading && lineonpage >= firstshaded) {
      const int k = lineonpage - firstshaded;
      const bool band = pattern ? (k / 2) % 2 == 0 : k % 2 == 0;
      if (band)
        doc.pages.back().boxes.push_back(
            {textfilemargin, y, doc.paperwidth - 2 * textfilemargin, step, textfileband});
    }
    textitem t{textfilemargin, y, step, text, textfilefont, layout.points, false};
    t.charstep = layout.charstep;
    // Blank lines are stored as texts too, so they also show up in textdump.
    doc.pages.back().texts.push_back(std::move(t));
    return true;
  };
  for (const std::string& raw : lines) {
    if (raw.find('\f') == std::string::npos) {
      if (!printline(raw)) return doc;
      continue;
    }
    // Text before a form feed ends the current page, text after it begins the next one; the
    // blank pieces around a form feed are no lines of their own.
    std::size_t from = 0;
    for (;;) {
      const std::size_t ff = raw.find('\f', from);
      const std::string part = raw.substr(from, ff == std::string::npos ? std::string::npos : ff - from);
      if (!core::trimblanks(part).empty() && !printline(part)) return doc;
      if (ff == std::string::npos) break;
      // Only a flag is set, so several form feeds in a row make no empty pages. Before the first
      // page there is nothing to end, and setting the flag would swallow leading blank lines.
      if (!doc.pages.empty()) breakpending = true;
      from = ff + 1;
    }
  }
  return doc;
}

namespace {

// The question and the printer dialog in front of every text-file printout; false when either
// was answered No or Cancel (prs.printdialogcancelled then stays set).
bool confirmandchooseprinter(const std::string& title, const std::string& heading) {
  if (!core::confirmproceed(title)) {
    prs.printdialogcancelled = -1;
    return false;
  }
  // Has to be set before the dialog runs. The load list passes prs.printheading2 itself, which
  // keeps the heading already there.
  prs.printheading2 = heading;
  return showprinterdialog();
}

bool readtextfile(const std::string& path, std::vector<std::string>& lines) {
  if (platform::readlines(path, lines)) return true;
  platform::msgbox("The file " + path + " could not be read; nothing was printed.", platform::okonly,
                   "Print");
  return false;
}

// Lays the pages onto a document of the surface and ends it.
void printlaidout(document laid, const std::string& title) {
  VSPrinter& v = vsprinter();
  v.setdocname(title);
  v.startdoc();
  v.setpages(std::move(laid.pages));
  v.enddoc();
}

}  // namespace

void printtextfile(bool pattern, flag shading, std::int16_t firstshaded, const std::string& path,
                   const std::string& title, std::int16_t pagelimit) {
  if (!confirmandchooseprinter(title, "Portrait Printout")) return;
  std::vector<std::string> lines;
  // Reading comes before any change to the surface, so a failed read leaves no document started.
  if (!readtextfile(path, lines)) return;
  vsprinter().setorientation(0);
  printlaidout(layouttextlines(lines, title, pattern, shading != 0, firstshaded, pagelimit), title);
}

void printtextfilefitted(const std::string& path, const std::string& title, std::int16_t lastpage,
                         std::int16_t charsperline, float points, flag portrait, float linewidth,
                         flag spread, flag, std::int16_t, flag, flag) {
  const bool landscape = portrait == 0;
  if (!confirmandchooseprinter(title, landscape ? "Landscape Printout" : "Portrait Printout")) return;
  std::vector<std::string> lines;
  if (!readtextfile(path, lines)) return;
  textfilelayout layout;
  // Sets the size of the characters only; the lines stay six to the inch.
  layout.points = points > 0 ? points : 9.75;
  layout.landscape = landscape;
  // A linewidth of 7.5 inches for 100 characters gives a step of 0.075 inches. The tests also keep
  // a zero charsperline out of the division and otherwise leave the font's own advances.
  if (spread != 0 && charsperline > 0 && linewidth > 0) layout.charstep = linewidth / charsperline;
  VSPrinter& v = vsprinter();
  v.setorientation(landscape ? 1 : 0);
  v.setfontsize(layout.points);
  printlaidout(layouttextlines(lines, title, false, false, 1, lastpage > 0 ? lastpage : 9999, layout),
               title);
}

void printloadlistpage(flag shading, const std::string& path, const std::string& title, flag start,
                       std::int16_t pagelimit, flag keepopen) {
  VSPrinter& v = vsprinter();
  if (start != 0) {
    if (!confirmandchooseprinter(title, prs.printheading2)) return;
    printpaperletter();
    v.setorientation(0);
    v.setpreview(settings::gs.parmsline168 != 0);
    v.setdocname(title);
    v.startdoc();
  } else if (!v.isdocopen()) {
    return;
  }
  std::vector<std::string> lines, printed;
  // A failed read does not return: the document may already be open and still has to be ended
  // below.
  if (readtextfile(path, lines)) {
    for (const std::string& line : lines) {
      const std::size_t marker = line.find("~~LLLC");
      if (marker == std::string::npos) {
        printed.push_back(line);
        continue;
      }
      std::string fields[3];
      // Skips the six characters of the marker. Whatever stands before the marker on that line is
      // dropped as well.
      const std::string rest = line.substr(marker + 6);
      std::size_t from = 0;
      // Fields missing from the line stay empty and overwrite the earlier values, text after a
      // third comma is ignored, and the last marker line in the file wins.
      for (int k = 0; k < 3 && from <= rest.size(); ++k) {
        const std::size_t comma = rest.find(',', from);
        fields[k] = core::trimvariant(rest.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
      }
      prs.loadsymbol = fields[0];
      prs.loadsymbolcolor1 = fields[1];
      prs.loadsymbolcolor2 = fields[2];
    }
    document laid = layouttextlines(printed, title, false, shading != 0, 1, pagelimit > 0 ? pagelimit : 9999);
    // setpages takes a full list, so the pages already there are copied and the new ones appended.
    // The limit above therefore counts this call's pages, not the document's.
    std::vector<page> pages = v.doc().pages;
    // The first page of a fresh document is still empty: the file's pages take its place.
    if (pages.size() == 1 && pages[0].texts.empty() && pages[0].order.empty() && pages[0].boxes.empty())
      pages.clear();
    for (page& p : laid.pages) pages.push_back(std::move(p));
    v.setpages(std::move(pages));
  }
  if (keepopen == 0) v.enddoc();
  printpreviewsettings(false);
}

void installsettingshooks() { settings::prefscreenhooks.printtextfile = printtextfile; }

// Fresh values bring back the members' defaults, so hooks filled in earlier must be installed
// again. The hook set by installsettingshooks is not touched.
void resetprinthooks() {
  printhooks = printhookset{};
  keeponecopy = false;
  lastdocument = document{};
  vsprinter().reset();
  detail::resethelpers();
}

}  // namespace printing
