// The check list (BLREP.TXT and its printout), the customer weight chart page and the bar list
// of every release.
#include "core/clock.h"
#include "printing/barlist/checklist.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "materials/materials.h"
#include "platform/files.h"
#include "printing/barlist/allreleases.h"
#include "printing/barlist/barlist.h"
#include "printing/barlist/barlistbody.h"
#include "printing/barlist/choices.h"
#include "printing/helpers.h"
#include "printing/ui/FVSP.h"
#include "settings/parms.h"
#include "store/barlistfiles.h"
#include "store/releasefiles.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"
#include "printing/headlessprint.h"

namespace {

using namespace printing;

store::barline bar(std::int32_t qty, const std::string& size, std::int32_t taglen,
                   const std::string& typ, const std::string& mark) {
  store::barline l;
  l.qty = qty;
  l.szgr = size;
  l.taglen = taglen;
  l.cutlen = taglen;
  l.typ = typ;
  l.mark = mark;
  return l;
}

std::time_t fixedclock() {
  std::tm tm{};
  tm.tm_year = 2024 - 1900;
  tm.tm_mon = 2;
  tm.tm_mday = 15;
  tm.tm_hour = 14;
  tm.tm_min = 5;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

class checklisttest : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;

  void SetUp() override {
    testsupport::qtapp();
    std::vector<materials::materialrecord> rows = materials::standardmaterials();
    std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
    materials::setmaterialcount();
    settings::gs.parmslines[1] = std::string(40, ' ') + "C:";
    ASSERT_TRUE(platform::makefolders(settings::gs.miscfolder));
    core::setclock(fixedclock());
    store::stg.curjob.jobname = "MAIN STREET GARAGE";
    store::stg.currelease.grade = "60";
    store::stg.currelease.materialusage = "WALLS";
    store::stg.currelease.inputby = "JRS";
    store::stg.currelease.matcode = "E";
    testsupport::headlessprinting();
  }

  // A deleted record, an accessory line, a bent bar with five dimensions, one with a labour
  // code and straight bars up to 46 entries, so that the 46th starts page 2.
  static std::vector<store::barline> fixturelines() {
    std::vector<store::barline> l(1);
    l.push_back(bar(10, "5", 960, "", "A1"));
    l.push_back(store::barline{});
    store::barline acc = bar(100, "ACC", 0, "", "");
    acc.accunits = "EA";
    acc.accdesc = "CHAIRS";
    acc.acclbs = 25;
    l.push_back(acc);
    store::barline bent = bar(4, "4", 600, "T2", "B1");
    for (int k = 1; k <= 5; ++k) bent.dim[static_cast<std::size_t>(k)] = 48 * k;
    bent.holddims = 2;  // B held
    l.push_back(bent);
    store::barline labour = bar(6, "6", 480, "2", "C1");
    labour.lab = "T3";
    labour.dim[1] = 48;
    labour.dim[2] = 432;
    l.push_back(labour);
    while (l.size() <= 46) l.push_back(bar(2, "4", 240, "", "S" + std::to_string(l.size())));
    return l;
  }
};

// BLREP.TXT of the fixture release as the checklist printout lays it out, byte for byte.
std::string expectedchecklist() {
  static const char* const lines[] = {
      "",
      " Page 1  Checklist Printout Release R1              Friday, Mar 15 2024 02:05 PM",
      "       Job Name: MAIN STREET GARAGE                                             ",
      "       Material: EPOXY COATED   GraWALLS0                          Detailer: JRS",
      "",
      "LIN  QTY SZ/GR   LENGTH CUTLEN    MARK   TYP ----------- DIMENSIONS ------------",
      "********************************************************************************",
      "",
      "  1   10 5        20-00  20-00  A1       ",
      "  2  ** RECORD DELETED **",
      "  3  100 ACC Accessories:  100 EA CHAIRS (25 LBS)",
      "",
      "  4    4 4        12-06  12-06  B1       T2  A: 1-00  B:F 2-00 C: 3-00  D: 4-00  ",
      "                                             E: 5-00  ",
      "  5    6 6        10-00  10-00  C1       2 (T3)",
      "                                             A: 1-00  B: 9-00  ",
      "  6    2 4         5-00   5-00  S6       ",
      "  7    2 4         5-00   5-00  S7       ",
      "  8    2 4         5-00   5-00  S8       ",
      "  9    2 4         5-00   5-00  S9       ",
      " 10    2 4         5-00   5-00  S10      ",
      " 11    2 4         5-00   5-00  S11      ",
      " 12    2 4         5-00   5-00  S12      ",
      " 13    2 4         5-00   5-00  S13      ",
      " 14    2 4         5-00   5-00  S14      ",
      " 15    2 4         5-00   5-00  S15      ",
      " 16    2 4         5-00   5-00  S16      ",
      " 17    2 4         5-00   5-00  S17      ",
      " 18    2 4         5-00   5-00  S18      ",
      " 19    2 4         5-00   5-00  S19      ",
      " 20    2 4         5-00   5-00  S20      ",
      " 21    2 4         5-00   5-00  S21      ",
      " 22    2 4         5-00   5-00  S22      ",
      " 23    2 4         5-00   5-00  S23      ",
      " 24    2 4         5-00   5-00  S24      ",
      " 25    2 4         5-00   5-00  S25      ",
      " 26    2 4         5-00   5-00  S26      ",
      " 27    2 4         5-00   5-00  S27      ",
      " 28    2 4         5-00   5-00  S28      ",
      " 29    2 4         5-00   5-00  S29      ",
      " 30    2 4         5-00   5-00  S30      ",
      " 31    2 4         5-00   5-00  S31      ",
      " 32    2 4         5-00   5-00  S32      ",
      " 33    2 4         5-00   5-00  S33      ",
      " 34    2 4         5-00   5-00  S34      ",
      " 35    2 4         5-00   5-00  S35      ",
      " 36    2 4         5-00   5-00  S36      ",
      " 37    2 4         5-00   5-00  S37      ",
      " 38    2 4         5-00   5-00  S38      ",
      " 39    2 4         5-00   5-00  S39      ",
      " 40    2 4         5-00   5-00  S40      ",
      " 41    2 4         5-00   5-00  S41      ",
      " 42    2 4         5-00   5-00  S42      ",
      " 43    2 4         5-00   5-00  S43      ",
      " 44    2 4         5-00   5-00  S44      ",
      "\f",
      " Page 2  Checklist Printout Release R1              Friday, Mar 15 2024 02:05 PM",
      "       Job Name: MAIN STREET GARAGE                                             ",
      "       Material: EPOXY COATED   GraWALLS0                          Detailer: JRS",
      "",
      "LIN  QTY SZ/GR   LENGTH CUTLEN    MARK   TYP ----------- DIMENSIONS ------------",
      "********************************************************************************",
      "",
      " 45    2 4         5-00   5-00  S45      ",
      " 46    2 4         5-00   5-00  S46      ",
      "",
      "                       IMPERIAL WEIGHT SUMMARY (LBS)",
      "",
      "                   TOTAL         STRAIGHT     LIGHT BENT    HEAVY BENT",
      "SIZE              Qty Weight    Qty Weight    Qty Weight    Qty Weight",
      "********************************************************************************",
      "",
      "",
      "#4 REBAR           86    320     82    287      4     33",
      "#5 REBAR           10    209     10    209",
      "#6 REBAR            6     90                                  6     90",
      "",
      "TOTALS            102    619     92    496      4     33      6     90",
  };
  std::string s;
  for (std::size_t i = 0; i < std::size(lines); ++i) s += (i ? "\r\n" : "") + std::string(lines[i]);
  return s;
}

std::string collapsed(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\t' || c == '\f';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string pdfpagetext(const std::string& pdf, int page) {
  const std::string txt = pdf + std::to_string(page) + ".txt";
  const std::string cmd = "pdftotext -layout -f " + std::to_string(page) + " -l " +
                          std::to_string(page) + " '" + pdf + "' '" + txt + "'";
  if (std::system(cmd.c_str()) != 0) return std::string();
  std::ifstream in(txt);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The driver's check list route with the caller's lines: the file equals the expected text,
// and the printed pages show the same lines, page 2 starting with its own header.
TEST_F(checklisttest, fixturereleasefileandprintedpages) {
  auto lines = fixturelines();
  barlisthooks.choicesdialog = [](blinputsbox& b) {
    b.checklist = true;
    b.okay();
  };
  dialogs->expectmsgbox("Printing For Checklist", platform::resyes);
  std::array<std::string, 11> notes{};
  printbarlist(lines, "", "J1", "R1", "", "MAIN STREET GARAGE", "WALLS", "", "", "", "E", "60", notes,
               -1, 0, store::stg.curjob, store::stg.currelease);
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(bls.options.checklist, 0);
  const std::string file = drive.read(settings::gs.miscfolder + "BLREP.TXT");
  const std::string want = expectedchecklist();
  EXPECT_EQ(file, want);

  ASSERT_EQ(lastdocument.pages.size(), 2u);
  const std::string pdf = drive.root() + "/checklist.pdf";
  ASSERT_TRUE(savepdf(lastdocument, pdf));
  if (const char* dir = std::getenv("TRILK_SCREENSHOTS")) savepdf(lastdocument, std::string(dir) + "/checklist.pdf");
  // Every line of the file stands on its page, in order, the form feed line between them.
  const std::size_t ff = want.find('\f');
  ASSERT_NE(ff, std::string::npos);
  const std::string pages[2] = {want.substr(0, ff), want.substr(ff + 1)};
  for (int p = 0; p < 2; ++p) {
    std::vector<std::string> printed;
    std::istringstream in(pdfpagetext(pdf, p + 1));
    for (std::string l; std::getline(in, l);)
      if (!collapsed(l).empty()) printed.push_back(collapsed(l));
    std::vector<std::string> expected;
    std::istringstream ex(pages[p]);
    for (std::string l; std::getline(ex, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      if (!collapsed(l).empty()) expected.push_back(collapsed(l));
    }
    EXPECT_EQ(printed, expected) << "page " << p + 1;
  }
}

// The rules that differ by setting or by the file: double spacing, the date without the time,
// the FX mark of grade 100, the kilogram summary, appending to the file on disk.
TEST_F(checklisttest, variationsbysettingandfile) {
  auto small = [] {
    std::vector<store::barline> l(1);
    store::barline bent = bar(4, "4", 600, "T2", "B1");
    for (int k = 1; k <= 5; ++k) bent.dim[static_cast<std::size_t>(k)] = 48 * k;
    l.push_back(bent);
    return l;
  };
  const std::string bentrow =
      "  1    4 4        12-06  12-06  B1       T2  A: 1-00  B: 2-00  C: 3-00  D: 4-00  ";
  const std::string fifth = std::string(45, ' ') + "E: 5-00  ";
  struct row {
    const char* name;
    std::function<void()> set;
    std::string want;
  };
  const row rows[] = {
      {"plain", [] {}, "\r\n" + bentrow + "\r\n" + fifth + "\r\n\r\n" + std::string(23, ' ') +
                           "IMPERIAL WEIGHT SUMMARY (LBS)\r\n"},
      {"double spacing", [] { settings::gs.iscustomerrjt = -1; },
       "\r\n" + bentrow + "\r\n\r\n" + fifth + "\r\n\r\n\r\n"},
      {"no time", [] { settings::gs.parmsline529 = -1; },
       std::string(15, ' ') + "Friday, Mar 15 2024\r\n"},
      {"grade 100", [] { store::stg.currelease.grade = "100 "; }, "  1    4 4 FX     12-06"},
      {"weights in kilograms", [] { bls.weightsconverted = -1; },
       std::string(23, ' ') + "METRIC WEIGHT SUMMARY (KG)\r\n"},
  };
  for (const row& r : rows) {
    settings::gs.iscustomerrjt = 0;
    settings::gs.parmsline529 = 0;
    store::stg.currelease.grade = "60";
    bls.weightsconverted = 0;
    r.set();
    bls.printpagecount = 0;
    auto lines = small();
    const std::string text = checklisttext(lines, -1, "R1");
    EXPECT_NE(text.find(r.want), std::string::npos) << r.name << "\n" << text;
    EXPECT_EQ(text.substr(0, 3), "\r\n ") << r.name;  // a new file: no form feed line
  }

  // Appending: the old file stays in front, the release begins on a new page.
  bls.weightsconverted = 0;
  settings::gs.parmsline529 = 0;
  drive.write(settings::gs.miscfolder + "BLREP.TXT", "OLD LIST");
  dialogs->expectmsgbox("Printing For Checklist", platform::resno);
  bls.printpagecount = 0;
  auto lines = small();
  printchecklist(lines, 0, "R2");
  const std::string file = drive.read(settings::gs.miscfolder + "BLREP.TXT");
  const std::string front = "OLD LIST\r\n\f\r\n Page 1  Checklist Printout Release R2 ";
  EXPECT_EQ(file.substr(0, front.size()), front);
  EXPECT_EQ(prs.printdialogcancelled, -1);  // declined: the file stays, nothing printed
  EXPECT_TRUE(lastdocument.pages.empty());
}

// With the bend types asked for, the sheet follows the list in the same document; declining
// the question prints neither and clears the answer.
TEST_F(checklisttest, bendtypessheetfollowsunlessdeclined) {
  bls.options.printbendtypes = -1;
  auto sheets = [] {
    int n = 0;
    for (const page& p : lastdocument.pages)
      for (const textitem& t : p.texts) n += core::trimvariant(t.text) == "Bend Types in Release R1";
    return n;
  };
  auto lines = fixturelines();
  dialogs->expectmsgbox("Printing For Checklist", platform::resyes);
  printchecklist(lines, -1, "R1");
  EXPECT_EQ(sheets(), 1);
  EXPECT_FALSE(vsprinter().isdocopen());
  // Two pages of list, then the sheet on a page of its own.
  ASSERT_EQ(lastdocument.pages.size(), 3u);
  EXPECT_EQ(core::trimvariant(lastdocument.pages[2].texts.at(0).text), "Bend Types in Release R1");

  lastdocument = document{};
  dialogs->expectmsgbox("Printing For Checklist", platform::resno);
  printchecklist(lines, -1, "R1");
  EXPECT_EQ(sheets(), 0);
  EXPECT_EQ(prs.printdialogcancelled, 0);
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

// Which chart rows show a weight, and in which unit: stock lengths are 20, 40 and 60 feet in
// the job's length unit, bent bars and other lengths are fabricated.
TEST_F(checklisttest, weightchartrowsandunit) {
  struct row {
    const char* name;
    bool metric;
    store::barline line;
    std::string want;  // codes with a printed weight
  };
  const row rows[] = {
      {"#4 of 40 feet", false, bar(20, "4", 1920, "", "A"), "WZ34 TOTALS"},
      {"#4 of 39 feet", false, bar(20, "4", 1872, "", "A"), "WZ34F TOTALS"},
      {"bent #5 of 40 feet", false, bar(20, "5", 1920, "17", "A"), "WZ56F TOTALS"},
      {"#8 of 60 feet", false, bar(20, "8", 2880, "", "A"), "WZ711 TOTALS"},
      {"#14 in no row", false, bar(20, "14", 2880, "", "A"), ""},
      {"metric #4 of 12192 mm", true, bar(20, "4", 12192, "", "A"), "WZ34 TOTALS"},
      {"metric #4 of 1920 mm", true, bar(20, "4", 1920, "", "A"), "WZ34F TOTALS"},
  };
  for (const row& r : rows) {
    settings::gs.ismetriclengths = core::toflag(r.metric);
    settings::gs.isimperiallengths = core::toflag(!r.metric);
    bls.work.lines.assign(1, store::barline{});
    bls.work.lines.push_back(r.line);
    gatherbarlisttotals();
    vsprinter().startdoc();
    printcustomerweightchart();
    const page& p = vsprinter().doc().pages.back();
    std::string shown, unit;
    for (const textitem& v : p.texts) {
      const std::size_t blank = v.text.rfind(' ');
      if (blank == std::string::npos || (v.text.substr(blank) != " LBS" && v.text.substr(blank) != " KG"))
        continue;
      unit = v.text.substr(blank + 1);
      for (const textitem& code : p.texts)
        if (code.y == v.y && code.x * 10 < 16 && code.x * 10 > 14)
          shown += (shown.empty() ? "" : " ") + code.text;
    }
    EXPECT_EQ(shown, r.want) << r.name;
    if (!r.want.empty()) {
      EXPECT_EQ(unit, r.metric ? "KG" : "LBS") << r.name;
    }
    vsprinter().enddoc();
  }
  // Seven rows, each printed even when empty, on their rows below the heading.
  const page& p = lastdocument.pages.back();
  std::vector<double> coderows;
  for (const textitem& t : p.texts)
    if (t.x * 10 > 14 && t.x * 10 < 16) coderows.push_back(t.y * 8 - bls.printtoprow);
  EXPECT_EQ(coderows, (std::vector<double>{14, 16, 20, 22, 26, 28, 32}));
  EXPECT_NE(lastdocument.textdump().find("K. L. VANTROPE REBAR WEIGHT CHART"), std::string::npos);
  EXPECT_NE(lastdocument.textdump().find("#7 THRU #11 STOCK (40' & 60')"), std::string::npos);
}

// The totals-only choice with setup line 91 at 1 asks for the chart and prints it.
TEST_F(checklisttest, weightchartfromthetotalspagechoice) {
  settings::setparmsvalue(91, "1");
  settings::gs.parmsline28 = 1;
  barlisthooks.choicesdialog = [](blinputsbox& b) {
    b.totalspageonly = true;
    b.okay();
  };
  dialogs->expectmsgbox("K L Vantrope Totals Page ?", platform::resyes);
  dialogs->allowunscripted();
  std::vector<store::barline> lines(1);
  lines.push_back(bar(20, "4", 1920, "", "A"));
  std::array<std::string, 11> notes{};
  printbarlist(lines, "", "J1", "R1", "", "", "", "", "", "", "", "", notes, -1, 0,
               store::stg.curjob, store::stg.currelease);
  const std::string dump = lastdocument.textdump();
  EXPECT_NE(dump.find("K. L. VANTROPE REBAR WEIGHT CHART"), std::string::npos) << dump;
  EXPECT_NE(dump.find("534 LBS"), std::string::npos) << dump;
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

// A check list that cannot be written is said so and not printed from an old file.
TEST_F(checklisttest, unwritablefileistoldandnotprinted) {
  // A folder where the file should be.
  ASSERT_TRUE(platform::makefolders(settings::gs.miscfolder + "BLREP.TXT"));
  dialogs->expectmsgbox("The check list could not be written");
  auto lines = fixturelines();
  printchecklist(lines, -1, "R1");
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_TRUE(lastdocument.pages.empty());
}

// The every-release run over job J1's release file.
class allreleasestest : public checklisttest {
 protected:
  std::vector<std::string> asked;  // the release each choices dialog was shown for
  int shown = 0;

  void SetUp() override {
    checklisttest::SetUp();
    core::setwaitingclock();
    settings::gs.parmsline28 = 1;
    settings::gs.parmsline168 = -1;
    printhooks.showpreview = [this](const document&) { ++shown; };
    choose([](blinputsbox&) {});
  }
  void choose(std::function<void(blinputsbox&)> how) {
    barlisthooks.choicesdialog = [this, how](blinputsbox& b) {
      asked.push_back(core::trimvariant(store::stg.currelease.releasenumber));
      how(b);
      if (!b.closed()) b.okay();
    };
  }
  // Release files of job J1: each number with its lines (the job header metric for "M").
  static void writejob(const std::vector<std::pair<std::string, std::vector<store::barline>>>& releases,
                       const std::string& metricrelease = "") {
    const store::jobrecord keptjob = store::stg.curjob;
    const store::releaserecord keptrelease = store::stg.currelease;
    std::vector<store::releaserecord> rels(1);
    for (const auto& [number, lines] : releases) {
      store::releaserecord r;
      r.jobnumber = "J1";
      r.releasenumber = number;
      rels.push_back(r);
      if (number.empty()) continue;
      store::stg.curjob = store::jobrecord{};
      store::stg.curjob.jobnumber = "J1";
      store::stg.curjob.jobname = "JOB ONE";
      store::stg.curjob.szish = "I";
      store::stg.curjob.lenim = number == metricrelease ? "M" : "I";
      store::stg.currelease = r;
      store::stg.currelease.materialusage = "USE " + number;
      ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath(number), lines).ok) << number;
    }
    ASSERT_TRUE(store::writereleasefile("J1", rels).ok);
    store::stg.curjob = keptjob;
    store::stg.currelease = keptrelease;
  }
  static std::vector<store::barline> straight(const std::string& mark) {
    std::vector<store::barline> l(1);
    l.push_back(bar(2, "5", 480, "", mark));
    return l;
  }
  static std::vector<store::barline> commentsonly() {
    std::vector<store::barline> l(1);
    store::barline c;
    c.comment = "NOTHING TO CUT";
    l.push_back(c);
    return l;
  }
  std::vector<std::string> headings() const {
    std::vector<std::string> out;
    for (const page& p : lastdocument.pages)
      for (const textitem& t : p.texts)
        if (t.text.rfind("Release Number ", 0) == 0) out.push_back(core::trimvariant(t.text.substr(15)));
    return out;
  }
  void runall() {
    std::vector<std::string> names(31);
    printbarlistallreleases(names, "J1");
  }
};

// Three releases (a blank record between, blank records after): one document, the choices
// asked once; the screen's job, release, unit modes and setup line 21 come back afterwards.
TEST_F(allreleasestest, threereleasesinonedocumentandthescreensrecordsback) {
  writejob({{"R1", straight("A1")}, {"", {}}, {"R2", straight("B1")}, {"R3", straight("C1")},
            {"", {}}, {"", {}}},
           "R3");
  store::stg.curjob.jobnumber = "J1";
  store::stg.curjob.jobname = "SCREEN JOB";
  store::stg.currelease.releasenumber = "OPEN";
  settings::gs.parmsline21 = -1;
  flag line21during = -1;
  choose([&line21during](blinputsbox&) { line21during = settings::gs.parmsline21; });
  dialogs->allowunscripted();
  runall();
  EXPECT_EQ(asked, (std::vector<std::string>{"R1"}));
  EXPECT_EQ(line21during, 0);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(headings(), (std::vector<std::string>{"R1", "R1", "R2", "R2", "R3", "R3"}));
  EXPECT_FALSE(vsprinter().isdocopen());
  EXPECT_EQ(core::trimvariant(store::stg.curjob.jobname), "SCREEN JOB");
  EXPECT_EQ(core::trimvariant(store::stg.currelease.releasenumber), "OPEN");
  EXPECT_EQ(settings::gs.isimperiallengths, -1);  // R3's job was metric
  EXPECT_EQ(settings::gs.parmsline21, -1);
  EXPECT_EQ(bls.printingallreleases, 0);
  EXPECT_EQ(bls.islastreleaseprinted, 0);
}

// A first release with nothing to print: the second is asked for and starts the document;
// the last that prints ends it, also when a release after it has nothing to print.
TEST_F(allreleasestest, firstreleasewithoutprintablelines) {
  writejob({{"R1", commentsonly()}, {"R2", straight("B1")}, {"R3", straight("C1")},
            {"R4", commentsonly()}});
  runall();
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();  // no "No Bars For Printout"
  EXPECT_EQ(asked, (std::vector<std::string>{"R2"}));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(headings(), (std::vector<std::string>{"R2", "R2", "R3", "R3"}));
  EXPECT_FALSE(vsprinter().isdocopen());
}

// Cancelling the choices ends the run: nothing printed, no further release asked.
TEST_F(allreleasestest, cancelledchoicesstoptherun) {
  writejob({{"R1", straight("A1")}, {"R2", straight("B1")}});
  choose([](blinputsbox& b) { b.cancel(); });
  runall();
  EXPECT_EQ(asked, (std::vector<std::string>{"R1"}));
  EXPECT_EQ(shown, 0);
  EXPECT_FALSE(vsprinter().isdocopen());
}

// The check list of every release: the file is made anew by the first release that prints,
// each release starts a new page with its own numbers, and the whole is printed once.
TEST_F(allreleasestest, checklistofeveryreleaseprintedonce) {
  drive.write(settings::gs.miscfolder + "BLREP.TXT", "LAST SESSION");
  writejob({{"R1", commentsonly()}, {"R2", straight("B1")}, {"R3", straight("C1")}});
  choose([](blinputsbox& b) { b.checklist = true; });
  dialogs->expectmsgbox("Printing For Checklist", platform::resyes);
  runall();
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  const std::string file = drive.read(settings::gs.miscfolder + "BLREP.TXT");
  EXPECT_EQ(file.find("LAST SESSION"), std::string::npos);
  const std::string r2 = "\r\n Page 1  Checklist Printout Release R2 ";
  const std::string r3 = "\r\n\f\r\n Page 1  Checklist Printout Release R3 ";
  EXPECT_EQ(file.substr(0, r2.size()), r2) << file;
  EXPECT_NE(file.find(r3), std::string::npos) << file;
  EXPECT_EQ(file.find("Release R1"), std::string::npos);
  EXPECT_EQ(lastdocument.pages.size(), 2u);
  EXPECT_EQ(shown, 1);
}

// Without a job number the caller's names are printed; there a job with a fabrication rule
// has the union recut list preselected for the first release (setup line 21 on for it).
TEST_F(allreleasestest, nametablewithfabricationrule) {
  writejob({{"R1", straight("A1")}, {"R2", straight("B1")}});
  store::stg.curjob.fabrule = "UNION 2";
  settings::gs.parmsline21 = -1;
  std::vector<flag> line21;
  choose([&line21](blinputsbox& b) {
    line21.push_back(settings::gs.parmsline21);
    b.style = blinputsbox::styleoption::portrait;  // print the bar list, not the recut list
  });
  dialogs->allowunscripted();
  std::vector<std::string> names(31);
  names[1] = "R2";
  names[3] = "R1";  // a blank entry between is passed over
  printbarlistallreleases(names, " ");
  EXPECT_EQ(asked, (std::vector<std::string>{"R2"}));
  EXPECT_EQ(line21, (std::vector<flag>{-1}));
  EXPECT_EQ(headings(), (std::vector<std::string>{"R2", "R2", "R1", "R1"}));
  EXPECT_EQ(settings::gs.parmsline21, -1);
  EXPECT_EQ(shown, 1);
}

}  // namespace
