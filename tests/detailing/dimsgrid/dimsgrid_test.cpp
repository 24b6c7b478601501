// The bend-dimension grid beside a bent line: its layout, its rows, each entry becoming the
// line's dimension, the hold marks in both grids, the conversion box and the bend picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "detailing/dimsgrid/dimsgrid.h"
#include "detailing/gridactions.h"
#include "detailing/programhooks.h"
#include "detailing/edit_support.h"
#include "platform/files.h"
#include "platform/os.h"
#include "platform/paths.h"
#include "platform/smallwmf.h"

namespace {

using detailing::dd;
using detailing::dg;
using edittest::dimslot;

class dimsgrid : public edittest::editscreen {
 protected:
  void SetUp() override {
    edittest::editscreen::SetUp();
    detailing::resetdimsgridstate();
    detailing::installdimsgrid();
    drive.write("C:\\windows\\media\\Windows XP Error.wav", "w");
    openjob();
  }
  store::barline& bent(const std::string& typ, int gridrow = 1) {
    auto& l = line(1);
    l.qty = 1;
    l.szgr = core::padright("5", 12);
    l.typ = core::padright(typ, 3);
    dg.zgrid.setactivecell(gridrow, 21);
    detailing::zgriddimsinputsgetmodify(1);
    return l;
  }
  // Rows count from 1, so 0 means that the open bend type has no such letter.
  int rowof(char letter) {
    for (int r = 1; r < static_cast<int>(dd.fpromptlabel.size()); ++r)
      if (dd.fpromptlabel[static_cast<std::size_t>(r)] == std::string(1, letter)) return r;
    return 0;
  }
  // Returns the cell as the grid rewrote it, not the text typed: "12H" comes back as "12-00".
  std::string enter(char letter, const std::string& text) {
    const int r = rowof(letter);
    EXPECT_GT(r, 0) << letter;
    EXPECT_TRUE(dd.Zgriddims.usertyped(r, 2, text));
    return core::trimvariant(dd.Zgriddims.celltext(r, 2));
  }
  std::int32_t dim(char letter) { return line(1).dim[dimslot(letter)]; }
  std::int32_t colour(char letter) { return dd.Zgriddims.cellforecolor(rowof(letter), 2); }
  // Counts over all recorded calls, so a test that wants the sounds of one entry clears the record
  // first.
  static int errorsounds() {
    int n = 0;
    for (const auto& c : platform::recordedcalls()) n += c == "sound:error";
    return n;
  }
};

TEST_F(dimsgrid, layoutBesideTheActiveRow) {
  // 66 inches in quarter inches, 264; set before the grid opens so that the opening has a value to
  // show in row 2.
  line(1).dim[dimslot('B')] = 66 * 4;
  bent("CX", 10);
  const auto& r = dg.controls["Zgriddims"].rect;
  EXPECT_NEAR(r.top, 3067.2, 1e-6);
  EXPECT_NEAR(r.height, 902.16, 1e-6);
  EXPECT_NEAR(r.width, 1368, 1e-6);
  EXPECT_NEAR(r.left, 10476, 1e-6);
  EXPECT_EQ(dd.Zgriddims.maxrows(), 3);
  EXPECT_EQ(dd.Zgriddims.celltext(1, 1), "A");
  EXPECT_EQ(dd.Zgriddims.celltext(2, 2), core::rightalign7chars(core::formatlength(264)));
  EXPECT_TRUE(dd.Zgriddims.columnlocked(1));
  EXPECT_FALSE(dd.Zgriddims.celllocked(1, 2));
  EXPECT_EQ(detailing::ag.activecontrol, "Zgriddims");
  EXPECT_EQ(dd.Zgriddims.activerow(), 1);
  EXPECT_EQ(dd.Zgriddims.activecol(), 2);
  // With lengths shown in the other unit the values cannot be typed over.
  dg.lenmodereversed = -1;
  // Opened again so that the layout is made with the reversed unit in force.
  bent("CX", 10);
  EXPECT_TRUE(dd.Zgriddims.celllocked(1, 2));
}

TEST_F(dimsgrid, letterOrderOfTheSetting) {
  settings::gs.dimletterorder = "RKHOJGFEDCBA";
  settings::gs.isdimletterordervalid = -1;
  bent("32");
  std::string rows;
  for (int r = 1; r <= dd.Zgriddims.maxrows(); ++r) rows += dd.Zgriddims.celltext(r, 1);
  // The nine letters of type 32 keep the setting's order; G, F and E drop out because this type
  // has no such rows.
  EXPECT_EQ(rows, "RKHOJDCBA");
  dg.fieldprompts[35] = "K prompt";
  // Row 2 is K in this order, so the prompt has to follow the row's letter and not its position.
  detailing::zgriddimspromptit(2);
  EXPECT_EQ(dg.FieldPrompt, "K prompt");
}

TEST_F(dimsgrid, holdMarksInBothGrids) {
  bent("32");
  EXPECT_EQ(enter('B', "12H"), "12-00");
  // The mark is the letter's slot in the hundreds: B is slot 2, hence 200.
  EXPECT_EQ(line(1).holddims, 200);
  EXPECT_EQ(dim('B'), 576);
  EXPECT_EQ(colour('B'), detailing::holdredcolor);
  enter('D', "6K");
  // A critical mark is negative: D is slot 4, hence -400. It replaces B's 200, so B is drawn in
  // colour 0 once the grid is reopened.
  EXPECT_EQ(line(1).holddims, -400);
  EXPECT_EQ(colour('D'), detailing::gridaltcolor());
  bent("32");
  EXPECT_EQ(colour('B'), 0);
  EXPECT_EQ(colour('D'), detailing::gridaltcolor());
  // Two held dimensions share one number, here B in the hundreds and D in the units. Holding A as
  // well keeps B and puts A in D's place: 201.
  line(1).holddims = 204;
  enter('A', "3H");
  EXPECT_EQ(line(1).holddims, 201);
  line(1).holddims = 204;
  // A value typed without H releases its own letter only: B's 200 goes and D's 4 stays.
  enter('B', "5");
  EXPECT_EQ(line(1).holddims, 4);
  // The main grid's dimension columns: D held critical shows in the main grid's K colour.
  line(1).holddims = -400;
  // In the main grid a dimension's column is 24 plus its slot: 28 is D, which the mark names, and
  // 25 is A, which it does not.
  detailing::colorcellifholdthisdimension(1, 28, 1, false, 0);
  EXPECT_EQ(dg.zgrid.cellforecolor(1, 28), detailing::gridforecolor());
  detailing::colorcellifholdthisdimension(1, 25, 1, false, 0);
  EXPECT_EQ(dg.zgrid.cellforecolor(1, 25), detailing::gridbackcolor());
  settings::gs.isestimatingmode = -1;
  // An arbitrary colour that must survive the call, since estimating mode leaves the cell as it
  // was.
  dg.zgrid.setcellforecolor(1, 28, 7);
  detailing::colorcellifholdthisdimension(1, 28, 1, false, 0);
  EXPECT_EQ(dg.zgrid.cellforecolor(1, 28), 7);
}

TEST_F(dimsgrid, anglesAndArcs) {
  bent("82");
  line(1).dim[dimslot('B')] = 100;
  // The angle is worked out from B: 100 x sin 30 = 50. The "=" below gives the 45 degree offset,
  // 70.7, stored as 71.
  enter('H', "30<");
  EXPECT_EQ(dim('H'), 50);
  enter('H', "=");
  EXPECT_EQ(dim('H'), 71);
  bent("37");
  line(1).dim[dimslot('R')] = 480;
  // Here the angle gives an arc of radius R: 480 x pi / 2 is just under 754, and 753 is stored, so
  // the fraction is dropped.
  enter('B', "90<");
  EXPECT_EQ(dim('B'), 753);
  platform::recordedcalls().clear();
  // A refused angle does not leave the earlier 753 standing: the cell goes blank, the dimension
  // becomes 0 and the error sounds once.
  EXPECT_EQ(enter('B', "3<"), "");
  EXPECT_EQ(dim('B'), 0);
  EXPECT_EQ(errorsounds(), 1);
}

TEST_F(dimsgrid, pickWithoutADrawing) {
  bent("32");
  // Nothing was picked.
  detailing::editinghooks.cadpicktwopoints = [](std::int32_t& d) {
    d = 0;
    return false;
  };
  // A value to lose: a pick that returns false clears the dimension instead of keeping the 40.
  line(1).dim[dimslot('A')] = 40;
  EXPECT_EQ(enter('A', "P"), "");
  EXPECT_EQ(dim('A'), 0);
  detailing::editinghooks.cadpicktwopoints = nullptr;
}

TEST_F(dimsgrid, lapCodeTypedAsADimension) {
  detailing::installprogramhooks();
  // Installed again after the program's hooks, so that the dimension grid's own installation is
  // the last one made.
  detailing::installdimsgrid();
  bent("32");
  enter('A', "AT13");
  // The code is turned into a length before it is stored: 144 quarter inches, or 3-00.
  EXPECT_EQ(dim('A'), 144);
}

TEST_F(dimsgrid, keysReturnTheFocusToTheMainGrid) {
  bent("CX");
  int key = platform::gridkeys::down;
  dd.Zgriddims.setactivecell(2, 2);
  detailing::Zgriddims_KeyDown(key, 0);
  EXPECT_EQ(detailing::ag.activecontrol, "Zgriddims");
  // CX has three rows, so Down leaves the grid only from row 3; from row 2 the focus stayed.
  dd.Zgriddims.setactivecell(3, 2);
  detailing::Zgriddims_KeyDown(key, 0);
  EXPECT_EQ(detailing::ag.activecontrol, "zgrid");
  int plus = '+';
  detailing::Zgriddims_KeyPress(plus);
  // The handler sets the key to 0, so the plus is not typed into the cell.
  EXPECT_EQ(plus, 0);
}

TEST_F(dimsgrid, conversionUtility) {
  bent("CX");
  dd.Zgriddims.setcelltext(1, 2, "5-06");
  // 5-06 is 66 inches, and 66 x 25.4 = 1676.4, shown as whole millimetres.
  dialogs->expectmsgbox("5-06  =  1676  mm");
  // The column comes first here, then the row: this is the cell set above as (1, 2).
  detailing::Zgriddims_DblClick(2, 1);
}

TEST_F(dimsgrid, bendPicturePlacedByTheLayout) {
  struct placement {
    const char* typ;
    bool popup;
    double top, left, width;
  };
  const placement cases[] = {
      {"3A ", false, 7670, 3779.8, 4005},
      {"s4a", false, 7670, 3779.8, 4005},
      {"22 ", false, 7670, 5219.8, 2565},
      {"22 ", true, 6000 + 950 + 288 - 1440, 5407 + 244.8, 2565},
  };
  for (const placement& c : cases) {
    dg.popupmode = c.popup ? -1 : 0;
    // Set anew for each case, because the popup case makes the form taller; the button is likewise
    // shown again so that its hiding is tested each time.
    dg.form.height = 6000;
    dg.controls["cmdzBendingdetails"].visible = true;
    detailing::loadbendpic(c.typ, "  ");
    const auto& p = dg.controls["imgBendpic"];
    EXPECT_NEAR(p.rect.top, c.top, 1e-6) << c.typ << c.popup;
    EXPECT_NEAR(p.rect.left, c.left, 1e-6) << c.typ << c.popup;
    EXPECT_NEAR(p.rect.width, c.width, 1e-6) << c.typ << c.popup;
    EXPECT_NEAR(p.rect.height, 950, 1e-6);
    EXPECT_TRUE(p.visible);
    EXPECT_FALSE(dg.controls["cmdzBendingdetails"].visible);
  }
  // Left by the last case, the popup: the form grew by the picture's 950 and a further 288.
  EXPECT_NEAR(dg.form.height, 6000 + 950 + 288, 1e-6);
}

TEST_F(dimsgrid, bendPictureFileChoice) {
  const std::string folder = settings::gs.miscfolder + "bendswmf\\";
  drive.write(folder + "22.wmf", smallwmf::filled(2880, 1440, 0xFF));
  drive.write(folder + "25.WMF", smallwmf::filled(2880, 1440, 0xFF));
  drive.write(folder + "24.wmf", "not a metafile");
  struct choice {
    const char* typ;
    const char* labour;
    bool variants;      // setting 564
    bool variantfile;   // 22-XY.WMF exists
    const char* shown;  // the file's name, "" for the empty picture
  };
  const choice cases[] = {
      {"22 ", "XY", false, true, "22.wmf"},
      {"22 ", "XY", true, false, "22.wmf"},
      {"22 ", "XY", true, true, "22-XY.WMF"},
      {"22 ", "xy", true, true, "22-XY.WMF"},
      {"22 ", "  ", true, true, "22.wmf"},
      {"25 ", "  ", false, false, "25.wmf"},  // the name on disk in capitals
      {"23 ", "  ", false, false, ""},
      {"   ", "  ", false, false, ""},        // a straight line: ".wmf" is not there
      {"22 ", "\\X", true, true, ""},         // a labour code naming another folder
      {"22 ", "..", false, false, ""},
      {"..\\", "XY", true, true, ""},
  };
  for (const choice& c : cases) {
    settings::gs.parmsline564 = c.variants ? -1 : 0;
    // The variant file is written or deleted for each case, so no case depends on what the one
    // before it left on the drive.
    if (c.variantfile) {
      drive.write(folder + "22-XY.WMF", smallwmf::filled(1440, 1440, 0xFF00));
    } else if (platform::fileexists(folder + "22-XY.WMF")) {
      EXPECT_TRUE(platform::deletefile(folder + "22-XY.WMF").ok);
    }
    detailing::loadbendpic(c.typ, c.labour);
    const std::string name = platform::namepart(dd.picturefile);
    EXPECT_TRUE(core::sametextignorecase(name, c.shown)) << c.typ << "/" << c.labour << ": " << dd.picturefile;
    // The picture is null exactly when no file name is expected.
    EXPECT_EQ(dd.picture != nullptr, *c.shown != 0) << c.typ << "/" << c.labour;
  }
  // A damaged file shows the empty picture, not the one shown before.
  detailing::loadbendpic("22 ", "  ");
  // Proves a picture is loaded, so that the null after the damaged file means it was cleared.
  ASSERT_NE(dd.picture, nullptr);
  detailing::loadbendpic("24 ", "  ");
  EXPECT_EQ(dd.picture, nullptr);
}

}  // namespace

#include <QWidget>

#include "detailing/ui/dimsgridview.h"
#include "platform/qt/qtgrid.h"
#include "support/qtapp.h"

namespace {

// On screen: the grid stands beside the line with its letters and values while it is open, and
// typing into it stores the dimension; it goes when the focus returns to the main grid.
TEST_F(dimsgrid, onScreenBesideTheBentLine) {
  testsupport::qtapp();
  QWidget form;
  form.resize(1280, 800);
  detailing::dimsgridview view(&form);
  line(1).dim[dimslot('B')] = 264;
  bent("32", 3);
  detailing::loadbendpic("32", "");
  // The view takes up the grid's state when place() is called, so it is called after the opening
  // and again after the leave.
  view.place();
  // The form itself is never shown, so visibility is asked relative to it; isVisible() would be
  // false in both checks.
  EXPECT_TRUE(view.grid()->isVisibleTo(&form));
  EXPECT_EQ(view.grid()->model()->rowCount(), 9);
  // At 15 twips to the pixel 10476 gives 698.4, cut to 698.
  EXPECT_EQ(view.grid()->geometry().left(), 698);  // 10476 twips
  enter('A', "2-06");
  EXPECT_EQ(dim('A'), 120);
  if (const char* shot = std::getenv("TRILK_SCREENSHOTS")) form.grab().save(QString(shot) + "/dimsgrid.png");
  int key = platform::gridkeys::up;
  // Up leaves the grid from the first row, as Down does from the last.
  dd.Zgriddims.setactivecell(1, 2);
  detailing::Zgriddims_KeyDown(key, 0);
  view.place();
  EXPECT_FALSE(view.grid()->isVisibleTo(&form));
}

}  // namespace
