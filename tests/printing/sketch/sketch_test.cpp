// Bend sketch texts, the sketch field array of a line and the sketch drawn from it.
#include "printing/sketch/sketch.h"

#include <gtest/gtest.h>

#include "bending/types/bendtypes.h"
#include "bending/types/state.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "core/text.h"
#include "printing/helpers.h"
#include "printing/metrics.h"
#include "printing/sketch/sketchtexts.h"
#include "printing/surface.h"
#include "support/tempdrive.h"
#include "units/bendseqfields.h"

namespace {

using namespace printing;

// One byte per glyph, in the single-byte Western code page rather than UTF-8, so each fraction
// counts as one character in the expected texts.
const std::string half = "\xBD", quarter = "\xBC", threequarters = "\xBE";

class sketchtest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  // The settings, materials and print hooks are globals, so they are cleared after each test as
  // well as before it. Otherwise values set here would reach tests outside this fixture.
  void TearDown() override {
    resetprinthooks();
    testsupport::resetglobals();
  }
  // The globals are cleared first and filled afterwards; in the other order the glyphs and
  // materials set here would be lost.
  void reset() {
    testsupport::resetglobals();
    resetprinthooks();
    auto& gs = settings::gs;
    gs.parmsline4 = half;
    gs.parmsline5 = quarter;
    gs.parmsline6 = threequarters;
    auto& mg = materials::mg;
    const char* sizes[] = {"4", "5", "MESH"};
    // The category decides what counts as rebar: sizes 4 and 5 are R, MESH is M. The last case of
    // the bent and straight line test depends on that difference.
    const char* cats[] = {"R", "R", "M"};
    for (int i = 0; i < 3; ++i) {
      // Slots 1 to 3 are filled and slot 0 is left alone, so the count of 4 below is one past the
      // last filled slot.
      mg.materials[static_cast<std::size_t>(i + 1)].mat6 = sizes[i];
      mg.materials[static_cast<std::size_t>(i + 1)].category = cats[i];
    }
    mg.materialcount = 4;
  }
  testsupport::tempdrive drive;
};

// A length field reads from the right: one digit of quarter inches, two digits of inches, then
// feet. "   5062" is 5 feet, 06 inches and 2 quarters, which gives 5-6 and the half glyph. Zero
// feet drop out and leave an inch mark, and an all-zero or blank field gives no text. A FB or CR
// flag may stand on either side but comes out in front.
TEST_F(sketchtest, dimensiontexts) {
  struct row {
    std::string text, type, expected;
  };
  const row rows[] = {
      {"   5062", "17", "5-6" + half},
      {"   5061", "17", "5-6" + quarter},
      {"  12100", "17", "12-10"},
      {"   0090", "17", "9\""},
      {"   0003", "17", threequarters + "\""},
      {"   0000", "17", ""},
      {"0000000", "17", ""},
      {"       ", "17", ""},
      {"   5062FB", "17", "FB5-6" + half},
      {"FB   5062", "17", "FB5-6" + half},
      {"   5062CRFB", "17", "CR5-6" + half},  // CR wins
      {"   0090CR", "17", "CR9\""},
  };
  for (const row& r : rows) EXPECT_EQ(sketchdimensiontext(r.text, r.type), r.expected) << r.text;

  // With this setting on, the quarters are dropped, not rounded: 0093 is 9 3/4 inches and still
  // prints as 9".
  settings::gs.isvariant101 = -1;
  EXPECT_EQ(sketchdimensiontext("   5062", "17"), "5-6");
  EXPECT_EQ(sketchdimensiontext("   0093", "17"), "9\"");
  // Switched back at once, because the cases below expect fractions again.
  settings::gs.isvariant101 = 0;

  // Arcs in whole inches with setup line 515; the glyph goes before the one inch mark.
  settings::gs.parmsline515 = -1;
  // 5 feet 6 inches is 5 * 12 + 6 = 66 inches. Only the S1 type changes; type 17 keeps feet and
  // inches under the same setting.
  EXPECT_EQ(sketchdimensiontext("   5060", "S1"), "66\"");
  EXPECT_EQ(sketchdimensiontext("   5062", "S1"), "66" + half + "\"");
  EXPECT_EQ(sketchdimensiontext("   5062", "17"), "5-6" + half);

  // A site whose extra settings file switches the conversion off: the text as it stands.
  settings::gs.parmsline515 = 0;
  settings::gs.pinfilevariant = -1;
  settings::gs.isimperiallengths = 0;
  // Even without conversion the flag moves to the front, while the field's leading blanks stay.
  EXPECT_EQ(sketchdimensiontext("   1500FB", "17"), "FB   1500");
}

// The result is the type in upper case behind a blank, then seven characters per used entry: a
// two-digit number for the letter, the four position digits and the closing S or E. "a1020s"
// becomes 01 1020 S. The number comes from the letter, not from the slot: K in slot 4 gives 09 and
// R in slot 3 gives 00.
TEST_F(sketchtest, labelpositions) {
  bending::shaperecord r;
  r.bendtype = "t1 ";
  for (auto& e : r.sketchlabels) e = std::string(6, ' ');
  EXPECT_EQ(labelpositionstring(r), "");  // all blank
  r.sketchlabels[1] = "a1020s";
  r.sketchlabels[3] = "R5050E";
  r.sketchlabels[4] = "K0101S";
  EXPECT_EQ(labelpositionstring(r), " T1" "011020S" "005050E" "090101S");
  struct row {
    const char* entry;
  };
  // One bad entry empties the whole string, although the three good ones are still in the copy.
  // The cases are too short, a wrong closing letter, an unknown leading letter and too long.
  for (const char* bad : {"A102S", "A1020X", "Z1020S", "A10200S"}) {
    bending::shaperecord b = r;
    b.sketchlabels[7] = bad;
    EXPECT_EQ(labelpositionstring(b), "") << bad;
  }
}

TEST_F(sketchtest, couplerdescriptions) {
  struct row {
    const char* code;
    const char* text;
  };
  // Codes match whole, after trimming and without regard to case. XTR1 finds nothing although it
  // contains TR1, and DTS has a different text from DT, so matching on a prefix would give wrong
  // answers. Unlisted codes give an empty text.
  const row rows[] = {
      {"TR1", "THREADED"}, {" tr2 ", "THREADED"}, {"DTS", "TERM EE"},
      {"DTT", "TERMINATOR BOTH ENDS"}, {"MT", "TERMINATOR BOTH ENDS"}, {"DT", "TERMINATOR"},
      {"DTB", "TERMINATOR"}, {"DTH", "TERMINATOR"}, {"RT", "TERMINATOR"}, {"GT", "TERMINATOR"},
      {"DTF", "TERMINATOR"}, {"DA", "STANDARD COUPLER"}, {"UA", "STANDARD COUPLER"},
      {"AA", "STANDARD COUPLER"}, {"UP", "POSITION COUPLER"}, {"AP", "POSITION COUPLER"},
      {"DP", "POSITION COUPLER"}, {"DPB", "POSITION COUPLER"}, {"GP", "POSITION COUPLER"},
      {"NC", "NATIONAL COARSE THREAD"}, {"NCB", "NATIONAL COARSE THREAD"},
      {"NLT", "NATIONAL COARSE 1 END ONLY"}, {"LKY", "TERMINATOR TO LK"},
      {"LKZ", "TERMINATOR TO LK9"}, {"RLX", "SA FEMALE"}, {"RLY", "SA FEMALE"},
      {"C", ""}, {"LK9", ""}, {"17", ""}, {"", ""}, {"XTR1", ""},
  };
  for (const row& r : rows) EXPECT_EQ(couplerdescription(r.code), r.text) << r.code;
}

TEST_F(sketchtest, labellisttexthelpers) {
  struct row {
    const char* text;
    const char* digits;
  };
  // Only digits directly before the first dash count. "AB-12-4" gives nothing because a letter
  // precedes its first dash, and "1234" gives nothing because it has no dash.
  const row rows[] = {{"ABC12-4", "12"}, {"AB-12-4", ""}, {"1234", ""}, {"PM 12-W1,3", "12"},
                      {"XYZ-1", ""},     {"ABCD-1", ""}, {"", ""},      {"AB", ""}};
  for (const row& r : rows) EXPECT_EQ(digitsbeforedash(r.text), r.digits) << r.text;
  EXPECT_EQ(trimtrailingunderscores("___"), "");
  EXPECT_EQ(trimtrailingunderscores("A_B__"), "A_B");
  EXPECT_EQ(trimtrailingunderscores(""), "");
}

// The order shifts on the way: fields 15 to 25 go to labels 1 to 11, while field 26 wraps round to
// label 0. The trimmed type goes to 12 and the caller's text to 13.
TEST_F(sketchtest, copiesfieldsintothelabelarray) {
  sketchfields f(sketchfieldcount);
  for (std::size_t i = 15; i <= 26; ++i) f[i] = "f" + std::to_string(i);
  f[14] = " T1 ";
  sketchlabels out;
  // Filled beforehand so that a label the copy skips would still read "x"; slot 14 has to come
  // back empty.
  out.fill("x");
  copysketchfields(f, "caller", out);
  EXPECT_EQ(out[0], "f26");
  EXPECT_EQ(out[1], "f15");
  EXPECT_EQ(out[11], "f25");
  EXPECT_EQ(out[12], "T1");
  EXPECT_EQ(out[13], "caller");
  EXPECT_EQ(out[14], "");
}

TEST_F(sketchtest, dotpicturefilesreadwhattheyhold) {
  // The length is given because the data contains a zero byte, which would otherwise end the
  // string after one character. The bytes are 16-bit values, low byte first: 01 00 is 1 and 02 01
  // is 0x0102.
  drive.write("C:\\TRILK97\\SYSTEM\\pix\\T17.PCS", std::string("\x01\x00\x02\x01\x05", 5));
  const std::string path = dotpicturefile("17");
  EXPECT_EQ(path, "C:\\TRILK97\\SYSTEM\\pix\\T17.PCS");
  std::vector<std::int16_t> records(4, -7);
  EXPECT_TRUE(readdotpicturefile(path, records));
  // Two whole values; the odd byte and the rest of the array stay as prepared.
  EXPECT_EQ(records, (std::vector<std::int16_t>{1, 0x0102, -7, -7}));
  // An array shorter than the file is filled to its own size and no further.
  std::vector<std::int16_t> one(1, -7);
  EXPECT_TRUE(readdotpicturefile(path, one));
  EXPECT_EQ(one, std::vector<std::int16_t>{1});
  std::vector<std::int16_t> untouched(2, -7);
  // No T18 picture was written, yet the call returns true and leaves the array alone. A true
  // result therefore does not prove that anything was read.
  EXPECT_TRUE(readdotpicturefile(dotpicturefile("18"), untouched));
  EXPECT_EQ(untouched, (std::vector<std::int16_t>(2, -7)));
  // Only letters and digits name a picture.
  for (const char* t : {"..\\17", "1/7", "", "C:", "1 7"}) EXPECT_EQ(dotpicturefile(t), "") << t;
}

store::barline barline(const std::string& size, const std::string& type) {
  store::barline l;
  l.szgr = size;
  l.typ = type;
  l.qty = 1;
  return l;
}

TEST_F(sketchtest, sketchfieldsofabentandastraightline) {
  store::barline t1 = barline("5", "T1");
  // Lengths are in quarter inches, with A at index 1. B is 262, which is 65 inches and 2 quarters,
  // or 5 feet 5 1/2 inches, written as 5052. Dimension n lands in field 14 + n, so A is field 15
  // and H is field 22.
  std::array<std::int32_t, 13> dims{};
  dims[1] = 48;   // A 1-0
  dims[2] = 262;  // B 5-5 2/4
  dims[3] = 36;   // C 9"
  dims[8] = 4;    // H 1"
  // Two dimension numbers are packed as first * 100 + second. A positive value marks them FB, a
  // negative one CR.
  t1.holddims = 2 * 100 + 3;  // B and C held
  sketchfields f;
  sketchtexts14 labels, letters;
  barlinetosketchfields(-1, -1, t1, dims, f, labels, letters);
  ASSERT_EQ(f.size(), sketchfieldcount);
  EXPECT_EQ(f[3], "5");
  EXPECT_EQ(f[14], " T1 ");
  EXPECT_EQ(f[15], "   1000");
  EXPECT_EQ(f[16], "   505" "2FB");
  EXPECT_EQ(f[17], "   0090FB");
  EXPECT_EQ(f[22], "   0010");
  // D was left at zero, so its field is empty rather than a row of zeros, and its letter is empty
  // too.
  EXPECT_EQ(f[18], "");
  EXPECT_EQ(labels[2], "FB5-5" + half);
  EXPECT_EQ(labels[3], "FB9\"");
  EXPECT_EQ(letters[8], "H");
  EXPECT_EQ(letters[4], "");
  EXPECT_EQ(labels[13], "T1");
  // Here 10 stands for H, although H is index 8 in the lengths, so the two numberings must not be
  // mixed. B loses its earlier FB because the fields are rebuilt on every call.
  t1.holddims = -(1 * 100 + 10);  // A and H critical
  barlinetosketchfields(-1, -1, t1, dims, f, labels, letters);
  EXPECT_EQ(f[15], "   1000CR");
  EXPECT_EQ(f[22], "   0010CR");
  EXPECT_EQ(f[16], "   5052");
  // In millimetres when the sketch shows metric lengths.
  barlinetosketchfields(-1, 0, t1, dims, f, labels, letters);
  // 48 quarters are 12 inches, 304.8 mm, rounded to 305. The number is right-aligned in seven
  // characters and the flag follows it.
  EXPECT_EQ(f[15], "    305CR");
  EXPECT_EQ(f[27], "M");

  store::barline straight = barline("4", "");
  straight.taglen = 240;
  std::array<std::int32_t, 13> none{};
  barlinetosketchfields(-1, -1, straight, none, f, labels, letters);
  EXPECT_EQ(f[14], " STR ");
  // The array still held 305CR from the call before, so the empty field also shows that old
  // contents are cleared.
  EXPECT_EQ(f[15], "");
  // Only with this setting does a straight bar show its length, taken from the tag length: 240
  // quarters are 60 inches, or 5 feet.
  settings::gs.parmsline328 = -1;
  barlinetosketchfields(-1, -1, straight, none, f, labels, letters);
  EXPECT_EQ(f[15], "   5000");
  // A bent type on a size that is no rebar material is drawn straight.
  barlinetosketchfields(-1, -1, barline("MESH", "17"), dims, f, labels, letters);
  EXPECT_EQ(f[14], " STR ");
}

// Every item the sketch put on the page lies inside its box (twips, with a hair of slack for
// the thinnest lines).
void expectinsidebox(const page& p, double x, double y, double w, double h, const std::string& what) {
  // Page items are in inches and the box is in twips, 1440 to the inch, so the slack is one twip.
  const double slack = 1.0 / 1440;
  const double l = x / 1440 - slack, t = y / 1440 - slack, r = (x + w) / 1440 + slack,
               b = (y + h) / 1440 + slack;
  for (const shapeitem& s : p.shapes) {
    // A shape's end points may come in either order, so the smaller and larger of each pair are
    // compared with the edges.
    EXPECT_GE(std::min(s.x1, s.x2), l) << what;
    EXPECT_LE(std::max(s.x1, s.x2), r) << what;
    EXPECT_GE(std::min(s.y1, s.y2), t) << what;
    EXPECT_LE(std::max(s.y1, s.y2), b) << what;
  }
  for (const textitem& tx : p.texts) {
    const double width = textwidthtwips(tx.fontname, tx.points, tx.bold, tx.italic, tx.text) / 1440;
    EXPECT_GE(tx.x, l) << what << " " << tx.text;
    EXPECT_LE(tx.x + width, r) << what << " " << tx.text;
    EXPECT_GE(tx.y, t) << what << " " << tx.text;
    EXPECT_LE(tx.y + tx.height, b) << what << " " << tx.text;
  }
}

TEST_F(sketchtest, sketchesstayinsidetheirboxandputthefontback) {
  store::barline t1 = barline("5", "T1");
  std::array<std::int32_t, 13> dims{};
  dims[1] = 48, dims[2] = 262, dims[3] = 36, dims[4] = 262, dims[5] = 36, dims[8] = 4;
  store::barline l17 = barline("5", "17");
  std::array<std::int32_t, 13> dims17{};
  dims17[2] = 480, dims17[3] = 1200, dims17[4] = 480;  // B, C, D
  store::barline straight = barline("4", "");
  straight.taglen = 2400;
  settings::gs.parmsline328 = -1;
  VSPrinter& vp = vsprinter();
  for (double scale : {0.22, 0.5, 0.8}) {
    for (bool overlaid : {false, true}) {
      for (const auto* line : {&t1, &l17, &straight}) {
        // The last arm is a temporary, so the whole expression yields a copy; binding it to a
        // const reference keeps that copy alive for the loop body.
        const auto& d = line == &t1 ? dims : line == &l17 ? dims17 : std::array<std::int32_t, 13>{};
        sketchfields f;
        sketchtexts14 labels, letters;
        barlinetosketchfields(-1, -1, *line, d, f, labels, letters);
        vp.reset();
        vp.startdoc();
        // These settings differ from plain defaults, so anything the sketch changes and does not
        // put back shows in the comparisons after the call.
        vp.setfontname("Courier");
        vp.setfontsize(13);
        vp.setfontbold(true);
        vp.settextangle(900);
        vp.setpenwidth(7);
        vp.settextcolor(255);
        vp.setcurrentx(11);
        vp.setcurrenty(22);
        const fontstate before = vp.font();
        const double x = 1440, y = 2000;
        printbendsketches(f, x, y, scale, overlaid, overlaid ? "#5 T1" : "");
        const std::string what = core::trimvariant(line->typ) + " at " + std::to_string(scale);
        const page& p = vp.doc().pages.back();
        EXPECT_FALSE(p.shapes.empty()) << what;
        expectinsidebox(p, x, y, sketchboxwidth * scale, sketchboxheight * scale, what);
        EXPECT_EQ(vp.fontname(), before.name);
        EXPECT_EQ(vp.fontsize(), before.size);
        EXPECT_EQ(vp.fontbold(), before.bold);
        EXPECT_EQ(vp.textangle(), before.angle);
        EXPECT_EQ(vp.penwidth(), 7);
        EXPECT_EQ(vp.textcolor(), 255);
        EXPECT_EQ(vp.currentx(), 11);
        EXPECT_EQ(vp.currenty(), 22);
        // The straight bar carries one length at most, so the count applies only to the bent
        // types. Type 17 has three dimensions, which sets the minimum, and the caption is left out
        // of the count.
        if (line != &straight) {
          // Each given dimension is written once.
          int texts = 0;
          for (const textitem& t : p.texts) texts += t.text != "#5 T1";
          EXPECT_GE(texts, 3) << what;
        }
      }
    }
  }
  // The fields are read, not changed, and the path settings are as they were.
  sketchfields f;
  sketchtexts14 labels, letters;
  barlinetosketchfields(-1, -1, t1, dims, f, labels, letters);
  const sketchfields copy = f;
  // One path setting is 0 and the other is still -1 from above, so a sketch that left either one
  // switched would be noticed.
  settings::gs.parmsline327 = 0;
  vp.startdoc();
  printbendsketches(f, 0, 0, 0.5, false);
  EXPECT_EQ(f, copy);
  EXPECT_EQ(settings::gs.parmsline327, 0);
  EXPECT_EQ(settings::gs.parmsline328, -1);
}

}  // namespace
