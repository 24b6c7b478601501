// The detailing list's line printer: which lines print, as what, and where their cells stand.
#include <cctype>

#include "printing/detailinglist/dllines_fixture.h"
#include "functions/engine/functioncodes.h"
#include "functions/engine/state.h"
#include "printing/testpictures.h"

namespace dllinestest {
namespace {

// Prints short lists of hand-built bar, note and comment lines and checks the page that results:
// where texts stand, how many boxes and rulings are drawn, what dlloc.rowcells holds and how many
// rows were counted. The printer takes its style and settings from shared globals (dlrun, dlloc,
// dlchoices, settings::gs), so a test picks a style first, then overrides settings, then prints.
// Tests that loop over a table call reset() before each case, or one case's style and settings
// would carry over into the next. Left-aligned texts are checked by their start (x), right-aligned
// ones by their end.
class dllineslines : public dllinesfixture {
 protected:
  // Reads what the last printed row left behind, so in a list of several lines it says nothing
  // about the earlier rows.
  std::string cell(int k) { return dlloc.rowcells[static_cast<std::size_t>(k)]; }
  // Lines drawn with the revision triangles' pen.
  int trianglelines() {
    // The result counts lines, not triangles: a note with one caret gives 3.
    int n = 0;
    for (const shapeitem& s : pg().shapes)
      if (s.kind == shapeitem::line && s.penwidth == 30) ++n;
    return n;
  }
};

// --- bar lines ---

TEST_F(dllineslines, landscapebarlineprintsitscellsatthecolumns) {
  landscape();
  dlrun.toprow = 8;
  // One line counts as printed already, so the row must come out one step of 2 lower than on an
  // empty page, at 12 instead of 10.
  dlrun.pagelinecount = 1;
  // Imperial lengths are held in quarter inches, 48 to the foot: 480 prints as 10-00, 192 as 4-00
  // and 96 as 2-00.
  store::barline l = bar(12, "5", 480, "B1", "T3");
  l.lab = "LB";
  l.dim[1] = 192;  // A 4 ft
  l.dim[2] = 96;   // B 2 ft
  l.comment = core::padright("TOP", 30);
  printone(l);
  EXPECT_EQ(dlloc.currow, 12);  // toprow + 2 + 2 x one line before
  const placed req = text("  1"), qty = text("   12"), length = text("10-00"), mark = text("B1"),
               type = text(" T3 (LB)"), a = text("4-00"), b = text("2-00"), note = text("TOP");
  EXPECT_NEAR(req.end, 3.5, 1e-6);
  EXPECT_NEAR(qty.end, 8, 1e-6);
  EXPECT_NEAR(length.end, 24, 1e-6);
  EXPECT_NEAR(mark.x, 26, 1e-6);
  EXPECT_NEAR(type.x, 34, 1e-6);
  // The dimension cells follow each other 6 columns apart, so B ends at 50.4 when A ends at 44.4.
  EXPECT_NEAR(a.end, 44.4, 1e-6);
  EXPECT_NEAR(b.end, 50.4, 1e-6);
  EXPECT_NEAR(note.x, 82, 1e-6);  // no J, O, H or K: the notes stay in the row
  EXPECT_NEAR(note.row, 12, 1e-6);
  EXPECT_EQ(cell(2), "#5");
  EXPECT_NEAR(text("#5").x, 10, 1e-6);
  EXPECT_EQ(dlloc.notesindims, -1);
  EXPECT_EQ(dlrun.pagelinecount, 2);
  // The note is the printout's own: blanked in its copy of the line.
  EXPECT_TRUE(core::isblanktext(dlloc.printlines[1].comment));
}

TEST_F(dllineslines, portraitnotesundertheirbarwhenitsdimensionsneedtherow) {
  for (const std::string& note : {std::string("HOOK AT TOP"), std::string("A NOTE OF TWENTY-FIVE CH")}) {
    SCOPED_TRACE(note);
    reset();
    portrait();
    dlrun.toprow = 6;
    store::barline l = bar(4, "5", 480, "H1", "17");
    l.dim[1] = 48;
    // H is one of the dimensions that claim the notes' space in the row, so the note has to move
    // below the bar.
    l.dim[10] = 24;  // H
    l.comment = core::padright(note, 30);
    printone(l);
    // The notes row counts as a line of its own. Without that the next bar would be placed on top
    // of it.
    EXPECT_EQ(dlrun.pagelinecount, 2);
    // The request for a notes row is cleared once that row is out, so it does not carry over to
    // the following bar.
    EXPECT_EQ(dlloc.notesnextline, 0);
    const placed n = text(note);
    EXPECT_NEAR(n.row, 10, 1e-6);  // the line below the bar's row 8
    // The 24-character note is set to end at 76, while the 11-character one starts at 60.
    if (note.size() > 20) EXPECT_NEAR(n.end, 76, 1e-6);
    else EXPECT_NEAR(n.x, 60, 1e-6);
    EXPECT_EQ(count(shapeitem::rectangle), 2);  // the bar's row and the notes row
  }
}

// The counterpart of the test above: with no note there is no second row, so one line is counted
// and one box drawn.
TEST_F(dllineslines, barwithoutnotesprintsnonotesrow) {
  portrait();
  printone(bar(4, "5", 480, "H1"));
  EXPECT_EQ(dlrun.pagelinecount, 1);
  EXPECT_EQ(count(shapeitem::rectangle), 1);
}

// One case of the cell table. The loop runs setup before it calls line, and it compares just the
// cells listed, so a cell that is left out may hold anything.
struct cellcase {
  std::string name;
  std::function<void()> setup;
  std::function<store::barline()> line;
  std::vector<std::pair<int, std::string>> cells;
};

TEST_F(dllineslines, cellsbystyleandsetting) {
  // A reference, so that the setups below write to the same settings object the printer reads. A
  // copy would leave the printer on its defaults.
  auto& gs = settings::gs;
  auto withmult = [](std::int32_t qty, std::int32_t req, std::int32_t times) {
    // Captures by value because the returned function runs long after withmult has ended and its
    // parameters are gone.
    return [=] {
      store::barline l = bar(qty, "5", 480, "B1");
      l.req = req;
      l.times = times;
      return l;
    };
  };
  // Dimension k lands in cell k + 5 on the landscape list, so A is cell 6, B cell 7 and F cell 11.
  // Total pieces are quantity x required x times, as in 10 x 2 x 3 = 60.
  const std::vector<cellcase> cases = {
      {"required 1", [] { landscape(); }, withmult(5, 1, 1), {{0, "  1"}, {1, "    5"}}},
      {"required 0", [] { landscape(); }, withmult(5, 0, 1), {{0, ""}}},
      {"cut sheet multiplier", [] { cutsheet(); }, withmult(5, 2, 1), {{0, "x  2"}}},
      {"8.5 x 14 multiplier and pieces",
       [&] {
         legal();
         // With this setting cell 17 takes the multiplier, 3 x 2 = 6, and cell 20 the 5 pieces
         // before multiplying. A multiplier of 1 leaves cell 17 blank, as the next case shows.
         gs.parmsline544 = -1;
       },
       withmult(5, 3, 2), {{17, "   6"}, {20, "   5"}, {0, ""}, {1, ""}}},
      {"8.5 x 14 multiplier of 1",
       [&] {
         legal();
         gs.parmsline544 = -1;
       },
       withmult(5, 1, 1), {{17, ""}}},
      {"8.5 x 14 each and pieces", [] { legal(); }, withmult(10, 2, 3), {{17, "   10"}, {20, "   60"}}},
      {"11x17 total pieces",
       [&] {
         tabloid();
         gs.parmsline308 = -1;
       },
       withmult(10, 2, 3), {{20, "  60"}, {17, "  2"}, {18, "1"}}},
      {"setup line 47 total", [&] {
         landscape();
         gs.parmsline47 = -1;
       },
       withmult(10, 2, 3), {{17, "  60"}}},
      {"label list, mark blank",
       [] {
         portrait();
         // On a label list the length takes the place of a missing mark in cell 5. The next case
         // has a mark, and there the same cell shows B1.
         dlchoices.islabellist = -1;
       },
       [] { return bar(3, "5", 480, ""); }, {{5, "10-00 "}, {3, "    3"}, {4, "#5"}, {2, ""}}},
      {"label list, mark B1, required 2, times 2",
       [&] {
         portrait();
         dlchoices.islabellist = -1;
         gs.parmsline501 = -1;
       },
       [] {
         store::barline l = bar(3, "5", 480, "B1");
         l.req = 2;
         l.times = 2;
         l.comment = core::padright("TOP BARS", 30);
         return l;
       },
       {{5, "B1"}, {2, "  2"}, {7, "  2"}, {6, "TOP BARS"}}},
      {"varying straight bars",
       [] {
         portrait();
         // This list shifts its cells: size, length and mark stand in 1, 2 and 3, and the mark is
         // padded to 8 characters.
         dlchoices.isvarystrbarslist = -1;
       },
       [] { return bar(3, "5", 480, "V1"); }, {{0, ""}, {1, "#5"}, {2, "10-00 "}, {3, "V1      "}, {4, ""}}},
      {"bend type and labour code", [] { landscape(); },
       [] {
         store::barline l = bar(3, "5", 480, "B1", "T3");
         l.lab = "LB";
         return l;
       },
       {{5, " T3 (LB)"}}},
      {"critical dimension", [] { landscape(); },
       [] {
         store::barline l = bar(3, "5", 480, "B1", "17");
         // 246 is 5 ft (240) and 6 quarters, which is 1 inch and 2 quarters. It prints as 5-012,
         // the last digit being the quarters, with a C in front for the held dimension.
         l.dim[2] = 246;
         l.holddims = -203;
         return l;
       },
       {{7, "C 5-012"}}},
      {"radius in the F cell", [] { landscape(); },
       [] {
         store::barline l = bar(3, "5", 480, "B1", "17");
         l.dim[6] = 120;
         // The radius displaces the F dimension: the cell shows 192 as 4-00, not the 120 of dim[6]
         // as 2-06.
         l.dim[12] = 192;
         return l;
       },
       {{11, "4-00"}}},
      {"a count too wide for its cell", [] { landscape(); }, withmult(123456, 1, 1), {{1, ".12M"}}},
      {"metric job in feet-inches, tag lengths rounded",
       [&] {
         landscape();
         gs.isimperiallengths = 0;
         gs.ismetriclengths = -1;
         dlrun.convertlengths = -1;
         // The 3010 millimetres are 118.504 inches, or 9 ft 10.504. Rounded to the inch this gives
         // 9-11; the next case leaves the setting alone and keeps the half inch as 2 quarters,
         // 9-102.
         gs.parmsline15 = -1;
       },
       [] { return bar(3, "5", 3010, "M1"); }, {{3, " 9-11 "}}},
      {"metric job in feet-inches, not rounded",
       [&] {
         landscape();
         gs.isimperiallengths = 0;
         gs.ismetriclengths = -1;
         dlrun.convertlengths = -1;
       },
       [] { return bar(3, "5", 3010, "M1"); }, {{3, " 9-102"}}},
      {"quarter digit dropped",
       [&] {
         landscape();
         // 481 and 193 are one quarter over 10 ft and 4 ft. The digit for that quarter gives way
         // to a blank, so the cell keeps its width.
         gs.parmsline52 = -1;
       },
       [] {
         store::barline l = bar(3, "5", 481, "B1", "17");
         l.dim[1] = 193;
         return l;
       },
       {{3, "10-00 "}, {6, "4-00 "}}},
  };
  for (const cellcase& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    c.setup();
    printone(c.line());
    for (const auto& [k, v] : c.cells) EXPECT_EQ(cell(k), v) << "cell " << k;
  }
}

// An empty bend type makes the bar straight, and then the 192 in A must reach neither the cell nor
// the page.
TEST_F(dllineslines, straightbarprintsnodimensionsthatitsrecordholds) {
  landscape();
  store::barline l = bar(3, "5", 480, "S1");
  l.dim[1] = 192;
  printone(l);
  EXPECT_EQ(cell(6), "");
  EXPECT_FALSE(printed("4-00"));
}

// --- lines passed over ---

TEST_F(dllineslines, ironlistpasses) {
  struct row {
    std::string name, note, type;
    bool firstpass;
    std::int32_t qty, taglen;
    bool printed;
  };
  // The xr note is matched by case and place: in small letters it counts at the very start of the
  // note, in capitals also after other text. A blank before the small letters is enough to let the
  // line print.
  const std::vector<row> rows = {
      {"bent, first pass", "", "17", true, 4, 480, true},
      {"straight, first pass", "", "", true, 4, 480, false},
      {"bent, second pass", "", "17", false, 4, 480, false},
      {"straight, second pass", "", "", false, 4, 480, true},
      {"xr 3", "xr 3", "17", true, 4, 480, false},
      {"2 XR", "2 XR", "17", true, 4, 480, false},
      {"2 xr", "2 xr", "17", true, 4, 480, true},
      {"leading blank xr", " xr", "17", true, 4, 480, true},
      {"quantity 0", "", "17", true, 0, 480, false},
      {"tag length 0", "", "17", true, 4, 0, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    reset();
    dlrun.isironlist = -1;
    dlrun.rightcolumn = 105;
    dlloc.bodyfirstrow = 20;
    dlloc.ironfirstpass = r.firstpass ? -1 : 0;
    store::barline l = bar(r.qty, "5", r.taglen, "B1", r.type);
    l.dim[1] = 96;
    l.comment = core::padright(r.note, 30);
    // Prints one line on a fresh page, so the outcome of a case depends on that line and the pass
    // alone.
    printone(l);
    // A printed line lays out the sketch page (its heads) and then a sketch or a row.
    EXPECT_EQ(dlline.ironsketchpage != 0, r.printed);
  }
}

TEST_F(dllineslines, functionlinesleftoutwithsetupline575) {
  functions::loadfunctioncodetable();
  landscape();
  settings::gs.parmsline575 = -1;
  store::barline f = bar(0, "", 0, "");
  f.code = "LINE";
  f.comment = core::padright("RUN OF BARS", 30);
  store::barline c = comment("FUNCTION COMMENT");
  // Carries the same function code as the line above but is a comment, so it still prints, and it
  // takes the first row because the skipped line is not counted.
  c.code = "LINE";
  printall({f, c});
  EXPECT_EQ(dlloc.skippedlines, 1);
  EXPECT_FALSE(printed("RUN OF BARS"));
  EXPECT_NEAR(text("FUNCTION COMMENT").x, 2, 1e-6);
  EXPECT_EQ(dlrun.pagelinecount, 1);
}

// --- note lines ---

TEST_F(dllineslines, functionlineprintsitsnoteacrosstherow) {
  landscape();
  store::barline f = bar(0, "", 0, "");
  f.code = "LINE";
  f.comment = core::padright("12 SPACES AT 1 FT", 30);
  store::barline none = bar(2, "5", 480, "N1");
  none.code = "NONE";
  printall({f, none});
  const placed t = text("12 SPACES AT 1 FT");
  // The note starts at the left of the row, not at the notes column 82 where a bar's note would
  // stand.
  EXPECT_NEAR(t.x, 2, 1e-6);
  EXPECT_NEAR(t.row, 2, 1e-6);
  // A code of NONE is no function: the line prints as a bar.
  EXPECT_NEAR(text("N1").x, 26, 1e-6);
  EXPECT_EQ(dlrun.pagelinecount, 2);
}

TEST_F(dllineslines, accessorylineprintsitsdescription) {
  landscape();
  store::barline a;
  a.qty = 20;
  a.szgr = core::padright("ACC", 12);
  a.accunits = core::padright("EA", 5);
  a.accdesc = core::padright("CHAIRS", 30);
  printone(a);
  // The whole row is a single text. The quantity of 20 gets no cell of its own.
  ASSERT_EQ(texts().size(), 1u);
  const placed t = texts()[0];
  // A search limited to position 0, which makes this a test for how the text begins.
  EXPECT_EQ(t.text.rfind("Accessories: ", 0), 0u) << t.text;
  EXPECT_NE(t.text.find("CHAIRS"), std::string::npos);
  EXPECT_NEAR(t.x, 2, 1e-6);
  EXPECT_EQ(dlrun.pagelinecount, 1);
}

// A note line shares column 60 with the notes row under a bar, but its right limit is 75, where
// that row ends at 76.
TEST_F(dllineslines, noteonlylinesatthenotescolumnorendingattheedge) {
  portrait();
  printall({note("SHORT NOTE"), note(std::string(30, 'W'))});
  EXPECT_NEAR(text("SHORT NOTE").x, 60, 1e-6);
  // 30 characters are wider than the 16 tenths between the notes column and the edge.
  EXPECT_NEAR(text(std::string(30, 'W')).end, 75, 1e-6);
  EXPECT_EQ(dlrun.pagelinecount, 2);
  EXPECT_EQ(count(shapeitem::rectangle), 2);
}

// A record with nothing in it still uses up a row, so blank lines in a list keep their space.
TEST_F(dllineslines, blanklineprintsanemptyboxedrow) {
  landscape();
  printone(store::barline{});
  EXPECT_TRUE(texts().empty());
  EXPECT_EQ(count(shapeitem::rectangle), 1);
  EXPECT_EQ(dlrun.pagelinecount, 1);
}

TEST_F(dllineslines, revisiontrianglesbythecaretsofthenote) {
  struct row {
    std::string note;
    int lines;
  };
  for (const row& r : {row{"^^^TOP", 6}, row{"^TOP", 3}, row{"TOP", 0}}) {
    SCOPED_TRACE(r.note);
    reset();
    landscape();
    store::barline l = bar(2, "5", 480, "B1");
    l.comment = core::padright(r.note, 30);
    printone(l);
    EXPECT_EQ(trianglelines(), r.lines);
    // Holds for every case: the carets are taken off before the note prints, and they do not shift
    // it.
    EXPECT_NEAR(text("TOP").x, 82, 1e-6);
  }
}

TEST_F(dllineslines, itemnumberoflargelistsforeverykindofline) {
  tabloid();
  store::barline b = bar(2, "5", 480, "B1");
  b.req = 2;
  printall({note("FIRST NOTE"), b, comment("A COMMENT")});
  std::vector<std::string> items;
  for (const placed& p : texts())
    if (p.text == "1" || p.text == "2" || p.text == "3") items.push_back(p.text);
  // The number counts lines of the list, not bars: the note is 1, the bar 2 and the comment 3.
  EXPECT_EQ(items, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_NEAR(text("3").end, 5, 1e-6);  // setup line 249 at 0: 10 x 0 + 5
  EXPECT_NEAR(text("FIRST NOTE").x, 8, 1e-6);
  EXPECT_NEAR(text("A COMMENT").x, 8, 1e-6);
}

// --- comment lines ---

TEST_F(dllineslines, landscapecommentkeepsitsunderscores) {
  // Two underscores at the end join comment lines on the large lists tested below. Here they are
  // plain text and must print.
  landscape();
  printone(comment("DO NOT CUT__"));
  const placed t = text("DO NOT CUT__");
  EXPECT_NEAR(t.x, 2, 1e-6);
  EXPECT_EQ(count(shapeitem::rectangle), 1);
}

TEST_F(dllineslines, largelistsjoincommentlines) {
  struct row {
    std::string name;
    bool tabloidlist;
    std::vector<std::string> comments;
    bool barafter;
    std::vector<std::string> printedrows;
  };
  // Exactly two underscores at the end ask for the next line to be joined, and they are dropped
  // from the text. The limit wins over the request: on 11x17 FOURTH still asks, but FIFTH starts a
  // new row. A continuation loses two underscores even if it ends in three, so A___ leaves A_.
  const std::vector<row> rows = {
      {"11x17, four to a row", true, {"FIRST__", "SECOND__", "THIRD__", "FOURTH__", "FIFTH"}, false,
       {"FIRST SECOND THIRD FOURTH", "FIFTH"}},
      {"8.5 x 14, three to a row", false, {"FIRST__", "SECOND__", "THIRD__", "FOURTH__", "FIFTH"}, false,
       {"FIRST SECOND THIRD", "FOURTH FIFTH"}},
      {"three underscores do not join", true, {"SIGN HERE ___", "NEXT"}, false, {"SIGN HERE ___", "NEXT"}},
      {"a bar line ends the join", true, {"NOTE__"}, true, {"NOTE"}},
      {"a continuation with three underscores", true, {"NOTE__", "A___"}, true, {"NOTE A_"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    reset();
    if (r.tabloidlist) tabloid();
    else legal();
    std::vector<store::barline> lines;
    for (const auto& c : r.comments) lines.push_back(comment(c));
    if (r.barafter) lines.push_back(bar(2, "5", 480, "B9"));
    printall(lines);
    std::vector<std::string> got;
    // Texts that begin with a letter are the comments. This leaves out item numbers, quantities
    // and sizes, and the bar's mark B9 is removed below. The cast is needed because isalpha is
    // undefined for negative char values.
    for (const placed& p : texts())
      if (!p.text.empty() && std::isalpha(static_cast<unsigned char>(p.text[0]))) got.push_back(core::rtrimblanks(p.text));
    if (r.barafter) got.erase(std::remove_if(got.begin(), got.end(), [](const std::string& s) { return s == "B9"; }), got.end());
    EXPECT_EQ(got, r.printedrows);
    // Joined lines count once for the row they share: five comments on 11x17 make 2 lines.
    EXPECT_EQ(dlrun.pagelinecount, static_cast<int>(r.printedrows.size() + (r.barafter ? 1 : 0)));
  }
}

TEST_F(dllineslines, joinedrowtakestheitemnumberofitsfirstline) {
  tabloid();
  printall({comment("ONE__"), comment("TWO"), comment("THREE")});
  // TWO is the one line taken into another's row. Its number is used up rather than passed on, so
  // THREE keeps 3.
  EXPECT_EQ(dlloc.joinedlines, 1);
  EXPECT_TRUE(printed("1"));
  EXPECT_FALSE(printed("2"));
  EXPECT_TRUE(printed("3"));
}

TEST_F(dllineslines, legalcommentprintsonlyitsitemnumberwithoutrulings) {
  legal();
  settings::gs.parmsline315 = 1;
  dlrun.toprow = 10;
  printone(comment("SEE DRAWING"));
  EXPECT_NEAR(text("SEE DRAWING").x, 18, 1e-6);  // just after the ITEM column
  EXPECT_NEAR(text("1").end, 14, 1e-6);
  // The row frame alone, no column rulings.
  EXPECT_EQ(count(shapeitem::rectangle), 1);
  // Taken before reset() clears the page, to serve as the baseline for the 11x17 row below.
  const int rulings = count(shapeitem::line);
  reset();
  tabloid();
  dlrun.toprow = 10;
  printone(comment("SEE DRAWING"));
  EXPECT_GT(count(shapeitem::line), rulings);  // 11x17 rules its comment rows
  EXPECT_EQ(count(shapeitem::rectangle), 2);
}

TEST_F(dllineslines, picturesfromcommentlines) {
  const std::string misc = settings::gs.miscfolder;
  // The files are written once ahead of the loop, so the drawn cases rely on reset() leaving the
  // drive as it is.
  drive.write(misc + "LOGO.BMP", testpictures::bmpfile(4, 2));
  drive.write(misc + "KEYPLAN.WMF", testpictures::wmffile());
  struct row {
    std::string name, text;
    bool drawn;
    double x, w, h;  // inches
  };
  // The size in the text is height X width, so 3X4 is 4 wide and 3 high. Millimetres are converted
  // at 0.03937 inches, not by 25.4: 60 gives 2.3622 and 75 gives 2.95275, and the tolerance of
  // 1e-9 would tell the two apart. In 20X10 both numbers are taken as millimetres. A width of 0
  // means the size is not checked.
  const std::vector<row> rows = {
      {"inches", "KEYPLAN.WMF 3X4 @2.5", true, 2.5, 4, 3},
      {"millimetres", "KEYPLAN.WMF 75X100 @60", true, 2.3622, 3.937, 2.95275},
      {"own size", "LOGO.BMP @1", true, 1, 0, 0},
      {"15 is inches", "KEYPLAN.WMF 15X15", true, 0, 15, 15},
      {"20 is millimetres", "KEYPLAN.WMF 20X10", true, 0, 0.3937, 0.7874},
      {"no extension", "KEYPLAN 3X4", false, 0, 0, 0},
      {"missing file", "NOPE.BMP 3X4", false, 0, 0, 0},
      {"outside the misc folder", "..\\LOGO.BMP 3X4", false, 0, 0, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    reset();
    legal();
    dlrun.toprow = 10;
    printall({comment("@@ABCWXYZ@@" + r.text), comment("@@ABCWXYZ@@")});
    const auto& pics = pg().pictures;
    ASSERT_EQ(pics.size(), r.drawn ? 1u : 0u);
    // Both marker lines take a row even when no picture is drawn, so a bad file name does not move
    // the lines that follow.
    EXPECT_EQ(dlrun.pagelinecount, 2);
    // Side lines only, for both rows: one open-ended box.
    EXPECT_EQ(count(shapeitem::rectangle), 0);
    EXPECT_GE(count(shapeitem::line), 4);
    EXPECT_TRUE(texts().empty());
    // Without a picture there is no first element to look at below.
    if (!r.drawn) continue;
    EXPECT_NEAR(pics[0].x, r.x, 1e-9);
    // A row is 180 twips high. The picture's top is at row 12, which is toprow + 2, or 1.5 inches.
    EXPECT_NEAR(pics[0].y, 12 * 180 / 1440.0, 1e-9);
    if (r.w > 0) {
      EXPECT_NEAR(pics[0].width, r.w, 1e-9);
      EXPECT_NEAR(pics[0].height, r.h, 1e-9);
    }
  }
}

}  // namespace
}  // namespace dllinestest
