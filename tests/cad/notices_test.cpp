// The one-time notices at start and the per-job drawing folders of the first one.
#include "cad/drawing/notices.h"

#include "callouttextfixture.h"
#include "core/files.h"
#include "platform/files.h"
#include "settings/parms.h"

namespace {

class notices : public testsupport::calloutstate {
 protected:
  void SetUp() override {
    calloutstate::SetUp();
    drive.write("C:\\TRILK97\\SYSTEM\\ACAD\\keep", "");
    drive.write("C:\\TRILK97\\SYSTEM\\misc\\keep", "");
  }
  // Notices count from 1, so 0 matches none and all sixteen markers are written, while 6 leaves
  // just notice 6 due.
  void allmarkersbut(int missing) {
    for (int k = 1; k <= 16; ++k)
      if (k != missing) core::writetextplaceholderfile(cad::cadnoticemarker(k));
  }
  // The job folder is the part of the drawing name before the dash: 6789-02.DWG lands in 6789
  // under the drawing path, which must already end in a separator.
  static std::string job(const std::string& name) { return cad::cg.caddrawingpath + "6789\\" + name; }
};

TEST_F(notices, nothingwhenallmarkersarethere) {
  allmarkersbut(0);
  testsupport::scripteddialogs d;
  cad::cadfeaturenotices();
  EXPECT_TRUE(d->transcript().empty()) << d->transcripttext();
}

TEST_F(notices, themiscfoldersmarker) {
  allmarkersbut(6);
  // Marker 6 counts only in the misc folder, so this one must not silence the notice.
  core::writetextplaceholderfile(settings::gs.acadfolder + "mx6");  // the wrong folder for it
  testsupport::scripteddialogs d;
  d->expectmsgbox("FPad Spread Footing (footing pad) function code.\r\n\r\n\r\n\r\nYou enter footing");
  cad::cadfeaturenotices();
  EXPECT_TRUE(d->done()) << d->transcripttext();
  ASSERT_EQ(d->transcript().size(), 1u);
  EXPECT_NE(d->transcript()[0].find("BEFORE you click okay, first READ this CAREFULLY!"), std::string::npos);
  EXPECT_TRUE(platform::fileexists(settings::gs.miscfolder + "mx6"));
}

TEST_F(notices, afreshcomputershowsallinorder) {
  testsupport::scripteddialogs d;
  d->expectmsgbox("New Feature: See <<<LINE 36>>> of TrilkCAD Preferences", platform::resno);
  for (const char* part : {"Single Right click", "R-L/T-B", "5 clearances", "lines 79, 80, and 81", "FPad",
                           "lines 14 and 15 set to 1", "Double Left click", "line 94", "STRETCH", "line 104",
                           "Jobmaster and Releases", "lines 123, 124, and 125", "line 126", "PANL function",
                           "line 136"})
    d->expectmsgbox(part);
  cad::cadfeaturenotices();
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_EQ(cad::cg.cadparmslines[36][40], ' ');  // No leaves line 36
  for (int k = 1; k <= 16; ++k) EXPECT_TRUE(platform::fileexists(cad::cadnoticemarker(k))) << k;
  EXPECT_NE(cad::cadnoticetext(16).find("double-clicking\r\nor single right clicking"), std::string::npos);
  EXPECT_EQ(cad::cadnoticetext(2).substr(cad::cadnoticetext(2).size() - 4), "\r\n\r\n");
}

TEST_F(notices, jobfolderscreatedanddrawingscopied) {
  allmarkersbut(1);
  drive.write(cad::cg.caddrawingpath + "6789-02.DWG", "drawing");
  drive.write(cad::cg.caddrawingpath + "PLAN.DWG", "plan");
  testsupport::scripteddialogs d;
  d->expectmsgbox("Would you like to implement this feature now (Y/N) ?", platform::resyes)
      .expectmsgbox("Line 36 has been set to Y for you")
      .expectmsgbox("Note: Each dwg file must have a dash (-), for example 6789-02", platform::resyes);
  cad::cadfeaturenotices();
  EXPECT_TRUE(d->done()) << d->transcripttext();
  // The flag in memory and the letter in the preference text are separate, and both have to
  // change.
  EXPECT_EQ(cad::cg.cadprefline36, -1);
  EXPECT_EQ(cad::cg.cadparmslines[36][40], 'Y');
  EXPECT_TRUE(platform::fileexists(job("6789-02.DWG")));
  EXPECT_TRUE(platform::fileexists(cad::cg.caddrawingpath + "6789-02.DWG"));  // copied, not moved
  // Without a dash the name gives no job number, so the drawing stays where it is.
  EXPECT_FALSE(platform::fileexists(job("PLAN.DWG")));
  EXPECT_TRUE(platform::fileexists(cad::cg.caddrawingpath + "PLAN.DWG"));
}

// On a drive this start made new the notices about what changed concern nobody: each is recorded
// as shown and none is shown; the next start (no longer a new drive) shows none either.
TEST_F(notices, anewdriverecordsthemwithoutshowingthem) {
  // The start lays down the preferences of a drive that has none, as on a first start.
  (void)platform::deletefile(settings::parmsfilepath());
  settings::readparmsfile();
  // Stops here if the flag is not raised, since the silence checked below depends on it.
  ASSERT_EQ(settings::ps.drivemadenew, core::flagtrue);
  cad::loadcadprefs();
  testsupport::scripteddialogs d;
  cad::cadfeaturenotices();
  EXPECT_TRUE(d->transcript().empty()) << d->transcripttext();
  for (int k = 1; k <= 16; ++k) EXPECT_TRUE(platform::fileexists(cad::cadnoticemarker(k))) << k;
  EXPECT_EQ(cad::cg.cadparmslines[36][40], 'N');  // the default, not asked
  // With the flag cleared, the markers written by the first call are what keeps the second one
  // silent.
  settings::ps.drivemadenew = 0;
  cad::cadfeaturenotices();
  EXPECT_TRUE(d->transcript().empty()) << d->transcripttext();
}

TEST_F(notices, thepanelnoticenamestheprogramsdrawingwindow) {
  const std::string text = cad::cadnoticetext(15);
  EXPECT_EQ(text.find("AutoCAD"), std::string::npos);
  EXPECT_NE(text.find("panel in the TrilkCAD drawing window.\r\n"), std::string::npos) << text;
}

}  // namespace
