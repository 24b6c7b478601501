// DNUT: an annulus (or a sector of one) filled with concentric rings cut into curved pieces;
// ELLI: concentric ellipses, each cut into pieces whose radius follows their place on the
// ellipse.
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "bending/lengths/arcsplit.h"
#include "bending/lengths/linelengths.h"
#include "core/mathconst.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/runs/barcounts.h"
#include "functions/macros/elements.h"
#include "functions/engine/handlers.h"
#include "functions/inputs/inputslots.h"
#include "functions/runs/runtexts.h"
#include "functions/runs/stocksplit.h"
#include "units/lengths.h"

namespace functions {

namespace {

// Turns a function line into curved bar lines, ring by ring from the outside in. For each ring the
// handlers work out the arc length, split it into stock pieces and pass the pieces to ringtie(),
// which fills the frame's pending fields and calls addties. The radius and the single-piece
// settings travel beside them in the frame, so they are set before ringtie() and reset after the
// last ring. Both handlers finish with a pass over the finished lines that works on their lengths,
// which needs all the pieces in place.
constexpr std::size_t dimR = 12;

bool iscomment(const store::barline& l) { return core::trimvariant(l.code) == "C"; }

std::string lengthtext(std::int32_t length) { return core::trimvariant(core::formatlength(length)); }

std::string laptext(std::int32_t lap) { return std::to_string(core::lengthininchesormm(lap)) + core::lengthunitmark(); }

std::int32_t feet(std::int32_t n) { return core::lengthfromquarterinches(n * 48); }

void headingline(engineframe& f, const std::string& text) {
  store::barline& l = appendblankline(f.lines, f.count);
  l.code = "C";
  l.commentexpanded = core::padright(core::left(uppercaseifoption(text), 50), 50);
}

// The count comes in as 64 bits so that it can be checked before it is narrowed for the frame.
void ringtie(engineframe& f, std::int64_t count, double length, const std::string& note) {
  if (count > INT32_MAX) throw generationfailure("too many ring pieces");
  f.pendingcount = static_cast<std::int32_t>(count);
  f.pendinglength = length;
  f.pendingnote = note;
  addties(f);
}

void dnuthandler(engineframe& f) {
  namespace in = inputs::dnut;
  store::barline& fl = f.functionline;
  auto& v = fl.dfinputs;
  // A missing radius takes the value of the other one, which leaves a single ring; the swap then
  // makes radius1 the outer radius.
  if (v[in::radius1] == 0) v[in::radius1] = v[in::radius2];
  if (v[in::radius2] == 0) v[in::radius2] = v[in::radius1];
  if (v[in::radius1] < v[in::radius2]) std::swap(v[in::radius1], v[in::radius2]);
  std::int32_t c = f.input(in::clearance);
  // Clearance that would use up the whole width is dropped. Radii of 100 and 90 with a clearance
  // of 5 give 10 >= 10, so c becomes 0 and the rings stay at 100 and 90.
  if (2LL * c >= static_cast<std::int64_t>(f.input(in::radius1)) - f.input(in::radius2)) c = 0;
  const std::int32_t ro = f.input(in::radius1) - c, ri = f.input(in::radius2) + c;
  std::int32_t s = f.input(in::spacing);
  // A spacing of 0, or one wider than the band, becomes the width of the band.
  if (ro > 0 && ri > 0 && ro != ri && (ro - ri < s || s == 0)) s = ro - ri;
  if (ro < 1) return;
  const std::int32_t n = ro == ri ? 1 : barsinspan(ro - ri, s);
  fl.qty = n;

  const std::int32_t degrees = f.input(in::degrees);
  const bool sector = degrees >= 5 && degrees <= 359;
  const std::int32_t lap = f.input(in::lap);
  const bool bendall = f.input(in::bendall) == 1;
  if (!settings::gs.isestimatingmode) {
    std::string text;
    if (sector) text = "circ sector" + core::numstr(degrees) + " deg. ";
    if (s != 0) {
      if (settings::gs.isimperiallengths)
        text += "spac @ " + core::trimvariant(core::formatlengthorinches(s)) + core::lengthunitsuffix() + " ";
      else
        text += "spac @ " + std::to_string(s) + core::lengthunitmark() + " ";
      text += sector ? " place ctr to ext edge" : " place from ctr to ext edge";
    } else {
      text += "place arc bars to make a circle";
    }
    if (sector) text = core::replaceall(text, "spac ", "");
    const std::string laps = ", lap " + laptext(lap);
    // The lap is added only where it fits, since headingline() cuts the text at 50 characters.
    if (text.size() + laps.size() <= 50) text += laps;
    headingline(f, text);
  }

  for (std::int32_t i = 1; i <= n; ++i) {
    // The last ring sits on ri whatever the spacing leaves over, so the innermost gap may differ
    // from the others.
    const std::int32_t r = n == 1 || i == 1 ? ro : i == n ? ri : ro - (i - 1) * s;
    // A sector loses its clearance at both ends and is rounded down: radius 1000 over 90 degrees
    // with a clearance of 12 gives 1570.8 - 24, so 1546.
    const std::int32_t arc =
        sector ? static_cast<std::int32_t>(std::floor(2 * core::pi * r * degrees / 360.0 - 2.0 * f.input(in::sectorclearance)))
               : core::clng32(2 * core::pi * r);
    std::int32_t stock = f.input(in::stock);
    std::int32_t full = 0, shorts = 0, ls = 0;
    double totalfeet = 0;
    computecurvedstocksplit(arc, stock, lap, full, shorts, ls, totalfeet, fl, sector ? 1 : 0, r,
                            bendall ? 1 : 0);
    f.ringradius = r;
    f.t3tie = full + shorts == 1 && !sector;
    f.t3kvalue = lap;
    const std::string rtext = lengthtext(r);

    if (!sector && settings::gs.parmsline414) {
      // Each joint uses up one lap, so the number of pieces is the arc divided by stock less lap,
      // rounded up. An arc of 1000 with stock 480 and lap 80 gives 999 / 400 + 1 = 3 pieces of
      // 333, each 413 long with its lap.
      std::int64_t pieces = 1;
      double piece = arc;
      if (stock < static_cast<std::int64_t>(arc) + lap && stock > 0 && arc > 0) {
        // Each piece gains one lap less than its stock length: with nothing left to gain the
        // ring cannot be made of such pieces.
        if (stock - lap <= 0)
          throw generationfailure("The ring of radius " + core::trimvariant(core::feetinchmarktext(core::formatlength(r))) + " cannot be cut into equal pieces: the lap is not shorter than the stock");
        pieces = (arc - 1) / (stock - lap) + 1;
        piece = core::roundhalfeven(static_cast<double>(arc) / pieces);
      }
      ringtie(f, pieces, piece + lap, rtext + " radius circle");
      continue;
    }

    if (settings::gs.parmsline521 || sector) {
      if ((full + shorts > 1 || !sector) && ls < 2 * lap && shorts > 0) ls = 2 * lap;
    } else if ((ls < feet(10) || ls < 3 * lap) && full > 0 && shorts > 0 && full >= shorts) {
      // The short piece is raised to three laps and then to a handy length that depends on the
      // stock. A piece of 5.5 feet, if that is at least three laps, becomes 6 feet from 30-foot
      // stock, 8 from 40-foot and 10 from 20-foot; one of 10 feet or more keeps its length.
      const std::int32_t stockfeet = core::lengthinfeet(stock, settings::gs.isimperiallengths);
      if (ls < 3 * lap) ls = 3 * lap;
      if (ls < feet(5))
        ls = feet(5);
      else if (ls < feet(6) && stockfeet != 20 && stockfeet != 40)
        ls = feet(6);
      else if (ls < feet(8) && stockfeet == 40)
        ls = feet(8);
      else if (ls < feet(10))
        ls = feet(10);
      // A single short piece that ends up less than 24 quarter-inches below the stock length is
      // counted as one more full piece.
      if (full > 0 && shorts == 1 && ls > 0 && ls < stock && stock - ls < core::lengthfromquarterinches(24)) {
        ++full;
        shorts = 0;
      }
    }
    std::string note = rtext + " rad ";
    const std::string laps = " Lap " + laptext(lap);
    const std::string word = sector ? "sector" : "circ";
    if (note.size() + laps.size() + word.size() <= 23) note += word;
    note += laps;
    ringtie(f, full, stock, note);
    // The short pieces can refer to the line above only if there were full pieces to make that
    // line; otherwise their note keeps the lap itself.
    if (full > 0) note = rtext + " rad, lap w/above";
    ringtie(f, shorts, ls, note);
  }
  f.t3tie = false;
  f.t3kvalue = 0;
  f.ringradius = 0;
  f.pendingnote.clear();

  std::int32_t rememberedlap = lap;
  for (int pass = 0; pass < 2; ++pass)
    for (std::int32_t i = 1; i <= f.count; ++i) {
      store::barline& l = f.lines[static_cast<std::size_t>(i)];
      if (iscomment(l)) continue;
      std::int16_t status = 0;
      bending::computelinelengths(l, status, 0, 0, 0);
      // Read after the lengths are worked out and before the line is handed on to the two calls
      // below, so the shop length set at the end uses the radius as it stood here.
      const std::int32_t radius = l.dim[dimR];
      std::int16_t asking = -1;
      if (!bendall) bending::type9shipstraight(l, asking, "");
      std::int16_t generated = 0;
      std::vector<store::barline> pieces;
      asking = -1;
      bending::arcsplit(l, asking, rememberedlap, "", 0, generated, pieces);
      // Both hooks are called for each bar line, whatever its type; moving them into the condition
      // would change how often they run.
      const bool arcflag = ringhooks.calloutarcflag(fl);
      const bool dd = ringhooks.pickeddd();
      if (core::isblanktext(l.typ) && radius >= 1 && settings::gs.cadproductmode && (arcflag || dd))
        l.rcshoplen = radius;
    }
}

void ellihandler(engineframe& f) {
  namespace in = inputs::elli;
  store::barline& fl = f.functionline;
  auto& v = fl.dfinputs;
  if (v[in::radiuslong] < v[in::radiusshort]) std::swap(v[in::radiuslong], v[in::radiusshort]);
  const std::int32_t c = f.input(in::clearance);
  const double a0 = f.input(in::radiuslong) - c, b0 = f.input(in::radiusshort) - c;
  if (a0 < 1) return;
  const std::int32_t spacing = f.input(in::spacing);
  const std::int32_t n = std::max(1, barsinspan(f.input(in::span) - 2 * c, spacing));
  fl.qty = n;
  const std::int32_t lap = f.input(in::lap);
  f.t3tie = false;
  for (std::int32_t i = 1; i <= n; ++i) {
    // Both radii shrink by the same spacing, so the short one runs out first: 200 by 100 at a
    // spacing of 40 gives 160 by 60 and 120 by 20, and then the loop ends.
    const double a = a0 - (i - 1.0) * spacing, b = b0 - (i - 1.0) * spacing;
    if (b <= 0) break;  // the ellipse has closed up
    const std::int32_t perimeter = core::clng32(ellipseperimeter(a, b));
    if (perimeter <= 0) continue;
    // Fewer than four pieces: try again with half the stock while that stays over 479
    // quarter-inches; the pieces are those of the last split made.
    std::int32_t stock = f.input(in::stock);
    std::int32_t full = 0, shorts = 0, ls = 0;
    double feet = 0;
    for (;;) {
      std::int32_t trial = stock;
      computecurvedstocksplit(perimeter, trial, lap, full, shorts, ls, feet, fl, 0, 0, 0);
      stock = trial;
      if (full + shorts > 3) break;
      // Stock of 1920 quarter-inches may be halved to 960 and then 480, but not to 240.
      const std::int32_t half = core::clng32(stock / 2.0);
      if (core::lengthinquarterinches(half) <= 479) break;
      stock = half;
    }
    const double p0 = perimeter;
    for (std::int32_t j = 1; j <= full + shorts; ++j) {
      const double len = j <= full ? stock : ls;
      // The distance along the perimeter to the middle of piece j. Full pieces advance by stock
      // less lap, so stock 480 and lap 80 give 0, 400 and 800; a shorter last piece has its middle
      // moved back by half of what it lacks.
      const double p = (j - 1.0) * stock - stock / 2.0 + len / 2 - (j - 1.0) * lap;
      const double t = p / p0;
      const double q = t <= 0.25 ? p : t <= 0.5 ? 0.5 * p0 - p : t <= 0.75 ? 0.75 * p0 - p : p0 - p;
      // The radius falls in a straight line from a, where q is 0, to b a quarter of the way round:
      // with 200 and 100, half of that distance gives 150.
      f.ringradius = core::clng32(a - q / (0.25 * p0) * (a - b));
      std::string note;
      if (j == 1) note = i == 1 ? "outer run - center LW" : i == 2 ? "first inner ellipse" : "next inner ellipse";
      if (i == 1 && j == 2) note = "clearance = " + core::trimvariant(core::formatlengthorinches(c));
      if (i == 1 && j == 3) {
        if (spacing > 0) note = "space @" + core::trimvariant(core::formatlengthorinches(spacing)) + ", ";
        note += "Lap " + core::trimvariant(core::formatlengthorinches(lap));
      }
      ringtie(f, 1, core::roundhalfeven(len), note);
    }
  }
  f.ringradius = 0;
  f.pendingnote.clear();
  std::int32_t rememberedlap = lap;
  circularrunlengths(f.lines, rememberedlap);
}

}  // namespace

void registerringhandlers() {
  registerfunctionhandler(inputs::dnutindex, dnuthandler);
  registerfunctionhandler(inputs::elliindex, ellihandler);
}

}  // namespace functions
