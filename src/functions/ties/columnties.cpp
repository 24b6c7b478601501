// The ties of a column storey: one row per tie elevation with its zone spacing, its kind (why
// the tie is there) and the offset of the cranked verticals at that height.
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/basic.h"
#include "data/settingsstate.h"
#include "functions/runs/barcounts.h"
#include "functions/columns/columnbars.h"
#include "functions/inputs/structureinputs.h"

namespace functions {

namespace {

// Working state of one storey. The caller sets the zone's bottom b, top t, spacing P and kind k,
// then calls place(), which feeds add() one elevation Q at a time. Both b and Q keep their last
// values afterwards, and later zones start from them.
struct tiestate {
  const columninputs& in;
  std::vector<tierow>& rows;
  double s = 0, e = 0, c = 0;  // crank start, end and offset of the verticals
  double Q = 0, d = 0, P = 0, b = 0, t = 0;
  std::int32_t k = 0;
  bool frombottom = false, coupler = false;
  double inch = 4;

  // Question 54 lives in the comment text; the others (1..47) in the inputs.
  std::int32_t p(int q) const {
    if (q == 54) return in.zonetiespacing;
    return q >= 1 && q < static_cast<int>(in.p.size()) ? in.p[static_cast<std::size_t>(q)] : 0;
  }

  // Appends a row at Q unless that height is taken: Q lies between two neighbouring rows of one
  // kind, or equals the height of either. With rows of kind 0 at 100 and 200, a tie at 150 is
  // dropped whatever its own kind.
  void add() {
    const std::size_t n = rows.size() - 1;
    for (std::size_t j = 1; j + 1 <= n; ++j) {
      const double lo = std::min(rows[j][1], rows[j + 1][1]), hi = std::max(rows[j][1], rows[j + 1][1]);
      if ((rows[j][4] == rows[j + 1][4] && lo <= Q && Q <= hi) || Q == lo || Q == hi) return;
    }
    tierow r{};
    r[1] = Q;
    // Verticals shift 1 in 6 within the crank, so a tie 120 above the crank start gets an offset
    // of -20. The value stays in d for later rows.
    if (!coupler && p(19) == 0 && s > 0 && s < e && s < Q && Q < e) d = -(Q - s) / 6;
    if (k == 8) {
      r[2] = in.nocrank ? bardiameterunits(p(16), settings::gs.isimperiallengths, settings::gs.isimperialsizes) : 0;
    } else {
      r[2] = (s > 0 && s > Q) ? 0 : d;
    }
    r[3] = P;
    r[4] = k;
    r[5] = 1;
    rows.push_back(r);
  }

  // Fills the zone from b to t at spacing P. The bottom is first raised clear of the bottom ties
  // (kind 0 only), to input 35 and to two inches, and callers read the raised b. An empty zone
  // adds nothing but still resets k to 0; frombottom is cleared only when a zone is really filled
  // from below.
  void place() {
    if (k == 0 && p(37) > 0 && p(36) > 0 && b < p(35) + p(37)) b = p(35) + p(37);
    if (b < p(35)) b = p(35);
    if (b < 2 * inch) b = 2 * inch;
    if (t < b) {
      k = 0;
      return;
    }
    std::int32_t count = t == b ? 1
                                : barsinspan(static_cast<std::int32_t>(core::roundhalfeven(t - b)),
                                             static_cast<std::int32_t>(core::roundhalfeven(P)));
    count = std::max(count, 1);
    if (frombottom) {
      for (std::int32_t j = 1; j <= count; ++j) {
        // The last tie is pinned to the top of the zone whatever gap remains. From 50 to 1000 at
        // 300 with a count of 5 that gives 50, 350, 650, 950 and 1000.
        Q = j == count ? t : b + (j - 1) * P;
        if (Q > t) continue;
        add();
      }
      frombottom = false;
    } else {
      for (std::int32_t j = 1; j <= count; ++j) {
        Q = t - (j - 1) * P;
        // Counted downwards, a tie may miss the ends by one unit, which absorbs rounding, but not
        // by more.
        if (b - 1 <= Q && Q <= t + 1) add();
      }
    }
    k = 0;
  }
};

}  // namespace

void columntiesgenerate(const store::barline& functionline, const columnpositions& bars, std::vector<tierow>& rows) {
  if (rows.empty()) rows.resize(1);
  const columninputs in = detailinginputs(functionline);
  tiestate z{in, rows};
  z.inch = settings::gs.isimperiallengths ? 4 : 25;
  auto crankstart = [](const columnbarposition& b) { return b.crankoffset > 0 ? b.points[2][3] : 0.0; };
  if (bars.size() > 1) {
    z.c = bars[1].crankoffset;
    z.s = z.c > 0 ? crankstart(bars[1]) : 0;
    // When the first bar has no crank start, the lowest one among the bars is used.
    if (z.s <= 0) {
      z.s = 0;
      for (std::size_t i = 1; i < bars.size(); ++i) {
        const double v = crankstart(bars[i]);
        if (v > 0 && (z.s == 0 || v < z.s)) z.s = v;
      }
    }
  }
  // The 1 in 6 slope of the crank fixes its end: an offset of 25 ends 150 above the start.
  z.e = z.s + 6 * z.c;
  auto p = [&](int q) { return z.p(q); };
  const double H = p(10), inch = z.inch;

  // Below the crank.
  z.k = 1;
  z.P = p(41);
  if (!in.nocrank || p(54) < 1) {
    if (0 < z.s && z.s <= H) {
      if (p(42) >= 1) {
        for (std::int32_t i = 1; i <= p(42); ++i) {
          z.Q = z.s - (i - 1) * p(41);
          z.add();
        }
      } else {
        // No tie is added, but Q must still hold the crank start, because the zone above the laps
        // takes its top from Q.
        z.Q = z.s;
      }
    }
  } else if (p(42) > 0) {
    for (std::int32_t i = 1; i <= p(42); ++i) {
      z.Q = H - p(46) - 2 * inch - (i - 1) * p(41);
      z.add();
    }
  }

  // The laps.
  z.coupler = p(40) == 1;
  // Input 40 is a lap length, except that 1 marks a coupler and stands for a fixed zone of 48 or
  // 300 units.
  const double lap = z.coupler ? (settings::gs.isimperiallengths ? 48 : 300) : p(40);
  const double top1 = p(12) + lap, top2 = p(19) > 0 ? p(21) + lap : 0;
  z.t = z.Q;
  z.P = p(38);
  z.k = 0;
  auto lapzone = [&](double top, std::int32_t kind) {
    z.P = p(39);
    z.t = top;
    z.b = top - lap;
    z.k = kind;
    z.place();
  };
  auto zoneupto = [&](double bottom) {
    z.P = p(38);
    z.k = 0;
    z.b = bottom;
    if (bottom == 0) z.frombottom = true;
    z.place();
  };
  auto zonebelow = [&]() {
    z.P = p(38);
    z.t = z.b - p(38);
    z.b = z.t - lap;
    z.k = 0;
    z.place();
  };
  // Zones are built from the top down, so the higher lap has to come first: zonebelow() hangs from
  // the b that lapzone() leaves behind.
  if (p(19) < 1) {
    zoneupto(top1);
    lapzone(top1, 3);
  } else if (top2 > top1) {
    zoneupto(top2);
    lapzone(top2, 2);
    zonebelow();
    lapzone(top1, 3);
  } else {
    zoneupto(top1);
    lapzone(top1, 3);
    zonebelow();
    lapzone(top2, 2);
  }
  z.P = p(38);
  z.t = z.b - p(38);

  // The whole storey at one or two spacings.
  auto allzero = [&](std::initializer_list<int> qs) {
    for (int q : qs)
      if (p(q) != 0) return false;
    return true;
  };
  const double lowest = p(35) < 1 ? 2 * inch : p(35);
  if (allzero({36, 37, 39, 40, 41, 42, 43, 44, 45}) && p(38) > 0) {
    z.b = lowest;
    z.t = H - p(38) * 0.5 - p(46);
    z.frombottom = true;
    z.P = p(38);
    z.k = 0;
    z.place();
  }
  if (p(36) > 0 && p(37) > 0 && p(38) > 0 && allzero({39, 40, 41, 42, 43, 44, 45})) {
    // Rows made so far are thrown away, since two spacings now cover the storey. With inputs 35 to
    // 38 at 50, 100, 600 and 300, ties run from 50 to 650 at 100 and go on from 950 at 300.
    rows.resize(1);
    z.b = lowest;
    z.P = p(36);
    z.t = z.b + p(37);
    z.frombottom = true;
    z.k = 4;
    z.place();
    z.b = z.t + p(38);
    z.t = H - p(38) * 0.5 - p(46);
    z.P = p(38);
    z.frombottom = true;
    z.k = 0;
    z.place();
  }

  // The bottom of the column.
  if (p(37) != 0) {
    z.b = p(37);
    z.P = p(38);
    z.k = 0;
    z.place();
    z.frombottom = true;
    // Uses b as place() left it. With inputs 35 to 37 at 50, 100 and 600, b was raised to 650, so
    // the bottom ties end at 550.
    z.t = z.b - p(36);
    z.b = p(35) < 1 ? p(36) : p(35);
    z.P = p(36);
    z.k = 4;
    z.place();
  } else {
    z.frombottom = true;
    z.b = p(38);
    z.P = p(38);
    z.k = 0;
    z.place();
  }

  // In the crank.
  if (0 < z.s && z.s <= H && p(44) > 0) {
    double spacing = p(43);
    // Without a given spacing the crank is split evenly: a height of 150 with two ties gives 50.
    if (spacing == 0 && z.e - z.s > 0) spacing = core::roundhalfeven((z.e - z.s) / (p(44) + 1));
    if (spacing == 0) spacing = p(38);
    z.P = spacing;
    for (std::int32_t i = 1; i <= p(44); ++i) {
      z.Q = z.s + i * spacing;
      if (z.coupler) {
        z.k = 5;
        z.d = inch;
      } else {
        z.k = 6;
        // add() works the slope out only strictly inside the crank, so a tie at or past its end
        // depends on the value set here.
        if (p(19) == 0) z.d = -(z.Q - z.s) / 6;
      }
      z.add();
    }
    z.b = z.Q;
    z.k = 0;
  }

  // Above the crank.
  z.d = (!z.coupler && p(19) == 0) ? -z.c : 0;
  z.P = p(38);
  z.b += p(38);
  if (p(46) > 0) {
    z.t = H - p(46) - p(38);
    if (z.s > 0) z.b = z.s + p(44) * p(43) + p(38);
    if (p(36) == 0 && p(37) == 0 && p(35) > 0) z.b = p(35);
    z.k = 0;
    z.place();
    // Must follow the zone above, as the beam or slab ties start from this b.
    z.b = H - p(46);
  }

  // Through the beam or slab above.
  if (p(45) > 0) {
    z.t = H - 2 * inch;
    z.P = p(45);
    z.k = 7;
    z.place();
  }

  // Alignment ties above the next floor.
  if (p(47) > 0) {
    double location = p(22), length = p(23) == 0 ? p(15) : p(23);
    if (p(22) == 0) {
      location = p(13);
      length = p(15);
    }
    // A length of 1 is a marker and adds no height.
    if (length == 1) length = 0;
    double top = H + location + length;
    if (p(19) == 0 && p(31) >= 1) top = H + p(31);
    if (top > H) {
      // Leaves equal gaps at both ends: three ties over 1200 stand 300, 600 and 900 above H.
      const double g = (top - H) / (p(47) + 1);
      z.b = H + g;
      z.t = top - g;
      z.P = g;
      z.k = 8;
      z.place();
    }
  }
}

// Sorts the rows by elevation, then merges runs of equal offset, spacing and kind into the lowest
// row. Merged rows stay in the list with a count of 0, so three alike rows end as 3, 0, 0 and
// readers must skip the zeros.
void sortandmergecolumnties(std::vector<tierow>& rows) {
  if (rows.size() < 2) return;
  const std::size_t n = rows.size() - 1;
  for (std::size_t i = 1; i < n; ++i) {
    std::size_t low = i;
    for (std::size_t j = i + 1; j <= n; ++j)
      if (rows[j][1] < rows[low][1]) low = j;
    std::swap(rows[i], rows[low]);
  }
  for (std::size_t i = 1; i < n; ++i) {
    if (rows[i][5] <= 0) continue;
    for (std::size_t j = i + 1; j <= n; ++j) {
      if (rows[j][5] <= 0) continue;
      // Stopping at the first different row keeps equal ties above another zone as a group of
      // their own.
      if (rows[j][2] != rows[i][2] || rows[j][3] != rows[i][3] || rows[j][4] != rows[i][4]) break;
      rows[i][5] += rows[j][5];
      rows[j][5] = 0;
    }
  }
}

// Writes the placement wording for a row's kind. Kind 8 also changes spacing in metric mode,
// rounding it to the nearest ten with halves up: 304 becomes 300 and 305 becomes 310.
void columnplacementtext(std::int16_t kind, const std::string& tieword, std::string& text, std::int32_t& spacing,
                         bool nocrank, std::int32_t input54) {
  const std::string t = core::left(tieword, 4);
  switch (kind) {
    case 1: text = nocrank && input54 >= 1 ? "ties below beam/slab" : t + " below crank"; break;
    case 2: text = t + " over vb2lap"; break;
    case 3: text = t + " over vb1lap"; break;
    case 4: text = t + " bottom ties"; break;
    case 5: text = t + " over cplr"; break;
    case 6: text = t + " over crank"; break;
    case 7: text = t + " bm/slab"; break;
    case 8:
      text = nocrank && input54 > 0 ? "ties over lap abv NFF" : "alignment ties";
      if (!settings::gs.isimperiallengths) {
        const std::int32_t units = ((spacing % 10) + 10) % 10;
        spacing = spacing - units + (units >= 5 ? 10 : 0);
      }
      break;
    default: text = "Col " + t; break;
  }
}

}  // namespace functions
