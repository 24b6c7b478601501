// The road of a range of bars in the drawing window, as a detailer walks it: a wall outline
// with an opening drawn, RANG typed in the Code column with its size, the outline picked in the
// window; the runs are drawn cut at the opening, the runs report is shown and the merged bar
// lines come into the list below the range line.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>

#include "cad/drawing/cadprefs.h"
#include "cad/structures/drawrun.h"
#include "cad/structures/install.h"
#include "cad/structures/range/drawnoverlaps.h"
#include "cad/structures/textoverlaps.h"
#include "cad/drawingroad.h"
#include "detailing/codeqty_support.h"
#include "detailing/gridstate.h"
#include "platform/cad.h"
#include "platform/qt/cadwindow.h"
#include "support/qtapp.h"

namespace {

using platform::cad::entity;
using platform::cad::entitykind;

class rangeroad : public cadtest::drawingroad {
 protected:
  cad::cadglobals preferences;  // the CAD preferences as the test found them

  void installcommands() override {
    preferences = cad::cg;
    cad::installstructures();
    // The bent bars' labels are drawn by the callout work; none is bent here.
    detailing::codeqtyhooks.rangbentlabelsdraw = [] {};
  }
  void TearDown() override {
    drawingroad::TearDown();
    cad::cg = preferences;
  }
  entity& rectangle(double x, double y, double width, double height) {
    entity r;
    r.kind = entitykind::lwpolyline;
    r.points = {{x, y, 0}, {x + width, y, 0}, {x + width, y + height, 0}, {x, y + height, 0}};
    r.closed = true;
    return doc->add(r);
  }
};

TEST_F(rangeroad, aWallWithAnOpeningIsBarredAndListed) {
  openjob();
  functionlineattwo();
  cad::cg.cadprefline86 = -1;  // the runs report
  detailing::dg.dwgsettings[1] = "2";
  // A wall 48 by 36 inches with an opening of 12 by 12; bars at 12 inches both ways, 2 inches
  // clear, stock of 20 feet: no laps.
  rectangle(10, 20, 48, 36);
  rectangle(28, 32, 12, 12);
  w->zoomextents();
  QCoreApplication::processEvents();
  auto& in = line(2).dfinputs;
  in[1] = 48, in[2] = 960, in[3] = 96, in[12] = 8;
  dialogs->allowunscripted();
  dialogs->expectinput("Size/Grade needs to be entered now.", "5");
  dialogs->expectmsgbox("5 Vertical Runs\r\n6 Vertical Runs (considering openings)\r\n\r\n\r\n4 Horizontal Runs\r\n"
                        "5 Horizontal Runs (considering openings)\r\n");
  QTimer::singleShot(0, [&] { click(10, 30); });
  type(2, edittest::ccode, "RANG");
  QCoreApplication::processEvents();

  // Five vertical runs, the middle one cut by the opening; four horizontal runs, the second cut.
  std::size_t bars = 0;
  for (const auto& h : doc->order())
    if (const entity* e = doc->byhandle(h); e->kind == entitykind::lwpolyline && !e->closed) ++bars;
  EXPECT_EQ(bars, 11u);
  // The merged lines below the range line: 32-inch verticals (runs 1-2 and 4-5), the two
  // 8-inch pieces of run 3, 44-inch horizontals (run 1, runs 3-4), the two 14-inch pieces; a
  // run that merged none keeps the range line's Rq (0).
  std::vector<std::pair<std::int32_t, std::int32_t>> got;
  for (int i = 3; i <= detailing::dg.n(); ++i)
    if (line(i).qty > 0) got.emplace_back(line(i).taglen / 4, line(i).req);
  EXPECT_EQ(got, (std::vector<std::pair<std::int32_t, std::int32_t>>{
                     {32, 2}, {8, 0}, {8, 0}, {32, 2}, {44, 0}, {14, 0}, {14, 0}, {44, 2}}));
  ASSERT_GE(detailing::dg.n(), 3);
  EXPECT_EQ(core::trimvariant(line(3).comment), "Plc L-R @ 12\"");
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();

  w->zoomextents();
  QCoreApplication::processEvents();
  const QByteArray folder = qgetenv("TRILK_SCREENSHOTS");
  if (!folder.isEmpty()) w->grab().toImage().save(QDir(QString::fromUtf8(folder)).filePath("structure-range.png"));
}

// A second range typed over the outline of the first, the verticals alone: its header and its
// labels stand clear of the first range's, and no side of the outline runs through a text.
TEST_F(rangeroad, aSecondRangeOverTheFirstsOutlineStandsClearOfIt) {
  openjob();
  functionlineattwo();
  detailing::dg.dwgsettings[1] = "3";
  rectangle(10, 20, 120, 72);
  w->zoomextents();
  QCoreApplication::processEvents();
  dialogs->allowunscripted();
  auto typerange = [&](int i, std::int32_t directions) {
    auto& in = line(i).dfinputs;
    in[1] = 48, in[2] = 960, in[3] = 96, in[12] = 8, in[17] = directions;
    dialogs->expectinput("Size/Grade needs to be entered now.", "5");
    QTimer::singleShot(0, [&] { click(10, 40); });
    type(i, edittest::ccode, "RANG");
    QCoreApplication::processEvents();
  };
  typerange(2, 0);
  // The second range on a new line after the first's generated lines, with a call number of
  // its own.
  const int next = detailing::dg.n() + 1;
  int count = next;
  detailing::resetarraytotallines(count);
  line(next) = store::barline{};
  line(next).callno = 2;
  typerange(next, 1);
  std::vector<const entity*> headers, texts;
  for (const auto& h : doc->order()) {
    const entity* e = doc->byhandle(h);
    if (e->kind != entitykind::text) continue;
    texts.push_back(e);
    if (e->text.rfind("Structure below:", 0) == 0) headers.push_back(e);
  }
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_GT(headers[1]->points[0].y, headers[0]->points[0].y);
  EXPECT_EQ(cadtest::touchingtexts(*doc), std::vector<std::string>{});
  // No text stands on another, under a bar or across a side of the outline, each measured as
  // it is drawn, in the saved drawing.
  const std::string found = rangetest::drawnoverlaps(*doc, drive.root() + "/ranges.dxf");
  EXPECT_EQ(found.substr(0, found.find("bubbles ")), "") << found;
  EXPECT_NE(found.find("outlines 1 "), std::string::npos) << found;
  w->zoomextents();
  QCoreApplication::processEvents();
  const QByteArray folder = qgetenv("TRILK_SCREENSHOTS");
  if (!folder.isEmpty()) w->grab().toImage().save(QDir(QString::fromUtf8(folder)).filePath("structure-two-ranges.png"));
}

}  // namespace
