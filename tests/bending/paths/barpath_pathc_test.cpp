// Drawing paths of the T-series, numbered, S-series, B-series and sloped-leg bend types.
#include <gtest/gtest.h>

#include "barpathfixture.h"
#include "bending/paths/barpath.h"
#include "bending/types/bendtypes.h"
#include "bending/types/state.h"
#include "core/basic.h"
#include "units/bendseqfields.h"
#include "data/settingsstate.h"

namespace {

using namespace barpathtesting;

class pathctest : public barpathfixture {
 protected:
  void casesettings() override {
    // Millimetre texts keep the lengths of the cases plain numbers.
    core::savedimperiallengths = core::flagfalse;
    settings::gs.parmsline328 = -1;
  }
  // The path of the type with the legs A to G at 100 (2 feet 1 inch in feet-inch texts) and the
  // changes given as "H=50 K=100" ("K=" leaves K blank).
  static std::string path(const std::string& type, const std::string& changes) {
    bending::pathfields f = fieldarray(type, dims{});
    for (const char* leg : {"A", "B", "C", "D", "E", "F", "G"})
      dimfield(f, leg) = core::savedimperiallengths ? "0002010" : "100";
    setdims(f, changes);
    return drawpath(f);
  }

  // The items of a path as letter, bend angle and direction ("A135/1 B090/2 G"; the closing
  // item by its letter alone); anything but whole items and the end mark is shown as it came.
  static std::string bends(const std::string& p) {
    if (p.empty()) return "";
    const std::size_t body = p.size() - 5;
    if (p.size() < 5 || p.substr(body) != "<XXXX" || body % 11 != 0) return "malformed " + p;
    std::string out;
    for (std::size_t at = 0; at < body; at += 11) {
      if (p[at + 10] != '@') return "malformed " + p;
      if (!out.empty()) out += ' ';
      out += p[at];
      const std::string angle = p.substr(at + 6, 3), direction = p.substr(at + 9, 1);
      if (at + 11 < body || angle != "000" || direction != "0") out += angle + "/" + direction;
    }
    return out;
  }

  struct row {
    const char* type;
    const char* changes;
    bool alternative;  // the shop's alternative letters (parmsline289)
    const char* expected;
  };
  void check(const std::vector<row>& rows) {
    for (const auto& r : rows) {
      settings::gs.parmsline289 = r.alternative ? -1 : 0;
      EXPECT_EQ(bends(path(r.type, r.changes)), r.expected) << r.type << " " << r.changes;
    }
  }
};

TEST_F(pathctest, ttypes) {
  check({
      {"T1", "", false, "A135/1 B090/1 C090/1 D090/1 E135/1 G"},
      {"T10", "", false, "A090/1 B090/1 C090/1 D090/1 E090/1 G"},
      {"T6", "", false, "A090/1 B090/1 C090/1 D090/1 E135/1 G"},
      {"T7", "H=50", false, "A090/1 B090/1 C150/1 D030/1 E090/1 G"},
      {"T7B", "H=50", false, "A135/1 B090/1 C150/1 D030/1 E135/1 G"},
      {"T8", "H=50", false, "A090/1 B090/1 C150/1 D030/1 E135/1 G"},
      {"21", "H=50", false, "A180/1 B090/1 C150/1 D"},
      {"T11", "H=50", true, "A090/1 B060/1 C030/1 D090/1 E090/1 F090/1 G"},
      {"T11", "H=50", false, "A090/1 B090/1 C090/1 D060/1 E030/1 F090/1 G"},
      {"T30", "", false, "A090/1 B090/1 C090/1 D090/1 E090/1 F090/1 G"},
      // Twice the angle whose tangent is H / K: 53 degrees.
      {"T4", "H=50 K=100", false, "A127/2 B053/2 C127/2 D053/2 E127/2 G"},
      {"T4A", "H=50 K=100", false, "A135/2 B053/2 C127/2 D053/2 E135/2 G"},
      {"T4", "H=100 K=100", false, "A090/2 B090/2 C090/2 D090/2 E090/2 G"},
      {"T4", "H=50", false, "A090/2 B090/2 C090/2 D090/2 E090/2 G"},
      {"T4A", "H=50", false, "A090/2 B090/2 C090/2 D090/2 E090/2 G"},
      {"T7A", "J=50 H=50", false, "A060/1 B120/1 C150/1 D030/1 E060/1 G"},
      {"T14", "J=50 H=50", false, "A060/1 B120/1 C150/1 D030/1 E060/1 G"},
      {"T7C", "J=50 H=50", false, "A135/1 B120/1 C150/1 D030/1 E135/1 G"},
      {"T13", "H=100 K=100", false, "A135/1 B135/1 C135/1 D135/1 G"},
      {"T12", "H=100 K=100", false, "A090/1 B135/1 C135/1 D090/1 G"},
      // The angle whose tangent is 1/2 is 26.57 degrees.
      {"T13", "H=50 K=100", false, "A117/1 B153/1 C153/1 D117/1 G"},
      {"T12", "H=50 K=100", false, "A053/1 B153/1 C153/1 D053/1 G"},
      {"T13", "K=100", false, ""},
      {"T12", "H=100", false, ""},
      {"T28", "", false, "A135/1 B090/1 C090/1 D090/1 C090/1 B090/1 C090/1 E090/1 C135/1 G"},
      // The loop turns by the angle whose cosine is C / 2E.
      {"T21", "", false, "A090/1 B090/1 C090/1 B090/1 C090/1 D030/1 E120/1 E060/1 E120/1 E060/1 G"},
      {"T21", "C=200", false, "A090/1 B090/1 C090/1 B090/1 C090/1 D090/1 E000/1 E180/1 E000/1 E180/1 G"},
      {"T21", "E=", false, "A090/1 B090/1 C090/1 B090/1 C090/1 D090/1 E000/1 E180/1 E000/1 E180/1 G"},
      {"T54", "", false, "A135/1 B090/1 C090/1 B090/1 C090/1 D030/1 E120/1 E060/1 E120/1 E060/1 G"},
      {"T90", "H=50 J=50", false, "A135/1 B060/1 C030/1 D090/1 E060/1 F030/1 G135/1 A"},
  });
}

TEST_F(pathctest, fullpathsofworkedoutbends) {
  EXPECT_EQ(path("T4", "H=50 K=100"),
            "A001001272@B001000532@C001001272@D001000532@E001001272@G001000000@<XXXX");
  // Feet-inch texts: H of 1 foot 0-2 (50 quarter-inches) over K of 2 feet 1 inch (100).
  core::savedimperiallengths = core::flagtrue;
  EXPECT_EQ(bends(path("T4", "H=0001002 K=0002010")), "A127/2 B053/2 C127/2 D053/2 E127/2 G");
}

TEST_F(pathctest, numberedsandbtypes) {
  check({
      {"S9J", "H=50", false, "A030/2 C120/1 D090/2 G"},
      {"S27", "H=50 J=50", false, "A030/1 B060/1 C090/1 D090/1 E060/1 F030/1 G"},
      {"45", "", false, "B090/2 C090/2 D090/2 E090/1 F"},
      {"45", "", true, "B090/2 C090/2 D090/2 E090/1 F"},
      // 46 slopes at E (here 14 degrees) or, with the alternative letters, at D (30).
      {"46", "E=200 H=50", false, "B090/2 C090/2 D014/2 E014/1 F"},
      {"46", "E=200 H=50", true, "A090/2 B090/2 C030/2 D030/1 G"},
      {"45A", "", false, "A090/2 B090/1 C090/1 D090/1 E090/1 F090/2 G"},
      {"72A", "H=50", false, "B090/1 C090/2 D090/1 E060/2 F"},
      {"75", "", false, "B090/1 C090/2 D090/2 E090/2 F090/1 G"},
      {"41", "", false, "A135/1 B090/1 C090/1 D090/1 E135/1 G"},
      {"74", "H=50", false, "B030/1 C120/2 D030/1 E"},
      {"74B", "H=50", false, "B180/1 C120/2 D180/1 E"},
      {"74", "H=120 D=200", false, "B090/1 C053/2 D037/1 E"},
      {"39", "H=50", false, "A030/1 B060/1 C090/2 D090/2 E060/1 F030/1 G"},
      {"39", "B= H=50", false, "A000/1 B090/1 C090/2 D090/2 E090/1 F000/1 G"},
      {"48C", "", false, "B090/1 C090/1 D000/1 E"},
      {"48C", "K=50 R=50", false, "B060/1 C090/1 D030/1 E"},
      {"B1", "H=100 J=100", false,
       "A135/1 B090/1 C090/1 B090/1 C090/1 D090/1 C090/1 E090/1 C090/1 F090/1 G090/1 B090/1 H090/1 B135/1 J"},
      {"B3", "H=100 K=100 J=100", false,
       "A135/1 B090/1 C090/1 B090/1 C090/1 D090/1 C090/1 E090/1 C090/1 F090/1 C090/1 G090/1 H090/1 K135/1 J"},
      {"B2", "H=100 J=100", false,
       "A135/1 B090/1 C090/1 D090/1 E090/1 D090/1 F090/1 D090/1 G090/1 H090/1 C135/1 J"},
      {"B2A", "K=100 H=100 J=100 O=100", false,
       "A090/1 K090/1 B090/1 C090/1 D090/1 E090/1 D090/1 F090/1 D090/1 G090/1 H090/1 C090/1 J090/1 O"},
      {"B12", "H=100 K=100", false,
       "A135/2 B090/2 C090/2 D090/2 E090/2 F090/2 E090/2 D090/2 G090/2 D090/2 H090/2 K"},
      {"B11", "H=100", false, "A135/1 B090/1 C090/1 D090/1 C090/1 E090/1 F090/1 G090/1 F135/1 H"},
      {"B16", "H=100", false, "A135/1 B090/1 C090/1 D090/1 E090/1 D090/1 F090/1 B090/1 G135/1 H"},
      {"B19", "H=100", false, "A135/1 B090/1 C090/1 D090/1 E090/1 D090/1 F090/1 B090/1 H135/1 G"},
      {"B4", "", false, "A135/1 B090/1 C090/1 D090/1 C090/1 E090/1 C090/1 F090/1 C135/1 G"},
  });
}

TEST_F(pathctest, type74withoutalegkeepswholeitems) {
  // No slope can be worked out without C or D: the bends are drawn as none, each item whole.
  EXPECT_EQ(path("74", "C= H=50"), "B001000001@C000000002@D001000001@E001000000@<XXXX");
  EXPECT_EQ(bends(path("74B", "D= H=50")), "B000/1 C000/2 D000/1 E");
}

TEST_F(pathctest, slopedlegtypes) {
  check({
      {"48B", "", false, "A180/1 B180/2 C180/1 D"},
      {"48B", "K=50 R=50", false, "A150/1 B120/2 C150/1 D"},
      {"46B", "K=50", false, "A030/2 B090/2 C090/2 D090/1 E"},
      {"46C", "K=50", false, "A150/2 B090/2 C090/2 D090/1 E"},
      {"46B", "K=50 O=50 R=50", false, "A030/2 B090/2 C060/2 D060/1 E"},
      {"48A", "K=50 R=50", false, "A030/2 B120/2 C030/2 D"},
      {"S9C", "H=50 K=50", false, "A030/1 B090/1 C090/1 D090/1 E090/1 F030/1 G"},
      {"S9H", "H=50 F=200 J=50", false, "A090/2 B090/2 C030/2 D030/1 E014/1 F014/2 G"},
      {"S9E", "H=50 J=100 R=100", false, "A090/2 B090/2 C030/2 D030/1 E030/1 F030/2 G090/2 J090/2 R"},
      {"S9B", "", false, "A135/1 B090/1 C000/1 D090/1 E135/1 G"},
      {"S9B", "H=50", false, "A135/1 B060/1 C030/1 D090/1 E135/1 G"},
      {"S9G", "H=50", false, "A180/1 B060/1 C030/1 D090/1 E180/1 G"},
      {"T39", "H=50 R=50", false, "A090/1 B090/1 C090/1 D030/1 E090/1 F060/1 G090/1 A090/1 B"},
      {"T39", "H=50 F=200 R=50", false, "A090/1 B090/1 C090/1 D030/1 E074/1 F076/1 G090/1 A090/1 B"},
      {"T40", "H=50 R=50", false, "A135/1 C090/1 D030/1 E090/1 F060/1 G135/1 A"},
      {"T38", "H=50", false, "A090/1 B090/1 C090/1 D090/1 E120/1 F030/2 G090/1 A090/1 B"},
      // Back by C over K (30 degrees), up by D over J (45).
      {"S26", "K=50 J=71", false, "E135/2 D015/1 C060/2 B"},
      {"S24", "K=50 J=71", false, "D015/1 C060/2 B060/2 C015/1 D"},
      // The climb must be the steeper slope.
      {"S26", "K=50 J=50", false, ""},
      {"S24", "K=71 J=50", false, ""},
      {"S26", "", false, ""},
      {"T25", "K=50", false, "A090/2 B090/2 C030/2 D090/1 G"},
      {"T24", "K=50", false, "A180/2 B090/2 C060/2 D060/1 G"},
      {"T23", "K=50 H=50", false, "A180/2 B090/2 C060/2 D090/1 G"},
      {"T24", "K=50 H=50", false, "A180/2 B090/2 C060/2 D060/1 G"},
  });
}

}  // namespace
