#include "cad/connect/ui/cadscreen.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QResizeEvent>
#include <QTableView>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <vector>

#include "cad/connect/connection.h"
#include "detailing/gridstate.h"
#include "platform/cad.h"
#include "platform/qt/cadwindow.h"
#include "platform/qt/windowplace.h"
#include "settings/remembered.h"

namespace cad {

namespace {

// The narrowest the drawing window is made beside the detailing screen.
constexpr int narrowestdrawing = 320;

QWidget* detailingscreen() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->objectName() == "CADfrmBarlst") return w;
  return nullptr;
}

// The width (inside the frame) the user last gave the detailing screen beside the drawing, 0
// while the user has given none, -1 until read from this workstation's remembered values; and
// the width the placing last gave it, so that the placing's own resizes are not taken for the
// user's.
int userscreenwidth = -1;
int placedscreenwidth = -1;
bool placing = false;

// Every width the program gave the screen this run, and the one it had as a placing began: a
// window manager may report one of them late, as it catches up with the program's requests
// (the width the screen was first shown at included), and that is no width of the user's.
std::vector<int> programwidths;
void programgave(int width) {
  if (std::find(programwidths.begin(), programwidths.end(), width) == programwidths.end())
    programwidths.push_back(width);
}
bool fromprogram(int width) {
  return std::find(programwidths.begin(), programwidths.end(), width) != programwidths.end();
}

int userwidth() {
  if (userscreenwidth < 0) userscreenwidth = settings::lastscreenwidthget();
  return userscreenwidth;
}

// A width the user gives is written once the dragging stops (a drag resizes many times), and
// at once when the screen closes or the program ends.
QPointer<QTimer> savetimer;
void savewidthnow() {
  if (savetimer) savetimer->stop();
  if (userscreenwidth > 0) settings::lastscreenwidthput(userscreenwidth);
}
void savewidthsoon() {
  if (!savetimer) {
    savetimer = new QTimer(QCoreApplication::instance());
    savetimer->setSingleShot(true);
    savetimer->setInterval(500);
    QObject::connect(savetimer, &QTimer::timeout, [] { savewidthnow(); });
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
      if (savetimer && savetimer->isActive()) savewidthnow();
    });
  }
  savetimer->start();
}

bool besidethedrawing(const QWidget* screen) {
  const platform::cad::cadwindow* drawing = platform::cad::drawingwindow();
  return drawing->isVisible() && !drawing->isMinimized() && !drawing->isMaximized() && !screen->isMaximized() &&
         !screen->isFullScreen() && !screen->isMinimized() && !detailing::dg.popupmode;
}

}  // namespace

int detailingwidthtothenote(const QWidget* screen) {
  const auto* grid = screen->findChild<const QTableView*>("zgrid");
  if (!grid || !grid->model()) return 0;
  int columns = 0;
  // Every column before the Note and the Note's first characters: the grid's 12-point Courier
  // makes the Note alone a quarter of a 1366 desktop, and the drawing beside must keep its own
  // width, so the Note shows where typing begins and its tail lies under the drawing.
  for (int c = 0; c < grid->model()->columnCount(); ++c) {
    if (grid->isColumnHidden(c)) continue;
    if (grid->model()->headerData(c, Qt::Horizontal).toString().trimmed() == "Note") {
      columns += std::min(grid->columnWidth(c), 4 * grid->fontMetrics().averageCharWidth());
      break;
    }
    columns += grid->columnWidth(c);
  }
  if (grid->verticalHeader()->isVisibleTo(grid)) columns += grid->verticalHeader()->width();
  // The grid's margins in the window, both sides, and its own frame and scroll bar.
  const QPoint at = grid->mapTo(screen, QPoint(0, 0));
  const int right = screen->width() - at.x() - grid->width();
  int bar = 0;
  if (const QWidget* scroll = screen->findChild<const QWidget*>("vsbCurrenttopindex"); scroll && scroll->isVisibleTo(screen))
    bar = scroll->width() + 6;
  return at.x() + std::max(0, right - bar) + bar + columns + 2 * grid->frameWidth();
}

int rememberedscreenwidth() { return userwidth(); }
void forgetscreenwidth() {
  // A write still waiting belongs to the run that is forgotten (its drive may be gone).
  if (savetimer) savetimer->stop();
  userscreenwidth = -1;
  placedscreenwidth = -1;
  programwidths.clear();
}

namespace {

// The detailing screen shown while the drawing window is up (a release opened before the
// screen first shows) comes beside it.
class showwatcher : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Resize && type != QEvent::Hide) || !watched->isWidgetType() ||
        watched->objectName() != "CADfrmBarlst")
      return false;
    auto* screen = static_cast<QWidget*>(watched);
    if (!screen->isWindow()) return false;
    if (type == QEvent::Hide) {
      if (savetimer && savetimer->isActive()) savewidthnow();
      return false;
    }
    // A width the placing did not give, beside the drawing, is the user's own: kept for the
    // next placing (the next release opened, the program's next place for the drawing).
    if (type == QEvent::Resize && placing) {
      programgave(static_cast<QResizeEvent*>(event)->size().width());
    } else if (type == QEvent::Resize && screen->isVisible() && besidethedrawing(screen) && placedscreenwidth >= 0) {
      const int width = static_cast<QResizeEvent*>(event)->size().width();
      if (!fromprogram(width) && width != userwidth()) {
        userscreenwidth = width;
        savewidthsoon();
      }
    }
    // Grown past the desktop's right edge (its contents widened it): placed again, whole.
    if (event->type() == QEvent::Resize) {
      const QScreen* desk = screen->screen();
      if (!desk || screen->frameGeometry().right() <= desk->availableGeometry().right()) return false;
    }
    QTimer::singleShot(0, this, [] { placebesidedetailingscreen(); });
    return false;
  }
};

// The detailing screen made the active window with the keyboard in its grid.
void typeinthegrid(QWidget* screen) {
  screen->raise();
  screen->activateWindow();
  if (QWidget* grid = screen->findChild<QWidget*>("zgrid")) grid->setFocus(Qt::OtherFocusReason);
}

bool placeandtype(QWidget* screen);

// A window system may carry out an activation asked for before the window is on screen only
// once it is (X does): the drawing window, brought forward as the connection was made and put
// on screen after the detailing screen, would then take the keyboard from the grid after all.
// And the frames a window manager adds are known only once it has mapped the window. So when
// either window comes on screen the two are placed once more, with their real frames, and the
// screen is made active again, unless a pick has the drawing window meanwhile.
class aftershown : public QObject {
 public:
  explicit aftershown(QWindow* window) : QObject(window) {
    setObjectName(QStringLiteral("aftershown"));
    window->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Expose || !static_cast<QWindow*>(watched)->isExposed()) return false;
    watched->removeEventFilter(this);
    setObjectName(QString());
    QTimer::singleShot(0, watched, [] {
      QWidget* screen = detailingscreen();
      if (!screen || platform::cad::drawingwindow()->picking()) return;
      if (!placeandtype(screen)) typeinthegrid(screen);
    });
    deleteLater();
    return false;
  }
};

void watchuntilshown(QWidget* w) {
  QWindow* window = w->windowHandle();
  if (window && !window->isExposed() &&
      !window->findChild<aftershown*>(QStringLiteral("aftershown"), Qt::FindDirectChildrenOnly))
    new aftershown(window);
}

// The two windows placed, the keyboard in the screen's grid; false (nothing done) where they
// are not to be placed.
bool placeandtype(QWidget* screen) {
  platform::cad::cadwindow* drawing = platform::cad::drawingwindow();
  // A maximised window (either) is the user's choice: nothing is moved until it is restored.
  if (!screen || !besidethedrawing(screen)) return false;
  const QRect free = drawing->screen() ? drawing->screen()->availableGeometry() : QRect(0, 0, 1366, 768);
  // The frames the window manager adds, so the two outer edges meet without overlapping; a
  // window that shows no frame yet is given a usual title bar and borders.
  const auto frameof = [](const QWidget* w) {
    const QSize f = w->frameGeometry().size() - w->size();
    return f.isEmpty() ? QSize(8, 34) : f;
  };
  const int dframe = frameof(drawing).width();
  const int sframe = frameof(screen).width();
  const int vframe = frameof(drawing).height();
  // The detailer types in the screen: it is as wide as the width the user last gave it, else as
  // its grid's columns up to the Note, never below its least width; the drawing takes the rest
  // of the desktop. Where that leaves the drawing less than its narrowest the screen gives way
  // down to its least width, and a screen too wide for both stays whole on the desktop at its
  // right edge, in front, the drawing behind its left part.
  const int least = screen->minimumSizeHint().width() + sframe;
  const int wanted = (userwidth() > 0 ? userwidth() : detailingwidthtothenote(screen)) + sframe;
  const int narrowest = std::max(std::min(narrowestdrawing, free.width() / 3),
                                 std::max(drawing->minimumWidth(), drawing->minimumSizeHint().width()) + dframe);
  int screenwidth = std::max(least, std::min(wanted, free.width() - narrowest));
  screenwidth = std::min(screenwidth, free.width());
  const int drawingwidth = std::max(narrowest, free.width() - screenwidth);
  placing = true;
  programgave(screen->width());
  programgave(screenwidth - sframe);
  // A window's position is its frame's, its size the inside's.
  platform::qt::placewindow(drawing, free.topLeft(), QSize(drawingwidth - dframe, free.height() - vframe));
  placedscreenwidth = screenwidth - sframe;
  platform::qt::placewindow(screen, QPoint(free.right() + 1 - screenwidth, free.top()),
                            QSize(screenwidth - sframe, free.height() - frameof(screen).height()));
  placing = false;
  // The user goes on typing in the grid.
  typeinthegrid(screen);
  watchuntilshown(drawing);
  watchuntilshown(screen);
  return true;
}

}  // namespace

void placebesidedetailingscreen() { placeandtype(detailingscreen()); }

void installcadscreen() {
  platform::cad::installcadwindow();
  installcadconnection();
  // The place the program gives the drawing window (the release's drawing made current) puts
  // the detailing screen beside it.
  platform::cad::application& a = platform::cad::app();
  a.changed = [last = std::array<int, 4>{-1, -1, -1, -1}]() mutable {
    platform::cad::drawingwindow()->fromapplication();
    const platform::cad::application& now = platform::cad::app();
    const std::array<int, 4> place{now.windowleft, now.windowtop, now.windowwidth, now.windowstate};
    if (place == last || !now.visible || now.windowwidth <= 0 || !detailingscreen()) return;
    last = place;
    placebesidedetailingscreen();
  };
  if (QCoreApplication* qapp = QCoreApplication::instance()) {
    static QPointer<showwatcher> watcher;
    if (!watcher) {
      watcher = new showwatcher(qapp);
      qapp->installEventFilter(watcher);
    }
  }
}

}  // namespace cad
