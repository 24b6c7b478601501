// The whole round trip of a release (write, read, recompute every line's lengths and weight,
// total, save) over every bend type the program knows, with a spread of dimensions, in each
// unit mode. The saved bytes, the flags the length computation returns and the totals are
// hashed and compared with the digest of the reference run, so any change to what the reader,
// the solver, the developed length engine, the weights, the totals or the writer produce shows
// here, however small.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "bending/lengths/linelengths.h"
#include "core/basic.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "lines/totals.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "store/barlistfiles.h"
#include "store/records.h"
#include "support/tempdrive.h"

namespace {

using store::barline;

// The named codes, the numbered ranges and beyond them, the 3 family, letter codes and a few
// texts no rule knows, so special bends and unknown types take their paths as well.
std::vector<std::string> alltypes() {
  std::vector<std::string> types = {
      "S2",  "S1",  "S2A", "S2B", "S2C", "S3",  "S3B", "S4",  "S4D", "S4E", "T5B", "S5",  "S5A",
      "S6",  "S7A", "S7",  "S7B", "S8",  "S9",  "S10", "S11", "S12", "S16", "T90", "T1",  "T1A",
      "T1B", "T2",  "T3",  "T4",  "T5",  "T6",  "T8",  "T7",  "T9",  "T9A", "T10", "T11", "T12",
      "T13", "5B",  "5A",  "6A",  "6F",  "6B",  "6C",  "6D",  "6E",  "7A",  "7B",  "7C",  "7D",
      "T99", "SP",  "SPS", "SPR", "74B", "74",  "T26", "S9A", "S5B", "S5C", "S9N", "S9D", "S9K",
      "S9L", "S9F", "S9J", "S4A", "T7A", "T7C", "T7D", "T7E", "T7F", "S27", "T14", "12A", "T48",
      "T17", "T18", "T19", "S9M", "74C", "S9P", "S9T", "S9U", "S9S", "S9Q", "S2D", "74D", "74E",
      "T24", "T20", "S19", "S20", "S21", "80",  "80A", "T21", "T54", "81",  "T22", "82",  "82A",
      "83",  "84",  "T23", "T3A", "T27", "T3B", "T3G", "T3H", "26A", "26C", "25B", "26B", "T7B",
      "T7G", "T4A", "T88", "T87", "T91", "T89", "T92", "36A", "T31", "13B", "13A", "13C", "S31",
      "2A",  "2B",  "2D",  "2E",  "1A",  "1B",  "9B",  "9A",  "9M",  "9F",  "9FX", "9E",  "9G",
      "9H",  "9C",  "9D",  "39",  "40",  "T15", "49",  "9L",  "T32", "HJ",  "CU",  "SR",  "GU",
      "CX",  "OL",  "UX",  "ST",  "T3D", "T3C", "T3M", "T3N", "4C",  "T3E", "T3F", "T3K", "T3L",
      "T3P", "T3J", "75",  "T28", "4B",  "74A", "33A", "B2",  "B1",  "B2A", "B3",  "14X", "B4",
      "B11", "B19", "B16", "B14", "B17", "B12", "B5",  "B5A", "B15", "B18", "B6",  "T33", "48A",
      "46B", "46C", "48B", "48C", "20A", "S9B", "S9G", "S9R", "S9E", "S9H", "S9C", "12B", "12C",
      "72A", "T29", "35A", "35B", "T34", "T55", "T35", "T36", "T59", "T60", "72C", "72B", "T5A",
      "45A", "H12", "H16", "H13", "H14", "H15", "555", "LK9", "LKX", "LKY", "LKZ", "111", "112",
      "33B", "T25", "24A", "T37", "S4C", "S4B", "B7",  "B8",  "B9",  "B10", "B13", "T38", "T39",
      "T40", "S28", "S34", "S29", "S22", "S30", "22A", "T43", "T42", "T53", "T45", "S24", "S26",
      "S25", "T44", "T46", "T52", "T50", "T47", "T51", "T63", "S23", "S32", "T56", "T57", "T67",
      "T66", "T9B", "T58", "36B", "T61", "T62", "T93", "3A",  "3B",  "3C",  "3D",  "3F",  "15",
      "37A", "37B", "37C", "10A", "10B", "10C", "3",   "17X", "t1",  "9a",  "ZZ",  "Q7",  "XYZ",
      " 17", "2 X", "C",   "A",   "D",   "E",   "G",   "U",   "M",   "N",   "RL",  "RLX", "RLY",
      "RT",  "TR1", "TR2", "RR",  "P",   "W",   "DA",  "AA",  "UA",  "DP",  "AP",  "UP",  "DT",
      "GT",  "GP",  "DTT", "DTS", "MT",  "DTH", "CB",  "DAB", "DTB", "DTF", "NC",  "NCB", "DPB",
      "NLT", "DB",  "L1",  "SP1", "S33", "TU",  "T41", "T64", "36",  "21",  "34"};
  for (int n = 1; n <= 99; ++n) types.push_back(std::to_string(n));
  return types;
}

// Dimension sets in quarter-inches, slots A B C D E F G J O H K R; every type is tried with
// each, so each rule meets both the shapes it was written for and ones it was not.
const std::int32_t dimsets[][12] = {
    {480, 96, 0, 0, 0, 0, 48, 0, 0, 0, 0, 0},
    {240, 480, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {48, 96, 48, 96, 0, 0, 0, 0, 0, 0, 0, 0},
    {120, 240, 120, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {40, 80, 120, 20, 24, 28, 32, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 48, 0, 192, 0, 48, 0},
    {40, 0, 0, 0, 0, 0, 40, 0, 160, 120, 0, 0},
    {400, 0, 0, 0, 0, 120, 0, 40, 0, 0, 0, 160},
    {48, 160, 40, 32, 48, 0, 0, 144, 0, 0, 0, 0},
    {24, 40, 32, 16, 8, 20, 24, 80, 400, 0, 20, 0},
    {20, 20, 20, 40, 40, 0, 0, 80, 400, 0, 0, 0},
    {0, 192, 48, 480, 0, 0, 0, 0, 0, 0, 0, 0},
    {48, 144, 12, 0, 0, 0, 0, 48, 0, 160, 240, 0},
    {400, 40, 0, 0, 40, 0, 0, 48, 0, 0, 0, 0},
    {10, 20, 30, 40, 50, 60, 70, 0, 0, 0, 0, 0},
    {96, 480, 96, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {48, 96, 144, 36, 24, 60, 30, 20, 300, 90, 45, 96},
    {600, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

struct unitmode {
  const char* name;
  bool metriclengths;
  char sizes;  // 'I' imperial, 'S' soft metric, 'H' hard metric
  bool fives;  // metric lengths rounded to fives
  bool shopsettings;  // the end-direction table of setting 269, wide bends as right angles, class 2 pins
  std::vector<const char*> sizetexts;
  const char* digest;
};
void PrintTo(const unitmode& m, std::ostream* os) { *os << m.name; }

void setmode(const unitmode& m) {
  auto& g = settings::gs;
  g.isimperiallengths = m.metriclengths ? 0 : -1;
  g.ismetriclengths = m.metriclengths ? -1 : 0;
  g.isimperialsizes = m.sizes == 'I' ? -1 : 0;
  g.issoftmetricsizes = m.sizes == 'S' ? -1 : 0;
  g.ishardmetricsizes = m.sizes == 'H' ? -1 : 0;
  g.parmsline362 = m.fives ? -1 : 0;
  g.parmsline269 = m.shopsettings ? 2 : 0;
  g.parmsline302 = m.shopsettings ? -1 : 0;
  g.parmsline127 = m.shopsettings ? -1 : 0;
  materials::resetmaterials();
  // The bar sizes of a new drive: its mesh rows weigh no bar of this list.
  std::vector<materials::materialrecord> rows = materials::standardmaterials();
  std::erase_if(rows, [](const materials::materialrecord& r) { return r.category == "M"; });
  std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
  materials::setmaterialcount();
  lines::forgetrememberedsize();
}

std::vector<barline> release(const unitmode& m) {
  const std::vector<std::string> types = alltypes();
  const std::size_t sets = sizeof dimsets / sizeof dimsets[0];
  std::vector<barline> lines(1);
  const auto length = [&m](std::int32_t quarters) {
    return m.metriclengths ? static_cast<std::int32_t>(std::lround(quarters * 6.35)) : quarters;
  };
  std::size_t i = 0;
  for (const std::string& type : types) {
    for (std::size_t s = 0; s < sets; ++s) {
      ++i;
      barline l;
      l.line = static_cast<std::int32_t>(i);
      l.qty = static_cast<std::int32_t>(i % 40 + 1);
      l.szgr = m.sizetexts[i % m.sizetexts.size()];
      l.mark = "M" + std::to_string(i % 1000);
      l.typ = type;
      for (std::size_t d = 1; d <= 12; ++d) {
        const std::int32_t q = dimsets[s][d - 1];
        l.dim[d] = q == 0 ? 0 : length(q + static_cast<std::int32_t>(i % 9));
      }
      if (i % 11 == 0) l.taglen = length(360);
      if (i % 7 == 0) l.fab = "T ";
      if (i % 4 == 0) l.ep = "EP";
      lines.push_back(l);
    }
    // A straight bar after each type.
    ++i;
    barline st;
    st.line = static_cast<std::int32_t>(i);
    st.qty = static_cast<std::int32_t>(i % 25 + 1);
    st.szgr = m.sizetexts[i % m.sizetexts.size()];
    st.taglen = length(480 + static_cast<std::int32_t>(i % 1500));
    lines.push_back(st);
  }
  return lines;
}

// FNV-1a, 64 bits.
struct digest {
  std::uint64_t h = 14695981039346656037ull;
  void add(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t k = 0; k < n; ++k) h = (h ^ p[k]) * 1099511628211ull;
  }
  void add(const std::string& s) { add(s.data(), s.size()); }
  std::string hex() const {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
  }
};

class roundtripdigest : public ::testing::TestWithParam<unitmode> {
 protected:
  void SetUp() override { testsupport::resetglobals(); }
  void TearDown() override { testsupport::resetglobals(); }
  testsupport::tempdrive drive;
};

TEST_P(roundtripdigest, SavedBytesFlagsAndTotalsMatchTheReference) {
  const unitmode& m = GetParam();
  setmode(m);
  const std::string path = "C:\\LISTS\\REL1.DET";
  ASSERT_TRUE(store::writebarlistfile(path, release(m)).ok);

  std::vector<barline> lines(2);
  ASSERT_TRUE(store::readbarlistlines(path, lines).ok);
  digest d;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    barline& l = lines[i];
    std::int16_t out = 0;
    bending::computelinelengths(l, out, 0, 0, 0);
    l.lineweightlbs = static_cast<std::int32_t>(core::roundhalfeven(lines::lineweight(l)));
    d.add(&out, sizeof out);
  }
  lines::weighttotals totals;
  lines::totalalllines(lines, totals, false);
  for (double c : totals.cells) d.add(&c, sizeof c);
  ASSERT_TRUE(store::writebarlistfile(path, lines).ok);
  d.add(drive.read(path));
  EXPECT_EQ(d.hex(), m.digest) << m.name;
}

const std::vector<const char*> imperialsizes = {"3", "4", "5", "6", "7", "8", "9", "10", "11", "14", "18"};
const std::vector<const char*> softsizes = {"10", "13", "16", "19", "22", "25", "29", "32", "36", "43"};
const std::vector<const char*> hardsizes = {"10", "15", "20", "25", "30", "35", "45", "55"};

INSTANTIATE_TEST_SUITE_P(
    unitmodes, roundtripdigest,
    ::testing::Values(
        unitmode{"imperial", false, 'I', false, false, imperialsizes, "688093223d7e0b10"},
        unitmode{"imperiallengthssoftsizes", false, 'S', false, false, softsizes, "7dc49c94d74a1e1a"},
        unitmode{"metricsoft", true, 'S', false, false, softsizes, "c2624839ae796917"},
        unitmode{"metrichard", true, 'H', false, false, hardsizes, "6d02cfb0de008900"},
        unitmode{"metrichardfives", true, 'H', true, false, hardsizes, "f31c174af2e37a6c"},
        unitmode{"metriclengthsimperialsizes", true, 'I', false, false, imperialsizes, "a80e25dbb2beee19"},
        unitmode{"imperialshopsettings", false, 'I', false, true, imperialsizes, "ca95ce93638e7353"},
        unitmode{"metricshopsettings", true, 'H', false, true, hardsizes, "049298c1607713fc"}),
    [](const ::testing::TestParamInfo<unitmode>& info) { return std::string(info.param.name); });

}  // namespace
