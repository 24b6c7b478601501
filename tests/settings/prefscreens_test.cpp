// The two preference entry screens, driven offscreen, and their printout.
#include "settings/ui/frmGetparms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <cstdlib>

#include "core/basic.h"
#include "platform/files.h"
#include "settings/parms.h"
#include "settings/prefscreens.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

using settings::gs;

QApplication& app() { return testsupport::qtapp(); }

// The prompt fills columns 1 to 40 and the value starts at column 41, which is why the tests read
// values back with mid(..., 41).
std::string line(const std::string& prompt, const std::string& value) { return core::padright(prompt, 40) + value; }

// A setup preferences file with working values on the lines the decoder insists on.
std::string parmsfile(std::map<int, std::string> values, std::map<int, std::string> prompts = {}) {
  // A default goes in only where the test gave no value of its own, so a test can replace any of
  // these six lines, even with an empty string.
  for (const auto& [n, v] : std::map<int, std::string>{
           {1, "C:"}, {22, "Courier"}, {23, "12"}, {33, "Courier"}, {34, "9.75"}, {69, "5"}})
    if (!values.count(n)) values[n] = v;
  std::string text;
  // A line without a given prompt reads "Prompt n", and values[n] supplies an empty string for a
  // number missing from the map.
  for (int n = 1; n <= 618; ++n)
    text += line(prompts.count(n) ? prompts[n] : "Prompt " + std::to_string(n), values[n]) + "\r\n";
  return text;
}

// ASSERT works only in functions returning void, so a failed read is reported with EXPECT and the
// caller still gets a list, perhaps a short one. Check its size before indexing.
std::vector<std::string> filelines(const std::string& path) {
  std::vector<std::string> l;
  EXPECT_TRUE(platform::readlines(path, l));
  return l;
}

// The drive and the dialog script are built before SetUp and destroyed after TearDown. A screen is
// local to its test body, so it is gone before the globals are reset.
class prefscreens : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs the application object before the first widget is constructed.
    app();
    testsupport::resetglobals();
  }
  void TearDown() override { testsupport::resetglobals(); }
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  const std::string parms = "C:\\TRILK97\\SYSTEM\\PARMS.TXT";
};

TEST_F(prefscreens, setupscreenshowseverylineandsavesonclose) {
  const std::string wide = std::string(45, 'W') + "      tail";  // edited elsewhere: 60 characters
  drive.write(parms, parmsfile({{5, std::string(40, 'Q')}, {6, wide}, {200, " yes "}, {201, "n"}}));
  settings::frmGetparms screen;
  auto& g = screen.grid()->grid();
  EXPECT_EQ(screen.windowTitle(), "TRILK 97 Preferences Entry Screen");
  // The row count is the screen's own: 800 rows, though the file holds 618 lines.
  EXPECT_EQ(g.maxrows(), 800);
  EXPECT_EQ(g.celltext(7, 1), "Prompt 7");
  EXPECT_EQ(g.celltext(5, 2), std::string(40, 'Q'));
  EXPECT_EQ(g.columnheader(2), "TRILK 97 Preference Input");
  EXPECT_EQ(g.activerow(), 1);
  EXPECT_EQ(g.activecol(), 2);
  EXPECT_FALSE(g.usertyped(7, 1, "no"));  // prompts are locked
  // The text is accepted but cut: 48 characters are typed and the cell keeps the first 40.
  EXPECT_TRUE(g.usertyped(5, 2, "short value and more than forty characters typed"));
  EXPECT_EQ(g.celltext(5, 2).size(), 40u);
  // The cell shrinks from 40 characters to 5, so the save has to blank the columns the longer text
  // filled.
  g.usertyped(5, 2, "short");
  EXPECT_NE(screen.findChild<QPushButton*>("cmdExit"), nullptr);

  screen.reject();  // Esc: saves and decodes
  const auto l = filelines(parms);
  // The checks below index up to l[200], so a short file must end the test here. The list counts
  // from 0: preference 5 is l[4].
  ASSERT_GE(l.size(), 618u);
  EXPECT_EQ(l[4], core::padright(line("Prompt 5", "short"), 100));  // nothing of the old value is left
  EXPECT_EQ(l[5], core::padright(line("Prompt 6", wide), 100));  // not typed into: stored again unchanged
  EXPECT_EQ(core::mid(l[199], 41, 2), "Y ");
  EXPECT_EQ(core::mid(l[200], 41, 2), "N ");
  EXPECT_EQ(core::rtrimblanks(core::mid(l[21], 41)), "Courier");
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

TEST_F(prefscreens, findsearchesonfromtheactiverowandoffersline1) {
  // One match sits in a value and the other in a prompt, so the search has to look at both
  // columns, and without regard to case.
  drive.write(parms, parmsfile({{120, "Widget"}}, {{300, "Special widget prompt"}}));
  settings::frmGetparms screen;
  dialogs->expectinput("Enter search string", "widget")
      .expectmsgbox("WIDGET found on Line 120", platform::resok)
      .expectmsgbox("WIDGET found on Line 300", platform::rescancel);
  screen.cmdFind_Click();
  // Cancel on a hit ends the search and leaves that row active, which is where the next search
  // picks up.
  EXPECT_EQ(screen.grid()->grid().activerow(), 300);
  EXPECT_EQ(screen.findbutton()->text(), "Find");

  // From row 300: lines 301 on, then from line 1 again.
  dialogs->expectinput("Enter search string", "WIDGET")
      .expectmsgbox("WIDGET: No more occurrences found\r\n\r\n(search started on line 301)")
      .expectmsgbox("Continue Searching for WIDGET on LINE 1", platform::resok)
      .expectmsgbox("WIDGET found on Line 120", platform::resok)
      .expectmsgbox("WIDGET found on Line 300", platform::resok)
      .expectmsgbox("WIDGET: No more occurrences found", platform::resok);
  screen.cmdFind_Click();
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  const auto& t = dialogs->transcript();
  EXPECT_EQ(t.back().find("search started"), std::string::npos);

  // A typed value is not searched until it has been saved.
  screen.grid()->grid().usertyped(50, 2, "gadget");
  // Row 50 must lie ahead of the search, so that the miss comes from the unsaved value and not
  // from the starting row.
  screen.grid()->grid().setactivecell(1, 2);
  dialogs->expectinput("Enter search string", "gadget").expectmsgbox("GADGET: No more occurrences found");
  screen.cmdFind_Click();
  // Cancelling the input box only sounds the error.
  dialogs->expectinput("Enter search string", "");
  screen.cmdFind_Click();
  EXPECT_EQ(screen.findbutton()->text(), "Find");
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  dialogs->allowunscripted();
}

TEST_F(prefscreens, findoffersthelastsearchuntilthescreencloses) {
  drive.write(parms, parmsfile({{120, "Widget"}}));
  settings::frmGetparms screen;
  dialogs->expectinput("Enter search string", "widget").expectmsgbox("WIDGET found on Line 120", platform::rescancel);
  screen.cmdFind_Click();
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  // Unscripted boxes take their defaults: the input box offers the last search text.
  dialogs->allowunscripted();
  screen.grid()->grid().setactivecell(1, 2);
  screen.cmdFind_Click();
  // Counts over the whole transcript, so the totals add up: the scripted hit and the one from the
  // default answers make 2.
  auto found = [&] {
    int n = 0;
    for (const auto& t : dialogs->transcript()) n += t.find("WIDGET found on Line 120") != std::string::npos;
    return n;
  };
  EXPECT_EQ(found(), 2);

  screen.grid()->grid().usertyped(9, 2, "typed");
  screen.findChild<QPushButton*>("cmdExit")->click();  // saves like every way of closing
  EXPECT_EQ(core::rtrimblanks(filelines(parms)[8]), line("Prompt 9", "typed"));
  // Closed: the last search text is forgotten, so the default is empty and nothing is searched.
  screen.grid()->grid().setactivecell(1, 2);
  // The screen object outlives its closing, so the handler can still be called; a count that stays
  // at 2 shows that no search ran.
  screen.cmdFind_Click();
  EXPECT_EQ(found(), 2);
  EXPECT_EQ(screen.findbutton()->text(), "Find");
}

TEST_F(prefscreens, printhardcopywritesthepagesandhandsthemtotheprinter) {
  drive.write(parms, parmsfile({{700, "last value"}}));
  settings::frmGetparms screen;
  std::vector<std::string> printed;
  // Stands in for the printer. The title is pushed before the path, so a list of exactly two
  // entries also proves a single call.
  settings::prefscreenhooks.printtextfile = [&](bool pattern, settings::flag, std::int16_t first,
                                               const std::string& path, const std::string& title, std::int16_t limit) {
    EXPECT_FALSE(pattern);
    EXPECT_EQ(first, 6);
    EXPECT_EQ(limit, 9999);
    printed.push_back(title);
    printed.push_back(path);
  };
  dialogs->expectinput("Starting Line Number", "0").expectinput("Ending Line Number", "5000");
  screen.cmdPrintfile_Click();
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[0], "Printout Setup File");
  const auto out = filelines(gs.tempfilepath);
  // 800 lines: 16 pages of 50, each with its 5-line heading, and the closing line.
  EXPECT_EQ(out.size(), 800u + 16 * 5 + 15 + 1);
  // The heading takes out[0] to out[4], so preference 1 is out[5], with its number from column 71.
  EXPECT_EQ(out[0], std::string(30, ' ') + "SETUP FILE PRINTOUT");
  EXPECT_EQ(out[5], core::padright(line("Prompt 1", "C:"), 70) + "[1]");
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  dialogs->allowunscripted();
}

TEST_F(prefscreens, printoutlayout) {
  // Element 0 is left empty so that l[n] is preference n.
  std::vector<std::string> l(121);
  for (int n = 1; n <= 120; ++n) l[n] = line("P" + std::to_string(n), n == 2 ? std::string(30, 'v') : "v");
  const auto out = settings::prefsprintoutlines(l, 1, 120, "T");
  EXPECT_EQ(out.size(), 120u + 3 * 5 + 2 + 1);
  // Page one is 5 heading lines and 50 preferences, indices 0 to 54, so the form feed stands alone
  // at 55. The 120 lines make pages of 50, 50 and 20, with two breaks between them.
  EXPECT_EQ(out[55], "\f");
  EXPECT_EQ(out[3].substr(40, 24), "Setup Parameters Setting");
  EXPECT_EQ(out[3].substr(70), "Line ");
  EXPECT_EQ(out[6], core::padright(line("P2", std::string(30, 'v')), 75));  // reaches column 70: no number
  EXPECT_EQ(out[7], core::padright(line("P3", "v"), 70) + "[3]");
  EXPECT_EQ(out.back(), std::string(75, '*'));
  // Only the 5 heading lines and the closing row of stars remain.
  EXPECT_EQ(settings::prefsprintoutlines(l, 9, 3, "T").size(), 6u);  // start after end: no lines
}

TEST_F(prefscreens, cadscreeneditsthecadpreferences) {
  std::string cad;
  for (int n = 1; n <= 50; ++n) cad += line("Cad prompt " + std::to_string(n), n == 24 ? "Y" : "") + "\r\n";
  drive.write("C:\\TRILK97\\SYSTEM\\PARMSCAD.TXT", cad);
  // The .que file supplies prompt 1 only. The other prompts stay as PARMSCAD.TXT has them, as "Cad
  // prompt 4" shows after the save.
  drive.write("C:\\TRILK97\\SYSTEM\\PARMSCAD.que", "New prompt 1\r\n");
  settings::CADfrmGetparms screen;
  auto& g = screen.grid()->grid();
  EXPECT_EQ(g.maxrows(), 400);
  EXPECT_EQ(g.celltext(1, 1), "New prompt 1");
  EXPECT_EQ(g.celltext(24, 2), "Y");
  EXPECT_EQ(screen.findChild<QPushButton*>("cmdExit"), nullptr);
  g.usertyped(4, 2, "c:\\drawings\\");
  screen.show();
  screen.close();  // the window's close button
  const auto l = filelines("C:\\TRILK97\\SYSTEM\\PARMSCAD.TXT");
  // The save writes all 400 grid rows, although the file started with 50 lines.
  ASSERT_EQ(l.size(), 400u);
  EXPECT_EQ(core::rtrimblanks(l[3]), line("Cad prompt 4", "c:\\drawings\\"));
  EXPECT_EQ(l[3].size(), 100u);
}

// A new drive's screens: readable prompts, both windows inside the screen (the lines scroll), the
// buttons and both columns in full view.
TEST_F(prefscreens, anewdrivesscreensfitthescreen) {
  settings::frmGetparms setup;
  settings::CADfrmGetparms cad;
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The casts give the list one element type, so both screens go through the same checks.
  for (settings::preferencesscreen* w : {static_cast<settings::preferencesscreen*>(&setup),
                                         static_cast<settings::preferencesscreen*>(&cad)}) {
    w->show();
    // Layout and focus settle while events are handled, so the geometry is read only after this.
    QApplication::processEvents();
    EXPECT_TRUE(screen.contains(w->frameGeometry())) << w->objectName().toStdString();
    const QRect grid = w->grid()->geometry();
    EXPECT_TRUE(w->rect().contains(grid));
    EXPECT_TRUE(w->rect().contains(w->findbutton()->geometry()));
    EXPECT_EQ(w->focusWidget(), w->grid()) << "the user types into the grid first";
    // The viewport leaves out the scroll bar, so columns no wider than it can be seen without
    // scrolling sideways.
    int columns = 0;
    for (int c = 0; c < w->grid()->model()->columnCount(); ++c) columns += w->grid()->columnWidth(c);
    EXPECT_LE(columns, w->grid()->viewport()->width()) << "columns cut";
    // Pictures are saved only when this variable names a folder, one for each screen under its
    // object name.
    if (const char* keep = std::getenv("TRILK_SCREENSHOTS"))
      w->grab().save(QString(keep) + "/" + w->objectName() + ".png");
  }
  EXPECT_EQ(setup.grid()->grid().celltext(36, 1), "Sort the releases screen (Y/N)");
}

}  // namespace
