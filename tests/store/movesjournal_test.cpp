// The journal a move writes before its first change is the one its put-back reads: every kind
// of step, empty lists and names holding any byte come back as they were written, and a move
// whose journal does not read back as its plan is not begun.
#include "store/moves/movesparts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/settingsstate.h"
#include "platform/files.h"
#include "store/moves/moves.h"
#include "store/renumber.h"
#include "support/killcheck.h"
#include "support/tempdrive.h"

namespace {

using store::move;
using store::moveparts::journal;

const std::string data = "C:\\TRILK97\\DATA\\";
// Every byte that ends a field or a line, the escape itself, a backslash and a byte above 127.
const std::string odd = std::string("A\tB\nC\rD%25\\E") + '\x01' + '\xe9' + '\x7f';

move::step filestep(char kind, const std::string& a, const std::string& b = "") {
  move::step s;
  s.kind = kind;
  s.a = a;
  s.b = b;
  s.had = kind == 'W' ? "-" : "3.00000000000000010000000000000002";
  s.put = kind == 'R' ? "" : "3.00000000000000010000000000000002";
  if (kind == 'W') s.put = "5.0000000000000003000000000000000" + std::string("4");
  return s;
}
move::step rowsstep(store::rowmove r) {
  move::step s;
  s.kind = 'D';
  s.r = std::move(r);
  return s;
}

class movesjournal : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
};

TEST_F(movesjournal, EveryKindOfStepReadsBackAsWritten) {
  store::rowmove none;  // a job without releases: both lists empty
  none.oldjob = "5000";
  none.newjob = "5001";
  store::rowmove releaseonly;  // no job row: the job fields empty
  releaseonly.releases = {{"1234-01", store::hiddenrowname("123456789", "1234-01")}};
  store::rowmove full;
  full.estimate = true;
  full.oldjob = "12" + odd;
  full.newjob = "13";
  full.releases = {{"12-01", "13-01"}, {odd, odd + "2"}};
  full.ordernos = {{"13-01", "12", "13"}, {odd, "", odd}};
  const struct {
    const char* name;
    std::vector<move::step> steps;
  } cases[] = {
      {"a shift, a replace and a remove",
       {filestep('F', data + "BARLISTS\\1234-01.DET", data + "BARLISTS\\1234-09.DET"),
        filestep('W', data + "REL\\1234.REL"), filestep('R', data + "BARLISTS\\1234-01.DAT")}},
      {"names with every odd byte",
       {filestep('F', data + "BARLISTS\\" + odd + ".DET", data + "DELETED\\BARLISTS\\" + odd + ".DET"),
        filestep('W', data + "REL\\" + odd), filestep('R', "E:\\BARLISTS\\PAT\\archived\\" + odd)}},
      {"a rows step for a job without releases", {rowsstep(none)}},
      {"a rows step without a job row", {rowsstep(releaseonly)}},
      {"a rows step with every list and odd names", {rowsstep(full), filestep('R', data + "MACROS\\12")}},
  };
  // A journal is sealed by this workstation's key, which a move's run makes first.
  ASSERT_FALSE(store::moveparts::workstationkey(true).empty());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    journal j = journal::named("M0123456789abcdef");
    j.title = "Delete job " + odd;
    j.host = "host" + odd;
    j.seq = 1234567890123;
    j.drives = {{"ARCHIVE", "E:"}};
    j.marks = {{"DATA", store::moveparts::freshmark()}, {"ARCHIVE", store::moveparts::freshmark()}};
    j.steps = c.steps;
    // As a move's run makes them: each rows step is its journal's.
    for (move::step& s : j.steps)
      if (s.kind == 'D') s.r.journal = j.id;
    const std::string text = j.text();
    std::string why;
    EXPECT_TRUE(j.readsback(text, why)) << why << "\n" << text;
    // Read as a put-back reads it, each name comes back whole.
    journal back = journal::named(j.id);
    ASSERT_TRUE(back.parse(text, why)) << why;
    EXPECT_EQ(back.title, j.title);
    EXPECT_EQ(back.host, j.host);
    EXPECT_EQ(back.marks, j.marks);
    ASSERT_EQ(back.steps.size(), j.steps.size());
    for (std::size_t k = 0; k < j.steps.size(); ++k) {
      const move::step &s = j.steps[k], &b = back.steps[k];
      if (s.kind == 'D') {
        EXPECT_EQ(b.r.oldjob, s.r.oldjob);
        EXPECT_EQ(b.r.newjob, s.r.newjob);
        EXPECT_EQ(b.r.releases, s.r.releases);
        EXPECT_EQ(b.r.journal, j.id);
        ASSERT_EQ(b.r.ordernos.size(), s.r.ordernos.size());
        for (std::size_t i = 0; i < s.r.ordernos.size(); ++i) EXPECT_EQ(b.r.ordernos[i].neworder, s.r.ordernos[i].neworder);
      } else {
        EXPECT_EQ(b.a, j.encodepath(s.a));
        EXPECT_EQ(b.b, s.b.empty() ? "" : j.encodepath(s.b));
      }
    }
    // No line of the text holds a byte that would end a field or a line inside a name.
    for (std::size_t at = 0; (at = text.find('\r', at)) != std::string::npos; ++at) EXPECT_EQ(text[at + 1], '\n');
  }
}

// A journal of the format before its fields were escaped (a move left by the last version) is
// still read, its fields as they stand.
TEST_F(movesjournal, AJournalOfTheFormerFormatIsStillRead) {
  journal j = journal::named("MOLD");
  std::string why;
  ASSERT_TRUE(j.parse("TRILKMOVE\t2\r\nID\tMOLD\r\nSEQ\t5\r\nHOST\tbench 50%\r\nTITLE\tRenumber 5000\r\n"
                      "D\tJ\t5000\t5001\t0\t0\r\nEND\r\n",
                      why))
      << why;
  EXPECT_EQ(j.host, "bench 50%");
  ASSERT_EQ(j.steps.size(), 1u);
  EXPECT_EQ(j.steps[0].r.newjob, "5001");
  // A field that is no escape in the current format is refused, not guessed at.
  journal bad = journal::named("MBAD");
  EXPECT_FALSE(bad.parse("TRILKMOVE\t3\r\nID\tMBAD\r\nSEQ\t5\r\nHOST\th\r\nTITLE\tx\r\n"
                         "R\tDATA:\\TRILK97\\DATA\\A%G1\t1.x\r\nEND\r\n",
                         why));
}

// The journal as it stands on the drive is read back before the first change: one the drive
// gives back otherwise than it was written (in its title, or in a step's path alone) stops the
// move with nothing changed.
TEST_F(movesjournal, AMoveWhoseJournalDoesNotReadBackIsNotBegun) {
  drive.write(data + "BARLISTS\\1234-01.DET", "the list");
  for (const std::string garbled : {"to 1234-09", "1234-09.DET"}) {
    SCOPED_TRACE(garbled);
    store::movetrial.afterbytes = [&](std::uint64_t) {
      for (const std::string& name : platform::listfiles(store::movesfolder() + "*.JNL")) {
        std::string text = drive.read(store::movesfolder() + name);
        const std::size_t at = text.find(garbled);
        ASSERT_NE(at, std::string::npos);
        text.replace(at + garbled.find("1234-09"), 7, "1234-08");
        drive.write(store::movesfolder() + name, text);
      }
    };
    move m("Rename release 1234-01 to 1234-09");
    m.shift(data + "BARLISTS\\1234-01.DET", data + "BARLISTS\\1234-09.DET");
    const platform::fileresult r = m.run();
    store::resetmovetrial();
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("nothing was changed"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("does not read back"), std::string::npos) << r.error;
    EXPECT_EQ(drive.read(data + "BARLISTS\\1234-01.DET"), "the list");
    EXPECT_FALSE(platform::fileexists(data + "BARLISTS\\1234-09.DET"));
    EXPECT_TRUE(platform::listfiles(store::movesfolder() + "*.JNL").empty());
  }
}

// A delete whose pattern matches files named with a tab, a line feed and a carriage return,
// killed before each of its steps: the next start reads its journal and puts every file back.
TEST_F(movesjournal, ADeleteOfOddlyNamedFilesKilledMidwayIsPutBackWhole) {
  platform::diskflushes(false);
  settings::gs.parmsline407 = 0;
  const std::vector<std::string> names = {"1234-01.DAT", "1234-01.A\tB", "1234-01.L\nF", "1234-01.C\rR"};
  for (const std::string& n : names) drive.write(data + "BARLISTS\\" + n, "bytes of " + n);
  const testsupport::filesnapshot before = testsupport::snapshotfiles(drive.root());
  for (std::size_t step = 1; step < names.size(); ++step) {
    SCOPED_TRACE("killed before step " + std::to_string(step));
    ASSERT_EQ(testsupport::inchild([&] {
                testsupport::killpoint p;
                p.step = step;
                testsupport::armkill(p);
                return store::deletereleasefiles("1234-01") ? 0 : 1;
              }),
              9);
    testsupport::scripteddialogs d;
    d->allowunscripted();
    EXPECT_TRUE(store::recovermoves()) << d->transcripttext();
    EXPECT_EQ(d->transcripttext().find("Set aside"), std::string::npos) << d->transcripttext();
    testsupport::filesnapshot now = testsupport::snapshotfiles(drive.root());
    std::erase_if(now, [](const auto& f) { return f.first.find("TRILK97/SYSTEM/") != std::string::npos; });
    EXPECT_EQ(testsupport::differ(now, before), std::vector<std::string>{});
  }
}

}  // namespace
