// The macro formulas files screen: grid and file, creating, copying, deleting and printing, and
// the Qt form over it.
#include <filesystem>
#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/macros/macrosscreen.h"
#include "detailing/ui/frmGetmacros.h"
#include "platform/files.h"
#include "settings/prefscreens.h"
#include "store/macros.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

using detailing::macros::macrosscreen;

// Each test starts with DEFAULT loaded and shown, holding a single formula. TearDown then fails a
// test whose scripted questions were not all asked.
class macrosscreentest : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  macrosscreen s;
  const std::string folder = "C:\\TRILK97\\DATA\\MACROS\\";
  void SetUp() override {
    // A record is a 40-character note, a 40-character formula and the ID from position 80. The
    // note is blank here. In the grid the ID is column 2, the formula column 3 and the note column
    // 4.
    drive.write(folder + "DEFAULT", std::string(40, ' ') + core::padright("L1+S90", 40) + "X1\r\n");
    store::stg.macrofilename = "DEFAULT";
    s.load();
    s.activate();
  }
  void TearDown() override { EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext(); }
  // Lines count from 1. A file that cannot be read fails the test, and a line past its end comes
  // back empty.
  std::string line(const std::string& file, int n) {
    std::vector<std::string> l;
    EXPECT_TRUE(platform::readlines(folder + file, l));
    return n <= static_cast<int>(l.size()) ? l[static_cast<std::size_t>(n - 1)] : "";
  }
};

TEST_F(macrosscreentest, theGridShowsAndSavesTheFileInUpperCase) {
  EXPECT_EQ(s.caption, "Currently Editing Macro Formulas File: DEFAULT");
  EXPECT_EQ(s.grid.celltext(1, 2), "X1");
  EXPECT_EQ(s.grid.celltext(1, 3), "L1+S90");
  EXPECT_EQ(s.grid.celltext(2, 2), "2");  // no ID: the row number
  EXPECT_EQ(s.grid.celltext(1, 1), "Enter Macro Formulas to the right>>");
  EXPECT_EQ(s.grid.celltext(51, 1), "");
  EXPECT_TRUE(s.grid.usertyped(2, 3, "l1*2   "));
  // Typed formulas are upper-cased and lose their trailing blanks before they reach the cell.
  EXPECT_EQ(s.grid.celltext(2, 3), "L1*2");
  EXPECT_TRUE(s.grid.usertyped(2, 4, "a usage note that is longer than thirty-five"));
  // The cell takes 35 characters of note, fewer than the 40 the record has room for.
  EXPECT_EQ(s.grid.celltext(2, 4).size(), 35u);
  EXPECT_FALSE(s.grid.usertyped(3, 1, "x"));  // the instructions are locked
  // Closing is what writes the file, so the record is read back only after it. Row 2 had no ID of
  // its own, and its row number is saved as the ID, padded to three characters.
  s.close();
  const std::string saved = line("DEFAULT", 2);
  EXPECT_EQ(saved.substr(40, 40), core::padright("L1*2", 40));
  EXPECT_EQ(saved.substr(80, 3), "2  ");
  EXPECT_EQ(saved.substr(0, 4), "A US");
  EXPECT_EQ(dialogs->transcript().back(), "displaybox: Saved Macro Formulas File DEFAULT");  // not silent
}

// A file that cannot be written is said, and the save never reads as done.
TEST_F(macrosscreentest, aSaveThatFailsIsSaid) {
  EXPECT_TRUE(s.grid.usertyped(2, 3, "L1*3"));
  // The file has to go before a folder can take its name. With a folder there, the save cannot
  // open the path for writing.
  std::filesystem::remove(drive.host(folder + "DEFAULT"));
  std::filesystem::create_directory(drive.host(folder + "DEFAULT"));  // a folder where the file stood
  dialogs->expectmsgbox("The Macro Formulas File DEFAULT was NOT saved.");
  EXPECT_FALSE(s.savetofile());
  for (const std::string& e : dialogs->transcript()) EXPECT_EQ(e.find("displaybox: Saved"), std::string::npos) << e;
}

TEST_F(macrosscreentest, aNewFileIsMadeEmptyOrAsACopy) {
  store::stg.curjob.jobnumber = "1234";
  // The source is typed in lower case and still finds DEFAULT, whose formula must then show in the
  // new file's grid.
  dialogs->expectinput("Enter the Job Number", "1234")
      .expectinput("Copy from existing", "default")
      .expectmsgbox("1234 -- Macro Formulas file created");
  s.createclick();
  EXPECT_EQ(s.editfilename, "1234");
  EXPECT_EQ(s.grid.celltext(1, 3), "L1+S90");
  // The name is tidied before use: "55/a" loses its slash and becomes 55A. An empty copy source
  // makes a file without formulas, and the new name joins the file list.
  dialogs->expectinput("Enter the Job Number", "55/a").expectinput("Copy from existing", "").expectmsgbox("55A -- Macro");
  s.createclick();
  EXPECT_EQ(s.grid.celltext(1, 3), "");
  EXPECT_TRUE(std::find(s.files.begin(), s.files.end(), "55A") != s.files.end());
  // A name already in use is refused at once, before any question about a copy source.
  dialogs->expectinput("Enter the Job Number", "1234").expectmsgbox("1234 -- This Macro Formulas file already exists!");
  s.createclick();
}

TEST_F(macrosscreentest, aCopySourceOutsideTheFolderIsRefused) {
  // From the macros folder, two steps up and down into SYSTEM does reach this file. It exists, so
  // the refusal comes from where it lies and not from a missing file. Retry asks for the source
  // again, and Cancel gives up with nothing created.
  drive.write("C:\\TRILK97\\SYSTEM\\PARMS", "secret");
  dialogs->expectinput("Copy from existing", "..\\..\\SYSTEM\\PARMS")
      .expectmsgbox("File Not Found: ..\\..\\SYSTEM\\PARMS", platform::resretry)
      .expectinput("Copy from existing", "..\\..\\SYSTEM\\PARMS")
      .expectmsgbox("File Not Found", platform::rescancel);
  EXPECT_FALSE(s.createnewfile("77"));
  EXPECT_FALSE(platform::fileexists(folder + "77"));
  EXPECT_EQ(s.editfilename, "DEFAULT");
}

TEST_F(macrosscreentest, aFailedCreationKeepsTheCurrentFile) {
  // The name is already taken by an empty file. Calling createnewfile directly passes over the
  // check in createclick, so the creation itself has to fail and leave the edited file and caption
  // alone.
  drive.write(folder + "88", "");
  dialogs->expectinput("Copy from existing", "").expectmsgbox("could not be created");
  EXPECT_FALSE(s.createnewfile("88"));
  EXPECT_EQ(s.editfilename, "DEFAULT");
  EXPECT_EQ(s.caption, "Currently Editing Macro Formulas File: DEFAULT");
}

TEST_F(macrosscreentest, deletingTheEditedFileSwitchesToTheDefault) {
  drive.write(folder + "99", std::string(40, ' ') + core::padright("L2", 40) + "Z\r\n");
  dialogs->expectmsgbox("Now you can Edit Macro Formulas File: 99");
  s.fileclick("99");
  EXPECT_EQ(s.grid.celltext(1, 3), "L2");
  // The default file cannot be deleted, in whatever case its name is typed.
  dialogs->expectinput("File Number to Delete", "default").expectmsgbox("Cannot be Deleted");
  s.deleteclick();
  dialogs->expectinput("File Number to Delete", "99").expectmsgbox("Are You Sure??", platform::resno).expectmsgbox("No Action Taken");
  s.deleteclick();
  dialogs->expectinput("File Number to Delete", "99")
      .expectmsgbox("Are You Sure??", platform::resyes)
      .expectmsgbox("Switching to Default File");
  s.deleteclick();
  EXPECT_FALSE(platform::fileexists(folder + "99"));
  // After the switch the name is held in lower case, unlike the DEFAULT set at the start, so a
  // comparison of this name must allow for case. The formula below shows that the same file was
  // loaded.
  EXPECT_EQ(s.editfilename, "default");
  EXPECT_EQ(s.grid.celltext(1, 3), "L1+S90");
  dialogs->expectinput("File Number to Delete", "99").expectmsgbox("99 -- Macro Formulas file not found!");
  s.deleteclick();
}

TEST_F(macrosscreentest, aFileWithoutFormulasPrints900EntriesOn18Pages) {
  // Clears the one formula in the file, which leaves the printout with blank entries only: 900
  // over 18 pages, or 50 a page.
  s.grid.setcelltext(1, 3, "");
  std::string printed;
  // Takes the place of the printing and records the title and path it was handed.
  settings::prefscreenhooks.printtextfile = [&](bool, core::flag, std::int16_t, const std::string& path,
                                               const std::string& title, std::int16_t) { printed = title + "|" + path; };
  s.printclick();
  EXPECT_EQ(printed, "Printout Macro File|" + settings::gs.tempfilepath);
  const auto lines = s.printoutlines();
  // Form feeds stand between pages, so 18 pages have 17.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "\f"), 17);
  EXPECT_EQ(lines[0], std::string(25, ' ') + "MACROS PRINTOUT FILE = DEFAULT");
  EXPECT_EQ(lines[3].size(), 78u);
  EXPECT_EQ(lines[3].substr(37, 18), "ID   Macro Formula");
  EXPECT_EQ(lines[3].substr(65, 12), "Page 1 of 18");
  // The first entry is the sixth line of the page. X1 keeps its ID although its formula was
  // cleared, and the next entry shows its row number.
  EXPECT_EQ(lines[5].substr(37, 3), "X1 ");
  EXPECT_EQ(lines[6].substr(37, 2), "2 ");
  EXPECT_EQ(lines.back(), std::string(78, '*'));
}

TEST_F(macrosscreentest, theLengthModeIsLeftAlone) {
  // The flags use -1 for on and 0 for off. Metric is set here so that a screen switching to
  // imperial for its own use and not switching back would be noticed.
  settings::gs.isimperiallengths = 0;
  settings::gs.ismetriclengths = -1;
  macrosscreen again;
  again.load();
  again.activate();
  again.close();
  EXPECT_EQ(settings::gs.ismetriclengths, -1);
  EXPECT_EQ(settings::gs.isimperiallengths, 0);
}

TEST_F(macrosscreentest, theFormShowsTheFileAndSavesOnClose) {
  // Qt needs its application object before the first widget is created.
  testsupport::qtapp();
  detailing::ui::frmGetmacros f;
  f.show();
  // The form has its own model, separate from the fixture's s, so this edit can reach the file
  // only through the form.
  f.model().grid.usertyped(4, 3, "l1+l2");
  // A picture is saved only when the environment variable names a folder; an ordinary run skips
  // it.
  if (const char* shots = std::getenv("TRILK_SCREENSHOTS")) f.grab().save(QString(shots) + "/frmGetmacros.png");
  EXPECT_EQ(f.windowTitle().toStdString(), "Currently Editing Macro Formulas File: DEFAULT");
  EXPECT_NE(f.findChild<QPushButton*>("cmdDeleteafile"), nullptr);
  f.reject();
  EXPECT_EQ(line("DEFAULT", 4).substr(40, 5), "L1+L2");
}

}  // namespace
