// The detailing list's print loop and page breaks, the piecemark tags and the line values.
#include "printing/detailinglist/dlloop.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/text.h"
#include "lines/weights.h"
#include "printing/detailinglist/dldriver_support.h"

namespace {

using namespace printing;
using dltestsupport::bar;
using dltestsupport::commentline;

class dllooptest : public dltestsupport::dlfixture {
 protected:
  void SetUp() override {
    dlfixture::SetUp();
    vsprinter().startdoc();
  }
  // n numbered bars; the page as the driver leaves it before the loop.
  void lines(int n, double toprow, std::int16_t pagerows) {
    // The driver starts every run with fresh locals; these runs go straight to the loop.
    dlloc.firstlineonpage = dlloc.lastlineprinted = 0;
    dlloc.printlines.assign(1, store::barline{});
    for (int i = 1; i <= n; ++i) dlloc.printlines.push_back(bar(1, "5", 100, "", "M" + std::to_string(i)));
    dlresettotals();
    dlrun.toprow = toprow;
    dlloc.pagerows = pagerows;
    dlloc.nototalspage = -1;
  }
  void run() {
    dlloc.printlast = static_cast<std::int16_t>(dlloc.printlines.size() - 1);
    dlprintlist();
  }
  // The first line printed on each page that prints any.
  static std::string pagestarts() {
    std::string s;
    for (const auto& p : printedlines(vsprinter().doc()))
      if (!p.empty()) s += (s.empty() ? "" : ",") + p.front().substr(5);
    return s;
  }
  // How many pages print a line, and how often a line is printed.
  static int pageswithlines() {
    int n = 0;
    for (const auto& p : printedlines(vsprinter().doc())) n += !p.empty();
    return n;
  }
  static int count(const std::string& line) {
    int n = 0;
    for (const auto& p : printedlines(vsprinter().doc())) n += static_cast<int>(std::count(p.begin(), p.end(), line));
    return n;
  }
  // Texts of a page that begin with what.
  static int textsbeginning(std::size_t page, const std::string& what) {
    int n = 0;
    for (const textitem& t : vsprinter().doc().pages.at(page).texts) n += core::trimvariant(t.text).rfind(what, 0) == 0;
    return n;
  }
};

TEST_F(dllooptest, fixedgroupbreaksoftheframedstyles) {
  auto& gs = settings::gs;
  struct row {
    const char* style;
    int lines;
    std::int16_t pagerows;
    std::int32_t joined;
    std::string starts;
  };
  const row rows[] = {
      {"cutsheet", 50, 50, 0, "1,23,45"},  // also when the page is not full; a full page never breaks
      {"11x17", 65, 66, 0, "1,31,61"},
      {"85x14", 30, 58, 2, "1,27"},        // joined lines are not counted
  };
  for (const row& r : rows) {
    vsprinter().startdoc();
    const std::string s = r.style;
    gs.parmsline32b = core::toflag(s == "cutsheet");
    gs.parmsline32c = core::toflag(s == "11x17");
    gs.parmsline32d = core::toflag(s == "85x14");
    gs.parmsline248 = 30;
    dlrun.pageopen = 0;
    lines(r.lines, 7, r.pagerows);
    // Line 11 is a comment ending in "__": the comment lines after it join its row.
    if (r.joined > 0) {
      dlloc.printlines[11] = commentline("POUR WITH__");
      for (std::int32_t k = 1; k <= r.joined; ++k)
        dlloc.printlines.insert(dlloc.printlines.begin() + 11 + k, commentline(k < r.joined ? "CARE__" : "DONE"));
    }
    run();
    EXPECT_EQ(pagestarts(), r.starts) << s;
    const int pages = static_cast<int>(std::count(r.starts.begin(), r.starts.end(), ',')) + 1;
    EXPECT_EQ(static_cast<int>(vsprinter().doc().pages.size()), pages) << s;  // each closed by its footer
    EXPECT_EQ(pageswithlines(), pages) << s;
  }
}

TEST_F(dllooptest, markerlinesandfullpages) {
  auto& gs = settings::gs;
  // A marker line: it breaks the page and prints nothing; the group breaks are off and a full
  // cut sheet page now breaks.
  gs.parmsline32b = -1;
  lines(40, 7, 50);
  dlloc.printlines[10].commentexpanded = core::padright("`>", 50);
  run();
  EXPECT_EQ(pagestarts(), "1,11,33");
  EXPECT_EQ(count("line 10"), 0);
  EXPECT_EQ(dlloc.pagebreakmarks, 1);
  // The portrait placing list breaks a full page; a totals page that follows gets a page.
  gs.parmsline32b = 0;
  vsprinter().startdoc();
  dlrun.pageopen = 0;
  lines(40, 13, 75);
  dlloc.nototalspage = 0;
  run();
  EXPECT_EQ(pagestarts(), "1,32");
  EXPECT_EQ(vsprinter().pagecount(), 3);
  EXPECT_EQ(dlloc.firstlineonpage, 1);
  EXPECT_EQ(dlloc.lastlineprinted, 40);
}

TEST_F(dllooptest, varyingbarblocksandoverlaidshapes) {
  // Four vary groups: three blocks on page 1, the fourth group on page 2 in block 1.
  dlchoices.isvarystrbarslist = -1;
  lines(8, 4, 75);
  dlrun.isportrait = -1;  // the blocks stand side by side across the portrait page
  for (int i = 1; i <= 8; ++i) dlloc.printlines[static_cast<std::size_t>(i)].varygroup = (i + 1) / 2;
  run();
  // Each block stands in its own band across the page: lines 1, 3 and 5 start them on page 1.
  const auto pages = printedlines(vsprinter().doc());
  ASSERT_GE(pages.size(), 2u);
  EXPECT_EQ(pagestarts(), "1,7");
  std::vector<double> lefts;
  for (const textitem& t : vsprinter().doc().pages[0].texts)
    for (const char* m : {"M1", "M3", "M5"})
      if (core::trimvariant(t.text) == m) lefts.push_back(t.x);
  ASSERT_EQ(lefts.size(), 3u);
  EXPECT_LT(lefts[0], lefts[1]);
  EXPECT_LT(lefts[1], lefts[2]);
  // Bending details with the overlay break 4 rows before the page is full.
  dlchoices.isvarystrbarslist = 0;
  dlchoices.isbendingdetails = -1;
  for (core::flag overlaid : {core::flag{-1}, core::flag{0}}) {
    vsprinter().startdoc();
    dlchoices.bendshapesoverlaid = overlaid;
    dlrun.pageopen = 0;
    lines(30, 4, 58);
    run();
    // Overlaid, a line takes the shape's ten rows and the page breaks once a line reaches row
    // 54; otherwise two rows a line and the break at the full page (row 58).
    EXPECT_EQ(pagestarts(), overlaid ? "1,7,15,23" : "1,28");
  }
}

TEST_F(dllooptest, backtickmarkers) {
  lines(3, 13, 75);
  dlloc.printlines[1].comment = core::padright("``BOLD`NOTE", 30);
  dlloc.printlines[2].commentexpanded = core::padright("```HIDDEN", 50);
  run();
  // "``" prints the line in bold italics without its backticks; "```" blanks the line's comment.
  const textitem* note = nullptr;
  for (const textitem& t : vsprinter().doc().pages[0].texts)
    if (core::trimvariant(t.text) == "BOLDNOTE") note = &t;
  ASSERT_NE(note, nullptr) << vsprinter().doc().textdump();
  EXPECT_TRUE(note->bold);
  EXPECT_TRUE(note->italic);
  for (const textitem& t : vsprinter().doc().pages[0].texts) {
    if (core::trimvariant(t.text) == "M3") {
      EXPECT_FALSE(t.bold && t.italic);
    }
  }
  EXPECT_EQ(dlloc.printlines[1].comment.size(), 30u);
  EXPECT_TRUE(core::isblanktext(dlloc.printlines[2].commentexpanded));
  EXPECT_EQ(dlloc.printlines[2].commentexpanded.size(), 50u);
  const std::string dump = vsprinter().doc().textdump();
  EXPECT_EQ(dump.find("HIDDEN"), std::string::npos);
  EXPECT_EQ(dump.find('`'), std::string::npos);
  EXPECT_EQ(dlrun.backtickline, 0);  // the last line had none
}

TEST_F(dllooptest, ironlisttwopasses) {
  dlrun.isironlist = -1;
  settings::gs.parmsline32a = -1;
  lines(3, 23, 56);
  dlloc.printlines[3] = bar(1, "4", 200, "", "M3");
  run();
  // The first pass draws the bent bars (none here); the second lists the straight bars under
  // the iron list heading's body, one row for each size and length with their pieces added.
  EXPECT_EQ(dlloc.ironfirstpass, 0);
  ASSERT_EQ(vsprinter().doc().pages.size(), 1u);
  ASSERT_GT(dlloc.bodyfirstrow, 0);
  auto rowtexts = [](double row) {
    std::vector<std::string> out;
    for (const textitem& t : vsprinter().doc().pages[0].texts)
      if (std::fabs(t.y * 8 - row) < 1e-6 && !core::isblanktext(t.text)) out.push_back(core::trimvariant(t.text));
    return out;
  };
  auto has = [](const std::vector<std::string>& v, const std::string& what) {
    return std::find(v.begin(), v.end(), what) != v.end();
  };
  auto joined = [](const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& t : v) s += t + "|";
    return s;
  };
  const auto first = rowtexts(dlloc.bodyfirstrow + 2), second = rowtexts(dlloc.bodyfirstrow + 4);
  EXPECT_TRUE(has(first, "2") && has(first, "5")) << joined(first);
  EXPECT_TRUE(has(second, "1") && has(second, "4")) << joined(second);
  EXPECT_TRUE(rowtexts(dlloc.bodyfirstrow + 6).empty());
}

TEST_F(dllooptest, piecemarktags) {
  dlloc.ispiecemarktags = -1;
  dlloc.releasenumbertext = "AB_123";
  dlloc.printlines.assign(1, store::barline{});
  auto note = [](const std::string& text, const std::string& desc = "") {
    store::barline l;
    l.comment = core::padright(text, 30);
    l.accdesc = core::padright(desc, 30);
    return l;
  };
  dlloc.printlines.push_back(note("PM,12-A3,5", "EMBED PLATE"));
  dlloc.printlines.push_back(note("PM,12-A3"));    // no quantity: no tag
  dlloc.printlines.push_back(note("PM,-A3,5"));    // no location rest: no tag
  dlloc.printlines.push_back(note("NOTE"));
  dlloc.printlines.push_back(note("pm,7-B2,2.6"));
  dlloc.printlines.push_back(note("AFTER"));
  run();
  const document& d = vsprinter().doc();
  ASSERT_EQ(d.pages.size(), 2u);
  auto at = [&](std::size_t page, const std::string& text) {
    std::vector<std::pair<double, double>> out;
    for (const textitem& t : d.pages[page].texts)
      if (t.text == text) out.emplace_back(std::round(t.x * 1000) / 1000, std::round(t.y * 1000) / 1000);
    return out;
  };
  using pos = std::vector<std::pair<double, double>>;
  EXPECT_EQ(at(0, "12"), (pos{{0.3, 0.125}, {0.3, 1.375}, {0.3, 2.625}, {0.3, 3.875}}));
  EXPECT_EQ(at(0, "AB"), (pos{{1.6, 0.125}, {1.6, 1.375}, {1.6, 2.625}, {1.6, 3.875}}));
  EXPECT_EQ(at(0, "5").front(), std::make_pair(2.8, 0.125));
  EXPECT_EQ(at(0, "A3").front(), std::make_pair(0.3, 0.5));
  EXPECT_EQ(at(0, "123").front(), std::make_pair(1.6, 0.5));
  EXPECT_EQ(at(0, "EMBED PLATE").size(), 4u);
  EXPECT_EQ(at(1, "7").size(), 4u);
  EXPECT_EQ(at(1, "3").size(), 4u);  // 2.6 rounds to 3
  EXPECT_EQ(at(1, "B2").size(), 4u);
  for (const textitem& t : d.pages[0].texts) {
    EXPECT_EQ(t.fontname, "Arial");
    EXPECT_EQ(t.points, 13);
    EXPECT_TRUE(t.bold);
  }
  for (const auto& p : printedlines(d)) EXPECT_TRUE(p.empty());  // the list itself is not printed
  // Setup line 318 moves the tags up by that many inches.
  vsprinter().startdoc();
  settings::gs.parmsline318 = 1;
  run();
  EXPECT_EQ(at(0, "12").front(), std::make_pair(0.3, -0.875));
}

TEST_F(dllooptest, linevaluesofthelineabouttoprint) {
  struct row {
    std::int32_t qty, req, times;
    std::string sign;
    bool portrait542;
    std::int32_t pieces;
  };
  for (const row& r : {row{4, 3, 2, "", false, 4}, row{4, 3, 2, "", true, 24}, row{4, 0, 0, "", false, 4},
                       row{4, -3, -2, "", false, -8}, row{4, 1, 1, "-", false, -4}}) {
    store::barline l = bar(r.qty, "5", 480, "", "A1");
    l.req = r.req;
    l.times = r.times;
    l.plusminus = r.sign;
    dlloc.printlines = {store::barline{}, l};
    dlloc.lineindex = 1;
    dlloc.printlast = 1;
    dlrun.isportrait = r.portrait542 ? -1 : 0;
    settings::gs.parmsline542 = r.portrait542 ? -1 : 0;
    dlprepareline();
    EXPECT_EQ(dlloc.linevalues[1], r.pieces) << r.qty << "/" << r.req << "/" << r.times << r.sign;
  }
  // A bent line prints its radius in the F column; a straight one prints no dimensions.
  store::barline bent = bar(2, "5", 480, "17", "B1");
  bent.dim[1] = 12;
  bent.dim[6] = 30;
  bent.dim[12] = 48;
  store::barline straight = bar(2, "5", 480, "", "S1");
  straight.dim[1] = 99;
  dlloc.printlines = {store::barline{}, bent, straight};
  dlloc.printlast = 2;
  dlrun.weightfactor = 2.2046;
  settings::gs.isimperiallengths = 0;
  dlloc.lineindex = 1;
  dlprepareline();
  EXPECT_EQ(dlloc.linedims[6], 48);
  EXPECT_EQ(dlloc.linedims[1], 12);
  EXPECT_EQ(dlloc.linevalues[4], 1);
  EXPECT_EQ(dlloc.linevalues[5], 480);
  EXPECT_EQ(dlloc.curbendtype, bent.typ);
  store::barline copy = bent;
  EXPECT_DOUBLE_EQ(dlloc.curlineweight, lines::lineweight(copy) * 0.4536 * 2.2046);
  dlloc.lineindex = 2;
  dlprepareline();
  EXPECT_EQ(dlloc.linedims[1], 0);
  EXPECT_EQ(dlloc.linevalues[4], 0);
  EXPECT_EQ(dlloc.curmark, straight.mark);
  // Past printlast nothing changes.
  dlloc.printlast = 1;
  dlloc.curmark = "KEEP";
  dlprepareline();
  EXPECT_EQ(dlloc.curmark, "KEEP");
  dlrun.pagelinecount = 4;
  dlnextline();
  EXPECT_EQ(dlrun.pagelinecount, 5);
}

}  // namespace
