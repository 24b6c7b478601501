// The detailing list driver: sort ranges, choices, units, page set-up, questions, the line
// selection and the run's flow through the routine table with recording stubs.
#include "printing/detailinglist/dldriver.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/text.h"
#include "data/storestate.h"
#include "printing/barlist/barlist.h"
#include "printing/detailinglist/dlinputs.h"
#include "printing/detailinglist/dlselect.h"
#include "printing/detailinglist/dldriver_support.h"

namespace {

using namespace printing;
using dltestsupport::bar;
using dltestsupport::commentline;

class dldrivertest : public dltestsupport::dlfixture {};

// --- sort-and-accumulate ranges ---

TEST_F(dldrivertest, sortrangeanswers) {
  struct row {
    std::string answer;
    bool valid;
    std::size_t pairs;
  };
  std::string eleven;  // 11 pairs in 21 commas: accepted, the first 10 pairs used
  for (int i = 1; i <= 22; ++i) eleven += (i > 1 ? "," : "") + std::to_string(i * 2);
  const row rows[] = {
      {"10,22", true, 1},         {"10,22,", true, 1},        {" 10,22,124,148 ", true, 2},
      {"10,22,22,30", false, 0},  {"22,10", false, 0},        {"5,5", false, 0},
      {"10,22,5,8", false, 0},    {"10,22,30", false, 0},     {"x,y", false, 0},
      {eleven, true, 10},         {"0,5", false, 0},          {"10,501", false, 0},
      {"", true, 0},
  };
  for (const row& r : rows) {
    std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
    EXPECT_EQ(dlparsesortranges(r.answer, 500, ranges), r.valid) << r.answer;
    EXPECT_EQ(ranges.size(), r.pairs) << r.answer;
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
  ASSERT_TRUE(dlparsesortranges(eleven, 500, ranges));
  EXPECT_EQ(ranges.back(), std::make_pair(38, 40));
}

TEST_F(dldrivertest, sortrangesaskagainandmergefromthelast) {
  // Three ranges of two equal lines each; the lines between them keep their order and move up.
  auto& w = dlloc.worklines;
  w.assign(1, store::barline{});
  const char* marks[] = {"A1", "B1", "B1", "C1", "D1", "D1", "E1", "F1", "F1", "G1"};
  for (const char* m : marks) w.push_back(bar(2, "5", 480, "", m));
  settings::gs.parmsline550 = -1;
  dialogs->expectinput("pairs of line ranges", "2,3,5,6,3,4")
      .expectmsgbox("Invalid input: 2,3,5,6,3,4,\r\n\r\nPlease try again")
      .expectinput("10,22,124,148,500,545", "2,3,5,6,8,9");
  dlsortranges();
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  std::vector<std::string> got;
  for (std::size_t i = 1; i < w.size(); ++i) got.push_back(core::trimvariant(w[i].mark) + "x" + std::to_string(w[i].qty));
  EXPECT_EQ(got, (std::vector<std::string>{"A1x2", "B1x4", "C1x2", "D1x4", "E1x2", "F1x4", "G1x2"}));
  // A blank answer sorts nothing.
  dialogs->expectinput("pairs of line ranges", "");
  dlsortranges();
  EXPECT_EQ(w.size(), 8u);
}

// --- choices, units, layout flags, page geometry ---

TEST_F(dldrivertest, initialchoicesandunits) {
  auto& gs = settings::gs;
  dlloc.worklines.assign(6, store::barline{});
  gs.ishardmetricsizes = -1;
  gs.parmsline152 = -1;
  gs.parmsline237 = -1;
  dlloc.tfbendingdetailsnoask = -1;
  ASSERT_TRUE(dlinitialchoices());
  EXPECT_EQ(dlchoices.printweightslbs, 0);  // hard metric sizes start at KG
  EXPECT_EQ(dlchoices.lastprintline, 5);
  EXPECT_EQ(dlchoices.includetotalspage, 0);
  EXPECT_EQ(dlchoices.printbendtypes, -1);
  gs.iscustomerorstan = -1;
  dlinitialchoices();
  EXPECT_EQ(dlchoices.printweightslbs, -1);

  struct row {
    bool imperialjob, imperiallengths, lbs, is85x14;
    double factor;
    core::flag convert;
  };
  for (const row& r : {row{false, true, true, false, 2.2046, -1}, row{true, false, true, false, 0.4536, -1},
                       row{true, true, false, false, 1, 0}, row{true, false, true, true, 1, -1},
                       row{true, true, false, true, 0.4536, 0}, row{false, false, true, true, 2.2046, 0}}) {
    gs.isimperiallengths = r.imperialjob ? -1 : 0;
    gs.parmsline32d = r.is85x14 ? -1 : 0;
    dlchoices.printimperiallengths = r.imperiallengths ? -1 : 0;
    dlchoices.printweightslbs = r.lbs ? -1 : 0;
    dlsetunits();
    EXPECT_DOUBLE_EQ(dlrun.weightfactor, r.factor) << r.imperialjob << r.imperiallengths << r.lbs << r.is85x14;
    EXPECT_EQ(dlrun.convertlengths, r.convert);
  }
}

TEST_F(dldrivertest, layoutflagsfollowthestyle) {
  auto& gs = settings::gs;
  struct row {
    const char* style;  // "" portrait, "C" cut sheet, "L" label list, "X" 11x17
    core::flag l47, l131, l141, l142;
    core::flag e47, e131, e141, e142;
  };
  const row rows[] = {
      {"", -1, -1, -1, -1, 0, 0, 0, 0},  {"L", -1, -1, -1, -1, 0, -1, 0, 0}, {"C", -1, -1, -1, -1, 0, 0, 0, -1},
      {"C", -1, -1, -1, 0, 0, 0, -1, 0}, {"C", -1, -1, 0, 0, 0, -1, 0, 0},   {"C", -1, 0, 0, 0, -1, 0, 0, 0},
      {"X", -1, -1, -1, 0, 0, 0, 0, -1},
  };
  for (const row& r : rows) {
    const std::string s = r.style;
    gs.parmsline32b = core::toflag(s == "C");
    gs.parmsline32c = core::toflag(s == "X");
    dlchoices.islabellist = core::toflag(s == "L");
    gs.parmsline47 = r.l47, gs.parmsline131 = r.l131, gs.parmsline141 = r.l141, gs.parmsline142 = r.l142;
    dlsetlayoutflags();
    EXPECT_EQ(gs.parmsline47, r.e47) << s << r.l142 << r.l141 << r.l131;
    EXPECT_EQ(gs.parmsline131, r.e131) << s << r.l142 << r.l141 << r.l131;
    EXPECT_EQ(gs.parmsline141, r.e141) << s << r.l142 << r.l141 << r.l131;
    EXPECT_EQ(gs.parmsline142, r.e142) << s << r.l142 << r.l141 << r.l131;
  }
}

TEST_F(dldrivertest, pagegeometrybystyle) {
  auto& gs = settings::gs;
  struct row {
    const char* style;
    std::int16_t notes, rows;
    std::int32_t right;
    double toprow;
  };
  gs.parmsline394 = 0.5;
  const row rows[] = {
      {"portrait", 60, 75, 81, 13}, {"landscape", 82, 58, 105, 13}, {"cutsheet", 82, 50, 105, 7},
      {"11x17", 82, 66, 165, 7},    {"85x14", 82, 58, 135, 11},     {"bending", 82, 58, 100, 4},
      {"ironlist", 82, 56, 105, 23}, {"vary", 60, 75, 81, 4},
  };
  for (const row& r : rows) {
    resetdetailinglist();
    const std::string s = r.style;
    gs.parmsline32a = core::toflag(s == "landscape" || s == "ironlist");
    gs.parmsline32b = core::toflag(s == "cutsheet");
    gs.parmsline32c = core::toflag(s == "11x17");
    gs.parmsline32d = core::toflag(s == "85x14");
    dlchoices.isbendingdetails = core::toflag(s == "bending");
    dlchoices.isvarystrbarslist = core::toflag(s == "vary");
    dlrun.isironlist = core::toflag(s == "ironlist");
    dlsetorientation();
    dlrun.isportrait = core::toflag(vsprinter().orientation() == 0);
    dlsetpagegeometry();
    dlsettoprow();
    EXPECT_EQ(dlloc.notescolumn, r.notes) << s;
    EXPECT_EQ(dlloc.pagerows, r.rows) << s;
    EXPECT_EQ(dlrun.rightcolumn, r.right) << s;
    EXPECT_EQ(dlrun.toprow, r.toprow) << s;
  }
  // The label list: indent of 2.125 inches without notes, rows from setup line 336.
  resetdetailinglist();
  gs.parmsline32a = gs.parmsline32b = gs.parmsline32c = gs.parmsline32d = 0;
  dlchoices.islabellist = -1;
  dlrun.isportrait = -1;
  dlrun.labellistnonotes = -1;
  dlloc.labelindent2125 = -1;
  gs.parmsline336 = 40;
  dlsetpagegeometry();
  EXPECT_EQ(dlrun.rightcolumn, 57);
  EXPECT_DOUBLE_EQ(dlrun.labelindent, 21.25);
  EXPECT_EQ(dlloc.pagerows, 40);
  // 11x17: a group size above 32 becomes 32, one at 20 stays.
  dlchoices.islabellist = 0;
  dlrun.isportrait = 0;
  gs.parmsline32c = -1;
  for (auto [in, out] : {std::pair{40, 32}, std::pair{20, 20}, std::pair{0, 32}}) {
    gs.parmsline248 = in;
    dlsetpagegeometry();
    EXPECT_EQ(gs.parmsline248, out);
  }
}

// --- the questions ---

TEST_F(dldrivertest, labellistquestions) {
  dlchoices.islabellist = -1;
  dlloc.releasenumbertext = "AB_123";
  dialogs->expectinput("Enter Label List Title", "LABELS")
      .expectmsgbox("Print Release # in Label List Heading", platform::resyes)
      .expectmsgbox("Do you want a Heading on Every Page", platform::resno)
      .expectmsgbox("Do you want to Include Notes ", platform::resyes)
      .expectinput("Enter Label List indent left inches", "4.5");
  EXPECT_TRUE(dlaskquestions());
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(dlloc.labeltitle, "LABELS");
  EXPECT_EQ(dlloc.labelreleasetext, "Release AB_123");
  EXPECT_EQ(dlloc.headingeverypage, 0);
  EXPECT_EQ(dldrv.typedindent, 0);  // more than 4 inches: no indent
  EXPECT_EQ(dlchoices.includetotalspage, 0);

  // The title erased: a "Sub-Heading"; no notes and the 2.125 inch indent; no typed indent.
  dialogs->expectinput("Enter Label List Title", "")
      .expectmsgbox("Print Release #", platform::resno)
      .expectmsgbox("Do you want a Sub-Heading on Every Page", platform::resyes)
      .expectmsgbox("Include Notes", platform::resno)
      .expectmsgbox("Indent Label List 2.125 inches", platform::resyes);
  EXPECT_TRUE(dlaskquestions());
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(dlrun.labellistnonotes, -1);
  EXPECT_EQ(dlloc.labelindent2125, -1);

  dialogs->expectinput("Enter Label List Title", "X").expectmsgbox("Print Release #", platform::rescancel);
  EXPECT_FALSE(dlaskquestions());
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();

  // Typed 4 inches gives 40 tenths.
  dlloc.labelindent2125 = 0;
  dialogs->expectinput("Title", "X").expectmsgbox("Release", platform::resno).expectmsgbox("Every Page", platform::resno)
      .expectmsgbox("Include Notes", platform::resyes).expectinput("indent", "4");
  EXPECT_TRUE(dlaskquestions());
  EXPECT_EQ(dldrv.typedindent, 40);
}

TEST_F(dldrivertest, placingtitleandlineextras) {
  auto& gs = settings::gs;
  gs.parmsline54 = -1;
  gs.parmsline8 = "OLD TITLE";
  gs.parmsline141 = -1;
  dialogs->expectinput("Enter Placement List Title", "NEW TITLE");
  EXPECT_TRUE(dlaskquestions());
  EXPECT_EQ(gs.parmsline8, "NEW TITLE");
  EXPECT_EQ(gs.parmsline141, 0);  // the layout flags were made to fit the portrait list again
  dialogs->expectinput("Enter Placement List Title", "");
  EXPECT_FALSE(dlaskquestions());
  gs.parmsline54 = 0;

  // The extras of the cut sheet: one 1-4 question, or one question per setting.
  gs.parmsline32b = -1;
  struct row {
    const char *shape, *rel, *weight;
    std::vector<std::string> boxes;  // prompt parts, answered as given below
    std::vector<std::string> answers;
    core::flag s, r, w;
  };
  const row rows[] = {
      {"A", "", "", {"bent bar shape"}, {"yes"}, -1, 0, 0},
      {"Y", "", "A", {"(1-4)", "(1-4)"}, {"7", "3"}, 0, 0, -1},
      {"", "Y", "Y", {}, {}, 0, -1, 0},
      {"", "A", "Y", {"F (REL) column"}, {"no"}, 0, 0, 0},
      {"", "", "a", {"Line Weight column"}, {"yes"}, 0, 0, -1},
  };
  for (const row& r : rows) {
    gs.parmsline551 = r.shape, gs.parmsline579 = r.rel, gs.parmsline580 = r.weight;
    dlrun.printshapecolumn = dlrun.printrelcolumn = dlrun.printweightcolumn = 0;
    for (std::size_t i = 0; i < r.boxes.size(); ++i) {
      if (r.answers[i] == "yes") dialogs->expectmsgbox(r.boxes[i], platform::resyes);
      else if (r.answers[i] == "no") dialogs->expectmsgbox(r.boxes[i], platform::resno);
      else dialogs->expectinput(r.boxes[i], r.answers[i]);
    }
    EXPECT_TRUE(dlaskquestions());
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
    EXPECT_EQ(dlrun.printshapecolumn, r.s) << r.shape << r.rel << r.weight;
    EXPECT_EQ(dlrun.printrelcolumn, r.r) << r.shape << r.rel << r.weight;
    EXPECT_EQ(dlrun.printweightcolumn, r.w) << r.shape << r.rel << r.weight;
  }
  // The iron list asks no extras.
  gs.parmsline32b = 0;
  gs.parmsline32a = -1;
  dlrun.isironlist = -1;
  gs.parmsline551 = "Y";
  dlrun.printshapecolumn = 0;
  EXPECT_TRUE(dlaskquestions());
  EXPECT_EQ(dlrun.printshapecolumn, 0);
}

// --- the line selection ---

class dlselecttest : public dldrivertest {
 protected:
  void select(std::vector<store::barline> lines) {
    dlloc.worklines = std::move(lines);
    dlchoices.firstprintline = 1;
    dlchoices.lastprintline = static_cast<std::int16_t>(dlloc.worklines.size() - 1);
    dlselectlines();
  }
  std::vector<std::string> printed() const {
    std::vector<std::string> out;
    for (std::size_t i = 1; i < dlloc.printlines.size(); ++i) {
      const store::barline& l = dlloc.printlines[i];
      out.push_back(core::trimvariant(l.mark) + " " + std::to_string(l.qty) + "/" + std::to_string(l.req) + "/" +
                    std::to_string(l.times) + (core::isblanktext(l.comment) ? "" : " " + core::trimvariant(l.comment)) +
                    (core::isblanktext(l.code) ? "" : " [" + core::trimvariant(l.code) + "]"));
    }
    return out;
  }
};

TEST_F(dlselecttest, multipliersbystyle) {
  auto lines = [] {
    std::vector<store::barline> l(1);
    store::barline b = bar(4, "5", 480, "", "A1");
    b.req = 3;
    b.times = 2;
    l.push_back(b);
    b.mark = "A2";
    b.times = 0;
    l.push_back(b);
    return l;
  };
  select(lines());
  EXPECT_EQ(printed(), (std::vector<std::string>{"A1 4/6/1", "A2 4/3/1"}));
  dlchoices.islabellist = -1;
  settings::gs.parmsline501 = -1;
  select(lines());
  EXPECT_EQ(printed(), (std::vector<std::string>{"A1 4/3/2", "A2 4/3/1"}));
  dlchoices.islabellist = 0;
  settings::gs.parmsline32b = -1;
  select(lines());
  EXPECT_EQ(printed(), (std::vector<std::string>{"A1 24/0/0", "A2 12/0/0"}));
  settings::gs.parmsline141 = -1;
  select(lines());
  EXPECT_EQ(printed(), (std::vector<std::string>{"A1 4/6/1", "A2 4/3/1"}));
}

TEST_F(dlselecttest, cutsheetnotesblanksandfunctioncodes) {
  settings::gs.parmsline32b = -1;
  std::vector<store::barline> l(1);
  store::barline k = bar(2, "5", 480, "17", "K1", "TOP");
  k.dim[11] = 12;  // K
  l.push_back(k);
  l.push_back(bar(2, "5", 480, "17", "N1", "BOTTOM"));  // no J, O, H or K: the note stays
  l.push_back(store::barline{});                          // blank: an empty comment line
  store::barline none = bar(1, "5", 100, "", "F1");
  none.code = "NONE";
  l.push_back(none);
  l.push_back(bar(1, "5", 100, "", "Z9"));  // outside the range
  dlloc.worklines = l;
  dlchoices.firstprintline = 1;
  dlchoices.lastprintline = 4;
  dlselectlines();
  EXPECT_EQ(printed(), (std::vector<std::string>{"K1 2/0/1", " 0/0/0 TOP", "N1 2/0/1 BOTTOM", " 0/0/0 [C]", "F1 1/0/1"}));
  EXPECT_EQ(core::trimvariant(dlloc.worklines[3].code), "C");
}

TEST_F(dlselecttest, stylesleaveoutlines) {
  std::vector<store::barline> l(1);
  l.push_back(bar(2, "5", 480, "17", "B1"));
  l.push_back(bar(0, "5", 480, "17", "B0"));
  store::barline v = bar(3, "5", 300, "", "V1");
  v.varygroup = 1;
  l.push_back(v);
  l.push_back(bar(3, "5", 300, "", "S1"));
  l.push_back(commentline("POUR 1"));
  l.push_back(store::barline{});
  // The varying straight bars list: straight bars of vary groups only.
  dlchoices.isvarystrbarslist = -1;
  select(l);
  EXPECT_EQ(printed(), (std::vector<std::string>{"V1 3/0/1"}));
  // The label list: lines with weight and comment lines.
  dlchoices.isvarystrbarslist = 0;
  dlchoices.islabellist = -1;
  select(l);
  EXPECT_EQ(printed(), (std::vector<std::string>{"B1 2/0/1", "V1 3/0/1", "S1 3/0/1", " 0/0/1 [C]"}));
  // Bending details: the bent lines, quantity 1, sorted; the zero quantity line on Yes.
  dlchoices.islabellist = 0;
  dlchoices.isbendingdetails = -1;
  dialogs->expectmsgbox("Also Include those bent lines with QTY=0 ?", platform::resno);
  select(l);
  ASSERT_EQ(printed().size(), 1u);
  EXPECT_EQ(printed()[0].substr(0, 4), "B1 1");
  dialogs->expectmsgbox("QTY=0", platform::resyes);
  select(l);
  EXPECT_EQ(printed().size(), 2u);
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  // No line selected: one empty record stays.
  dlchoices.isbendingdetails = 0;
  dlchoices.isvarystrbarslist = -1;
  select(std::vector<store::barline>(2));
  EXPECT_EQ(dlloc.printlines.size(), 2u);
}

TEST_F(dlselecttest, ironlistsortsbarsandappendstherest) {
  settings::gs.parmsline32a = -1;
  dlrun.isironlist = -1;
  std::vector<store::barline> l(1);
  l.push_back(bar(2, "5", 480, "", "S1"));
  l.push_back(bar(2, "5", 480, "", "S1"));
  l.push_back(bar(1, "5", 480, "", "X1", "2 XR"));
  l.push_back(commentline("NOTE A"));
  l.push_back(bar(5, "CHAIR", 0, "", ""));
  dlloc.worklines = l;
  dlchoices.firstprintline = 1;
  dlchoices.lastprintline = 3;
  dlselectlines();
  const auto p = printed();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].substr(0, 5), "S1 4/");  // merged
  EXPECT_NE(p[1].find("[C]"), std::string::npos);
  EXPECT_EQ(core::trimvariant(dlloc.printlines[3].szgr), "CHAIR");
}

TEST_F(dlselecttest, picturepairsof85x14) {
  settings::gs.parmsline32d = -1;
  std::vector<store::barline> l(1);
  l.push_back(bar(1, "5", 100, "", "A1"));
  l.push_back(commentline("@@@ LOGO.WMF"));
  l.push_back(commentline(""));
  l.push_back(commentline(""));
  l.push_back(bar(1, "5", 100, "", "A2"));
  l.push_back(commentline(""));
  l.push_back(commentline(""));
  select(l);
  auto expanded = [](std::size_t i) { return core::trimvariant(dlloc.printlines[i].commentexpanded); };
  EXPECT_EQ(expanded(2), "@@ABCWXYZ@@LOGO.WMF");
  EXPECT_EQ(expanded(3), "@@ABCWXYZ@@");
  EXPECT_EQ(expanded(4), "@@ABCWXYZ@@");
  EXPECT_EQ(expanded(6), "");  // the last pair looked at is lines n - 2 and n - 1
  EXPECT_EQ(expanded(7), "");
}

// --- the run's flow ---

class dlflowtest : public dldrivertest {
 protected:
  std::vector<store::barline> lines() {
    std::vector<store::barline> l(1);
    l.push_back(bar(2, "5", 480, "17", "B1"));
    l.push_back(bar(3, "5", 300, "", "S1"));
    return l;
  }
  void choose(void (dlinputsform::*option)()) {
    dlinputshook = [option](dlinputsform& f) {
      (f.*option)();
      f.cmdOkay_Click();
    };
  }
  // Runs the printout and records whether it reached the bend types sheet with lines to show.
  void runnotingsheet(core::flag noask = 0) {
    bendtypeslist.assign(1, std::string());
    run(lines(), noask);
    if (bendtypeslist.size() > 1 && !core::isblanktext(bendtypeslist[1])) calls.push_back("bendtypes");
  }
};

TEST_F(dlflowtest, everystyleflow) {
  struct row {
    void (dlinputsform::*option)();
    std::string flow;
  };
  // The placing lists print both lines and then their totals page; bending details keep the
  // bent bar, the varying straight bars list the straight one, the label list has no totals.
  const std::string list = "page|line 1|line 2";
  const row rows[] = {
      {&dlinputsform::optPortrait_Click, list + "|page|totals"},
      {&dlinputsform::optLandscape_Click, list + "|page|totals"},
      {&dlinputsform::optCutsheet_Click, list + "|page|totals"},
      {&dlinputsform::OptLandscape11x17_Click, list + "|page|totals"},
      {&dlinputsform::optLandscape85x14_Click, list + "|page|totals"},
      {&dlinputsform::optBendingdetails_Click, "page|line 1"},
      {&dlinputsform::optLabellist_Click, list},
      {&dlinputsform::optVarystrbarslist_Click, "page|line 1"},
  };
  for (const row& r : rows) {
    calls.clear();
    choose(r.option);
    dialogs->allowunscripted();
    lastdocument = document{};
    auto l = lines();
    l[2].varygroup = 1;
    run(l);
    EXPECT_EQ(joined(), r.flow);
    EXPECT_FALSE(lastdocument.pages.empty());
    EXPECT_EQ(dialogs->hourglassdepth(), 0);
  }
}

TEST_F(dlflowtest, afaultinaroutinestillendsthedocument) {
  // The 8.5 x 14 list's totals question, after the document has started, meets a dialog script
  // that did not expect it: the script throws out of the run.
  choose(&dlinputsform::optLandscape85x14_Click);
  EXPECT_THROW(run(lines()), std::runtime_error);
  EXPECT_NE(dialogs->transcripttext().find("Include the Totals Chart on page one?"), std::string::npos)
      << dialogs->transcripttext();
  EXPECT_FALSE(vsprinter().isdocopen());
  EXPECT_FALSE(lastdocument.pages.empty());
  EXPECT_EQ(dialogs->hourglassdepth(), 0);
}

TEST_F(dlflowtest, styleisrememberedinsetupline32) {
  auto& gs = settings::gs;
  line(32, "N     ");
  choose(&dlinputsform::optLandscape85x14_Click);
  dialogs->expectmsgbox("all barlines and totals can fit on one page", platform::resno);
  run(lines());
  EXPECT_EQ(core::mid(gs.parmslines[32], 41, 6), "85x14 ");
  EXPECT_EQ(gs.parmsline32d, -1);
  EXPECT_NE(drive.read("C:\\TRILK97\\SYSTEM\\PARMS.TXT").find("85x14"), std::string::npos);
  // The label list lives in memory only; the line says "N".
  dialogs->allowunscripted();
  choose(&dlinputsform::optLabellist_Click);
  run(lines());
  EXPECT_EQ(core::mid(gs.parmslines[32], 41, 6), "N     ");
  EXPECT_EQ(dlchoices.islabellist, -1);
}

// The "Bent" button prints bending details with the remembered style cleared for its run only;
// the style the user chose last stays in the file for the next choices dialog.
TEST_F(dlflowtest, bentbuttonkeepstherememberedstyle) {
  auto& gs = settings::gs;
  line(32, "C");
  settings::writeparmsfile();
  gs.parmsline32a = gs.parmsline32b = gs.parmsline32c = gs.parmsline32d = 0;
  dlchoices.isbendingdetails = -1;
  run(lines(), -1);
  EXPECT_EQ(joined(), "page|line 1");  // bending details, not the cut sheet
  EXPECT_EQ(core::mid(gs.parmslines[32], 41, 6), "C     ");
  EXPECT_EQ(gs.parmsline32b, 0);  // the button restores its own run's flags

  // The next start of the program reads the file: the dialog offers the cut sheet again.
  dlchoices.isbendingdetails = 0;
  settings::readparmsfile();
  EXPECT_EQ(gs.parmsline32b, -1);
  bool cutsheetshown = false;
  dlinputshook = [&](dlinputsform& f) {
    cutsheetshown = f.optCutsheet.value && !f.optPortrait.value && !f.optBendingdetails.value;
    f.cmdOkay_Click();
  };
  dialogs->allowunscripted();
  run(lines());
  EXPECT_TRUE(cutsheetshown);
  EXPECT_EQ(core::mid(gs.parmslines[32], 41, 6), "C     ");
}

TEST_F(dlflowtest, totalsfirstandtotalsonly) {
  line(32, "C");
  line(39, "Y");
  run(lines());
  EXPECT_EQ(joined(), "page|totals|page|line 1|line 2");
  calls.clear();
  line(39, "N");
  dlinputshook = [](dlinputsform& f) {
    f.chkTotalspageonly = 1;
    f.cmdOkay_Click();
  };
  line(152, "Y");
  // The cut sheet is landscape: the sheet asks for its notes.
  dialogs->expectinput("You can enter up to 7 notes", "");
  runnotingsheet();
  EXPECT_EQ(joined(), "page|totals|page|bendtypes");  // the sheet on a page of its own
}

TEST_F(dlflowtest, cancelsendtherunatthefinish) {
  line(152, "Y");
  line(30, "Y");
  // Cancel in the choices dialog: nothing is laid out, no text copy, no bend types.
  dlinputshook = [](dlinputsform& f) { f.cmdCancel_Click(); };
  runnotingsheet();
  EXPECT_EQ(joined(), "");
  EXPECT_TRUE(lastdocument.pages.empty());
  EXPECT_FALSE(vsprinter().isdocopen());
  EXPECT_EQ(dlloc.runcancelled, -1);
  EXPECT_EQ(drive.read("C:\\TRILK97\\SYSTEM\\misc\\detlist.TXT"), "");
  // Cancel in the printer dialog.
  dlinputshook = [](dlinputsform& f) { f.cmdOkay_Click(); };
  printhooks.printerdialog = [](printerdialogbox& box) { box.cancel(); };
  run(lines());
  EXPECT_EQ(joined(), "");
  EXPECT_FALSE(vsprinter().isdocopen());
  // Cancel at the label list's release question.
  printhooks.printerdialog = okaywithoutdialog;
  choose(&dlinputsform::optLabellist_Click);
  dialogs->expectinput("Label List Title", "L").expectmsgbox("Print Release #", platform::rescancel);
  run(lines());
  EXPECT_EQ(joined(), "");
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_FALSE(vsprinter().isdocopen());
  // The same run answered: the list prints and the bend types sheet is offered.
  dialogs->allowunscripted();
  runnotingsheet();
  EXPECT_NE(joined().find("line 1"), std::string::npos);
  EXPECT_NE(joined().find("bendtypes"), std::string::npos);
}

TEST_F(dlflowtest, bentbuttonandironlist) {
  int dialogsshown = 0, printerdialogs = 0;
  dlinputshook = [&](dlinputsform& f) {
    ++dialogsshown;
    f.cmdOkay_Click();
  };
  printhooks.printerdialog = [&](printerdialogbox& box) {
    ++printerdialogs;
    box.okay();
  };
  dlchoices.isbendingdetails = -1;
  run(lines(), -1);
  EXPECT_EQ(dialogsshown, 0);
  EXPECT_EQ(printerdialogs, 0);
  EXPECT_EQ(dlloc.headingeverypage, -1);
  EXPECT_EQ(joined(), "page|line 1");
  dlchoices.bendshapesoverlaid = -1;
  run(lines(), -1);
  EXPECT_EQ(printerdialogs, 1);
  // The approval line of the firm that asks for it, three rows below the last line.
  settings::gs.iscustomerflinmar = -1;
  run(lines(), -1);
  EXPECT_NE(lastdocument.textdump().find("APPROVED BY ____"), std::string::npos);

  // Landscape with setup line 302: the iron list, no bend types sheet, no totals page.
  calls.clear();
  line(152, "Y");
  line(302, "Y");
  choose(&dlinputsform::optLandscape_Click);
  runnotingsheet();
  EXPECT_EQ(dlrun.isironlist, -1);
  EXPECT_EQ(dlloc.nototalspage, -1);
  EXPECT_EQ(joined().find("bendtypes"), std::string::npos);
  // The bent bar sketched with its mark, the straight one in the table by size and length.
  EXPECT_EQ(joined(), "page|line 1");
}

}  // namespace
