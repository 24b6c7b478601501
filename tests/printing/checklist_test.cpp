// The check list (BLREP.TXT and its printout), the customer weight chart page and the bar list
// of every release.
#include "printing/barlist/checklist.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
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
#include "printing/barlist/choices.h"
#include "printing/helpers.h"
#include "printing/ui/FVSP.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

using namespace printing;

// Prints one sample release as a check list through printbarlist and checks the result twice: the
// text file byte for byte, then the printed pages by saving them as a PDF and reading their text
// back. The expected table depends on the sample lines, the job and release fields set in SetUp
// and the fixed clock, so a change to one of these usually needs a matching change in the table.
// The page comparison ignores the width of blank runs, because text read from a PDF does not keep
// exact spacing.
store::barline bar(std::int32_t qty, const std::string& size, std::int32_t taglen,
                   const std::string& typ, const std::string& mark) {
  store::barline l;
  l.qty = qty;
  l.szgr = size;
  l.taglen = taglen;
  // Both lengths are the same, so the LENGTH and CUTLEN columns agree. Lengths count 48 to the
  // foot: 960 prints as 20-00 and 600 as 12-06.
  l.cutlen = taglen;
  l.typ = typ;
  l.mark = mark;
  return l;
}

// Months count from 0 and years from 1900, so this is 15 March 2024, 14:05 local time. The -1 lets
// mktime work out daylight saving itself, which keeps the hour from shifting.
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
    resethooks();
    resetbarlist();
    std::vector<materials::materialrecord> rows = materials::standardmaterials();
    std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
    materials::setmaterialcount();
    settings::gs.parmslines[1] = std::string(40, ' ') + "C:";
    ASSERT_TRUE(platform::makefolders(settings::gs.miscfolder));
    // Without a fixed clock the date and time in the page headings would change from run to run
    // and the byte comparison would fail.
    checklistclock = fixedclock;
    store::gs.curjob.jobname = "MAIN STREET GARAGE";
    store::gs.currelease.grade = "60";
    store::gs.currelease.materialusage = "WALLS";
    store::gs.currelease.inputby = "JRS";
    store::gs.currelease.matcode = "E";
  }
  void TearDown() override {
    // The clock is a global, so it is cleared here to keep the fixed time out of later tests.
    checklistclock = nullptr;
    resetbarlist();
    resethooks();
  }

  // A deleted record, an accessory line, a bent bar with five dimensions, one with a labour
  // code and straight bars up to 46 entries, so that the 46th starts page 2.
  static std::vector<store::barline> fixturelines() {
    // Index 0 is a placeholder. A line's index is the number printed in the LIN column, and the
    // blank record below still uses up number 2.
    std::vector<store::barline> l(1);
    l.push_back(bar(10, "5", 960, "", "A1"));
    l.push_back(store::barline{});
    store::barline acc = bar(100, "ACC", 0, "", "");
    acc.accunits = "EA";
    acc.accdesc = "CHAIRS";
    acc.acclbs = 25;
    l.push_back(acc);
    store::barline bent = bar(4, "4", 600, "T2", "B1");
    // Sets A to E to 1-00 through 5-00. The expected row has room for four dimensions, so the
    // fifth shows the wrap to a second row.
    for (int k = 1; k <= 5; ++k) bent.dim[static_cast<std::size_t>(k)] = 48 * k;
    bent.holddims = 2;  // B held
    l.push_back(bent);
    // The labour code prints in brackets after the type, as "2 (T3)", and the dimensions then
    // start on the next row. 48 and 432 add up to the 480 length.
    store::barline labour = bar(6, "6", 480, "2", "C1");
    labour.lab = "T3";
    labour.dim[1] = 48;
    labour.dim[2] = 432;
    l.push_back(labour);
    while (l.size() <= 46) l.push_back(bar(2, "4", 240, "", "S" + std::to_string(l.size())));
    // The loop starts at size 6, so the fillers are S6 to S46 and each mark matches its line
    // number. These 41 lines of 2 bars give the 82 straight #4 bars in the weight summary.
    return l;
  }
};

// BLREP.TXT of the fixture release as the Part lays it out, byte for byte.
std::string expectedchecklist() {
  // Blanks at the ends of the strings count, since the file is compared byte for byte. The summary
  // adds weights already rounded per line: a filler is 10 feet of #4 at 0.668 pounds, 6.68 rounded
  // to 7, and 41 of them make 287, where rounding the sum would give 274.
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
  // The line ending goes before each string except the first, so the expected file ends right
  // after the totals row with no final line break.
  for (std::size_t i = 0; i < std::size(lines); ++i) s += (i ? "\r\n" : "") + std::string(lines[i]);
  return s;
}

// Squeezes runs of blanks, tabs and form feeds into one space and drops them at both ends, so "  4
// 4 4  " becomes "4 4 4". A carriage return is not treated as blank, so callers must remove it
// first.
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

// Pages count from 1. The external pdftotext tool must be on the path; its -layout option keeps
// the columns of a printed row together on one line.
std::string pdfpagetext(const std::string& pdf, int page) {
  const std::string txt = pdf + std::to_string(page) + ".txt";
  const std::string cmd = "pdftotext -layout -f " + std::to_string(page) + " -l " +
                          std::to_string(page) + " '" + pdf + "' '" + txt + "'";
  // A failed command gives an empty text, which then shows up as a mismatch in the page
  // comparison.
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
  // Stands in for the choices form: it ticks the check list and confirms, so the run needs no
  // user.
  blhooks.choicesdialog = [](blinputsbox& b) {
    b.checklist = true;
    b.okay();
  };
  dialogs->expectmsgbox("Printing For Checklist", platform::resyes);
  std::array<std::string, 11> notes{};
  printbarlist(lines, "", "J1", "R1", "", "MAIN STREET GARAGE", "WALLS", "", "", "", "E", "60", notes,
               -1, 0, store::gs.curjob, store::gs.currelease);
  // Fails if the scripted message box never came up, which the file comparison alone would not
  // reveal.
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(printoptions.checklist, 0);
  const std::string file = drive.read(settings::gs.miscfolder + "BLREP.TXT");
  const std::string want = expectedchecklist();
  EXPECT_EQ(file, want);

  ASSERT_EQ(lastdocument.pages.size(), 2u);
  const std::string pdf = drive.root() + "/checklist.pdf";
  ASSERT_TRUE(savepdf(lastdocument, pdf));
  // Every line of the file stands on its page, in order, the form feed line between them.
  const std::size_t ff = want.find('\f');
  // Must stop the test here: with no form feed, ff + 1 would wrap to 0 and the second page would
  // be taken as the whole text.
  ASSERT_NE(ff, std::string::npos);
  // The form feed belongs to neither half. The line break left at the start of page 2 becomes an
  // empty line and is skipped below.
  const std::string pages[2] = {want.substr(0, ff), want.substr(ff + 1)};
  for (int p = 0; p < 2; ++p) {
    std::vector<std::string> printed;
    std::istringstream in(pdfpagetext(pdf, p + 1));
    for (std::string l; std::getline(in, l);)
      if (!collapsed(l).empty()) printed.push_back(collapsed(l));
    std::vector<std::string> expected;
    std::istringstream ex(pages[p]);
    for (std::string l; std::getline(ex, l);) {
      // getline splits at the line feed and leaves the carriage return, which would make blank
      // lines look filled and the others differ from the printed text.
      if (!l.empty() && l.back() == '\r') l.pop_back();
      if (!collapsed(l).empty()) expected.push_back(collapsed(l));
    }
    // Comparing whole vectors catches missing, extra and reordered lines as well as changed ones.
    EXPECT_EQ(printed, expected) << "page " << p + 1;
  }
}

}  // namespace
