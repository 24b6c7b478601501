// Bend sketches drawn from a bar's path.
#include "printing/sketch/sketch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "bending/paths/barpath.h"
#include "bending/paths/pathfields.h"
#include "bending/types/bendtypes.h"
#include "bending/types/shapes.h"
#include "bending/types/state.h"
#include "core/mathconst.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "materials/materials.h"
#include "printing/sketch/sketchtexts.h"
#include "printing/surface.h"
#include "units/bendseqfields.h"
#include "units/lengths.h"

namespace printing {

namespace {

// Turns a bar line into sketch fields with their labels, and draws such fields as a figure in a
// box. Drawing starts with sketchpath, which has the path string built while shared settings are
// switched for the call; pointlegs or segmentlegs then turn the string into legs in path units, y
// upward. printbendsketches scales and centres the legs, flips them to the surface's downward y,
// draws the lines and sets the dimension texts by leg letter. A label place from the shapes file
// goes before one worked out from the leg.
const char* const sketchletters = "ABCDEFGHKOJR";  // places 1 to 12 of the sketch order

}  // namespace

void barlinetosketchfields(core::flag storedimperial, core::flag printimperial,
                           const store::barline& line, const std::array<std::int32_t, 13>& dims,
                           sketchfields& fields, sketchtexts14& labels, sketchtexts14& letters) {
  // Must run first: the type and the dimension texts below are read from what it fills in. The
  // loop indexes up to fields[26] without a check, so at least 27 entries have to be there
  // afterwards.
  bending::barlinepathfields(storedimperial, printimperial, line, dims, fields);
  labels = sketchtexts14{};
  letters = sketchtexts14{};
  const std::string type = core::trimvariant(fields[14]);
  for (std::size_t k = 1; k <= 12; ++k) {
    const std::string& text = fields[14 + k];
    if (text.empty()) continue;
    // Place k, field 14 + k and letter k - 1 belong together: place 9 is field 23 and "K", place
    // 12 is field 26 and "R".
    letters[k] = std::string(1, sketchletters[k - 1]);
    labels[k] = printimperial ? sketchdimensiontext(text, type) : core::trimvariant(text);
  }
  labels[13] = type;
  labels[14] = core::trimvariant(line.szgr);
}

namespace {

struct point {
  double x = 0, y = 0;
};

struct leg {
  point a, b;
  std::string letter;
};

// The legs of a segment path ("A00500090" "1@" ... "<XXXX"): each item's length along the
// heading, then the turn by its angle, counter-clockwise for "1".
std::vector<leg> segmentlegs(const std::string& path) {
  std::vector<leg> legs;
  point at;
  double heading = 0;
  // Items are 11 characters wide: letter, 5 of length, 3 of angle, the direction, and a closing
  // character that is not read. "A005000901@" runs 500 along the heading, then turns 90 degrees.
  // An incomplete last item is dropped.
  for (std::size_t i = 0; i + 11 <= path.size() && path[i] != '<'; i += 11) {
    const std::string item = path.substr(i, 11);
    const double length = core::val(item.substr(1, 5));
    const double angle = core::val(item.substr(6, 3));
    const char direction = item[9];
    point next{at.x + length * std::cos(heading), at.y + length * std::sin(heading)};
    legs.push_back({at, next, item.substr(0, 1)});
    at = next;
    const double turn = angle * core::pi / 180;
    // The turn is applied after the leg is stored, so an item's angle bends the next leg, not its
    // own. Any direction other than "2" counts as counter-clockwise.
    heading += direction == '2' ? -turn : turn;
  }
  return legs;
}

// The legs of a point list ("x120@y0@z-45@" per leg), z drawn obliquely.
std::vector<leg> pointlegs(const std::string& path) {
  std::vector<leg> legs;
  point at;
  double x = 0, y = 0, z = 0;
  int seen = 0;
  std::size_t i = 0;
  while (i < path.size()) {
    const std::size_t end = path.find('@', i);
    // A last coordinate without its "@" is ignored.
    if (end == std::string::npos) break;
    const std::string item = path.substr(i, end - i);
    i = end + 1;
    if (item.empty()) continue;
    const double v = core::val(item.substr(1));
    if (item[0] == 'x') x = v, seen |= 1;
    else if (item[0] == 'y') y = v, seen |= 2;
    else if (item[0] == 'z') z = v, seen |= 4;
    // One bit per axis: a leg is complete once x, y and z have all been seen, in whatever order.
    // The values are steps from the last point, so "x120@y0@z-45@" from the origin ends at 120 -
    // 22.5 = 97.5 and 0 - 15.75 = -15.75.
    if (seen == 7) {
      point next{at.x + x + 0.5 * z, at.y + y + 0.35 * z};
      // These legs have no letter, so the label loop of printbendsketches passes over them.
      legs.push_back({at, next, ""});
      at = next;
      seen = 0;
      x = y = z = 0;
    }
  }
  return legs;
}

// The path of the fields as the bar drawing asks for it, with the drawing's path settings in
// force for the call only.
std::string sketchpath(const sketchfields& fields) {
  auto& gs = settings::gs;
  // These are shared by the whole program. Each value changed below has to be saved here and
  // restored after the call, or later drawings would run under the sketch's settings.
  const core::flag saved[] = {gs.parmsline377, gs.parmsline327, gs.parmsline328, gs.parmsline438,
                              gs.parmsline439};
  const core::flag savedimperial = core::savedimperiallengths;
  const std::int16_t savedfieldtexts = bending::bs.isimperialfieldtexts;
  gs.parmsline377 = 0;
  gs.parmsline327 = -1;
  gs.parmsline328 = -1;
  gs.parmsline438 = 0;
  gs.parmsline439 = 0;
  // Both unit flags must agree with the unit the texts were written in: 0 for "M", and -1, which
  // tests as true, for anything else, a missing field 27 included.
  core::savedimperiallengths = fields.size() > 27 && fields[27] == "M" ? 0 : -1;
  bending::bs.isimperialfieldtexts = core::savedimperiallengths;
  // The builder gets a copy, padded to the length it expects, so the caller's fields stay as they
  // are.
  bending::pathfields work(fields.begin(), fields.end());
  work.resize(std::max(work.size(), bending::pathfieldcount));
  std::array<std::int32_t, 2> pair{};
  std::string path;
  try {
    // Caught here so that the restoring below still runs when the builder throws.
    path = bending::barpathstring(work, pair, 0);
  } catch (const std::exception&) {
    path.clear();  // a path the builder cannot make is a sketch without its bar
  }
  gs.parmsline377 = saved[0];
  gs.parmsline327 = saved[1];
  gs.parmsline328 = saved[2];
  gs.parmsline438 = saved[3];
  gs.parmsline439 = saved[4];
  core::savedimperiallengths = savedimperial;
  bending::bs.isimperialfieldtexts = savedfieldtexts;
  return path;
}

// Label places of a shapes-file type by letter: x and y in hundredths of the box (characters 2
// and 3, 4 and 5 of the entry), and whether the text starts (S) or ends (E) there.
struct labelplace {
  double fx = 0, fy = 0;
  bool ends = false;
};

// Looks a letter up in the string labelpositionstring builds: 3 characters of type, then 7 per
// entry. "012550S" gives "A" the place 0.25, 0.50 with the text starting there. The first entry
// for the letter decides; if its four position characters are not digits, the result is false and
// the caller places the text by the leg.
bool findlabelplace(const std::string& type, const std::string& letter, labelplace& place) {
  const std::int32_t record = bending::shaperecordfortype(type);
  if (record <= 0 || static_cast<std::size_t>(record) >= bending::bs.shapes.size()) return false;
  const std::string positions = labelpositionstring(bending::bs.shapes[static_cast<std::size_t>(record)]);
  // Ten characters are the type and one whole entry.
  if (positions.size() < 10) return false;
  static const char* const codes[] = {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11"};
  // Runs parallel to codes, with R first as "00"; this is not the order of sketchletters, where R
  // comes last.
  static const char* const codeletters = "RABCDEFGHKOJ";
  for (std::size_t i = 3; i + 7 <= positions.size(); i += 7) {
    const std::string code = positions.substr(i, 2);
    for (int c = 0; c < 12; ++c) {
      if (code != codes[c] || letter != std::string(1, codeletters[c])) continue;
      const std::string rest = positions.substr(i + 2, 5);
      if (!core::isalldigits(rest.substr(0, 4))) return false;
      place.fx = core::val(rest.substr(0, 2)) / 100;
      place.fy = core::val(rest.substr(2, 2)) / 100;
      place.ends = rest[4] == 'E';
      return true;
    }
  }
  return false;
}

// The size at which the text fits the width, from the size given down.
double fittingsize(VSPrinter& vp, const std::string& text, double points, double width) {
  vp.setfontsize(points);
  while (points > 1 && vp.textwidth(text) > width) {
    points -= 0.5;
    vp.setfontsize(points);
  }
  return points;
}

}  // namespace

void printbendsketches(const sketchfields& fields, double x, double y, double scale,
                       bool overlaid, const std::string& caption) {
  VSPrinter& vp = vsprinter();
  if (scale <= 0) return;
  const fontstate savedfont = vp.font();
  const std::int32_t savedcolor = vp.textcolor();
  const double savedpen = vp.penwidth();
  const double savedx = vp.currentx(), savedy = vp.currenty();

  const double boxw = sketchboxwidth * scale, boxh = sketchboxheight * scale;
  // Scale 0.5 gives 6 points; scale 0.22 would give 2.64 and is held at 4.5.
  const double points = std::clamp(12 * scale, 4.5, 10.0);
  auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string(); };
  const std::string type = core::trimvariant(field(14));
  const bool metric = field(27) == "M";

  vp.setfontname("Arial");
  vp.setfontbold(false);
  vp.setfontitalic(false);
  vp.setfontunderline(false);
  vp.settextangle(0);
  vp.settextcolor(0);
  vp.setfontsize(points);
  // Measured only after the font is set, since the bar's area and the caption line depend on this
  // height.
  const double lineh = vp.textheight();

  // The area the bar takes: the box less a text line at the top and bottom for the labels (and
  // the caption), and a little at the sides.
  double areatop = y + (overlaid ? lineh * 0.5 : lineh);
  double areabottom = y + boxh - (overlaid ? lineh * 0.5 : lineh);
  if (!caption.empty()) areabottom -= lineh;
  const double arealeft = x + boxw * 0.08, arearight = x + boxw * 0.92;
  // In a box too low for its text lines the area shrinks to a line at mid height; a negative
  // height would give a negative factor and turn the bar over.
  if (areabottom < areatop) areatop = areabottom = y + boxh / 2;

  std::string path = sketchpath(fields);
  std::vector<leg> legs;
  // Point lists begin with "x" and segment paths with a capital letter, so the first character
  // tells the two forms apart.
  if (!path.empty()) legs = path[0] == 'x' ? pointlegs(path) : segmentlegs(path);
  // Starting from 0 does not widen the bounds, because both leg readers begin at the origin.
  double minx = 0, maxx = 0, miny = 0, maxy = 0;
  for (const leg& l : legs)
    for (const point& p : {l.a, l.b}) {
      minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
      miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
    }
  const double spanx = maxx - minx, spany = maxy - miny;
  if (legs.empty() || (spanx <= 0 && spany <= 0)) {
    // A bar the path builder gives no shape for: a straight bar is a line across the box.
    legs.clear();
    if (type == "STR" || type.empty()) {
      // A unit leg is enough, as the factor stretches it to the width of the area. Its letter "A"
      // lets the label loop print that dimension.
      legs.push_back({{0, 0}, {1, 0}, "A"});
      minx = 0, maxx = 1, miny = maxy = 0;
    }
  }

  const double availw = arearight - arealeft, availh = areabottom - areatop;
  const double sx = maxx - minx, sy = maxy - miny;
  double factor = 0;
  // The smaller ratio keeps both directions inside the area without distortion. A span of 0 is
  // left out of the division, and with no extent at all the factor stays 0.
  if (sx > 0 && sy > 0) factor = std::min(availw / sx, availh / sy);
  else if (sx > 0) factor = availw / sx;
  else if (sy > 0) factor = availh / sy;
  const double offx = arealeft + (availw - sx * factor) / 2;
  const double offy = areatop + (availh - sy * factor) / 2;
  auto place = [&](const point& p) {
    return point{offx + (p.x - minx) * factor, offy + (maxy - p.y) * factor};
  };

  vp.setpenwidth(std::max(1.0, 15 * scale));
  for (const leg& l : legs) {
    const point a = place(l.a), b = place(l.b);
    vp.drawline(a.x, a.y, b.x, b.y);
  }

  // A text placed inside the box, shrunk when it is wider than the box.
  auto puttext = [&](const std::string& text, double tx, double ty) {
    if (text.empty()) return;
    // Width and height are read after the fitting, because the size may have changed. The usual
    // size is set again at the end, as the next text is measured with it.
    fittingsize(vp, text, points, boxw);
    const double w = vp.textwidth(text), h = vp.textheight();
    tx = std::clamp(tx, x, x + boxw - w);
    // The max keeps the clamp's range valid when the text is taller than the box.
    ty = std::clamp(ty, y, std::max(y, y + boxh - h));
    vp.setcurrentx(tx);
    vp.setcurrenty(ty);
    vp.printtext(text);
    vp.setfontsize(points);
  };

  if (legs.empty()) {
    puttext(type, x + boxw / 2 - vp.textwidth(type) / 2, y + boxh / 2 - lineh / 2);
  }

  // Letters already labelled: a letter found on several legs is printed once, at the first of
  // them. A letter with a blank text is not added.
  std::string labelled;
  const point centre = place({(minx + maxx) / 2, (miny + maxy) / 2});
  for (const leg& l : legs) {
    if (l.letter.empty() || l.letter == "*" || labelled.find(l.letter) != std::string::npos) continue;
    const std::int16_t index = bending::dimletterindexab(l.letter);
    if (index <= 0) continue;
    const std::string dimtext = field(static_cast<std::size_t>(index));
    if (core::isblanktext(dimtext)) continue;
    labelled += l.letter;
    // The mark is taken out, the number trimmed, and the mark put in front: "   450FB" becomes
    // "FB450". With both marks present "CR" is the one shown, as in sketchdimensiontext.
    std::string text = metric ? core::trimvariant(core::replaceall(core::replaceall(dimtext, "FB", ""), "CR", ""))
                              : sketchdimensiontext(dimtext, type);
    if (metric) {
      if (dimtext.find("CR") != std::string::npos) text = "CR" + text;
      else if (dimtext.find("FB") != std::string::npos) text = "FB" + text;
    }
    if (text.empty()) continue;
    fittingsize(vp, text, points, boxw);
    const double w = vp.textwidth(text), h = vp.textheight();
    labelplace lp;
    if (findlabelplace(type, l.letter, lp)) {
      // The place is the text's left edge, or its right edge for "E", so the width is taken off in
      // that case. This applies to overlaid sketches too.
      const double tx = x + lp.fx * boxw - (lp.ends ? w : 0);
      puttext(text, tx, y + lp.fy * boxh - h / 2);
      continue;
    }
    const point a = place(l.a), b = place(l.b);
    const point mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    double tx = mid.x - w / 2, ty = mid.y - h / 2;
    if (!overlaid) {
      // Beside the leg, on the side away from the middle of the bar.
      double nx = -(b.y - a.y), ny = b.x - a.x;
      const double len = std::hypot(nx, ny);
      if (len > 0) nx /= len, ny /= len;
      // The dot product with the direction from the centre is negative when the normal points
      // inward, and the normal is then reversed. For a leg through the centre it is 0 and nothing
      // flips, so a straight bar drawn left to right gets its text below the line.
      if ((mid.x - centre.x) * nx + (mid.y - centre.y) * ny < 0) nx = -nx, ny = -ny;
      // A leg without length has no normal; its text goes above it.
      if (len == 0 || (std::abs(nx) < 1e-9 && std::abs(ny) < 1e-9)) ny = -1;
      // Half the text's own size plus a small gap clears the leg: above a horizontal leg, the
      // text's bottom edge ends 10 twips over the line.
      tx = mid.x - w / 2 + nx * (w / 2 + 20);
      ty = mid.y - h / 2 + ny * (h / 2 + 10);
    }
    puttext(text, tx, ty);
  }

  if (!caption.empty()) {
    vp.setfontsize(points);
    puttext(caption, x + boxw / 2 - vp.textwidth(caption) / 2, y + boxh - lineh);
  }

  vp.setfont(savedfont);
  vp.settextcolor(savedcolor);
  vp.setpenwidth(savedpen);
  vp.setcurrentx(savedx);
  vp.setcurrenty(savedy);
}

}  // namespace printing
