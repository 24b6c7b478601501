// The pieces of a range run between its crossings: trimmed by the clearances, tested, given
// their hooks, split into stock bars and recorded for the direction.
#include <cmath>

#include "cad/drawing/cadprefs.h"
#include "cad/structures/dispatch.h"
#include "cad/structures/range/range.h"
#include "cad/structures/state.h"
#include "core/basic.h"
#include "data/settingsstate.h"

namespace cad {

namespace {

// Rounds a half to the even whole number and holds a value outside 32 bits at the nearest limit.
std::int32_t whole(double x) { return core::clng32(x); }

double distance2d(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

void towards(double& x, double& y, double tx, double ty, double d) {
  double nx = 0, ny = 0;
  pointalongline(x, y, tx, ty, nx, ny, d);
  x = nx, y = ny;
}

}  // namespace

// Finds the k-th crossing in the direction's order, by y when d is 2 and by x otherwise, without
// sorting the table itself. Each pass picks the smallest key left in a copy. With x values 30, 10,
// 20 and k = 2 the passes take 10, then 20. Row 0 is unused, so taken == 0 means nothing was found
// and the outputs stay as they were. The caller keeps k within the rows.
void rangnthcrossing(std::int32_t k, const crossingtable& table, double& x, double& y, std::int32_t d,
                     bool& onopening) {
  const std::size_t column = d == 2 ? 2 : 1;
  std::vector<double> keys(table.size(), 0);
  for (std::size_t r = 1; r < table.size(); ++r) keys[r] = table[r][column];
  std::size_t taken = 0;
  for (std::int32_t i = 0; i < k; ++i) {
    taken = 0;
    for (std::size_t r = 1; r < keys.size(); ++r)
      if (taken == 0 || keys[r] < keys[taken]) taken = r;
    if (taken == 0) return;
    // Puts a used key out of the running for the next pass; this relies on coordinates staying
    // below it.
    keys[taken] = 1e12;
  }
  if (taken == 0) return;
  x = table[taken][1];
  y = table[taken][2];
  onopening = table[taken][3] != 0;
}

void rangrecordpieces(rangstate& s, std::int32_t v, const crossingtable& table) {
  const dispatchcall& c = *s.call;
  const double f = s.f;
  const std::int32_t d = s.d;
  const std::int32_t rows = static_cast<std::int32_t>(table.size()) - 1;
  const bool imperial = settings::gs.isimperiallengths != 0;
  const std::int32_t drawnmax = cg.cadprefline15 < 1 ? 1 : cg.cadprefline15;
  // Crossings pair up as 1-2, 3-4 and so on, each pair bounding one piece; what lies between 2 and
  // 3 gets no bar. An odd last crossing has no partner and makes no piece.
  for (std::int32_t k = 1; k + 1 <= rows; k += 2) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool o1 = false, o2 = false;
    rangnthcrossing(k, table, x1, y1, d, o1);
    rangnthcrossing(k + 1, table, x2, y2, d, o2);
    // The untrimmed ends are kept, because the test after trimming needs them.
    const double ux1 = x1, uy1 = y1, ux2 = x2, uy2 = y2;
    // Coinciding ends give no direction to trim along. Written as a negation, the test also skips
    // a NaN distance.
    if (!(distance2d(x1, y1, x2, y2) > 0)) continue;
    // With four crossings, piece 1 takes clearstart and cleargeneral, and piece 3 takes
    // cleargeneral and clearend.
    const double cstart = k == 1 ? s.clearstart : s.cleargeneral;
    const double cend = k == rows - 1 ? s.clearend : s.cleargeneral;
    towards(x1, y1, x2, y2, cstart);
    towards(x2, y2, x1, y1, cend);
    double length = distance2d(x1, y1, x2, y2);
    // Trimmed ends that passed the other end: nothing of the piece is left.
    if (d == 1 ? (x1 >= ux2 || x2 <= ux1) : (y1 >= uy2 || y2 <= uy1)) length = 0;
    // A negative clearance moves an end outwards, so the bounds are tested only when none of the
    // three is negative.
    if (s.clearstart >= 0 && s.clearend >= 0 && s.cleargeneral >= 0) {
      if (d == 1 ? (x1 > s.maxx || x1 < s.minx || x2 > s.maxx || x2 < s.minx)
                 : (y1 > s.maxy || y1 < s.miny || y2 > s.maxy || y2 < s.miny))
        length = 0;
    }
    // The minimum is compared in inches with an inch of tolerance. For a minimum of 12, a 300 mm
    // piece (11.8) stays and a 270 mm one (10.6) goes. A piece skipped here changes none of the
    // counters below.
    const double minimum = cg.cadprefline17;
    if (imperial ? length < minimum - 1 : length * 0.03937 < minimum - 1) continue;

    // The stock split; an end on an opening takes the opening's hook for it.
    const int hookstart = d == 1 ? 4 : 6, hookend = d == 1 ? 5 : 7;
    double hook1 = c.input(hookstart) / f, hook2 = c.input(hookend) / f;
    const std::int32_t hookkind = c.input(20);
    const double openinghook = (d == 1 ? c.input(21) : c.input(23)) / f;
    const std::int32_t openingkind = d == 1 ? c.input(22) : c.input(24);
    double splithook1 = whole(hook1), splithook2 = whole(hook2);
    if (o1) splithook1 = openinghook;
    if (o2) splithook2 = openinghook;
    std::int32_t fullcount = 0, shortcount = 0, shortlen = 0, firstbarlen = 0, adjust = 0;
    double totalfeet = 0;
    // The 0.002 keeps a length just under a whole unit from losing that unit: 239.999 is split as
    // 240.
    cadrunstocksplit(static_cast<std::int32_t>(std::floor(length + 0.002)), whole(s.stock), whole(s.lap), fullcount,
                     shortcount, shortlen, totalfeet, firstbarlen, whole(splithook1), whole(splithook2), f, adjust,
                     0, 0, s.shortmax, core::toflag(c.input(34) == 1));

    // The repeats by piece position (as many positions as the run has crossings).
    const std::size_t position = static_cast<std::size_t>(k);
    // Both lists live in the shared state and only grow, so a run with fewer pieces keeps the
    // history of the later positions.
    if (s.prevpiecelength.size() <= position) {
      s.prevpiecelength.resize(position + 1, 0);
      s.samelengthcount.resize(position + 1, 0);
    }
    // The comparison is with the previous run recorded at this position, within one unit. With
    // drawnmax 3, a first run and two repeats stay ungrouped, and the third repeat is the first
    // one grouped.
    const double measured = distance2d(x1, y1, x2, y2);
    if (std::fabs(s.prevpiecelength[position] - measured) < 1) ++s.samelengthcount[position];
    else s.samelengthcount[position] = 0;
    const bool grouped = s.samelengthcount[position] >= drawnmax && drawnmax > 1;
    ++s.runcounter;

    double starthook = hook1, endhook = hook2;
    std::int32_t kind = hookkind, endkind = 0;
    bool differ = false;
    if (o1) starthook = 0;
    if (o2) endhook = 0;
    // In direction 1 an opening hook of zero leaves the opening's end without a hook, and the
    // line's own hook kind stands.
    if (d == 2 || openinghook != 0) {
      if (o1 && o2) {
        starthook = endhook = openinghook;
        kind = openingkind;
      } else if (o1) {
        starthook = openinghook;
        // One kind serves both ends unless they differ; then kind belongs to the start and endkind
        // to the end.
        if (hookkind != openingkind) {
          differ = true;
          endkind = hookkind;
          kind = openingkind;
        }
      } else if (o2) {
        endhook = openinghook;
        if (hookkind != openingkind) {
          differ = true;
          endkind = openingkind;
        }
      }
    }

    rangrun r;
    r.linerow = c.lineindex;
    r.callno = c.callno;
    r.unitsfactor = f;
    r.startx = x1, r.starty = y1, r.endx = x2, r.endy = y2;
    r.runlength = length;
    r.stocklength = s.stock;
    r.lap = s.lap;
    r.fullbars = fullcount;
    r.endpiece = shortlen;
    r.barsize = s.sizenumber;
    r.bardiameter = s.bardiameter;
    r.grouped = grouped;
    r.startpiece = firstbarlen;
    r.starthook = starthook;
    r.endhook = endhook;
    r.spacing = s.spacing;
    r.firstvertical = s.firstvertical;
    r.firsthorizontal = s.firsthorizontal;
    r.horizontalphase = s.horizontalphase;
    r.runcounter = s.runcounter;
    r.vertspacingtext = s.vertspacingtext;
    r.horzspacingtext = s.horzspacingtext;
    r.vertlaptext = s.vertlaptext;
    r.horzlaptext = s.horzlaptext;
    r.runline = v;
    // Holds the number of the piece's first crossing, so pieces are numbered 1, 3, 5.
    r.piece = k;
    r.adjust = adjust;
    r.hookkind = kind;
    r.hooksdiffer = differ;
    r.endhookkind = differ ? endkind : 0;
    // Quarter-inch precision: the short bar takes the quarters of the piece's length.
    if (c.input(35) == 1 && imperial && shortlen > 0) {
      // Rounds the fraction to the nearest quarter but stops at 0.75, so it never carries into the
      // next whole unit: 0.3 becomes 0.25, and 0.9 becomes 0.75.
      double q = length - std::floor(length);
      if (q > 0) {
        q += 0.125;
        q = q < 0.25 ? 0 : q < 0.5 ? 0.25 : q < 0.75 ? 0.5 : 0.75;
      }
      r.endpiece = shortlen + q;
    }
    s.pieces.push_back(r);

    // Cleared only after the record has copied them, so just the first recorded piece carries
    // them.
    s.firstvertical = false;
    s.firsthorizontal = false;
    s.prevpiecelength[position] = measured;
    if (d == 2) {
      ++s.vertpieces;
      // Later pieces of the same run add to the piece count only.
      if (k == 1) ++s.vertruns;
    } else {
      ++s.horzpieces;
      if (k == 1) ++s.horzruns;
    }
  }
}

}  // namespace cad
