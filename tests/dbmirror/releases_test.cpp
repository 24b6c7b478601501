// The Releases table: a release to a row and back.
#include <gtest/gtest.h>

#include "core/text.h"
#include "listrows.h"
#include "store/dbmirror/releases.h"
#include "support/tempdrive.h"

namespace {

using listrows::anyrow;
using listrows::pad;
using store::dbmirror::maprow;
using store::dbmirror::value;

// Checks that a release survives the trip to a Releases row and back, first on rows held in memory
// and then through the database. This sample fills the record with values that are easy to lose or
// swap, and both halves compare what comes back with it. Texts return padded to their field's
// width, numbers return unchanged, and the record's own job number isn't stored. The list tests
// save under a job number passed as an argument, and a save replaces the rows which that job had
// before.
store::releaserecord samplerelease() {
  store::releaserecord r;
  r.jobnumber = "J-17";
  // Two leading blanks, four characters and six NULs make the 12 bytes of the field. The column
  // gets "17-A" alone, and reading pads it to 12 again.
  r.releasenumber = std::string("  17-A") + std::string(6, '\0');
  r.materialusage = "Deck \"top\" mat";
  r.matcode = "EP";
  r.grade = "60";
  r.datetagged = "01/02/26";
  r.dwgno = "S-1";
  r.revision = "2";
  r.orderno = "O-1";
  r.dateordered = "01/03/26";
  r.datetodeliver = "02/01/26";
  r.datetofab = "01/20/26";
  r.fablocation = "Yard 2";
  r.fabinfo = "info";
  r.inputby = "KL";
  for (int i = 1; i <= 10; ++i) r.note[static_cast<std::size_t>(i)] = "12\" O.C. n" + std::to_string(i);
  // Each cell gets a number of its own, so a swapped row or column shows: row 3, column 2 holds
  // 32.
  for (int n = 1; n <= 20; ++n)
    for (int c = 1; c <= 4; ++c) r.lbstable[static_cast<std::size_t>(n)][static_cast<std::size_t>(c)] = n * 10 + c;
  // Row 20 carries the smallest and largest 32-bit numbers. The smallest is written as a
  // subtraction because 2147483648 doesn't fit an int, so negating it would not give an int
  // constant. Column 4 keeps 204, the value the loop gave it.
  r.lbstable[20] = {0, -2147483647 - 1, 2147483647, 0, 204};
  r.relcolor = "GREEN";
  r.shipperno = "SH-1";
  r.relsymbol = "A";
  r.shipperloadno = "L1";
  r.lasttagnumber = -1;
  r.reldescriptor = "DSC";
  r.relbiditem = "BID-1";
  r.lightbenttotallbs = 100;
  r.epoxytotallbs = 200;
  r.epoxytotallbsshipp = 300;
  return r;
}

class releaserows : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
};

TEST_F(releaserows, RoundTripWithNotesTotalsAndPoundsRows) {
  const store::releaserecord rel = samplerelease();
  anyrow out;
  // Starts at a value other than 0, so the check below proves that the call itself clears the
  // flag.
  core::flag failed = 7;
  store::dbmirror::EDBxrecreleasefromrelline(out, rel, "J-17", 3, failed);
  EXPECT_EQ(failed, 0);
  // The line number comes from the argument 3; the record isn't asked for it.
  EXPECT_EQ(*out.find("line"), value(std::int32_t{3}));
  EXPECT_EQ(*out.find("jobnumber"), value(std::string("J-17")));
  EXPECT_EQ(*out.find("Releasenumber"), value(std::string("17-A")));
  EXPECT_EQ(*out.find("note1"), value(std::string("12\" O.C. n1")));
  // The column name is "totals", the row and the column run together: totals201 is row 20, column
  // 1, and totals204 is row 20, column 4.
  EXPECT_EQ(*out.find("totals201"), value(std::int32_t{-2147483647 - 1}));
  EXPECT_EQ(*out.find("totals204"), value(std::int32_t{204}));

  store::releaserecord back;
  store::dbmirror::EDBxrellinefromrecrelease(out.asrow(), back);
  EXPECT_EQ(back.releasenumber, pad("17-A", 12));
  EXPECT_EQ(back.materialusage, pad("Deck \"top\" mat", 30));
  EXPECT_EQ(back.inputby, pad("KL", 3));
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(back.note[static_cast<std::size_t>(i)], pad("12\" O.C. n" + std::to_string(i), 15));
  EXPECT_EQ(back.lbstable, rel.lbstable);
  EXPECT_EQ(back.lasttagnumber, -1);
  EXPECT_EQ(back.epoxytotallbsshipp, 300);
  EXPECT_EQ(back.relbiditem, pad("BID-1", 10));
  EXPECT_EQ(back.jobnumber, store::cleartext(8));  // the record's own job number is not stored
}

// A table of older make spells the notes "notes1".."notes10": they are written and read there.
TEST_F(releaserows, NotesOfATableWithTheOtherSpelling) {
  // The row is told to lack note1 to note10, which leaves the writer only the other spelling.
  std::vector<std::string> lacking;
  for (int i = 1; i <= 10; ++i) lacking.push_back("note" + std::to_string(i));
  anyrow out(lacking);
  core::flag failed = 0;
  store::dbmirror::EDBxrecreleasefromrelline(out, samplerelease(), "J", 1, failed);
  EXPECT_EQ(failed, 0);
  ASSERT_NE(out.find("notes10"), nullptr);
  store::releaserecord back;
  store::dbmirror::EDBxrellinefromrecrelease(out.asrow(), back);
  // The tenth note also covers the suffix of two digits.
  EXPECT_EQ(back.note[10], pad("12\" O.C. n10", 15));
}

TEST_F(releaserows, ALongMaterialUsageIsCutAndAsIsColumnsKeepTheirBlanks) {
  maprow row;
  // 40 characters for a field of 30: the last 10 are dropped on reading.
  row.put("Materialusage", std::string(40, 'M'));
  // The leading blank must stay: " RED" comes back as those 4 characters padded to 8, unlike the
  // release number, which is trimmed.
  row.put("relcolor", std::string(" RED"));
  // A null column leaves the field as the caller had it, so "GR40" stays and isn't even padded.
  row.put("grade", platform::db::null{});
  store::releaserecord r;
  r.grade = "GR40";
  store::dbmirror::EDBxrellinefromrecrelease(row, r);
  EXPECT_EQ(r.materialusage, std::string(30, 'M'));
  EXPECT_EQ(r.relcolor, pad(" RED", 8));
  EXPECT_EQ(r.grade, "GR40");
}

TEST_F(releaserows, JobKeyIsThePlainUpperCasedNumber) {
  std::string key, why;
  EXPECT_TRUE(store::dbmirror::releasesjobkey(" ab12 ", key, why));
  EXPECT_EQ(key, "AB12");
  for (const char* hostile : {"..\\100", "C:\\OLD\\100", "X:100", "a/100", "..", "", "  ", "1*"}) {
    // Set anew on every turn, so the check after the call shows that a refusal never writes the
    // key and gives its reason in the other string only.
    key = "unchanged";
    EXPECT_FALSE(store::dbmirror::releasesjobkey(hostile, key, why)) << hostile;
    EXPECT_EQ(key, "unchanged");
    EXPECT_FALSE(why.empty());
  }
}

}  // namespace

// --- the table on every engine ---

#include "dbmirror/mirrorfixture.h"

namespace {

using store::dbmirror::EDBfgetahrellst;
using store::dbmirror::EDBfputahrellst;

// A release with just a number and, if wanted, the first pounds figure of row 20. With an empty
// number it stands for a blank entry in a list.
store::releaserecord release(const std::string& number, std::int32_t total = 0) {
  store::releaserecord r;
  r.releasenumber = number;
  r.lbstable[20][1] = total;
  return r;
}

class releasestable : public testsupport::mirrortest {};

TEST_P(releasestable, ReleaseListRoundTripUnderTheUpperCasedJobNumber) {
  // Slot 0 is unused and entry 2 has no number, so only entries 1 and 3 become rows. On reading
  // the gap closes: "ab-2" moves from index 3 to index 2. The sample's own job number is J-17, yet
  // its row is found under AB12, because the argument decides.
  const std::vector<store::releaserecord> rels = {store::releaserecord{}, samplerelease(), release(""),
                                                  release("ab-2", 5)};
  EDBfputahrellst("ab12", rels);
  EXPECT_EQ(countrows("SELECT * FROM Releases WHERE jobnumber='AB12'"), 2);
  for (const char* asked : {"ab12", "AB12", " Ab12 "}) {
    std::vector<store::releaserecord> back;
    EDBfgetahrellst(asked, back);
    ASSERT_EQ(back.size(), 3u) << asked;
    EXPECT_EQ(back[1].releasenumber, pad("17-A", 12));
    EXPECT_EQ(back[1].note[1], pad("12\" O.C. n1", 15));
    EXPECT_EQ(back[1].lbstable, samplerelease().lbstable);
    EXPECT_EQ(back[1].lasttagnumber, -1);
    EXPECT_EQ(back[2].releasenumber, pad("ab-2", 12));
    EXPECT_EQ(back[2].lbstable[20][1], 5);
  }
}

TEST_P(releasestable, AJobWithoutRowsGivesOneEmptyRelease) {
  // Filled beforehand to show that the old entries are dropped and not added to: three slots go
  // in, and slot 0 with one blank release comes out.
  std::vector<store::releaserecord> back = {store::releaserecord{}, release("X"), release("Y")};
  EDBfgetahrellst("NONE", back);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_TRUE(core::isblanktext(back[1].releasenumber));
}

TEST_P(releasestable, RowsInsertedScrambledComeBackInLineOrder) {
  // Inserted as 3, 1, 2, so insertion order would give the wrong list. Each release is named after
  // its line, which makes index i expect "R" followed by i.
  for (int line : {3, 1, 2})
    sql("INSERT INTO Releases (line, jobnumber, Releasenumber, lasttagnumber) VALUES (?, 'J9', ?, ?)",
        {std::int32_t{line}, "R" + std::to_string(line), std::int16_t(line)});
  std::vector<store::releaserecord> back;
  EDBfgetahrellst("J9", back);
  ASSERT_EQ(back.size(), 4u);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(back[static_cast<std::size_t>(i)].releasenumber, pad("R" + std::to_string(i), 12));
}

TEST_P(releasestable, HostileJobNumbersMatchOnlyTheirOwnRows) {
  // Used as a pattern, "A_B" would also match "AXB", and "12%" would match "12". The quote and the
  // semicolon would break a statement that had the key pasted into it.
  const std::vector<std::string> keys = {"O'BRIEN", "12%", "1-1; DROP", "A_B", "AXB", "12"};
  for (std::size_t i = 0; i < keys.size(); ++i)
    EDBfputahrellst(keys[i], {store::releaserecord{}, release("R" + std::to_string(i))});
  for (std::size_t i = 0; i < keys.size(); ++i) {
    std::vector<store::releaserecord> back;
    EDBfgetahrellst(keys[i], back);
    ASSERT_EQ(back.size(), 2u) << keys[i];
    EXPECT_EQ(back[1].releasenumber, pad("R" + std::to_string(i), 12)) << keys[i];
  }
  // Saving a list with nothing but slot 0 removes the job's rows. Of the six rows only that of A_B
  // goes, and AXB keeps its own, which leaves five.
  EDBfputahrellst("A_B", {store::releaserecord{}});
  EXPECT_EQ(countrows("SELECT * FROM Releases"), 5);
}

// A job number with a folder or drive part is refused before any statement: it can neither
// replace nor read job 100's releases.
TEST_P(releasestable, AJobNumberWithAFolderPartIsRefused) {
  EDBfputahrellst("100", {store::releaserecord{}, release("100-1"), release("100-2")});
  for (const char* hostile : {"..\\100", "C:\\OLD\\100", "X:100"}) {
    dialogs->expectmsgbox("Nothing was read from or written to the database", platform::resok);
    // An empty list is the telling case: were the number cut down to "100", this save would delete
    // that job's two rows.
    EDBfputahrellst(hostile, {store::releaserecord{}});
    dialogs->expectmsgbox("Nothing was read from or written to the database", platform::resok);
    // The entry "X" must not outlive the refusal: the caller gets one blank release, the same
    // answer as for a job without rows.
    std::vector<store::releaserecord> back = {store::releaserecord{}, release("X")};
    EDBfgetahrellst(hostile, back);
    ASSERT_EQ(back.size(), 2u) << hostile;
    EXPECT_TRUE(core::isblanktext(back[1].releasenumber)) << hostile;
  }
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(countrows("SELECT * FROM Releases WHERE jobnumber='100'"), 2);
  EXPECT_EQ(countrows("SELECT * FROM Releases"), 2);
}

TEST_P(releasestable, AFailedRowAnsweredNoKeepsTheJobsReleases) {
  EDBfputahrellst("J1", {store::releaserecord{}, release("OLD")});
  // The index makes the second "N1" of the next save fail after the first has gone in.
  sql("CREATE UNIQUE INDEX releases_test_number ON Releases (Releasenumber)");
  dialogs->expectmsgbox("Error during EDBfputahrellst. Continue anyway? ", platform::resno);
  EDBfputahrellst("J1", {store::releaserecord{}, release("N1"), release("N1")});
  std::vector<store::releaserecord> back;
  EDBfgetahrellst("J1", back);
  // After No the whole save is undone, both the removal of "OLD" and the first "N1".
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].releasenumber, pad("OLD", 12));
}

TRILK_MIRROR_BACKENDS(releasestable);

}  // namespace
