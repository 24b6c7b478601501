// The road of a structure line in the drawing window, as a detailer walks it: a LINE typed in
// the Code column with its size and "DD", the rotation answered, the lower left point typed on
// the window's command line, the inputs given; the outline and its bars are drawn and seen.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "cad/drawing/cadprefs.h"
#include "cad/structures/install.h"
#include "cad/drawingroad.h"
#include "detailing/codeqty_support.h"
#include "functions/engine/functioncodes.h"
#include "platform/cad.h"
#include "platform/qt/cadwindow.h"
#include "support/qtapp.h"

namespace {

class structureroad : public cadtest::drawingroad {
 protected:
  void installcommands() override { cad::installstructures(); }
};

TEST_F(structureroad, aLineOfBarsIsDrawnWhereItIsPicked) {
  openjob();
  functionlineattwo();
  cad::cg.cadprefline14 = 0;  // every bar of the run drawn
  detailing::dg.dwgsettings[1] = "3";
  // The line's inputs as the function input grid holds them: bars 8 feet long over a span of
  // 10 feet at 12 inches.
  auto& in = line(2).dfinputs;
  in[1] = 384, in[2] = 480, in[3] = 48, in[4] = 2880;
  dialogs->allowunscripted();
  dialogs->expectinput("Size/Grade needs to be entered now.", "5DD");
  dialogs->expectinput("Enter the Rotation Angle for this Structure", "0");
  QTimer::singleShot(0, [&] { typeinwindow("10,20"); });
  type(2, edittest::ccode, "LINE");
  QCoreApplication::processEvents();

  // The outline: the 8 by 10 feet rectangle at the picked point; the bars: 11 at 12 inches.
  std::size_t outlines = 0, bars = 0;
  for (const auto& h : doc->order()) {
    const platform::cad::entity* e = doc->byhandle(h);
    if (e->kind != platform::cad::entitykind::lwpolyline) continue;
    if (e->closed) {
      ++outlines;
      EXPECT_DOUBLE_EQ(e->points[0].x, 10);
      EXPECT_DOUBLE_EQ(e->points[0].y, 20);
    } else {
      ++bars;
    }
  }
  EXPECT_EQ(outlines, 1u);
  EXPECT_EQ(bars, 11u);
  EXPECT_TRUE(w->isVisible());
  w->zoomextents();
  QCoreApplication::processEvents();
  const QByteArray folder = qgetenv("TRILK_SCREENSHOTS");
  if (!folder.isEmpty()) w->grab().toImage().save(QDir(QString::fromUtf8(folder)).filePath("structure-line.png"));
}

}  // namespace
