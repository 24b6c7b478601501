// The releases screen's sorts, vertical view, release file regeneration and job notes.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/menus/winseek.h"
#include "jobs/jobnotes.h"
#include "jobs/relregenerate.h"
#include "jobs/relscreen.h"
#include "jobs/relsort.h"
#include "jobs/relstate.h"
#include "jobs/relview.h"
#include "platform/os.h"
#include "platform/paths.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "support/tempdrive.h"

namespace {

using jobs::releasescreen;
using platform::rescancel;
using platform::resno;
using platform::resok;
using platform::resyes;
using settings::gs;
using store::releaserecord;

std::string trimmed(const std::string& s) { return core::trimvariant(s); }

class RelTools : public ::testing::Test {
 protected:
  void SetUp() override {
    store::datafilehooks.waitseconds = [](double) {};
    // No desktop opener: the document is not handed over.
    jobs::jobnotesopener = [](const std::string&) { return false; };
    gs.isbarlistingmode = -1;
    setjob("1234");
  }
  void TearDown() override {
    EXPECT_TRUE(d->done()) << d->transcripttext();
    detailing::showwinseekform = nullptr;
    platform::setlauncher(nullptr);
  }
  static void setjob(const std::string& number) {
    store::jobrecord job;
    job.jobnumber = core::padright(number, 8);
    job.jobname = core::padright("BRIDGE", 25);
    std::vector<store::jobrecord> list(2);
    list[1] = job;
    ASSERT_TRUE(store::writejobfile(list).ok);
    store::stg.curjob = job;
  }
  // A list on the screen of these releases: number, material usage, tag date, order number.
  struct rel {
    const char* number;
    const char* usage = "";
    const char* tagged = "";
    const char* order = "";
  };
  void fill(releasescreen& s, const std::vector<rel>& rels) {
    s.rellst.assign(1, releaserecord{});
    for (const rel& r : rels) {
      releaserecord x;
      x.jobnumber = core::padright("1234", 8);
      x.releasenumber = core::padright(r.number, 12);
      x.materialusage = core::padright(r.usage, 30);
      x.datetagged = core::padright(r.tagged, 8);
      x.orderno = core::padright(r.order, 8);
      s.rellst.push_back(x);
    }
    s.releditedflags.assign(s.rellst.size(), false);
    int last = s.n();
    s.resetarraytotallines(last);
    s.zshowscreen(1);
  }
  static std::vector<std::string> numbers(const releasescreen& s) {
    std::vector<std::string> out;
    for (int i = 1; i <= s.n(); ++i) out.push_back(trimmed(s.rellst[static_cast<std::size_t>(i)].releasenumber));
    return out;
  }
  void open(releasescreen& s) {
    s.formload();
    d->allowunscripted(true);
    s.formactivate();
    d->allowunscripted(false);
  }
  testsupport::tempdrive drive;
  testsupport::scripteddialogs d;
};

// --- sorting ---

TEST_F(RelTools, ReleaseNumberKeys) {
  gs.iscustomersouthzelmora = -1;  // the general keys for every list
  struct row {
    std::vector<const char*> numbers;
    std::vector<std::string> keys;
  } rows[] = {
      {{"1234-12", "1234-12A"}, {"00000000001200", "00000000001265"}},      // numeric, regular suffixes
      {{"1234-12", "1234-5AB"}, {"000000000012", "000000000005"}},          // irregular suffixes
      {{"B", "12A", "5", ""}, {"BAAAAAAAAAAA", "000000000000490000001265", "000000000000530000000532", "AAAAAAAAAAAA"}},
      {{"1234", "1234-3"}, {"000000001234", "000000000003"}},  // the job number cut off with its "-"
  };
  for (const row& r : rows) {
    std::vector<releaserecord> rels(1);
    for (const char* n : r.numbers) {
      rels.emplace_back();
      rels.back().releasenumber = core::padright(n, 12);
    }
    const auto keys = jobs::relnumbersortkeys(rels, static_cast<int>(r.numbers.size()), "1234");
    EXPECT_EQ(std::vector<std::string>(keys.begin() + 1, keys.end()), r.keys) << r.numbers.front();
  }
  gs.iscustomersouthzelmora = 0;
  std::vector<releaserecord> rels(2);
  rels[1].releasenumber = "10A";
  const std::string simple = jobs::relnumbersortkeys(rels, 1, "1234")[1];
  std::string blanks10, blanks12;
  for (int i = 0; i < 10; ++i) blanks10 += "032";
  for (int i = 0; i < 12; ++i) blanks12 += "032";
  EXPECT_EQ(simple, blanks10 + "049048" + "065" + blanks12);
}

TEST_F(RelTools, SortByReleaseNumberBothWaysAndDropsBlankNumbers) {
  releasescreen s;
  open(s);
  fill(s, {{"1234-10"}, {"1234-9"}, {"1234-9A"}, {"1234-1"}});
  gs.parmsline36 = 0;  // line 36 "N": ascending
  jobs::cmdSortbyrelno_Click(s);
  EXPECT_EQ(numbers(s), (std::vector<std::string>{"1234-1", "1234-9", "1234-9A", "1234-10"}));
  EXPECT_TRUE(s.rellstchanged);
  EXPECT_EQ(s.cell(1, 1), "1234-1");
  gs.parmsline36 = -1;
  jobs::cmdSortbyrelno_Click(s);
  EXPECT_EQ(numbers(s), (std::vector<std::string>{"1234-10", "1234-9A", "1234-9", "1234-1"}));

  // A used line with a job number but no release number goes.
  fill(s, {{"1234-2"}, {""}, {"1234-1"}});
  s.rellst[2].jobnumber = core::padright("1234", 8);
  s.releditedflags[3] = true;
  gs.parmsline36 = 0;
  jobs::cmdSortbyrelno_Click(s);
  EXPECT_EQ(numbers(s), (std::vector<std::string>{"1234-1", "1234-2"}));
  // The edited mark travels with its release.
  EXPECT_EQ(s.releditedflags, (std::vector<bool>{false, true, false}));
}

TEST_F(RelTools, SimpleSortsWithTheirQuestions) {
  releasescreen s;
  open(s);
  const std::vector<rel> list = {{"1234-1", "WALLS", "12/01/98", "1001"},
                                 {"1234-2", "", "01/05/24", "999"},
                                 {"1234-3", "FOOTINGS", "", ""}};
  struct step {
    void (*click)(releasescreen&);
    std::vector<std::pair<const char*, platform::msgboxresult>> answers;
    std::vector<std::string> order;
  } steps[] = {
      {jobs::cmdSortbymatusage_Click, {}, {"1234-3", "1234-1", "1234-2"}},
      {jobs::cmdSorttagdate_Click, {{"Sort Tag Dates Most Recent FIRST (not LAST)", resyes}}, {"1234-2", "1234-1", "1234-3"}},
      {jobs::cmdSorttagdate_Click, {{"Sort Tag Dates Most Recent FIRST", resno}}, {"1234-1", "1234-2", "1234-3"}},
      {jobs::cmdSortorderororderdate_Click,
       {{"Sort By Order Number Rather than by Order Date", resyes}, {"Sort Order Numbers Smallest FIRST", resyes}},
       {"1234-1", "1234-2", "1234-3"}},
      {jobs::cmdSortorderororderdate_Click,
       {{"Sort By Order Number Rather than by Order Date", resno}, {"Most Recent FIRST", resno}},
       {"1234-1", "1234-2", "1234-3"}},
  };
  for (const step& st : steps) {
    fill(s, list);
    s.rellstchanged = false;
    for (const auto& [text, answer] : st.answers) d->expectmsgbox(text, answer);
    st.click(s);
    EXPECT_TRUE(d->done()) << d->transcripttext();
    EXPECT_EQ(numbers(s), st.order) << (st.answers.empty() ? "mat use" : st.answers.back().first);
    EXPECT_TRUE(s.rellstchanged);
  }
  // Cancel at either question: nothing moves and nothing is marked.
  fill(s, {{"1234-2", "", "", "5"}, {"1234-1", "", "", "4"}});
  s.rellstchanged = false;
  d->expectmsgbox("Sort By Order Number", resyes).expectmsgbox("Smallest FIRST", rescancel);
  jobs::cmdSortorderororderdate_Click(s);
  d->expectmsgbox("Sort Tag Dates", rescancel);
  jobs::cmdSorttagdate_Click(s);
  EXPECT_EQ(numbers(s), (std::vector<std::string>{"1234-2", "1234-1"}));
  EXPECT_FALSE(s.rellstchanged);
  // One used release: no sort at all.
  fill(s, {{"1234-1", "X"}});
  jobs::cmdSortbymatusage_Click(s);
  EXPECT_FALSE(s.rellstchanged);
}

// --- the vertical view ---

TEST_F(RelTools, ViewLineLayout) {
  const std::string t17 = "ABCDEFGHIJKLMNOPQ";
  EXPECT_EQ(jobs::relviewline(t17, "x"), t17 + "X" + std::string(57, '.'));
  EXPECT_EQ(jobs::relviewline(" Rel. # ", ""), "REL. #" + std::string(69, '.'));
  const std::string v(60, 'v');
  EXPECT_EQ(jobs::relviewline("Note", v), "NOTE" + std::string(13, '.') + std::string(58, 'V'));
  EXPECT_EQ(jobs::relviewline(std::string(20, 't'), "ab"), std::string(17, 'T') + "AB" + "T" + std::string(55, '.'));
}

TEST_F(RelTools, RightClickShowsTheVisibleColumnsOfTheRelease) {
  releasescreen s;
  open(s);
  fill(s, {{"1234-1", "walls"}, {"1234-LONGNUM", "slab"}});
  std::string text, caption;
  int shown = 0;
  jobs::relviewerhook = [&](const std::string& t, const std::string& c) {
    text = t;
    caption = c;
    ++shown;
  };
  jobs::relgrid_RightClick(s, 4, 2);
  ASSERT_EQ(shown, 1);
  EXPECT_EQ(caption, "View RELEASE 1234-LONGNUM   . . . . . .     (Click on X to EXIT) > > > > ");
  // The description columns are hidden: 32 columns, 30 lines.
  EXPECT_EQ(core::countoccurrences(text, "\r\n"), 30);
  EXPECT_EQ(text.substr(0, 77), "REL. #" + std::string(11, '.') + "1234-LONGNUM" + std::string(46, '.') + "\r\n");
  EXPECT_NE(text.find("MATERIAL USAGE...SLAB..."), std::string::npos);
  EXPECT_EQ(core::readtextfile(gs.tempfilepath), text);
  EXPECT_TRUE(s.skipnextactivate);
  EXPECT_EQ(s.activerow(), 2);
  EXPECT_EQ(s.activecol(), 4);
  // Below the list: only the error sound.
  jobs::relgrid_RightClick(s, 1, 5);
  EXPECT_EQ(shown, 1);
}

// --- regenerating the release file ---

TEST_F(RelTools, RegenerateReadsOnlyTheJobsBarLists) {
  releasescreen s;
  open(s);
  fill(s, {{"1234-OLD"}});
  const auto makelist = [](const std::string& name, const std::string& number, const std::string& usage) {
    store::stg.currelease = releaserecord{};
    store::stg.currelease.releasenumber = core::padright(number, 12);
    store::stg.currelease.materialusage = core::padright(usage, 30);
    store::stg.currelease.jobnumber = core::padright("1234", 8);
    ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath(name), std::vector<store::barline>(2)).ok);
  };
  makelist("1234-1", "1234-1", "WALLS");
  makelist("1234-2", "1234-2", "SLAB");
  makelist("12345-1", "12345-1", "OTHER JOB");
  makelist("1234-3", "", "NO NUMBER");
  // No to either question leaves the list alone.
  s.rellstchanged = false;
  d->expectmsgbox("The files which will be included are only those that start with: 1234\r\n", resno);
  jobs::cmdRegeneraterelfile_Click(s);
  d->expectmsgbox("Are you sure you want to Regenerate the Release File?", resyes)
      .expectmsgbox("Are you sure you are sure? ", resno);
  jobs::cmdRegeneraterelfile_Click(s);
  EXPECT_EQ(numbers(s), (std::vector<std::string>{"1234-OLD"}));
  EXPECT_FALSE(s.rellstchanged);

  d->expectmsgbox("Regenerate", resyes).expectmsgbox("Are you sure you are sure? ", resyes);
  jobs::cmdRegeneraterelfile_Click(s);
  EXPECT_EQ(numbers(s), (std::vector<std::string>{"1234-1", "1234-2", "1234"}));
  EXPECT_EQ(trimmed(s.rellst[2].materialusage), "SLAB");
  EXPECT_TRUE(s.rellstchanged);
  EXPECT_EQ(s.cell(1, 1), "1234-1");
  // The release file changes only when the screen closes.
  std::vector<releaserecord> onfile(2);
  ASSERT_TRUE(store::readreleasefile("1234", onfile).ok);
  EXPECT_NE(trimmed(onfile[1].releasenumber), "1234-1");
  ASSERT_TRUE(s.close());
  ASSERT_TRUE(store::readreleasefile("1234", onfile).ok);
  EXPECT_EQ(trimmed(onfile[1].releasenumber), "1234-1");
}

// --- job notes ---

class JobNotes : public RelTools {
 protected:
  void SetUp() override {
    RelTools::SetUp();
    platform::setlauncher([this](const std::string& program, const std::vector<std::string>& args, std::string*) {
      started.push_back(program + (args.empty() ? "" : " " + args[0]));
      return true;
    });
  }
  void word() { drive.write("C:\\Program Files (x86)\\Microsoft Office\\Office14\\winword.exe", "x"); }
  std::string doc() const { return drive.host("C:\\TRILK97\\DATA\\REL\\1234.DOC"); }
  std::vector<std::string> started;
};

TEST_F(JobNotes, AnExistingDocumentOpensAtOnce) {
  setjob("ab12");
  word();
  drive.write("C:\\TRILK97\\DATA\\REL\\AB12.DOC", "notes");
  EXPECT_EQ(jobs::jobnotespath("ab12"), "C:\\TRILK97\\DATA\\REL\\AB12.DOC");
  jobs::cmdJobnotes_Click();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], drive.host("C:\\Program Files (x86)\\Microsoft Office\\Office14\\winword.exe") + " " +
                            drive.host("C:\\TRILK97\\DATA\\REL\\AB12.DOC"));
}

TEST_F(JobNotes, MadeFromTheTemplateOrNotFound) {
  word();
  d->expectmsgbox("Browse for Job Notes File?\r\n\r\n(If you answer NO, then the standard Job Notes .doc file will be used)",
                  resno)
      .expectmsgbox("Job Notes File Not Found. Template file missing.\r\n\r\nUse Microsoft Word", resok);
  jobs::cmdJobnotes_Click();
  EXPECT_TRUE(started.empty());

  drive.write("C:\\TRILK97\\SYSTEM\\misc\\TEMPLATEJOBNOTES.DOC", "template");
  d->expectmsgbox("Browse for Job Notes File?", resno)
      .expectmsgbox("Job Notes File Not Found. Create from Template File?", resno);
  jobs::cmdJobnotes_Click();
  EXPECT_TRUE(std::filesystem::exists(drive.host("C:\\TRILK97\\DATA\\REL\\TEMPLATEJOBNOTES.DOC")));
  EXPECT_FALSE(std::filesystem::exists(doc()));

  d->expectmsgbox("Browse for Job Notes File?", resno)
      .expectmsgbox("Create from Template File?", resyes);
  jobs::cmdJobnotes_Click();
  EXPECT_EQ(drive.read("C:\\TRILK97\\DATA\\REL\\1234.DOC"), "template");
  EXPECT_EQ(started.size(), 1u);
}

TEST_F(JobNotes, BrowsedDocumentIsCopiedOrRefused) {
  word();
  drive.write("D:\\DOCS\\NOTES.DOCX", "browsed");
  drive.write("D:\\DOCS\\NOTES.TXT", "text");
  // The first browse picks a text file, which is refused; the second the .DOCX.
  bool first = true;
  detailing::showwinseekform = [&first](detailing::winseekmodel& m) {
    m.filepath = "D:\\DOCS";
    m.selectedfile = first ? "NOTES.TXT" : "NOTES.DOCX";
    first = false;
  };
  d->expectmsgbox("Browse for Job Notes File?", resyes)
      .expectmsgbox("Job Notes not copied!", resok)
      .expectmsgbox("Browse for Job Notes File?", resyes)
      .expectmsgbox("Copy Job Notes File NOTES.DOCX to 1234.DOC", resyes);
  jobs::cmdJobnotes_Click();
  EXPECT_EQ(drive.read("C:\\TRILK97\\DATA\\REL\\1234.DOC"), "browsed");
  EXPECT_EQ(started.size(), 1u);
}

TEST_F(JobNotes, NoWordProcessor) {
  drive.write("C:\\TRILK97\\DATA\\REL\\1234.DOC", "notes");
  d->expectmsgbox("Microsoft Word: Program Not Found\r\nSee Setup Preference on line 306", resok);
  jobs::cmdJobnotes_Click();
  EXPECT_TRUE(started.empty());
  // The desktop's own opener stands in where it is installed.
  std::string opened;
  jobs::jobnotesopener = [&opened](const std::string& p) {
    opened = p;
    return true;
  };
  jobs::cmdJobnotes_Click();
  EXPECT_EQ(opened, "C:\\TRILK97\\DATA\\REL\\1234.DOC");
  // The own candidate of line 306 is tried below each Office folder.
  gs.wordprocessorpath = "WORD\\MYWORD.EXE";
  drive.write("C:\\Program Files\\Microsoft Office 16\\root\\WORD\\MYWORD.EXE", "x");
  EXPECT_EQ(jobs::wordprogrampath(), "c:\\Program Files\\Microsoft Office 16\\root\\WORD\\MYWORD.EXE");
}

}  // namespace
