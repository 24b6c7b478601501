/*
 * Lays out the vertical bars of a rectangular column, pairs them with the bars of the column above
 * and writes the result as bar lines. The generator fills both position arrays, pairs bars, sets
 * sizes and points, then adds dowels and writes lines; each stage reads what the earlier ones left
 * in the positions, so the order is fixed. The face and visiting-order helpers rely on the
 * numbering that the layout uses.
 */
#include "functions/columns/columnbars.h"

#include <cmath>
#include <cstdlib>

#include "bending/types/envelope.h"
#include "bending/types/hooklengths.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "lines/compare.h"
#include "lines/grouping.h"
#include "materials/materials.h"

namespace functions {

// Imperial lengths are stored in quarter inches, hence the factor 4: size 8 gives 8 / 8 * 4 = 4
// units, and metric size 25 gives 25 * 0.03937 * 4 = 3.937. With metric lengths the unit is the
// millimetre.
double bardiameterunits(std::int32_t size, flag imperiallengths, flag imperialsizes) {
  if (imperiallengths) return imperialsizes ? size / 8.0 * 4 : size * 0.03937 * 4;
  return imperialsizes ? size / 8.0 * 25.4 : static_cast<double>(size);
}

double bardiameterfromsize(std::int32_t size, flag imperiallengths, flag imperialsizes) {
  const double d = bardiameterunits(size, imperiallengths, imperialsizes);
  return imperiallengths ? d / 4 : d;
}

namespace {

// Bars on the right side between the corners: count 12 with n 4 gives (12 - 8) / 2 = 2. The left
// side gets the remainder, so both still add up when the difference is odd.
std::int32_t sideshare(std::int32_t count, std::int32_t n) {
  return static_cast<std::int32_t>(core::roundhalfeven((count - 2.0 * n) / 2));
}

}  // namespace

// Numbers 1 to n run along the bottom and n + 1 to 2n along the top, corners included; then h bars
// go up the left side and g up the right. An n of 1 would divide by zero in the even spacing, so
// the caller rejects it first.
void columnbarpositions(columnpositions& positions, flag imperiallengths, double dimx, double dimy,
                        double tieclearance, std::int32_t& secondquantity, std::int32_t n, std::int32_t /*m*/,
                        std::int32_t tiesize, const std::string& wbeam, double wbeamclearance) {
  const std::int32_t count = static_cast<std::int32_t>(positions.size()) - 1;
  const std::int32_t g = sideshare(count, n), h = count - 2 * n - g;
  const double m0 = tieclearance + (imperiallengths ? 2.0 * tiesize / 8 : 0.5 * tiesize);
  const double tx = dimx - 2 * m0, ty = dimy - 2 * m0;
  const bool packed = !core::trimvariant(wbeam).empty() && wbeamclearance != 0;
  const double c = wbeamclearance;
  auto at = [&](std::int32_t i) -> columnbarposition& { return positions[static_cast<std::size_t>(i)]; };
  for (std::int32_t i = 1; i <= count; ++i) {
    columnbarposition& p = at(i);
    if (i <= 2 * n) {
      const std::int32_t j = i <= n ? i : i - n;
      p.y = i <= n ? m0 : dimy - m0;
      // Packed bars gather at both ends of the face, c apart. With n = 5, bars 1 and 2 step in
      // from the left, and bars 3 to 5 stand 2c, c and 0 from the right corner.
      if (packed) p.x = j <= n / 2 ? m0 + (j - 1) * c : dimx - m0 - (n - j) * c;
      else p.x = m0 + tx * (j - 1) / (n - 1);
    } else if (i <= 2 * n + h) {
      const std::int32_t k = i - 2 * n;
      p.x = m0;
      if (packed) p.y = k <= h / 2 ? m0 + k * c : dimy - m0 - (h - k + 1) * c;
      else p.y = m0 + ty * k / (h + 1);
    } else {
      const std::int32_t k = i - 2 * n - h;
      p.x = dimx - m0;
      if (packed) p.y = k <= g / 2 ? m0 + k * c : dimy - m0 - (g - k + 1) * c;
      else p.y = m0 + ty * k / (g + 1);
    }
    p.corner = (i == 1 || i == n || i == n + 1 || i == 2 * n) ? -1 : 0;
    p.secondbar = 0;
  }

  // The quantity is held to the number of bars that are not corners. A 2 by 2 column has count 4,
  // so q becomes 0 and the function returns before dividing by t.
  if (secondquantity > count - 4) secondquantity = count - 4;
  const std::int32_t q = secondquantity;
  if (q <= 0) return;
  const std::int32_t mx = n - 2, t = count - 4;
  std::int32_t bottom = 0, top = 0, left = 0, right = 0;
  // The shorter faces get a proportional share and the longer pair the rest. For n = 4, m = 6 and
  // q = 6, bottom and top get 6 * 2 / 12 = 1 each, and the other 4 split into 2 left and 2 right.
  if (h > mx) {
    if (q >= 4) {
      bottom = top = q * mx / t;
      if (mx > 0 && bottom == 0) bottom = top = 1;
    } else if (q == 3) {
      bottom = 1;
    }
    const std::int32_t r = q - bottom - top;
    right = r / 2;
    left = r - r / 2;
  } else {
    if (q >= 4) {
      left = right = q * h / t;
      if (h > 0 && left == 0) left = right = 1;
    } else if (q == 3) {
      left = 1;
    }
    const std::int32_t r = q - left - right;
    top = r / 2;
    bottom = r - r / 2;
  }
  // A share larger than its face runs on in the face's direction; past the array it is dropped.
  auto place = [&](std::int32_t a, std::int32_t bars, std::int32_t start, std::int32_t step) {
    if (a == 0 || bars == 0) return;
    const std::int32_t e = std::max(1, a / bars);
    for (std::int32_t k = 1; k <= bars; ++k) {
      const std::int32_t i = start + step * (k - 1) * e;
      if (i >= 1 && i <= count) at(i).secondbar = -1;
    }
  };
  place(h, left, 2 * n + h, -1);
  place(g, right, 2 * n + h + 1, 1);
  place(mx, bottom, 2, 1);
  place(mx, top, 2 * n - 1, -1);
}

// A corner answers for two faces, for example index 1 for bottom and left. The generator depends
// on this when it asks whether a corner is close to both of its faces.
flag columnbaronside(std::int16_t face, std::int32_t index, std::int32_t count, std::int32_t n) {
  const std::int32_t g = sideshare(count, n);
  bool on = false;
  switch (face) {
    case 1: on = index >= 1 && index <= n; break;
    case 2: on = index >= n + 1 && index <= 2 * n; break;
    case 3: on = index == 1 || index == n + 1 || (index >= 2 * n + 1 && index <= count - g); break;
    case 4: on = index == n || index == 2 * n || (index > count - g && index <= count); break;
    default: break;
  }
  return on ? -1 : 0;
}

// Replays the order from the start until the k-th new position turns up; the seen list keeps the
// corners from being counted again with their faces. For n = 5 and count 12 the order is 1, 5, 6,
// 10, 2, 4, 3, 7, 9, 8, 11, 12.
std::int32_t columnbarorder(std::int32_t k, std::int32_t count, std::int32_t n) {
  if (k < 1 || k > count) return 0;
  const std::int32_t h = count - 2 * n - sideshare(count, n);
  std::vector<bool> seen(static_cast<std::size_t>(count) + 1, false);
  std::int32_t found = 0;
  auto visit = [&](std::int32_t i) {
    if (i < 1 || i > count || seen[static_cast<std::size_t>(i)]) return false;
    seen[static_cast<std::size_t>(i)] = true;
    return ++found == k;
  };
  for (std::int32_t c : {1, n, n + 1, 2 * n})
    if (visit(c)) return c;
  const std::int32_t faces[4][2] = {{1, n}, {n + 1, 2 * n}, {2 * n + 1, 2 * n + h}, {2 * n + h + 1, count}};
  for (const auto& f : faces) {
    for (std::int32_t lo = f[0], hi = f[1]; lo <= hi; ++lo, --hi) {
      if (visit(lo)) return lo;
      if (hi != lo && visit(hi)) return hi;
    }
  }
  return 0;
}

namespace {

double dist3(const columnbarposition& p, int a, int b) {
  const auto& u = p.points[static_cast<std::size_t>(a)];
  const auto& v = p.points[static_cast<std::size_t>(b)];
  return bending::distance3d(u[1], u[2], u[3], v[1], v[2], v[3]);
}
std::int32_t whole(double x) { return static_cast<std::int32_t>(core::roundhalfeven(x)); }
void setpoint(columnbarposition& p, int k, double x, double y, double z) { p.points[static_cast<std::size_t>(k)] = {0, x, y, z}; }

// The first append drops the caller's old lines and puts an unused element at 0. Without an append
// the caller's vector stays as it was.
struct lineset {
  std::vector<store::barline>& lines;
  std::int32_t count = 0;
  void append(const store::barline& l) {
    if (count == 0) lines.assign(1, store::barline{});
    lines.push_back(l);
    ++count;
  }
};

store::barline emptyline() {
  store::barline l;
  l.fab = l.lab = l.ep = l.adde = l.structure = l.code = l.plusminus = l.szgr = l.mark = l.typ = l.comment = "";
  l.markexists = l.rccode = l.accunits = l.accdesc = l.cadentityhandle = l.cadautolabelfcnco = "";
  l.detlabel = l.commentexpanded = "";
  return l;
}

constexpr std::size_t dA = 1, dB = 2, dC = 3, dD = 4, dG = 7, dH = 10;

void setcrankdims(store::barline& l, const columnbarposition& p) {
  l.typ = "3";
  l.dim[dH] = whole(p.crankoffset);
  l.dim[dB] = whole(dist3(p, 1, 2));
  l.dim[dC] = whole(dist3(p, 2, 3));
  l.dim[dD] = whole(dist3(p, 3, 4));
}

// The bar line of one position (none for a position without a size).
void positionline(lineset& out, const columnbarposition& p, const columnpositions& above, const columnparameters& c,
                  std::int32_t cadindex, bool fromcad) {
  if (p.size <= 0) return;
  store::barline l = emptyline();
  l.qty = 1;
  l.szgr = std::to_string(p.size);
  if (fromcad) l.acclbs = cadindex;
  const auto& P = c.p;
  switch (p.kind) {
    case 1:
      // An offset of 0 on a matched bar means a coupler or that cranking is switched off, and in
      // the second case no coupler comment is written.
      if (p.crankoffset > 0) {
        l.comment = "VB lap w/above bar";
        setcrankdims(l, p);
      } else {
        if (!c.nocrank) {
          const std::int32_t sizeabove =
              p.upperbar >= 1 && static_cast<std::size_t>(p.upperbar) < above.size()
                  ? above[static_cast<std::size_t>(p.upperbar)].size : 0;
          l.comment = p.size == sizeabove ? "VB use COUPLER"
                                          : "VB use #" + std::to_string(p.size) + "-#" + std::to_string(sizeabove) +
                                                " TRAN CPLR";
        }
        l.taglen = whole(dist3(p, 1, 2));
      }
      break;
    case 2: {
      l.comment = "VB term below FF";
      // A bottom hook shifts the points up by one, so the tip of a top hook is then point 4
      // instead of 3. A point left at zero means there is no top hook.
      const bool bottomhook = P[32] == 90 || P[32] == 91;
      const auto& last = p.points[bottomhook ? 4 : 3];
      const bool tophook = last[1] > 0 || last[2] > 0 || last[3] > 0;
      if (!bottomhook && !tophook) {
        l.taglen = whole(dist3(p, 1, 2));
      } else {
        l.typ = bottomhook && tophook && P[30] != P[32] ? "8" : "2";
        if (bottomhook && tophook) {
          l.dim[dB] = whole(dist3(p, 2, 3));
          l.dim[dA] = whole(dist3(p, 3, 4));
          l.dim[dG] = l.dim[dA];
        } else {
          l.dim[dB] = whole(dist3(p, 1, 2));
          l.dim[dA] = whole(dist3(p, 2, 3));
        }
      }
      break;
    }
    case 3:
      // Small matched bars come here as well: the generator changes their kind to 3 but keeps
      // upperbar, so they still read as lapped.
      if (p.upperbar > 0) {
        l.comment = "VB lap w/above bar";
      } else {
        l.comment = "VB proj abv FF";
        if (p.crankoffset > 0 && p.cranked) setcrankdims(l, p);
      }
      l.taglen = whole(dist3(p, 1, 2));
      break;
    case 4:
      l.comment = "VB dowel bar";
      // Point 3 only marks a hooked dowel: the generator copies point 2 into it, and the hook
      // length comes from hooklength instead.
      if (p.points[3][3] != 0) {
        l.typ = "2";
        l.dim[dA] = bending::hooklength(1, "2", static_cast<std::int16_t>(p.size), false);
        l.dim[dB] = whole(dist3(p, 1, 2));
      } else {
        l.taglen = whole(dist3(p, 1, 2));
      }
      break;
    default:
      break;
  }
  out.append(l);
  // A coupler also gets an accessory line: "VB use #8-#6 TRAN CPLR" becomes "#8-#6 TRAN CPLR". It
  // is given no CAD tag, so labelling skips it.
  if (l.comment.find("TRAN CPLR") != std::string::npos || l.comment.find("COUPLER") != std::string::npos) {
    store::barline acc = emptyline();
    acc.qty = 1;
    acc.szgr = "ACC";
    acc.comment = core::trimvariant(core::replaceall(core::replaceall(l.comment, "VB", ""), "use", ""));
    acc.accdesc = acc.comment;
    out.append(acc);
  }
}

}  // namespace

std::string columnbarsgenerate(bool fromcad, std::vector<store::barline>& lines, columnpositions& here,
                               columnpositions& above, flag imperiallengths, const store::barline& /*functionline*/,
                               columnparameters& params) {
  auto& P = params.p;
  const std::int32_t n = P[17], m = P[18], nn = P[25], mn = P[26];
  const std::int32_t count = 2 * (n + m) - 4;
  std::int32_t countnext = std::max(0, 2 * (nn + mn) - 4);
  // Fewer than two bars a face would divide by zero and number positions outside the faces.
  if (n < 2 || m < 2) return "The column needs at least 2 bars a face: inputs 17 and 18 (N and M) must be 2 or more.";
  if (countnext > 0 && (nn < 2 || mn < 2))
    return "The column above needs at least 2 bars a face: inputs 25 and 26 (N and M) must be 2 or more.";
  const double U = imperiallengths ? 4.0 : 25.4;
  const flag sizes = settings::gs.isimperialsizes;

  here.assign(static_cast<std::size_t>(count) + 1, columnbarposition{});
  above.assign(static_cast<std::size_t>(countnext) + 1, columnbarposition{});
  columnbarpositions(here, imperiallengths, P[1], P[2], P[3], P[19], n, m, P[33], params.wbeam, P[52]);
  if (countnext > 0)
    columnbarpositions(above, imperiallengths, P[4], P[5], P[3], P[27], nn, mn, P[33], params.wbeam, P[52]);

  std::int32_t c2 = 0, c2next = 0;
  for (std::int32_t i = 1; i <= count; ++i) c2 += here[static_cast<std::size_t>(i)].secondbar ? 1 : 0;
  for (std::int32_t j = 1; j <= countnext; ++j) c2next += above[static_cast<std::size_t>(j)].secondbar ? 1 : 0;
  bool nodowels = false;
  // With equal plan sizes, dowels are left out when the steel below is at least that above.
  // Squared size numbers suffice, because both sides are on the same scale.
  if (P[1] == P[4] && P[2] == P[5]) {
    constexpr double pi = 3.14159;
    auto sq = [](double s) { return s * s; };
    const double area = (count - c2) * sq(P[11]) * pi / 4 + c2 * sq(P[20]) * pi / 4;
    const double areanext = (countnext - c2next) * sq(P[16]) * pi / 4 + c2next * sq(P[24]) * pi / 4;
    if (area >= areanext) nodowels = true;
  }
  if (P[28] < 1) nodowels = true;

  const double dx = P[6] - P[7], dy = P[8] - P[9];
  // Each bar takes the nearest free bar above, and setting lowerbar at once reserves it. The
  // visiting order therefore matters: corners choose before face bars, and at equal distance the
  // bar visited first wins.
  for (std::int32_t k = 1; k <= count; ++k) {
    const std::int32_t i = columnbarorder(k, count, n);
    columnbarposition& p = here[static_cast<std::size_t>(i)];
    double best = 9999999;
    std::int32_t bestindex = 0;
    for (std::int32_t k2 = 1; k2 <= countnext; ++k2) {
      const std::int32_t j = columnbarorder(k2, countnext, nn);
      const columnbarposition& q = above[static_cast<std::size_t>(j)];
      if (q.lowerbar >= 1) continue;
      const double d = bending::distance2d(p.x, p.y, q.x + dx, q.y + dy);
      if (d < best) {
        best = d;
        bestindex = j;
      }
    }
    if (3 * U >= best && bestindex > 0 && countnext > 0) {
      p.upperbar = bestindex;
      p.kind = 1;
      above[static_cast<std::size_t>(bestindex)].lowerbar = i;
    } else {
      p.upperbar = 0;
    }
  }

  // If all second-size bars below found partners, the marks above move to those partners, so that
  // second size continues into second size. This has to precede the loop that reads the marks for
  // sizes and laps.
  if (P[19] == P[27] && P[19] > 0) {
    bool allmatched = true;
    for (std::int32_t i = 1; i <= count; ++i)
      if (here[static_cast<std::size_t>(i)].secondbar && here[static_cast<std::size_t>(i)].kind != 1) allmatched = false;
    if (allmatched) {
      for (std::int32_t j = 1; j <= countnext; ++j) above[static_cast<std::size_t>(j)].secondbar = 0;
      for (std::int32_t i = 1; i <= count; ++i) {
        const auto& p = here[static_cast<std::size_t>(i)];
        if (p.secondbar && p.upperbar > 0) above[static_cast<std::size_t>(p.upperbar)].secondbar = -1;
      }
    }
  }

  // Lap location and length of the bar above at a position above.
  auto lapof = [&](const columnbarposition& q, double& location, double& length) {
    if (q.secondbar) {
      location = P[22];
      length = P[23] == 0 ? P[15] : P[23];
    } else {
      location = P[13];
      length = P[15];
    }
  };
  const double H = P[10];
  for (std::int32_t i = 1; i <= count; ++i) {
    columnbarposition& p = here[static_cast<std::size_t>(i)];
    p.size = p.secondbar ? P[20] : P[11];
    const double startz = p.secondbar ? P[21] : P[12];
    if (p.kind == 1) {
      columnbarposition& q = above[static_cast<std::size_t>(p.upperbar)];
      const double x2 = q.x + dx, y2 = q.y + dy;
      const double crank = bending::distance2d(p.x, p.y, x2, y2);
      q.size = q.secondbar ? P[24] : P[16];
      q.lowerbar = i;
      double location = 0, length = 0;
      lapof(q, location, length);
      // A lap length of 1 is a code for a coupler. It becomes 0, and the bar stops half an inch
      // short at both ends.
      const bool coupler = length == 1;
      if (coupler) length = 0;
      double topz = H + location + length;
      if (P[19] == 0 && P[31] > 0) topz = H + P[31];
      double z0 = startz;
      if (coupler) {
        z0 += U / 2;
        topz -= U / 2;
      }
      if (params.nocrank || coupler) {
        setpoint(p, 1, p.x, p.y, z0);
        setpoint(p, 2, x2, y2, topz);
      } else if (lines::issizeuptofive(p.size, sizes)) {
        const double d2 = bardiameterunits(q.size, imperiallengths, sizes);
        double xs = p.x;
        // A bar in line with its partner steps towards the middle by the upper diameter plus a
        // quarter inch; for size 5 that is 2.5 + 1 = 3.5 quarter inches.
        if (x2 == p.x) xs = p.x <= P[1] / 2.0 ? p.x + (U / 4 + d2) : p.x - (U / 4 + d2);
        setpoint(p, 1, xs, p.y, z0);
        setpoint(p, 2, xs, y2, topz);
        p.kind = 3;
      } else {
        const double d1 = bardiameterunits(p.size, imperiallengths, sizes);
        const double d2 = bardiameterunits(q.size, imperiallengths, sizes);
        const double offset = d1 + d2 + crank;
        const double x2s = p.x <= P[1] / 2.0 ? x2 + (U / 4 + d2) : x2 - (U / 4 + d2);
        const double cranktop = (P[14] < 1 || p.secondbar) ? H + location : H - P[14];
        // The crank climbs 6 for each 1 sideways: two size 8 bars in line give an offset of 4 + 4
        // = 8 quarter inches, so it begins 48 below its top.
        const double crankbottom = cranktop - 6 * offset;
        setpoint(p, 1, p.x, p.y, z0);
        setpoint(p, 2, p.x, p.y, crankbottom);
        setpoint(p, 3, x2s, y2, cranktop);
        setpoint(p, 4, x2s, y2, topz);
        p.crankoffset = offset;
      }
      continue;
    }
    // Not matched: near the faces of the column above, or outside it.
    const double shifts[5] = {0, std::abs(dy), std::abs(dy + P[5] - P[2]), std::abs(dx), std::abs(dx + P[4] - P[1])};
    // A face bar needs its one face within three inches of the face above. A corner needs both of
    // its faces and takes the larger step as its shift.
    std::int32_t near = 0;
    double shift = 0;
    for (std::int16_t face = 1; face <= 4; ++face) {
      if (!columnbaronside(face, i, count, n) || shifts[face] > 3 * U) continue;
      ++near;
      if (!p.corner) {
        if (near == 1) shift = shifts[face];
      } else {
        shift = std::max(shift, shifts[face]);
        if (near == 2) break;
      }
    }
    const bool nearfaces = p.corner ? near >= 2 : near >= 1;
    // Without a column above every unmatched bar ends here; otherwise only those more than three
    // inches beyond its clear area do.
    const bool outside = dx + P[3] > p.x + 3 * U || dx + P[4] - P[3] < p.x - 3 * U || dy + P[3] > p.y + 3 * U ||
                         dy + P[5] - P[3] < p.y - 3 * U || countnext < 1;
    if (outside) {
      p.kind = 2;
      const double topz = H - P[29];
      setpoint(p, 1, p.x, p.y, startz);
      setpoint(p, 2, p.x, p.y, topz);
      auto direction = [&](std::int32_t code) {
        // Code 90 turns the hook towards the middle of the column and 91 away from it, so the sign
        // flips in the right half.
        double d = code == 90 ? 1 : -1;
        if (p.x > P[1] / 2.0) d = -d;
        return d;
      };
      const double hook = bending::hooklength(1, "2", static_cast<std::int16_t>(p.size), false);
      int last = 2;
      if (P[30] == 90 || P[30] == 91) setpoint(p, last = 3, p.x + direction(P[30]) * hook, p.y, topz);
      if (P[32] == 90 || P[32] == 91) {
        // Copied from the last point down, otherwise a point would be overwritten before it moved.
        // Two hooks fill the array up to point 4.
        for (int k = last; k >= 1; --k) p.points[static_cast<std::size_t>(k + 1)] = p.points[static_cast<std::size_t>(k)];
        setpoint(p, 1, p.x + direction(P[32]) * hook, p.y, startz);
      }
    } else {
      p.kind = 3;
      setpoint(p, 1, p.x, p.y, startz);
      setpoint(p, 2, p.x, p.y, H + P[31]);
      if (nearfaces && !lines::issizeuptofive(p.size, sizes) && !settings::gs.parmsline364) {
        p.cranked = -1;
        const double offset = bardiameterunits(p.size, imperiallengths, sizes) +
                              bardiameterunits(P[33], imperiallengths, sizes) + shift;
        p.crankoffset = offset;
        double xs = p.x;
        if (p.x < dx) xs = p.x + offset;
        else if (p.x > dx + P[4]) xs = p.x - offset;
        setpoint(p, 2, p.x, p.y, H - 6 * offset);
        setpoint(p, 3, xs, p.y, H);
        setpoint(p, 4, xs, p.y, H + P[31]);
      }
    }
  }

  for (std::int32_t j = 1; j <= countnext; ++j) {
    columnbarposition& q = above[static_cast<std::size_t>(j)];
    q.size = q.secondbar ? P[24] : P[16];
    if (P[28] == 0 || nodowels || q.lowerbar != 0) continue;
    q.kind = 4;
    const double xd = q.x + dx, yd = q.y + dy;
    double location = 0, length = 0;
    lapof(q, location, length);
    double topz = H + location + length;
    if (P[19] == 0 && P[31] > 0) topz = H + P[31];
    const bool outside = xd < P[3] || xd > P[1] - P[3] || yd < P[3] || yd > P[2] - P[3];
    double bottomz = H - P[28];
    // Outside this column's clear area the start changes: with P[28] = 80, P[3] = 6 and P[46] =
    // 40, 40 <= 74 holds, so the dowel is hooked 34 below H. A P[46] below 1 starts it P[3] above
    // H.
    bool hooked = false;
    if (outside && P[46] < 1) {
      bottomz = H + P[3];
    } else if (outside && P[46] <= P[28] - P[3]) {
      bottomz = H - (P[46] - P[3]);
      hooked = true;
    }
    setpoint(q, 1, xd, yd, bottomz);
    setpoint(q, 2, xd, yd, topz);
    if (hooked) q.points[3] = q.points[2];
  }

  lineset out{lines};
  for (std::int32_t i = 1; i <= count; ++i) positionline(out, here[static_cast<std::size_t>(i)], above, params, i, fromcad);
  for (std::int32_t j = 1; j <= countnext; ++j)
    if (above[static_cast<std::size_t>(j)].kind == 4)
      positionline(out, above[static_cast<std::size_t>(j)], above, params, -j, fromcad);
  if (out.count == 0) return {};
  // Copied before merging, because afterwards several positions can share one line and their
  // separate tags are needed to find it.
  const std::vector<store::barline> kept = lines;
  lines::combineidenticallines(lines);
  if (settings::gs.cadproductmode) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
      if (!materials::linematerialindex(lines[i])) lines[i].detlabel = std::to_string(i);
      if (fromcad) {
        for (std::size_t k = 1; k < kept.size(); ++k) {
          if (kept[k].acclbs == 0) continue;
          store::barline a = lines[i], b = kept[k];
          // These fields may differ between a merged line and its sources, so they are cleared
          // before comparing. The sign of the tag then tells which column's position gets the line
          // number.
          a.qty = b.qty = 0;
          a.acclbs = b.acclbs = 0;
          a.detlabel = b.detlabel = "";
          std::string message;
          if (!lines::comparelineswithmessage(a, b, message)) continue;
          const std::int32_t idx = kept[k].acclbs;
          if (idx > 0 && static_cast<std::size_t>(idx) < here.size()) here[static_cast<std::size_t>(idx)].label = std::to_string(i);
          if (idx < 0 && static_cast<std::size_t>(-idx) < above.size()) above[static_cast<std::size_t>(-idx)].label = std::to_string(i);
        }
        lines[i].acclbs = 0;
      }
    }
  }
  return {};
}

}  // namespace functions
