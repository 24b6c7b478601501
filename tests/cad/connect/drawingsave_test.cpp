// Saving and closing the release's drawing, its backups in BACKDWG\, the .DWY copy and the
// drawing settings file.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include <string>

#include "cad/callouts/choicesdialog.h"
#include "cad/drawing/callouttextchoices.h"
#include "cad/drawing/callouttextheight.h"
#include "connectfixture.h"
#include "core/files.h"
#include "platform/files.h"
#include "store/barlistfiles.h"

namespace {

class drawingsave : public testsupport::connectfixture {
 protected:
  const std::string path = "C:\\TRILK97\\DATA\\CADDWGS\\1234-1.DXF";
  const std::string backups = "C:\\TRILK97\\DATA\\CADDWGS\\BACKDWG\\";
  void SetUp() override {
    connectfixture::SetUp();
    detailing::dg.curbarlistpath = store::barlistfullpath("1234-1");
    opendrawing("1234-1");
  }
  static std::int64_t length(const std::string& p) { return platform::filelength(p).value_or(-1); }
};

TEST_F(drawingsave, saveKeepsTheDrawingOpenAndTouchesNoBackup) {
  cad::cadcurrentdoc()->add(line(0, 0, 5, 5));
  cad::ddsaveandmaybeclose(false, false);
  EXPECT_EQ(entitiesin(path), 1);
  EXPECT_EQ(platform::cad::app().documents.size(), 1u);
  EXPECT_FALSE(cad::cadcurrentdoc()->modified);
  EXPECT_FALSE(platform::fileexists(backups));
}

TEST_F(drawingsave, leavingClosesAndBacksUpWithTheGrowthRuleOfTheDwx) {
  cad::cadcurrentdoc()->add(line(0, 0, 5, 5));
  cad::ddsaveandmaybeclose(true, false);  // closed without backups, as a revert does
  EXPECT_FALSE(platform::fileexists(backups));
  // Read back and saved again, a drawing keeps its size.
  platform::cad::resetapp();
  cad::resetconnection();
  opendrawing("1234-1");
  cad::ddsaveandmaybeclose(true, false);
  const std::int64_t size = length(path);
  ASSERT_GT(size, 300);
  // N.DWX is replaced only by a drawing more than 200 bytes larger (or when it is missing).
  struct row {
    std::int64_t dwx;  // -1: none
    bool replaced;
  };
  for (const row& r : {row{size - 100, false}, row{size - 200, false}, row{size - 300, true}, row{-1, true}}) {
    platform::cad::resetapp();
    cad::resetconnection();
    (void)platform::deletefile(backups + "1234-1.DWX");
    if (r.dwx >= 0) drive.write(backups + "1234-1.DWX", std::string(static_cast<std::size_t>(r.dwx), 'x'));
    opendrawing("1234-1");
    cad::ddsaveandmaybeclose(true, true);
    EXPECT_TRUE(platform::cad::app().documents.empty()) << "closed";
    EXPECT_EQ(length(backups + "1234-1.DWG"), size);
    EXPECT_EQ(length(backups + "1234-1.DWX"), r.replaced ? size : r.dwx) << r.dwx;
  }
}

TEST_F(drawingsave, viewOnlyClosesWithoutSavingOrBackingUp) {
  settings::gs.isviewonly = -1;
  cad::cadcurrentdoc()->add(line(0, 0, 5, 5));
  cad::ddsaveandmaybeclose(true, true);
  EXPECT_EQ(entitiesin(path), 0);
  EXPECT_TRUE(platform::cad::app().documents.empty());
  EXPECT_FALSE(platform::fileexists(backups));
}

TEST_F(drawingsave, aDrawingThatCannotBeSavedIsSaidAndKeptOpen) {
  auto doc = cad::cadcurrentdoc();
  doc->add(line(0, 0, 5, 5));
  doc->path = "C:\\TRILK97\\DATA\\CADDWGS\\1234-1.DXF\\inside-a-file.DXF";
  dialogs->expectmsgbox("The drawing was NOT saved");
  start = core::monotonicseconds();
  cad::ddsaveandmaybeclose(true, true);
  EXPECT_GE(waited(), 8.0) << "retried for eight seconds";
  EXPECT_LT(waited(), 9.0) << "and no longer";
  EXPECT_EQ(platform::cad::app().documents.size(), 1u) << "what it holds is not lost with a close";
  EXPECT_TRUE(doc->modified);
}

// A disk too full for the drawing (here the file size limit) is said with the drawing's name;
// the drawing on disk stays the old one, whole, and the open drawing keeps what it holds.
TEST_F(drawingsave, aFullDiskIsSaidAndTheOldDrawingKept) {
  auto doc = cad::cadcurrentdoc();
  ASSERT_TRUE(platform::cad::savedxf(*doc, path).ok);
  const std::string before = drive.read(path);
  for (int i = 0; i < 2000; ++i) doc->add(line(i, 0, i, 5));
  dialogs->expectmsgbox("The drawing was NOT saved");
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldsignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = static_cast<rlim_t>(before.size() + 4096);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  cad::ddsaveandmaybeclose(false, false);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldsignal);
  EXPECT_NE(dialogs->transcripttext().find(path), std::string::npos) << dialogs->transcripttext();
  EXPECT_EQ(drive.read(path), before);
  EXPECT_TRUE(doc->modified);
  EXPECT_EQ(doc->count(), 2000u);
}

TEST_F(drawingsave, theDwyCopyGoesBothWaysOnlyWhileTheDrawingExists) {
  cad::zcopydwgfiletodwy("1234-1", true);
  const std::string dwy = backups + "1234-1.DWY";
  ASSERT_TRUE(platform::fileexists(dwy));
  EXPECT_EQ(length(dwy), length(path));
  drive.write(dwy, "older drawing");
  cad::zcopydwgfiletodwy("1234-1", false);
  EXPECT_EQ(drive.read(path), "older drawing");
  // No drawing: nothing either way.
  cad::zcopydwgfiletodwy("1234-9", true);
  EXPECT_FALSE(platform::fileexists(backups + "1234-9.DWY"));
  drive.write(backups + "1234-9.DWY", "x");
  cad::zcopydwgfiletodwy("1234-9", false);
  EXPECT_FALSE(platform::fileexists("C:\\TRILK97\\DATA\\CADDWGS\\1234-9.DXF"));
  settings::gs.isviewonly = -1;
  drive.write(dwy, "stale");
  cad::zcopydwgfiletodwy("1234-1", true);
  EXPECT_EQ(drive.read(dwy), "stale");
}

TEST_F(drawingsave, settingsFileHoldsTenLines) {
  const std::string des = store::barlistfullpath("1234-1").substr(0, store::barlistfullpath("1234-1").size() - 4) + ".DES";
  EXPECT_EQ(cad::dwgsettingspath("1234-1"), des);
  std::string twelve;
  for (int i = 1; i <= 12; ++i) twelve += "L" + std::to_string(i) + "\r\n";
  drive.write(des, twelve);
  cad::getdwgsettings("1234-1");
  EXPECT_EQ(detailing::dg.dwgsettings[1], "L1");
  EXPECT_EQ(detailing::dg.dwgsettings[10], "L10");
  drive.write(des, "8\r\n.9\r\n");
  cad::getdwgsettings("1234-1");
  EXPECT_EQ(detailing::dg.dwgsettings[2], ".9");
  for (int i = 3; i <= 10; ++i) EXPECT_EQ(detailing::dg.dwgsettings[static_cast<std::size_t>(i)], "");
  detailing::dg.dwgsettings[3] = "Bend Schedule has been done";
  cad::putdwgsettings("1234-1");
  EXPECT_EQ(drive.read(des), "8\r\n.9\r\nBend Schedule has been done\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
  (void)platform::deletefile(des);
  cad::getdwgsettings("1234-1");
  EXPECT_EQ(detailing::dg.dwgsettings[1], "") << "a missing file leaves ten empty settings";
}

// A release's drawing asks its text height and width factor at its first opening only: once its
// settings file holds both, the next opening takes them without a question.
TEST_F(drawingsave, theTextHeightIsAskedOnlyWhileTheSettingsFileHasNone) {
  cad::installdrawingcommands();
  const std::string det = store::barlistfullpath("1234-1");
  const std::string des = cad::dwgsettingspath("1234-1");
  (void)platform::deletefile(des);
  dialogs->expectinput("Enter the Text Height", "6").expectinput("Enter the Text Width Scale Factor", "0.8");
  cad::openreleasedrawing(det);
  ASSERT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(drive.read(des).substr(0, 8), "6\r\n0.8\r\n");
  cad::cg.cadtextwidthfactor = 1;
  const std::size_t asked = dialogs->transcript().size();
  cad::openreleasedrawing(det);
  EXPECT_EQ(dialogs->transcript().size(), asked) << dialogs->transcripttext();
  EXPECT_FLOAT_EQ(cad::cg.cadtextwidthfactor, 0.8f) << "the release's own width factor";
  EXPECT_EQ(detailing::dg.dwgsettings[1], "6");
  EXPECT_DOUBLE_EQ(cad::cadcurrentdoc()->style(cad::cadcurrentdoc()->activestyle)->height, 6);
  // A settings file whose width factor is out of range is asked again.
  drive.write(des, "6\r\n9\r\n");
  dialogs->expectinput("Enter the Text Height", "").expectinput("Enter the Text Width Scale Factor", "1.1");
  cad::openreleasedrawing(det);
  EXPECT_EQ(drive.read(des).substr(0, 8), "6\r\n1.1\r\n");
}

// A height chosen for one release's drawing, in the choices dialog or the TxHt list, belongs to
// that release: the next release opened, in the other units, is offered the preference in its
// own units (12 inches are 300 mm), and the first release opens again with its chosen height.
TEST_F(drawingsave, eachReleaseIsOfferedTheTextHeightOfItsOwnUnits) {
  testsupport::kept<settings::settingsglobals> units{settings::gs};
  testsupport::kept<cad::calloutsettings> choices{cad::cs};
  testsupport::kept<cad::textheightlist> list{cad::ComboTextht};
  cad::installdrawingcommands();
  struct row {
    bool firstimperial;
    bool bylist;  // the TxHt list, else the choices dialog
    const char* typed;
    const char* chosen;
  };
  const row rows[] = {{false, false, "250", "250"},
                      {false, true, "250 mm", "250"},
                      {true, false, "8", "8"},
                      {true, true, "8 inch", "8"}};
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.firstimperial ? "imperial" : "metric") + (r.bylist ? " list " : " dialog ") + r.typed);
    cad::cg.cadtextheight = 12;  // the preference as loaded
    cad::cg.cadtextwidthfactor = 1;
    const std::string imperial = store::barlistfullpath("1-2"), metric = store::barlistfullpath("2-1");
    (void)platform::deletefile(cad::dwgsettingspath("1-2"));
    (void)platform::deletefile(cad::dwgsettingspath("2-1"));
    auto open = [&](bool isimperial, const char* offered) {
      settings::gs.isimperiallengths = isimperial ? -1 : 0;
      dialogs->expectinput("Enter the Text Height", "").expectinput("Enter the Text Width Scale Factor", "");
      cad::openreleasedrawing(isimperial ? imperial : metric);
      ASSERT_TRUE(dialogs->done()) << dialogs->transcripttext();
      EXPECT_EQ(detailing::dg.dwgsettings[1], offered);
    };
    open(r.firstimperial, r.firstimperial ? "12" : "300");
    if (r.bylist) {
      cad::cmdTextht_Click();
      cad::ComboTextht.text = r.typed;
      std::int16_t enter = 13;
      cad::ComboTextht_KeyDown(enter, 0);
    } else {
      cad::choicesdialog& d = cad::CADfrmzALinputs;
      cad::cs.calloutcancelled = 0;
      cad::cs.calloutchoices.includebentbars = -1;
      d.Form_Load();
      d.Form_Activate();
      EXPECT_EQ(d.txtTextheight.text, r.firstimperial ? "12" : "300");
      d.txtTextheight.text = r.typed;
      d.txtLinenumberstart.text = d.txtLinenumberend.text = "1";
      d.cmdOkay_Click();
      EXPECT_FALSE(d.loaded) << dialogs->transcripttext();
    }
    EXPECT_EQ(detailing::dg.dwgsettings[1], r.chosen);
    EXPECT_DOUBLE_EQ(cad::cadcurrentdoc()->style(cad::cadcurrentdoc()->activestyle)->height, core::val(r.chosen));
    ASSERT_TRUE(cad::savereleasefiles(r.firstimperial ? imperial : metric));
    open(!r.firstimperial, r.firstimperial ? "300" : "12");
    // The first release again: its own height from its settings file, without a question.
    settings::gs.isimperiallengths = r.firstimperial ? -1 : 0;
    const std::size_t asked = dialogs->transcript().size();
    cad::openreleasedrawing(r.firstimperial ? imperial : metric);
    EXPECT_EQ(dialogs->transcript().size(), asked) << dialogs->transcripttext();
    EXPECT_EQ(detailing::dg.dwgsettings[1], r.chosen);
    EXPECT_FLOAT_EQ(cad::cg.cadtextheight, 12) << "the preference keeps its value";
  }
}

}  // namespace

namespace {

// The release's save writes its open drawing with the companion files, so the .DEE on disk
// never links entities the drawing on disk lacks; a drawing that cannot be written fails the
// save before the companion files are touched.
TEST_F(drawingsave, theDrawingIsWrittenWithItsCompanionFiles) {
  const std::string det = detailing::dg.curbarlistpath;
  const std::string dee = cad::companionpath(det, ".DEE"), dec = cad::companionpath(det, ".DEC");
  auto doc = cad::cadcurrentdoc();
  platform::cad::entity& e = doc->add(line(0, 0, 5, 5));
  cad::ca.calloutlinks.resize(2);
  cad::ca.calloutlinks[1].handle = core::padright(e.handle, 8);
  cad::ca.calloutlinks[1].callno = 1;
  cad::ca.callouts.resize(2);
  cad::ca.callouts[1].handle1 = core::padright(e.handle, 8);
  detailing::dg.dwgsettings[1] = "4";
  ASSERT_TRUE(cad::savereleasefiles(det));
  EXPECT_EQ(entitiesin(path), 1);
  EXPECT_FALSE(doc->modified);
  EXPECT_EQ(length(dee), static_cast<std::int64_t>(cad::calloutlinkrecordsize));
  EXPECT_EQ(length(dec), static_cast<std::int64_t>(cad::calloutrecordsize));
  EXPECT_TRUE(platform::fileexists(cad::dwgsettingspath("1234-1")));

  doc->add(line(1, 1, 6, 6));
  const std::string keptdee = drive.read(dee);
  cad::ca.calloutlinks.emplace_back();
  cad::ca.calloutlinks.back().callno = 2;
  // A folder where the drawing's file stood: the drawing cannot be written.
  std::filesystem::remove(drive.host(path));
  std::filesystem::create_directory(drive.host(path));
  dialogs->expectmsgbox("The drawing was NOT saved");
  EXPECT_FALSE(cad::savereleasefiles(det));
  EXPECT_EQ(drive.read(dee), keptdee);
  EXPECT_TRUE(doc->modified);
}

}  // namespace
