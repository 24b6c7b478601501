/*
 * Checks two steps on bar lists from outside: merging an arrived list into the jobs file and its
 * job's release file, and turning a .DET detailing list into the .DAT production list. Each test
 * writes its input files to a temporary drive, runs one step and reads the files back. The header
 * of a written list comes from the current job and release in store::stg, so those are set before
 * the write. Record and line vectors start at index 1, and text read back is compared by its first
 * characters only.
 */
#include "store/incoming.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "data/settingsstate.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "data/storestate.h"
#include "support/tempdrive.h"

namespace {

using settings::gs;
using store::barline;
using store::releaserecord;

const std::string data = "C:\\TRILK97\\DATA\\";

class incoming : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetglobals();
    // Waits asked for by the data file code return at once, so a retry costs the tests no time.
    store::datafilehooks.waitseconds = [](double) {};
    std::vector<store::jobrecord> jobs(2);
    jobs[1].jobnumber = "1";
    ASSERT_TRUE(store::writejobfile(jobs).ok);
  }
  void TearDown() override {
    testsupport::resetglobals();
  }
  // An incoming list as the outside detailer wrote it.
  void arrive(const std::string& file, const std::string& headerjob, const std::string& usage = "SLAB") {
    // writebarlistfile gets no header argument; it takes the header from this shared state. The
    // release number is left blank, so a release number found after a merge has to come from the
    // file name. The reset after the write clears the state again, which forces the merge to read
    // the header from the file.
    store::stg.curjob.jobnumber = headerjob;
    store::stg.curjob.jobname = "FROM DETAILER";
    store::stg.currelease.releasenumber = "";
    store::stg.currelease.materialusage = usage;
    std::vector<barline> lines(2);
    lines[1].mark = "A1";
    ASSERT_TRUE(store::writebarlistfile(data + "BARLISTS\\" + file, lines).ok);
    store::resetstore();
  }
  std::vector<store::jobrecord> jobsinfile() {
    std::vector<store::jobrecord> jobs(2);
    store::readjobfile(jobs);
    return jobs;
  }
  testsupport::tempdrive drive;
};

TEST_F(incoming, NewJobAndReleaseAreAdded) {
  arrive("1234-01.DAT", "1234");
  std::string name = "1234-01.dat";
  bool jobadded = false, reladded = false;
  // The name is both input and output: it goes in as 1234-01.dat and comes back without its
  // extension. The new job lands at index 2, behind the unused entry 0 and the job the fixture
  // wrote.
  ASSERT_TRUE(store::mergeincomingbarlist(name, true, jobadded, reladded, data + "BARLISTS\\1234-01.DAT", false).ok);
  EXPECT_EQ(name, "1234-01");
  EXPECT_TRUE(jobadded);
  EXPECT_TRUE(reladded);
  auto jobs = jobsinfile();
  ASSERT_EQ(jobs.size(), 3u);
  EXPECT_EQ(jobs[2].jobnumber.substr(0, 4), "1234");
  EXPECT_EQ(jobs[2].jobname.substr(0, 13), "FROM DETAILER");
  EXPECT_EQ(jobs[2].companyindex, 0);
  std::vector<releaserecord> rels(2);
  EXPECT_TRUE(store::readreleasefile("1234", rels));
  EXPECT_EQ(rels.back().releasenumber.substr(0, 7), "1234-01");
}

TEST_F(incoming, JobNumberFromTheHeaderWhenTheNameHoldsTwoDashes) {
  arrive("1234-A-01.DET", "1234-A");
  std::string name = "1234-A-01.DET";
  bool jobadded = false, reladded = false;
  // Cutting the name at its first dash would give job 1234 and a file 1234.REL. The header says
  // 1234-A, and that is the release file expected. The path of the arrived copy is empty here, so
  // the list is found by name alone.
  ASSERT_TRUE(store::mergeincomingbarlist(name, true, jobadded, reladded, "", false).ok);
  EXPECT_TRUE(platform::fileexists(data + "REL\\1234-A.REL"));
}

// A detailing list arriving in barlisting mode: the name resolves to a .DAT that is not there,
// so the header comes from the copy the jobs screen names, never from the job that was current.
TEST_F(incoming, HeaderReadFromTheArrivedCopy) {
  arrive("1234-01.DET", "1234");
  // This has to follow arrive, whose reset would wipe it. A merge that fell back on the job in
  // memory would add OTHER to the jobs file, and the checks on the last job record would show it.
  store::stg.curjob.jobnumber = "OTHER";
  store::stg.curjob.jobname = "SOME OTHER JOB";
  std::string name = "1234-01.DET";
  bool jobadded = false, reladded = false;
  ASSERT_TRUE(
      store::mergeincomingbarlist(name, true, jobadded, reladded, data + "BARLISTS\\1234-01.DET", false).ok);
  ASSERT_TRUE(jobadded);
  auto jobs = jobsinfile();
  EXPECT_EQ(jobs.back().jobnumber.substr(0, 4), "1234");
  EXPECT_EQ(jobs.back().jobname.substr(0, 13), "FROM DETAILER");
  std::vector<releaserecord> rels(2);
  ASSERT_TRUE(store::readreleasefile("1234", rels).ok);
  EXPECT_EQ(rels.back().materialusage.substr(0, 4), "SLAB");
}

TEST_F(incoming, NameWithoutReleasePartChangesNothing) {
  arrive("X.DAT", "X");
  const std::string before = drive.read(data + "JOBMAS.TXT");
  // The file is dated back because a write would stamp it with the present time; a year still
  // reading 2021 shows that it was left alone. The merge reports success even though the name has
  // nothing after its dash.
  ASSERT_TRUE(platform::setfilemodified(data + "JOBMAS.TXT", {2021, 1, 1, 0, 0, 0}).ok);
  std::string name = "X-";
  bool jobadded = false, reladded = false;
  ASSERT_TRUE(store::mergeincomingbarlist(name, true, jobadded, reladded, "", false).ok);
  EXPECT_FALSE(jobadded);
  EXPECT_EQ(platform::filemodified(data + "JOBMAS.TXT")->year, 2021) << "the jobs file is not written";
}

// The outside detailer's header (asked for by REBUILDDATABASE) names a job that would reach
// outside the data folder; nothing may be written under that name.
TEST_F(incoming, HostileJobNumberIsRefused) {
  // The 40 blanks fill the prompt columns, so the keyword starts in column 41, where the value
  // begins. With it set, the merge takes the job number from the header instead of from the name.
  gs.parmslines[3] = std::string(40, ' ') + "REBUILDDATABASE";
  arrive("1234-01.DAT", "..\\..\\S");
  const std::string before = drive.read(data + "JOBMAS.TXT");
  testsupport::scripteddialogs d;
  d->expectmsgbox("cannot be used as a file name").expectmsgbox("cannot be used as a file name");
  std::string name = "1234-01";
  bool jobadded = false, reladded = false;
  EXPECT_FALSE(store::mergeincomingbarlist(name, true, jobadded, reladded, "", false).ok);
  EXPECT_FALSE(jobadded);
  EXPECT_EQ(drive.read(data + "JOBMAS.TXT"), before);
  // Appended to the REL folder, the header's job number climbs from REL to DATA and from there to
  // TRILK97, so the file would have been C:\TRILK97\S.REL.
  EXPECT_FALSE(platform::fileexists("C:\\TRILK97\\S.REL"));

  std::string hostilename = "..\\..\\SYSTEM\\PARMS-01";
  EXPECT_FALSE(store::mergeincomingbarlist(hostilename, true, jobadded, reladded, "", false).ok);
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

TEST_F(incoming, KnownReleaseRefreshedButKeepsItsShopFields) {
  std::vector<store::jobrecord> jobs(3);
  jobs[1].jobnumber = "1";
  jobs[2].jobnumber = "1234";
  ASSERT_TRUE(store::writejobfile(jobs).ok);
  std::vector<releaserecord> rels(2);
  rels[1].releasenumber = "1234-01";
  rels[1].materialusage = "OLD";
  rels[1].datetagged = "01/02/20";
  rels[1].revision = "R2";
  rels[1].orderno = "PO7";
  rels[1].datetodeliver = "03/04/20";
  rels[1].fablocation = "YARD";
  rels[1].fabinfo = "BAY 3";
  ASSERT_TRUE(store::writereleasefile("1234", rels).ok);
  arrive("1234-01.DAT", "1234", "NEW USAGE");
  std::string name = "1234-01";
  // Both flags start as true, so the checks below show that the merge clears them itself when the
  // job and release are already known.
  bool jobadded = true, reladded = true;
  ASSERT_TRUE(store::mergeincomingbarlist(name, true, jobadded, reladded, "", false).ok);
  EXPECT_FALSE(jobadded);
  EXPECT_FALSE(reladded);
  std::vector<releaserecord> back(2);
  EXPECT_TRUE(store::readreleasefile("1234", back));
  // Still one release behind the unused entry 0: the record was updated in place, not added a
  // second time. Of the fields checked, only the usage comes from the arrived header.
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].materialusage.substr(0, 9), "NEW USAGE");
  EXPECT_EQ(back[1].datetagged.substr(0, 8), "01/02/20");
  EXPECT_EQ(back[1].revision.substr(0, 2), "R2");
  EXPECT_EQ(back[1].orderno.substr(0, 3), "PO7");
  EXPECT_EQ(back[1].datetodeliver.substr(0, 8), "03/04/20");
  EXPECT_EQ(back[1].fablocation.substr(0, 4), "YARD");
  EXPECT_EQ(back[1].fabinfo.substr(0, 5), "BAY 3");
}

// REBUILDDATABASE is a keyword of line 3's value; the same word in the prompt columns does not
// switch the job number to the header's.
TEST_F(incoming, RebuildKeywordIsReadFromTheValue) {
  struct c {
    std::string line3;
    const char* job;
  } cases[] = {{std::string(40, ' ') + "REBUILDDATABASE", "9999"},
               {"REBUILDDATABASE" + std::string(25, ' ') + "X", "1234"}};
  // The name says job 1234 and the header says 9999, so the release file that appears tells which
  // one was used. In the second case the keyword's 15 letters and 25 blanks fill the 40 prompt
  // columns, which leaves only X as the value.
  for (const c& k : cases) {
    gs.parmslines[3] = k.line3;
    arrive("1234-01.DAT", "9999");
    std::string name = "1234-01";
    bool jobadded = false, reladded = false;
    ASSERT_TRUE(store::mergeincomingbarlist(name, true, jobadded, reladded, "", false).ok);
    EXPECT_TRUE(platform::fileexists(data + "REL\\" + k.job + ".REL")) << k.job;
    EXPECT_TRUE(platform::deletefile(data + "REL\\" + k.job + ".REL"));
  }
}

class fromdetailing : public incoming {
 protected:
  // Unlike arrive, this leaves store::stg as it is after the write, so the current job is still
  // 1234 when the production list is made.
  void writedetailing(const std::vector<barline>& lines) {
    store::stg.curjob.jobnumber = "1234";
    ASSERT_TRUE(store::writebarlistfile(data + "BARLISTS\\1234-01.DET", lines).ok);
  }
  std::vector<barline> production() {
    std::vector<barline> out(2);
    EXPECT_TRUE(store::readbarlistlines(data + "BARLISTS\\1234-01.DAT", out));
    return out;
  }
};

TEST_F(fromdetailing, WeightLinesKeptWithTheirQuantitiesMultipliedOut) {
  std::vector<barline> lines(7);
  for (std::size_t i = 1; i <= 6; ++i) {
    lines[i].szgr = "#5";
    lines[i].qty = 1;
    lines[i].mark = "M" + std::to_string(i);
  }
  // The factors multiply out to 3 * 2 * 2 * 1.5 = 18 pieces. The output line then carries req and
  // times of 1 and estmult of 0, so the same factors are not counted again on top of the 18.
  lines[1].qty = 3;
  lines[1].times = 2;
  lines[1].req = 2;
  lines[1].estmult = 1.5f;
  lines[2].szgr = "";  // no size: no weight
  lines[5].noteonnextline = -1;
  lines[6].szgr = "";
  lines[6].comment = "SEE NOTE";
  writedetailing(lines);
  ASSERT_TRUE(store::createbarlistfromdetailing("1234-01.DET").ok);
  auto out = production();
  ASSERT_EQ(out.size(), 5u);  // lines 1, 3, 4, 5
  EXPECT_EQ(out[1].qty, 18);
  EXPECT_EQ(out[1].req, 1);
  EXPECT_EQ(out[1].times, 1);
  EXPECT_EQ(out[1].estmult, 0.0f);
  EXPECT_EQ(out[4].mark.substr(0, 2), "M5");
  EXPECT_EQ(out[4].comment.substr(0, 8), "SEE NOTE");
  EXPECT_TRUE(platform::fileexists(data + "BARLISTS\\1234-01.DET")) << "the detailing list stays";
}

TEST_F(fromdetailing, NameWithoutExtensionNeverOverwritesTheDetailingList) {
  // In detailing mode a name without an extension could resolve to the .DET file, which would make
  // the source its own target. Comparing its bytes before and after shows that the output went to
  // the .DAT. The untouched factors of the line leave its quantity at 2.
  gs.isdetailingmode = -1;
  std::vector<barline> lines(2);
  lines[1].szgr = "#4";
  lines[1].qty = 2;
  writedetailing(lines);
  const std::string det = drive.read(data + "BARLISTS\\1234-01.DET");
  ASSERT_TRUE(store::createbarlistfromdetailing("1234-01").ok);
  EXPECT_EQ(drive.read(data + "BARLISTS\\1234-01.DET"), det);
  EXPECT_EQ(production()[1].qty, 2);
}

TEST_F(fromdetailing, BlockedSuffixAndViewOnlyWriteNothing) {
  std::vector<barline> lines(2);
  lines[1].szgr = "#4";
  lines[1].qty = 2;
  store::stg.curjob.jobnumber = "1234";
  ASSERT_TRUE(store::writebarlistfile(data + "BARLISTS\\1234-01R.DET", lines).ok);
  gs.barlistblocksuffix = "R";
  testsupport::scripteddialogs d;
  d->expectmsgbox("Barlist Creation NOT Allowed for any Release with the above suffix.", platform::rescancel);
  EXPECT_FALSE(store::createbarlistfromdetailing("1234-01R").ok);
  EXPECT_FALSE(platform::fileexists(data + "BARLISTS\\1234-01R.DAT"));
  EXPECT_TRUE(d->done()) << d->transcripttext();

  writedetailing(lines);
  // The suffix R is still blocked here, but this name does not end in it, so the list is made.
  // View-only differs from a blocked suffix: the call below reports success and just writes
  // nothing.
  ASSERT_TRUE(store::createbarlistfromdetailing("1234-01").ok);
  const std::string dat = drive.read(data + "BARLISTS\\1234-01.DAT");
  gs.isviewonly = -1;
  EXPECT_TRUE(store::createbarlistfromdetailing("1234-01").ok);
  EXPECT_EQ(drive.read(data + "BARLISTS\\1234-01.DAT"), dat) << "view-only keeps the production list";
}

TEST_F(fromdetailing, ShippingInfo) {
  std::vector<barline> lines(3);
  lines[1].szgr = "#4";
  writedetailing(lines);
  EXPECT_FALSE(store::barlisthasshippinginfo(data + "BARLISTS\\1234-01.DET"));
  lines[2].k9 = 4;
  lines[2].rccode = "R";
  lines[2].rcshoplen = 100;
  writedetailing(lines);
  EXPECT_TRUE(store::barlisthasshippinginfo(data + "BARLISTS\\1234-01.DET"));
  EXPECT_FALSE(store::barlisthasshippinginfo("NOSUCH"));
}

// A missing detailing list makes no production list: the one already there (perhaps tagged)
// stays as it was.
TEST_F(fromdetailing, MissingDetailingListKeepsTheProductionList) {
  std::vector<barline> lines(3);
  lines[1].szgr = "#4";
  lines[1].fab = "T";
  lines[2].szgr = "#5";
  store::stg.curjob.jobnumber = "1234";
  ASSERT_TRUE(store::writebarlistfile(data + "BARLISTS\\1234-01.DAT", lines).ok);
  const std::string dat = drive.read(data + "BARLISTS\\1234-01.DAT");
  EXPECT_FALSE(store::createbarlistfromdetailing("1234-01").ok);
  EXPECT_EQ(drive.read(data + "BARLISTS\\1234-01.DAT"), dat);
}

// Pieces times pieces that do not fit a line's count are refused with the line; the old
// production list stays.
TEST_F(fromdetailing, CountBeyondALineIsRefusedWithItsLine) {
  std::vector<barline> lines(3);
  lines[1].szgr = "#4";
  lines[1].qty = 2;
  lines[2].szgr = "#5";
  lines[2].qty = 50000;
  lines[2].times = 50000;
  writedetailing(lines);
  const std::string before = drive.read(data + "BARLISTS\\1234-01.DAT");
  platform::fileresult r = store::createbarlistfromdetailing("1234-01");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("Line 2 of the detailing list"), std::string::npos) << r.error;
  EXPECT_EQ(drive.read(data + "BARLISTS\\1234-01.DAT"), before);
}

}  // namespace
