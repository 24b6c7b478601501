#include "jobs/relscreen.h"
#include "jobs/jobscreen.h"

#include <gtest/gtest.h>

#include "core/text.h"
#include "jobs/rellayout.h"
#include "jobs/relstate.h"
#include "platform/files.h"
#include "platform/os.h"
#include "settings/parms.h"
#include "settings/remembered.h"
#include "data/settingsstate.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/filelock.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/permissions.h"
#include "core/numbers.h"
#include "store/releasefiles.h"
#include "data/storestate.h"
#include "support/heldbyanother.h"
#include "support/tempdrive.h"
#include "detailing/gridstate.h"
#include "detailing/nodrawing.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "materials/materials.h"
#include "lines/state.h"
#include "printing/headlessprint.h"

namespace {

using jobs::releasescreen;
using platform::resno;
using platform::resok;
using platform::resyes;
using settings::gs;
using store::releaserecord;

std::string trimmed(const std::string& s) { return core::trimblanks(core::trimrightnulsandblanks(s)); }

class relscreen : public ::testing::Test {
 protected:
  void SetUp() override {
    store::datafilehooks.waitseconds = [](double) {};
    store::jobrecord job;
    job.jobnumber = "4711";
    job.jobname = "BRIDGE";
    job.customer = "ACME";
    std::vector<store::jobrecord> jobsv(2);
    jobsv[1] = job;
    ASSERT_TRUE(store::writejobfile(jobsv).ok);
    store::stg.curjob = job;
    testsupport::headlessprinting();
  }
  // Writes releases with the given numbers as the job's release file.
  void writereleases(std::initializer_list<const char*> numbers) {
    std::vector<releaserecord> v(1);
    for (const char* n : numbers) {
      releaserecord r;
      r.releasenumber = n;
      v.push_back(r);
    }
    ASSERT_TRUE(store::writereleasefile("4711", v).ok);
  }
  std::vector<releaserecord> readback() {
    std::vector<releaserecord> v(2);
    EXPECT_TRUE(store::readreleasefile("4711", v).ok);
    return v;
  }
  // Loads and activates the screen; an empty job answers the first offer with No.
  void open(releasescreen& s) {
    s.formload();
    s.formactivate();
  }
  testsupport::tempdrive drive;
  testsupport::scripteddialogs d;
};

TEST_F(relscreen, newjoboffersfirstreleaseandsavesit) {
  releasescreen s;
  s.formload();
  EXPECT_EQ(s.n(), 1);
  EXPECT_EQ(s.txtwhichline, " 1 Release");
  EXPECT_EQ(s.caption, "Job 4711 RELEASES Screen -  ()");
  d->expectmsgbox("Click YES below to proceed with:\r\n\r\nAdd New Release 4711-   (At Line1)", resyes);
  s.formactivate();
  ASSERT_TRUE(d->done()) << d->transcripttext();
  // The cell's editor opens on the prefix, so the user goes on typing after it.
  EXPECT_EQ(s.grid.edittexts(), std::vector<std::string>{"4711-"});
  EXPECT_NE(d->transcripttext().find("msgbox[Add New Release 4711-   (At Line1)]"), std::string::npos)
      << d->transcripttext();
  EXPECT_EQ(s.cell(1, 1), "4711-");
  EXPECT_TRUE(trimmed(s.rellst[1].releasenumber).empty());  // the offer sets only the cell

  ASSERT_TRUE(s.type(1, 1, "4711-1"));
  EXPECT_EQ(trimmed(s.rellst[1].releasenumber), "4711-1");
  EXPECT_EQ(trimmed(s.rellst[1].jobnumber), "4711-1");
  EXPECT_TRUE(s.rellstchanged);
  ASSERT_TRUE(s.close());
  auto v = readback();
  ASSERT_GE(v.size(), 2u);
  EXPECT_EQ(trimmed(v[1].releasenumber), "4711-1");
}

// The number typed over the offered prefix holds the prefix once, whether the whole number was
// typed after it, only its end, or the typing replaced it.
TEST_F(relscreen, anumbertypedovertheofferedprefixholdsitonce) {
  struct row {
    const char* incell;
    const char* number;
  };
  const row rows[] = {
      {"4711-4711-1", "4711-1"},  // the whole number after the prefix
      {"4711-1", "4711-1"},       // its end after the prefix, or the whole replacing it
      {"1", "4711-1"},            // its end replacing the prefix
      {"4711-4711-12", "4711-12"},
  };
  for (const row& r : rows) {
    releasescreen s;
    s.formload();
    d->expectmsgbox("Add New Release 4711-   (At Line1)", resyes);
    s.formactivate();
    ASSERT_TRUE(s.type(1, 1, r.incell));
    EXPECT_EQ(trimmed(s.rellst[1].releasenumber), r.number) << r.incell;
    ASSERT_TRUE(d->done()) << d->transcripttext();
    s.rellstchanged = false;
  }
  // Without a separator a doubled prefix cannot be told from the number: only a replaced one
  // is put back.
  EXPECT_EQ(jobs::releasenumberoverprefix("4711", "471101"), "471101");
  EXPECT_EQ(jobs::releasenumberoverprefix("4711", "01"), "471101");
}

TEST_F(relscreen, offerfollowsprefixrulesandnoleavescellblank) {
  gs.parmsline86 = -1;  // fixed-length numbering: no separator
  releasescreen s;
  s.formload();
  // Asked once: No is the answer, not a question to be asked again at once.
  d->expectmsgbox("Add New Release 4711   (At Line1)", resno);
  s.formactivate();
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_EQ(s.cell(1, 1), "");
  EXPECT_TRUE(s.grid.edittexts().empty());
}

TEST_F(relscreen, downfromlastreleaseappendsandoffersonlyunderownnumbering) {
  writereleases({"4711-1"});
  releasescreen s;
  open(s);
  d->expectmsgbox("Add New Release 4711-   (At Line2)", resyes);
  int key = jobs::keydown;
  s.zgridkeydown(key);
  EXPECT_EQ(key, 0);
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_EQ(s.n(), 2);
  EXPECT_EQ(s.activerow(), 2);
  EXPECT_EQ(s.cell(2, 1), "4711-");
  EXPECT_EQ(s.txtwhichline, " 2 Releases");

  writereleases({"X-1"});  // a foreign numbering: no offer
  releasescreen t;
  open(t);
  key = jobs::keydown;
  t.zgridkeydown(key);
  EXPECT_EQ(t.n(), 2);
  EXPECT_EQ(t.cell(2, 1), "");
}

TEST_F(relscreen, typedreleasenumberiscleanedandduplicatesrefused) {
  writereleases({"4711-1", "4711-2"});
  releasescreen s;
  open(s);
  // Typing over a release's number renames it (its files with it) once confirmed.
  d->expectmsgbox("Rename Release 4711-2 to 4711-9", resyes).expectmsgbox("its number is now 4711-9.", resok);
  s.type(2, 1, "..\\4711 -9");
  EXPECT_EQ(trimmed(s.rellst[2].releasenumber), "4711-9");
  EXPECT_EQ(s.cell(2, 1), "4711-9");
  d->expectmsgbox("Rename Release 4711-1 to C47117", resyes).expectmsgbox("its number is now C47117.", resok);
  s.type(1, 1, "c:4711/7*");
  EXPECT_EQ(trimmed(s.rellst[1].releasenumber), "C47117");  // ":" "/" "*" gone

  // A number the list holds already is refused before anything moves; the release keeps its own.
  d->expectmsgbox("You can't Change the name to an Existing Release Number!\r\n\r\nRelease C47117 is already on line 1",
                  resok);
  s.type(2, 1, "c47117");
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_EQ(trimmed(s.rellst[2].releasenumber), "4711-9");
}

// A new line given a number the list holds is refused once and left without a number, and the
// saved release file holds the release once: the refused number does not come back through the
// job-number field it also filled.
TEST_F(relscreen, aduplicatenumberonanewlineisnotsaved) {
  writereleases({"4711-1"});
  releasescreen s;
  open(s);
  int last = 2;
  s.resetarraytotallines(last);
  d->expectmsgbox("Duplicate Release Name", resok);
  s.type(2, 1, "4711-1");
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_EQ(trimmed(s.rellst[2].releasenumber), "");
  s.saverellst();
  const auto back = readback();
  int count = 0;
  for (std::size_t i = 1; i < back.size(); ++i) count += trimmed(back[i].releasenumber) == "4711-1";
  EXPECT_EQ(count, 1);
}

TEST_F(relscreen, datecolumnsandbycopy) {
  writereleases({"4711-1", "4711-2", "4711-3"});
  releasescreen s;
  open(s);
  s.rellst[3].inputby = "ABC";
  s.rellst[3].note[4] = "NOTE FOUR";
  struct typed {
    int col;
    const char* text;
    std::string want;
  } cases[] = {
      {7, ".", jobs::todaymmddyy()}, {7, "3/5/98", "03/05/98"}, {7, "TBA", ""},
      {15, "-", jobs::todaymmddyy()}, {15, "TBA", "TBA"}, {16, "TBA", ""},
      {16, "12/31/99", "12/31/99"}, {8, "TBA", "TBA"}, {8, "1/2/03", "01/02/03"},
  };
  for (const auto& c : cases) {
    s.type(1, c.col, c.text);
    EXPECT_EQ(s.cell(1, c.col), c.want) << c.col << " " << c.text;
  }
  EXPECT_EQ(trimmed(s.rellst[1].dateordered), "");
  EXPECT_EQ(trimmed(s.rellst[1].datetodeliver), "TBA");
  EXPECT_EQ(trimmed(s.rellst[1].datetagged), "01/02/03");

  s.type(1, 19, "3");
  EXPECT_EQ(trimmed(s.rellst[1].inputby), "ABC");
  EXPECT_EQ(trimmed(s.rellst[1].note[4]), "NOTE FOUR");
  s.type(2, 19, "9");  // beyond the list: the detailer's initials
  EXPECT_EQ(trimmed(s.rellst[2].inputby), "9");
}

// The screen open while a list of the job is saved (its weights go into the release file): the
// screen's save keeps those weights, and writes its own edits.
TEST_F(relscreen, asaveofthescreenkeepstheweightsalistsavewrotemeanwhile) {
  writereleases({"4711-1", "4711-2"});
  releasescreen s;
  open(s);
  std::vector<releaserecord> file = readback();
  file[2].lbstable[20][4] = 293;
  file[2].epoxytotallbs = 12;
  ASSERT_TRUE(store::writereleasefile("4711", file).ok);
  s.rellst[2].note[1] = core::padright("EDITED", 15);
  s.rellst[1].lbstable[20][4] = 5;  // a table the screen changed itself stays the screen's
  s.saverellst();
  const std::vector<releaserecord> back = readback();
  EXPECT_EQ(back[2].lbstable[20][4], 293);
  EXPECT_EQ(back[2].epoxytotallbs, 12);
  EXPECT_EQ(trimmed(back[2].note[1]), "EDITED");
  EXPECT_EQ(back[1].lbstable[20][4], 5);
}

TEST_F(relscreen, defaultsonenteringcolumnsandordernumbersequence) {
  writereleases({"4711-1", "4711-2"});
  gs.parmsline85 = -1;
  gs.isimperialsizes = -1;
  gs.nextordernumber = 57;
  gs.parmslines[540] = std::string(40, '.') + "57" + std::string(58, ' ');
  releasescreen s;
  open(s);
  s.rellstchanged = false;

  d->expectmsgbox("Material Code: Use B", resyes);
  s.zgridleavecell(4, 1, 5, 1);
  EXPECT_EQ(s.cell(1, 5), "B");
  s.zgridleavecell(3, 1, 5, 1);  // not the next column: nothing offered
  s.zgridleavecell(6, 2, 5, 2);  // moving left: nothing

  s.rellst[1].matcode = "FX";
  d->expectmsgbox("Choose YES only if the Grade will be 100 For EVERY bar line in this release.", resyes);
  s.zgridleavecell(5, 1, 6, 1);
  EXPECT_EQ(trimmed(s.rellst[1].grade), "100");

  d->expectmsgbox("Order Number: Use 57", resyes).expectmsgbox("Order Number: Use 58", resno);
  s.zgridleavecell(13, 1, 14, 1);
  EXPECT_EQ(trimmed(s.rellst[1].orderno), "57");
  EXPECT_EQ(gs.nextordernumber, 58);
  EXPECT_EQ(gs.parmslines[540].substr(40, 2), "58");
  EXPECT_EQ(gs.parmslines[540].size(), 100u);
  EXPECT_TRUE(s.rellstchanged);
  s.zgridleavecell(13, 2, 14, 2);
  EXPECT_TRUE(trimmed(s.rellst[2].orderno).empty());
  EXPECT_TRUE(d->done()) << d->transcripttext();

  d->expectmsgbox("Release Number must not be empty", resok);
  s.rellst[2].releasenumber = "";
  s.zgridleavecell(1, 2, 2, 2);
  EXPECT_EQ(s.activecol(), 1);
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

TEST_F(relscreen, editedlinesandordernumberreachthefile) {
  writereleases({"4711-1"});
  releasescreen s;
  open(s);
  s.type(1, 4, "SLAB ON GRADE");
  s.type(1, 14, "A-100");
  s.type(1, 7, "2/3/24");
  ASSERT_TRUE(s.close());
  auto v = readback();
  EXPECT_EQ(trimmed(v[1].materialusage), "SLAB ON GRADE");
  EXPECT_EQ(trimmed(v[1].orderno), "A-100");
  EXPECT_EQ(trimmed(v[1].dateordered), "02/03/24");
}

TEST_F(relscreen, customlayoutmovesresizesandhidescolumns) {
  gs.parmsline296 = -1;
  std::string file = "  custom \r\n";
  for (int k = 1; k <= 32; ++k) {
    int pos = k == 7 ? 8 : k == 8 ? 7 : k;
    std::string maxc = k == 4 ? "20" : "8";
    std::string onoff = k == 12 ? "off" : "ON";
    file += "C" + std::to_string(k) + "\r\n" + std::to_string(k) + "\r\n30\r\nON\r\n" + std::to_string(pos) + "\r\n" +
            maxc + "\r\n" + onoff + "\r\n";
  }
  drive.write(gs.miscfolder + "rmrel.dat", file);
  writereleases({"4711-1"});
  releasescreen s;
  open(s);
  ASSERT_TRUE(s.iscustomcols);
  EXPECT_EQ(s.grid.columnheader(8), "Tag Date");  // grid column 7
  EXPECT_EQ(s.grid.columnheader(9), "Ord Date");
  s.type(1, 7, "TBA");
  EXPECT_EQ(trimmed(s.rellst[1].datetagged), "TBA");
  EXPECT_EQ(s.grid.maxeditlength(5), 20);
  EXPECT_EQ(s.grid.columnwidth(5), 22);
  EXPECT_TRUE(s.hiddencols[12]);
  EXPECT_TRUE(s.hiddencols[2]);  // Desc stays hidden without setup line 244
  EXPECT_FALSE(s.hiddencols[4]);

  drive.write(gs.miscfolder + "rmrel.dat", "Standard\r\n" + file.substr(file.find('\n') + 1));
  releasescreen t;
  open(t);
  EXPECT_FALSE(t.iscustomcols);
  EXPECT_EQ(t.grid.columnheader(8), "Ord Date");
  gs.parmsline296 = 0;
  drive.write(gs.miscfolder + "rmrel.dat", file);
  releasescreen u;
  open(u);
  EXPECT_FALSE(u.iscustomcols);
}

TEST_F(relscreen, windowarithmetic) {
  releasescreen s;
  s.linesperscreen = 25;
  s.rellst.resize(61);
  int last = 60;
  s.resetarraytotallines(last);
  s.topindex = 1;
  EXPECT_EQ(s.ztopindexfor(25), 1);
  EXPECT_EQ(s.ztopindexfor(26), 26);
  s.topindex = 3;
  EXPECT_EQ(s.ztopindexfor(30), 28);
  EXPECT_EQ(s.ztopindexfor(2), 1);
  s.topindex = 50;
  EXPECT_EQ(s.zindexforrow(11), 60);
  EXPECT_EQ(s.zindexforrow(12), 61);  // the place after the last release
  EXPECT_EQ(s.zindexforrow(13), 60);
  EXPECT_EQ(s.zrowforindex(49), 0);
  EXPECT_EQ(s.zrowforindex(75), 1);
}

TEST_F(relscreen, insertanddeletelinesincolumnone) {
  writereleases({"4711-1", "4711-2", "4711-3"});
  releasescreen s;
  open(s);
  s.zactivaterowcol(2, 1);
  int key = jobs::keyinsert;
  s.zgridkeydown(key);
  ASSERT_EQ(s.n(), 4);
  EXPECT_TRUE(trimmed(s.rellst[2].releasenumber).empty());
  EXPECT_EQ(trimmed(s.rellst[3].releasenumber), "4711-2");

  d->expectmsgbox("Are you SURE", resyes);
  key = jobs::keydelete;
  s.zgridkeydown(key);
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_NE(d->transcripttext().find("Delete Line  2"), std::string::npos);
  ASSERT_EQ(s.n(), 3);
  EXPECT_EQ(trimmed(s.rellst[2].releasenumber), "4711-2");

  d->expectmsgbox("To delete this release, hit spacebar, then erase its release number", resok);
  key = jobs::keydelete;
  s.zgridkeydown(key);
  EXPECT_EQ(s.n(), 3);
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

TEST_F(relscreen, gotolisthandsonthereleaseandkeepsthelock) {
  writereleases({"4711-1", "4711-2"});
  gs.ismultiuser = -1;
  ASSERT_TRUE(store::setjoblock(true, "4711").ok);
  releasescreen s;
  bool closed = false;
  s.closerequested = [&] { closed = s.close(); };
  open(s);
  s.zactivaterowcol(2, 3);
  EXPECT_TRUE(s.cmdgotolist());
  EXPECT_TRUE(closed);
  EXPECT_EQ(trimmed(store::stg.currelease.releasenumber), "4711-2");
  std::string last;
  settings::lastlistget(last);
  EXPECT_EQ(trimmed(last), "4711-2");
  EXPECT_TRUE(store::joblocked("4711"));

  releasescreen t;  // the next opening shows the remembered release; Esc frees the lock
  open(t);
  EXPECT_EQ(t.activerow(), 2);
  ASSERT_TRUE(t.close());
  EXPECT_FALSE(store::joblocked("4711"));
}

// Left while another workstation holds the release file's save lock past the wait: No keeps
// the screen open with what was typed; Yes lets it go with the job's lock, and the screen
// opened again shows what was typed and saves it, keeping a release added in between.
TEST_F(relscreen, aleavewitharefusedsavekeepsthetypedreleasesforthenextopening) {
  store::sharedfiletimes().wait = 0.3;
  writereleases({"4711-1"});
  gs.ismultiuser = -1;
  ASSERT_TRUE(store::setjoblock(true, "4711").ok);
  const std::string before = drive.read(store::releasefilepath("4711"));
  {
    testsupport::heldbyanother other(store::releasefilepath("4711"));
    ASSERT_TRUE(other.held());
    releasescreen s;
    open(s);
    s.type(1, 4, "SLAB ON GRADE");
    d->expectmsgbox("The releases could not be saved:", resok).expectmsgbox("Leave the releases screen anyway?", resno);
    EXPECT_FALSE(s.close());  // the screen stays, with the typing and the job's lock
    EXPECT_TRUE(d->done()) << d->transcripttext();
    EXPECT_EQ(trimmed(s.rellst[1].materialusage), "SLAB ON GRADE");
    EXPECT_TRUE(store::joblocked("4711"));
    d->expectmsgbox("The releases could not be saved:", resok).expectmsgbox("Leave the releases screen anyway?", resyes);
    EXPECT_TRUE(s.close());
    EXPECT_TRUE(d->done()) << d->transcripttext();
    EXPECT_FALSE(store::joblocked("4711"));
  }
  EXPECT_EQ(drive.read(store::releasefilepath("4711")), before);
  writereleases({"4711-1", "4711-2"});  // another workstation's save meanwhile

  ASSERT_TRUE(store::setjoblock(true, "4711").ok);
  releasescreen again;
  open(again);
  EXPECT_EQ(again.cell(1, 4), "SLAB ON GRADE");
  EXPECT_EQ(trimmed(again.rellst[2].releasenumber), "4711-2");
  ASSERT_TRUE(again.close());
  auto v = readback();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(trimmed(v[1].materialusage), "SLAB ON GRADE");
  EXPECT_EQ(trimmed(v[2].releasenumber), "4711-2");
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

TEST_F(relscreen, gotolistdoesnothingonablanklineorfromthereleasedialog) {
  releasescreen s;
  d->allowunscripted();
  open(s);
  EXPECT_FALSE(s.cmdgotolist());
  EXPECT_FALSE(s.gotolistchosen);
  writereleases({"4711-1"});
  // Reached from the bar list screen's release-number dialog through the jobs screen: the
  // title names the program (not "()"), and Goto List leads back to the bar list.
  jobs::jg.jobsfromreleasedialog = true;
  releasescreen u;
  open(u);
  EXPECT_EQ(u.caption, "Job 4711 RELEASES Screen -  (TrilkCAD)");
  EXPECT_TRUE(u.gotolistvisible);
  jobs::jg.jobsfromreleasedialog = false;
  jobs::rg.jobsfromreleasedialog = true;
  releasescreen t;
  open(t);
  EXPECT_EQ(t.caption, "Job 4711 RELEASES Screen -  (TrilkCAD)");
  EXPECT_FALSE(t.gotolistvisible);
  EXPECT_FALSE(t.cmdgotolist());
}

TEST_F(relscreen, closingfromthereleasedialogoffersfirstdetailingfile) {
  writereleases({"4711-1", "4711-2"});
  jobs::rg.jobsfromreleasedialog = true;
  gs.isdetailingmode = -1;
  releasescreen s;
  open(s);
  d->expectmsgbox("Would you now like to create the initial Detailing file for: 4711-1?", resyes)
      .expectmsgbox("Neither the Detailing (.det) nor the Barlist (.dat) file exist for: 4711-2", platform::rescancel);
  ASSERT_TRUE(s.close());
  EXPECT_TRUE(d->done()) << d->transcripttext();
  const std::string p = store::barlistfullpath("4711-1");
  EXPECT_TRUE(platform::fileexists(p)) << p;
  EXPECT_FALSE(platform::fileexists(store::barlistfullpath("4711-2")));
}

// A release open on the detailing screen with lines typed and no list file yet, and the
// releases screen of New Release left after a release was added: the first file is offered for
// the new release only, the open release stays the current one, and its save writes its lines
// (an empty first list another step made under it holds nothing the save would undo).
TEST_F(relscreen, closingwithareleaseopenoffersthefirstfileforthenewreleaseonly) {
  testsupport::nodrawing drawing;
  materials::resetmaterials();
  detailing::installprogramhooks();
  ASSERT_TRUE(detailing::formloadsub());
  writereleases({"4711-2", "4711-3"});
  ASSERT_TRUE(detailing::openrelease("4711", "4711-2"));
  const std::string openpath = store::barlistfullpath("4711-2");
  ASSERT_FALSE(platform::fileexists(openpath));
  detailing::dg.linearray[1].qty = 5;
  detailing::dg.linearray[1].szgr = core::padright("4", 12);
  jobs::rg.jobsfromreleasedialog = true;
  gs.isdetailingmode = -1;
  {
    releasescreen s;
    open(s);
    d->expectmsgbox("Would you now like to create the initial Detailing file for: 4711-3?", resyes);
    ASSERT_TRUE(s.close());
  }
  jobs::rg.jobsfromreleasedialog = false;
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_FALSE(platform::fileexists(openpath)) << "a file was made under the open list";
  EXPECT_TRUE(platform::fileexists(store::barlistfullpath("4711-3")));
  EXPECT_EQ(trimmed(store::stg.currelease.releasenumber), "4711-2");
  ASSERT_TRUE(detailing::savebarlst()) << d->transcripttext();
  // An empty first list made under the open one since it opened is saved over.
  ASSERT_TRUE(platform::deletefile(openpath).ok);
  ASSERT_TRUE(detailing::openrelease("4711", "4711-2"));
  detailing::dg.linearray[1].qty = 7;
  ASSERT_TRUE(store::writebarlistfile(openpath, std::vector<store::barline>(2)).ok);
  ASSERT_TRUE(detailing::savebarlst()) << d->transcripttext();
  std::vector<store::barline> saved(2);
  ASSERT_TRUE(store::readbarlistlines("4711-2", saved, true).ok);
  ASSERT_GE(saved.size(), 2u);
  EXPECT_EQ(saved[1].qty, 7);
  // A list with lines made meanwhile is still refused.
  ASSERT_TRUE(platform::deletefile(openpath).ok);
  ASSERT_TRUE(detailing::openrelease("4711", "4711-2"));
  std::vector<store::barline> theirs(2);
  theirs[1].qty = 3;
  ASSERT_TRUE(store::writebarlistfile(openpath, theirs).ok);
  d->expectmsgbox("another workstation made the list after this workstation opened the release");
  EXPECT_FALSE(detailing::savebarlst());
  EXPECT_TRUE(d->done()) << d->transcripttext();
  detailing::releaseinstance();
}

TEST_F(relscreen, tonscolumnsfromthepoundstable) {
  writereleases({"4711-1"});
  auto v = readback();
  v[1].lbstable[20][1] = 1000;
  v[1].lbstable[20][2] = 1000;
  v[1].lbstable[20][3] = 3000;
  ASSERT_TRUE(store::writereleasefile("4711", v).ok);
  releasescreen s;
  open(s);
  EXPECT_EQ(s.cell(1, 9), core::tonstext(5000));
  EXPECT_EQ(s.cell(1, 10), core::tonstext(2000));
  EXPECT_EQ(s.cell(1, 11), core::tonstext(3000));
  EXPECT_FALSE(s.type(1, 9, "7"));  // computed: locked
}

TEST_F(relscreen, sortbyfirstnoteputsblanksbehindandmarksthelistchanged) {
  writereleases({"4711-1", "4711-2", "4711-3"});
  releasescreen s;
  open(s);
  s.rellst[1].note[1] = "walls";
  s.rellst[3].note[1] = "FOOTINGS";
  s.rellstchanged = false;
  s.sortnotenumber1sub(true);
  EXPECT_TRUE(s.rellstchanged);
  EXPECT_EQ(trimmed(s.rellst[1].releasenumber), "4711-3");
  EXPECT_EQ(trimmed(s.rellst[2].releasenumber), "4711-1");
  EXPECT_EQ(trimmed(s.rellst[3].releasenumber), "4711-2");
  EXPECT_EQ(s.cell(1, 1), "4711-3");

  writereleases({"4711-1"});
  releasescreen t;
  open(t);
  t.rellstchanged = false;
  t.sortnotenumber1sub(true);  // one release: nothing to sort
  EXPECT_FALSE(t.rellstchanged);
}

TEST_F(relscreen, copyinginformationfromanotherreleasesbarlist) {
  writereleases({"4711-1", "4711-2", "4711-3"});
  for (const char* name : {"4711-1", "4711-2"}) {
    store::stg.currelease = releaserecord{};
    store::stg.currelease.releasenumber = name;
    store::stg.currelease.materialusage = std::string("USE OF ") + name;
    store::stg.currelease.grade = "60";
    ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath(name), std::vector<store::barline>(2)).ok);
  }
  releasescreen s;
  open(s);
  d->expectinput("HOW MANY Total Release lines do you want to copy:", "")
      .expectmsgbox("Please try again. You either clicked Cancel or entered0", resok)
      .expectinput("Starting from line1 on the Turqoise screen,", "2");
  s.type(3, 4, "*ci4711-1");
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_NE(d->transcripttext().find("Maximum lines you can copy in this case is2"), std::string::npos);
  ASSERT_EQ(s.n(), 4);  // the second copy extends the list
  EXPECT_EQ(trimmed(s.rellst[3].releasenumber), "4711-3");  // each keeps its own number
  EXPECT_EQ(trimmed(s.rellst[3].materialusage), "USE OF 4711-1");
  EXPECT_EQ(trimmed(s.rellst[4].releasenumber), "");
  EXPECT_EQ(trimmed(s.rellst[4].materialusage), "USE OF 4711-2");
  EXPECT_EQ(s.cell(3, 6), "60");

  s.type(2, 4, "*CI4711-9");  // no such bar list: the typed text stays
  EXPECT_EQ(trimmed(s.rellst[2].materialusage), "*CI4711-9");
  EXPECT_TRUE(d->done()) << d->transcripttext();

  d->expectmsgbox("Caution: Duplicate Material Usage found on line3\r\n\r\nuse of 4711-1", resok);
  s.type(1, 4, "use of 4711-1");
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

TEST_F(relscreen, afailedsavereachestheuser) {
  writereleases({"4711-1"});
  releasescreen s;
  open(s);
  s.type(1, 4, "WALLS");
  // The release file's place is taken by a folder: the write cannot succeed.
  const std::string path = store::releasefilepath("4711");
  ASSERT_TRUE(platform::deletefile(path).ok);
  ASSERT_TRUE(platform::makefolders(path).ok);
  // Left all the same: the typing stays with this copy for the screen's next opening.
  d->expectmsgbox("The releases could not be saved", resok).expectmsgbox("Leave the releases screen anyway?", resyes);
  EXPECT_TRUE(s.close());
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

TEST_F(relscreen, editedreleasegoestothejobtrackerwhenon) {
  writereleases({"4711-1"});
  std::vector<std::string> sent;
  jobs::releasehooks.jobtrackerputrelease = [&](const store::jobrecord& job, const releaserecord& rel) {
    sent.push_back(trimmed(job.jobnumber) + "/" + trimmed(rel.materialusage));
  };
  releasescreen s;
  open(s);
  s.type(1, 4, "WALLS");
  EXPECT_TRUE(sent.empty());  // the link is off
  gs.isjobtrackerusing = -1;
  s.type(1, 4, "PIERS");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], "4711/PIERS");
}

TEST_F(relscreen, keysmovethewindowoveralonglist) {
  std::vector<releaserecord> v(61);
  for (int i = 1; i <= 60; ++i) v[i].releasenumber = "4711-" + std::to_string(i);
  ASSERT_TRUE(store::writereleasefile("4711", v).ok);
  releasescreen s;
  open(s);
  ASSERT_EQ(s.n(), 60);
  s.zactivaterowcol(25, 3);
  int key = jobs::keydown;
  s.zgridkeydown(key);  // more than one release below: the next window, row 1
  EXPECT_EQ(s.topindex, 26);
  EXPECT_EQ(s.activerow(), 1);
  EXPECT_EQ(s.cell(1, 1), "4711-26");
  EXPECT_EQ(s.cell(1, 0), "26");
  key = jobs::keyend;
  s.zgridkeydown(key);
  key = jobs::keyend;
  s.zgridkeydown(key);  // twice: the last 25 releases
  EXPECT_EQ(s.topindex, 36);
  EXPECT_EQ(s.cell(25, 1), "4711-60");
  key = jobs::keyhome;
  s.zgridkeydown(key);
  key = jobs::keyhome;
  s.zgridkeydown(key);
  EXPECT_EQ(s.topindex, 1);
  EXPECT_EQ(s.activerow(), 1);
  key = jobs::keypagedown;
  s.zgridkeydown(key);
  EXPECT_EQ(s.topindex, 26);
  key = jobs::keypageup;
  s.zgridkeydown(key);
  EXPECT_EQ(s.topindex, 1);
  key = jobs::keyup;
  s.zgridkeydown(key);  // on release 1: stays
  EXPECT_EQ(s.topindex, 1);
  EXPECT_EQ(s.activerow(), 1);
}

TEST_F(relscreen, jobnumberthatisnofilenameneitherreadsnorwrites) {
  store::stg.curjob.jobnumber = "..\\X";
  d->expectmsgbox("Changes made on this screen will not be saved.", resok);
  releasescreen s;
  s.formload();
  EXPECT_TRUE(d->done()) << d->transcripttext();
  s.rellst[1].releasenumber = "X-1";
  s.rellstchanged = true;
  d->expectmsgbox("the releases were not saved", resok);
  EXPECT_TRUE(s.close());
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_TRUE(platform::listfiles("C:\\TRILK97\\DATA\\*.REL").empty());
  EXPECT_FALSE(platform::fileexists("C:\\TRILK97\\DATA\\X.REL"));
}

TEST_F(relscreen, titleandbuttonsbymodeandviewonlylockseverycell) {
  writereleases({"4711-1"});
  gs.isestimatingmode = -1;
  releasescreen e;
  open(e);
  EXPECT_EQ(e.caption, "Job 4711 RELEASES Screen -  (Estimating)");
  EXPECT_EQ(e.gotolistcaption, "Barlist");
  gs.isestimatingmode = 0;
  gs.isdetailingmode = -1;
  gs.isviewonly = -1;
  releasescreen v;
  open(v);
  EXPECT_EQ(v.caption, "Job 4711 RELEASES Screen -  (Detailing)");
  EXPECT_EQ(v.gotolistcaption, "Detailing List");
  EXPECT_FALSE(v.printallenabled);
  EXPECT_FALSE(v.type(1, 31, "RED"));  // Rel Color too
  EXPECT_FALSE(v.type(1, 4, "WALLS"));
}

TEST(rellines, linesperscreenfromthesetting) {
  const std::pair<int, int> cases[] = {{0, 25}, {-3, 25}, {51, 25}, {30, 30}, {50, 50}, {1, 1}};
  for (auto [setting, want] : cases) {
    settings::gs.jobscreenlines = setting;
    EXPECT_EQ(jobs::zzzsetvalueforxor25lines(), want) << setting;
  }
  settings::gs.jobscreenlines = 0;
}

class rellayout : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  jobs::relgeometry geometry(double displayheight) {
    jobs::relgeometry g;
    g.formwidth = 12600;
    g.formheight = 9000;
    g.displaywidth = 20000;
    g.displayheight = displayheight;
    g.controltops = {0, 6810, 8350};
    return g;
  }
  void SetUp() override { settings::gs.parmslines[566] = std::string(40, '.') + "50" + std::string(58, ' '); }
};

TEST_F(rellayout, moreLinesEnlargeTheGridAndMoveControlsDown) {
  settings::gs.jobscreenlines = 30;
  auto g = geometry(40000);
  jobs::zfrmadjustforxor25lines(g);
  EXPECT_NEAR(g.extragridheight, 1195.7, 0.1);
  EXPECT_NEAR(g.gridheight, 6255 + 1195.7 + 57.6, 0.1);
  EXPECT_EQ(g.controltops[0], 0);
  EXPECT_NEAR(g.controltops[1], 6810 + 1195.7, 0.1);
  EXPECT_FALSE(g.lowered);
  EXPECT_EQ(settings::gs.jobscreenlines, 30);

  settings::gs.jobscreenlines = 25;
  auto h = geometry(4000);
  jobs::zfrmadjustforxor25lines(h);
  EXPECT_EQ(h.gridheight, 6255);
}

TEST_F(rellayout, loweringStopsAt25AndIsWrittenBack) {
  settings::gs.jobscreenlines = 50;
  auto g = geometry(9500);  // not even 25 lines fit
  jobs::zfrmadjustforxor25lines(g);
  EXPECT_TRUE(g.lowered);
  EXPECT_EQ(settings::gs.jobscreenlines, 25);
  EXPECT_EQ(g.extragridheight, 0);
  EXPECT_EQ(settings::gs.parmslines[566].substr(40, 2), "25");
  EXPECT_EQ(g.controltops[1], 6810);  // lowered to 25: nothing moves

  settings::gs.jobscreenlines = 50;
  settings::gs.parmslines[566] = std::string(40, '.') + "50" + std::string(58, ' ');
  auto h = geometry(9000 * 1.0 + 1195.7 * 2 + 100);  // 35 lines fit, 40 do not
  jobs::zfrmadjustforxor25lines(h);
  EXPECT_EQ(settings::gs.jobscreenlines, 35);
  EXPECT_EQ(settings::gs.parmslines[566].substr(40, 2), "35");
}

TEST_F(rellayout, scrollbarStandsBesideTheDataRows) {
  jobs::relgeometry g;
  jobs::zfrmrelmasteradjustvsbCurrenttopindex(g, 25, true);
  EXPECT_NEAR(g.gridwidth, 11655 - 1.2 * 255, 1e-9);
  EXPECT_NEAR(g.vsbleft, 240 + g.gridwidth, 1e-9);
  EXPECT_NEAR(g.vsbtop, 360 + 6255.0 / 26, 1e-9);
  EXPECT_NEAR(g.vsbheight, 25 * 6255.0 / 26, 1e-9);
  g.formwidth = 5000;
  jobs::zfrmrelmasteradjustvsbCurrenttopindex(g, 25, false);
  EXPECT_EQ(g.vsbleft, 5000 - 2 * 255);
}

// --- renaming and deleting a release with its files ---

TEST_F(relscreen, renamingareleaserenamesallitsfiles) {
  writereleases({"4711-1", "4711-2"});
  const std::string folder = "C:\\TRILK97\\DATA\\BARLISTS\\";
  for (const char* ext : {".DAT", ".DEC", ".DET"}) drive.write(folder + "4711-1" + ext, ext);
  drive.write(folder + "4711-2.DET", "other mode");
  releasescreen s;
  open(s);
  // A number whose list exists in either mode is refused.
  d->expectmsgbox("You can't Change the name to an Existing Release Number!", resok);
  s.type(1, 1, "4711-2");
  EXPECT_EQ(trimmed(s.cell(1, 1)), "4711-1");
  EXPECT_TRUE(d->done()) << d->transcripttext();
  // Declined: nothing changes.
  d->expectmsgbox("Rename Release 4711-1 to 4711-9", resno);
  s.type(1, 1, "4711-9");
  EXPECT_TRUE(platform::fileexists(folder + "4711-1.DAT"));
  d->expectmsgbox("Rename Release 4711-1 to 4711-9", resyes)
      .expectmsgbox("Release 4711-1.DAT has just been RENAMED TO: 4711-9.DAT", resok);
  s.type(1, 1, "4711-9");
  EXPECT_TRUE(d->done()) << d->transcripttext();
  for (const char* ext : {".DAT", ".DEC", ".DET"}) {
    EXPECT_TRUE(platform::fileexists(folder + "4711-9" + ext)) << ext;
    EXPECT_FALSE(platform::fileexists(folder + "4711-1" + ext)) << ext;
  }
  EXPECT_EQ(trimmed(s.rellst[1].releasenumber), "4711-9");
  // Only the case changed: no change at all.
  s.type(1, 1, "4711-9");
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

TEST_F(relscreen, clearingthenumberdeletesthereleaseanditsfiles) {
  writereleases({"4711-1", "4711-2"});
  const std::string folder = "C:\\TRILK97\\DATA\\BARLISTS\\";
  drive.write(folder + "4711-1.DAT", "list");
  std::vector<std::string> told;
  gs.isjobtrackerusing = -1;
  jobs::jobscreenhooks.jobtrackerdelete = [&told](const std::string& rel, const std::string& job, bool whole) {
    told.push_back(rel + " " + job + (whole ? " whole" : ""));
  };
  int synced = 0;
  jobs::releasehooks.jobtrackerperiodicsync = [&synced] { ++synced; };
  jobs::releasehooks.jobtrackerputrelease = [](const store::jobrecord&, const releaserecord&) {};
  lines::lineshooks.jobtrackerputjob = [](const store::jobrecord&) {};
  releasescreen s;
  open(s);
  d->allowunscripted(true);  // the weight roll-up's own boxes
  d->expectmsgbox("Are you SURE", resyes);
  s.type(1, 1, "");
  d->allowunscripted(false);
  EXPECT_EQ(told, std::vector<std::string>{"4711-1 4711"});
  EXPECT_EQ(synced, 1);  // opening the screen synchronised once
  EXPECT_FALSE(platform::fileexists(folder + "4711-1.DAT"));
  ASSERT_GE(s.n(), 1);
  EXPECT_EQ(trimmed(s.rellst[1].releasenumber), "4711-2");  // the next line moved up
  auto v = readback();
  ASSERT_GE(v.size(), 2u);
  EXPECT_EQ(trimmed(v[1].releasenumber), "4711-2");  // the release file was written at once
}

// "Go To Rel #": the whole number, any case and blanks, finds the first release of that
// number, also one past the first screen window; a part of a number is not found.
TEST_F(relscreen, gotorelnomovestothefirstreleaseofthenumber) {
  std::vector<releaserecord> v(1);
  for (int i = 1; i <= 30; ++i) {
    releaserecord r;
    r.releasenumber = i == 27 || i == 29 ? "1234-5" : "4711-" + std::to_string(i);
    r.materialusage = i == 29 ? "SECOND" : "";
    v.push_back(r);
  }
  ASSERT_TRUE(store::writereleasefile("4711", v).ok);
  releasescreen s;
  open(s);
  d->expectinput("Enter Release Number to Jump To", "  1234-5 ");
  s.cmdgotorelno();
  EXPECT_EQ(s.zindexforrow(s.activerow()), 27);
  EXPECT_EQ(s.activecol(), releasescreen::Leftmostcolpermode());
  EXPECT_EQ(trimmed(s.cell(s.activerow(), 1)), "1234-5");

  d->expectinput("Enter Release Number to Jump To", "4711-3");
  s.cmdgotorelno();
  EXPECT_EQ(s.zindexforrow(s.activerow()), 3);

  // Not found: told with the typed text as the title; the cursor stays.
  d->expectinput("Enter Release Number to Jump To", "5").expectmsgbox("Release Not Found");
  s.cmdgotorelno();
  EXPECT_NE(d->transcripttext().find("msgbox[5]: Release Not Found"), std::string::npos) << d->transcripttext();
  EXPECT_EQ(s.zindexforrow(s.activerow()), 3);
  // Cancel (an empty answer) does nothing.
  d->expectinput("Enter Release Number to Jump To", "");
  s.cmdgotorelno();
  EXPECT_EQ(s.zindexforrow(s.activerow()), 3);
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

// "Release Wt": the stored pounds of the release on the active row, by size, in the scratch
// file the totals viewer shows; a row without a release number is told.
TEST_F(relscreen, releaseweightwritesthereleasesweightbysize) {
  std::vector<releaserecord> v(4);
  v[1].releasenumber = "1234-5";
  v[1].materialusage = "WALLS";
  v[1].lbstable[4] = {0, 209, 0, 0, 134};  // #5
  v[1].lbstable[20] = {0, 209, 0, 0, 134};
  v[3].releasenumber = "1234-7";
  ASSERT_TRUE(store::writereleasefile("4711", v).ok);
  ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\SYSTEM\\misc").ok);
  releasescreen s;
  open(s);
  s.zactivaterowcol(1, 1);
  ASSERT_TRUE(s.cmdtotalweight());
  EXPECT_TRUE(s.skipnextactivate);
  EXPECT_EQ(trimmed(store::stg.currelease.releasenumber), "1234-5");
  std::vector<std::string> lines;
  ASSERT_TRUE(platform::readlines(gs.tempfilepath, lines).ok);
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(lines[0], "Rel 1234-5  WALLS");
  EXPECT_EQ(lines[2], "NOTE: All figures are LBS (except Accessories)");
  // The total row first, then #5: shipped straight 209, unshipped bent 134, 343 in all.
  const auto row = [&](const std::string& label) {
    for (const std::string& l : lines)
      if (l.rfind(label, 0) == 0) return l;
    return std::string();
  };
  for (const std::string label : {"Total", "5"}) {
    const std::string l = row(label);
    EXPECT_EQ(core::trimvariant(l.substr(8, 9)), "209") << l;
    EXPECT_EQ(core::trimvariant(l.substr(35, 9)), "134") << l;
    EXPECT_EQ(core::trimvariant(l.substr(44)), "343") << l;
  }
  // The activation after the viewer closes does nothing.
  s.formactivate();
  EXPECT_FALSE(s.skipnextactivate);

  // A metric job's release weighs in kilograms.
  store::stg.curjob.lenim = "M";
  s.zactivaterowcol(1, 1);
  ASSERT_TRUE(s.cmdtotalweight());
  lines.clear();
  ASSERT_TRUE(platform::readlines(gs.tempfilepath, lines).ok);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_NE(lines[2].find("KG"), std::string::npos) << lines[2];
  store::stg.curjob.lenim = "I";
  s.formactivate();

  // A row without a release number.
  s.skipnextactivate = false;
  d->expectmsgbox("No Release selected -- Please click on a release");
  s.grid.setactivecell(2, 2);
  EXPECT_FALSE(s.cmdtotalweight());
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

}  // namespace
