// An import over the release the detailing screen holds open: the screen takes the list that
// came (its lines and running total), so the next save writes it and never the old lines
// held in memory. The same for a copy from a USB drive onto the open list.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <string>
#include <vector>

#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/editing/lineediting.h"
#include "detailing/gridscreen.h"
#include "detailing/nodrawing.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "detailing/releasetools.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "jobs/jobimport.h"
#include "jobs/releaseweights.h"
#include "jobs/reports/reportsfixture.h"
#include "platform/files.h"
#include "store/barlistfiles.h"
#include "store/releasefiles.h"
#include "support/qtapp.h"

namespace {

using platform::resno;
using platform::resok;
using platform::resyes;

// Three versions of one release are kept apart by their bar quantities: 10 in the file on the data
// drive, 11 in the screen's memory after an unsaved edit, and two bars of 100 in the import
// folder. A save that wrote the old lines would therefore show up as 11, and a file never replaced
// as 10.
class ImportOpenList : public reportstest::reportsfixture {
 protected:
  testsupport::nodrawing drawing;
  detailing::CADfrmBarlst* screen = nullptr;
  const std::string data = "C:\\TRILK97\\DATA\\BARLISTS\\1-1.DET";

  void SetUp() override {
    reportsfixture::SetUp();
    settings::gs.isbarlistingmode = 0;
    testsupport::qtapp();
    writejoblist({job("1", "Harbour")});
    store::releaserecord walls = release("1", "1-1");
    walls.materialusage = core::padright("WALLS", 30);
    writerels("1", {walls});
    jobs::installreleaseweights();
    screen = new detailing::CADfrmBarlst;
    detailing::installprogramhooks();
    ASSERT_TRUE(screen->loadform());
    // Both records must stand before writelist runs, since it builds the file's header from the
    // shared job and release and puts them back afterwards.
    store::stg.curjob = job("1", "Harbour");
    store::stg.currelease = walls;
    // On the data drive: one bar; on the stick or import folder: two.
    writelist(data, {bar(10, "5", 480)}, "WALLS");
    ASSERT_TRUE(platform::makefolders("D:\\IMPORT").ok);
    writelist("D:\\IMPORT\\1-1.DET", {bar(100, "5", 1920), bar(100, "4", 1920)}, "SLAB");
    ASSERT_TRUE(detailing::openrelease("1", "1-1"));
    ASSERT_EQ(detailing::dg.n(), 1);
    // The detailer's edit, not saved yet.
    detailing::dg.linearray[1].qty = 11;
  }
  // The open path, the release instance and the two store hooks are global, so they are cleared
  // here or the next test would start with them still set.
  void TearDown() override {
    detailing::dg.curbarlistpath.clear();
    delete screen;
    detailing::releaseinstance();
    store::barlistsaved = nullptr;
    store::barlistweighs = nullptr;
    reportsfixture::TearDown();
  }
  // The usage goes into the file through the shared current release, so that record is changed
  // only for the write. Both shared records are then restored, which lets SetUp write a WALLS list
  // and a SLAB list in turn and still open the release as WALLS.
  static void writelist(const std::string& path, const std::vector<store::barline>& bars, const std::string& usage) {
    const store::jobrecord j = store::stg.curjob;
    const store::releaserecord r = store::stg.currelease;
    store::stg.currelease.materialusage = core::padright(usage, 30);
    // Bar lines count from 1; slot 0 is a placeholder in front of the bars.
    std::vector<store::barline> lines(1);
    lines.insert(lines.end(), bars.begin(), bars.end());
    ASSERT_TRUE(store::writebarlistfile(path, lines, true).ok);
    store::stg.curjob = j;
    store::stg.currelease = r;
  }
  static std::vector<std::int32_t> quantities(const std::string& path) {
    std::vector<store::barline> lines(2);
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(store::readbarlistlines(path, lines, true).ok);
    std::vector<std::int32_t> out;
    for (std::size_t i = 1; i < lines.size(); ++i) out.push_back(lines[i].qty);
    return out;
  }
  // The running total the screen shows of a list of these lines.
  static std::string totalof(const std::string& path) {
    // The total is worked out by the screen's own refresh, which reads the shared line array. The
    // file's lines are lent to it for that one call, then the held lines go back with their
    // unsaved edit of 11.
    const std::vector<store::barline> held = detailing::dg.linearray;
    std::vector<store::barline> lines(2);
    EXPECT_TRUE(store::readbarlistlines(path, lines, true).ok);
    detailing::dg.linearray = lines;
    detailing::cmdtotwtrefreshsub();
    const std::string text = detailing::eds.totalweighttext;
    detailing::dg.linearray = held;
    return text;
  }
};

TEST_F(ImportOpenList, AnImportOverTheOpenListIsWhatTheNextSaveWrites) {
  const std::string expected = totalof("D:\\IMPORT\\1-1.DET");
  jobs::jobscreen s;
  s.Form_Load();
  // The usages WALLS and SLAB differ, so the import stops to ask; the answer R puts the imported
  // list over the existing one under the same release number.
  dialogs->expectmsgbox("Browse for Import and Merge FOLDER?", resno)
      .expectinput("Import and Merge Barlist or Detailing Files", "D:\\IMPORT")
      .expectmsgbox("(If necessary) Insert USB Flash Drive or CD into Drive D", resok)
      .expectmsgbox("Files to be Imported = 1", resok)
      .expectinput("File server Material Usage: WALLS\r\nImport File Material Usage: SLAB", "R")
      .expectmsgbox("Files Imported = 1", resok)
      .expectmsgbox("EMPTY", resno);
  s.buttonclicked("cmdImportmergedatdetfiles");
  // Checked before any save from the screen, so this is the import's own write. The same check
  // after savebarlst proves that the screen then wrote the new lines and not its single bar of 11.
  EXPECT_EQ(quantities(data), (std::vector<std::int32_t>{100, 100}));
  // The screen shows the list that came, with its total.
  ASSERT_EQ(detailing::dg.n(), 2);
  EXPECT_EQ(detailing::dg.linearray[1].qty, 100);
  EXPECT_EQ(detailing::eds.totalweighttext, expected);
  ASSERT_TRUE(detailing::savebarlst());
  EXPECT_EQ(quantities(data), (std::vector<std::int32_t>{100, 100}));
  store::jobrecord j;
  store::releaserecord r;
  ASSERT_TRUE(store::readbarlistheaderfrompath(data, j, r).ok);
  EXPECT_EQ(core::trimvariant(r.releasenumber), "1-1");
  // SLAB shows that the header came over with the lines.
  EXPECT_EQ(core::trimvariant(r.materialusage), "SLAB");
}

TEST_F(ImportOpenList, ACopyFromTheStickIsWhatTheScreenShowsAndTheNextSaveWrites) {
  const std::string expected = totalof("D:\\IMPORT\\1-1.DET");
  // The stick's copy in the folder the copy is pointed at.
  std::string drive = "D:\\IMPORT";
  // The job and release information is declined while both replace questions are accepted, so the
  // lines come from the stick but the header stays the data drive's.
  dialogs->expectmsgbox("Insert USB Flash Drive into Drive D:\\IMPORT", resok)
      .expectmsgbox("Replace the job and release information with the copy's?", resno)
      .expectmsgbox("Are you SURE", resyes)
      .expectmsgbox("Are you SURE you are SURE", resyes)
      .expectmsgbox("Files have been succesfully copied from USB Flash Drive/Path.", resok);
  detailing::copytofromfloppyask(drive, 0, 0);
  EXPECT_EQ(detailing::dg.n(), 2);
  EXPECT_EQ(detailing::eds.totalweighttext, expected);
  ASSERT_TRUE(detailing::savebarlst());
  EXPECT_EQ(quantities(data), (std::vector<std::int32_t>{100, 100}));
  store::jobrecord j;
  store::releaserecord r;
  ASSERT_TRUE(store::readbarlistheaderfrompath(data, j, r).ok);
  EXPECT_EQ(core::trimvariant(r.releasenumber), "1-1");
  // Still WALLS, though the stick's list says SLAB: the declined question holds through the later
  // save as well.
  EXPECT_EQ(core::trimvariant(r.materialusage), "WALLS");
  EXPECT_EQ(core::trimvariant(j.jobnumber), "1");
}

}  // namespace
