// The detailing list's print loop and page breaks, the piecemark tags and the line values.
#include "printing/detailinglist/dlloop.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/text.h"
#include "lines/weights.h"
#include "printing/dldriver_support.h"

namespace {

using namespace printing;
using dltestsupport::bar;
using dltestsupport::commentline;

// The tests call the loop dlprintlist() directly instead of the whole printout, so each test sets
// the page state by hand and then reads the outcome from the calls log that the base fixture's
// stubs write.
class dllooptest : public dltestsupport::dlfixture {
 protected:
  void SetUp() override {
    // The base SetUp() clears the shared state and installs the stubs, so it runs before anything
    // else. The document is started here because no driver call does it ahead of the loop.
    dlfixture::SetUp();
    vsprinter().startdoc();
  }
  // n numbered bars; the page as the driver leaves it before the loop.
  void lines(int n, double toprow, std::int16_t pagerows) {
    // Slot 0 is a filler: bar lines count from 1, so line i is printlines[i] and carries the mark
    // "M" plus i.
    dlloc.printlines.assign(1, store::barline{});
    for (int i = 1; i <= n; ++i) dlloc.printlines.push_back(bar(1, "5", 100, "", "M" + std::to_string(i)));
    dlresettotals();
    dlrun.toprow = toprow;
    dlloc.pagerows = pagerows;
    dlloc.nototalspage = -1;
  }
  // Hides the base fixture's run(lines, noask). The last index is taken here and not in lines(),
  // so a test may add or replace lines in between; with slot 0 filled, 40 lines give a size of 41
  // and a printlast of 40.
  void run() {
    dlloc.printlast = static_cast<std::int16_t>(dlloc.printlines.size() - 1);
    dlprintlist();
  }
  // The first line printed after each page heading, and the number of footers.
  std::string pagestarts() const {
    std::string s;
    // Stopping one short of the end is enough, since a heading that is the last call has no line
    // after it. A heading with no later line, such as one for a totals page, adds nothing to the
    // result.
    for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
      if (calls[i] != "heading") continue;
      std::size_t j = i + 1;
      while (j < calls.size() && calls[j].rfind("line ", 0) != 0) ++j;
      if (j < calls.size()) s += (s.empty() ? "" : ",") + calls[j].substr(5);
    }
    return s;
  }
  int count(const std::string& what) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), what));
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
    calls.clear();
    const std::string s = r.style;
    // All three style flags are written on every pass, which also switches off the style of the
    // row before.
    gs.parmsline32b = core::toflag(s == "cutsheet");
    gs.parmsline32c = core::toflag(s == "11x17");
    gs.parmsline32d = core::toflag(s == "85x14");
    gs.parmsline248 = 30;
    // Lines joined into comment lines from line 11 on.
    dlpeers.joinedlines = [j = r.joined] { return dlloc.lineindex > 10 ? j : 0; };
    // The flag lives in shared state and survives a run, so it is cleared before each further run
    // in the same test; otherwise that run would not begin like the first.
    dlrun.pageopen = 0;
    lines(r.lines, 7, r.pagerows);
    run();
    EXPECT_EQ(pagestarts(), r.starts) << s;
    // The starts are joined by commas, so commas plus one is the number of pages: "1,23,45" means
    // three footers, the last page's included.
    EXPECT_EQ(count("footer"), static_cast<int>(std::count(r.starts.begin(), r.starts.end(), ',')) + 1) << s;
    EXPECT_EQ(count("heads"), count("heading")) << s;
    EXPECT_EQ(calls.back(), "footer") << s;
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
  calls.clear();
  vsprinter().startdoc();
  dlrun.pageopen = 0;
  lines(40, 13, 75);
  // Has to follow lines(), which sets nototalspage to -1.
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
  // Integer division pairs the lines: 1 and 2 give group 1, 3 and 4 group 2, up to 7 and 8 in
  // group 4.
  for (int i = 1; i <= 8; ++i) dlloc.printlines[static_cast<std::size_t>(i)].varygroup = (i + 1) / 2;
  std::vector<int> blocks;
  // A replacement for the stub must still set currow and call dlnextline(), because the row of the
  // next line is worked out from the count of lines on the page.
  dlr.dlprintline = [&] {
    blocks.push_back(dlrun.varyblock);
    dlloc.currow = static_cast<std::int16_t>(dlrun.toprow + 2 + 2 * dlrun.pagelinecount);
    dlnextline();
  };
  run();
  EXPECT_EQ(blocks, (std::vector<int>{1, 1, 2, 2, 3, 3, 1, 1}));
  EXPECT_EQ(count("heading"), 2);
  // Bending details with the overlay break 4 rows before the page is full.
  dlchoices.isvarystrbarslist = 0;
  dlchoices.isbendingdetails = -1;
  // Puts the logging stub back in place of the one above, which writes to blocks and leaves no
  // "line" entries for pagestarts().
  record();
  for (core::flag overlaid : {core::flag{-1}, core::flag{0}}) {
    calls.clear();
    dlchoices.bendshapesoverlaid = overlaid;
    dlrun.pageopen = 0;
    lines(30, 4, 58);
    run();
    EXPECT_EQ(pagestarts(), overlaid ? "1,26" : "1,28");
  }
}

TEST_F(dllooptest, backtickmarkers) {
  lines(3, 13, 75);
  dlloc.printlines[1].comment = core::padright("``BOLD`NOTE", 30);
  dlloc.printlines[2].commentexpanded = core::padright("```HIDDEN", 50);
  std::vector<std::string> seen;
  dlr.dlprintline = [&] {
    const store::barline& l = dlloc.printlines[static_cast<std::size_t>(dlloc.lineindex)];
    seen.push_back(core::trimvariant(l.comment) + "|" + core::trimvariant(l.commentexpanded) + "|" +
                   std::to_string(dlrun.backtickline));
  };
  run();
  // Backticks inside the text go as well as the leading ones. A text led by three is blanked
  // altogether, yet its line is still handed to the printer with the flag set; the third line
  // shows the flag dropping back to 0.
  EXPECT_EQ(seen, (std::vector<std::string>{"BOLDNOTE||-1", "||-1", "||0"}));
  // The cleaned comment keeps its fixed width of 30.
  EXPECT_EQ(dlloc.printlines[1].comment.size(), 30u);
}

TEST_F(dllooptest, ironlisttwopasses) {
  dlrun.isironlist = -1;
  settings::gs.parmsline32a = -1;
  lines(3, 23, 56);
  dlpeers.bodyfirstrow = [] { return 30.0; };
  std::vector<std::string> seen;
  dlr.dlprintline = [&] {
    seen.push_back(std::to_string(dlloc.lineindex) + (dlloc.ironfirstpass ? "a" : "b") + "@" +
                   std::to_string(dlloc.currow));
  };
  run();
  // This stub never moves the row, so each entry shows where its pass began: row 0 for the first
  // and the row given by bodyfirstrow for the second.
  EXPECT_EQ(seen, (std::vector<std::string>{"1a@0", "2a@0", "3a@0", "1b@30", "2b@30", "3b@30"}));
  EXPECT_EQ(count("heading"), 1);
  EXPECT_EQ(count("heads"), 0);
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
  // Held as a reference, so at() also reads the document of the second run further down.
  const document& d = vsprinter().doc();
  ASSERT_EQ(d.pages.size(), 2u);
  auto at = [&](std::size_t page, const std::string& text) {
    std::vector<std::pair<double, double>> out;
    for (const textitem& t : d.pages[page].texts)
      if (t.text == text) out.emplace_back(std::round(t.x * 1000) / 1000, std::round(t.y * 1000) / 1000);
    return out;
  };
  using pos = std::vector<std::pair<double, double>>;
  // Each tag is printed four times down the page, 1.25 apart. The mark "12-A3" is split at its
  // dash and the release "AB_123" at its underscore, the first part above the second.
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
  // Tags are drawn straight on the printer, without the heading, line or footer routines of the
  // table.
  EXPECT_EQ(calls, std::vector<std::string>{});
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
  // The radius from dim[12] takes the place of the 30 held in dim[6].
  EXPECT_EQ(dlloc.linedims[6], 48);
  EXPECT_EQ(dlloc.linedims[1], 12);
  EXPECT_EQ(dlloc.linevalues[4], 1);
  EXPECT_EQ(dlloc.linevalues[5], 480);
  EXPECT_EQ(dlloc.curbendtype, bent.typ);
  store::barline copy = bent;
  // The two factors multiply to 1.00000656, not 1, so a plain weight in pounds would fail this
  // comparison.
  EXPECT_DOUBLE_EQ(dlloc.curlineweight, lines::lineweight(copy) * 0.4536 * 2.2046);
  dlloc.lineindex = 2;
  dlprepareline();
  // Neither the line's own 99 nor the 12 left by the bent line before it may show.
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
