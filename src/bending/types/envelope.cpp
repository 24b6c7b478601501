/*
 * Works out the overall size of a bent bar as two extents and returns the smaller one in
 * quarter-inches. bentbarenvelope copies the dimensions into an L, looks for the type in a table
 * of rule pairs and turns to specialextents when the table has none. Rules marked as tilted pass
 * through tiltedextents, which shortens the smaller extent. The rules work in the line's own unit,
 * and conversion comes after the tilt. The arc and distance helpers at the end stand alone, except
 * that tiltedextents uses arcsinratio.
 */
#include "bending/types/envelope.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <unordered_map>

#include "bending/types/bendtypes.h"
#include "core/basic.h"
#include "core/mathconst.h"
#include "units/lengths.h"
#include "core/text.h"
#include "data/settingsstate.h"

namespace bending {

namespace {

// The line's dimensions by letter, as numbers for the rules.
struct L {
  // Doubles keep the squares and sums of the rules from overflowing: 50000 squared is 2500000000,
  // already past the 32-bit integer limit.
  double A, B, C, D, E, F, G, J, O, H, K, R;
  // The slots follow the letter order of barline.dim, in which J and O (8 and 9) stand before H
  // (10). Slot 0 is not read. Changing an index here would change every rule that uses that
  // letter.
  explicit L(const std::array<std::int32_t, 13>& d)
      : A(d[1]), B(d[2]), C(d[3]), D(d[4]), E(d[5]), F(d[6]), G(d[7]), J(d[8]), O(d[9]),
        H(d[10]), K(d[11]), R(d[12]) {}
};

// Needs at least one value, because std::max on an empty list is undefined.
double mx(std::initializer_list<double> values) { return std::max(values); }
double flr(double v) { return std::floor(v); }
double rnd(double v) { return core::roundhalfeven(v); }

using extentrule = std::function<double(const L&)>;

// Both rules must be set, since calling an empty std::function throws. The flag tells
// bentbarenvelope to pass the finished extents through tiltedextents.
struct enveloperule {
  extentrule extent1, extent2;
  bool tilted = false;
};

// An extent that does not fit 32 bits keeps its earlier value.
void assignextent(std::int32_t& extent, double value) {
  // In bentbarenvelope the extents start at 0, so a table rule whose result does not fit leaves 0,
  // and the other extent then stands in for it.
  std::int32_t whole = 0;
  if (core::tryint32(value, whole)) extent = whole;
}

// Built once, at the first call, and keyed by the upper-case type. The rules see plain dimensions
// in the line's unit, and a dimension of 0 simply adds nothing to a sum or loses in a maximum.
const std::unordered_map<std::string, enveloperule>& enveloperules() {
  static const auto table = [] {
    std::unordered_map<std::string, enveloperule> m;
    // Gives each listed type the same pair of rules, without tilt. A type listed again later takes
    // the later rules, whichever of the two helpers adds it.
    auto put1 = [&m](std::initializer_list<const char*> types, extentrule e1, extentrule e2) {
      for (const char* t : types) m[t] = enveloperule{e1, e2, false};
    };
    // Same as put1, but the pair is marked as tilted, so the smaller extent is reduced before the
    // result is taken.
    auto put2 = [&m](std::initializer_list<const char*> types, extentrule e1, extentrule e2) {
      for (const char* t : types) m[t] = enveloperule{e1, e2, true};
    };
    // Only the share of E is rounded down: E = 101 gives 70.7, counted as 70, which is then added
    // to H.
    put1({"T41", "T64"},
         [](const L& d) { return mx({d.C, d.K}); },
         [](const L& d) { return d.H + flr(0.7 * d.E); });
    put1({"2D", "2E"},
         [](const L& d) { return d.B + d.D; },
         [](const L& d) { return mx({d.A, d.C}); });
    // Two legs on the same side do not add up; the longer one sets the extent. B = 1000, A = 200
    // and G = 150 give 1000 by 200.
    put1({"1", "G", "N", "T5"},
         [](const L& d) { return d.B; },
         [](const L& d) { return mx({d.A, d.G}); });
    put1({"10"}, [](const L& d) { return d.O; }, [](const L& d) { return d.R + mx({d.A, d.C}); });
    put1({"10C"}, [](const L& d) { return d.H; }, [](const L& d) { return d.B + d.K + d.R; });
    put1({"12", "12A", "16", "RLX"},
         [](const L& d) { return d.C + d.E + d.K; },
         [](const L& d) { return mx({d.B, d.H}); });
    // C enters as a length around a circle: C / pi is the diameter and half of that the radius.
    // With D = 200, K = 100 and C = 1000 the first extent is 300 + 159.15, rounded to 459. The
    // second is 318, unless H is larger.
    put1({"T48"},
         [](const L& d) { return rnd(d.D + d.K + 0.5 * d.C / core::pi); },
         [](const L& d) { return rnd(mx({d.H, d.C / core::pi})); });
    put1({"13B", "13C"}, [](const L& d) { return d.O; }, [](const L& d) { return d.D + d.R; });
    put1({"19"}, [](const L& d) { return d.O; }, [](const L& d) { return d.H + d.K; });
    put1({"21", "S9L"}, [](const L& d) { return d.C; }, [](const L& d) { return mx({d.B, d.H}); });
    put1({"22", "22A", "23", "23A", "S12", "S16", "SPR"},
         [](const L& d) { return d.O; },
         [](const L& d) { return mx({d.H, d.K}); });
    put1({"24"}, [](const L& d) { return d.B; }, [](const L& d) { return 2*d.H; });
    put1({"25", "25B", "T26", "T4", "T4A", "9C", "9D", "S21"},
         [](const L& d) { return d.H; },
         [](const L& d) { return d.K; });
    put1({"T29"}, [](const L& d) { return d.D; }, [](const L& d) { return d.H; });
    put1({"26"}, [](const L& d) { return d.C; }, [](const L& d) { return d.B + d.F; });
    put1({"26A", "26B"}, [](const L& d) { return d.C; }, [](const L& d) { return mx({d.B, d.F}); });
    put1({"26C", "B2", "B2A", "B6", "T34", "T55"},
         [](const L& d) { return d.C; },
         [](const L& d) { return d.D; });
    put1({"27"}, [](const L& d) { return d.O; }, [](const L& d) { return d.G + d.H; });
    put1({"3", "33", "37", "37A", "37B", "37C", "3A", "3B", "3C", "3F", "4A", "5", "7", "9", "S11", "5B", "6B", "6C", "T42", "T93"},
         [](const L& d) { return d.O; },
         [](const L& d) { return d.H; });
    put1({"32"}, [](const L& d) { return d.O; }, [](const L& d) { return d.D + d.H; });
    put1({"33A", "5A"}, [](const L& d) { return d.O; }, [](const L& d) { return d.J + d.H; });
    put1({"33B"}, [](const L& d) { return d.O; }, [](const L& d) { return d.F + d.J + d.H; });
    put1({"34"}, [](const L& d) { return d.C + d.K; }, [](const L& d) { return mx({d.J, d.H}); });
    // H and R lie in line and add up, while B competes with their sum: B = 300, H = 200 and R =
    // 150 give 350.
    put1({"35", "35A", "35B"},
         [](const L& d) { return d.O; },
         [](const L& d) { return mx({d.B, d.H + d.R}); });
    put1({"36"}, [](const L& d) { return d.B; }, [](const L& d) { return d.H; });
    // K is taken off the sum of B and D, the same expression that the end table uses as the main
    // length of this type.
    put1({"36A"}, [](const L& d) { return d.H; }, [](const L& d) { return d.B + d.D - d.K; });
    put1({"9B", "3E", "9M"}, [](const L& d) { return d.O; }, [](const L& d) { return d.A + d.H; });
    put1({"9E"}, [](const L& d) { return d.H; }, [](const L& d) { return d.A + d.G + d.O; });
    // The addition comes before the rounding: H = 200 and A = 100 give 200 + 70.72, so 271.
    put1({"9G"}, [](const L& d) { return d.O; }, [](const L& d) { return rnd(d.H + d.A / 1.414); });
    // Both A and G are reduced by 1.414 and added to O: O = 500 with A = G = 100 gives 641.44, so
    // 641.
    put1({"9H"},
         [](const L& d) { return d.H; },
         [](const L& d) { return rnd(d.O + (d.A + d.G) / 1.414); });
    put1({"9F"},
         [](const L& d) { return d.A + d.D + d.E + 2*d.O; },
         [](const L& d) { return d.B + d.H; });
    put1({"9FX"}, [](const L& d) { return d.K; }, [](const L& d) { return d.B + d.H; });
    put1({"4", "6", "3D"},
         [](const L& d) { return d.O; },
         [](const L& d) { return mx({d.A, d.G, d.H}); });
    // Here the longer of A and G is added to H instead of competing with it. With H = 200, A = 150
    // and G = 100 this rule gives 350, where the rule for type 4 gives 200.
    put1({"4B"}, [](const L& d) { return d.O; }, [](const L& d) { return d.H + mx({d.A, d.G}); });
    put1({"41", "42", "82", "T19", "S9C"},
         [](const L& d) { return d.D; },
         [](const L& d) { return mx({d.C, d.E}); });
    put1({"43", "T1", "T10", "T2", "T6", "T1A", "T1B"},
         [](const L& d) { return mx({d.B, d.D}); },
         [](const L& d) { return mx({d.C, d.E}); });
    put1({"45"}, [](const L& d) { return d.C; }, [](const L& d) { return mx({d.B, d.D + d.F}); });
    put1({"46"},
         [](const L& d) { return d.C; },
         [](const L& d) { return mx({d.B, d.D + d.F + d.K}); });
    put1({"47"}, [](const L& d) { return d.C + d.E; }, [](const L& d) { return mx({d.B, d.D}); });
    put1({"48", "P", "RL", "RT", "RR"},
         [](const L& d) { return d.C + d.K; },
         [](const L& d) { return mx({d.B, d.H}); });
    put1({"6A", "6F"},
         [](const L& d) { return d.O; },
         [](const L& d) { return d.G + mx({d.A, d.H}); });
    put1({"6D", "6E"},
         [](const L& d) { return d.O; },
         [](const L& d) { return mx({d.A, d.E, d.H}); });
    put1({"71"}, [](const L& d) { return d.C; }, [](const L& d) { return mx({d.B, d.K}); });
    put1({"72"}, [](const L& d) { return d.B + d.D; }, [](const L& d) { return d.C + d.E; });
    put1({"72A"},
         [](const L& d) { return d.B + d.D + d.K; },
         [](const L& d) { return d.C + d.E + d.H; });
    put1({"74A", "T51", "T63"},
         [](const L& d) { return d.H; },
         [](const L& d) { return d.E + d.K; });
    put1({"74C"},
         [](const L& d) { return d.G + d.K + d.R; },
         [](const L& d) { return mx({d.J, d.H}); });
    put1({"S9M"}, [](const L& d) { return d.H; }, [](const L& d) { return d.A + d.C + d.K; });
    put1({"S9P"}, [](const L& d) { return d.C + d.H; }, [](const L& d) { return d.D + d.G + d.R; });
    put1({"S9S"}, [](const L& d) { return d.C; }, [](const L& d) { return d.D + d.H; });
    put1({"S9Q", "T24"},
         [](const L& d) { return d.B; },
         [](const L& d) { return d.C + d.G + d.K; });
    put1({"S2D"},
         [](const L& d) { return d.A + d.C + d.K; },
         [](const L& d) { return mx({d.B, d.D}); });
    put1({"74D"},
         [](const L& d) { return d.A + d.G + d.K + d.R; },
         [](const L& d) { return mx({d.J, d.H}); });
    put1({"74E"}, [](const L& d) { return d.K + d.R; }, [](const L& d) { return mx({d.J, d.H}); });
    put1({"112", "T99", "SP", "SPS", "S9H"},
         [](const L& d) { return d.A; },
         [](const L& d) { return d.B; });
    put1({"7B", "7C", "7D", "7A"},
         [](const L& d) { return d.O; },
         [](const L& d) { return 2*d.H; });
    put1({"80"}, [](const L& d) { return d.H; }, [](const L& d) { return d.B + d.O; });
    put1({"80A"}, [](const L& d) { return d.B + d.O; }, [](const L& d) { return d.D + d.H; });
    // B widens both directions by the same amount: B = 100 adds 141.44, so O = 400 and H = 300
    // become 541 and 441.
    put1({"81"},
         [](const L& d) { return rnd(d.O + 2*d.B / 1.414); },
         [](const L& d) { return rnd(d.H + 2*d.B / 1.414); });
    put1({"TR1", "TR2"},
         [](const L& d) { return d.H; },
         [](const L& d) { return d.B + d.D + d.E + d.K; });
    put1({"RLY"},
         [](const L& d) { return d.B + d.D + d.K; },
         [](const L& d) { return mx({d.A, d.H}); });
    put1({"S2B"}, [](const L& d) { return d.C + d.G + d.K; }, [](const L& d) { return d.D + d.H; });
    put1({"S2C"}, [](const L& d) { return d.B + d.H; }, [](const L& d) { return d.D + d.J; });
    put1({"T5B", "T5A"}, [](const L& d) { return d.C; }, [](const L& d) { return d.B + d.E; });
    put1({"S4E"}, [](const L& d) { return d.B + d.D + d.F; }, [](const L& d) { return d.C + d.J; });
    put1({"S4D"},
         [](const L& d) { return d.C + d.E + d.G; },
         [](const L& d) { return mx({d.B, d.K}); });
    put1({"S1", "S2", "S2A", "S3", "S3B", "S4", "S6", "S9"},
         [](const L& d) { return d.C; },
         [](const L& d) { return mx({d.B, d.D}); });
    // The second extent depends on B alone: B = 150 gives 300 / 1.414 = 212.16, so 212.
    put1({"S19", "DTS"},
         [](const L& d) { return d.O; },
         [](const L& d) { return rnd(2*d.B / 1.414); });
    put1({"S20"}, [](const L& d) { return d.H; }, [](const L& d) { return d.A + d.G + d.K; });
    // R counts once across and twice along the other direction: B = 100, H = 200, R = 50 and K =
    // 300 give 350 and 400.
    put1({"S31"},
         [](const L& d) { return d.B + d.H + d.R; },
         [](const L& d) { return d.K + 2*d.R; });
    put1({"S4A"}, [](const L& d) { return d.C; }, [](const L& d) { return d.O; });
    put1({"S4B", "S4C"}, [](const L& d) { return d.B; }, [](const L& d) { return d.O; });
    put1({"B7", "B1", "T21", "T54", "T27"},
         [](const L& d) { return d.B; },
         [](const L& d) { return d.C; });
    put1({"B8", "B9", "B13", "B5", "B5A"},
         [](const L& d) { return d.B; },
         [](const L& d) { return d.D; });
    put1({"B10"}, [](const L& d) { return d.B; }, [](const L& d) { return d.K; });
    put1({"S5A"}, [](const L& d) { return d.D; }, [](const L& d) { return d.C + d.F; });
    put1({"S5", "S8", "S7B"},
         [](const L& d) { return d.C + d.G; },
         [](const L& d) { return mx({d.B, d.D}); });
    put1({"S7", "S7A"},
         [](const L& d) { return d.A + d.C + d.G; },
         [](const L& d) { return mx({d.B, d.D}); });
    put1({"S9A", "S9D"},
         [](const L& d) { return d.K; },
         [](const L& d) { return mx({d.B + d.H, d.D}); });
    put1({"S5B"},
         [](const L& d) { return d.C + d.F + d.K; },
         [](const L& d) { return mx({d.B, d.E + d.H}); });
    put1({"S5C"},
         [](const L& d) { return d.C + d.G + d.H; },
         [](const L& d) { return d.D + d.F + d.K; });
    put1({"S9N"},
         [](const L& d) { return d.D + d.F + d.K; },
         [](const L& d) { return mx({d.B + d.H, d.E}); });
    put1({"S9K"}, [](const L& d) { return d.A + d.C; }, [](const L& d) { return mx({d.B, d.H}); });
    put1({"S9F"},
         [](const L& d) { return d.A + d.G + d.K; },
         [](const L& d) { return mx({d.B + d.H, d.D}); });
    put1({"S9J"},
         [](const L& d) { return d.A + d.G + d.K; },
         [](const L& d) { return mx({d.D, d.H}); });
    put1({"SP1"}, [](const L& d) { return d.H; }, [](const L& d) { return mx({d.B, d.K}); });
    put1({"S33"}, [](const L& d) { return d.O; }, [](const L& d) { return d.K; });
    put1({"T11"},
         [](const L& d) { return mx({d.B, d.D + d.H}); },
         [](const L& d) { return mx({d.C, d.E}); });
    put1({"T12", "T13"}, [](const L& d) { return d.C; }, [](const L& d) { return d.H; });
    put1({"T18"}, [](const L& d) { return d.O; }, [](const L& d) { return d.B + d.K; });
    put1({"T20"}, [](const L& d) { return d.B; }, [](const L& d) { return d.F; });
    put1({"B3", "B11", "B16"}, [](const L& d) { return d.C; }, [](const L& d) { return d.G; });
    put1({"B4"}, [](const L& d) { return d.C; }, [](const L& d) { return d.F; });
    put1({"B12", "B19", "T7E"}, [](const L& d) { return d.B; }, [](const L& d) { return d.E; });
    put1({"B15"}, [](const L& d) { return d.J; }, [](const L& d) { return d.O; });
    put1({"B18"}, [](const L& d) { return d.H; }, [](const L& d) { return d.O + d.E - d.G; });
    put1({"T33", "T38", "H16"}, [](const L& d) { return d.D; }, [](const L& d) { return d.E; });
    put1({"S34"}, [](const L& d) { return d.O; }, [](const L& d) { return d.A + d.J + d.H; });
    put1({"S28", "S29", "T56", "T66", "T9B"},
         [](const L& d) { return d.B + d.K; },
         [](const L& d) { return d.J + d.H; });
    put1({"T39", "T40"}, [](const L& d) { return d.C; }, [](const L& d) { return d.D + d.K; });
    put1({"S22", "S30"}, [](const L& d) { return d.O; }, [](const L& d) { return d.D + d.K; });
    put1({"T23", "T25"},
         [](const L& d) { return d.B; },
         [](const L& d) { return rnd(d.C + d.K + d.G / 1.414); });
    // Both extents are O, so the envelope is O itself, converted when lengths are metric.
    put1({"T3", "T3A", "T3B", "T3G", "T3H", "T3F", "T3K", "T3L", "T3P"},
         [](const L& d) { return d.O; },
         [](const L& d) { return d.O; });
    put1({"T30"}, [](const L& d) { return d.D; }, [](const L& d) { return d.F; });
    put1({"T7D", "T47"}, [](const L& d) { return d.E; }, [](const L& d) { return d.F; });
    put1({"T7F", "12C"}, [](const L& d) { return d.H; }, [](const L& d) { return d.C + d.K; });
    put1({"S9T", "S9U"}, [](const L& d) { return d.H; }, [](const L& d) { return d.C + d.R; });
    put1({"S27"},
         [](const L& d) { return d.D; },
         [](const L& d) { return mx({d.C + d.H, d.E + d.J}); });
    put1({"T7", "T7B", "T8", "T7G"},
         [](const L& d) { return mx({d.B, d.H}); },
         [](const L& d) { return mx({d.C, d.E + d.K}); });
    put1({"T7A", "T7C"},
         [](const L& d) { return d.H; },
         [](const L& d) { return mx({d.C, d.E + d.K}); });
    put1({"B14"}, [](const L& d) { return d.C; }, [](const L& d) { return mx({d.B, d.E}); });
    put1({"B17"}, [](const L& d) { return d.G; }, [](const L& d) { return d.F + 2*d.K; });
    put1({"T88", "T87", "T89", "T92"},
         [](const L& d) { return mx({d.B, d.E}); },
         [](const L& d) { return mx({d.C, d.G}); });
    put1({"T91"},
         [](const L& d) { return d.C + d.G; },
         [](const L& d) { return mx({d.B, d.E + d.J + d.H}); });
    put1({"W"}, [](const L& d) { return d.B; }, [](const L& d) { return rnd(d.C / 1.414); });
    put1({"82A"},
         [](const L& d) { return d.D; },
         [](const L& d) { return mx({d.B + d.C, d.E + d.F}); });
    put1({"83"},
         [](const L& d) { return d.B + d.H + d.K; },
         [](const L& d) { return mx({d.A, d.C + d.D}); });
    put1({"84"},
         [](const L& d) { return d.B + d.E + d.K; },
         [](const L& d) { return mx({d.D, d.H}); });
    put1({"20A", "12B"}, [](const L& d) { return d.C; }, [](const L& d) { return d.B + d.D; });
    put1({"46B", "46C"},
         [](const L& d) { return d.B; },
         [](const L& d) { return mx({d.A, d.C + d.E + d.O}); });
    put1({"48A"},
         [](const L& d) { return d.K + d.R; },
         [](const L& d) { return mx({d.A + d.H, d.F + d.J}); });
    put1({"48B"}, [](const L& d) { return d.K + d.R; }, [](const L& d) { return mx({d.A, d.D}); });
    put1({"48C"}, [](const L& d) { return d.C + d.K; }, [](const L& d) { return d.D + d.J; });
    put1({"S9E"}, [](const L& d) { return d.O; }, [](const L& d) { return mx({d.B, d.J}); });
    put1({"S9B", "S9G"},
         [](const L& d) { return d.D + d.K; },
         [](const L& d) { return mx({d.B + d.H, d.E}); });
    put1({"S9R"},
         [](const L& d) { return d.A + d.C + d.E; },
         [](const L& d) { return mx({d.B, d.D}); });
    put1({"T35"}, [](const L& d) { return d.B; }, [](const L& d) { return d.C + d.K; });
    put1({"T36"}, [](const L& d) { return d.E; }, [](const L& d) { return d.B + d.R; });
    put1({"T59", "T60"}, [](const L& d) { return 2*d.R; }, [](const L& d) { return d.B + d.R; });
    put1({"72B"},
         [](const L& d) { return d.B + d.D; },
         [](const L& d) { return mx({d.A, d.C + d.E}); });
    put1({"72C"},
         [](const L& d) { return d.B + d.D + d.F; },
         [](const L& d) { return mx({d.A, d.C + d.E}); });
    put1({"45A"},
         [](const L& d) { return d.D; },
         [](const L& d) { return mx({d.A + d.C, d.E + d.G}); });
    put1({"H12"}, [](const L& d) { return d.D; }, [](const L& d) { return d.C + d.K; });
    put1({"H13", "H14", "H15"},
         [](const L& d) { return d.C + d.K; },
         [](const L& d) { return d.D + d.H; });
    put1({"S24", "S25"}, [](const L& d) { return d.O; }, [](const L& d) { return d.H + d.R; });
    put1({"S26"}, [](const L& d) { return d.E; }, [](const L& d) { return d.B + d.J + d.K; });
    put1({"T43"}, [](const L& d) { return d.E; }, [](const L& d) { return d.H + d.R; });
    put1({"T53"}, [](const L& d) { return d.O; }, [](const L& d) { return d.E + d.H + d.R; });
    put1({"T45"}, [](const L& d) { return d.B; }, [](const L& d) { return d.H + d.R; });
    // The second extent is the same sum, O + 2J + 2K, that the end table uses as the main length
    // of this type.
    put1({"T44"},
         [](const L& d) { return d.H + d.R; },
         [](const L& d) { return d.O + 2*d.J + 2*d.K; });
    put1({"T46"}, [](const L& d) { return d.O; }, [](const L& d) { return d.J + d.H + d.R; });
    put1({"T52"}, [](const L& d) { return d.D; }, [](const L& d) { return d.C + d.J + d.H; });
    put1({"T50"}, [](const L& d) { return d.O; }, [](const L& d) { return 2*d.J + d.H + d.R; });
    put1({"S23"}, [](const L& d) { return d.D; }, [](const L& d) { return d.A + d.C + d.K; });
    put1({"S32"}, [](const L& d) { return d.E; }, [](const L& d) { return d.B + d.D + d.K; });
    put1({"T57", "T67"},
         [](const L& d) { return d.B + d.K; },
         [](const L& d) { return d.J + 2*d.H; });
    put1({"T61"}, [](const L& d) { return d.K; }, [](const L& d) { return d.J + 2*d.H; });
    put1({"T62"},
         [](const L& d) { return d.A + d.O + d.H + d.R; },
         [](const L& d) { return d.E + d.J + d.K; });
    put1({"T58"},
         [](const L& d) { return d.D + d.K + d.R; },
         [](const L& d) { return d.E + d.J + d.H; });
    put1({"36B"}, [](const L& d) { return d.G; }, [](const L& d) { return d.B + d.D + d.F - d.K; });
    // From here on the types are tilted. The pair is built like the one for type 1, but the
    // smaller extent is reduced afterwards, so equal dimensions can give a smaller envelope than
    // type 1 does.
    put2({"2", "2A", "2B", "1A", "1B", "A", "AA", "AP", "M", "T17", "T9", "T9A"},
         [](const L& d) { return d.B; },
         [](const L& d) { return mx({d.A, d.G}); });
    put2({"10A"}, [](const L& d) { return d.O; }, [](const L& d) { return d.R + mx({d.A, d.C}); });
    put2({"10B"}, [](const L& d) { return d.O; }, [](const L& d) { return d.R + mx({d.B, d.D}); });
    put2({"11"}, [](const L& d) { return d.O; }, [](const L& d) { return d.B + d.R; });
    // Each side is a sum of its own, and the longer side counts: A = 100, H = 200, E = 150 and K =
    // 180 compare 300 with 330 and give 330.
    put2({"14"},
         [](const L& d) { return d.O; },
         [](const L& d) { return mx({d.A + d.H, d.E + d.K}); });
    put2({"14X"},
         [](const L& d) { return d.O; },
         [](const L& d) { return mx({d.B + d.H, d.F + d.K}); });
    put2({"17", "S10"}, [](const L& d) { return d.C; }, [](const L& d) { return mx({d.B, d.D}); });
    put2({"18"}, [](const L& d) { return d.B; }, [](const L& d) { return d.C + d.H; });
    put2({"20"}, [](const L& d) { return d.C; }, [](const L& d) { return d.B + d.D; });
    put2({"8"}, [](const L& d) { return d.B; }, [](const L& d) { return d.A + d.G; });
    return m;
  }();
  return table;
}

// The rules whose roots apply only under a guard; true when the type is one of them.
bool specialextents(const std::string& type, const L& d, std::int32_t& e1, std::int32_t& e2) {
  // bentbarenvelope comes here only after the table lookup has failed, so a type that is also put
  // in the table would no longer reach its branch. Each branch returns true even when its extents
  // end up 0.
  if (type == "13" || type == "13A") {
    assignextent(e1, d.O);
    assignextent(e2, d.R);
    // The guard keeps the value under the root positive; without it the extent stays at R. B =
    // 500, K = 300 and R = 100 give 100 + 400 = 500.
    if (d.K > 0 && d.B > d.K) assignextent(e2, rnd(d.R + std::sqrt(d.B * d.B - d.K * d.K)));
    return true;
  }
  if (type == "44") {
    assignextent(e1, d.H);
    double second = d.B;
    // The sum is gathered in a double and stored once, after D / 1.414 has been added. B = 100, C
    // = 500, H = 300 and D = 141 give 500 + 99.72, so 600. If H is 0 or C is not longer than H,
    // the sloped part adds nothing.
    if (d.H > 0 && d.C > d.H) second = rnd(second + std::sqrt(d.C * d.C - d.H * d.H));
    assignextent(e2, rnd(second + d.D / 1.414));
    return true;
  }
  if (type == "74" || type == "74B") {
    assignextent(e1, d.H);
    assignextent(e2, d.B + d.E);
    // Two equal slopes, each with the projection of C against the height H. B = E = 100, C = 500
    // and H = 300 give 200 + 2 * 400 = 1000. When the guard fails, the plain sum B + E stored
    // above remains.
    if (d.H > 0 && d.C > d.H) assignextent(e2, rnd(d.B + d.E + 2 * std::sqrt(d.C * d.C - d.H * d.H)));
    return true;
  }
  if (type == "T22") {
    assignextent(e1, rnd(d.C + 2 * d.K + (d.A + d.G) / 1.414));
    // Cleared here so that the result does not depend on what the caller passed in. If the guard
    // below fails, the extent stays 0 and bentbarenvelope uses the first extent for both.
    e2 = 0;
    if (d.K > 0 && d.B > d.K) assignextent(e2, rnd(std::sqrt(d.B * d.B - d.K * d.K)));
    return true;
  }
  // Each end is worked out by itself, and the larger one counts. When a guard fails, that end
  // contributes 0, leaving out its H or K as well. A = 500, R = 300 and H = 50 give 450; G = 130,
  // J = 50 and K = 400 give 520, so the second extent is 520.
  if (type == "4C") {
    double first = 0, second = 0;
    if (d.R > 0 && d.A > d.R) first = rnd(d.H + std::sqrt(d.A * d.A - d.R * d.R));
    if (d.J > 0 && d.G > d.J) second = rnd(d.K + std::sqrt(d.G * d.G - d.J * d.J));
    assignextent(e2, std::max(first, second));
    assignextent(e1, d.O);
    return true;
  }
  // Tells the caller that the type has no rule at all, which makes the envelope 0.
  return false;
}

// Brings an extent to the unit in which tiltedextents compares with the height limit; lengths that
// are not metric pass through unchanged.
std::int32_t inquarterinches(std::int32_t length) {
  return settings::gs.ismetriclengths ? core::mmtoquarterinches(length) : length;
}

}  // namespace

// Takes the extents in the line's own unit and changes only the smaller one, in place. The
// quarter-inch copies serve the comparisons and the angle, while the reduction is applied to the
// original value, so the unit of the result does not change. Passing values already converted
// would convert metric extents twice: 1000 mm is about 157 quarter-inches, and a second pass would
// make that about 25.
void tiltedextents(std::int32_t& extent1, std::int32_t& extent2) {
  const std::int32_t q1 = inquarterinches(extent1);
  const std::int32_t q2 = inquarterinches(extent2);
  // Equal extents reduce the first one.
  const bool reducefirst = q1 <= q2;
  std::int32_t& reduced = reducefirst ? extent1 : extent2;
  const double larger = reducefirst ? q2 : q1;
  const double limit = settings::gs.archeightlimit;
  // The reduction used unless the larger extent is over the limit and yields an angle of at most
  // 45 degrees.
  double value = reduced / 1.414;
  if (larger > limit) {
    // The angle at which a length of the larger extent reaches exactly the limit in height.
    // Because larger is above the limit, the ratio stays below 1 for a limit of 0 or more, and
    // there is no division by zero.
    const double angle = arcsinratio(limit / larger);
    // The longer the bar, the flatter the angle and the smaller the reduction. With a limit of 240
    // and a larger extent of 480 the angle is 30 degrees, so a smaller extent of 200 becomes 173
    // instead of 141. With a larger extent of 300 the ratio is 0.8, the angle is about 53 degrees,
    // and the division by 1.414 stands.
    if (angle <= core::pi / 4) value = reduced * std::cos(angle);
  }
  assignextent(reduced, rnd(value));
}

// Returns 0 both for a line without a bend type and for a type that has no rule, so a caller
// cannot tell these cases from a bar whose extents are all 0.
std::int32_t bentbarenvelope(const store::barline& line) {
  if (!linehasbendtype(line)) return 0;
  const std::string type = core::ucase(core::trimvariant(line.typ));
  const L d(line.dim);
  std::int32_t e1 = 0, e2 = 0;
  const auto& rules = enveloperules();
  // The table is asked first, and the guarded rules only when it has no entry. The type has been
  // upper-cased and trimmed to match the keys of both.
  if (auto it = rules.find(type); it != rules.end()) {
    assignextent(e1, it->second.extent1(d));
    assignextent(e2, it->second.extent2(d));
    // Has to run before the conversion below, because tiltedextents expects the line's own unit
    // and converts for itself.
    if (it->second.tilted) tiltedextents(e1, e2);
  } else if (!specialextents(type, d, e1, e2)) {
    return 0;
  }
  if (settings::gs.ismetriclengths) {
    e1 = core::mmtoquarterinches(e1);
    e2 = core::mmtoquarterinches(e2);
  }
  // An extent of 0 counts as unknown and takes the value of the other one; otherwise the minimum
  // would be 0. Extents of 0 and 80 give 80, and two zeros stay 0. The test follows the
  // conversion, so an extent that becomes 0 there is treated in the same way.
  if (e1 == 0) e1 = e2;
  if (e2 == 0) e2 = e1;
  return std::min(e1, e2);
}

// The result is in radians, from 0 up to but not including pi. Ratios of 1 or more, such as
// 1.0000001 from rounding, give 0; this also keeps the root below from being 0 or undefined.
double arccosratio(double ratio) {
  if (ratio >= 1) return 0;
  if (ratio <= -1) throw std::domain_error("arccosratio: ratio of -1 or less");
  // Builds the arc cosine from the arc tangent, shifted by 2 * atan(1), which is pi / 2. A ratio
  // of 0.5 gives -0.5236 + 1.5708 = 1.0472, or 60 degrees.
  return std::atan(-ratio / std::sqrt(1 - ratio * ratio)) + 2 * std::atan(1.0);
}

// Ratios of 1 or more are held at pi / 2, while -1 or less throws, so the two ends of the range
// behave differently. In between, 0.5 gives 0.5236, or 30 degrees.
double arcsinratio(double ratio) {
  if (ratio >= 1) return 2 * std::atan(1.0);
  if (ratio <= -1) throw std::domain_error("arcsinratio: ratio of -1 or less");
  return std::atan(ratio / std::sqrt(1 - ratio * ratio));
}

// The order of the two points does not matter, since the differences are squared: (0, 0) and (3,
// 4) give 5 either way.
double distance2d(double x1, double y1, double x2, double y2) {
  return std::pow((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1), 0.5);
}

// Adds the square of the z difference under the same root, so points of equal z give the
// distance2d result; (0, 0, 0) and (1, 2, 2) give 3.
double distance3d(double x1, double y1, double z1, double x2, double y2, double z2) {
  return std::pow((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1), 0.5);
}

}  // namespace bending
