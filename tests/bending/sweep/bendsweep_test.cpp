// Every bend type through the whole length computation, against what the program answered when
// this file was written (bendsweep.golden beside it): the type as stored, the solved dimensions,
// the tag and cut lengths, the flag, the messages shown, the engine's deduction with its pin
// class, pin diameter and bend count, and the bending sequence text. Rewriting the lengths code
// must leave every answer as it was; TRILK_SWEEP_WRITE=1 writes the file anew from the code as
// it stands (only for a change of behaviour that is meant).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bending/lengths/linelengths.h"
#include "bending/paths/barpath.h"
#include "bending/types/bendtypes.h"
#include "bending/sequences/devlength.h"
#include "bending/types/shapes.h"
#include "bending/types/sizenumber.h"
#include "bending/types/state.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "store/records.h"
#include "support/tempdrive.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace {

// Type names the lengths code spells out, beside the rules' own names: many of them are no
// type at all, which is as much an answer to keep.
const char* const spelledtypes[] = {
    "0 000 045 090 1 10 10A 10B 10C 11 111 1111 1112 112 1121 1122 12 121 1211 1212 122 1221",
    "12A 12B 12C 13 135 13A 13B 13C 14 14X 15 16 17 18 180 19 1A 1B 2 20 20A 21 211 2111 2112",
    "212 2121 2122 22 2211 2212 222 2221 2222 22A 23 23A 24 24A 25 25B 26 26A 26B 26C 27 2A 2B",
    "2D 2E 3 32 33 33A 33B 34 35 35A 35B 36 36A 36B 37 37A 37B 37C 39 3A 3B 3C 3D 3E 3F 4 40 41",
    "42 43 44 45 45A 46 46B 46C 47 48 48A 48B 48C 49 4A 4B 4C 5 50 5061 555 5A 5B 5S 6 6A 6B",
    "6C 6D 6E 6F 7 71 72 72A 72B 72C 74 74A 74B 74C 74D 74E 75 7A 7B 7C 7D 8 80 80A 81 82 82A",
    "83 84 9 9A 9B 9C 9D 9E 9F 9FX 9G 9H 9L 9M A AA AAB AB ABC ABCA ABCC ABCD ABCE ABCG ABCJ",
    "ABCO ABD ABDE ABDG ABG ABGJ ABHK ABJ ABRG ACC ACCG ACD ACDG AG AGHO AGOK AHK AP B B1 B10",
    "B11 B12 B13 B14 B15 B16 B17 B18 B19 B2 B2A B3 B4 B5 B5A B6 B7 B8 B9 BC BCD BCDE BCDH BCEF",
    "BCHK BCR BD BDE BDG BHF BHK BHOR BJR BOE BR C CB CC CD CDEG CDHK CHK CJR CR CU CX D DA DAB",
    "DB DBFA DHK DJF DJO DJR DKJ DNUT DP DPB DRJ DT DTB DTF DTH DTS DTT E EDB EDCB EFD EHJ EHK",
    "EJR ERF ERK F FB FHK FJR G G135 GBC GHK GJ GJR GOK GP GT GU H H12 H13 H14 H15 H16 HJ HO",
    "I J K L LK9 LKX LKY LKZ M MESH MT N NC NCB NLT NONE O OHK OHO OK OL P R RL RLX RLY RR RT",
    "S S1 S10 S11 S12 S135 S16 S180 S19 S2 S20 S21 S22 S23 S24 S25 S26 S27 S28 S29 S2A S2B S2C",
    "S2D S3 S30 S31 S32 S33 S34 S3B S4 S4A S4B S4C S4D S4E S5 S5A S5B S5C S6 S7 S7A S7B S8 S9",
    "S90 S9A S9B S9C S9D S9E S9F S9G S9H S9J S9K S9L S9M S9N S9P S9Q S9R S9S S9T S9U SP SP1 SPR",
    "SPS SR ST STR T T1 T10 T11 T12 T13 T14 T15 T17 T18 T19 T1A T1B T2 T20 T21 T22 T23 T24 T25",
    "T26 T27 T28 T29 T3 T30 T31 T32 T33 T34 T35 T36 T37 T38 T39 T3A T3B T3C T3D T3E T3F T3G T3H",
    "T3J T3K T3L T3M T3N T3P T4 T40 T41 T42 T43 T44 T45 T46 T47 T48 T4A T5 T50 T51 T52 T53 T54",
    "T55 T56 T57 T58 T59 T5A T5B T6 T60 T61 T62 T63 T64 T66 T67 T7 T7A T7B T7C T7D T7E T7F T7G",
    "T8 T87 T88 T89 T9 T90 T91 T92 T93 T99 T9A T9B TR1 TR2 TU U UA UP UX W Y",
};

// Every type a rule or a shop shape names, with a few spellings of some (case, padding).
std::vector<std::string> sweeptypes() {
  std::set<std::string> names;
  bending::sequencerules().eachname([&](const std::string& n) { names.insert(n); });
  bending::pathrules().eachname([&](const std::string& n) { names.insert(n); });
  for (const char* row : spelledtypes) {
    std::istringstream in(row);
    std::string n;
    while (in >> n) names.insert(n);
  }
  for (const char* n : {"Q1", "Q2", "Q3", "17"}) names.insert(n);
  std::vector<std::string> out(names.begin(), names.end());
  for (const char* n : {"", "   ", " 17", "s4b", "9a ", "t3", "sp", "37b", "3a", "9fx", "26c"})
    out.push_back(n);
  // Type texts with NULs, as an old file may hold them.
  for (const std::string& n : {std::string("\0" "17", 3), std::string(" \0" "s4b", 5),
                               std::string("9A\0", 3), std::string("\0 3a ", 5)})
    out.push_back(n);
  return out;
}

// Shop shapes: new types measured by their own formulas and triangles, one drawn by segments
// with a length slot, and one that overrides a built-in type.
void addshopshapes() {
  auto add = [](const std::string& type) -> bending::shaperecord& {
    bending::shaperecord r;
    r.bendtype = type;
    bending::bs.shapes.push_back(r);
    return bending::bs.shapes.back();
  };
  bending::shaperecord& q1 = add("Q1 ");
  q1.dimletters = "ABC         ";
  q1.taglenformula = "A+B*2+C";
  q1.segments[1] = "AB PI/2";
  q1.segments[2] = "BC PI/4";
  q1.segments[10] = "[0-03]";
  bending::shaperecord& q2 = add("q2");
  q2.dimletters = "ABCHK       ";
  q2.taglenformula = "a+b";
  q2.taglenformula2 = "+c";
  q2.triangles[1] = "CHK";
  q2.dimformulas[1] = "O=A+B";
  q2.segments[1] = "ABC PI/2";
  bending::shaperecord& q3 = add("Q3");
  q3.taglenformula = "A+B";
  q3.dimformulas[1] = "D=C*2";
  q3.segments[1] = "AB PI/3++";
  q3.segments[2] = "C";
  q3.segments[10] = "[1-00][<8,2-00]";
  bending::shaperecord& s17 = add("17");
  s17.taglenformula = "A+B+12";
  s17.segments[1] = "AB PI/2";
}

// Dimension sets, "A=12 B=40" in quarter-inches (imperial) or millimetres (metric); a count
// slot holds feet of turns with imperial lengths.
struct dimset {
  const char* imperial;
  const char* metric;
};
const dimset dimsets[] = {
    {"", ""},
    {"A=480 B=240", "A=3000 B=1500"},
    {"A=480 B=240 C=120 D=96 E=60 H=48 K=36", "A=3000 B=1500 C=750 D=600 E=400 H=300 K=250"},
    {"A=300 B=600 C=144 D=480 E=72 F=24 G=12 J=96 O=700 H=240 K=180 R=96",
     "A=2000 B=4000 C=900 D=3000 E=450 F=150 G=80 J=2 O=5000 H=1500 K=1100 R=2"},
    {"A=96 B=1200 C=16 D=7200 H=400 K=300 R=600", "A=2 B=1200 C=40 D=150 H=1000 K=800 R=1500"},
};

bending::dimarray parsedims(const std::string& text) {
  bending::dimarray d{};
  std::istringstream in(text);
  std::string item;
  const std::string order = "ABCDEFGJOHKR";
  while (in >> item) d[order.find(item[0]) + 1] = std::stoi(item.substr(2));
  return d;
}

std::string dimtext(const bending::dimarray& d) {
  std::string out;
  const std::string order = "ABCDEFGJOHKR";
  for (std::size_t k = 1; k <= 12; ++k)
    if (d[k] != 0) out += std::string(1, order[k - 1]) + "=" + std::to_string(d[k]) + " ";
  return out;
}

// The settings combinations that change lengths: units, metric fives, whole-inch cut lengths,
// the alternative arc convention, deductions switched off, wide bends as right angles.
struct combo {
  const char* name;
  bool metric;
  void (*set)(settings::settingsglobals&);
  std::vector<const char*> sizes;
};
const combo combos[] = {
    {"imperial", false, [](settings::settingsglobals&) {}, {"4", "8", "11"}},
    {"metric", true, [](settings::settingsglobals&) {}, {"10", "25"}},
    {"metric-fives", true, [](settings::settingsglobals& g) { g.parmsline362 = -1; }, {"16"}},
    {"imperial-round", false, [](settings::settingsglobals& g) { g.parmsline16 = -1; }, {"6"}},
    {"imperial-arcs9a", false, [](settings::settingsglobals& g) { g.parmsline289 = -1; }, {"5"}},
    {"imperial-wide", false,
     [](settings::settingsglobals& g) {
       g.parmsline302 = -1;
       g.parmsline295 = -1;
       g.parmsline593 = 2;
     },
     {"7"}},
    {"imperial-nodeduction", false, [](settings::settingsglobals& g) { g.parmsline153 = -1; }, {"5"}},
};

void setcombo(const combo& c) {
  testsupport::resetglobals();
  auto& g = settings::gs;
  if (c.metric) {
    g.isimperiallengths = 0;
    g.ismetriclengths = -1;
    g.isimperialsizes = 0;
    g.issoftmetricsizes = -1;
  }
  c.set(g);
  addshopshapes();
}

// The bending sequence of the solved line as the engine lays its fields out.
std::string sequenceof(const store::barline& l, std::int16_t barsize) {
  bending::sequencefieldarray fields(bending::sequencefieldcount);
  fields[14] = core::right("   " + core::ucase(core::trimvariant(l.typ)), 3);
  const std::pair<std::size_t, std::size_t> entries[] = {
      {1, 15}, {2, 16}, {3, 17}, {4, 18}, {5, 19}, {6, 20}, {7, 21},
      {8, 25}, {9, 24}, {10, 22}, {11, 23}, {12, 26}};
  for (const auto& [slot, entry] : entries) {
    const std::int32_t v = l.dim[slot];
    const std::int32_t q =
        settings::gs.isimperiallengths != 0 || v == 0 ? v : core::lengthinquarterinches(v);
    fields[entry] = bending::sequencedimensionfield(q);
  }
  double extra = 0;
  bool impossible = false;
  const std::string seq = bending::bendingsequence(fields, extra, barsize, core::flagtrue, &impossible);
  std::ostringstream out;
  out << std::setprecision(17) << seq << " x" << extra << (impossible ? " impossible" : "");
  return out.str();
}

// NULs written as "~", so that the golden file is text.
std::string visible(std::string t) {
  for (char& c : t)
    if (c == '\0') c = '~';
  return t;
}

// One record a line: what goes in, then what came out.
std::string sweeprecord(const combo& c, const std::string& type, const std::string& size,
                        const char* dims, testsupport::scripteddialogs& boxes) {
  store::barline l;
  l.szgr = size;
  l.typ = type;
  l.dim = parsedims(dims);
  const std::size_t shown = boxes->transcript().size();
  std::int16_t flag = 0;
  bending::computetagcutlengths(l, flag);
  std::ostringstream out;
  out << std::setprecision(17) << c.name << " [" << visible(type) << "] " << size << " {" << dims << "} => [" << visible(l.typ) << "] "
      << dimtext(l.dim) << "tag " << l.taglen << " cut " << l.cutlen << " flag " << flag;
  for (std::size_t i = shown; i < boxes->transcript().size(); ++i)
    out << " | box " << boxes->transcript()[i];

  std::int16_t barsize = bending::sizenumberoftext(size);
  if (settings::gs.isimperialsizes == 0) barsize = core::sizenumbercurrentmode(static_cast<double>(barsize));
  std::int32_t tag = settings::gs.isimperiallengths != 0 ? l.taglen : core::lengthinquarterinches(l.taglen);
  std::int16_t pinclass = 0;
  double pin = 0;
  std::int32_t bends = 0;
  bool impossible = false;
  const double d = bending::developedlengthengine(bending::linetype(l.typ), barsize, l.dim, tag, pinclass, pin, bends,
                                                  &impossible);
  out << " | engine " << d << " tag " << tag << " pin " << pinclass << " " << pin << " bends "
      << bends << (impossible ? " impossible" : "");
  out << " | seq " << sequenceof(l, barsize);
  return out.str();
}

// What the type tests answer of the type alone, and the solver asked for one dimension.
std::string factsrecord(const combo& c, const std::string& type) {
  std::ostringstream out;
  out << c.name << " facts [" << visible(type) << "] standard " << bending::bendtypestandardcode(type)
      << " family3 " << bending::istype3family(type) << " s4abc " << bending::istypes4abc(type)
      << " 37abc " << bending::istype37abc(type) << " 37or9a " << bending::istype37or9a(type)
      << " set2 " << bending::bendtypeset2(type) << " set3 " << bending::bendtypeset3(type)
      << " counts";
  for (std::int32_t k = 1; k <= 12; ++k) out << (bending::isnonlengthdimension(type, k) ? '1' : '0');
  store::barline l;
  l.szgr = c.sizes.front();
  l.typ = type;
  l.dim = parsedims(c.metric ? dimsets[3].metric : dimsets[3].imperial);
  out << " loop " << bending::isr2loopform(type, l.dim) << " " << bending::type3s4geometry(type, l.dim)
      << " " << bending::type3s4loopdeduction(type, l.dim);
  for (std::int16_t index : {1, 9, 10}) {
    store::barline w = l;
    w.dim[static_cast<std::size_t>(index)] = 0;
    const core::flag got = bending::linedimensionvalue(index, w);
    out << " dim" << index << " " << got << " " << w.dim[static_cast<std::size_t>(index)];
  }
  store::barline arc = l;
  out << " arc " << bending::type9variants(arc, 0);
  return out.str();
}

std::string goldenpath() { return std::string(TRILK_TESTS_DIR) + "/bending/sweep/bendsweep.golden"; }

TEST(bendsweep, EveryTypeGivesTheLengthsAndSequencesItGaveBefore) {
  testsupport::scripteddialogs boxes;
  boxes->allowunscripted();
  std::vector<std::string> records;
  for (const combo& c : combos) {
    setcombo(c);
    const std::vector<std::string> types = sweeptypes();
    for (const std::string& type : types) records.push_back(factsrecord(c, type));
    for (const std::string& type : types)
      for (const char* size : c.sizes)
        for (const dimset& ds : dimsets)
          records.push_back(sweeprecord(c, type, size, c.metric ? ds.metric : ds.imperial, boxes));
  }
  testsupport::resetglobals();

  if (const char* w = std::getenv("TRILK_SWEEP_WRITE"); w && std::string(w) == "1") {
    std::ofstream out(goldenpath(), std::ios::binary);
    for (const std::string& r : records) out << r << '\n';
    ASSERT_TRUE(out.good()) << goldenpath();
    GTEST_SKIP() << "wrote " << records.size() << " records to " << goldenpath();
  }
  std::ifstream in(goldenpath(), std::ios::binary);
  ASSERT_TRUE(in.good()) << "no golden file at " << goldenpath();
  std::vector<std::string> golden;
  for (std::string line; std::getline(in, line);) golden.push_back(line);
  int shownfaults = 0;
  const std::size_t n = std::min(golden.size(), records.size());
  for (std::size_t i = 0; i < n && shownfaults < 20; ++i)
    if (golden[i] != records[i]) {
      ++shownfaults;
      ADD_FAILURE() << "record " << i + 1 << "\n was: " << golden[i] << "\n now: " << records[i];
    }
  EXPECT_EQ(golden.size(), records.size());
}

// A whole-list recompute gives every line what the line's own recompute gives it.
TEST(bendsweep, AWholeListRecomputeGivesEachLineItsOwnAnswer) {
  testsupport::scripteddialogs boxes;
  boxes->allowunscripted();
  for (const combo& c : combos) {
    setcombo(c);
    std::vector<store::barline> lines;
    for (const std::string& type : sweeptypes())
      for (const char* size : c.sizes)
        for (const dimset& ds : dimsets) {
          store::barline l;
          l.szgr = size;
          l.typ = type;
          l.dim = parsedims(c.metric ? ds.metric : ds.imperial);
          lines.push_back(l);
        }
    std::vector<store::barline> each = lines;
    for (store::barline& l : each) {
      std::int16_t flag = 0;
      bending::computetagcutlengths(l, flag);
    }
    bending::computetagcutlengthsofall(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      ASSERT_EQ(lines[i].typ, each[i].typ) << c.name << " line " << i;
      ASSERT_EQ(lines[i].dim, each[i].dim) << c.name << " [" << each[i].typ << "]";
      ASSERT_EQ(lines[i].taglen, each[i].taglen) << c.name << " [" << each[i].typ << "]";
      ASSERT_EQ(lines[i].cutlen, each[i].cutlen) << c.name << " [" << each[i].typ << "]";
    }
  }
  testsupport::resetglobals();
}

}  // namespace
