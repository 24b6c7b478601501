// The materials file screen and the unit pricing files screen.
#include "materials/ui/frmMaterial.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>

#include "core/text.h"
#include "materials/materials.h"
#include "platform/files.h"
#include "platform/grid.h"
#include "platform/qt/qtgrid.h"
#include "data/settingsstate.h"
#include "store/filelock.h"
#include "support/heldbyanother.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

using namespace materials;

QApplication& app() { return testsupport::qtapp(); }

class materialscreens : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    installmaterialscreens();
  }
  template <class screen>
  void run(std::function<void(screen&)> act, std::function<void()> show) {
    QTimer::singleShot(0, [act] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<screen*>(w); f && f->isVisible()) {
          act(*f);
          return;
        }
      ADD_FAILURE() << "screen not shown";
    });
    show();
  }
  testsupport::tempdrive drive;
};

TEST_F(materialscreens, materialsscreensavesedits) {
  ASSERT_TRUE(loadmaterials());  // the standard sizes of a fresh drive
  run<frmMaterialscreen>(
      [](frmMaterialscreen& f) {
        platform::gridmodel& g = f.grid()->grid();
        EXPECT_EQ(g.celltext(1, 3), "2");
        // A hard-metric bar's pounds a foot shows to four decimals, and is kept as held when
        // its shown text comes back unchanged.
        int seen = 0;
        for (int row = 1; row < mg.materialcount; ++row) {
          const auto& m = mg.materials[static_cast<std::size_t>(row)];
          if (m.ish != "H" || core::trimvariant(m.mat6) != "15") continue;
          ++seen;
          EXPECT_EQ(g.celltext(row, 6), "1.055");
          const double held = m.lbsperunit;
          g.usertyped(row, 6, "1.055");
          EXPECT_DOUBLE_EQ(mg.materials[static_cast<std::size_t>(row)].lbsperunit, held);
        }
        EXPECT_EQ(seen, 1);
        EXPECT_LE(f.width(), 1366);
        EXPECT_LE(f.height(), 768);
        if (const char* keep = std::getenv("TRILK_SCREENSHOTS")) f.grab().save(QString(keep) + "/materials.png");
        // A new accessory in the first free row, bags of 25 at 50 lbs, typed as a user would.
        const int r = mg.materialcount;
        for (const auto& [col, text] : std::vector<std::pair<int, std::string>>{
                 {1, "a"}, {3, "CEM"}, {5, "b"}, {6, "50"}, {8, "12.3456"}, {18, "25"}})
          EXPECT_TRUE(g.usertyped(r, col, text)) << col;
        f.findChild<QPushButton*>("cmdSave")->click();
      },
      [] { frmMaterial(); });
  const std::int32_t before = mg.materialcount;
  resetmaterials();
  ASSERT_TRUE(loadmaterials());
  EXPECT_EQ(mg.materialcount, before);
  const std::int16_t i = materialindexbysize("CEM");
  ASSERT_GT(i, 0);
  EXPECT_EQ(materialcategory(i), 3);
  EXPECT_EQ(mg.materials[static_cast<std::size_t>(i)].wtfactor, "B ");
  EXPECT_EQ(mg.materials[static_cast<std::size_t>(i)].qtyperbag, 25);
  EXPECT_DOUBLE_EQ(pricevalue(mg.materials[static_cast<std::size_t>(i)].price1), 12.3456);
  EXPECT_EQ(bagsforpieces(26, i), 2);
}

// Two workstations with the screen open from the table each read at its start: each save
// writes the rows it changed over the file as it stands, and a row both changed keeps the
// first save's, named in a box.
TEST_F(materialscreens, twoworkstationsbothkeeptheirprices) {
  ASSERT_TRUE(loadmaterials());
  materialsglobals other = mg;  // the second workstation's table, read at the same moment
  auto rowof = [](const std::string& name) {
    for (int r = 1; r < mg.materialcount; ++r)
      if (mg.materials[static_cast<std::size_t>(r)].ish == "I" &&
          core::trimvariant(mg.materials[static_cast<std::size_t>(r)].mat6) == name)
        return r;
    return 0;
  };
  const int r5 = rowof("5"), r4 = rowof("4"), r6 = rowof("6");
  ASSERT_GT(r5 * r4 * r6, 0);
  auto priceon = [&](int row, const std::string& price, int alsorow = 0) {
    run<frmMaterialscreen>(
        [=](frmMaterialscreen& f) {
          EXPECT_TRUE(f.grid()->grid().usertyped(row, 8, price));
          if (alsorow) EXPECT_TRUE(f.grid()->grid().usertyped(alsorow, 8, price));
          f.findChild<QPushButton*>("cmdSave")->click();
        },
        [] { frmMaterial(); });
  };
  priceon(r5, "55", r6);  // the first workstation
  std::swap(mg, other);
  {
    testsupport::scripteddialogs d;
    d->expectmsgbox("these changes of this screen were not written:\r\n\r\nRow " + std::to_string(r6) + " (6)",
                    platform::resok);
    priceon(r4, "44", r6);  // the second, from its older read
    EXPECT_TRUE(d->done()) << d->transcripttext();
  }
  // The second workstation's table is the file's now; the file holds both prices.
  EXPECT_DOUBLE_EQ(pricevalue(mg.materials[static_cast<std::size_t>(r5)].price1), 55);
  resetmaterials();
  ASSERT_TRUE(loadmaterials());
  EXPECT_DOUBLE_EQ(pricevalue(mg.materials[static_cast<std::size_t>(r5)].price1), 55);
  EXPECT_DOUBLE_EQ(pricevalue(mg.materials[static_cast<std::size_t>(r4)].price1), 44);
  EXPECT_DOUBLE_EQ(pricevalue(mg.materials[static_cast<std::size_t>(r6)].price1), 55);
}

TEST_F(materialscreens, materialsscreencancelkeepsthefile) {
  ASSERT_TRUE(loadmaterials());
  const std::string before = drive.read(materialfilepath());
  run<frmMaterialscreen>(
      [](frmMaterialscreen& f) {
        f.grid()->grid().usertyped(1, 3, "XX");
        f.findChild<QPushButton*>("cmdCancel")->click();
      },
      [] { frmMaterial(); });
  EXPECT_EQ(drive.read(materialfilepath()), before);
  EXPECT_EQ(core::trimvariant(mg.materials[1].mat6), "2");
}

// A save refused because another workstation holds the materials file past the wait: Cancel
// then asks; No keeps the screen with what was typed, Yes lets it go, and the screen opened
// again shows the typed price and saves it, keeping a row the other workstation saved meanwhile.
TEST_F(materialscreens, ascreenleftwitharefusedsavekeepsthetypedrowsforitsnextopening) {
  store::sharedfiletimes().wait = 0.3;
  ASSERT_TRUE(loadmaterials());
  const std::string before = drive.read(materialfilepath());
  {
    testsupport::heldbyanother other(materialfilepath());
    ASSERT_TRUE(other.held());
    testsupport::scripteddialogs d;
    d->expectmsgbox("The materials file could not be saved.", platform::resok)
        .expectmsgbox("Leave the materials screen anyway?", platform::resno)
        .expectmsgbox("Leave the materials screen anyway?", platform::resyes);
    bool stayed = false;
    run<frmMaterialscreen>(
        [&stayed](frmMaterialscreen& f) {
          EXPECT_TRUE(f.grid()->grid().usertyped(1, 8, "55"));
          f.findChild<QPushButton*>("cmdSave")->click();
          f.findChild<QPushButton*>("cmdCancel")->click();
          stayed = f.isVisible() && f.grid()->grid().celltext(1, 8) == "55";
          f.findChild<QPushButton*>("cmdCancel")->click();
        },
        [] { frmMaterial(); });
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(d->done()) << d->transcripttext();
  }
  EXPECT_EQ(drive.read(materialfilepath()), before);
  // Another workstation saves a price of row 2 meanwhile; this copy's table does not know it.
  const materialsglobals ours = mg;
  mg.materials[2].price1 = pricescaled(33);
  ASSERT_TRUE(savematerials());
  mg = ours;

  run<frmMaterialscreen>(
      [](frmMaterialscreen& f) {
        EXPECT_EQ(f.grid()->grid().celltext(1, 8), "55");
        f.findChild<QPushButton*>("cmdSave")->click();
      },
      [] { frmMaterial(); });
  resetmaterials();
  ASSERT_TRUE(loadmaterials());
  EXPECT_DOUBLE_EQ(pricevalue(mg.materials[1].price1), 55);
  EXPECT_DOUBLE_EQ(pricevalue(mg.materials[2].price1), 33);
}

// The same for the unit pricing screen, which saves on closing: a refused save asks, No keeps
// the screen, Yes keeps the typed prices for the file's next opening, whose save lays them over
// the file as it stands (another workstation saved it before that opening and during it).
TEST_F(materialscreens, aunitpricingscreenleftwitharefusedsavekeepsthetypedprices) {
  store::sharedfiletimes().wait = 0.3;
  mg.materials[1].mat6 = "4     ";
  mg.materials[2].mat6 = "5     ";
  setmaterialcount();
  mg.unitpricingjobnumber = "J100";
  std::vector<unitpricerow> table(3);
  table[1][1] = "4";
  table[2][1] = "5";
  ASSERT_TRUE(saveunitpricingfile("J100", table));
  const std::string path = unitpricingpath("J100");
  const std::string before = drive.read(path);
  {
    testsupport::heldbyanother other(path);
    ASSERT_TRUE(other.held());
    testsupport::scripteddialogs d;
    for (const platform::msgboxresult answer : {platform::resno, platform::resyes})
      d->expectmsgbox("The unit pricing file could not be saved.", platform::resok)
          .expectmsgbox("Leave the unit pricing screen anyway?", answer);
    bool stayed = false;
    run<frmUnitPricscreen>(
        [&stayed](frmUnitPricscreen& f) {
          EXPECT_TRUE(f.grid()->grid().usertyped(1, 3, "0.45"));
          f.reject();
          stayed = f.isVisible() && f.grid()->grid().celltext(1, 3) == "0.45";
          f.reject();
        },
        [] { frmUnitPric(); });
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(d->done()) << d->transcripttext();
  }
  EXPECT_EQ(drive.read(path), before);
  table[2][3] = "0.60";  // another workstation's saves
  ASSERT_TRUE(saveunitpricingfile("J100", table));
  run<frmUnitPricscreen>(
      [&table](frmUnitPricscreen& f) {
        EXPECT_EQ(f.grid()->grid().celltext(1, 3), "0.45");
        EXPECT_EQ(f.grid()->grid().celltext(2, 3), "0.60");
        table[2][5] = "0.70";
        ASSERT_TRUE(saveunitpricingfile("J100", table));
        f.accept();
      },
      [] { frmUnitPric(); });
  std::vector<unitpricerow> back;
  ASSERT_TRUE(initunitpricingfile("J100", back));
  EXPECT_EQ(back[1][3], "0.45");
  EXPECT_EQ(back[2][3], "0.60");
  EXPECT_EQ(back[2][5], "0.70");
}

TEST_F(materialscreens, unitpricingscreeneditsthejobsfile) {
  mg.materials[1].mat6 = "4     ";
  setmaterialcount();
  mg.unitpricingjobnumber = " j100 ";
  EXPECT_EQ(unitpricingscreenfile(), "J100");
  std::vector<unitpricerow> table(3);
  table[1][1] = "4";
  ASSERT_TRUE(saveunitpricingfile("J100", table));
  run<frmUnitPricscreen>(
      [](frmUnitPricscreen& f) {
        EXPECT_EQ(f.filename(), "J100");
        f.grid()->grid().usertyped(1, 3, "0.45");
        f.reject();  // closing saves too
      },
      [] { frmUnitPric(); });
  std::vector<unitpricerow> back;
  ASSERT_TRUE(initunitpricingfile("J100", back));
  EXPECT_EQ(back[1][1], "4");
  EXPECT_EQ(back[1][3], "0.45");

  // A job number that is no plain file name opens nothing and writes nothing.
  mg.unitpricingjobnumber = "\\TRILK97\\SYSTEM\\PARMS.TXT";
  {
    testsupport::scripteddialogs d;
    d->expectmsgbox("can not name a unit pricing file", platform::resok);
    run<frmUnitPricscreen>([](frmUnitPricscreen& f) { f.accept(); }, [] { frmUnitPric(); });
    EXPECT_TRUE(d->done()) << d->transcripttext();
  }
  EXPECT_FALSE(platform::fileexists("C:\\TRILK97\\SYSTEM\\PARMS.TXT"));

  mg.unitpricingfilename = "CASH";
  EXPECT_EQ(unitpricingscreenfile(), "CASH");
  mg.unitpricingfilename.clear();
  mg.unitpricingjobnumber.clear();
  EXPECT_EQ(unitpricingscreenfile(), "default");
}

// The standard sizes hold a 10 in each size mode; the file keeps only the short name, so the
// rows' headings say which is which.
TEST_F(materialscreens, unitpricingrowssaytheirsizemode) {
  ASSERT_TRUE(loadmaterials());
  mg.unitpricingjobnumber = "J7";
  testsupport::scripteddialogs d;
  d->expectmsgbox("Initialize it with the size-grade names?", platform::resyes);
  std::vector<std::string> tens;
  run<frmUnitPricscreen>(
      [&tens](frmUnitPricscreen& f) {
        const platform::gridmodel& g = f.grid()->grid();
        for (int r = 1; r <= g.maxrows(); ++r)
          if (g.celltext(r, 1) == "10") tens.push_back(g.rowheader(r));
        const QVariant shown = f.grid()->model()->headerData(0, Qt::Vertical, Qt::DisplayRole);
        EXPECT_EQ(shown.toString().toStdString(), g.rowheader(1));
        if (const char* keep = std::getenv("TRILK_SCREENSHOTS")) f.grab().save(QString(keep) + "/unitpricing.png");
        f.accept();
      },
      [] { frmUnitPric(); });
  EXPECT_TRUE(d->done()) << d->transcripttext();
  ASSERT_EQ(tens.size(), 3u);
  std::string all;
  for (const std::string& t : tens) all += t + "|";
  for (const char* mode : {"  Imperial|", "  Soft metric|", "  Hard metric|"})
    EXPECT_NE(all.find(mode), std::string::npos) << all;
  // The file's first column is the short name the printout looks prices up by.
  std::vector<unitpricerow> back;
  ASSERT_TRUE(initunitpricingfile("J7", back));
  int stored = 0;
  for (const unitpricerow& row : back) stored += row[1] == "10" ? 1 : 0;
  EXPECT_EQ(stored, 3);
  const std::size_t mesh = static_cast<std::size_t>(materialindexbysize("SW2.1"));
  EXPECT_EQ(unitpricingrowheading(mesh), std::to_string(mesh) + "  Mesh");
}

}  // namespace
