// The end of a range direction: short bars of one position made alike, end splices grouped,
// repeated pieces grouped, and every piece drawn.
#include <cmath>

#include "cad/drawing/cadprefs.h"
#include "cad/structures/drawrun.h"
#include "cad/structures/range/range.h"
#include "cad/structures/state.h"
#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"

namespace cad {

// Works on all pieces of s at once: each piece not yet handled gathers those with the same piece
// value whose endpiece lies within t of its own, and all of them get one endpiece. The tolerance
// is held in inches and turned into millimetres in metric; zero or less switches the step off.
void rangequaliseshortbars(rangstate& s) {
  double t = 0;
  if (cg.cadprefline16 > 0) t = settings::gs.isimperiallengths ? cg.cadprefline16 : cg.cadprefline16 * 25.4;
  if (t == 0) return;
  auto& p = s.pieces;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const double l = p[i].endpiece;
    if (!(l > 0) || p[i].equalised) continue;
    const std::int32_t position = p[i].piece;
    auto candidate = [&](const rangrun& r) {
      return r.endpiece > 0 && !r.equalised && std::fabs(l - r.endpiece) <= t && r.piece == position;
    };
    // l is a copy, so the tests below still compare with the old length after the second loop has
    // overwritten p[i] itself. The common length has to be settled before any piece is written.
    double common = l;
    for (const rangrun& r : p)
      if (candidate(r) && l > r.endpiece) common = r.endpiece;
    for (rangrun& r : p)
      if (candidate(r)) {
        r.endpiece = common;
        // Set even when p[i] finds no one but itself, so it means handled. ranggroupruns reads it
        // to let runs of different runlength count as alike when their short bars now agree.
        r.equalised = true;
      }
  }
}

namespace {

bool vertical(const rangrun& r) { return r.startx == r.endx; }

double splicepiece(const rangrun& r, int pass) { return pass == 1 ? r.startpiece : r.endpiece; }
double& extension(rangrun& r, int pass) { return pass == 1 ? r.startextension : r.endextension; }
double extension(const rangrun& r, int pass) { return pass == 1 ? r.startextension : r.endextension; }

}  // namespace

// Says whether two pieces can be brought to one splice line at the end that pass names. Neither
// may carry an extension there yet, and their splice pieces must differ: equal ones give diff 0
// and do not match. With extralap 5, lengths 10 and 12 match, 10 and 15 do not.
bool rangsplicematch(const rangstate& s, std::size_t i, std::size_t j, int pass) {
  const rangrun& a = s.pieces[i];
  const rangrun& b = s.pieces[j];
  if (extension(a, pass) != 0 || extension(b, pass) != 0) return false;
  if (a.piece != b.piece || a.fullbars != b.fullbars || a.starthook != b.starthook || a.endhook != b.endhook)
    return false;
  const double close = 24 * s.u / s.f;
  const bool vert = vertical(s.pieces.front());
  if (std::fabs(vert ? a.starty - b.starty : a.startx - b.startx) >= close) return false;
  const double pa = splicepiece(a, pass), pb = splicepiece(b, pass);
  const double diff = std::fabs(pa - pb);
  return pa > 0 && pb > 0 && diff > 0 && diff < s.extralap;
}

void rangendsplicegroup(rangstate& s) {
  s.endsplicegrouped = false;
  const double t = s.extralap;
  if (t <= 0) return;
  auto& p = s.pieces;
  const std::size_t n = p.size();
  for (int pass = 1; pass <= 2; ++pass) {
    for (std::size_t i = 0; i + 1 < n;) {
      const bool vert = vertical(p.front());
      if (!(p[i].fullbars > 0) || extension(p[i], pass) > 0) {
        ++i;
        continue;
      }
      // How far sideways a partner is looked for. With spacing 12 and s.u / s.f of 1 reach is 59,
      // so runs up to four spacings away are tried and the fifth, at 60, ends the search.
      const double reach = 5 * p[i].spacing - s.u / s.f;
      bool partner = false;
      for (std::size_t j = i + 1; j < n; ++j) {
        const double across = std::fabs(vert ? p[j].startx - p[i].startx : p[j].starty - p[i].starty);
        if (across > reach) break;
        if (rangsplicematch(s, i, j, pass)) {
          partner = true;
          break;
        }
      }
      if (!partner) {
        ++i;
        continue;
      }
      std::size_t last = 0, m = i;
      for (std::size_t k = i + 1; k < n; ++k) {
        // The group must be unbroken from i + 1 on, though the partner search above may step over
        // a piece that does not match. In that case last stays 0 and nothing is extended.
        if (!rangsplicematch(s, i, k, pass)) break;
        const double d = std::fabs(splicepiece(p[i], pass) - splicepiece(p[k], pass));
        if (!(d > 0 && d < t)) break;
        last = k;
        if (splicepiece(p[m], pass) < splicepiece(p[k], pass)) m = k;
      }
      if (last > 0) {
        for (std::size_t k = i; k <= last; ++k) {
          const double d = std::fabs(splicepiece(p[m], pass) - splicepiece(p[k], pass));
          // Pieces were compared with p[i], not with the longest, so the limit is tested again
          // here. With t 5, lengths 10, 12, 11 get extensions 2, none and 1; with 10, 14, 6 the
          // last would need 8 and is left as it is.
          if (d > 0 && d < t) {
            extension(p[k], pass) = d;
            s.endsplicegrouped = true;
          }
        }
        i = last + 1;
      } else {
        ++i;
      }
    }
  }
}

void ranggroupruns(rangstate& s) {
  auto& p = s.pieces;
  const std::size_t n = p.size();
  if (s.lastvertical == 0 && s.lasthorizontal == 0) {
    for (const rangrun& r : p) {
      if (nearlyequal(r.startx, r.endx)) {
        s.lastvertical = std::fabs(r.starty - r.endy);
        if (s.lastvertical > s.longestvertical) s.longestvertical = s.lastvertical;
      } else {
        s.lasthorizontal = std::fabs(r.startx - r.endx);
        if (s.lasthorizontal > s.longesthorizontal) s.longesthorizontal = s.lasthorizontal;
      }
    }
  }
  const bool onlyboundary = s.inboxcount == 1;
  const double e = s.u / s.f;
  const std::int32_t drawnmax = cg.cadprefline15 < 1 ? 1 : cg.cadprefline15;
  for (std::size_t i = 0; i < n; ++i) {
    rangrun& ref = p[i];
    if (ref.grouped) continue;
    std::int32_t count = 1;
    ref.groupcount = 1;
    bool matched = false;
    const bool vert = nearlyequal(ref.startx, ref.endx) != 0;
    for (std::size_t j = i + 1; j < n; ++j) {
      rangrun& cand = p[j];
      auto test = [&] {
        if (cand.runline < ref.runline + count) return;
        if (cand.grouped || cand.starthook != ref.starthook || cand.endhook != ref.endhook ||
            cand.hookkind != ref.hookkind || cand.hooksdiffer != ref.hooksdiffer)
          return;
        // Compared with the extensions added, so rangendsplicegroup has to run first: short bars
        // of 10 and 12 that were both brought to 12 count as the same.
        const double refshort = ref.endpiece + ref.endextension, candshort = cand.endpiece + cand.endextension;
        const bool alike = refshort == candshort && (ref.equalised || cand.equalised);
        if (!alike && cand.runlength != ref.runlength) return;
        if (cand.adjust != ref.adjust || cand.startpiece != ref.startpiece || candshort != refshort ||
            cand.fullbars != ref.fullbars || cand.stocklength != ref.stocklength)
          return;
        const double along = vert ? std::fabs(cand.starty - cand.endy) : std::fabs(cand.startx - cand.endx);
        const bool fulllength = withintol(along, vert ? s.longestvertical : s.longesthorizontal, 1) != 0;
        if (!fulllength && !onlyboundary) {
          const double a = vert ? std::fabs(ref.starty - cand.starty) : std::fabs(ref.startx - cand.startx);
          const double b = vert ? std::fabs(ref.endy - cand.endy) : std::fabs(ref.endx - cand.endx);
          if (a >= 24 * e || b >= 24 * e) return;
        }
        const bool lastrecord = j > 0 && j == n - 1;
        // A repeat is expected at count spacings from ref, give or take 2 * e. With spacing 12, e
        // 1 and count 2 a gap of 22 to 26 passes. The last record, or any in a lone boundary, may
        // be off by almost a whole spacing.
        const double tolerance = onlyboundary || lastrecord ? ref.spacing - e : 2 * e;
        const double gap = vert ? std::fabs(cand.startx - ref.startx) : std::fabs(cand.starty - ref.starty);
        if (std::fabs(gap - count * ref.spacing) > tolerance) return;
        ++count;
        if (count > drawnmax) {
          cand.grouped = true;
          matched = true;
          // With drawnmax 1 the third repeat brings count to 4 and groupcount to 4: ref itself
          // plus the three runs held back.
          ref.groupcount = count - drawnmax + 1;
          ref.groupend = vert ? cand.startx : cand.starty;
        }
      };
      test();
      if (matched) {
        matched = false;
        continue;
      }
      const bool sharesend = vert ? (cand.starty == ref.starty || cand.endy == ref.endy)
                                  : (cand.startx == ref.startx || cand.endx == ref.endx);
      if (sharesend || cand.runline > ref.runline + count) break;
    }
  }
}

void rangfinishdirection(rangstate& s) {
  // The order matters: equalising changes the short lengths that splice grouping compares, and
  // both settle the values by which ranggroupruns tells runs alike.
  rangequaliseshortbars(s);
  rangendsplicegroup(s);
  ranggroupruns(s);
  dispatchcall& c = *s.call;
  const std::size_t count = s.pieces.size();
  const bool rectangle = cadisrectangle(s.boundary) != 0;
  const rangdrawing drawing(s);
  for (std::size_t i = 0; i < count; ++i) {
    const rangrun& r = s.pieces[i];
    // rangappendpiecelines takes these from s, not from the piece, and clears the first flags once
    // used, so they are loaded anew for each piece.
    s.firstvertical = r.firstvertical;
    s.firsthorizontal = r.firsthorizontal;
    s.horizontalphase = r.horizontalphase;
    s.runcounter = r.runcounter;
    s.vertspacingtext = core::trimvariant(r.vertspacingtext);
    s.horzspacingtext = core::trimvariant(r.horzspacingtext);
    s.vertlaptext = core::trimvariant(r.vertlaptext);
    s.horzlaptext = core::trimvariant(r.horzlaptext);
    s.runlinenumber = core::clng32(r.runline);
    sg.runcountdrawn = cg.cadprefline15 == 1 ? r.groupcount : 0;
    const double groupend = r.groupcount > 1 ? r.groupend : 0;
    const bool whole = static_cast<std::size_t>(r.groupcount) == count && s.inboxcount == 1 && rectangle;
    double spacing = r.spacing;
    if (c.input(32) > 0) spacing = (s.d == 2 && c.input(9) != 0 ? c.input(9) : c.input(1)) / s.f;
    caddrawbarrunwrap(*c.barlines, r.linerow, 0, r.callno, r.unitsfactor, r.startx, r.starty, r.endx, r.endy,
                      r.runlength, r.stocklength, r.lap, std::round(r.fullbars), r.endpiece, r.barsize,
                      r.bardiameter, core::flagtrue, *c.newlines, core::toflag(r.grouped), std::round(r.startpiece),
                      r.starthook, r.endhook, spacing, r.startextension, r.endextension, core::clng32(r.adjust),
                      r.hookkind, core::toflag(r.hooksdiffer), r.endhookkind, groupend, core::toflag(whole), 0);
  }
  // rangappendpiecelines multiplies label counts by this value, so it must not outlive the loop; 0
  // counts there as 1.
  sg.runcountdrawn = 0;
}

}  // namespace cad
