// The CAD preferences screen on a drive without PARMSCAD.TXT: the readable default lines, the
// window inside the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>

#include "cad/drawing/cadprefs.h"
#include "settings/prefscreens.h"
#include "settings/ui/frmGetparms.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

TEST(cadprefsscreen, anewdriveshowsapromptandvalueoneverylinethenoticesname) {
  testsupport::qtapp();
  testsupport::tempdrive drive;
  settings::prefscreenhooks.cadparmslines = []() -> std::vector<std::string>& { return cad::cg.cadparmslines; };
  settings::prefscreenhooks.loadcadprefs = [] { cad::loadcadprefs(); };
  settings::prefscreenhooks.savecadprefs = [] { cad::savecadprefs(); };
  {
    settings::CADfrmGetparms screen;
    screen.show();
    QApplication::processEvents();
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(screen.frameGeometry()));
    const auto& g = screen.grid()->grid();
    // The lines the one-time notices send the user to.
    for (int n : {14, 15, 36, 79, 80, 81, 84, 94, 102, 104, 123, 124, 125, 126, 136})
      EXPECT_FALSE(g.celltext(n, 1).empty()) << n;
    EXPECT_EQ(g.celltext(36, 1), "Dwg files in job# subfolders (Y/N)");
    EXPECT_EQ(g.celltext(104, 2), "25");
    if (const char* keep = std::getenv("TRILK_SCREENSHOTS")) screen.grab().save(QString(keep) + "/CADfrmGetparms.png");
  }
}

}  // namespace
