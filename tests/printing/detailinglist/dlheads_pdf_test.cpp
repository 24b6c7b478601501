// Every detailing list heading on a page of its own paper, laid out through the dispatcher,
// written to a PDF and read back word by word. With DLHEADS_PNG_DIR set the pages are also
// rendered to PNG files there, to look at.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/clock.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "printing/detailinglist/dlheads.h"
#include "printing/detailinglist/dlstate.h"
#include "printing/helpers.h"
#include "printing/surface.h"
#include "printing/ui/FVSP.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"
#include "printing/testpictures.h"
#include "printing/headlessprint.h"
#include "printing/pdfread.h"

namespace {

using namespace printing;

using word = pdfread::word;
// The words of every page, points from the page's origin as printed.
std::vector<std::vector<word>> pdfwords(const std::string& pdf, const document& doc) {
  return pdfread::pagewords(pdf, doc);
}
using pdfread::findword;

// Fills the three fields the iron list's tables are built from. The note carries piece type, mark
// number, location and suffix, so "XP12-A1,W_" is an XP piece of mark 12 at location A1.
store::barline noted(const std::string& note, std::int32_t qty, const std::string& size) {
  store::barline l;
  l.comment = note;
  l.qty = qty;
  l.szgr = size;
  return l;
}

TEST(dlheadspdf, everyheadingonitspaper) {
  testsupport::qtapp();
  testsupport::tempdrive drive;
  testsupport::headlessprinting();
  dlloc.totalweight = 23456;  // the run's weight, loaded once
  // An absolute instant, so the day of the run does not enter the pages. The headings print local
  // time, which differs by time zone, and so no date or time stands among the expected words
  // below.
  core::setclock(std::time_t{1772721000});
  auto& g = settings::gs;
  g.parmsline33 = "Arial";
  g.parmsline34 = 8;
  g.parmsline126 = -1;
  g.parmsline300 = 1;
  g.parmsline154 = -1;
  g.companylines[3] = {"", "ACME REBAR", "1 MILL ROAD", "STEELTOWN", "555-0100", "Fax 555-0101"};
  // The star is replaced by the job's company index. With companyindex 3 the headings look for
  // LOGO3.BMP, the file written below, and draw it at most 1.2 by 0.6 inches.
  g.parmsline194 = "C:\\LOGO*.BMP";
  g.parmsline195 = 1.2;
  g.parmsline196 = 0.6;
  drive.write("C:\\LOGO3.BMP", testpictures::bmpfile(8, 4));
  store::jobrecord& job = store::stg.curjob;
  job.companyindex = 3;
  job.jobnumber = "J100";
  job.jobname = "BRIDGE";
  job.customer = "BUILDCO";
  job.location1 = "MAIN ST";
  store::releaserecord& rel = store::stg.currelease;
  rel.releasenumber = "J100-R1";
  rel.materialusage = "WALLS";
  rel.datetodeliver = "1/5/2027";
  rel.inputby = "ABC";
  rel.dwgno = "D7";
  rel.relcolor = "BLUE";
  rel.note[1] = "deck";
  auto& L = dlloc;
  L.jobnumbertext = "J100";
  L.releasenumbertext = "J100-R1";
  L.customertext = "BUILDCO";
  L.jobnametext = "BRIDGE";
  L.materialusagetext = "WALLS";
  L.dwgnotext = "D7";
  L.releasegradetext = "60";
  L.cutsheettitle = "PLACING LIST";
  L.labeltitle = "REBAR LABELS";
  // Bending details and label list headings are left out once the run's page counter is past 0,
  // unless this flag is on.
  L.headingeverypage = -1;
  // Entry 0 is a placeholder, as print lines count from 1. The PM lines give the locations their
  // numbers, and the XP, XL and SL lines are the pieces charted on the iron page.
  L.printlines = {store::barline{}, noted("PM 12-A1,1", 1, "5"), noted("PM 12-B2,2", 1, "5"),
                  noted("XP12-A1,W_", 4, "5"), noted("XL12-B2,1", 6, "4"), noted("SL12-A1,1", 2, "6")};

  // One row for each page, in page order. An empty word list means that only the title is looked
  // for, by page index, at the end of the test.
  struct style {
    const char* name;
    std::int16_t paper, orientation;
    std::function<void()> set;
    std::vector<std::pair<std::string, double>> words;  // a word and the column it starts at
  } styles[] = {
      {"portrait", paperletter, 0, [] {
         dlrun.isportrait = -1;
         dlrun.rightcolumn = 76;
       },
       {{"BRIDGE", 0}, {"WALLS", 0}}},
      {"landscape", paperletter, 1, [] { settings::gs.parmsline32a = -1; }, {{"BRIDGE", 0}, {"Drawing", 0}}},
      {"cutsheet", paperletter, 1, [] { settings::gs.parmsline32b = -1; }, {{"Reinforcing", 80}}},
      {"legal", paperlegal, 1,
       [] {
         settings::gs.parmsline32d = -1;
         dlrun.rightcolumn = 135;
       },
       {{"Project:", 3}, {"Location:", 93.045}}},
      {"legalboxed", paperlegal, 1,
       [] {
         settings::gs.parmsline32d = -1;
         settings::gs.parmsline527 = 2;
         dlrun.rightcolumn = 135;
       },
       {{"CLIENT:", 32}, {"Drawn", 84}}},
      {"tabloid", papertabloid, 1,
       [] {
         settings::gs.parmsline32c = -1;
         dlrun.rightcolumn = 165;
       },
       {{"Steel", 125}}},
      {"bending", paperletter, 1,
       [] {
         dlchoices.isbendingdetails = -1;
         dlrun.rightcolumn = 100;
       },
       {}},
      {"label", paperletter, 0,
       [] {
         dlchoices.islabellist = -1;
         dlrun.isportrait = -1;
         dlrun.rightcolumn = 60;
         dlloc.labelreleasetext = "Release J100-R1";
       },
       {}},
      {"vary", paperletter, 0,
       [] {
         dlchoices.isvarystrbarslist = -1;
         dlrun.isportrait = -1;
         dlrun.rightcolumn = 72;
       },
       {}},
      {"iron", paperletter, 1,
       [] {
         settings::gs.parmsline32a = -1;
         dlrun.isironlist = -1;
         dlrun.rightcolumn = 105;
       },
       {{"LOCATION", 1}, {"TOTALS", 1}, {"Done", 2}}},
  };
  VSPrinter& v = vsprinter();
  v.startdoc();
  for (std::size_t k = 0; k < std::size(styles); ++k) {
    if (k > 0) v.newpage();
    // The styles live in shared globals and each set() switches on only its own flags, so the
    // flags of the page before must go first. dlloc.pagenumber runs on: the cut sheet has to stay
    // ahead of the legal styles, which raise it, because its "Reinforcing" notes print only while
    // it is 0.
    g.parmsline32a = g.parmsline32b = g.parmsline32c = g.parmsline32d = 0;
    g.parmsline527 = 0;
    dlchoices.isbendingdetails = dlchoices.islabellist = dlchoices.isvarystrbarslist = 0;
    dlrun.isportrait = dlrun.isironlist = 0;
    dlrun.pagelinecount = 0;
    dlloc.currow = 0;
    dlrun.rightcolumn = 105;
    v.setpapersize(styles[k].paper);
    v.setorientation(styles[k].orientation);
    // Comes after the defaults above, since several styles replace the right column of 105 with
    // their own, such as 135 on legal paper.
    styles[k].set();
    dlprintheading();
  }
  v.enddoc();
  const document& doc = lastdocument;
  // One page for each style proves that no heading opened a page by itself. The page indexes used
  // below depend on it.
  ASSERT_EQ(doc.pages.size(), std::size(styles));

  if (const char* dir = std::getenv("DLHEADS_PNG_DIR")) {
    for (std::size_t k = 0; k < doc.pages.size(); ++k) {
      const page& p = doc.pages[k];
      const double dpi = 100;
      // Page sizes are in inches, so upright letter paper gives an image of 850 by 1100 pixels.
      QImage image(static_cast<int>(p.paperwidth * dpi), static_cast<int>(p.paperheight * dpi), QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      renderpage(painter, p, dpi);
      // The painter has to let go of the image before it is saved.
      painter.end();
      image.save(QString::fromStdString(std::string(dir) + "/" + styles[k].name + ".png"));
    }
  }

  const std::string pdf = drive.root() + "/headings.pdf";
  ASSERT_TRUE(savepdf(doc, pdf));
  const auto pages = pdfwords(pdf, doc);
  ASSERT_EQ(pages.size(), std::size(styles));
  for (std::size_t k = 0; k < pages.size(); ++k)
    for (const auto& [text, column] : styles[k].words) {
      // The PDF is searched by single words, so the table holds just the first word of a longer
      // text, such as "Done" for "Done By:".
      const word* w = findword(pages[k], text);
      ASSERT_NE(w, nullptr) << styles[k].name << " " << text;
      // A column is a tenth of an inch, or 7.2 points: column 80 lies at 576 points. The tolerance
      // of 0.3 column, about 2 points, leaves room for the gap between a glyph's origin and its
      // ink.
      EXPECT_NEAR(w->xmin / 7.2, column, 0.3) << styles[k].name << " " << text;
    }
  // These indexes follow the order of the styles table, so a row put in before them shifts them.
  // The titles are centred, so their presence is checked and not their column.
  EXPECT_NE(findword(pages[2], "REBAR"), nullptr);
  EXPECT_NE(findword(pages[6], "BENDING"), nullptr);
  EXPECT_NE(findword(pages[7], "LABELS"), nullptr);
  EXPECT_NE(findword(pages[8], "VARY"), nullptr);
  EXPECT_NE(findword(pages[9], "IRON"), nullptr);
}

}  // namespace
