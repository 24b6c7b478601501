// The detailing screen's commands whose work another library does, reached as the user reaches
// them: "?" in Typ opens the bend types chart and the clicked type lands in the cell; Entry Tips
// and a function code's guidelines open their viewers; the panel zones notice; the lock keys
// put back after typed keys; Count Entities counts a drawing selection through the misc menu.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cad/connect/connection.h"
#include "cad/drawing/cadentities.h"
#include "cad/drawing/cadprefs.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/calculatorskeys.h"
#include "detailing/comments.h"
#include "detailing/editing/lineediting.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/guidelines.h"
#include "detailing/menus/menus.h"
#include "detailing/screenhooks.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "functions/engine/functioncodes.h"
#include "materials/materials.h"
#include "platform/cad.h"
#include "platform/os.h"
#include "platform/qt/qtgrid.h"
#include "platform/seam.h"
#include "printing/bendsheet/bendsheet.h"
#include "printing/bendsheet/ui/frmZZprintbendtypes.h"
#include "printing/helpers.h"
#include "printing/ui/frmViewfile.h"
#include "detailing/screenroad.h"
#include "support/qtapp.h"
#include "detailing/nodrawing.h"
#include "support/kept.h"
#include "support/tempdrive.h"

namespace {

using detailing::dg;

// The screen on a fresh release of one empty line; every hook and seam back at its start after.
class wiredscreen : public ::testing::Test {
 protected:
  // Members are built before SetUp and destroyed in reverse order after TearDown, so the temporary
  // drive outlives the dialogs, the drawing and the saved hooks.
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::nodrawing drawing;
  testsupport::kept<detailing::actionhookset> actions{detailing::actionhooks};
  detailing::CADfrmBarlst* screen = nullptr;

  void SetUp() override {
    testsupport::qtapp();
    // The reset comes before the screen opens, so hooks set by an earlier test in this process are
    // not in force while the release is being opened.
    resetall();
    screen = screenroad::openemptyrelease(dialogs, "70", "70-1");
  }
  void TearDown() override {
    // The fixture owns the screen through a raw pointer. It is deleted here, while the drive,
    // dialogs and drawing members still exist; a null pointer after a failed SetUp does no harm.
    delete screen;
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
    // The tests replace these two with lambdas that hold references to their own locals. Putting
    // the modal exec back keeps a later caller from reaching variables that are gone.
    printing::showbendtypesform = [](printing::frmZZprintbendtypes& f) { f.exec(); };
    printing::showviewer = [](QDialog& d) { d.exec(); };
    resetall();
  }
  static void resetall() {
    detailing::reseteditinghooks();
    detailing::resetmenuhooks();
    printing::resetbendsheet();
  }
  // Reads the grid's cell rather than the line array, so a test can check the display and the
  // stored line separately.
  static std::string shown(int row, int col) { return core::trimvariant(dg.zgrid.celltext(row, col)); }
};

TEST_F(wiredscreen, questionMarkInTypOpensTheBendTypesChartAndTheClickedTypeLandsInTheCell) {
  // The files are empty because only their names matter: the chart lists them, and the count of 3
  // checked below comes from these names.
  for (const char* name : {"S1.WMF", "T1.WMF", "17.WMF"}) drive.write(settings::gs.miscfolder + "bendswmf\\" + name, "");
  printing::installbendtypesform();
  std::vector<std::string> listed;
  // Runs where the modal exec would, so returning from it counts as closing the form. An ASSERT in
  // here leaves only the lambda; the test body carries on and its later checks fail as well.
  printing::showbendtypesform = [&](printing::frmZZprintbendtypes& form) {
    auto* list = form.findChild<QListWidget*>("File1");
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->count(); ++i) listed.push_back(list->item(i)->text().toStdString());
    // MatchFixedString ignores case unless told otherwise, so the entry is found even if the list
    // shows the file name in another case.
    const auto found = list->findItems("T1.WMF", Qt::MatchFixedString);
    ASSERT_EQ(found.size(), 1);
    // Making the item current stands in for the user's click; no mouse event is sent.
    list->setCurrentItem(found.front());
    if (const char* keep = std::getenv("TRILK_SCREENSHOT_BENDTYPES")) {  // to look at
      form.show();
      QCoreApplication::processEvents();
      form.grab().save(keep);
    }
  };
  const int row = detailing::gridrowofindex(1);
  auto& g = dg.zgrid;
  // The move is tried first. If it returns false, the cursor must already stand on row and column
  // 21, otherwise typing would go to another cell.
  ASSERT_TRUE(g.userleavecell(row, 21) || (g.activerow() == row && g.activecol() == 21));
  ASSERT_TRUE(g.usertyped(row, 21, "?"));
  // Leaving for column 20 ends the edit of the Typ cell. The checks wait until this is done and
  // the queued events have run.
  g.userleavecell(row, 20);
  QCoreApplication::processEvents();
  EXPECT_EQ(listed.size(), 3u);
  // The chosen T1.WMF arrives without its extension, in the stored line and in the displayed cell
  // alike.
  EXPECT_EQ(core::trimvariant(dg.linearray[1].typ), "T1");
  EXPECT_EQ(shown(row, 21), "T1");

  // Closed without a click: the line keeps a blank type.
  printing::showbendtypesform = [](printing::frmZZprintbendtypes&) {};
  // The line still holds T1 from the first round, so the blank expected at the end shows that
  // neither the typed question mark nor the earlier type survives.
  ASSERT_TRUE(g.userleavecell(row, 21) || (g.activerow() == row && g.activecol() == 21));
  ASSERT_TRUE(g.usertyped(row, 21, "?"));
  g.userleavecell(row, 20);
  EXPECT_EQ(core::trimvariant(dg.linearray[1].typ), "");
}

TEST_F(wiredscreen, entryTipsOpenTheTipsViewerAndGiveTheGridTheKeyboardBack) {
  detailing::screenhooks.entrytips = [] { printing::frmViewfile::entrytips(); };
  std::string caption;
  printing::showviewer = [&](QDialog& d) { caption = d.windowTitle().toStdString(); };
  auto* tips = screen->findChild<QPushButton*>("cmdEntrytips");
  ASSERT_NE(tips, nullptr);
  tips->click();
  EXPECT_FALSE(caption.empty());
  std::vector<std::string> written;
  // The tips travel to the viewer through the temporary file, so the file's lines are compared
  // with the source list instead of the dialog's contents.
  ASSERT_TRUE(platform::readlines(settings::gs.tempfilepath, written));
  EXPECT_EQ(written, printing::entrytipslines());
  EXPECT_EQ(detailing::ag.activecontrol, "zgrid");
}

TEST_F(wiredscreen, doubleClickOnAFunctionCodeShowsItsGuidelinesFromTheManual) {
  // The intro names 6.10 without the heading marker and must be passed over. The section starts at
  // the marked 6.10 line and stops before 6.12; the blanks after "run." are trimmed, while the
  // empty line before 6.12 is kept.
  drive.write(detailing::manualfilepath(),
              "intro mentions 6.10\r\nTRILK 97 >> 6.10 LINE and GRID\r\nLay out the run.  \r\n\r\n"
              "Spacing first.\r\n\r\nTRILK 97 >> 6.12 GRIX\r\nnot this\r\n");
  struct shownfile {
    std::string title;
    std::vector<std::string> lines;
  } got;
  // The file is read during the call, and count must include the title and the blank line under
  // it: 7 for the text above.
  detailing::actionhooks.showguidelinesviewer = [&](const std::string& path, const std::string& title, int count) {
    got.title = title;
    EXPECT_TRUE(platform::readlines(path, got.lines));
    EXPECT_EQ(count, static_cast<int>(got.lines.size()));
  };
  functions::loadfunctioncodetable();
  // The code is stored straight in the line, so no cell is typed in or left before the double
  // click.
  dg.linearray[1].code = core::padright("LINE", 4);
  const int row = detailing::gridrowofindex(1);
  // This call takes the column first and then the row, the reverse of celltext, usertyped and
  // userleavecell.
  dg.zgrid.dblclick(11, row);
  EXPECT_EQ(got.title,
            "*****************  LINE: Guidelines from the TRILK 97 Manual for Function Code LINE *****************");
  const std::vector<std::string> expected = {got.title, "", "TRILK 97 >> 6.10 LINE and GRID", "Lay out the run.", "",
                                             "Spacing first.", ""};
  EXPECT_EQ(got.lines, expected);
}

// --- the manual's sections, without the screen ---

class guidelines : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::kept<detailing::actionhookset> actions{detailing::actionhooks};
  std::vector<std::string> sounds;
  void SetUp() override {
    drive.write("C:\\SOUNDS\\ERROR.WAV", "RIFF");
    settings::gs.errorsoundfile = "C:\\SOUNDS\\ERROR.WAV";
    // The player only records that a sound was asked for, which lets a test count the error sounds
    // without playing them.
    platform::setsoundplayer([this](platform::sound) { sounds.push_back("sound"); });
  }
  void TearDown() override {
    // The player holds this fixture's address, so it has to be removed before the fixture is
    // destroyed.
    platform::setsoundplayer(nullptr);
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }
  void manual(const std::string& text) { drive.write(detailing::manualfilepath(), text); }
};

TEST_F(guidelines, sectionsByCodeHeadingEndTextAndLimits) {
  // Starting a section needs the ">>" marker, but ending it does not: the plain sentence naming
  // 6.12 closes it, so only the heading and "first" come back and "after" is left out.
  manual("6.10 without the heading marker\r\nTRILK 97 >> 6.10\r\nfirst\r\nsee 6.12 for grids\r\nafter\r\n");
  const std::vector<std::string> line = {"TRILK 97 >> 6.10", "first"};
  EXPECT_EQ(detailing::functioncodesection("LINE"), line);
  // Blanks around the code are ignored but its case counts, so " GRID " finds the section it
  // shares with LINE while "line" finds nothing. A code without a section gives an empty result
  // and no error sound.
  EXPECT_EQ(detailing::functioncodesection(" GRID "), line);
  EXPECT_TRUE(detailing::functioncodesection("line").empty());
  EXPECT_TRUE(detailing::functioncodesection("ZZZZ").empty());
  EXPECT_TRUE(sounds.empty());

  manual("6.10 heading without the marker\r\nabout 6.10\r\n");
  EXPECT_TRUE(detailing::functioncodesection("LINE").empty());

  // The heading and 600 rows make 601 lines, and a section is cut at 500. With the heading as the
  // first, the last one kept is row 498.
  std::string big = "TRILK 97 >> 6.80 FPAD\r\n";
  for (int i = 0; i < 600; ++i) big += "row " + std::to_string(i) + "\r\n";
  manual(big);
  const auto fpad = detailing::functioncodesection("FPAD");
  ASSERT_EQ(fpad.size(), 500u);
  EXPECT_EQ(fpad.back(), "row 498");
}

// No manual is written to the drive here. The viewer is still called, with the title and two blank
// lines, and the caller's code comes back trimmed because it is passed by reference.
TEST_F(guidelines, aMissingManualSoundsTheErrorAndShowsTheTitleAlone) {
  std::vector<std::string> lines;
  detailing::actionhooks.showguidelinesviewer = [&](const std::string& path, const std::string&, int) {
    EXPECT_TRUE(platform::readlines(path, lines));
  };
  std::string code = "  LINE ";
  detailing::functioncodeguidelines(code);
  EXPECT_EQ(code, "LINE");
  EXPECT_EQ(sounds.size(), 1u);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "");
}

// This test leaves the viewer hook unfilled, so it relies on the other tests' viewers having been
// taken out again when their fixtures ended.
TEST_F(guidelines, theGuidelinesViewerIsASeamThatNamesItselfWhenUnfilled) {
  manual("TRILK 97 >> 6.10\r\nx\r\n");
  std::string code = "LINE";
  try {
    detailing::functioncodeguidelines(code);
    ADD_FAILURE() << "no seam error";
  } catch (const platform::seamerror& e) {
    EXPECT_EQ(e.seam, "detailing::actionhooks.showguidelinesviewer");
  }
}

TEST_F(guidelines, panelZonesNoticeShowsAndLeavesItsText) {
  dialogs->expectmsgbox("Panels can now have from 1 to 4 Vertical Zones");
  std::string text;
  detailing::noticepanelzones(text);
  // rfind with position 0 can match only at the very start, so this checks how the text begins.
  EXPECT_EQ(text.rfind("Important: Please take a minute now to carefully STUDY this message!\r\n\r\n\r\n", 0), 0u);
  EXPECT_NE(text.find("zone #4, if needed.\r\n\r\n\r\nImportant! Remember to enter ?"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
  EXPECT_NE(dialogs->transcripttext().find("BEFORE you click okay, first READ this CAREFULLY!"), std::string::npos);
}

// --- lock keys ---

TEST(lockkeys, typedKeysThatChangeALockKeyLeaveItAsItWas) {
  // These three flags act as the keyboard: the reader reports them, the toggler flips them, and
  // flips records which keys were toggled and in what order.
  bool caps = false, num = true, scroll = true;
  std::vector<std::string> flips;
  platform::setlockkeyreader([&](platform::lockkey k) {
    return k == platform::lockkey::capslock ? caps : k == platform::lockkey::numlock ? num : scroll;
  });
  platform::setlockkeytoggler([&](platform::lockkey k) {
    bool& state = k == platform::lockkey::capslock ? caps : k == platform::lockkey::numlock ? num : scroll;
    state = !state;
    flips.push_back(k == platform::lockkey::capslock ? "caps" : k == platform::lockkey::numlock ? "num" : "scroll");
  });
  // The text turns Caps Lock on as it is typed.
  platform::setsendtext([&](const std::string& text) {
    // Only text with a tilde switches Caps Lock on, so "12~" disturbs a lock and "70-2" does not.
    if (text.find('~') != std::string::npos) caps = true;
  });
  detailing::sendkeyskeeplocks("12~", 1);
  EXPECT_FALSE(caps);
  EXPECT_TRUE(num);
  EXPECT_TRUE(scroll);
  // A single flip is expected: Caps Lock was changed by the typing and is toggled back, while the
  // two untouched locks must not be toggled at all.
  EXPECT_EQ(flips, std::vector<std::string>{"caps"});
  flips.clear();
  detailing::sendkeyskeeplocks("70-2", 0);
  EXPECT_TRUE(flips.empty());
  EXPECT_TRUE(num && scroll && !caps);
  detailing::numlocktoggle();
  detailing::scrolllocktoggle();
  EXPECT_FALSE(num || scroll);
  // The callbacks refer to this test's locals and have no fixture to clear them, so they are
  // removed here. The checks above are EXPECTs, which let a failing run still reach these lines.
  platform::setlockkeyreader(nullptr);
  platform::setlockkeytoggler(nullptr);
  platform::setsendtext(nullptr);
}

// --- drawing commands through the menus ---

class drawingcommands : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::kept<detailing::actionhookset> actions{detailing::actionhooks};
  void SetUp() override {
    platform::cad::resetapp();
    detailing::resetmenuhooks();
    // Supplies the drawing hooks the tests call without setting them, such as cadpickpoint and
    // fractionstocadcodes; the kept member puts actionhooks back afterwards.
    cad::installdrawingcommands();
    // This fixture opens no screen, so hiding the menu is made to do nothing. It must follow
    // resetmenuhooks, which would undo it.
    detailing::menuhooks.hidemiscmenu = [](bool) {};
  }
  void TearDown() override {
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
    detailing::resetmenuhooks();
    platform::cad::resetapp();
  }
};

TEST_F(drawingcommands, countEntitiesCountsTheSelectionThroughTheMiscMenu) {
  auto* doc = platform::cad::app().add("J70-1.dxf").get();
  std::vector<std::string> chosen;
  for (int i = 0; i < 3; ++i) {
    platform::cad::entity e;
    e.kind = i < 2 ? platform::cad::entitykind::line : platform::cad::entitykind::text;
    e.points = {{0, 0, 0}, {1, 1, 0}};
    // The two lines carry "F1" as well, yet only the text entity may count as a match, hence 1
    // match among 3 entities.
    e.text = "F1";
    e.height = 1;
    chosen.push_back(doc->add(e).handle);
  }
  auto picks = std::make_shared<platform::cad::scriptpicker>();
  // The first pick is empty and raises the "Try again?" question; the scripted yes leads to the
  // second pick, which returns the three handles.
  picks->selections = {std::vector<std::string>{}, chosen};
  platform::cad::app().picks = picks;
  dialogs->expectinput("(Optional) Enter String or Block Name to Match Below:", "F1")
      .expectmsgbox("No Objects Selected. Try again?", platform::resyes)
      .expectmsgbox("3 = Total entities you just Selected");
  EXPECT_TRUE(detailing::miscmenuclick("cmdCountentities"));
  const std::string t = dialogs->transcripttext();
  EXPECT_NE(t.find("2 Lines found"), std::string::npos) << t;
  EXPECT_NE(t.find("1 Text/Mtext Entities matched the string F1"), std::string::npos) << t;
}

TEST_F(drawingcommands, withoutADrawingCountEntitiesSaysSoAndAPickIsRefused) {
  dialogs->expectinput("(Optional) Enter String or Block Name to Match Below:", "")
      .expectmsgbox("No drawing is open")
      .expectmsgbox("No CAD drawing is connected.");
  // The click returns true even though there is no drawing to count in; the lack of one is told
  // through the message box.
  EXPECT_TRUE(detailing::miscmenuclick("cmdCountentities"));
  detailing::point2d p;
  EXPECT_FALSE(detailing::actionhooks.cadpickpoint(p, "Pick"));
}

TEST_F(drawingcommands, setupMenuSetsTheDrawingsTextHeightAndWidthFactor) {
  // The CAD globals and drawing settings outlive a test and this fixture does not reset them, so
  // they are cleared both before and after.
  cad::resetcadglobals();
  detailing::dg.dwgsettings = {};
  dialogs->expectinput("Enter the Text Height", "4").expectinput("Enter the Text Width Scale Factor", "0.9");
  detailing::setupmenuclick("cmdSettextheight");
  EXPECT_FLOAT_EQ(cad::cg.cadtextwidthfactor, 0.9f);
  cad::resetcadglobals();
  detailing::dg.dwgsettings = {};
}

TEST_F(drawingcommands, commentTextsTakeTheDrawingsFractionCodes) {
  cad::resetcadglobals();
  cad::cg.cadprefline7 = "%%h";
  // The whole "1/2%%" is replaced by the code set in cadprefline7, while the 3 and the word after
  // it stay as they are.
  EXPECT_EQ(detailing::actionhooks.fractionstocadcodes("3 1/2%% BARS"), "3 %%h BARS");
  cad::resetcadglobals();
}

}  // namespace
