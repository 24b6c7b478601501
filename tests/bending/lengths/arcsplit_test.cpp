/*
 * Checks how arc bars that stand too high are cut into lapped pieces, how hoops longer than the
 * stock are handed to a ring function, and when a long flat arc may ship straight. Most tests
 * solve a line first, because the split decides by the solved height H, then pass it to arcsplit,
 * which changes quantity, type and dimensions in place or fills a list of generated lines. The
 * length unit, height limit, stock and lap table, hooks and current dialogs are global, so a test
 * sets them before the call that depends on them.
 */
#include "bending/lengths/arcsplit.h"

#include <gtest/gtest.h>

#include <deque>

#include "bending/lengths/linelengths.h"
#include "bending/lengths/solver.h"
#include "bending/lengthstestsupport.h"
#include "units/lengths.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "data/storestate.h"
#include "support/tempdrive.h"

namespace {

using namespace lengthstest;
using namespace bending::dimslot;

class arcsplit : public lengthsfixture {
 protected:
  void TearDown() override {
    testsupport::resetglobals();
    lengthsfixture::TearDown();
  }
  // Stock and lap of bar size 5 (row 4 of the table), in quarter-inches.
  static void stockandlapofsize5(std::int32_t stock, std::int32_t lap) {
    // Column 1 is the stock length, column 2 the lap. Both stay in quarter-inches when lengths are
    // metric.
    store::stg.stocklaptable[4][1] = stock;
    store::stg.stocklaptable[4][2] = lap;
  }
  // A solved arc of type 9 (or 37) with arc length B and radius R, quantity 5.
  static store::barline arc(const std::string& type, std::int32_t b, std::int32_t r) {
    store::barline l = line(type, "");
    l.dim[B] = b;
    l.dim[R] = r;
    // A split multiplies the quantity by the number of pieces, so with 5 bars a result of 10 means
    // two pieces and 15 means three.
    l.qty = 5;
    std::int16_t out = 0;
    bending::computetagcutlengths(l, out);
    return l;
  }
  static store::barline hoop(std::int32_t o) {
    store::barline l = line("T3", "");
    // O is the diameter across the hoop: 480 comes back as pieces with R = 240.
    l.dim[O] = o;
    l.qty = 3;
    std::int16_t out = 0;
    bending::computetagcutlengths(l, out);
    return l;
  }
  // Splits without questions, with a remembered lap.
  static std::int16_t split(store::barline& l, std::int32_t lap) {
    // With asking at 0 and a lap given, no box comes up. The 0 after the prefix keeps the ring
    // function off. The lap is this helper's own copy, so callers don't see a change to it.
    std::int16_t asking = 0, generated = 0;
    std::vector<store::barline> lines;
    bending::arcsplit(l, asking, lap, ": ", 0, generated, lines);
    return generated;
  }
  static void metriclengths() {
    metric();
  }
};

// The arc height a piece of this arc length gets from the solver, in quarter-inches.
std::int32_t heightof(std::int32_t b, std::int32_t r) {
  store::barline l = line("9", "");
  l.dim[B] = b;
  l.dim[R] = r;
  std::int16_t out = 0;
  bending::computetagcutlengths(l, out);
  // This is in quarter-inches, so comparing it directly with a line's H only works in the imperial
  // tests.
  return core::lengthinquarterinches(l.dim[H]);
}

TEST_F(arcsplit, AHighArcSplitsIntoLappedPieces) {
  // 40 feet of arc on a 13-foot-4 radius: far above the 7-foot-4 limit.
  store::barline l = arc("9", 1920, 640);
  ASSERT_GT(l.dim[H], 352);
  EXPECT_EQ(split(l, 96), 0);
  EXPECT_EQ(l.qty, 10);
  EXPECT_EQ(core::trimvariant(l.typ), "9");
  EXPECT_EQ(l.dim[B], 1008);  // 21 feet: half of 40 feet and one lap
  EXPECT_EQ(l.dim[R], 640);
  EXPECT_EQ(l.dim[H], heightof(1008, 640));
  EXPECT_LE(l.dim[H], 352);
  EXPECT_EQ(l.taglen, 1008);

  // A lower limit needs three pieces of 14 feet 8 inches.
  settings::gs.archeightlimit = 176;
  // Makes sure two pieces really are too high here (about 188), so that the third piece is due to
  // the limit. Three pieces are (1920 + 2 x 96) / 3 = 704 long and stand about 94 high.
  ASSERT_GT(heightof(1008, 640), 176);
  l = arc("9", 1920, 640);
  split(l, 96);
  EXPECT_EQ(l.qty, 15);
  EXPECT_EQ(l.dim[B], 704);
}

TEST_F(arcsplit, AnArcAtTheLimitIsNotSplit) {
  // All four arc dimensions given: the solver keeps them as they are.
  store::barline l = line("9", "B=1920 R=640 O=1277 H=352");
  // This line goes to the split without a solver run, so its tag length is set by hand. The given
  // H is not the one B and R would produce (about 595), which lets the test place it exactly on
  // the limit.
  l.taglen = 1920;
  l.qty = 5;
  const store::barline before = l;
  split(l, 96);
  EXPECT_EQ(l.qty, 5);
  EXPECT_EQ(l.dim, before.dim);

  // One quarter-inch more is enough: the limit itself is still allowed, and only a height above it
  // splits.
  l.dim[H] = 353;
  split(l, 96);
  EXPECT_EQ(l.qty, 10);
  EXPECT_EQ(l.dim[B], 1008);
}

TEST_F(arcsplit, MetricArcsAreSplitInMillimetres) {
  // The unit has to change before the line is built, since the solver must read 12192 as
  // millimetres.
  metriclengths();
  // The same 40-foot arc in millimetres; the limit stays 7 feet 4 inches.
  store::barline l = arc("9", 12192, 4064);
  ASSERT_GT(core::mmtoquarterinches(l.dim[H]), 352);
  split(l, 610);
  EXPECT_EQ(l.qty, 10);
  EXPECT_EQ(l.dim[B], 6401);  // (12192 + 610) / 2
  EXPECT_EQ(l.dim[R], 4064);
  EXPECT_EQ(l.taglen, 6401);
  EXPECT_LE(core::mmtoquarterinches(l.dim[H]), 352);

  // Two pieces stand 188 quarter-inches high (1194 mm): above a 176 limit, so three are cut.
  settings::gs.archeightlimit = 176;
  l = arc("9", 12192, 4064);
  split(l, 610);
  EXPECT_EQ(l.qty, 15);
  EXPECT_EQ(l.dim[B], 4471);  // (12192 + 2 x 610) / 3
  EXPECT_LE(core::mmtoquarterinches(l.dim[H]), 176);
  // The default limit must be back for the next two heights; at 176 both would be split.
  settings::gs.archeightlimit = 352;

  // 2238 mm is 352 quarter-inches, 2239 mm one more.
  l = line("9", "B=12192 R=4064 O=8111 H=2238");
  l.taglen = 12192;
  l.qty = 5;
  split(l, 610);
  EXPECT_EQ(l.qty, 5);
  // The height is compared in whole quarter-inches: 2238 / 6.35 = 352.4 rounds to 352 and stays,
  // 2239 / 6.35 = 352.6 rounds to 353 and splits.
  l.dim[H] = 2239;
  split(l, 610);
  EXPECT_EQ(l.qty, 10);
  EXPECT_EQ(l.dim[B], 6401);
}

TEST_F(arcsplit, ALapTooLongForAnyPieceCountLeavesTheLine) {
  // Every piece is longer than the lap, and an arc of the lap alone is above the limit.
  store::barline l = arc("9", 1920, 640);
  const store::barline before = l;
  // A piece is (1920 + (n - 1) x 1500) / n = 1500 + 420 / n long, so more pieces only bring it
  // closer to 1500. That length still stands about 391 high, so no count can meet the limit and
  // the search has to give up.
  ASSERT_GT(heightof(1500, 640), 352);
  split(l, 1500);
  EXPECT_EQ(l.qty, before.qty);
  EXPECT_EQ(l.dim, before.dim);
  EXPECT_EQ(l.taglen, before.taglen);
}

TEST_F(arcsplit, AnArcOfMoreThanHalfACircleBecomesType9Pieces) {
  store::barline l = arc("37", 2400, 640);
  ASSERT_EQ(core::trimvariant(l.typ), "37");
  split(l, 96);
  // Half a circle at this radius is about 2011, so 2400 is past it. Two pieces of (2400 + 96) / 2
  // = 1248 stand about 281 high, which is within the limit.
  const std::int32_t pieces = l.qty / 5;
  ASSERT_GE(pieces, 2);
  EXPECT_EQ(core::trimvariant(l.typ), "9");
  // 2400.0 keeps the division in floating point; whole numbers would be cut off before the
  // rounding.
  EXPECT_EQ(l.dim[B], core::clng32(core::roundhalfeven((2400.0 + (pieces - 1) * 96) / pieces)));
  EXPECT_LE(l.dim[H], 352);
}

TEST_F(arcsplit, AHoopBecomesArcPiecesWithALapEach) {
  // A 10-foot hoop: two pieces would each pass half a circle, so three are tried without a
  // height test of the two.
  store::barline l = hoop(480);
  split(l, 96);
  // A closed ring needs as many laps as pieces, where an open arc needs one fewer. Two pieces
  // would be (1508 + 192) / 2 = 850, past the half circle of 754; three make 3 hoops into 9 bars.
  EXPECT_EQ(l.qty, 9);
  EXPECT_EQ(core::trimvariant(l.typ), "9");
  EXPECT_EQ(l.dim[R], 240);
  EXPECT_EQ(l.dim[B], 599);  // (3.14159 x 480 + 3 laps) / 3
  EXPECT_EQ(l.dim[H], heightof(599, 240));
  EXPECT_LE(l.dim[H], 352);
  EXPECT_EQ(l.dim[K], 0);
}

TEST_F(arcsplit, QuestionsAndTheirAnswers) {
  testsupport::scripteddialogs d;
  store::barline l = arc("9", 1920, 640);
  const store::barline before = l;
  std::int16_t asking = -1, generated = 0;
  std::int32_t lap = 96;
  std::vector<store::barline> lines;

  // Answers are scripted before the call that shows the box. A No must leave the line as it was.
  d->expectmsgbox("LINE 3 -- Type 9 - Do you want to split this arc bar?", platform::resno);
  bending::arcsplit(l, asking, lap, "LINE 3 -- ", 0, generated, lines);
  EXPECT_EQ(l.qty, before.qty);
  EXPECT_EQ(l.dim, before.dim);
  // back() on an empty transcript would be undefined, so the test stops here if nothing was shown.
  ASSERT_FALSE(d->transcript().empty());
  EXPECT_NE(d->transcript().back().find("[Arc Height H = " + core::formatlengthinunit(l.dim[H], -1) + "]"),
            std::string::npos)
      << d->transcripttext();

  // No remembered lap: it is asked for once and remembered; an empty answer changes nothing.
  lap = -1;
  // A lap of -1 means none is remembered. The yes or no comes first, then the lap, and an empty
  // answer leaves -1, so the next call asks again.
  d->expectmsgbox("Do you want to split", platform::resyes);
  d->expectinput("Lap Length for Splitting Arc Bar Size 5", "");
  bending::arcsplit(l, asking, lap, ": ", 0, generated, lines);
  EXPECT_EQ(l.qty, before.qty);
  EXPECT_EQ(lap, -1);

  d->expectmsgbox("Do you want to split", platform::resyes);
  d->expectinput("Lap Length for Splitting Arc Bar Size 5", "2-00");
  bending::arcsplit(l, asking, lap, ": ", 0, generated, lines);
  EXPECT_EQ(lap, 96);
  EXPECT_EQ(l.qty, 10);
  EXPECT_EQ(l.dim[B], 1008);
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

// Records the input boxes and answers them in turn.
class recordingdialogs : public platform::dialogs {
 public:
  // Once the queue is empty, an input box gets an empty text. The tests below queue nothing, so
  // each call stops at its question, with the line unsplit and no lap remembered.
  std::deque<std::string> answers;
  // Both grow together: the same index in each belongs to the same box.
  std::vector<std::string> titles, defaults;
  platform::msgboxresult msgbox(const std::string&, int, const std::string&) override {
    return platform::resyes;
  }
  std::string inputbox(const std::string&, const std::string& title,
                       const std::string& defaulttext) override {
    titles.push_back(title);
    defaults.push_back(defaulttext);
    std::string a = answers.empty() ? std::string() : answers.front();
    if (!answers.empty()) answers.pop_front();
    return a;
  }
  void displaybox(const std::string&, double) override {}
  void hourglass(bool) override {}
};

TEST_F(arcsplit, TheLapQuestionOffersTheTableLapOrTheHoopsOwn) {
  auto rec = std::make_shared<recordingdialogs>();
  const auto previous = platform::setui(rec);
  stockandlapofsize5(2880, 120);
  store::barline l = hoop(480);
  l.dim[K] = 40;
  std::int16_t asking = 0, generated = 0;
  std::int32_t lap = -1;
  std::vector<store::barline> lines;
  // The ring function is allowed here, but the stock of 2880 covers the 1508 around the hoop, so
  // the ordinary lap question comes up and offers the hoop's K.
  bending::arcsplit(l, asking, lap, ": ", -1, generated, lines);  // stock long enough: no ring
  l.dim[K] = 0;
  l.dim[G] = 24;
  bending::arcsplit(l, asking, lap, ": ", 0, generated, lines);
  l.dim[G] = 0;
  bending::arcsplit(l, asking, lap, ": ", 0, generated, lines);
  // A hoop longer than the stock, without the ring function: the lap is asked for.
  stockandlapofsize5(1000, 120);
  bending::arcsplit(l, asking, lap, ": ", 0, generated, lines);
  // These texts are made while lengths are still imperial, as they were for the first four boxes.
  const std::string lap40 = core::trimvariant(core::formatlength(40));
  const std::string lap24 = core::trimvariant(core::formatlength(24));
  const std::string lap120 = core::trimvariant(core::formatlength(120));
  // In metric lengths the table's quarter-inches are offered as millimetres.
  metric();
  store::barline m = arc("9", 12192, 4064);
  bending::arcsplit(m, asking, lap, ": ", 0, generated, lines);
  // The old dialogs go back before the ASSERT, which leaves the test at once on failure and would
  // otherwise keep the recorder installed.
  platform::setui(previous);
  ASSERT_EQ(rec->defaults.size(), 5u);
  EXPECT_EQ(rec->titles[0], "Arc Bar");
  EXPECT_EQ(rec->defaults[0], lap40);
  EXPECT_EQ(rec->defaults[1], lap24);
  EXPECT_EQ(rec->defaults[2], lap120);
  EXPECT_EQ(rec->titles[3], "Arc Bar");
  EXPECT_EQ(rec->defaults[3], lap120);
  EXPECT_EQ(rec->defaults[4], "762");  // 120 / 4 x 25.4
  EXPECT_EQ(generated, 0);
}

TEST_F(arcsplit, TheRingQuestionOffersTheTableStockAndLap) {
  auto rec = std::make_shared<recordingdialogs>();
  const auto previous = platform::setui(rec);
  stockandlapofsize5(1000, 120);
  store::barline l = hoop(480);  // 1508 around: longer than the stock
  // The hoop's own lap is set to show that this question ignores it: the default offers the
  // table's 120, not 40.
  l.dim[K] = 40;
  std::int16_t asking = 0, generated = 0;
  std::int32_t lap = -1;
  std::vector<store::barline> lines;
  bending::arcsplit(l, asking, lap, ": ", -1, generated, lines);
  platform::setui(previous);
  ASSERT_EQ(rec->titles.size(), 1u);
  EXPECT_EQ(rec->titles[0], "Enter Stock, Lap length (separate with comma)");
  EXPECT_EQ(rec->defaults[0], core::trimvariant(core::formatlength(1000)) + " , " +
                                  core::trimvariant(core::formatlength(120)));
  EXPECT_EQ(generated, 0);
  EXPECT_EQ(lap, -1);
}

TEST_F(arcsplit, ALongHoopBecomesRingFunctionLines) {
  store::barline seen;
  stockandlapofsize5(1000, 96);  // a stock shorter than the hoop's 1508
  bending::arcsplithooks.generatefunctionbars = [&seen](const store::barline& f,
                                                        std::vector<store::barline>& lines,
                                                        double&) {
    seen = f;
    // The checks read from index 1 on. Quantities 4 and 1 are for one hoop; arcsplit multiplies
    // them by the line's 3 to give 12 and 3.
    lines.assign(3, store::barline{});
    lines[1].qty = 4;
    lines[2].qty = 1;
  };
  bending::arcsplithooks.copyfunctionheader = [](std::vector<store::barline>& lines,
                                                 std::size_t i, const store::barline& f,
                                                 std::int32_t, std::int16_t) {
    lines[i].szgr = f.szgr;
  };

  testsupport::scripteddialogs d;
  store::barline l = hoop(480);
  const store::barline before = l;
  std::int16_t asking = 0, generated = 0;
  std::int32_t lap = -1;
  std::vector<store::barline> lines;

  // The typed stock and lap, 1920 and 96 quarter-inches, reach the function's inputs 4 and 5 in
  // place of the table's stock of 1000. Inputs 1 and 2 both get the radius, half of 480.
  d->expectinput("split T3 line?", "40-00 , 2-00");
  bending::arcsplit(l, asking, lap, ": ", -1, generated, lines);
  EXPECT_EQ(generated, -1);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].qty, 12);
  EXPECT_EQ(lines[2].qty, 3);
  EXPECT_EQ(core::trimvariant(lines[1].szgr), "5");
  EXPECT_EQ(core::trimvariant(seen.code), "DNUT");
  EXPECT_EQ(seen.dfinputs[1], 240);
  EXPECT_EQ(seen.dfinputs[2], 240);
  EXPECT_EQ(seen.dfinputs[4], 1920);
  EXPECT_EQ(seen.dfinputs[5], 96);
  // The generated bars come back only through lines; the hoop's own line keeps its quantity, type
  // and dimensions.
  EXPECT_EQ(l.qty, before.qty);
  EXPECT_EQ(l.typ, before.typ);
  EXPECT_EQ(l.dim, before.dim);

  // No comma, or a lap not shorter than the stock: nothing is generated.
  for (const char* answer : {"40-00", ",2-00", "2-00 , 2-00"}) {
    // The list still holds the bars of the call before, and generated is still -1 from the
    // successful one, so the first refused answer also proves that the flag is set back to 0.
    lines.clear();
    d->expectinput("split T3 line?", answer);
    bending::arcsplit(l, asking, lap, ": ", -1, generated, lines);
    EXPECT_EQ(generated, 0) << answer;
    EXPECT_TRUE(lines.empty()) << answer;
  }
  EXPECT_EQ(l.dim, before.dim);
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

TEST_F(arcsplit, ARingFunctionThatGeneratesNothingKeepsTheHoop) {
  stockandlapofsize5(1000, 96);
  bending::arcsplithooks.generatefunctionbars = [](const store::barline&, std::vector<store::barline>& lines,
                                                   double& weight) {
    // A list with nothing past index 0 and no weight counts as nothing generated. The hoop then
    // stays whole and is not cut into arc pieces instead.
    lines.assign(1, store::barline{});
    weight = 0;
  };
  testsupport::scripteddialogs d;
  d->expectinput("split T3 line?", "40-00 , 2-00");
  store::barline l = hoop(480);
  const store::barline before = l;
  std::int16_t asking = 0, generated = 0;
  std::int32_t lap = -1;
  std::vector<store::barline> lines;
  bending::arcsplit(l, asking, lap, ": ", -1, generated, lines);
  EXPECT_EQ(generated, 0);
  EXPECT_EQ(l.qty, before.qty);
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

TEST_F(arcsplit, LinesThatAreNoHighArcAreLeftAlone) {
  // Each line fails for its own reason: 17 is not an arc type, 400 of arc on a radius of 2000
  // stands only about 10 high, and the last has B and R but no height given.
  for (store::barline l : {arc("17", 1920, 640), arc("9", 400, 2000), line("9", "B=1920 R=640")}) {
    const store::barline before = l;
    split(l, 96);
    EXPECT_EQ(l.qty, before.qty) << l.typ;
    EXPECT_EQ(l.dim, before.dim) << l.typ;
  }
}

struct straightcase {
  const char* size;
  std::int32_t radius;
  std::int32_t tag;
  bool straight;
};

TEST_F(arcsplit, LongFlatArcsMayShipStraight) {
  // Radius and length must both reach the minimum for the bar size, and the minimum itself passes.
  // A size without a row needs 24000 of each, and a size may be written with a leading #.
  const straightcase cases[] = {
      {"5", 720, 480, true},       // 15 feet radius, 10 feet long
      {"5", 719, 480, false},
      {"5", 720, 479, false},
      {"#8", 2880, 1440, true},    // 60 and 30 feet
      {"12", 24000, 24000, true},  // no row: 500 feet of both
      {"12", 23999, 24000, false},
  };
  for (const auto& c : cases) {
    store::barline l = line("9", "");
    l.szgr = c.size;
    l.dim[B] = c.tag;
    l.dim[R] = c.radius;
    l.dim[H] = 20;
    l.taglen = c.tag;
    // The cut length differs from the tag length so that the checks can tell the one that is
    // cleared from the one that is kept.
    l.cutlen = c.tag - 4;
    std::int16_t asking = 0;
    bending::type9shipstraight(l, asking, "");
    EXPECT_EQ(core::isblanktext(l.typ) != 0, c.straight) << c.size << " " << c.radius;
    if (c.straight) {
      EXPECT_EQ(l.cutlen, 0);
      EXPECT_EQ(l.taglen, c.tag);
      // A straight bar keeps no bend dimensions; its length lives on in the tag length alone.
      EXPECT_EQ(l.dim, bending::dimarray{});
    }
  }
}

TEST_F(arcsplit, ShippingStraightAsksAndWorksInMillimetres) {
  testsupport::scripteddialogs d;
  store::barline l = line("9", "B=480 R=720");
  l.taglen = 480;
  std::int16_t asking = -1;
  d->expectmsgbox("LINE 2 -- Do you want this Type 9 bar to ship as a straight bar?", platform::resno);
  bending::type9shipstraight(l, asking, "LINE 2 -- ");
  EXPECT_EQ(core::trimvariant(l.typ), "9");
  EXPECT_TRUE(d->done()) << d->transcripttext();

  metric();
  l = line("9", "B=3048 R=4572");  // 10 and 15 feet in millimetres, size 16 = bar 5
  l.taglen = 3048;
  d->expectmsgbox("ship as a straight bar", platform::resyes);
  bending::type9shipstraight(l, asking, "");
  EXPECT_TRUE(core::isblanktext(l.typ));
  EXPECT_EQ(l.taglen, 3048);

  // 4560 mm is about 718 quarter-inches, short of the 720 needed, so the bar stays type 9. No
  // answer is scripted because no question is due, although asking is still on.
  l = line("9", "B=3048 R=4560");
  l.taglen = 3048;
  bending::type9shipstraight(l, asking, "");
  EXPECT_EQ(core::trimvariant(l.typ), "9");
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

}  // namespace
