// The road of a bar drawn to scale in the drawing window, as a detailer walks it: a bent line
// typed in the grid, its bend type double-clicked, the insertion and the alignment point typed
// on the window's command line, the view left at section; the bar and its label are drawn as
// the line's callout and seen.
#include <QCoreApplication>
#include "cad/calloutredo/calloutredo.h"
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "cad/bars/install.h"
#include "cad/connect/connection.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/companion.h"
#include "cad/drawingroad.h"
#include "detailing/codeqty_support.h"
#include "detailing/gridclicks.h"
#include "platform/cad.h"
#include "platform/qt/cadwindow.h"
#include "support/qtapp.h"

namespace {

class barroad : public cadtest::drawingroad {
 protected:
  void installcommands() override {
    cad::installcalloutredo();  // a drawn bar first erases the line's old callout
    cad::installdrawingcommands();
    cad::installbars();
  }
};

TEST_F(barroad, aDoubleClickedBendTypeIsDrawnToScaleWhereItIsPicked) {
  openjob();
  fill(1);
  detailing::dg.dwgsettings[1] = "3";
  cad::cg.cadprefline101 = -1;  // rounded bends
  dialogs->allowunscripted();
  type(1, edittest::ctyp, "2");
  auto& l = line(1);
  l.dim[1] = 48;   // A 1'-0"
  l.dim[2] = 240;  // B 5'-0"
  l.dim[7] = 48;   // G 1'-0"
  dialogs->allowunscripted(false);
  dialogs->expectinput("SECTION VIEW, press ENTER or click OKAY", "");
  QTimer::singleShot(0, [&] {
    typeinwindow("10,20");
    QTimer::singleShot(100, [&] { typeinwindow("40,20"); });
  });
  detailing::zgrid_DblClick(edittest::ctyp, detailing::gridrowofindex(1));

  // A U bar turned to the +x direction: its polyline with two rounded bends, and its label.
  const platform::cad::entity* bar = nullptr;
  const platform::cad::entity* label = nullptr;
  for (const auto& h : doc->order()) {
    const platform::cad::entity* e = doc->byhandle(h);
    if (e->kind == platform::cad::entitykind::polyline) bar = e;
    if (e->kind == platform::cad::entitykind::text) label = e;
  }
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(bar->points.size(), 6u);  // three legs and two chords
  EXPECT_DOUBLE_EQ(bar->points[0].x, 10);
  EXPECT_DOUBLE_EQ(bar->points[0].y, 20);
  EXPECT_NE(l.calloutondrawing, 0);
  ASSERT_GT(l.callno, 0);
  EXPECT_EQ(cad::ca.callouts[static_cast<std::size_t>(l.callno)].calloutformat, 11);
  EXPECT_EQ(label->text.substr(0, 4), "1-#5");
  EXPECT_TRUE(w->isVisible());
  w->zoomextents();
  QCoreApplication::processEvents();
  const QByteArray folder = qgetenv("TRILK_SCREENSHOTS");
  if (!folder.isEmpty()) w->grab().toImage().save(QDir(QString::fromUtf8(folder)).filePath("bar-to-scale.png"));
}

}  // namespace
