// The detailing screen without a window: page arithmetic, activation, the array operations,
// slot texts, columns by mode, the popup layout, and the release files (open under the job's
// lock, save byte-identical, rotating backups, second instance).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/basic.h"
#include "units/sizes.h"
#include "detailing/gridscreen.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "detailing/screenhooks.h"
#include "materials/materials.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "data/settingsstate.h"
#include "store/barlistfiles.h"
#include "store/jobsfile.h"
#include "store/permissions.h"
#include "store/releasefiles.h"
#include "data/storestate.h"
#include "detailing/nodrawing.h"
#include "detailing/leaving/leaving.h"
#include "support/kept.h"
#include "support/jobfiles.h"
#include "support/tempdrive.h"

using namespace detailing;

namespace {

class screen : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::nodrawing drawing;
  void TearDown() override {
    releaseinstance();
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }
  static void lines(int n, int top, int rows = 25) {
    int count = n;
    resetarraytotallines(count);
    for (int i = 1; i <= n; ++i) {
      dg.linearray[static_cast<std::size_t>(i)].qty = i;
      dg.linearray[static_cast<std::size_t>(i)].szgr = core::padright("#5", 12);
    }
    renumberlines();
    dg.rowsperpage = rows;
    dg.vsbCurrenttopindex.value = top;
  }
};

TEST_F(screen, pagearithmetic) {
  struct c { int top, index, start, row; };
  for (auto [t, i, start, row] : std::vector<c>{{1, 30, 26, 5}, {1, 25, 1, 25}, {10, 30, 10, 21}, {10, 3, 1, -6}, {25, 24, 1, 0}, {25, 25, 25, 1}}) {
    lines(60, t);
    EXPECT_EQ(pagestartofindex(i), start) << t << " " << i;
    EXPECT_EQ(gridrowofindex(i), row) << t << " " << i;
  }
  lines(40, 26);
  EXPECT_EQ(indexofgridrow(15), 40);
  EXPECT_EQ(indexofgridrow(16), 41);
  EXPECT_EQ(indexofgridrow(17), 40);
  EXPECT_FALSE(samescreen(25, 26 + 25));
}

TEST_F(screen, activationattheends) {
  setupgrid();
  lines(40, 26);
  zactivaterowcol(16, 15);  // the empty row after the last line appends line 41
  EXPECT_EQ(dg.n(), 41);
  EXPECT_EQ(dg.currentgridrow, 16);
  EXPECT_EQ(dg.txtWhichline, "41 Lines");

  lines(40, 26);
  dg.currentgridrow = 1;
  zactivaterowcol(17, 15);  // beyond: the last line's row
  EXPECT_EQ(dg.zgrid.activerow(), 15);

  lines(40, 26);
  zactivaterowcol(0, 15);  // above the page: the previous page
  EXPECT_EQ(dg.vsbCurrenttopindex.value, 1);
  EXPECT_EQ(dg.currentgridrow, 1);

  lines(60, 26);
  zactivaterowcol(26, 15);
  EXPECT_EQ(dg.vsbCurrenttopindex.value, 51);
  EXPECT_EQ(dg.currentgridrow, 1);

  lines(51, 26);
  dg.lastlinescrollbyone = -1;
  zactivaterowcol(26, 15);
  EXPECT_EQ(dg.vsbCurrenttopindex.value, 27);
  EXPECT_EQ(dg.currentgridrow, 25);

  lines(10, 1);
  zactivateindex(0, 15);
  EXPECT_EQ(dg.zgrid.activerow(), 1);
  zactivateindex(15, 15);
  EXPECT_EQ(dg.zgrid.activerow(), 10);
}

// The page written again (after a callout or its redo) leaves the keys in the user's cell, the
// one the screen highlights, not on the page's last row.
TEST_F(screen, apageshownagainkeepsthecell) {
  setupgrid();
  lines(40, 1);
  zactivaterowcol(3, 16);
  showgridpageofindex(1);
  EXPECT_EQ(dg.zgrid.activerow(), 3);
  EXPECT_EQ(dg.zgrid.activecol(), 16);
}

TEST_F(screen, leavinglinerunsonceperrowchange) {
  setupgrid();
  lines(10, 1);
  // A call number left pending makes the leave-line check redo its callout, which uses it up:
  // the redone lines tell which lines were left.
  testsupport::kept<leavinghookset> leaving{leavinghooks};
  std::vector<int> redone;
  leavinghooks.leavinglineredocalloutmaybe = [&](int i) {
    redone.push_back(i);
    dg.pendingcallno = 0;
  };
  dg.pendingcallno = 5;
  zactivaterowcol(3, 15);
  EXPECT_EQ(redone, std::vector<int>{1});
  zactivaterowcol(3, 16);  // the same row: no leave-line processing
  EXPECT_EQ(redone, std::vector<int>{1});
  dg.pendingcallno = 5;  // pending again: the same row is processed
  zactivaterowcol(3, 16);
  EXPECT_EQ(redone, (std::vector<int>{1, 3}));
}

TEST_F(screen, insertanddelete) {
  lines(10, 1);
  dg.dwork.assign(4, store::barline{});
  for (int k = 1; k <= 3; ++k) dg.dwork[static_cast<std::size_t>(k)].qty = 100 + k;
  insertarraylines(4);
  ASSERT_EQ(dg.n(), 13);
  EXPECT_EQ(dg.linearray[7].qty, 4);
  EXPECT_EQ(dg.linearray[4].qty, 101);
  EXPECT_EQ(dg.linearray[13].line, 13);

  lines(10, 1);
  dg.linearray[6].noteonnextline = -1;
  deletearraylines(7, 7);
  EXPECT_EQ(dg.linearray[6].noteonnextline, 0);
  lines(10, 1);
  deletearraylines(5, 10);
  EXPECT_EQ(dg.n(), 5);
  EXPECT_EQ(dg.linearray[5].qty, 0);
  lines(10, 1);
  deletearraylines(1, 10);
  EXPECT_EQ(dg.n(), 1);
  EXPECT_EQ(dg.txtWhichline, "1 Line");
  int zero = 0;
  resetarraytotallines(zero);
  EXPECT_EQ(zero, 1);
}

TEST_F(screen, slottexts) {
  lines(45, 1);
  auto& l = dg.linearray[12];
  std::string t = "5";
  gridcelltexttobarline(12, t, 9);
  EXPECT_EQ(l.line, 12);
  t = "3X4";
  gridcelltexttobarline(12, t, 15);
  EXPECT_EQ(l.qty, 12);
  t = "-2";
  gridcelltexttobarline(12, t, 15);
  EXPECT_EQ(l.qty, 0);
  t = "Q";
  gridcelltexttobarline(12, t, 41);
  EXPECT_EQ(t, "");
  EXPECT_EQ(gridcelltextbycolumn(1, 9), "1  >");
  EXPECT_EQ(gridcelltextbycolumn(23, 9), "23 >");
  EXPECT_EQ(gridcelltextbycolumn(2, 9), "2");
  dg.linearray[3].code = "NONE";
  EXPECT_EQ(gridcelltextbycolumn(3, 11), "");
  EXPECT_EQ(dg.linearray[3].code, "    ");
  dg.linearray[4].times = 1;
  EXPECT_EQ(gridcelltextbycolumn(4, timescolfcn()), "");
  EXPECT_EQ(gridcelltextbycolumn(4, 13), "1");
  EXPECT_EQ(gridcelltextbycolumn(99, 15), "");

  settings::gs.cadproductmode = -1;
  settings::gs.isrelfieldmode = -1;
  t = "AB";
  gridcelltexttobarline(5, t, 1);
  EXPECT_NE(dg.linearray[5].relindex, 0);
  EXPECT_EQ(gridcelltextbycolumn(5, 1), "AB");
}

TEST_F(screen, columnsbymode) {
  struct mode { bool line600, line533, acc, rel; std::vector<int> shown; };
  const std::vector<mode> modes = {
      {false, false, false, false, {1, 2, 3, 5, 6, 7, 8, 9, 11, 15, 16, 18, 19, 20, 21, 23, 25, 36}},
      {true, false, false, false, {1, 2, 3, 5, 6, 9, 11, 12, 13, 15, 16, 18}},
      {false, true, true, false, {1, 2, 5, 6, 7, 8, 9, 15, 16, 38, 39, 40}},
  };
  for (const auto& m : modes) {
    settings::gs.parmsline600 = m.line600 ? -1 : 0;
    settings::gs.parmsline533 = m.line533 ? -1 : 0;
    dg.accessoriesmode = m.acc ? -1 : 0;
    setupgrid();
    for (int s : m.shown) EXPECT_FALSE(dg.zgrid.columnhidden(s)) << s;
    int visible = 0;
    for (int s = 1; s <= slotcount; ++s) visible += dg.zgrid.columnhidden(s) ? 0 : 1;
    EXPECT_EQ(visible, m.acc ? 12 : 28);
    EXPECT_TRUE(dg.zgrid.columnlocked(9));
    EXPECT_EQ(dg.zgrid.columnlocked(16), m.acc);
  }
  settings::gs.parmsline600 = 0;
  settings::gs.parmsline533 = 0;
  dg.accessoriesmode = 0;
  settings::gs.isrelfieldmode = -1;
  setupgrid();
  EXPECT_EQ(dg.zgrid.columnheader(1), "Rel");
  EXPECT_EQ(dg.zgrid.maxeditlength(1), 4);
  EXPECT_EQ(dg.zgrid.columnheader(25), "  A  ");
  EXPECT_EQ(dg.zgrid.columnheader(36), "  R  ");
  EXPECT_EQ(Leftmostcolpermode(), 11);
}

TEST_F(screen, popuplayout) {
  dg.screenwidth = 19200;
  dg.screenheight = 10800;
  dg.mainrowssetting = 50;
  cadfrmbarlstmakesmall();
  EXPECT_TRUE(dg.narrowscreenlayout);
  EXPECT_NEAR(dg.extragridheight, 7455 * 0.994 * 25 / 26 - 8, 1e-6);
  const double mainwidth = dg.form.width;
  lines(100, 1, 50);
  dg.popuprowssetting = 11 < 2 || 11 > 10 ? 5 : 11;
  dg.currentgridrow = 40;  // line 40 is current
  f12waspressed();
  EXPECT_EQ(dg.rowsperpage, 5);
  EXPECT_NEAR(dg.gridrect.height, 21 + 6 * 1440 * 4.94 / 25, 1e-6);
  EXPECT_NEAR(dg.form.height, dg.gridrect.height + 432, 1e-6);
  EXPECT_EQ(indexofgridrow(dg.currentgridrow), 40);
  f12waspressed();
  EXPECT_EQ(dg.form.width, mainwidth);
  EXPECT_EQ(indexofgridrow(dg.currentgridrow), 40);

  resetgridstate();
  dg.form.width = 19000;
  cadfrmbarlstmakesmall();
  EXPECT_FALSE(dg.narrowscreenlayout);
  EXPECT_EQ(dg.form.width, 19200);
}

TEST_F(screen, datetimetext) {
  EXPECT_EQ(datewithweekday("03/04/2025", false, 14 * 60 + 5), "03/04/25  2:05 PM");
  EXPECT_EQ(datewithweekday("03/04/2025", false, 12 * 60 + 5), "03/04/25 12:05 PM");
  EXPECT_EQ(datewithweekday("03/04/2025", true, 30), "03/04/25 00:30 AM (Tuesday)");
}

// --- release files ---

class releasefiles : public screen {
 protected:
  void SetUp() override {
    screen::SetUp();
    materials::resetmaterials();
    detailing::installprogramhooks();  // as the program installs them, once
    ASSERT_TRUE(formloadsub());
    store::jobrecord job;
    store::releaserecord rel;
    ASSERT_TRUE(testsupport::writejobwithrelease(job, rel, "1234", "1234-1", "PARKING DECK"));
    store::stg.curjob = job;
    store::stg.currelease = rel;
    std::vector<store::barline> l(31);
    for (int i = 1; i <= 30; ++i) {
      l[static_cast<std::size_t>(i)].qty = i;
      l[static_cast<std::size_t>(i)].szgr = core::padright("#5", 12);
      l[static_cast<std::size_t>(i)].mark = core::padright("M" + std::to_string(i), 8);
      l[static_cast<std::size_t>(i)].line = i;  // as the program saves a list
    }
    path = store::barlistfullpath("1234-1");
    ASSERT_TRUE(store::writebarlistfile(path, l).ok);
  }
  std::string path;
};

TEST_F(releasefiles, openssavesbyteidenticalandrotatesbackups) {
  ASSERT_TRUE(openrelease("1234", "1234-1"));
  EXPECT_EQ(dg.n(), 30);
  EXPECT_EQ(dg.zgrid.celltext(1, 20), "M1");
  EXPECT_EQ(currentbarlistpath(), path);
  std::string before, after;
  ASSERT_TRUE(platform::readall(path, before).ok);
  ASSERT_TRUE(savebarlst());
  ASSERT_TRUE(platform::readall(path, after).ok);
  EXPECT_EQ(before.size(), after.size());
  std::size_t diff = 0;
  while (diff < std::min(before.size(), after.size()) && before[diff] == after[diff]) ++diff;
  EXPECT_EQ(diff, before.size()) << "the unchanged list was written differently from this offset";
  dg.linearray[1].qty = 77;
  ASSERT_TRUE(savebarlst());
  ASSERT_TRUE(savebarlst());
  auto backups = releasebackups();
  ASSERT_EQ(backups.size(), 2u);
  std::string z, x;
  ASSERT_TRUE(platform::readall(backups[0].path, z).ok);
  ASSERT_TRUE(platform::readall(backups[1].path, x).ok);
  EXPECT_FALSE(z == before);  // the last save's copy
  EXPECT_TRUE(x == before);   // the one before
  EXPECT_EQ(backups[0].lines, 30);
  EXPECT_EQ(recentreleases().front(), "1234-1");
}

// A list cut short (a copy that stopped in its last line) is said when the release opens and
// kept aside; kept closed, nothing is written over it; opened on the user's word, its whole
// lines are the list.
TEST_F(releasefiles, alistcutshortissaidandopensonlyontheusersword) {
  std::string whole;
  ASSERT_TRUE(platform::readall(path, whole).ok);
  const std::string cut = whole.substr(0, whole.size() - 1);
  ASSERT_TRUE(platform::writeall(path, cut).ok);
  dialogs->expectmsgbox("The bar list file " + path + " is not a whole list: The file ends inside line 30",
                        platform::resno);
  EXPECT_FALSE(openrelease("1234", "1234-1"));
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  std::string now, kept;
  ASSERT_TRUE(platform::readall(path, now).ok);
  EXPECT_TRUE(now == cut);
  ASSERT_TRUE(platform::readall(path + ".CUT", kept).ok);
  EXPECT_TRUE(kept == cut);
  dialogs->expectmsgbox("29 lines can be read from it", platform::resyes);
  ASSERT_TRUE(openrelease("1234", "1234-1"));
  EXPECT_EQ(dg.n(), 29);
}

// The recent releases follow the opens, latest first; opening the release already at their
// head leaves the file as it is.
TEST_F(releasefiles, recentreleasesfollowtheopens) {
  std::vector<store::releaserecord> rels(3);
  rels[1] = store::stg.currelease;
  rels[2] = rels[1];
  rels[2].releasenumber = core::padright("1234-2", 12);
  ASSERT_TRUE(store::writereleasefile("1234", rels).ok);
  ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath("1234-2"), std::vector<store::barline>(2)).ok);
  ASSERT_TRUE(openrelease("1234", "1234-1"));
  ASSERT_TRUE(openrelease("1234", "1234-2"));
  ASSERT_TRUE(openrelease("1234", "1234-1"));
  EXPECT_EQ(recentreleases(), (std::vector<std::string>{"1234-1", "1234-2"}));
  const std::string recent = platform::hostpath(settings::gs.systemfolder + "lastrelz.TXT");
  struct stat first {}, again {};
  ASSERT_EQ(::stat(recent.c_str(), &first), 0);
  ASSERT_TRUE(openrelease("1234", "1234-1"));
  ASSERT_EQ(::stat(recent.c_str(), &again), 0);
  EXPECT_EQ(first.st_ino, again.st_ino);  // not written again
  EXPECT_EQ(recentreleases(), (std::vector<std::string>{"1234-1", "1234-2"}));
}

// An open release holds its list once: opened again, the list is read over the screen's own
// array, with no second array beside it.
TEST_F(releasefiles, anopenreleaseholdsitslistonce) {
  ASSERT_TRUE(openrelease("1234", "1234-1"));
  const store::barline* storage = dg.linearray.data();
  ASSERT_TRUE(openrelease("1234", "1234-1"));
  EXPECT_EQ(dg.n(), 30);
  EXPECT_EQ(dg.linearray.data(), storage);
  EXPECT_LE(dg.linearray.capacity(), 31u + 64u);
  ASSERT_TRUE(leavingreleasesub());
}

TEST_F(releasefiles, lockedjobnamesitsholderandunsafenumbersarerefused) {
  settings::gs.ismultiuser = -1;
  // Held by this copy, then taken over by another workstation: the same job opened again asks
  // for its lock like any other.
  ASSERT_TRUE(openrelease("1234", "1234-1"));
  ASSERT_TRUE(store::heldbythiscopy(store::joblockpath("1234")));
  drive.write(store::joblockpath("1234"), "ANNA on DESK7\r\n01/02/25 08:00\r\n");
  dialogs->expectmsgbox("Job File is Being Used by Someone Else - Please Try Later");
  EXPECT_FALSE(openrelease("1234", "1234-1"));
  EXPECT_NE(dialogs->transcripttext().find("ANNA on DESK7"), std::string::npos);
  dialogs->expectmsgbox("");
  EXPECT_FALSE(openrelease("..", "1234-1"));
  EXPECT_EQ(dg.curbarlistpath, store::barlistfullpath("1234-1"));  // the list open before stays
}

TEST_F(releasefiles, secondinstanceisrefused) {
  // Another program on this computer holds the run marker.
  releaseinstance();
  const std::string marker = platform::hostpath(settings::gs.systemfolder + "trilkcad.run");
  const int other = ::open(marker.c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  const std::string first = "ben on desk2 (process 4242)\r\n2026-12-29 08:00:00\r\n";
  ASSERT_EQ(::write(other, first.data(), first.size()), static_cast<ssize_t>(first.size()));
  dialogs->expectmsgbox("TrilkCAD Is Already Running\r\n\r\nIn use by ben on desk2 (process 4242) since 2026-12-29 08:00:00");
  EXPECT_FALSE(formloadsub());
  ::close(other);  // that program ended: the next start goes on, and names itself for the next
  EXPECT_TRUE(formloadsub());
  EXPECT_EQ(drive.read(settings::gs.systemfolder + "trilkcad.run").rfind(store::thiscopy() + "\r\n", 0), 0u);
}

TEST_F(releasefiles, selectionthroughthedialog) {
  dialogs->expectinput("Enter Release Number", "1234-1");
  ASSERT_TRUE(selectreleasesub());
  EXPECT_EQ(dg.n(), 30);
  dialogs->expectinput("1234-1", "");  // the recent release is offered; cancelled
  EXPECT_FALSE(selectreleasesub());
  EXPECT_TRUE(leavingreleasesub());
  EXPECT_TRUE(dg.curbarlistpath.empty());
}

}  // namespace
