// The Barlines table: a bar line to a row and back.
#include <gtest/gtest.h>

#include "data/settingsstate.h"
#include "listrows.h"
#include "store/dbmirror/barlines.h"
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
  for (int i = 0; i <= 12; ++i) l.dim[static_cast<std::size_t>(i)] = i * 1000 - 5000;
  l.markexists = "Y";
  l.varygroup = 3;
  l.k9 = -9;
  l.rccode = "R";
  l.rcshoplen = 480;
  l.lineweightlbs = 99999;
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
  l.estmult = 1.25f;
  l.detlabel = "D1";
  l.commentexpanded = std::string(50, 'x');
  return l;
}

class barlinerows : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
};

TEST_F(barlinerows, HundredAndOneColumnsAndTheirRoundTrip) {
  const store::barline line = edgeline();
  anyrow out({"relindex"});
  core::flag failed = 7;
  store::dbmirror::EDBxrecbarlinefrombarline(out, line, "17-A", failed, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(out.columns.size(), 101u);
  EXPECT_EQ(*out.find("bardetest"), value(std::int32_t{1}));
  EXPECT_EQ(*out.find("backupnumber"), value(std::int16_t{0}));
  EXPECT_EQ(*out.find("releasenumber"), value(std::string("17-A")));
  EXPECT_EQ(out.find("dim0"), nullptr);
  EXPECT_EQ(out.find("dfinputs0"), nullptr);
  EXPECT_EQ(*out.find("estmult"), value(1.25f));

  store::barline back;
  store::dbmirror::EDBxbarlinefromrecbarline(out.asrow(), back);
  store::barline expected = line;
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
  line.comment = std::string("  note") + std::string(24, '\0');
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
  back.qty = 3;
  store::dbmirror::EDBxbarlinefromrecbarline(row, back);
  EXPECT_EQ(back.qty, 3);
  EXPECT_EQ(back.mark, store::cleartext(8));
  EXPECT_EQ(back.estmult, 0.5f);
  EXPECT_EQ(back.comment, pad("note", 30));
}

TEST_F(barlinerows, TraceNamesReleaseAndLine) {
  settings::gs.isdebugedb = core::flagtrue;
  testsupport::scripteddialogs d;
  d->expectmsgbox("EDBxrecbarlinefrombarline completed for release 17-A  for line #  7", platform::resok);
  d->expectmsgbox("EDBxrecbarlinefrombarline completed for release 17-A  for line # -3", platform::resok);
  anyrow out;
  core::flag failed = 0;
  store::barline line = edgeline();
  store::dbmirror::EDBxrecbarlinefrombarline(out, line, " 17-A ", failed, 0);
  line.line = -3;
  store::dbmirror::EDBxrecbarlinefrombarline(out, line, "17-A", failed, 0);
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

TEST_F(barlinerows, ReleaseKeyFromPathOrName) {
  for (const char* name : {"C:\\TRILK97\\DATA\\BARLISTS\\123-4.DET", "123-4.det", "123-4", "D:123-4.DAT"})
    EXPECT_EQ(store::dbmirror::releasekey(name), "123-4") << name;
}

}  // namespace
