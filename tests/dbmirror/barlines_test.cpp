// The Barlines table: a bar line to a row and back.
#include <gtest/gtest.h>

#include "data/settingsstate.h"
#include "listrows.h"
#include "store/dbmirror/barlines.h"
#include "store/dbmirror/listframe.h"
#include "support/tempdrive.h"

namespace {

using listrows::anyrow;
using listrows::pad;
using store::dbmirror::maprow;
using store::dbmirror::value;

// A bent bar with every field at an edge of its range.
store::barline edgeline() {
  store::barline l;
  l.fab = "T";
  l.lab = "L1";
  l.ep = "EP";
  l.adde = "C1";
  l.structure = "Wall \"W1\"";
  // Written as a subtraction because 2147483648 alone does not fit an int; this is the smallest
  // 32-bit value.
  l.req = -2147483647 - 1;
  l.line = 7;
  l.code = "LINE";
  l.plusminus = "-";
  l.times = 2147483647;
  l.qty = 12;
  l.szgr = "#5\"60";
  l.taglen = -1;
  l.cutlen = 2147483647;
  l.mark = "5A1";
  l.typ = "T3";
  l.comment = "#5 @ 12\" O.C.";
  // Runs from -5000 to 7000. Element 0 is given a value on purpose, so that the round trip can
  // show it is not stored.
  for (int i = 0; i <= 12; ++i) l.dim[static_cast<std::size_t>(i)] = i * 1000 - 5000;
  l.markexists = "Y";
  l.varygroup = 3;
  l.k9 = -9;
  l.rccode = "R";
  l.rcshoplen = 480;
  l.lineweightlbs = 99999;
  // Runs from -25 to 24, so negative values, zero and positive values all pass through the
  // columns.
  for (int i = 0; i <= 49; ++i) l.dfinputs[static_cast<std::size_t>(i)] = i - 25;
  l.noteonnextline = -1;
  l.taglenentered = -1;
  l.cutlenentered = 0;
  l.callno = 32767;
  l.functiongroup = -32768;
  l.calloutondrawing = 1;
  l.relindex = 42;
  l.acclbs = 5;
  l.accunits = "EA";
  l.accdesc = "chairs";
  l.cadentityhandle = "1F2E";
  l.cadautolabelfcnco = "A";
  // 1.25 is exact in binary, so it can be compared for equality after the round trip.
  l.estmult = 1.25f;
  l.detlabel = "D1";
  // Fills the whole 50-character width, so no padding is added when it is read back.
  l.commentexpanded = std::string(50, 'x');
  return l;
}

class barlinerows : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
};

TEST_F(barlinerows, HundredAndOneColumnsAndTheirRoundTrip) {
  const store::barline line = edgeline();
  // Naming relindex here leaves that column out of the row: the value comes back as 0 below, while
  // the plain row of the next test returns 42.
  anyrow out({"relindex"});
  // Starts at a value that means neither result, so the 0 checked afterwards must have been set by
  // the call.
  core::flag failed = 7;
  store::dbmirror::EDBxrecbarlinefrombarline(out, line, "17-A", failed, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(out.columns.size(), 101u);
  // The last argument of the call, 1, ends up in this column. The expected values spell out their
  // types because a 32-bit and a 16-bit number are different values here.
  EXPECT_EQ(*out.find("bardetest"), value(std::int32_t{1}));
  EXPECT_EQ(*out.find("backupnumber"), value(std::int16_t{0}));
  EXPECT_EQ(*out.find("releasenumber"), value(std::string("17-A")));
  // The columns of both arrays are numbered from 1; element 0 has none.
  EXPECT_EQ(out.find("dim0"), nullptr);
  EXPECT_EQ(out.find("dfinputs0"), nullptr);
  EXPECT_EQ(*out.find("estmult"), value(1.25f));

  store::barline back;
  store::dbmirror::EDBxbarlinefromrecbarline(out.asrow(), back);
  store::barline expected = line;
  // What has no column keeps the cleared value of the fresh line it is read into.
  expected.dim[0] = 0;
  expected.dfinputs[0] = 0;
  expected.relindex = 0;
  // Texts come back blank-padded to their width.
  expected.fab = pad("T", 2);
  expected.adde = pad("C1", 3);
  expected.structure = pad("Wall \"W1\"", 15);
  expected.szgr = pad("#5\"60", 12);
  expected.mark = pad("5A1", 8);
  expected.typ = pad("T3", 3);
  expected.comment = pad("#5 @ 12\" O.C.", 30);
  expected.accunits = pad("EA", 5);
  expected.accdesc = pad("chairs", 30);
  expected.cadentityhandle = pad("1F2E", 8);
  expected.detlabel = pad("D1", 4);
  // The packed form compares the whole record at once; the checks after it look at a text and the
  // two arrays on their own, so a failure there points to the field.
  EXPECT_EQ(store::packbarline(back), store::packbarline(expected));
  EXPECT_EQ(back.comment, expected.comment);
  EXPECT_EQ(back.dim, expected.dim);
  EXPECT_EQ(back.dfinputs, expected.dfinputs);
}

TEST_F(barlinerows, RelNumberWhereTheTableHasIt) {
  const store::barline line = edgeline();
  anyrow out;
  core::flag failed = 0;
  store::dbmirror::EDBxrecbarlinefrombarline(out, line, "17-A", failed, 0);
  EXPECT_EQ(failed, 0);
  store::barline back;
  store::dbmirror::EDBxbarlinefromrecbarline(out.asrow(), back);
  EXPECT_EQ(back.relindex, 42);
}

TEST_F(barlinerows, TextsAreTrimmedOnWritingAndNullsKeepTheField) {
  store::barline line;
  // Two blanks, four letters and 24 NULs fill the 30 characters of the field. Writing must drop
  // the blanks in front as well as the NULs behind.
  line.comment = std::string("  note") + std::string(24, '\0');
  // A text of blanks is stored as an empty text, not as a null.
  line.szgr = std::string(12, ' ');
  anyrow out;
  core::flag failed = 0;
  store::dbmirror::EDBxrecbarlinefrombarline(out, line, " k ", failed, 0);
  EXPECT_EQ(*out.find("comment"), value(std::string("note")));
  EXPECT_EQ(*out.find("szgr"), value(std::string()));
  EXPECT_EQ(*out.find("releasenumber"), value(std::string("k")));

  maprow row = out.asrow();
  row.put("qty", platform::db::null{});
  row.put("mark", platform::db::null{});
  row.put("estmult", 0.5);  // a driver that hands floats over as doubles
  store::barline back;
  // Set before reading, so that a null which overwrote the field would show.
  back.qty = 3;
  store::dbmirror::EDBxbarlinefromrecbarline(row, back);
  EXPECT_EQ(back.qty, 3);
  // The null leaves the fresh field as NULs; an empty text read from the table would be a value
  // instead.
  EXPECT_EQ(back.mark, store::cleartext(8));
  EXPECT_EQ(back.estmult, 0.5f);
  EXPECT_EQ(back.comment, pad("note", 30));
}

TEST_F(barlinerows, TraceNamesReleaseAndLine) {
  settings::gs.isdebugedb = core::flagtrue;
  testsupport::scripteddialogs d;
  // The expected boxes are queued before the calls that raise them. The line number is
  // right-aligned in three places, so 7 has two blanks before it and -3 has one.
  d->expectmsgbox("EDBxrecbarlinefrombarline completed for release 17-A  for line #  7", platform::resok);
  d->expectmsgbox("EDBxrecbarlinefrombarline completed for release 17-A  for line # -3", platform::resok);
  anyrow out;
  core::flag failed = 0;
  store::barline line = edgeline();
  // The release name is passed with blanks around it, and the message must show it trimmed.
  store::dbmirror::EDBxrecbarlinefrombarline(out, line, " 17-A ", failed, 0);
  line.line = -3;
  store::dbmirror::EDBxrecbarlinefrombarline(out, line, "17-A", failed, 0);
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

// A whole number as the database hands it over (64 bits), or as another number or a text,
// reads into a 32- or 16-bit field only when it fits.
TEST_F(barlinerows, WholeNumbersReadIntoTheirFieldOnlyWhenTheyFit) {
  // When a width does not fit, as32 is not looked at; the 16-bit check uses the same expected
  // number.
  struct numbercase {
    value v;
    bool fits32, fits16;
    std::int32_t as32;
  };
  // The values sit on both sides of the 32-bit and 16-bit limits. 9007199254740993 is one more
  // than 2 to the 53rd, a whole number a double cannot hold exactly. The 2.5 gives 2, and a text
  // is accepted when it reads as a number.
  const numbercase cases[] = {
      {std::int64_t{-5}, true, true, -5},
      {std::int64_t{2147483647}, true, false, 2147483647},
      {std::int64_t{-2147483647 - 1}, true, false, -2147483647 - 1},
      {std::int64_t{2147483648}, false, false, 0},
      {std::int64_t{-2147483649}, false, false, 0},
      {std::int64_t{32767}, true, true, 32767},
      {std::int64_t{-32769}, true, false, -32769},
      {std::int64_t{9007199254740993}, false, false, 0},
      {2.5, true, true, 2},
      {std::string("12"), true, true, 12},
      {std::string("x"), false, false, 0},
  };
  for (const numbercase& c : cases) {
    const maprow row({"n"}, {c.v});
    // 77 occurs in none of the cases, so finding it afterwards proves that a refused read left the
    // field alone.
    std::int32_t i32 = 77;
    std::int16_t i16 = 77;
    EXPECT_EQ(store::dbmirror::readint32(row, "n", i32), c.fits32) << testing::PrintToString(c.v);
    EXPECT_EQ(i32, c.fits32 ? c.as32 : 77) << testing::PrintToString(c.v);
    EXPECT_EQ(store::dbmirror::readint16(row, "n", i16), c.fits16) << testing::PrintToString(c.v);
    EXPECT_EQ(i16, c.fits16 ? c.as32 : 77) << testing::PrintToString(c.v);
  }
}

TEST_F(barlinerows, ReleaseKeyFromTheFullPathOrTheName) {
  std::string key, why;
  // The folder, the extension and the blanks around the name are dropped, so all four spellings
  // address the same rows.
  for (const char* name : {"C:\\TRILK97\\DATA\\BARLISTS\\123-4.DET", "123-4.det", "123-4", " 123-4 "}) {
    // Emptied so that a key left by the previous name cannot satisfy the check.
    key.clear();
    EXPECT_TRUE(store::dbmirror::releasekey(name, key, why)) << name;
    EXPECT_EQ(key, "123-4") << name;
  }
  // Refused are a drive without a root, a step upwards, a relative folder, a second colon, and
  // names with nothing left once the folder or the extension is taken off.
  for (const char* hostile : {"D:123-4.DAT", "..\\123-4", "C:\\DATA\\..\\123-4.DAT", "BARLISTS\\123-4.DAT",
                              "C:\\X:\\123-4", "C:\\DATA\\", "C:\\DATA\\.DAT", ""}) {
    // A refusal must not touch the caller's key.
    key = "unchanged";
    EXPECT_FALSE(store::dbmirror::releasekey(hostile, key, why)) << hostile;
    EXPECT_EQ(key, "unchanged") << hostile;
  }
}

}  // namespace

// --- the table on every engine ---

#include "dbmirror/mirrorfixture.h"
#include "store/dbmirror/connection.h"

namespace {

using store::dbmirror::EDBfgetahbarlst;
using store::dbmirror::EDBfputahbarlst;

// One line of every kind: a straight bar, a bent bar at the edges of its fields, a comment
// line, a note line with an inch mark, a calculation-function line, and a blank line between.
std::vector<store::barline> everykind() {
  std::vector<store::barline> v(8);
  v[1].line = 1;
  v[1].qty = 4;
  v[1].szgr = "#4";
  v[1].taglen = 240;
  v[1].mark = "4A";
  v[2] = edgeline();
  // The edge line brings its own number 7, which would put it after the others when the rows are
  // read in line order.
  v[2].line = 2;
  v[3].line = 3;
  v[3].code = "C";
  v[3].commentexpanded = "Place bars 2\" clear of the form";
  v[4].line = 4;
  v[4].comment = "#5 @ 12\" O.C. E.W.";
  v[4].noteonnextline = -1;
  // v[5] stays blank: it is not stored.
  v[6].line = 6;
  v[6].code = "LINE";
  // The values run from 48 to 2352 and differ from each other, so an exchanged pair of columns
  // would show.
  for (int i = 1; i <= 49; ++i) v[6].dfinputs[static_cast<std::size_t>(i)] = i * 48;
  v[7].line = 7;
  v[7].szgr = "#11";
  v[7].qty = 1;
  v[7].relindex = 12;
  return v;
}

class barlinestable : public testsupport::mirrortest {
 protected:
  // The Barlines table as a row sees it, made by a first list's write.
  store::dbmirror::tableinfo madebarlines(const std::string& relno) {
    // The write comes first because the table's columns can be loaded only once the table exists.
    EDBfputahbarlst(relno, everykind());
    db_ = connect();
    store::dbmirror::tableinfo table;
    std::string error;
    // A function that returns a value cannot use the ASSERT macros, so callers test HasFailure
    // before using the table. The check of db_ comes first, so a missing connection is not
    // dereferenced.
    EXPECT_TRUE(db_ && table.load(*db_, "Barlines", error)) << error;
    return table;
  }
  std::unique_ptr<platform::db::connection> db_;
};

// A line comes back byte for byte as it was written: its untouched fields cleared (NULs), its
// values padded with blanks as a packed record holds them.
TEST_P(barlinestable, EveryLineThatIsNotBlankComesBackFieldForFieldInOrder) {
  const auto lines = everykind();
  // Written under a full path and read back below by a bare name in small letters; both must lead
  // to the same release.
  EDBfputahbarlst("C:\\TRILK97\\DATA\\BARLISTS\\17-A.DAT", lines);
  EXPECT_EQ(countrows("SELECT * FROM Barlines"), 6);
  // Shorter than the stored list on purpose: reading must bring it to seven elements, the unused
  // one and six lines.
  std::vector<store::barline> back(2);
  EDBfgetahbarlst("17-a", back);
  ASSERT_EQ(back.size(), 7u);
  std::size_t k = 1;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (i == 5) continue;
    store::barline expected = lines[i];
    // Element 0 of both arrays has no column and comes back as zero.
    expected.dim[0] = 0;
    expected.dfinputs[0] = 0;
    EXPECT_EQ(store::packbarline(back[k]), store::packbarline(expected)) << "line " << i;
    EXPECT_EQ(back[k].line, lines[i].line);
    ++k;
  }
  EXPECT_EQ(back[3].commentexpanded, listrows::pad("Place bars 2\" clear of the form", 50));
  EXPECT_EQ(back[4].comment, listrows::pad("#5 @ 12\" O.C. E.W.", 30));
  EXPECT_EQ(back[6].relindex, 12);
  // A field that was not filled comes back as NULs, so it can still be told from a value padded
  // with blanks.
  EXPECT_EQ(back[1].comment, store::cleartext(30));
}

TEST_P(barlinestable, EachKindOfListHasItsOwnRows) {
  struct kind {
    bool detailing, estimating;
    std::int32_t bardetest;
  };
  // Neither mode gives 0, detailing 1 and estimating 2. With both modes on estimating wins, so the
  // fourth list has the number of the third.
  const kind kinds[] = {{false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 2}};
  for (const kind& k : kinds) {
    settings::gs.isdetailingmode = k.detailing ? -1 : 0;
    settings::gs.isestimatingmode = k.estimating ? -1 : 0;
    std::vector<store::barline> v(2);
    v[1].line = 1;
    v[1].szgr = "#5";
    // Gives 10, 11 or 12, so the quantity read later tells which kind of list was found.
    v[1].qty = 10 + k.bardetest;
    EDBfputahbarlst("9-1.DET", v);
    EXPECT_EQ(countrows("SELECT * FROM Barlines WHERE bardetest=?", {k.bardetest}), 1);
  }
  // Four writes leave three rows, because the last one replaced the list of the same kind.
  EXPECT_EQ(countrows("SELECT * FROM Barlines"), 3);
  // Back to detailing alone, so the read must pick the row with 11.
  settings::gs.isestimatingmode = 0;
  settings::gs.isdetailingmode = -1;
  std::vector<store::barline> back;
  EDBfgetahbarlst("9-1", back);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].qty, 11);
}

TEST_P(barlinestable, RowsInsertedScrambledComeBackInLineOrder) {
  // Inserted directly, with the quantity tied to the line number, so the sorted result also shows
  // that the columns of a row stayed together.
  for (int line : {3, 1, 4, 2})
    sql("INSERT INTO Barlines (bardetest, backupnumber, releasenumber, line, szgr, qty) VALUES (0, 0, 'R-1', ?, '#4', ?)",
        {std::int32_t{line}, std::int32_t{line * 10}});
  std::vector<store::barline> back;
  EDBfgetahbarlst("R-1", back);
  ASSERT_EQ(back.size(), 5u);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(back[static_cast<std::size_t>(i)].line, i);
    EXPECT_EQ(back[static_cast<std::size_t>(i)].qty, i * 10);
  }
}

// A table made elsewhere without the row key is read by line alone.
TEST_P(barlinestable, ATableWithoutTheRowKeyIsReadByLine) {
  {
    // The connection lives in its own block, so it is closed before the rows are added and read.
    auto db = connect();
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->exec("DROP TABLE Barlines")) << db->error();
    ASSERT_TRUE(db->exec("CREATE TABLE Barlines (bardetest INTEGER, backupnumber INTEGER, releasenumber VARCHAR(40), "
                         "line INTEGER, szgr VARCHAR(10), qty INTEGER)"))
        << db->error();
  }
  // The higher line goes in first, so the order in which rows were stored cannot give the expected
  // result.
  for (int line : {2, 1})
    sql("INSERT INTO Barlines (bardetest, backupnumber, releasenumber, line, szgr, qty) VALUES (0, 0, 'K-1', ?, '#4', ?)",
        {std::int32_t{line}, std::int32_t{line * 10}});
  std::vector<store::barline> back;
  EDBfgetahbarlst("K-1", back);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[1].qty, 10);
  EXPECT_EQ(back[2].qty, 20);
}

TEST_P(barlinestable, LinesSharingANumberKeepTheOrderTheyWereWrittenIn) {
  std::vector<store::barline> v(6);
  for (std::size_t i = 1; i <= 5; ++i) {
    // The first four lines share number 2 and the fifth has number 1. Reading puts the fifth
    // first, and the others follow as 1, 2, 3, 4.
    v[i].line = i == 5 ? 1 : 2;
    v[i].szgr = "#5";
    v[i].qty = static_cast<std::int32_t>(i);
  }
  EDBfputahbarlst("D-1", v);
  std::vector<store::barline> back;
  EDBfgetahbarlst("D-1", back);
  ASSERT_EQ(back.size(), 6u);
  const std::int32_t expected[] = {5, 1, 2, 3, 4};
  for (std::size_t i = 1; i <= 5; ++i) EXPECT_EQ(back[i].qty, expected[i - 1]) << i;
}

// A bar list named with a folder or drive part that is not a full path addresses no rows.
TEST_P(barlinestable, ABarListWithARelativeFolderPartIsRefused) {
  std::vector<store::barline> v(2);
  v[1].line = 1;
  v[1].szgr = "#5";
  v[1].qty = 3;
  // This list must survive the calls below, which use names that end in the same 100.
  EDBfputahbarlst("100", v);
  for (const char* hostile : {"..\\100", "X:100", "C:\\OLD\\..\\100.DAT"}) {
    // Both the write and the read raise the box, so one is queued before each.
    dialogs->expectmsgbox("Nothing was read from or written to the database", platform::resok);
    // A list of blank lines empties a release, so if the name were accepted as 100 the stored row
    // would disappear.
    EDBfputahbarlst(hostile, std::vector<store::barline>(2));
    dialogs->expectmsgbox("Nothing was read from or written to the database", platform::resok);
    std::vector<store::barline> back(2);
    EDBfgetahbarlst(hostile, back);
    EXPECT_EQ(back[1].qty, 0) << hostile;
  }
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(countrows("SELECT * FROM Barlines WHERE releasenumber='100'"), 1);
}

TEST_P(barlinestable, HostileKeysMatchOnlyTheirOwnRows) {
  // Compared as patterns, 12% would also match 12, and A_B would match AXB. The quote and the
  // semicolon would change a statement that had the key pasted into its text.
  const std::vector<std::string> keys = {"O'Brien", "12%", "1-1; DROP", "A_B", "AXB", "12"};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    std::vector<store::barline> v(2);
    v[1].line = 1;
    v[1].szgr = "#5";
    v[1].qty = static_cast<std::int32_t>(i + 1);
    EDBfputahbarlst(keys[i], v);
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    std::vector<store::barline> back;
    EDBfgetahbarlst(keys[i], back);
    ASSERT_EQ(back.size(), 2u) << keys[i];
    EXPECT_EQ(back[1].qty, static_cast<std::int32_t>(i + 1)) << keys[i];
  }
  // Six rows remain, so no write removed the row of another key.
  EXPECT_EQ(countrows("SELECT * FROM Barlines"), 6);
}

TEST_P(barlinestable, AListOfBlankLinesEmptiesTheListAndReadingLeavesTheArray) {
  EDBfputahbarlst("5-5", everykind());
  // A write replaces the whole list, and blank lines are not stored, so nothing is left.
  EDBfputahbarlst("5-5", std::vector<store::barline>(4));
  EXPECT_EQ(countrows("SELECT * FROM Barlines"), 0);
  std::vector<store::barline> mine(3);
  mine[2].qty = 9;
  // With no rows to read, the array keeps both its size and its contents.
  EDBfgetahbarlst("5-5", mine);
  ASSERT_EQ(mine.size(), 3u);
  EXPECT_EQ(mine[2].qty, 9);
}

// A write that fails at its third line: No keeps the old list whole, Yes skips that line alone.
TEST_P(barlinestable, AFailedRowAnsweredNoKeepsTheOldRowsAndYesSkipsIt) {
  std::vector<store::barline> old(3);
  for (int i = 1; i <= 2; ++i) {
    old[static_cast<std::size_t>(i)].line = i;
    old[static_cast<std::size_t>(i)].szgr = "#4";
    old[static_cast<std::size_t>(i)].mark = "OLD" + std::to_string(i);
  }
  EDBfputahbarlst("7-7", old);
  // Made after the first list is stored. It allows a mark once in a release, which gives the next
  // write a row the database will refuse.
  sql("CREATE UNIQUE INDEX barlines_test_mark ON Barlines (releasenumber, mark)");
  std::vector<store::barline> next(5);
  for (int i = 1; i <= 4; ++i) {
    next[static_cast<std::size_t>(i)].line = i;
    next[static_cast<std::size_t>(i)].szgr = "#5";
    // The marks are N1, N2, N1 and N4, so the third line collides with the first after two lines
    // have gone in.
    next[static_cast<std::size_t>(i)].mark = i == 3 ? "N1" : "N" + std::to_string(i);
  }
  dialogs->expectmsgbox("Error during EDBfputahbarlst. Continue anyway? ", platform::resno);
  EDBfputahbarlst("7-7", next);
  std::vector<store::barline> back;
  EDBfgetahbarlst("7-7", back);
  // Answering No brings back both old lines, so the rows already replaced and inserted are undone
  // together.
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[1].mark, listrows::pad("OLD1", 8));
  EXPECT_EQ(back[2].mark, listrows::pad("OLD2", 8));

  dialogs->expectmsgbox("Error during EDBfputahbarlst. Continue anyway? ", platform::resyes);
  EDBfputahbarlst("7-7", next);
  EDBfgetahbarlst("7-7", back);
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back[1].line, 1);
  EXPECT_EQ(back[2].line, 2);
  EXPECT_EQ(back[3].line, 4);
  EXPECT_NE(dialogs->transcripttext().find("msgbox[File Conversion Error]"), std::string::npos)
      << dialogs->transcripttext();
}

// A row being filled names the columns set since it was cleared, whatever the row before
// set, and its layout number changes exactly when that list does (a list's insert is
// prepared again only then).
TEST_P(barlinestable, ARowNamesItsOwnColumnsAndItsLayoutFollowsThem) {
  const store::dbmirror::tableinfo table = madebarlines("7-8");
  // The table is loaded by a helper that cannot stop the test, so a failed load ends it here.
  ASSERT_FALSE(HasFailure());
  store::dbmirror::editrow row(table);
  const auto fill = [&row](std::initializer_list<const char*> columns) {
    // Clearing comes before the columns are set, since a row names what was set after its last
    // clear.
    row.clear();
    for (const char* c : columns) EXPECT_TRUE(row.set(c, std::int32_t{1})) << c;
    return row.layout();
  };
  using names = std::vector<std::string>;
  const auto three = fill({"line", "qty", "taglen"});
  EXPECT_EQ(row.columns(), (names{"line", "qty", "taglen"}));
  // The same columns in the same order give the same number, even though the row was cleared in
  // between.
  EXPECT_EQ(fill({"line", "qty", "taglen"}), three);
  const auto two = fill({"line", "qty"});
  EXPECT_EQ(row.columns(), (names{"line", "qty"}));
  // A shorter list must not keep taglen from the row before.
  EXPECT_NE(row.layout(), three);
  // Has as many columns as the first list and differs only in the last, so counting the columns
  // would not be enough to tell them apart.
  const auto other = fill({"line", "qty", "cutlen"});
  EXPECT_EQ(row.columns(), (names{"line", "qty", "cutlen"}));
  EXPECT_NE(other, two);
  EXPECT_NE(other, three);
  EXPECT_EQ(row.values().size(), 3u);
  row.clear();
  // This asks about the table, not about the row, so it holds although nothing is set after the
  // clear.
  EXPECT_TRUE(row.has("line"));
  EXPECT_FALSE(row.has("nosuchcolumn"));
  EXPECT_FALSE(row.set("nosuchcolumn", std::int32_t{1}));
  EXPECT_NE(row.error().find("nosuchcolumn"), std::string::npos) << row.error();
  // The refused column must not be listed, as the insert would then name a column the table lacks.
  EXPECT_TRUE(row.columns().empty());
  row.clear();
  EXPECT_TRUE(row.has("line"));
  // The refusal above must not make the name known to the row, even after another clear.
  EXPECT_FALSE(row.has("nosuchcolumn"));
}

// Rows filled by one field table's walk take their names from the first row: every row
// still names and holds its own values, and a column the table lacks is refused on every
// row, not only the first.
TEST_P(barlinestable, RowsOfOneWalkKeepTheirColumnsAndARefusedColumnStaysRefused) {
  const store::dbmirror::tableinfo table = madebarlines("7-9");
  ASSERT_FALSE(HasFailure());
  using names = std::vector<std::string>;
  store::dbmirror::editrow row(table);
  for (std::int32_t n = 1; n <= 3; ++n) {
    row.clear();
    // The third row follows one that set nothing, and must still have the names learned from the
    // first.
    if (n == 2) continue;  // an item the list leaves out sets nothing
    // Called after clear and before the first set, on each row that is filled.
    row.fixedwalk();
    EXPECT_TRUE(row.set("line", n));
    EXPECT_TRUE(row.set("qty", n * 10));
    EXPECT_EQ(row.columns(), (names{"line", "qty"})) << n;
    ASSERT_EQ(row.values().size(), 2u);
    // The names may be carried over from the first row, but the values must be this row's own: 10
    // for the first and 30 for the third.
    EXPECT_EQ(row.values()[1], store::dbmirror::value(n * 10)) << n;
  }
  store::dbmirror::editrow refusing(table);
  for (int n = 1; n <= 3; ++n) {
    refusing.clear();
    refusing.fixedwalk();
    EXPECT_TRUE(refusing.set("line", std::int32_t{n}));
    // The refused column stands between two good ones, so qty must still land under its own name
    // and not in the refused place.
    EXPECT_FALSE(refusing.set("nosuchcolumn", std::int32_t{n})) << n;
    EXPECT_TRUE(refusing.set("qty", std::int32_t{n}));
    EXPECT_EQ(refusing.columns(), (names{"line", "qty"})) << n;
  }
}

// The bodies under TEST_P run only for a suite that has been given parameters, so a new table
// fixture needs a line like this too.
TRILK_MIRROR_BACKENDS(barlinestable);

}  // namespace
