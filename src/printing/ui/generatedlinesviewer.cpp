#include "printing/ui/generatedlinesviewer.h"

#include <QApplication>
#include <QScreen>
#include <QTableView>
#include <QWidget>

#include <cmath>
#include <string>
#include <vector>

#include "detailing/functiongrid/functiongrid.h"
#include "detailing/gridstate.h"
#include "platform/files.h"
#include "printing/helpers.h"
#include "printing/ui/frmViewfile.h"

namespace printing {

namespace {

// The listing's rule places the window by the old screen's row heights: above the cursor row,
// below it, or at the top of the screen. The same choice is measured here on the detailing
// screen as it stands (twips from the display's origin, by the display's resolution).
void placebyscreen(const std::string& path) {
  QWidget* screen = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "CADfrmBarlst" && w->isVisible()) screen = w;
  if (!screen) return;
  QScreen* display = screen->screen();
  const QRect s = display ? display->geometry() : QRect(0, 0, 1024, 768);
  const double ppt = (display ? display->logicalDotsPerInch() : 96.0) / 1440.0;
  const QRect frame = screen->frameGeometry();
  prs.viewerleft = std::max(0, frame.x() - s.x()) / ppt;
  prs.viewerwidth = frame.width() / ppt;
  if (prs.viewertop == 0) return;  // more lines than a page: the top of the display
  auto* grid = screen->findChild<QTableView*>("zgrid");
  const int a = detailing::dg.zgrid.activerow();
  if (!grid || !grid->model() || a < 1 || a > grid->model()->rowCount()) return;
  const QRect row = grid->visualRect(grid->model()->index(a - 1, 0));
  const int rowtop = grid->viewport()->mapToGlobal(QPoint(0, row.top())).y() - s.y();
  const int rowbottom = grid->viewport()->mapToGlobal(QPoint(0, row.bottom() + 1)).y() - s.y();
  const double below = (a * 1.98 + 6.5) * 144 + detailing::dg.form.top + 129.6;
  std::vector<std::string> lines;
  if (!platform::readlines(path, lines).ok) return;
  const double height = (static_cast<double>(lines.size()) * 1.98 + 6.5) * 144;
  const int caption = std::max(0, screen->geometry().y() - frame.y());
  // The viewer's own caption stands above the place it is given.
  const double above = rowtop / ppt - height;
  if (std::fabs(prs.viewertop - below) < 0.5 || above <= caption / ppt) {
    prs.viewertop = (rowbottom + caption) / ppt;
  } else {
    prs.viewertop = above;
  }
}

}  // namespace

void installgeneratedlinesviewer() {
  detailing::functiongridhooks.showviewer = [](const std::string& path, const std::string& title) {
    prs.viewfilepath = path;
    prs.viewfiletitle = title;
    prs.viewfilewidth = 0;
    prs.viewfileoption = 0;
    // Just above or below the cursor row, as wide as the detailing screen, fitted to its rows,
    // left with Enter; the other viewers find the placement unset again.
    prs.viewertop = detailing::fcg.viewertop;
    prs.viewerleft = detailing::fcg.viewerleft;
    prs.viewerwidth = detailing::fcg.viewerwidth;
    prs.vieweroption1 = detailing::fcg.viewerfitheight ? -1 : 0;
    prs.viewerpressenter = detailing::fcg.viewerenterexit ? -1 : 0;
    placebyscreen(path);
    showviewfilebig();
    prs.viewertop = prs.viewerleft = prs.viewerwidth = 0;
    prs.vieweroption1 = prs.viewerpressenter = 0;
  };
}

}  // namespace printing
