/*
 * Turns a bar line's path text into a labelled polyline in the drawing, or a swept solid in 3-D.
 * caddrawbentbar settles the view first, from the user or the call's record in ca.callouts,
 * because the view decides whether the path is rounded, replaced by a plan path or read as a list
 * of points. The walk functions then fill 1-based point arrays, slot 0 unused, and the bulges must
 * match them in length. Path lengths are millimetres, converted to drawing units during the walk,
 * while line.dim holds stored lengths, quarter inches when imperial.
 */
#include "cad/bars/drawbar.h"

#include <algorithm>
#include <cmath>

#include "bending/lengths/solverrules.h"
#include "bending/paths/barpath.h"
#include "bending/types/enddirections.h"
#include "cad/bars/bendround.h"
#include "cad/bars/drawpath.h"
#include "cad/bars/startdirection.h"
#include "cad/drawing/cadlink.h"
#include "cad/drawing/cadmarker.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/cadstyle.h"
#include "cad/drawing/companion.h"
#include "core/files.h"
#include "core/mathconst.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/gridactions.h"
#include "functions/columns/columnbars.h"
#include "platform/dialogs.h"
#include "units/sizes.h"

namespace cad {

namespace {

bool imperial() { return settings::gs.isimperiallengths != 0; }
double radians(double degrees) { return degrees * core::pi / 180; }
const std::string crlf = "\r\n";

bool isplanpairtype(const std::string& t) { return t == "2A" || t == "2B" || t == "2D" || t == "2E"; }

// The view question; view 0 stays for an empty, unknown or cancelled answer.
std::int16_t askbarview(const std::string& type, std::int32_t planlength) {
  const bool special = bending::isspecialpathtype(type) != 0;
  const std::string firstline =
      detailing::ag.is3dview ? "3D VIEW, press ENTER or click OKAY" : "SECTION VIEW, press ENTER or click OKAY";
  const std::string planplus = "PLAN VIEW, showing first hook as +, enter either + or 1";
  const std::string planminus = "PLAN VIEW, showing first hook as -, enter either - or 2";
  const std::string plan3d = "For a PLAN VIEW for this 3D bar, enter 1";
  const std::string threed = "3D VIEW, enter either * or 3";
  std::vector<std::string> lines;
  std::string title;
  // Cleared only where the prompt offers no plan view, so that "+", "-", "1" or "2" typed there
  // falls through to the section view.
  bool plananswers = true;
  if (planlength > 0) {
    lines.push_back(firstline);
    if (!special || isplanpairtype(type)) {
      lines.push_back(planplus);
      lines.push_back(planminus);
    } else {
      lines.push_back(plan3d);
    }
    lines.push_back(threed);
    title = "Draw bar in SECTION VIEW or PLAN VIEW or 3D?";
  } else if (special) {
    lines.push_back(threed);
    if (isplanpairtype(type)) {
      lines.push_back(planplus);
      lines.push_back(planminus);
      title = "Draw bar in SECTION VIEW or PLAN VIEW or 3D?";
    } else {
      lines.push_back(plan3d);
      title = "Draw bar in 3D or PLAN VIEW?";
    }
  } else {
    lines.push_back(firstline);
    lines.push_back(threed);
    title = "Draw bar in SECTION VIEW or 3D?";
    plananswers = false;
  }
  std::string prompt;
  for (std::size_t i = 0; i < lines.size(); ++i) prompt += lines[i] + (i == 0 ? crlf + crlf + crlf : crlf + crlf);
  // In 3-D mode the box is prefilled with "3", which is what makes a plain Enter choose 3-D as the
  // first line promises; otherwise Enter gives an empty answer and the section view.
  const std::string answer =
      core::ucase(core::trimvariant(platform::inputbox(prompt, title, detailing::ag.is3dview ? "3" : "")));
  if (answer == "*" || answer == "3") return view3d;
  if (plananswers && (answer == "+" || answer == "1")) return viewplanplus;
  if (plananswers && (answer == "-" || answer == "2")) return viewplanminus;
  return viewsection;
}

std::string fivedigitsmm(double v) {
  // Path lengths are fields of exactly five digits, so the value is cut to a whole number and
  // clamped before padding: 152.9 becomes "00152", and a negative one "00000" rather than a sign
  // inside the field.
  return core::right("00000" + std::to_string(std::clamp(static_cast<std::int32_t>(v), 0, 99999)), 5);
}

}  // namespace

double drawbardiameter(const store::barline& line) {
  return functions::bardiameterfromsize(core::sizenumberfromtext(line.szgr), settings::gs.isimperiallengths,
                                        settings::gs.isimperialsizes);
}

void walkbarpath(const std::string& path, double x1, double y1, double startdeg, double planoffset,
                 const std::string& linetype, vertexarray& points, bulgearray& bulges) {
  const std::vector<pathtoken> tokens = pathtokens(path);
  const std::size_t n = tokens.size();
  // One slot for the unused index 0, one for the start and one for the end of each token.
  points.assign(n + 2, {});
  bulges.assign(n + 2, 0);
  double dir = radians(startdeg);
  double x = x1, y = y1;
  const bool is84 = core::ucase(core::trimvariant(linetype)) == "84";
  for (std::size_t k = 1; k <= n; ++k) {
    const pathtoken& t = tokens[k - 1];
    const double l = imperial() ? t.length * 0.03937 : t.length;
    const double px = x, py = y;
    // Angles grow anticlockwise, so a clockwise turn lowers the direction and gives a negative
    // bulge.
    const double s = t.clockwise() ? -1 : 1;
    if (t.isarc()) {
      const double theta = radians(t.angle);
      double chord = 0;
      if (t.angle == 180) {
        // For an arc token the length is the radius, and the chord of a half circle is simply the
        // diameter.
        chord = 2 * l;
      } else {
        // The arc length follows from angle and radius: 90 degrees at radius 100 is 157.1 long,
        // with a chord of 141.4.
        double arclength = theta * l, radius = l, rise = 0;
        bending::arcsolve(arclength, radius, chord, rise);
      }
      // A clockwise arc bends to the right: its chord and its bulge take the arc's sense.
      bulges[k] = s * std::tan(theta / 4);
      // The chord of an arc leaves the incoming direction by half the arc's angle. In type 84 the
      // fourth token's chord is instead laid at half its angle from the x axis, whatever the
      // direction so far.
      const double along = is84 && k == 4 ? theta / 2 : dir + s * theta / 2;
      x += chord * std::cos(along);
      y += chord * std::sin(along);
    } else {
      x += l * std::cos(dir);
      y += l * std::sin(dir);
    }
    // Each token writes its own start with the offset and its end without it; the next token then
    // overwrites that end as its start. Only the last point therefore stays unshifted.
    points[k] = {px + planoffset, py, 0};
    points[k + 1] = {x, y, 0};
    double b = t.angle;
    if (!t.isarc()) {
      // Must be tested before the range above 500, which 990 would also match. The token crosses
      // the bend diameter as a semicircle, bulge 1 or -1, and turns 90 degrees; with the 90 of the
      // leg before it the hook comes to 180.
      if (t.angle == 990) {
        bulges[k] = s;
        b = 90;
      } else if (t.angle > 500) {
        // Only the part above 500 is a turn: 545 adds 45 degrees to the direction, completing a
        // 90-degree bend whose leg already turned 45.
        b = t.angle - 500;
        bulges[k] = s * std::tan(radians(b) / 4);
      }
    }
    dir += s * radians(b);
  }
  points.resize(n + 2);
  // An empty path still gives the start point, so a caller can read points[1].
  if (n == 0) points = {{}, {x1, y1, 0}};
}

void walkpointpath(const std::string& path, double x1, double y1, vertexarray& points) {
  std::vector<double> items;
  std::size_t i = 0;
  while (i < path.size()) {
    const std::size_t end = path.find('@', i);
    if (end == std::string::npos) break;
    const std::string item = path.substr(i, end - i);
    // The leading letter is dropped unread; order alone tells x, y and z apart. An item of one
    // character counts as 0, and text after the last "@" is ignored.
    items.push_back(item.size() > 1 ? core::val(item.substr(1)) * (imperial() ? 0.03937 : 1) : 0);
    i = end + 1;
  }
  // Every point the list holds, in section view as in 3-D.
  const std::size_t n = static_cast<std::size_t>(core::roundhalfeven(items.size() / 3.0 + 1));
  points.assign(n + 1, {});
  points[1] = {x1, y1, 0};
  auto item = [&](std::size_t k) { return k < items.size() ? items[k] : 0.0; };
  for (std::size_t k = 2; k <= n; ++k) {
    const std::size_t at = 3 * (k - 2);
    points[k] = {points[k - 1].x + item(at), points[k - 1].y + item(at + 1), points[k - 1].z + item(at + 2)};
  }
}

bool spiralzigzag(const store::barline& line, double x1, double y1, double bardiameter, vertexarray& points) {
  // Drawn in the drawing's own unit: inches for imperial lengths, millimetres for metric.
  const double d = imperial() ? line.dim[4] / 48.0 : line.dim[4];
  const double a = imperial() ? line.dim[1] / 4.0 : line.dim[1];
  const double b = imperial() ? line.dim[2] / 4.0 : line.dim[2];
  const double c = imperial() ? line.dim[3] / 4.0 : line.dim[3];
  // The lower limit of 4 on d also protects the division below: d = 4 gives m = 5 and a divisor of
  // 1, whereas d = 3 would give m = 3 and a divisor of 0.
  if (a <= 0 || b <= 0 || c <= 0 || d < 4) {
    core::playerrorsound();
    return false;
  }
  const auto m = static_cast<std::int32_t>(std::floor(2 * d - 3));
  const double ap = a - bardiameter;
  // With d = 10 there are 17 points and 7 pitches between the two flat turns.
  const double p = ap / ((m - 3) / 2.0);
  const double t = imperial() ? (p / b) * (p / b) * bardiameter * 1.75 : bardiameter;
  points.assign(static_cast<std::size_t>(m) + 1, {});
  for (std::int32_t j = 1; j <= m; ++j) {
    double x = 0;
    // The last two points share x = ap, as the first two share x = 0, which makes the flat turns.
    // In between each point moves on half a pitch: with m = 17, point 3 lies at 0.5 p and point 15
    // at 6.5 p.
    if (j >= m - 1) x = ap;
    else if (j > 2) x = (j / 2.0 - 1) * p;
    const bool even = j % 2 == 0;
    double y = even ? b : 0;
    // Pulls the points inwards from both sides by t. With imperial lengths the four points of the
    // flat turns stay at the full width; with metric lengths they are pulled in too.
    if (!imperial() || (j > 2 && j < m - 1)) y += even ? -t : t;
    points[static_cast<std::size_t>(j)] = {x1 + x, y1 + y, 0};
  }
  return true;
}

bool zonedspiralzigzag(const store::barline& line, std::vector<double> turns, double x1, double y1,
                       vertexarray& points) {
  const double b = imperial() ? line.dim[2] / 4.0 : line.dim[2];
  std::sort(turns.begin(), turns.end());
  // Equal heights would give a crossing without pitch, so they are merged before the count is
  // tested; two equal turns are refused like a single one. This needs the sorted order.
  turns.erase(std::unique(turns.begin(), turns.end()), turns.end());
  if (!(b > 0) || turns.size() < 2) {
    core::playerrorsound();
    return false;
  }
  const double unit = imperial() ? 4.0 : 1.0;
  const double base = turns.front();
  auto at = [&](double stored) { return x1 + (stored - base) / unit; };
  // The flat turn at the bottom, then from each turn on the far side half a pitch over to the
  // near side and on to the next turn, then the flat turn at the top.
  points.assign(1, {});
  points.push_back({at(turns.front()), y1, 0});
  points.push_back({at(turns.front()), y1 + b, 0});
  // Each pitch adds two points, so n turns give 2n + 1. Metric turns at 0, 100 and 300 cross the
  // near side at 50 and 200 and end with the flat turn at 300.
  for (std::size_t k = 1; k < turns.size(); ++k) {
    points.push_back({at((turns[k - 1] + turns[k]) / 2), y1, 0});
    points.push_back({at(turns[k]), y1 + b, 0});
  }
  points.push_back({at(turns.back()), y1, 0});
  return true;
}

planview planviewpath(std::int16_t view, const std::string& bendtype, const store::barline& line,
                      std::int32_t planlength, std::int32_t q, std::int32_t r, const std::string& path, double x1,
                      double y1, double angle, std::int32_t linkno, bool drawmarkers, flag calloutpart) {
  planview out;
  // A special type that none of the branches below handles keeps the path it came with.
  out.path = path;
  const bool special = bending::isspecialpathtype(bendtype) != 0;
  const double dia = drawbardiameter(line);
  const double diamm = imperial() ? dia * 25.4 : dia;
  double p = planlength;
  // Hooks shorten the plan length by bar diameters. For an ordinary type with a 16 mm bar, 1000
  // becomes 992 with only a first hook, and 984 with only a second hook or with both.
  if (q > 0 && !special) {
    p -= diamm / 2;
    out.offset = 0.95 * dia;
  }
  if (r > 0) p -= q < 1 ? diamm : diamm / 2;
  p = core::roundhalfeven(p);
  auto dim = [&](int slot) { return fivedigitsmm(imperial() ? std::floor(line.dim[slot] / 4.0 * 25.4) : line.dim[slot]); };
  const std::string pp = fivedigitsmm(p);
  const bool v1 = view == viewplanplus, v2 = view == viewplanminus;
  const std::string t = bendtype;
  // Each token is a letter, five digits of length, three of angle and one of sense. A turn of 270
  // in one sense equals 90 in the other, so swapping the two numbers flips the leg to the other
  // side between the plus and minus views.
  if (!special) {
    out.path = "A" + pp + "0000@";
  } else if (t == "2A") {
    out.path = "B" + pp + (v1 ? "2701@" : "0901@") + "A" + dim(1) + "0000@";
  } else if (t == "2B") {
    out.path = "B" + pp + (v1 ? "0901@" : "2701@") + "A" + dim(1) + "0000@";
  } else if (t == "2D" || t == "2E") {
    // 2E is the mirror image of 2D, so it takes its turns from the opposite view. The two turns
    // add up to 360, which leaves the last leg parallel to the first.
    const bool w = t == "2D" ? v1 : v2;
    out.path = "B" + pp + (w ? "2701@" : "0901@") + "C" + dim(3) + (w ? "0901@" : "2701@") + "D" + dim(4) + "0000@";
  } else if (t == "26" || t == "26B" || t == "74A") {
    out.path = "B" + dim(2) + "2701@" + "D" + pp + "0901@" + "F" + dim(6) + "0000@";
  } else if (t == "26A") {
    out.path = "B" + dim(2) + "2701@" + "D" + pp + "2701@" + "F" + dim(6) + "0000@";
  } else if (t == "6B") {
    out.path = "B" + dim(1) + "2701@" + "D" + pp + "2701@" + "G" + dim(7) + "0000@";
  } else if (t == "6C") {
    out.path = "B" + dim(1) + "0901@" + "D" + pp + "0901@" + "G" + dim(7) + "0000@";
  } else if (t == "25") {
    // H is slot 10 and K slot 11 of "ABCDEFGJOHKR".
    const std::int32_t h = line.dim[10], k = line.dim[11];
    // With h = k = 300 the slope is 63 degrees after rounding down and a is 153, its counterpart
    // 27. The two turns in sense 1 are undone by the two in sense 2, so the last leg runs parallel
    // to the first. A k of 0 skips the division.
    const std::int32_t a = k > 0 ? static_cast<std::int32_t>(std::floor((180 / core::pi) * std::atan(h / (k * 0.5)))) + 90
                                 : 0;
    auto three = [](std::int32_t v) { return core::right("000" + std::to_string(std::clamp(v, 0, 999)), 3); };
    out.path = "B" + dim(2) + three(a) + "1@" + "C" + dim(3) + three(180 - a) + "1@" + "D" + dim(4) +
               three(180 - a) + "2@" + "E" + dim(5) + three(a) + "2@" + "F" + dim(6) + "0000@";
  }
  const double scale = imperial() ? 4 : 1;
  const double l = imperial() ? p * 0.03937 : p;
  // For an ordinary type the mark depends on hook sense and view together: ends with senses 1 and
  // 2 show cross and stroke in the plus view, and stroke and cross in the minus view. A special
  // type shows the same mark at both ends.
  auto kind = [&](std::int32_t sense) {
    if (special) return v1 ? 0 : 1;
    return ((v1 && sense == 1) || (v2 && sense == 2)) ? 0 : 1;
  };
  out.m1 = q > 0 ? kind(q) : 0;
  out.m2 = r > 0 ? kind(r) : 0;
  const double size = core::sizenumberfromtext(line.szgr);
  if (!drawmarkers) return out;
  if (q > 0)
    cadstructurelabelcircle(0, "", out.m1, linkno, special ? x1 - 0.5 * dia : x1 + 0.5 * dia, y1, dia, size, scale,
                            core::flagtrue, calloutpart, x1, y1, angle);
  if (r > 0)
    cadstructurelabelcircle(0, "", out.m2, linkno, x1 + l + (special ? 1.45 : 0.45) * dia, y1, dia, size, scale,
                            core::flagtrue, calloutpart, x1, y1, angle);
  return out;
}

void caddrawbentbar(const std::string& pathin, store::barline& line, double x1, double y1, double x2, double y2,
                    const drawbaroptions& o, entity*& e, std::string& pathout) {
  std::string path = pathin;
  std::string type = core::ucase(core::trimvariant(line.typ));
  // Kept apart because type is cleared for the plan view of an ordinary bar, while the rules for
  // 84, T99 and SP still need the real one.
  const std::string linetype = type;
  const double dia = drawbardiameter(line);
  const std::int32_t callno = o.callout || o.link ? line.callno : 0;
  std::int16_t view = viewsection;
  std::int32_t planlength = 0, q = 0, r = 0;
  if (o.askview && cg.cadprefline136) {
    planlength = bending::enddirections(line, q, r);
    // A repeated or kept bar must look as before, so its view is read from the record without
    // asking; a call number outside the table leaves the section view.
    if ((o.callout && o.reuse) || o.kept) {
      const auto& callouts = ca.callouts;
      if (line.callno > 0 && static_cast<std::size_t>(line.callno) < callouts.size())
        view = callouts[static_cast<std::size_t>(line.callno)].drawstate;
      if (view < viewsection || view > view3d) view = viewsection;  // a record from a damaged file
    } else {
      view = askbarview(type, planlength);
    }
  }
  const bool special = bending::isspecialpathtype(type) != 0;
  // Special types carry a list of x, y, z items in these views, not leg tokens, so the rounding
  // and deduction below must not touch their path.
  const bool pointpath = special && (view == viewsection || view == view3d);
  char startletter = path.empty() ? ' ' : path[0];
  if (!pointpath) {
    // Section view always goes through the hook passes and rounds its bends only by preference;
    // 3-D comes here only when the path turns back on itself, and then rounds the bends too.
    if ((pathhas180bend(path) && view == view3d) || view == viewsection)
      roundbarpath(path, line, type, view == view3d || cg.cadprefline101);
    if (view == viewsection || view == view3d) pathdeductbardiameter(path, type, dia);
  }
  const double angle = (o.callout && o.reuse) || o.kept ? o.angle : lineangledegrees(x1, y1, x2, y2);
  if (o.callout && !o.reuse && line.callno > 0) {
    auto& callouts = ca.callouts;
    if (callouts.size() <= static_cast<std::size_t>(line.callno)) callouts.resize(static_cast<std::size_t>(line.callno) + 1);
    // The reference is taken after the resize, which may move the records.
    calloutrecord& rec = callouts[static_cast<std::size_t>(line.callno)];
    rec.rotation = angle;
    rec.placex = x1;
    rec.placey = y1;
    rec.drawstate = view;
  }
  double planoffset = 0;
  if (view == viewplanplus || view == viewplanminus) {
    if (!special) type.clear();
    // The path alone is asked for without anything drawn, the hook markers neither.
    const planview pv = planviewpath(view, type.empty() ? linetype : type, line, planlength, q, r, path, x1, y1,
                                     angle, callno, !o.returnpath, o.callout);
    path = pv.path;
    planoffset = pv.offset;
  }
  if (o.returnpath) {
    pathout = path;
    return;
  }
  vertexarray points;
  bulgearray bulges;
  if (pointpath) {
    walkpointpath(path, x1, y1, points);
    bulges.assign(points.size(), 0);
  } else {
    const double start = view == viewsection || view == view3d ? startdirection(type, startletter, path) : 0;
    walkbarpath(path, x1, y1, start, planoffset, linetype, points, bulges);
  }
  // A spiral's walked points are replaced altogether. When its dimensions give no zigzag, the
  // function leaves before drawing and e keeps the value it had. The bulges are reset to the new
  // number of points.
  if (linetype == "T99" || linetype == "SP") {
    const bool zoned = o.spiralturns && !o.spiralturns->empty();
    if (zoned ? !zonedspiralzigzag(line, *o.spiralturns, x1, y1, points) : !spiralzigzag(line, x1, y1, dia, points))
      return;
    bulges.assign(points.size(), 0);
  }
  entity* drawn = nullptr;
  // points[1] already carries the plan offset; taking it off again passes the picked point x1 as
  // the reference, not the shifted start of the bar.
  if (planoffset > 0)
    cadaddpolyline3d(0, points[1].x - planoffset, points[1].y, 0, callno, points, bulges, angle, drawn, dia, 0,
                     core::flagfalse, o.callout);
  else
    cadaddpolyline3dwrap(callno, points, bulges, angle, drawn, dia, 0, core::flagfalse, o.callout);
  if (drawn && cg.cadcolour3 > 0) cadsetentitycolor(drawn, 3);
  e = drawn;
  // This return also skips the 3-D step below, so a bar drawn without a label stays a polyline in
  // 3-D view as well.
  if (o.nolabel || !(cg.cadprefline71 || o.callout || o.kept)) return;
  drawbarlabel(line, type, points, x1, y1, angle, o.callout != 0, callno, o.kept != 0);
  if (view == view3d && drawn) {
    flag ok = 0;
    caddrawbars3d(e, line, x1, y1, angle, ok);
    // The solid has taken the polyline's place in e, so the link to the call number is made anew
    // and the line stores the new handle, in a field of exactly 8 characters. A kept bar leaves
    // the line's handle alone.
    if (ok && callno > 0 && e) {
      cadlinkentity(e, std::to_string(callno), o.callout);
      if (!o.kept) line.cadentityhandle = core::padright(core::left(e->handle, 8), 8);
    }
  }
}

void caddrawbentbar(std::string path, store::barline& line, double x1, double y1, double x2, double y2,
                    flag callout, flag reuse, double angle, flag nolabel, entity*& e, flag link, flag returnpath,
                    std::string& pathout, bool askview) {
  // Packs the positional arguments for the overload above; kept and spiralturns stay at their
  // defaults, so zoned spirals and kept bars have to use the options form.
  drawbaroptions o;
  o.callout = callout;
  o.reuse = reuse;
  o.angle = angle;
  o.nolabel = nolabel;
  o.link = link;
  o.returnpath = returnpath;
  o.askview = askview;
  caddrawbentbar(path, line, x1, y1, x2, y2, o, e, pathout);
}

}  // namespace cad
