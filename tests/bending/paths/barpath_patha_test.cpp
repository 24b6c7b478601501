// Drawing paths of the many-leg, inclined-leg and S-series bend types.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "barpathfixture.h"
#include "bending/paths/barpath.h"
#include "bending/types/bendtypes.h"
#include "bending/types/state.h"
#include "core/basic.h"
#include "units/bendseqfields.h"
#include "data/settingsstate.h"

namespace {

using namespace barpathtesting;

using dimlist = std::map<std::string, std::string>;

// Every leg letter with a length of its own, no offsets: a leg of each length shows in the codes.
dimlist legs(const dimlist& overrides = {}) {
  dimlist d = {{"A", ft(1)}, {"B", ft(2)}, {"C", ft(3)}, {"D", ft(4)},
               {"E", ft(5)}, {"F", ft(6)}, {"G", ft(7)}};
  for (const auto& [letter, text] : overrides) d[letter] = text;
  return d;
}

// The path written out by hand in short form: "A0902 B0141 G" is the item of A with a bend of
// 90 degrees in sense 2, that of B with 14 degrees in sense 1 and the last item G. The length
// codes are the dimension texts' characters 3 to 7 ("00000" for a letter without a text).
std::string expectedpath(const std::string& items, const dimlist& dims) {
  if (items.empty()) return "";
  std::istringstream in(items);
  std::string item, path;
  while (in >> item) {
    const std::string letter = item.substr(0, 1);
    const auto it = dims.find(letter);
    path += letter + (it == dims.end() || it->second.empty() ? "00000" : it->second.substr(2, 5));
    path += item.size() == 1 ? "0000@" : item.substr(1, 4) + "@";
  }
  return path + "<XXXX";
}

class pathruletest : public barpathfixture {
 protected:
  void casesettings() override { core::savedimperiallengths = core::flagtrue; }
  static std::string path(const std::string& type, const dimlist& dims) {
    bending::pathfields f = fieldarray(type, dims);
    const bending::pathfields before = f;
    std::string result = drawpath(f);
    // These rules only read the dimensions.
    EXPECT_EQ(f, before) << type;
    return result;
  }

  struct row {
    const char* type;
    dimlist dims;
    const char* items;  // expectedpath form; "" for no path
  };
  static void check(const std::vector<row>& rows) {
    for (const auto& r : rows)
      EXPECT_EQ(path(r.type, r.dims), expectedpath(r.items, r.dims)) << r.type << ": " << r.items;
  }
};

TEST_F(pathruletest, expectedformmatchesawrittenpath) {
  EXPECT_EQ(expectedpath("A0902 B0141 G", legs()), "A010000902@B020000141@G070000000@<XXXX");
}

// --- zig-zag, polygon, closed and sloped multi-leg types ---

TEST_F(pathruletest, zigzagtypes) {
  // C of 10 feet on H of 5 feet is a slope of 30 degrees; on K it gives b = 60.
  const dimlist h = legs({{"C", ft(10)}, {"H", ft(5)}});
  const dimlist k = legs({{"C", ft(10)}, {"K", ft(5)}});
  check({
      {"T3K", h, "A0301 B0601 C0601 B0301 C0301 B0601 C0601 B0301 C0301 G"},
      {"T3L", k, "A0601 B0601 C0301 D0301 C0601 B0601 C0301 D0301 C0601 G"},
      {"T3P", k, "A1351 B0601 C0301 D0301 C0601 B0601 C0301 D0301 C1351 G"},
      // Without the offset the slope is 0 and b a right angle.
      {"T3L", legs(), "A0901 B0901 C0001 D0001 C0901 B0901 C0001 D0001 C0901 G"},
  });
}

TEST_F(pathruletest, polygontypes) {
  check({
      {"T3C", legs(), "A0721 C0721 C0721 C0721 C0721 C0721 G"},
      {"T3D", legs(), "A0601 C0601 C0601 C0601 C0601 C0601 C0601 G"},
      // Seven sides: the inner 128.57 degrees is cut to 128 before the turn is taken.
      {"T3E", legs(), "A0521 C0521 C0521 C0521 C0521 C0521 C0521 C0521 G"},
      {"T3F", legs(), "A0451 C0451 C0451 C0451 C0451 C0451 C0451 C0451 C0451 G"},
      {"T3J", legs(), "A1351 C0451 C0451 C0451 C0451 C0451 C0451 C0451 C1351 G"},
  });
}

TEST_F(pathruletest, hexagonrunswithaslope) {
  const dimlist h = legs({{"C", ft(10)}, {"H", ft(5)}});
  check({
      {"T3M", h, "A0301 C1201 C0301 B0301 C1201 C0301 B0301 G"},
      // One bend fewer, the other sense throughout.
      {"T3N", h, "A0302 C1202 C0302 D0302 C1202 C0302 G"},
      // No slope: the middle bends are straight returns.
      {"T3M", legs(), "A0001 C1801 C0001 B0001 C1801 C0001 B0001 G"},
  });
}

TEST_F(pathruletest, closedtypesdrawaattwoends) {
  const dimlist h = legs({{"D", ft(10)}, {"H", ft(5)}});
  check({
      {"T88", h, "A1351 B0901 C0301 D0601 E0601 F0301 G1351 A"},
      {"T87", h, "A0901 B0901 C0301 D0601 E0601 F0301 G0901 A"},
  });
  // Both A items carry the length of A.
  EXPECT_EQ(path("T88", h).substr(0, 6), "A01000");
  EXPECT_EQ(path("T88", h).substr(77, 6), "A01000");
}

TEST_F(pathruletest, slopedsixbendtypes) {
  // c = 14 (C 10 feet on H 2 feet 6), k = 30 (E 4 feet on K 2 feet).
  const dimlist d = legs({{"C", ft(10)}, {"H", ft(2, 6)}, {"E", ft(4)}, {"K", ft(2)}});
  check({
      // 3, 4 and 4B use c for both pairs while C has a length.
      {"3", d, "A1802 B0142 C0141 D0141 E0142 F1802 G"},
      {"4", d, "A0902 B0142 C0141 D0141 E0142 F0902 G"},
      {"4B", d, "A0901 B0142 C0141 D0141 E0142 F0901 G"},
      {"22", d, "A1802 B0142 C0141 D0301 E0302 F1802 G"},
      {"22A", d, "A1801 B0142 C0141 D0301 E0302 F1801 G"},
      {"23", d, "A0902 B0142 C0141 D0301 E0302 F0902 G"},
      {"23A", d, "A0901 B0142 C0141 D0301 E0302 F0901 G"},
  });
}

TEST_F(pathruletest, slopedtypewithoutcusestheslopeofe) {
  // C blank, E 4 feet on H 2 feet: the first pair is straight, the second 30 degrees, and the
  // empty C item stays inside the path.
  const dimlist d = legs({{"C", ""}, {"E", ft(4)}, {"H", ft(2)}});
  check({
      {"3", d, "A1802 B0002 C0001 D0301 E0302 F1802 G"},
      {"4B", d, "A0901 B0002 C0001 D0301 E0302 F0901 G"},
  });
  // Without E either, nothing is sloped.
  check({{"4", legs({{"C", ""}, {"E", ""}, {"H", ft(2)}}), "A0902 B0002 C0001 D0001 E0002 F0902 G"}});
}

TEST_F(pathruletest, type4cslopesitsends) {
  // A 2 feet on R 1 foot 4 is 42 degrees, so 48 at the start; G 7 feet on J 3 feet 6 is 30, so 60.
  const dimlist d = legs({{"A", ft(2)}, {"R", ft(1, 4)}, {"G", ft(7)}, {"J", ft(3, 6)},
                          {"C", ft(10)}, {"H", ft(2, 6)}, {"E", ft(4)}, {"K", ft(2)}});
  check({{"4C", d, "A0481 B0142 C0141 D0301 E0302 F0601 G"}});
}

// --- inclined-leg types ---

TEST_F(pathruletest, oneslopedlegtypes) {
  // C of 480 quarter-inches on H of 120: 14 degrees.
  const dimlist d = legs({{"C", ft(10)}, {"H", ft(2, 6)}});
  check({
      {"6", d, "A0902 B0142 C0141 D0901 G"},
      {"33", d, "A0902 B0142 C0141 D0901 G"},
      {"5", d, "A1802 B0142 C0141 D1801 G"},
      {"5A", d, "A1802 B0142 C0141 D1802 G"},
      {"6A", d, "A0902 B0142 C0141 D0902 G"},
      {"27", d, "A0902 B0142 C0141 D0902 G"},
      {"6F", d, "A0902 B0141 C0142 D0901 G"},
      {"6D", d, "A0902 B0142 C0141 D0901 E0902 F"},
      {"6E", d, "A0902 B0142 C0141 D0902 E0901 F"},
      // No offset: the slope is 0.
      {"5", legs(), "A1802 B0002 C0001 D1801 G"},
  });
}

TEST_F(pathruletest, twoslopedlegtypes) {
  // C on H is 14 degrees; E 4 feet on J 2 feet is 30; E on H (2 feet 6) is 39.
  const dimlist d = legs({{"C", ft(10)}, {"H", ft(2, 6)}, {"E", ft(4)}, {"J", ft(2)}});
  check({
      {"33A", d, "B0142 C0141 D0302 E0301 F"},
      {"33B", d, "B0142 C0141 D0302 E0602 F"},
      {"7", d, "A1802 C0141 D0141 E1802 G"},
      {"7A", d, "A1802 C0141 D0142 E1801 G"},
      {"7B", d, "A1801 C0141 D0141 E1801 G"},
      {"7C", d, "A1351 C0141 D0391 E1351 G"},
  });
  // 7D: C on H of 40 degrees makes both ends 140; E 8 feet on H is 54.
  check({{"7D", legs({{"C", ft(10)}, {"H", ft(6, 5, 1)}, {"E", ft(8)}}), "A1401 C0401 D0541 E1401 G"}});
}

TEST_F(pathruletest, slopedfourthlegtypes) {
  // D 4 feet on H 2 feet 6: 39 degrees.
  const dimlist d = legs({{"H", ft(2, 6)}});
  check({
      {"12", d, "A1802 B0902 C0392 D0391 E"},
      {"16", d, "A0902 B0902 C0392 D0001 E"},
      {"12A", d, "A1802 B0902 C1412 D0001 E"},
  });
}

TEST_F(pathruletest, type34andtype36) {
  // B 4 feet on H 2 feet 6 is 39; D 4 feet on J 2 feet is 30, so 150.
  check({{"34", legs({{"B", ft(4)}, {"H", ft(2, 6)}, {"J", ft(2)}}), "B0391 C1501 D"}});
  // A 4 feet on H is 39; C 3 feet on H is 56, so 124.
  const dimlist d = legs({{"A", ft(4)}, {"H", ft(2, 6)}});
  check({{"36", d, "A1801 B1241 C"}});
  settings::gs.parmsline289 = -1;
  check({{"36", d, "A0391 B1241 C"}});
}

TEST_F(pathruletest, type71closesatriangle) {
  // D 100, K 400 and E 500 quarter-inches: the rise of 300 on E is the angle whose cosine is 0.6.
  const dimlist d = legs({{"D", ft(2, 1)}, {"K", ft(8, 4)}, {"E", ft(10, 5)}});
  check({
      {"71", d, "B0902 C0902 D0532 E0372 F"},
      // E equal to the rise: the leg stands square.
      {"71", legs({{"D", ft(2, 1)}, {"K", ft(8, 4)}, {"E", ft(6, 3)}}), "B0902 C0902 D0002 E0902 F"},
      // No E: square bends only, and the empty E item stays inside.
      {"71", legs({{"E", ""}, {"K", ft(8)}}), "B0902 C0902 D0002 E0002 F"},
      // E with no rise, or shorter than the rise, closes no triangle.
      {"71", legs({{"D", ft(2, 1)}, {"K", ft(2, 1)}}), ""},
      {"71", legs({{"D", ft(2, 1)}, {"K", ft(8, 4)}, {"E", ft(5)}}), ""},
      // Rise 469 on E 1405: times 180, then divided by pi in single precision, is 70.5 to the
      // even 70; the single-precision degree factor would give 70.5000076 and 71.
      {"71", legs({{"D", q(100)}, {"K", q(569)}, {"E", q(1405)}}), "B0902 C0902 D0702 E0202 F"},
  });
}

TEST_F(pathruletest, types35withthelastlegj) {
  // a: D 10 feet on H 5 feet is 30. b: E on R, 14 (8 feet on 2), 30 (4 on 2) or 39 (4 on 2 6).
  const dimlist base = legs({{"D", ft(10)}, {"H", ft(5)}, {"J", ft(1, 6)}});
  auto with = [&](const std::string& e, const std::string& r) {
    dimlist d = base;
    d["E"] = e;
    d["R"] = r;
    return d;
  };
  const dimlist b14 = with(ft(8), ft(2)), b30 = with(ft(4), ft(2)), b39 = with(ft(4), ft(2, 6));
  check({
      {"35", b14, "A0902 B0902 C0302 D0161 E0141 J"},
      {"35", b30, "A0902 B0902 C0302 D0001 E0301 J"},
      {"35", b39, ""},
      // 35A bends the other way by the difference when E is the steeper.
      {"35A", b39, "A0902 B0902 C0302 D0092 E0391 J"},
      {"35A", b30, "A0902 B0902 C0302 D0002 E0301 J"},
      {"35A", b14, ""},
      {"35B", b14, "A0902 B0902 C0302 D0161 E0762 J"},
      {"35B", b39, ""},
  });
}

TEST_F(pathruletest, type35awithoutegivesawholepath) {
  // D's slope and no E: the bend after D is written as no bend, the item full width.
  const dimlist d = legs({{"D", ft(10)}, {"H", ft(5)}, {"E", ""}, {"R", ft(2)}, {"J", ft(1, 6)}});
  const std::string p = path("35A", d);
  EXPECT_EQ(p, expectedpath("A0902 B0902 C0302 D0001 E0001 J", d));
  EXPECT_EQ(p.size(), 6 * 11 + 5);
}

TEST_F(pathruletest, types35withthealternativeletters) {
  settings::gs.parmsline289 = -1;
  // a: D 10 feet on J 5 feet is 30; E on R as above. No J leg, and the difference may go
  // negative, which is drawn as no bend rather than refused.
  const dimlist base = legs({{"D", ft(10)}, {"J", ft(5)}, {"H", ft(9)}});
  auto with = [&](const std::string& e, const std::string& r) {
    dimlist d = base;
    d["E"] = e;
    d["R"] = r;
    return d;
  };
  for (const char* type : {"35", "35A", "35B"}) {
    check({
        {type, with(ft(8), ft(2)), "A0902 B0902 C0302 D0161 E"},
        {type, with(ft(4), ft(2, 6)), "A0902 B0902 C0302 D0001 E"},
    });
  }
}

// --- S1 to S9, S23, T19, T34 and T55 ---

TEST_F(pathruletest, stirruptypes) {
  const dimlist d = legs();
  check({
      {"S1", d, "A1352 B0901 C0901 D1352 G"},
      {"S2", d, "A1351 B0901 C0901 D1352 G"},
      {"S2A", d, "A1351 B0901 C0901 D0902 G"},
      {"S3", d, "A1351 B0901 C0901 D1351 G"},
      {"S4", d, "A0902 B0901 C0901 D0902 G"},
      {"S5", d, "A0901 B0901 C0901 D0902 G"},
      {"S6", d, "A0901 B0901 C0901 D0901 G"},
      {"S7", d, "A1802 B0901 C0901 D1802 G"},
      {"S7A", d, "A1802 B0901 C0901 D0902 G"},
      {"S7B", d, "A1802 B0901 C0901 D0901 G"},
      {"S8", d, "A1801 B0901 C0901 D1802 G"},
      {"S9", d, "A1801 B0901 C0901 D1801 G"},
      {"S4D", legs({{"K", ft(8)}}), "B0902 C0902 D0901 E0901 F0902 G0902 K"},
      {"T19", d, "A1801 B0901 C0901 D0901 E0901 F1351 G"},
  });
  EXPECT_EQ(path("S4", d), "A010000902@B020000901@C030000901@D040000902@G070000000@<XXXX");
}

TEST_F(pathruletest, eightlegtypeswithj) {
  const dimlist d = legs({{"J", ft(8)}});
  check({
      {"T34", d, "A0902 B0902 C0902 D0902 E0902 F0901 J0902 G"},
      {"T55", d, "A1351 B0901 C0901 D0901 E0901 F0902 J1351 G"},
  });
}

TEST_F(pathruletest, slopedstirrupends) {
  // A 2 feet on K 1 foot is 30; G of 1000 quarter-inches on R of 500 is 30.
  const dimlist d = legs({{"A", ft(2)}, {"K", ft(1)}, {"G", ft(20, 10)}, {"R", ft(10, 5)}});
  check({
      {"S3B", d, "A1501 B0901 C0901 D1501 G"},
      {"S2B", d, "A0302 B0901 C0901 D0902 G"},
      {"S2C", d, "A0302 B0901 C0901 D1502 G"},
      // Without K the slope is 0: S3B returns at both ends.
      {"S3B", legs(), "A1801 B0901 C0901 D1801 G"},
  });
}

TEST_F(pathruletest, typeS23isasymmetricwalk) {
  // B 2 feet on H 1 foot: 30 degrees at both ends.
  check({
      {"S23", legs({{"H", ft(1)}}), "A0301 B0302 C0902 D0902 C0302 B0301 A"},
      {"S23", legs(), "A0001 B0002 C0902 D0902 C0002 B0001 A"},
  });
}

// --- what the three families register ---

TEST_F(pathruletest, familiesnameeachtypeonceandclashwithnoearlierone) {
  bending::pathregistry earlier;
  bending::addstraightandtwobendpathrules(earlier);
  bending::pathregistry r = earlier;
  bending::addmultilegpathrules(r);
  bending::addinclinedlegpathrules(r);
  bending::addstypespathrules(r);
  // 20 many-leg, 25 inclined-leg and 20 S-series types, none of them named twice.
  EXPECT_EQ(r.size(), earlier.size() + 65u);
}

}  // namespace
