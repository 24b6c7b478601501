// An import with the database mirror on, on the embedded database: a file reported "NOT
// imported" leaves the release's row, its list and the files as they were (a row the database
// refused, "Continue anyway?" answered with its default No, leaves nothing half-written), and
// with dual write off the list goes into the database alone, no file beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridscreen.h"
#include "detailing/releasetools.h"
#include "jobs/jobimport.h"
#include "jobs/jobscreen.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/qt/qtdatabase.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/dbmirror/barlines.h"
#include "store/dbmirror/connection.h"
#include "store/dbmirror/install.h"
#include "store/dbmirror/lists.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "store/renumber.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

using platform::resno;
using platform::resok;
using settings::gs;

class ImportOnTheMirror : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs d;
  const std::string data = "C:\\TRILK97\\DATA\\BARLISTS\\";

  void SetUp() override {
    testsupport::qtapp();
    platform::db::installqtdatabase();
    store::datafilehooks.waitseconds = [](double) {};
    gs.isedbusing = -1;
    gs.isbarlistingmode = -1;
    gs.datadrive = "C:";
    gs.miscfolder = "C:\\TRILK97\\SYSTEM\\misc\\";
    ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\SYSTEM\\misc"));
    ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\DATA\\BARLISTS"));
    ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\DATA\\REL"));
    ASSERT_TRUE(platform::makefolders("D:\\IMPORT"));
    d->allowunscriptedwaits();
    store::dbmirror::installdbmirror();
    store::dbmirror::installlisthooks();
  }
  void TearDown() override {
    gs.isedbdualwrite = 0;
    EXPECT_TRUE(d->done()) << d->transcripttext();
  }

  static void makejob(const std::string& job, const std::vector<std::pair<std::string, std::string>>& releases) {
    std::vector<store::jobrecord> jobs(2);
    jobs[1].jobnumber = core::padright(job, 8);
    jobs[1].jobname = core::padright("Job " + job, 25);
    jobs[1].szish = "I";
    jobs[1].lenim = "I";
    ASSERT_TRUE(store::writejobfile(jobs).ok);
    std::vector<store::releaserecord> rels(1);
    for (const auto& [number, usage] : releases) {
      store::releaserecord r;
      r.jobnumber = jobs[1].jobnumber;
      r.releasenumber = core::padright(number, 12);
      r.materialusage = core::padright(usage, 30);
      rels.push_back(r);
    }
    ASSERT_TRUE(store::writereleasefile(job, rels).ok);
    store::stg.curjob = jobs[1];
  }
  // A list of n lines under a header naming the release and the material usage; into the file
  // alone when fileonly (an import folder), else as a save writes it.
  static void makelist(const std::string& path, const std::string& job, const std::string& usage, int n,
                       bool fileonly) {
    store::stg.curjob.jobnumber = core::padright(job, 8);
    store::stg.currelease = store::releaserecord{};
    store::stg.currelease.jobnumber = core::padright(job, 8);
    store::stg.currelease.releasenumber = core::padright(store::releasenamefrompath(path), 12);
    store::stg.currelease.materialusage = core::padright(usage, 30);
    std::vector<store::barline> lines(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
      lines[static_cast<std::size_t>(i)].line = i;
      lines[static_cast<std::size_t>(i)].qty = 10 * i;
      lines[static_cast<std::size_t>(i)].szgr = core::padright("5", 12);
    }
    const settings::flag mirror = gs.isedbusing;
    if (fileonly) gs.isedbusing = 0;
    ASSERT_TRUE(store::writebarlistfile(path, lines, fileonly).ok);
    gs.isedbusing = mirror;
  }
  static std::string usageindatabase(const std::string& job, const std::string& release) {
    std::vector<store::releaserecord> rels(2);
    EXPECT_TRUE(store::storehooks.edbgetreleases(job, rels));
    for (std::size_t i = 1; i < rels.size(); ++i)
      if (core::trimvariant(rels[i].releasenumber) == release) return core::trimvariant(rels[i].materialusage);
    return "(no row)";
  }
  static std::string usageinfile(const std::string& job, const std::string& release) {
    const settings::flag mirror = gs.isedbusing;
    gs.isedbusing = 0;
    std::vector<store::releaserecord> rels(2);
    EXPECT_TRUE(store::readreleasefile(job, rels).ok);
    gs.isedbusing = mirror;
    for (std::size_t i = 1; i < rels.size(); ++i)
      if (core::trimvariant(rels[i].releasenumber) == release) return core::trimvariant(rels[i].materialusage);
    return "(no record)";
  }
  static std::size_t linesindatabase(const std::string& release) {
    std::vector<store::barline> lines(1);
    EXPECT_EQ(store::dbmirror::EDBfgetahbarlst(release, lines), store::edbresult::done);
    return lines.size() - 1;
  }
  void opening() {
    d->expectmsgbox("Browse for Import and Merge FOLDER?", resno)
        .expectinput("Import and Merge Barlist or Detailing Files", "D:\\IMPORT")
        .expectmsgbox("(If necessary) Insert USB Flash Drive or CD into Drive D", resok)
        .expectmsgbox("Files to be Imported = 1", resok);
  }
  void importnow() {
    jobs::jobscreen s;
    s.Form_Load();
    s.buttonclicked("cmdImportmergedatdetfiles");
  }
};

// With dual write, the database refusing the release row the merge writes ("Continue
// anyway?" answered No): the import goes on, and the header written after it brings the row
// to what the release file holds. The database refusing the header's update too: the file is
// not imported and everything is as it was.
TEST_F(ImportOnTheMirror, ARowTheDatabaseRefusesLeavesNothingStale) {
  struct refusal {
    std::vector<std::string> statements;  // the database refuses a Releases row of usage SLAB on these
    std::vector<std::string> boxes;       // what the user is asked and told between the answer R and the summary
    bool imported;
  };
  const std::vector<refusal> cases{
      {{"INSERT"}, {"Error during EDBfputahrellst. Continue anyway?"}, true},
      {{"UPDATE"}, {"The database could not be reached"}, false},
  };
  for (const refusal& c : cases) {
    SCOPED_TRACE(c.statements.front());
    gs.isedbdualwrite = -1;
    makejob("1234", {{"1234-5", "WALLS"}});
    makelist(data + "1234-5.DAT", "1234", "WALLS", 1, false);
    makelist("D:\\IMPORT\\1234-5.DAT", "1234", "SLAB", 2, true);
    std::string before;
    ASSERT_TRUE(platform::readall(data + "1234-5.DAT", before).ok);
    {
      std::string error;
      auto db = store::dbmirror::edbopenconnection(error);
      ASSERT_TRUE(db) << error;
      for (const std::string& when : c.statements)
        ASSERT_TRUE(db->exec("CREATE TRIGGER refuse BEFORE " + when +
                             " ON Releases WHEN NEW.materialusage LIKE 'SLAB%' BEGIN SELECT RAISE(ABORT, 'refused'); END"))
            << db->error();
    }
    opening();
    d->expectinput("File server Material Usage: WALLS\r\nImport File Material Usage: SLAB", "R");
    for (const std::string& box : c.boxes) d->expectmsgbox(box, resno);
    d->expectmsgbox(c.imported ? "Files Imported = 1" : "Files Imported = 0", resok);
    if (!c.imported) d->expectmsgbox("These files were NOT imported:\r\n\r\n1234-5.DAT: ", resok);
    d->expectmsgbox("EMPTY", resno);
    importnow();
    EXPECT_TRUE(d->done()) << d->transcripttext();
    const std::string usage = c.imported ? "SLAB" : "WALLS";
    EXPECT_EQ(usageindatabase("1234", "1234-5"), usage);
    EXPECT_EQ(usageinfile("1234", "1234-5"), usage);
    EXPECT_EQ(linesindatabase("1234-5"), c.imported ? 2u : 1u);
    std::string after;
    ASSERT_TRUE(platform::readall(data + "1234-5.DAT", after).ok);
    if (!c.imported) EXPECT_TRUE(after == before) << "the list file is not the one it was";
    std::string error;
    auto db = store::dbmirror::edbopenconnection(error);
    ASSERT_TRUE(db) << error;
    ASSERT_TRUE(db->exec("DROP TRIGGER refuse")) << db->error();
  }
}

TEST_F(ImportOnTheMirror, WithoutDualWriteTheListGoesIntoTheDatabaseAlone) {
  gs.isedbdualwrite = 0;
  makejob("1234", {{"1234-5", "WALLS"}});
  makelist("D:\\IMPORT\\1234-6.DAT", "1234", "SLAB", 2, true);
  opening();
  d->expectmsgbox("Importing NEW File 1234-6.DAT", resok)
      .expectmsgbox("Files Imported = 1", resok)
      .expectmsgbox("EMPTY", resno);
  importnow();
  EXPECT_FALSE(platform::fileexists(data + "1234-6.DAT")) << "a list file was left on the data drive";
  EXPECT_EQ(linesindatabase("1234-6"), 2u);
  EXPECT_EQ(usageindatabase("1234", "1234-6"), "SLAB");
  std::vector<store::barline> lines(1);
  ASSERT_TRUE(store::readbarlistlines("1234-6", lines).ok);
  EXPECT_EQ(lines.size(), 3u);
}

// A copy to a USB drive "with drawing" of a list the database alone keeps (dual write off):
// the list is written onto the drive from the database beside the drawing and callout files,
// and the copy says it succeeded.
TEST_F(ImportOnTheMirror, ACopyToTheStickOfAListTheDatabaseKeepsSucceeds) {
  gs.isedbdualwrite = 0;
  makejob("1234", {{"1234-5", "WALLS"}});
  makelist(data + "1234-5.DAT", "1234", "WALLS", 2, false);
  ASSERT_FALSE(platform::fileexists(data + "1234-5.DAT"));
  const std::string drawing = store::releasedrawingplace("1234-5").drawing;
  ASSERT_TRUE(platform::makefolders(platform::folderpart(drawing)).ok);
  ASSERT_TRUE(platform::writeall(drawing, std::string("the drawing")).ok);
  ASSERT_TRUE(platform::writeall(data + "1234-5.DEE", std::string("callouts")).ok);
  ASSERT_TRUE(platform::makefolders("D:\\USB").ok);
  detailing::dg.curbarlistpath = store::barlistfullpath("1234-5");
  detailing::dg.listindatabase = -1;
  std::string target = "D:\\USB";
  d->expectmsgbox("Insert USB Flash Drive into Drive D:\\USB", resok)
      .expectmsgbox("Files have been succesfully copied to USB Flash Drive/Path.", resok);
  detailing::copytofromfloppyask(target, -1, -1);
  detailing::dg.curbarlistpath.clear();
  detailing::dg.listindatabase = 0;
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_EQ(store::countbarlistlines("D:\\USB\\1234-5.DAT"), 2);
  EXPECT_EQ(store::barlistfilefault("D:\\USB\\1234-5.DAT"), "");
  store::jobrecord j;
  store::releaserecord r;
  ASSERT_TRUE(store::readbarlistheader("D:\\USB\\1234-5.DAT", j, r, true).ok);
  EXPECT_EQ(core::trimvariant(r.releasenumber), "1234-5");
  EXPECT_EQ(core::trimvariant(r.materialusage), "WALLS");
  EXPECT_TRUE(platform::fileexists("D:\\USB\\" + platform::namepart(drawing)));
  EXPECT_TRUE(platform::fileexists("D:\\USB\\1234-5.DEE"));
}

}  // namespace
