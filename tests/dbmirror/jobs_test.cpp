// The Jobs table: a job to a row and back.
#include <gtest/gtest.h>

#include "data/settingsstate.h"
#include "listrows.h"
#include "store/dbmirror/jobs.h"
#include "store/dbmirror/rowfields.h"
#include "store/dbmirror/schema.h"
#include "support/tempdrive.h"

namespace {

using listrows::anyrow;
using listrows::pad;
using store::dbmirror::maprow;
using store::dbmirror::value;

// A job with every column filled, texts with inch marks, leading blanks and trailing NULs.
store::jobrecord samplejob() {
  store::jobrecord j;
  j.jobnumber = std::string("  J-17") + std::string(2, '\0');
  j.jobname = "Bridge \"A\" deck";
  j.szish = "I";
  j.lenim = "M";
  j.customer = "O'Brien Steel";
  j.contracttons = 2147483647;
  j.startdate = "01/02/26";
  j.biddate = "12/31/25";
  j.location1 = "Pier 3";
  j.location2 = std::string(30, ' ');
  j.citystzip = "Springfield";
  j.pojobno = "PO-9";
  j.phoneno = "555-0100";
  j.dot = "DOT";
  j.idno = "ID1";
  j.inspectedby = "Kay";
  j.contact = "Lee";
  j.fabrule = "rule";
  for (int i = 1; i <= 10; ++i) j.enotes[static_cast<std::size_t>(i)] = "#5 @ 12\" O.C. note " + std::to_string(i);
  j.customerjobno = "CJ-1";
  j.highestloadnumber = -32768;
  j.loadcolor = "RED";
  j.companyindex = 32767;
  j.jobcolor = "BLUE";
  j.muswitch = "Y";
  j.mtrrequired = "D";
  j.jobscrap = "2.5";
  j.roundtaglenroundcu = "R";
  j.jobcomparetothises = "CMP";
  for (int r = 1; r <= 20; ++r)
    for (int c = 1; c <= 4; ++c) j.lbstable[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = r * 100 + c;
  return j;
}

class jobrows : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
};

TEST_F(jobrows, RoundTripKeepsEveryColumnTrimmedAndPadded) {
  const store::jobrecord job = samplejob();
  anyrow out;
  core::flag failed = 7;
  store::dbmirror::EDBxrecjobfromjobline(out, job, 5, failed, core::flagtrue);
  EXPECT_EQ(failed, 0);
  // line, barest, jobactive, 41 job columns and the pounds table.
  EXPECT_EQ(out.columns.size(), 3u + 38u + 80u);
  EXPECT_EQ(*out.find("line"), value(std::int32_t{5}));
  EXPECT_EQ(*out.find("barest"), value(std::int32_t{2}));
  EXPECT_EQ(*out.find("jobactive"), value(std::int16_t{0}));
  EXPECT_EQ(*out.find("Jobnumber"), value(std::string("J-17")));
  EXPECT_EQ(*out.find("location2"), value(std::string()));  // blank: empty, never null

  store::jobrecord back;
  failed = 0;
  store::dbmirror::EDBxjoblinefromrecjob(out.asrow(), back, failed);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(back.jobnumber, pad("J-17", 8));
  EXPECT_EQ(back.jobname, pad("Bridge \"A\" deck", 25));
  EXPECT_EQ(back.customer, pad("O'Brien Steel", 25));
  EXPECT_EQ(back.contracttons, 2147483647);
  EXPECT_EQ(back.location2, pad("", 30));
  for (int i = 1; i <= 10; ++i)
    EXPECT_EQ(back.enotes[static_cast<std::size_t>(i)], pad("#5 @ 12\" O.C. note " + std::to_string(i), 30));
  EXPECT_EQ(back.highestloadnumber, -32768);
  EXPECT_EQ(back.companyindex, 32767);
  EXPECT_EQ(back.jobcomparetothises, pad("CMP", 8));
  EXPECT_EQ(back.lbstable, job.lbstable);
}

TEST_F(jobrows, PoundsTableOnlyWhereTheTableHasIt) {
  std::vector<std::string> lacking;
  for (int r = 1; r <= 20; ++r)
    for (int c = 1; c <= 4; ++c) lacking.push_back(store::dbmirror::totalscolumn(r, c));
  anyrow out(lacking);
  core::flag failed = 0;
  store::dbmirror::EDBxrecjobfromjobline(out, samplejob(), 1, failed, core::flagfalse);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(*out.find("barest"), value(std::int32_t{0}));
  store::jobrecord back;
  store::dbmirror::EDBxjoblinefromrecjob(out.asrow(), back, failed);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(back.lbstable, store::poundstable{});
}

TEST_F(jobrows, ReadingCleanedAndAsIsColumnsAndFailures) {
  maprow row;
  row.put("Jobnumber", std::string("  12345678901  "));  // cleaned: trimmed, then cut
  row.put("Jobname", std::string("  name\"  "));
  row.put("customerjobno", std::string("  cj  "));       // as is: kept, padded
  row.put("contracttons", std::string(" 42 "));          // a number held as text
  row.put("highestloadnumber", std::int32_t{40000});     // does not fit 16 bits
  row.put("companyindex", platform::db::null{});
  store::jobrecord job;
  job.companyindex = 9;
  job.highestloadnumber = 3;
  core::flag failed = 0;
  store::dbmirror::EDBxjoblinefromrecjob(row, job, failed);
  EXPECT_EQ(failed, core::flagtrue);  // missing columns, the overflow and the null
  EXPECT_EQ(job.jobnumber, "12345678");
  EXPECT_EQ(job.jobname, pad("name\"", 25));
  EXPECT_EQ(job.customerjobno, pad("  cj  ", 15));
  EXPECT_EQ(job.contracttons, 42);
  EXPECT_EQ(job.highestloadnumber, 3);
  EXPECT_EQ(job.companyindex, 9);
  EXPECT_EQ(job.location1, store::cleartext(30));  // its column is missing: kept
}

TEST_F(jobrows, AMissingColumnFailsTheRowAndTracesWhenDebugging) {
  settings::gs.isdebugedb = core::flagtrue;
  testsupport::scripteddialogs d;
  d->expectmsgbox("Error during EDBxrecjobfromjobline ", platform::resok);
  d->expectmsgbox("EDBxrecjobfromjobline completed for   J-17", platform::resok);
  anyrow out({"Jobname"});
  core::flag failed = 0;
  store::dbmirror::EDBxrecjobfromjobline(out, samplejob(), 1, failed, core::flagfalse);
  EXPECT_EQ(failed, core::flagtrue);
  EXPECT_EQ(out.find("Jobname"), nullptr);
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

}  // namespace
