// The callout text file: the lines a callout takes, their preparation and the file's layout
// in each format.
#include <cmath>

#include "cad/connect/connection.h"
#include "cad/drawing/calloutfile.h"
#include "platform/files.h"
#include "data/settingsstate.h"
#include "store/barlistfiles.h"

#include "callouttextfixture.h"
#include "core/files.h"
#include "lines/weights.h"
#include "platform/files.h"

namespace {

// Each test fills the global line array with lines(), chooses a format with range(), sets further
// choices and reads the result through file(). The order matters: range() takes its default last
// line from the array, and choices must be set after it where it would overwrite them.
class calloutfile : public testsupport::calloutstate {
 protected:
  // The base class sets up first, so that acadfolder is read from the state it leaves. The small
  // file puts that folder on the test drive.
  void SetUp() override {
    calloutstate::SetUp();
    drive.write(settings::gs.acadfolder + "keep", "");
  }
  static void lines(const std::vector<store::barline>& v) {
    detailing::dg.linearray.assign(1, store::barline{});
    for (const store::barline& l : v) detailing::dg.linearray.push_back(l);
  }
  // A last of 0 means up to the end of the array. Only the bent, straight and mark choices are
  // reset; heading, notes, weight, boxes and the rest carry over from an earlier call in the same
  // test.
  static void range(std::int16_t format, int first = 1, int last = 0) {
    cad::cs.calloutformat = format;
    cad::cs.calloutfirstline = static_cast<std::int16_t>(first);
    cad::cs.calloutlastline = static_cast<std::int16_t>(last > 0 ? last : static_cast<int>(detailing::dg.linearray.size()) - 1);
    auto& c = cad::cs.calloutchoices;
    c.includebentbars = c.includestraightbars = c.includemarklines = -1;
  }
  // Writes the file; its lines without their line ends.
  std::vector<std::string> file() {
    std::string after;
    success = 0;
    callnos.clear();
    cad::CADcreatecallouttxtfile(after, success, callnos);
    std::string bytes;
    std::vector<std::string> rows;
    // No file gives an empty list, which the tests use to tell that nothing was written and that
    // no file of an earlier call is left.
    if (!platform::readall(cad::callouttxtpath(), bytes)) return rows;
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    // Because the text ends in a line end, splitting at each one loses no last row.
    std::size_t from = 0;
    for (std::size_t p; (p = bytes.find("\r\n", from)) != std::string::npos; from = p + 2)
      rows.push_back(bytes.substr(from, p - from));
    return rows;
  }
  // The four-character code marks a comment line, and its text is taken from commentexpanded at a
  // width of 50.
  static store::barline comment(const std::string& text) {
    store::barline l;
    l.code = "C   ";
    l.commentexpanded = core::padright(text, 50);
    return l;
  }
  static store::barline note(store::barline l, const std::string& text) {
    l.comment = core::padright(text, 30);
    return l;
  }
  static store::barline callno(store::barline l, std::int16_t n) {
    l.callno = n;
    return l;
  }
  // Lengths count 48 to the foot, that is quarter inches: 480 and 96 print as 10-00 and 2-00, and
  // their sum 576 as the cut length 12-00.
  static store::barline bent(std::int32_t qty, const std::string& mark, std::int32_t a, std::int32_t b) {
    store::barline l = bar(qty, "5", a + b, mark, "2");
    l.dim[1] = a;
    l.dim[2] = b;
    return l;
  }
  // Rows print the weight cut to a whole number. The expected value comes from the same weight
  // function the program uses, so these tests check the layout and not the weight tables.
  static std::string weight(store::barline l) {
    return core::numtext(core::wholepart(lines::lineweight(l)));
  }
  cad::flag success = 0;
  std::vector<std::int32_t> callnos;
};

TEST_F(calloutfile, formatsandheadings) {
  lines({callno(bar(10, "5", 960), 3), callno(bar(4, "6", 480, "B1"), 3), callno(bent(6, "A1", 480, 96), 4),
         comment("WALL, NORTH")});
  auto& c = cad::cs.calloutchoices;
  const std::string w1 = weight(bar(10, "5", 960)), w2 = weight(bar(4, "6", 480, "B1")),
                    w3 = weight(bent(6, "A1", 480, 96));
  // The comma separates cells, so one inside a text is written as a backquote.
  const std::string wallrow = core::padright("WALL` NORTH", 50);
  // For each format the first row is the column heading, then come the four lines. MK/LEN shows
  // the mark when there is one and the length otherwise, as with 20-00 and B1 in format 1. The
  // comment fills the first cell, with blank cells and a weight of 0 after it.
  const struct {
    std::int16_t format;
    std::vector<std::string> rows;
  } cases[] = {
      {1, {"QTY,SIZE,MK/LEN,NOTE,LBS", "10,#5,20-00, ," + w1, "4,#6,B1, ," + w2, "6,#5,A1, ," + w3,
           wallrow + ", , , ,0"}},
      {3, {"REQ,QTY,SIZE,LENGTH,MARK,NOTE,LBS", "1,10,#5,20-00, , ," + w1, "1,4,#6,10-00,B1, ," + w2,
           "1,6,#5,12-00,A1, ," + w3, wallrow + ", , , , , ,0"}},
      {4, {"LABEL,NO. REQ.,QTY,SIZE,MK/LEN,NOTE,LBS", " ,1,10,#5,20-00, ," + w1, " ,1,4,#6,B1, ," + w2,
           " ,1,6,#5,A1, ," + w3, wallrow + ", , , , , ,0"}},
      {5, {"QTY,SIZE,LENGTH,MARK,TYPE,_A_,_B_,_C_,_D_,_E_,F/R,_G_,_J_,_O_,_H_,_K_,NOTE,LBS",
           "10,#5,20-00, , , , , , , , , , , , , , ," + w1, "4,#6,10-00,B1, , , , , , , , , , , , , ," + w2,
           "6,#5,12-00,A1,2,10-00,2-00, , , , , , , , , , ," + w3, wallrow + ", , , , , , , , , , , , , , , , ,0"}},
      {7, {"SIZE,LENGTH,MARK,NOTE,LBS", "#5,20-00, , ," + w1, "#6,10-00,B1, ," + w2, "#5,12-00,A1, ," + w3,
           wallrow + ", , , ,0"}},
  };
  for (const auto& k : cases) {
    range(k.format);
    c.includenotes = c.includeweight = c.includecommentlines = -1;
    c.heading = " BARS ";
    const std::vector<std::string> rows = file();
    EXPECT_EQ(success, -1);
    // Three rows come before the columns: the boxes marker, the trimmed heading and a row of blank
    // cells.
    ASSERT_EQ(rows.size(), k.rows.size() + 3) << k.format;
    EXPECT_EQ(rows[0], "0");
    EXPECT_EQ(rows[1], "BARS");
    // One more cell than commas: the five columns of format 1 give four times blank and comma,
    // then a last blank.
    const std::size_t cells = std::count(k.rows[0].begin(), k.rows[0].end(), ',') + 1;
    std::string blankcells;
    for (std::size_t i = 1; i < cells; ++i) blankcells += " ,";
    EXPECT_EQ(rows[2], blankcells + " ") << k.format;
    for (std::size_t i = 0; i < k.rows.size(); ++i) EXPECT_EQ(rows[i + 3], k.rows[i]) << k.format << " row " << i;
    // One call number is returned for each line in order; the comment line gives 0.
    EXPECT_EQ(callnos, (std::vector<std::int32_t>{3, 3, 4, 0})) << k.format;
  }
}

TEST_F(calloutfile, blankheadingboxesandtotal) {
  lines({note(bar(10, "5", 960), "@ 12 O.C., EW"), bar(4, "6", 480, "B1")});
  range(1);
  auto& c = cad::cs.calloutchoices;
  c.includenotes = c.includeweight = c.drawboxes = -1;
  const std::string w1 = weight(bar(10, "5", 960)), w2 = weight(bar(4, "6", 480, "B1"));
  const std::vector<std::string> rows = file();
  // The total here equals the sum of the cut weights of the rows, unlike the metric total in the
  // next test.
  const std::string total = std::to_string(std::stoi(w1) + std::stoi(w2));
  // The marker is 1 because boxes are on. With a blank heading its row stays but is empty, and the
  // blank-cell and column rows are left out. The line without a note gets 20 blanks, where the
  // headed formats above write one.
  EXPECT_EQ(rows, (std::vector<std::string>{"1", "", "10,#5,20-00,@ 12 O.C.` EW," + w1,
                                            "4,#6,B1," + std::string(20, ' ') + "," + w2, " , , ,Total," + total}));
  EXPECT_EQ(callnos, std::vector<std::int32_t>{});  // no call numbers, no heading
}

TEST_F(calloutfile, ametrictotalisthekilogramsofitslinesroundedonce) {
  // Five bars of 3 lb: each row prints its cut 1 kg, the total the 6.8 kg they weigh, as 7.
  std::vector<store::barline> v;
  for (const char* m : {"A1", "A2", "A3", "A4", "A5"}) v.push_back(bar(1, "3", 384, m));
  lines(v);
  range(1);
  cad::cs.calloutimperiallengths = 0;
  auto& c = cad::cs.calloutchoices;
  c.includeweight = c.drawboxes = -1;
  const double kg = 5 * lines::lineweight(v[0]) * 0.4536;
  // One bar is 1.36 kg and prints as 1, so the five rows add up to 5 while the load is 6.8. A gap
  // above 1 makes sure that a total added from the printed rows would fail the last check.
  ASSERT_GT(kg - 5 * std::floor(kg / 5), 1);  // the rows' cut kilograms fall short of the load
  const std::vector<std::string> rows = file();
  // Marker, empty heading, five bars and the total.
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[2].substr(rows[2].rfind(',') + 1), core::numtext(std::floor(kg / 5)));
  EXPECT_EQ(rows[7], " , ,Total," + core::numtext(std::floor(kg + 0.5)));
}

TEST_F(calloutfile, nototalwithoutweight) {
  store::barline acc = bar(10, "ACC", 0);
  acc.accunits = core::padright("EA", 5);
  acc.accdesc = core::padright("CHAIRS, 3 IN", 30);
  // Quantity times req is what gets printed: 10 x 2 gives 20 EA. An accessory takes the shape of a
  // comment row, with its text padded to 50.
  acc.req = 2;
  lines({acc, comment("TOP")});
  range(1);
  auto& c = cad::cs.calloutchoices;
  c.includeweight = c.drawboxes = c.includecommentlines = -1;
  const std::vector<std::string> rows = file();
  ASSERT_EQ(rows.size(), 4u);  // and no total row: nothing weighs
  EXPECT_EQ(rows[2], core::padright("20 EA CHAIRS` 3 IN", 50) + ", , ,0");
  EXPECT_EQ(rows[3], core::padright("TOP", 50) + ", , ,0");
}

TEST_F(calloutfile, format0deletesonly) {
  // The old file has to exist beforehand, or its removal would prove nothing. Format 0 then writes
  // no new one and leaves success at 0.
  drive.write(cad::callouttxtpath(), "old");
  lines({bar(10, "5", 960)});
  range(0);
  EXPECT_TRUE(file().empty());
  EXPECT_EQ(success, 0);
  EXPECT_FALSE(platform::fileexists(cad::callouttxtpath()));
}

TEST_F(calloutfile, bendschedulewithprepandweight) {
  store::barline a = bent(6, "A1", 480, 96);
  // A preparation label on one line is enough to bring in the PREP column; the other line gets a
  // blank cell. Where no line has one, as in bendscheduleofmarkswithoutquantity, the column is
  // missing.
  a.lab = "P1";
  store::barline b = bent(2, "A2", 240, 48);
  // This bar has both an F and an R dimension, so the single F/R column becomes two. 24 quarter
  // inches print as -06 and 12 as -03.
  b.dim[6] = 24;
  b.dim[12] = 12;
  b.fab = "X ";
  lines({a, b});
  range(2);
  auto& c = cad::cs.calloutchoices;
  c.includeweight = -1;
  c.heading = "BEND SCHEDULE";
  const std::vector<std::string> rows = file();
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[3], "PREP,SIZE,LENGTH,MARK,TYPE,_A_,_B_,_C_,_D_,_E_,_F_,_G_,_J_,_O_,_H_,_K_,_R_,LBS");
  EXPECT_EQ(rows[4], "P1,#5,12-00,A1,2,10-00,2-00, , , , , , , , , , ," + weight(a));
  EXPECT_EQ(rows[5], " ,#5,6-00,A2,2,5-00,1-00, , , ,-06, , , , , ,-03," + weight(b));
  EXPECT_TRUE(callnos.empty());  // a schedule gives no call numbers
  EXPECT_EQ(detailing::dg.linearray[2].fab, "X ");     // only the working copy loses its F
}

TEST_F(calloutfile, barschedulewithtimesandfandr) {
  store::barline a = bent(6, "A1", 480, 96);
  // The times count goes in a cell of its own before the quantity, and is blank for a line that
  // has none.
  a.times = 3;
  store::barline b = bent(2, "A2", 240, 48);
  b.dim[6] = 24;
  b.dim[12] = 12;
  lines({a, b, comment("EAST")});
  range(5);
  auto& c = cad::cs.calloutchoices;
  c.includetimesfield = c.includecommentlines = c.includenotes = -1;
  const std::vector<std::string> rows = file();
  ASSERT_EQ(rows.size(), 5u);
  // n = 16 + F and R + note + times = 19 cells in every row.
  for (std::size_t i = 2; i < rows.size(); ++i) EXPECT_EQ(std::count(rows[i].begin(), rows[i].end(), ','), 18) << i;
  EXPECT_EQ(rows[2], "3,6,#5,12-00,A1,2,10-00,2-00, , , , , , , , , , ," + std::string(20, ' '));
  EXPECT_EQ(rows[3], " ,2,#5,6-00,A2,2,5-00,1-00, , , ,-06, , , , , , ," + std::string(20, ' '));
  EXPECT_EQ(rows[4].substr(0, 51), core::padright("EAST", 50) + ",");
}

TEST_F(calloutfile, detailingandvaryinggroupcallouts) {
  lines({callno(bar(10, "5", 960), 2), callno(note(bar(4, "6", 480, "B1"), "TOP, EW"), 2)});
  range(6);
  // Weight and boxes are switched on so that the test can see format 6 switch them off again: the
  // marker comes out as 0 and no weight is written.
  cad::cs.calloutchoices.includeweight = cad::cs.calloutchoices.drawboxes = -1;
  std::vector<std::string> rows = file();
  const std::string tail = std::string(50, ' ') + "{{{";
  // A bar without a mark shows size and length, one with a mark shows MK and the mark. The 4 is
  // set right under the 10. After the text come 50 blanks, three braces and the number of the
  // line.
  EXPECT_EQ(rows, (std::vector<std::string>{"0", "", "10 #5 x 20-00" + tail + "1", " 4 MKB1 TOP` EW" + tail + "2"}));
  EXPECT_EQ(cad::cs.calloutchoices.includenotes, -1);  // format 6 turns the notes on, boxes and weight off
  EXPECT_EQ(cad::cs.calloutchoices.drawboxes, 0);
  EXPECT_EQ(callnos, (std::vector<std::int32_t>{2, 2, 0}));

  lines({callno(bar(10, "5", 960, "V1"), 5), callno(bar(10, "5", 1000, "V2"), 5), callno(bar(10, "5", 1040, "V3"), 5)});
  range(9);
  rows = file();
  // The group becomes one row that names its first and last line, and the number after the braces
  // is 3, its last line.
  EXPECT_EQ(rows, (std::vector<std::string>{"0", "", "Vary Group: 10 MKV1 thru 10 MKV3" + tail + "3"}));
  // The format writes its own heading into the shared choices. The text leads the row itself, and
  // the heading row of the file stays empty.
  EXPECT_EQ(cad::cs.calloutchoices.heading, "Vary Group:");
  lines({bar(10, "5", 960, "V1")});
  range(9);
  EXPECT_EQ(file(), (std::vector<std::string>{"0", ""}));  // one line writes no row
}

TEST_F(calloutfile, condensedrange) {
  store::barline rang = bar(1, "5", 0);
  rang.code = "RANG";
  rang.comment = core::padright("SLAB S1", 30);
  std::vector<store::barline> v{rang, comment("End splice has been grouped")};
  for (int i = 1; i <= 10; ++i) {
    // Lengths grow by 4 quarter inches, from 484 or 10-01 to 520 or 10-10. They all share size,
    // structure and note, so they form one group, written four lengths to a row: 4, 4 and 2.
    store::barline l = bar(2, "5", 480 + i * 4, "", "");
    l.structure = core::padright("RH1", 15);
    l.comment = core::padright("T&B, EW", 30);
    v.push_back(l);
  }
  store::barline st = bar(12, "5", 960, "A1", "2");
  // A req of 0 is printed as 1, which gives 1x12x. The different structure and note start a second
  // group after a blank row.
  st.req = 0;
  st.structure = core::padright("FH ST RH2", 15);
  st.comment = core::padright("BOT", 30);
  v.push_back(st);
  lines(v);
  range(8);
  cad::cs.calloutchoices.heading = "SLAB";
  const std::vector<std::string> rows = file();
  const std::string tail(50, ' ');
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "0", "End splice has been grouped` Adjust Laps as needed", std::string(51, ' '),
                      "#5 SLAB T&B, EW" + tail,
                      "  2x 10-01` 2x 10-02` 2x 10-03` 2x 10-04" + tail,
                      "  2x 10-05` 2x 10-06` 2x 10-07` 2x 10-08" + tail, "  2x 10-09` 2x 10-10" + tail,
                      std::string(51, ' '), "#5 SLAB BOT" + tail, "  1x12x MKA1" + tail}));
}

TEST_F(calloutfile, blanklinesbecomecommentlines) {
  lines({store::barline{}, store::barline{}});
  range(1);
  cad::cs.calloutchoices.includecommentlines = -1;
  const std::vector<std::string> rows = file();
  EXPECT_EQ(rows, (std::vector<std::string>{"0", "", std::string(50, ' ') + ", , ", std::string(50, ' ') + ", , "}));
  // The conversion is made in the line array itself and not just in the file, so the caller's
  // lines change too.
  for (int i : {1, 2}) EXPECT_EQ(detailing::dg.linearray[static_cast<std::size_t>(i)].code, "C   ");
}

TEST_F(calloutfile, bendscheduleofmarkswithoutquantity) {
  lines({bent(0, "A1", 480, 96), bent(0, "A2", 240, 48)});
  range(2);
  const std::vector<std::string> rows = file();
  ASSERT_EQ(rows.size(), 4u);
  // Marks with a quantity of 0 still belong in a bend schedule, which has no quantity column.
  EXPECT_EQ(rows[2], "#5,12-00,A1,2,10-00,2-00, , , , , , , , , ");
  EXPECT_EQ(rows[3], "#5,6-00,A2,2,5-00,1-00, , , , , , , , , ");
  lines({bar(4, "5", 960)});
  range(2);
  // range() has just switched straight bars on again, so this must come after it. With the only
  // line left out, the message is shown, success stays 0 and the file of the first half is gone.
  cad::cs.calloutchoices.includestraightbars = 0;
  testsupport::scripteddialogs d;
  d->expectmsgbox("No Bent Bars For Bend Schedule");
  EXPECT_TRUE(file().empty());
  EXPECT_EQ(success, 0);
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

TEST_F(calloutfile, bendschedulefvalue) {
  store::barline a = bent(2, "A1", 480, 96), b = bent(3, "A2", 240, 48);
  a.fab = "X1";
  b.fab = "Y2";
  lines({a, b});
  range(2);
  {
    testsupport::scripteddialogs d;
    // The answer is matched without regard to case: x1 picks the line with X1, so one row follows
    // the marker and the empty heading.
    d->expectinput("In this range of lines is more than one F field value\r\n\r\nIf you want", "x1");
    const std::vector<std::string> rows = file();
    EXPECT_TRUE(d->done()) << d->transcripttext();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].substr(0, 12), "#5,12-00,A1,");
  }
  {
    testsupport::scripteddialogs d;
    d->expectinput("particular F field value", "");  // Cancel
    // Cancelling writes nothing and also leaves no file from the block before.
    EXPECT_TRUE(file().empty());
    EXPECT_EQ(success, 0);
  }
  {
    testsupport::scripteddialogs d;
    d->expectinput("particular F field value", "all");
    // The word all keeps both lines whatever their F values: marker, heading and two bars.
    EXPECT_EQ(file().size(), 4u);
  }
}

TEST_F(calloutfile, bendschedulesizemodeandmarker) {
  lines({bent(2, "A1", 480, 96)});
  range(2);
  cad::cs.calloutimperiallengths = 0;  // millimetres in an imperial job
  cad::cg.cadprefline97 = -1;
  detailing::dg.bentmarkschanged = -1;
  settings::gs.isdetailingmode = -1;  // detailing lists (.DET) keep their drawing settings beside them
  detailing::dg.curbarlistpath = store::barlistfullpath("1234-1");
  testsupport::scripteddialogs d;
  // An answer other than I, M or B brings the question up again; the lower case m is then
  // accepted.
  d->expectinput("Rebar Sizes, show as: I=Imperial, M=Metric, B=Both\r\nNow enter one of I/M/B : ", "x")
      .expectinput("Now enter one of I/M/B", "m");
  const std::vector<std::string> rows = file();
  EXPECT_TRUE(d->done()) << d->transcripttext();
  ASSERT_EQ(rows.size(), 3u);
  // 576 quarter inches are 144 inches, or 3657.6 mm, printed as 3658; 480 give exactly 3048.
  EXPECT_EQ(rows[2].substr(0, 21), "#16mm,3658,A1,2,3048,");  // the metric name of the bar
  EXPECT_EQ(detailing::dg.dwgsettings[3], "Bend Schedule has been done");
  EXPECT_EQ(detailing::dg.bentmarkschanged, 0);
  // The release's drawing settings are written with the marker.
  std::vector<std::string> settings;
  ASSERT_TRUE(platform::readlines(cad::dwgsettingspath("1234-1"), settings).ok);
  ASSERT_GE(settings.size(), 3u);
  // The settings array counts from 1 and the lines read back from 0, so entry 3 is found at index
  // 2.
  EXPECT_EQ(settings[2], "Bend Schedule has been done");
}

TEST_F(calloutfile, numericmarkorder) {
  // As plain text 5A10 would sort before 5A2. Answering yes orders the marks by the number at
  // their end.
  lines({bent(1, "5A10", 480, 96), bent(1, "5A2", 480, 48), bent(1, "5A1", 240, 48)});
  range(2);
  cad::cs.calloutchoices.sortlines = -1;
  testsupport::scripteddialogs d;
  d->expectmsgbox("The Marks in this list seem to have been created using the 'NN' next mark feature\r\n\r\nDo you",
                  platform::resyes);
  const std::vector<std::string> rows = file();
  EXPECT_TRUE(d->done()) << d->transcripttext();
  ASSERT_EQ(rows.size(), 5u);
  std::vector<std::string> marks;
  // The mark is the third cell, after size and length, and commafield counts cells from 1.
  for (std::size_t i = 2; i < rows.size(); ++i) marks.push_back(core::commafield(rows[i], 3));
  EXPECT_EQ(marks, (std::vector<std::string>{"5A1", "5A2", "5A10"}));
}

TEST_F(calloutfile, reversedlineskeepthecommentontop) {
  store::barline rang = bar(1, "5", 0);
  rang.code = "RANG";
  rang.commentexpanded = core::padright("SLAB S1", 50);
  lines({comment("HEAD"), bar(1, "5", 480), bar(2, "5", 480), bar(3, "5", 480)});
  // The first line's code is made RANG so that it matches the preference list set next, which is
  // what turns the order round.
  detailing::dg.linearray[1].code = "RANG";
  cad::cg.cadparmslines[69] = core::padright(std::string(40, ' ') + "COLM RANG", 100);
  range(1);
  cad::cs.calloutchoices.includecommentlines = -1;
  const std::vector<std::string> rows = file();
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[2].substr(0, 4), "HEAD");
  // The bars come out as 3, 2, 1 while the text of the first line stays above them.
  EXPECT_EQ(rows[3], "3,#5,10-00");
  EXPECT_EQ(rows[5], "1,#5,10-00");
}

TEST_F(calloutfile, notefromthenextline) {
  store::barline a = bar(10, "5", 960);
  a.noteonnextline = -1;
  lines({a, note(bar(2, "6", 480), "@ 12 O.C.")});
  range(1, 1, 1);
  cad::cs.calloutchoices.includenotes = -1;
  const std::vector<std::string> rows = file();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2], "10,#5,20-00,@ 12 O.C.");
}

}  // namespace

// Marks, notes, comments and labels from another detailer's list may hold commas and line
// ends: each row of every format stays one row with its own number of cells, and no row in the
// middle reads as the boxes marker.
TEST_F(calloutfile, hostiletextsstayinsidetheircells) {
  // Mark and note each hold a 0 on a line of its own: unconverted line ends would produce a row
  // that reads like the boxes marker.
  store::barline a = callno(note(bent(6, "A,1\r\n0", 480, 96), "TOP,\r\n0\r\nEW"), 1);
  a.detlabel = "L,\n1";
  a.lab = "\r\n";
  store::barline b = callno(note(bar(4, "6", 480, "B1\r"), "1\r\n,"), 1);
  b.structure = core::padright("ST", 15);
  lines({a, b, comment("WALL\r\n0\r\nNORTH, EAST")});
  for (std::int16_t format = 1; format <= 9; ++format) {
    range(format);
    auto& c = cad::cs.calloutchoices;
    c.includenotes = c.includecommentlines = -1;
    c.includeweight = 0;
    // Format 8 runs without a heading. The others get one with a comma and a line end, so that the
    // heading row is tested as well.
    c.heading = format == 8 ? "" : "BARS,\r\nHEAD";
    const std::vector<std::string> rows = file();
    ASSERT_GE(rows.size(), 3u) << format;
    // The raw bytes are counted because file() splits only at full line ends; a lone CR or LF left
    // inside a cell would not show up in the rows.
    std::string bytes;
    ASSERT_TRUE(platform::readall(cad::callouttxtpath(), bytes).ok);
    const auto ends = static_cast<std::ptrdiff_t>(rows.size());
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), ends) << format;
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), ends) << format;
    EXPECT_EQ(rows[0], "0");
    for (std::size_t r = 1; r < rows.size(); ++r) EXPECT_NE(core::trimvariant(rows[r]), "0") << format << " row " << r;
    if (format == 8) continue;  // its rows are texts of their own
    if (format == 6 || format == 9) {
      for (std::size_t r = 2; r < rows.size(); ++r) EXPECT_EQ(rows[r].find(','), std::string::npos) << rows[r];
      continue;
    }
    // Formats with cells: the heading, the blank-cells row, the column row and one row a line.
    ASSERT_EQ(rows.size(), 7u) << format;
    // The heading is not split into cells, so its comma stays; CR and LF become one blank each.
    EXPECT_EQ(rows[1], "BARS,  HEAD");
    const auto cells = std::count(rows[3].begin(), rows[3].end(), ',');
    for (std::size_t r = 2; r < rows.size(); ++r)
      EXPECT_EQ(std::count(rows[r].begin(), rows[r].end(), ','), cells) << format << " row " << r << ": " << rows[r];
  }
  // The texts themselves arrive: commas as backquotes, line ends as blanks.
  range(1);
  // range() does not reset the heading. Once it is cleared, the blank-cell and column rows drop
  // out and the first bar moves up to index 2.
  cad::cs.calloutchoices.heading.clear();
  cad::cs.calloutchoices.includenotes = -1;
  const std::vector<std::string> rows = file();
  ASSERT_GE(rows.size(), 3u);
  // The inner find gives the first comma and the outer one the second, so this compares the
  // quantity and size cells.
  EXPECT_EQ(rows[2].substr(0, rows[2].find(',', rows[2].find(',') + 1)), "6,#5");
  EXPECT_NE(rows[2].find("A`1  0"), std::string::npos) << rows[2];
  EXPECT_NE(rows[2].find("TOP`  0  EW"), std::string::npos) << rows[2];
}
