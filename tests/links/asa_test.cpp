// The ASA bar list export: its length, code and coating texts, the bent-bar records with the
// bend translation, and a whole export of a saved bar list into its folder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "lines/linesfixture.h"
#include "lines/weights.h"
#include "links/asa.h"
#include "materials/materials.h"
#include "store/barlistfiles.h"
#include "store/releasefiles.h"
#include "support/tempdrive.h"

namespace {

using linestest::bar;

// Fixture for the export tests: on top of the lines fixture it adds one material with a bracketed
// code in its name and offers helpers that cut columns out of a record and build bent bar lines.
// Lengths here are in quarter inches, so 48 make a foot.
class asaexport : public linestest::linesfixture {
 protected:
  void SetUp() override {
    linesfixture::SetUp();
    // The row goes into the first slot past the current count, and the count is then taken anew so
    // that lookups can reach it. Without it the "LBR" lookup below would have no "[TH]" to find.
    auto thread = linestest::materialrow("L", "LBR", "", 0);
    thread.mat12 = "THREAD [TH] ";
    const std::size_t spare = static_cast<std::size_t>(materials::mg.materialcount);
    materials::mg.materials[spare] = thread;
    materials::setmaterialcount();
  }
  // Columns from..to (1-based) of a record; blanks beyond its end.
  static std::string cols(const std::string& record, std::size_t from, std::size_t to) {
    // Exported records carry no trailing blanks, so a field may start past the end, where substr
    // would throw. The padding hides a short record, which is why the tests check the size
    // separately where it matters.
    std::string padded = record + std::string(200, ' ');
    return padded.substr(from - 1, to - from + 1);
  }
  // Builds a line of 4 bars of size 5, 600 long with a cut length of 590, and fills in just the
  // dimensions named by letter.
  static store::barline bent(const std::string& typ, const std::string& mark,
                             std::initializer_list<std::pair<char, std::int32_t>> dims) {
    store::barline l = bar(4, "5", 600, typ, mark);
    l.cutlen = 590;
    // The order of the letters is the order of a bar line's dimensions, counted from 1: A is 1, G
    // is 7, J is 8, O is 9, H is 10 and R is 12. The export's own array has another order, so
    // indexes can't be carried from one to the other.
    const std::string letters = "ABCDEFGJOHKR";
    for (const auto& [letter, value] : dims) l.dim[letters.find(letter) + 1] = value;
    return l;
  }
};

TEST_F(asaexport, lengthtextsinbothunitsystems) {
  const links::flag off = 0, on = -1;
  // 254 quarter inches are 5 feet (240) and 14 left over, which is 3 inches and 2 quarters: " 5",
  // "03", "2". With no quarters left the last column stays blank, as in the next case.
  EXPECT_EQ(links::asalengthtext(254, off, off), " 5032");
  EXPECT_EQ(links::asalengthtext(576, off, off), "1200 ");
  EXPECT_EQ(links::asalengthtext(0, off, off), "");
  // With both flags on, the text is six wide and in whole inches: 603 is 12 feet 6 inches and 3
  // quarters, and the quarters are dropped.
  EXPECT_EQ(links::asalengthtext(603, on, on), "  1206");
  settings::gs.parmsline137 = -1;
  EXPECT_EQ(links::asalengthtext(24, off, off), " 006 ");
  EXPECT_EQ(settings::gs.isestimatingmode, 0);  // only for the one formatting
  // In metric the number is written as it stands, right-aligned to five columns, or to six with
  // the flags on.
  metriclengths();
  EXPECT_EQ(links::asalengthtext(915, off, off), "  915");
  EXPECT_EQ(links::asalengthtext(3810, on, on), "  3810");
}

TEST_F(asaexport, coatinglettersandbracketcodes) {
  // Lower case and a leading blank are accepted, and an unknown code gives an empty text rather
  // than a default letter.
  const std::pair<const char*, const char*> coatings[] = {
      {"E", "E"}, {"ep", "E"}, {"1", "E"}, {"10", "E"}, {"7", "E"}, {"G", "G"},
      {"GA", "G"}, {"SS", "S"}, {"W", "W"}, {" WE", "W"}, {"", ""}, {"ZZ", ""}};
  for (const auto& [code, letter] : coatings) EXPECT_EQ(links::asacoatingletter(code), letter) << code;
  EXPECT_EQ(links::materialbracketcode("LBR"), "TH");
  EXPECT_EQ(links::materialbracketcode("NOSUCH"), "");
  EXPECT_EQ(links::materialbracketcode("5"), "");  // no brackets in its name
}

TEST_F(asaexport, bendtranslationbytype) {
  struct tcase {
    store::barline line;
    const char* code;
    // Element 0 is unused, so A is element 1, F is 6, H is 8, K is 10 and O is 11. Elements
    // missing from an expected list are zero, and the comparison covers the whole array, so a
    // stray dimension fails the case.
    links::asadimarray dims;  // A B C D E F G H J K O
  };
  // Worked cases: type 72 moves B to E down to A to D. Type 14 derives K from B 50 and H 30 as the
  // other side of a right triangle, 40. SP turns its D of 96 quarter inches into 2 feet under J.
  // S9A swaps H and K. R lands in F for type 9, but in the last case F already holds 6 and keeps
  // it.
  const tcase cases[] = {
      {bent("T1", "", {{'A', 40}, {'H', 8}}), "T1", {0, 40}},
      {bent("2", "", {{'G', 30}}), "2", {0, 30}},
      {bent("20", "", {{'B', 10}, {'C', 0}, {'D', 5}}), "17", {0, 0, 10, 0, 5}},
      {bent("72", "", {{'B', 1}, {'C', 2}, {'D', 3}, {'E', 4}}), "L32", {0, 1, 2, 3, 4, 0}},
      {bent("14", "", {{'B', 50}, {'H', 30}}), "14", {0, 0, 50, 0, 0, 0, 0, 0, 30, 0, 40}},
      {bent("SP", "", {{'A', 9}, {'B', 7}, {'C', 5}, {'D', 96}}), "X",
       {0, 0, 0, 0, 0, 0, 5, 0, 9, 2, 0, 7}},
      {bent("S9A", "", {{'H', 3}, {'K', 4}}), "S13", {0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 3}},
      {bent("9", "", {{'R', 12}}), "9", {0, 0, 0, 0, 0, 0, 12}},
      {bent("ZZ", "", {{'F', 6}, {'R', 12}}), "ZZ", {0, 0, 0, 0, 0, 0, 6}},
  };
  for (tcase c : cases) {
    links::asadimarray d{};
    EXPECT_EQ(links::asabendtranslation(c.line, d, 0, 0), c.code) << c.code;
    EXPECT_EQ(d, c.dims) << c.code;
  }
  // T3A keeps its code unless the user asked for T3; with ".S" nothing changes.
  store::barline t3a = bent("T3A", "", {{'G', 20}, {'K', 6}, {'O', 10}});
  // One array serves all three calls, so each check reads what the latest call left. G goes to B
  // in the first, C gets the circumference in the second, and in the third the \".S\" flag wins
  // over the request for T3 and G stays in its own place.
  links::asadimarray d{};
  EXPECT_EQ(links::asabendtranslation(t3a, d, 0, 0), "T3A");
  EXPECT_EQ(d[2], 20);
  EXPECT_EQ(d[3], 0);
  EXPECT_EQ(links::asabendtranslation(t3a, d, 0, -1), "T3");
  EXPECT_EQ(d[3], 31);  // 10 x 3.14159, whole part
  EXPECT_EQ(links::asabendtranslation(t3a, d, -1, -1), "T3A");
  EXPECT_EQ(d[7], 20);
}

TEST_F(asaexport, bentrecordsonceamarkandonlyforbentbars) {
  // Element 0 of a line list is a placeholder; real lines start at 1.
  std::vector<store::barline> lines(1);
  // The straight bar still uses up mark A1, so the bent bar after it gets no record although it is
  // the first bent one with that mark.
  lines.push_back(bar(10, "5", 960, "", "A1"));                  // straight: no record
  lines.push_back(bent("T1", "A1", {{'A', 40}}));                // mark already used
  lines.push_back(bent("T1", "B1234567", {{'A', 254}}));         // long mark
  lines.push_back(bent("17", "", {{'A', 48}}));                  // blank mark: always
  // Has a bent type and a mark of its own, so its mesh size alone keeps it out of the records.
  store::barline mesh = bent("T1", "M1", {});
  mesh.szgr = "6X6W";
  lines.push_back(mesh);
  std::vector<std::string> records;
  links::asabentlinerecords(lines, records, 0, 0);
  ASSERT_EQ(records.size(), 2u);
  const std::string& r = records[0];
  EXPECT_EQ(r.size(), 160u);
  // The type is split: the letter stands in column 5 and the number is right-aligned in 6 to 7. A
  // type without a letter, such as 17 below, leaves column 5 blank.
  EXPECT_EQ(cols(r, 1, 7), "2R 5T 1");
  // The mark field holds six characters, so a longer mark is cut here and repeated in full from
  // column 116.
  EXPECT_EQ(cols(r, 12, 17), "B12345");
  EXPECT_EQ(cols(r, 116, 125), "B1234567  ");
  EXPECT_EQ(cols(r, 18, 22), " 5032");
  EXPECT_EQ(cols(r, 79, 80), " 5");      // (600 - 590) / 2 half-inches
  EXPECT_EQ(cols(r, 81, 86), "  1206");  // 12 feet 6 inches, whole inches
  EXPECT_EQ(cols(records[1], 5, 7), " 17");
  EXPECT_EQ(cols(records[1], 12, 17), "      ");
}

// A saved release exported end to end: questions, records in file order, the folder and the
// file name stored in the release's first free note.
TEST_F(asaexport, wholeexportofasavedrelease) {
  testsupport::scripteddialogs dialogs;
  store::jobrecord job;
  job.jobnumber = "J100";
  job.customer = "ACME STEEL";
  job.jobname = "NORTH BRIDGE";
  job.szish = "I";
  job.lenim = "I";
  job.mtrrequired = "D";
  store::releaserecord rel;
  rel.jobnumber = "J100";
  rel.releasenumber = "J100-1";
  rel.materialusage = "FOOTINGS";
  rel.dwgno = "S-1";
  rel.inputby = "ABC";
  rel.matcode = "EP";
  // With the first note taken, the file name has to go to note 2, the one the script expects to be
  // asked about.
  rel.note[1] = "USED";
  std::vector<store::releaserecord> rels(1);
  rels.push_back(rel);
  ASSERT_TRUE(store::writereleasefile("J100", rels).ok);
  // The bar list file takes its header from the current job and release, so both must be set
  // before it is written.
  store::stg.curjob = job;
  store::stg.currelease = rel;
  std::vector<store::barline> lines(1);
  lines.push_back(bar(10, "5", 960, "", "A1"));
  lines.push_back(bent("T1", "B1", {{'A', 254}}));
  lines.push_back(bar(0, "5", 960, "", "Z0"));  // weighs nothing, no item record
  lines.push_back(bar(4, "CHAIR"));              // an accessory: not converted
  const std::string path = store::barlistfullpath("J100-1");
  ASSERT_FALSE(path.empty());
  ASSERT_TRUE(store::writebarlistfile(path, lines).ok);
  // Cleared so that the names in the exported header can come only from what was saved, not from
  // leftovers in memory.
  store::stg.curjob = store::jobrecord{};
  store::stg.currelease = store::releaserecord{};

  // The empty second answer ends the address questions, leaving a single "0" record. The first
  // note text has 22 characters, so it is refused and asked for again; the second is stored in
  // capitals.
  dialogs->expectinput("Comment/Address Record # 1", "SHIP TO YARD")
      .expectinput("Comment/Address Record # 2", "")
      .expectinput("3B Reference", "REF1")
      .expectmsgbox("1 Accessories Line(s)", platform::resyes)
      .expectmsgbox("Store this name", platform::resyes)
      .expectinput("Release note # 2", "a name of twenty chars")
      .expectmsgbox("Too many characters", platform::resok)
      .expectinput("Release note # 2", "l12.loc");
  links::flag ok = 0;
  links::createasabarlistfile(ok, path, "L12.LOC", "J100", "1", "AB", store::stg.curjob, store::stg.currelease);
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_TRUE(ok);
  EXPECT_EQ(core::trimvariant(store::stg.curjob.customer), "ACME STEEL");  // the file's own header

  const std::string text = drive.read("C:\\asafiles\\L12.LOC");
  std::vector<std::string> records;
  // Splits on CR LF and steps over both characters. A last record without its line end fails the
  // test instead of being dropped.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "every record ends in CR LF";
    records.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  // One header, one bent record, a bare "8", the 3A and 3B records, one address, two items and the
  // weight. The line of no quantity and the accessory add nothing.
  ASSERT_EQ(records.size(), 9u);
  const std::string& h = records[0];
  EXPECT_EQ(cols(h, 1, 13), "1A J100      ");
  EXPECT_EQ(cols(h, 14, 34), "ACME STEEL           ");
  EXPECT_EQ(cols(h, 35, 54), "NORTH BRIDGE        ");
  EXPECT_EQ(cols(h, 55, 77), std::string(23, ' '));
  EXPECT_EQ(cols(h, 78, 103), "NIII E60  E60       1996BB");  // epoxy release of no grade
  EXPECT_EQ(h.size(), 103u);
  EXPECT_EQ(cols(records[1], 1, 17), "2R 5T 1    B1    ");
  EXPECT_EQ(records[2], "8");
  const std::string& r3a = records[3];
  EXPECT_EQ(cols(r3a, 1, 23), "3A J100      1     AB  ");
  EXPECT_EQ(cols(r3a, 24, 32), "FOOTINGS ");
  EXPECT_EQ(cols(r3a, 55, 68), "S-1        ABC");
  EXPECT_EQ(r3a.size(), 68u);
  EXPECT_EQ(records[4], "3B REF1" + std::string(13, ' ') + " E60   E60" + std::string(8, ' ') + "40000");
  EXPECT_EQ(records[5], "0  SHIP TO YARD");
  const std::string& straight = records[6];
  EXPECT_EQ(cols(straight, 1, 11), "6R    10   ");
  EXPECT_EQ(cols(straight, 13, 27), " 5  2000 A1    ");  // size, 20 feet in whole inches, mark
  EXPECT_EQ(cols(straight, 49, 52), "   E");  // the size names no grade: the coating alone
  EXPECT_EQ(straight.size(), 52u);
  EXPECT_EQ(links::asacoatingletter("EP"), "E");
  // A bent item gives only its quantity and mark; columns 9 to 21 stay blank because size and
  // lengths stand in the 2R record of the same mark.
  EXPECT_EQ(cols(records[7], 1, 27), "6R     4" + std::string(13, ' ') + "B1    ");
  store::barline a = lines[1], b = lines[2];
  // Rounded down once, on the sum; rounding each line first could lose a pound.
  const double pounds = std::floor(lines::lineweight(a) + lines::lineweight(b));
  EXPECT_EQ(records[8], "8 WEIGHT: " + core::numtext(pounds));
  for (const auto& r : records) EXPECT_NE(r.back(), ' ') << r;

  // The name must reach the release file on disk as well as the release in memory, so both are
  // checked.
  std::vector<store::releaserecord> after;
  ASSERT_TRUE(store::readreleasefile("J100", after).ok);
  ASSERT_GE(after.size(), 2u);
  EXPECT_EQ(core::trimvariant(after[1].note[2]), "L12.LOC");
  EXPECT_EQ(core::trimvariant(store::stg.currelease.note[2]), "L12.LOC");
}

TEST_F(asaexport, refusedreplacementwritesnothing) {
  testsupport::scripteddialogs dialogs;
  drive.write("C:\\asafiles\\L1.XYZ", "old");
  const std::string path = store::barlistfullpath("J200-1");
  std::vector<store::barline> lines(1);
  lines.push_back(bar(1, "5", 480, "", "A"));
  ASSERT_TRUE(store::writebarlistfile(path, lines).ok);
  // The replacement question comes after the others, so a refusal ends an export that is already
  // under way and must still leave the old file as it was.
  dialogs->expectinput("Record # 1", "")
      .expectinput("3B Reference", "")
      .expectmsgbox("File already exists", platform::resno);
  links::flag ok = 0;
  links::createasabarlistfile(ok, path, "L1.XYZ", "J200", "1", "AB", store::stg.curjob, store::stg.currelease);
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_FALSE(ok);
  EXPECT_EQ(drive.read("C:\\asafiles\\L1.XYZ"), "old");
  EXPECT_EQ(settings::gs.parmsline137, 0);  // put back on the way out
}

}  // namespace

namespace {

// Every kind of line through a whole export: a bar, a mesh line typed as one, a MESH line, a
// bar function, a line of no quantity and an accessory. Each line that holds material reaches
// the file once, a mesh as mesh.
TEST_F(asaexport, everykindoflineinanexport) {
  testsupport::scripteddialogs dialogs;
  store::stg.curjob.jobnumber = "J100";
  store::stg.curjob.szish = "I";
  store::stg.curjob.lenim = "I";
  store::stg.currelease.jobnumber = "J100";
  store::stg.currelease.releasenumber = "J100-1";
  std::vector<store::releaserecord> rels(2);
  rels[1] = store::stg.currelease;
  ASSERT_TRUE(store::writereleasefile("J100", rels).ok);
  std::vector<store::barline> lines(1);
  lines.push_back(bar(10, "5", 960, "", "A1"));
  // Only the size marks this line as mesh; the next one also has the MESH code. Both must give the
  // same kind of record.
  store::barline typed = bar(4, "6X6W");
  lines.push_back(typed);
  store::barline meshfunction = bar(3, "6X6W");
  meshfunction.code = "MESH";
  lines.push_back(meshfunction);
  // Has a quantity and a size like a bar, yet gives no item record of its own.
  store::barline rang = bar(7, "5", 600);
  rang.code = "RANG";
  lines.push_back(rang);
  lines.push_back(bar(0, "5", 960, "", "Z0"));
  lines.push_back(bar(4, "CHAIR"));
  const std::string path = store::barlistfullpath("J100-1");
  ASSERT_TRUE(store::writebarlistfile(path, lines).ok);
  dialogs->expectinput("Comment/Address Record # 1", "")
      .expectinput("3B Reference", "")
      .expectmsgbox("1 Accessories Line(s)", platform::resyes)
      .expectmsgbox("Store this name", platform::resno);
  // This test pins the item records rather than the dialogue, so questions beyond the script are
  // let through for the export only.
  dialogs->allowunscripted(true);
  links::flag ok = 0;
  links::createasabarlistfile(ok, path, "L12.LOC", "J100", "1", "AB", store::stg.curjob, store::stg.currelease);
  dialogs->allowunscripted(false);
  ASSERT_TRUE(ok) << dialogs->transcripttext();
  const std::string text = drive.read("C:\\asafiles\\L12.LOC");
  std::vector<std::string> items;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    // Item records are the ones starting with 6; the other kinds are passed over.
    if (text.compare(at, 1, "6") == 0) items.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(items.size(), 3u) << text;
  EXPECT_EQ(cols(items[0], 1, 2), "6R");
  // A mesh item is laid out differently from a bar: M in column 2, the mesh size from column 4 and
  // the quantity right-aligned in 15 to 19, where a bar's quantity ends in column 8.
  EXPECT_EQ(cols(items[1], 1, 2) + cols(items[1], 4, 7) + cols(items[1], 15, 19), "6M6X6W    4");
  EXPECT_EQ(cols(items[2], 1, 2) + cols(items[2], 4, 7) + cols(items[2], 15, 19), "6M6X6W    3");
}

}  // namespace
