/*
 * Shows a job's releases in a Qt dialog built around screen_, which holds the data and makes the
 * decisions. Clicks, keys and scrolling become calls of screen_ inside inscreen(), which raises
 * depth_ during the call and then has refresh() copy captions, button states, scroll position and
 * hidden columns back to the widgets. While depth_ is above zero, scroll bar and current-cell
 * signals count as the program's own and are dropped. A caller builds the form, calls start(),
 * then exec(); once started, done() asks screen_.close() before the dialog may go.
 */
#include "jobs/ui/frmRelmaster.h"

#include "jobs/reports/releasereports.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPlainTextEdit>
#include <QUrl>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <set>

#include "core/files.h"
#include "core/text.h"
#include "platform/files.h"
#include "store/barlistfiles.h"
#include "store/releasefiles.h"
#include "jobs/jobnotes.h"
#include "jobs/relregenerate.h"
#include "jobs/relsort.h"
#include "jobs/relview.h"
#include "platform/paths.h"
#include "printing/ui/frmViewfile.h"
#include "jobs/rellayout.h"
#include "jobs/relstate.h"
#include "platform/qt/qtgrid.h"
#include "platform/text.h"
#include "data/storestate.h"

namespace jobs {

namespace {

// Program strings are cp1252 while QString::fromStdString expects UTF-8. Without the conversion an
// e-acute, the single byte 0xE9, would be malformed UTF-8 and show as a replacement character.
QString qs(const std::string& s) { return QString::fromStdString(platform::cp1252toutf8(s)); }

// At 1440 twips to the inch this is 96 pixels per inch. Geometry kept in rg is in twips, Qt's is
// in pixels, so it is multiplied on the way out and divided on the way back.
constexpr double twipsperpixel = 15.0;

// The key codes the screen's handlers take.
int keycode(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return keyenter;
    case Qt::Key_PageUp: return keypageup;
    case Qt::Key_PageDown: return keypagedown;
    case Qt::Key_End: return keyend;
    case Qt::Key_Home: return keyhome;
    case Qt::Key_Up: return keyup;
    case Qt::Key_Down: return keydown;
    case Qt::Key_Insert: return keyinsert;
    case Qt::Key_Delete: return keydelete;
    case Qt::Key_F1: return keyf1;
    default: {
      // Letters and digits have the same codes as the old key codes; every other key gets
      // one that no handler acts on ("-" and "." must not read as Insert and Delete).
      const int k = e->key();
      // Escape and Tab also end up as 255, so the screen's handlers pass them by and Qt still
      // gives them their usual meaning.
      if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z) || k == Qt::Key_Space) return k;
      return 255;
    }
  }
}

}  // namespace

// The viewer takes 52% of the available width at the right edge of the primary screen. On a screen
// 1920 pixels wide starting at 0 the width is 998, the right margin 0.075 inch or 7 pixels, and
// the left edge 1920 - 998 - 7 = 915. The top is 0.7 inch, 67 pixels, below the available area's
// top. Without a primary screen the viewer keeps its default place.
void showreleaseview(const std::string& text, const std::string& caption) {
  printing::frmViewfile viewer;
  viewer.Text1->setPlainText(qs(text));
  viewer.setWindowTitle(qs(caption));
  if (QScreen* s = QApplication::primaryScreen()) {
    const QRect d = s->availableGeometry();
    const int width = static_cast<int>(0.52 * d.width());
    const int left = d.x() + d.width() - width - static_cast<int>(0.075 * 1440 / twipsperpixel);
    viewer.setGeometry(left, d.y() + static_cast<int>(0.7 * 1440 / twipsperpixel), width,
                       static_cast<int>(0.8 * d.height()));
  }
  printing::showviewer(viewer);
}

// The way from a user event into screen_. depth_ is a counter and not a flag because calls can
// nest: an inner call must not reopen the form to signals while the outer one is still running.
// The refresh comes after f, so the widgets show the state f left behind.
template <typename F>
void frmRelmaster::inscreen(F&& f) {
  ++depth_;
  f();
  --depth_;
  refresh();
}

frmRelmaster::frmRelmaster(QWidget* parent) : QDialog(parent) {
  setWindowTitle(qs(screen_.caption));
  auto* top = new QHBoxLayout;
  auto* cmdExit = new QPushButton("ESC to Exit");
  auto* cmdEntrytips = new QPushButton("Entry Tips");
  auto* label1 = new QLabel("Double-Click on any line number to proceed to the Barlist Screen for that release");
  auto* cmdReport = new QPushButton("Report");
  auto* cmdJobnotes = new QPushButton("Job Notes");
  for (QWidget* w : std::initializer_list<QWidget*>{cmdExit, cmdEntrytips, label1, cmdReport, cmdJobnotes}) top->addWidget(w);
  top->addStretch();
  connect(cmdExit, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  cmdEntrytips->setObjectName("cmdEntrytips");
  connect(cmdEntrytips, &QPushButton::clicked, this, [this] {
    printing::frmViewfile::entrytips();
    grid_->setFocus();
  });
  cmdReport->setObjectName("cmdReport");
  connect(cmdReport, &QPushButton::clicked, this, [this] {
    inscreen([this] { (void)reports::releasescommand(screen_, "cmdReport"); });
    grid_->setFocus();
  });
  cmdJobnotes->setObjectName("cmdJobnotes");
  connect(cmdJobnotes, &QPushButton::clicked, this, [this] {
    inscreen([] { cmdJobnotes_Click(); });
    grid_->setFocus();
  });

  grid_ = new platform::qt::qtgrid(this, &screen_.grid);
  grid_->verticalHeader()->hide();
  // Scrolling goes through vsb_ and screen_.topindex, so the grid's own vertical bar stays hidden.
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->installEventFilter(this);
  vsb_ = new QScrollBar(Qt::Vertical);
  auto* gridrow = new QHBoxLayout;
  gridrow->addWidget(grid_, 1);
  // The screen's scroll bar stands beside the data rows, below the title row.
  vsbbox_ = new QVBoxLayout;
  vsbbox_->addWidget(vsb_);
  vsbbox_->addStretch();
  gridrow->addLayout(vsbbox_);

  // The field prompt is read in full: long prompts wrap instead of being cut.
  fieldprompt_ = new QLabel;
  fieldprompt_->setObjectName("FieldPrompt");
  fieldprompt_->setWordWrap(true);
  fieldprompt_->setFrameShape(QFrame::StyledPanel);
  // Ignored keeps a long prompt from widening the window; it wraps to whatever width the column
  // has.
  fieldprompt_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
  // Height for two lines is reserved from the start, so a prompt that wraps once does not push the
  // widgets below it down.
  fieldprompt_->setMinimumHeight(2 * fieldprompt_->fontMetrics().lineSpacing() + 2 * fieldprompt_->frameWidth() + 4);
  jobrelinfo_ = new QLineEdit;
  whichline_ = new QLineEdit;
  for (QLineEdit* e : {jobrelinfo_, whichline_}) e->setReadOnly(true);
  whichline_->setEnabled(false);
  auto* label2 = new QLabel("Right-Click on any release above to view the Release Information in a Vertical Format");

  cmdGotolist_ = new QPushButton("Goto List");
  auto* cmdSortbyrelno = new QPushButton("Sort by Rel #");
  auto* cmdSorttagdate = new QPushButton("Sort Tag Date");
  auto* cmdSortbymatusage = new QPushButton("Sort Mat Use");
  auto* cmdSortnotenumber1 = new QPushButton("Sort Note #1");
  auto* cmdGotorelno = new QPushButton("Go To Rel #");
  auto* cmdReportbyshipper = new QPushButton("Shipper Report");
  auto* cmdSortorderororderdate = new QPushButton("SortOrd#/Date");
  auto* cmdTotalweight = new QPushButton("Release Wt");
  auto* cmdRegen = new QPushButton("Regen Rel File");
  cmdPrintall_ = new QPushButton("Print All Barlists");
  sortbuttons_ = {cmdSortbymatusage, cmdSortbyrelno, cmdSortnotenumber1, cmdSortorderororderdate, cmdSorttagdate};
  cmdGotorelno->setObjectName("cmdGotorelno");
  connect(cmdGotorelno, &QPushButton::clicked, this, [this] {
    inscreen([this] { screen_.cmdgotorelno(); });
    grid_->setFocus();
  });
  cmdTotalweight->setObjectName("cmdTotalweight");
  connect(cmdTotalweight, &QPushButton::clicked, this, [this] {
    bool show = false;
    inscreen([this, &show] { show = screen_.cmdtotalweight(); });
    // The viewer opens after inscreen() has returned, so the form is already refreshed behind it
    // and depth_ is back to its earlier value.
    if (show) printing::frmViewfile::totals20displaytoscreen();
    grid_->setFocus();
  });
  cmdReportbyshipper->setObjectName("cmdReportbyshipper");
  connect(cmdReportbyshipper, &QPushButton::clicked, this, [this] {
    inscreen([this] { (void)reports::releasescommand(screen_, "cmdReportbyshipper"); });
    grid_->setFocus();
  });
  const std::pair<QPushButton*, void (*)(releasescreen&)> handlers[] = {
      {cmdSortbyrelno, cmdSortbyrelno_Click},         {cmdSorttagdate, cmdSorttagdate_Click},
      {cmdSortbymatusage, cmdSortbymatusage_Click},   {cmdSortnotenumber1, cmdSortnotenumber1_Click},
      {cmdSortorderororderdate, cmdSortorderororderdate_Click}, {cmdRegen, cmdRegeneraterelfile_Click}};
  for (const auto& [button, handler] : handlers) {
    // The init-capture copies the function pointer: a structured binding cannot be captured by
    // plain name in C++17, and the pointer must outlive the loop.
    connect(button, &QPushButton::clicked, this, [this, handler = handler] {
      inscreen([this, handler] { handler(screen_); });
      grid_->setFocus();
    });
  }
  cmdSortbyrelno->setObjectName("cmdSortbyrelno");
  cmdSorttagdate->setObjectName("cmdSorttagdate");
  cmdSortbymatusage->setObjectName("cmdSortbymatusage");
  cmdSortnotenumber1->setObjectName("cmdSortnotenumber1");
  cmdSortorderororderdate->setObjectName("cmdSortorderororderdate");
  cmdRegen->setObjectName("cmdRegeneraterelfile");
  connect(cmdGotolist_, &QPushButton::clicked, this, [this] { inscreen([this] { screen_.cmdgotolist(); }); });
  connect(cmdPrintall_, &QPushButton::clicked, this, [this] {
    inscreen([this] { screen_.cmdprintbarlistforeveryrelease(); });
    grid_->setFocus();
  });

  auto* below = new QGridLayout;
  below->addWidget(fieldprompt_, 0, 0);
  below->addWidget(jobrelinfo_, 1, 0);
  below->addWidget(label2, 2, 0);
  auto* regenrow = new QHBoxLayout;
  regenrow->addWidget(cmdRegen);
  regenrow->addWidget(cmdPrintall_);
  regenrow->addStretch();
  below->addLayout(regenrow, 3, 0);
  // The commands in two columns, read across: in one column of eight they made the screen
  // taller than a 768-line display.
  auto* commands = new QGridLayout;
  commands->setSpacing(2);
  int at = 0;
  for (QPushButton* b : {cmdGotolist_, cmdSortbyrelno, cmdSorttagdate, cmdSortbymatusage, cmdSortnotenumber1,
                         cmdGotorelno, cmdReportbyshipper, cmdSortorderororderdate}) {
    // Integer division gives the row and the remainder the column: the fifth button, at = 4, goes
    // to row 2, column 0.
    commands->addWidget(b, at / 2, at % 2);
    ++at;
  }
  // With eight buttons at is 8 here, so the empty row 4 takes the spare height and the buttons in
  // rows 0 to 3 stay together. The span of five rows below includes that row.
  commands->setRowStretch(at / 2, 1);
  below->addLayout(commands, 0, 1, 5, 1);
  auto* totals = new QVBoxLayout;
  totals->addWidget(cmdTotalweight);
  totals->addWidget(whichline_);
  totals->addStretch();
  below->addLayout(totals, 0, 2, 5, 1);
  below->setColumnStretch(0, 1);

  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then click
  // one of them. A button added to this form needs the same setting.
  for (QPushButton* b : {cmdExit, cmdEntrytips, cmdReport, cmdJobnotes, cmdGotolist_, cmdSortbyrelno, cmdSorttagdate,
                         cmdSortbymatusage, cmdSortnotenumber1, cmdGotorelno, cmdReportbyshipper,
                         cmdSortorderororderdate, cmdTotalweight, cmdRegen, cmdPrintall_})
    b->setAutoDefault(false);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(gridrow, 1);
  all->addLayout(below);

  // Only the user's scrolling passes: refresh() sets range and value with depth_ raised. topindex
  // is set before vsbchange() so that the handler finds the new position.
  connect(vsb_, &QScrollBar::valueChanged, this, [this](int v) {
    if (depth_ > 0) return;
    inscreen([this, v] {
      screen_.topindex = v;
      screen_.vsbchange();
    });
  });
  // Qt counts data rows from 0 and has the title row apart, while the screen counts them from 1:
  // the first data row is row 0 here and 1 there. Columns are the same in both.
  connect(grid_, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
    inscreen([this, i] { screen_.zgridclick(i.column(), i.row() + 1); });
  });
  connect(grid_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
    inscreen([this, i] { screen_.zgriddblclick(i.column(), i.row() + 1); });
  });
  // Reports the cell left and the cell entered. Moves made while screen_ is working are skipped,
  // as are those without a valid cell on either side, such as the first cell to become current.
  // The connection is to the present selection model; giving the grid another model would replace
  // that and lose it.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& cur, const QModelIndex& prev) {
            if (depth_ > 0 || !cur.isValid() || !prev.isValid()) return;
            inscreen([&] { screen_.zgridleavecell(prev.column(), prev.row() + 1, cur.column(), cur.row() + 1); });
          });
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    const QModelIndex i = grid_->indexAt(pos);
    if (!i.isValid()) {
      core::playerrorsound();
      return;
    }
    inscreen([this, i] { relgrid_RightClick(screen_, i.column(), i.row() + 1); });
    grid_->setFocus();
  });
  // The result passed here does not decide the outcome for a started form: done() takes it from
  // gotolistchosen.
  screen_.closerequested = [this] { done(QDialog::Accepted); };
  // Inside inscreen() the request can be dropped, since a refresh follows at its end.
  screen_.refreshed = [this] {
    if (depth_ == 0) refresh();
  };
}

// Sets the jobnotesopener hook. The opener returns false without opening anything when the path
// has no host form, and otherwise returns whether the desktop accepted the file.
void installjobnotesopener() {
  jobnotesopener = [](const std::string& path) {
    bool ok = false;
    const std::string host = platform::hostpath(path, &ok);
    return ok && QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(host)));
  };
}

// Both callbacks capture this form, so they are cleared before its members are destroyed.
frmRelmaster::~frmRelmaster() {
  screen_.closerequested = nullptr;
  screen_.refreshed = nullptr;
}

// Call once, after construction and before exec(). The order matters: the display size settles the
// lines per screen, formload() uses them, and the heights below are computed from the result. A
// second call would insert the spacing above the scroll bar again.
void frmRelmaster::start() {
  relgeometry g;
  if (QScreen* s = QWidget::screen()) {
    g.displaywidth = s->availableGeometry().width() * twipsperpixel;
    g.displayheight = s->availableGeometry().height() * twipsperpixel;
  }
  zfrmadjustforxor25lines(g);
  // The grid set-up takes the lines per screen as the display allows them.
  inscreen([this] { screen_.formload(); });
  // Rows beyond the 25 the screen was designed for make it taller.
  const int rowheight = grid_->verticalHeader()->defaultSectionSize();
  // Title row, one page of data rows, horizontal scroll bar and frame, so that a whole page shows
  // without vertical scrolling inside the grid.
  const int gridheight = grid_->horizontalHeader()->sizeHint().height() + rowheight * screen_.linesperscreen +
                         grid_->horizontalScrollBar()->sizeHint().height() + 2 * grid_->frameWidth() + 2;
  grid_->setMinimumHeight(gridheight);
  int width = 0;
  for (int c = 0; c <= relcolcount; ++c)
    if (!grid_->isColumnHidden(c)) width += grid_->columnWidth(c);
  // A width above zero means the screen was closed earlier in this run; its last size and place
  // are used again.
  if (rg.relscreenwidth > 0) {
    resize(static_cast<int>(rg.relscreenwidth / twipsperpixel), static_cast<int>(rg.relscreenheight / twipsperpixel));
    move(static_cast<int>(rg.relscreenleft / twipsperpixel), static_cast<int>(rg.relscreentop / twipsperpixel));
  } else {
    // The screen with its frame fits a 1366 x 768 display and never outgrows the one it is on
    // (before the first showing the frame is not known: a usual title bar and borders).
    QSize frame = frameGeometry().size() - size();
    if (frame.isEmpty()) frame = QSize(8, 34);
    int widest = 1366;
    int highest = 768;
    if (QScreen* sc = QWidget::screen()) {
      widest = std::min(widest, sc->availableGeometry().width());
      highest = std::min(highest, sc->availableGeometry().height());
    }
    // With the assumed 8 x 34 frame on a large display the limits are 1366 - 8 = 1358 and 768 - 34
    // = 734 pixels. If only 728 lines are available, the height limit falls to 694.
    resize(std::min(width + 60, widest - frame.width()), std::min(sizeHint().height(), highest - frame.height()));
  }
  vsb_->setFixedHeight(rowheight * screen_.linesperscreen);
  vsbbox_->insertSpacing(0, grid_->horizontalHeader()->sizeHint().height() + grid_->frameWidth());
  // Set before formactivate(), so that a close requested during activation goes through
  // screen_.close() instead of the short way out in done().
  started_ = true;
  inscreen([this] { screen_.formactivate(); });
  grid_->setFocus();
}

// Copies the state of screen_ to the widgets, never the other way. depth_ is raised because
// setting the scroll bar emits valueChanged, which would otherwise call screen_ again.
void frmRelmaster::refresh() {
  ++depth_;
  setWindowTitle(qs(screen_.caption));
  fieldprompt_->setText(qs(screen_.fieldprompt));
  jobrelinfo_->setText(qs(screen_.txtjobrelinfo));
  whichline_->setText(qs(screen_.txtwhichline));
  cmdGotolist_->setText(qs(screen_.gotolistcaption));
  cmdGotolist_->setVisible(screen_.gotolistvisible);
  cmdPrintall_->setEnabled(screen_.printallenabled);
  for (QPushButton* b : sortbuttons_) b->setEnabled(screen_.sortbuttonsenabled);
  // The range comes before the value: QScrollBar clamps to the range in force, so a topindex
  // beyond the old maximum would be cut. An empty list still gets the range 1 to 1.
  vsb_->setRange(1, std::max(1, screen_.scrollmax));
  vsb_->setValue(screen_.topindex);
  // Column indexes run from 0 to relcolcount inclusive, so hiddencols needs relcolcount + 1
  // entries.
  for (int g = 0; g <= relcolcount; ++g) grid_->setColumnHidden(g, screen_.hiddencols[static_cast<std::size_t>(g)]);
  if (screen_.leftmostrequests > 0) {
    screen_.leftmostrequests = 0;
    grid_->horizontalScrollBar()->setValue(0);
  }
  --depth_;
}

// Gives screen_ the grid's keys before the grid acts on them. Handlers take the key by reference
// and set it to 0 when they have used it; the event then stops here. Keys left alone go on as
// typed characters and finally to the grid.
bool frmRelmaster::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    auto* e = static_cast<QKeyEvent*>(event);
    int key = keycode(e);
    if (key == keyf1) {
      inscreen([this, &key] { screen_.formkeydown(key); });
      return true;
    }
    if (key != 0) {
      const int before = key;
      inscreen([this, &key] { screen_.zgridkeydown(key); });
      if (key == 0) return true;
      // Enter the screen left alone moves to the next column the user can see, as on the jobs
      // screen; it never reaches the dialog's buttons. Insert and Delete belong to the screen.
      if (before == keyenter) {
        // From a cell being typed the editor's own commit is queued: the move follows it.
        QWidget* focus = QApplication::focusWidget();
        // Moving at once would leave the cell before its text is committed.
        if (focus && focus != grid_ && grid_->isAncestorOf(focus))
          QMetaObject::invokeMethod(this, [this] { entertonextcolumn(); }, Qt::QueuedConnection);
        else
          entertonextcolumn();
        return true;
      }
      if (before == keyinsert || before == keydelete) return true;
    }
    // Only for "+" can the screen swallow the character. For other text it is told the first
    // character, and the event goes on to the grid whatever it does with ch.
    if (e->text() == "+") {
      int ch = '+';
      inscreen([this, &ch] { screen_.zgridkeypress(ch); });
      if (ch == 0) return true;
    } else if (!e->text().isEmpty()) {
      int ch = e->text().at(0).unicode();
      inscreen([this, &ch] { screen_.zgridkeypress(ch); });
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Skips hidden columns and stays in the row; from the last visible column nothing moves. The new
// current cell emits currentChanged, so screen_ gets zgridleavecell() as it would after a mouse
// click.
void frmRelmaster::entertonextcolumn() {
  const QModelIndex c = grid_->currentIndex();
  if (!c.isValid()) return;
  const int columns = grid_->model()->columnCount();
  int next = c.column() + 1;
  while (next < columns && grid_->isColumnHidden(next)) ++next;
  if (next < columns) grid_->setCurrentIndex(grid_->model()->index(c.row(), next));
}

// Serves F1 when the focus is outside the grid; with the grid focused, the event filter has
// already consumed it. Escape goes on to QDialog, whose reject() leads to done().
void frmRelmaster::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    int key = keyf1;
    inscreen([this, &key] { screen_.formkeydown(key); });
    return;
  }
  QDialog::keyPressEvent(event);
}


// Exit button, Escape and the title bar's close button all end here. closing_ lets a nested call,
// made while screen_.close() runs, go straight to QDialog::done() instead of closing the screen
// twice. When screen_ refuses, closing_ is reset and the dialog stays open for another try.
void frmRelmaster::done(int result) {
  if (!closing_) {
    if (!started_) {
      QDialog::done(result);
      return;
    }
    closing_ = true;
    // width() and height() exclude the window frame while x() and y() include it, just as resize()
    // and move() take them, so the window does not drift from one opening to the next.
    rg.relscreenwidth = width() * twipsperpixel;
    rg.relscreenheight = height() * twipsperpixel;
    rg.relscreentop = y() * twipsperpixel;
    rg.relscreenleft = x() * twipsperpixel;
    bool ok = false;
    ++depth_;
    ok = screen_.close();
    --depth_;
    if (!ok) {
      closing_ = false;
      return;
    }
  }
  QDialog::done(screen_.gotolistchosen ? QDialog::Accepted : QDialog::Rejected);
}

// Returns the release chosen with the list button, or else the last one in the list whose number
// was not in the file before and whose barlist file exists. Numbers are compared trimmed and in
// upper case, so "a1 " equals "A1". If the release file cannot be read, before stays empty and no
// number counts as old.
std::optional<store::releaserecord> shownewreleasescreen(QWidget* parent) {
  const auto numbers = [](const std::vector<store::releaserecord>& list) {
    std::set<std::string> out;
    // Entry 0 is not a release; the list is read from 1.
    for (std::size_t i = 1; i < list.size(); ++i)
      if (const std::string r = core::ucase(core::trimvariant(list[i].releasenumber)); !r.empty()) out.insert(r);
    return out;
  };
  std::set<std::string> before;
  {
    std::vector<store::releaserecord> list(2);
    if (store::readreleasefile(core::trimvariant(store::stg.curjob.jobnumber), list)) before = numbers(list);
  }
  // As from the release-number dialog: leaving the screen offers the missing detailing files.
  const bool fromdialog = rg.jobsfromreleasedialog;
  // The flag is shared through rg, so the earlier value is put back once the dialog has closed.
  rg.jobsfromreleasedialog = true;
  frmRelmaster form(parent);
  form.screen().startonfirstemptyline = true;
  form.start();
  form.exec();
  rg.jobsfromreleasedialog = fromdialog;
  if (form.screen().gotolistchosen) return store::stg.currelease;
  const std::vector<store::releaserecord>& after = form.screen().rellst;
  // Runs from the last entry down to 1: with size 5, i is 4, 3, 2, 1. If A3 and A4 are new and
  // only A3 has a barlist file, A4 is passed over and A3 is returned.
  for (std::size_t i = after.size(); i-- > 1;) {
    const std::string r = core::ucase(core::trimvariant(after[i].releasenumber));
    if (r.empty() || before.count(r)) continue;
    const std::string det = core::ucase(store::barlistfullpath(r));
    if (det.empty() || !platform::fileexists(det)) continue;
    return after[i];
  }
  return std::nullopt;
}

// Leaving the screen in another way than by the list button gives nullopt, even if releases were
// changed meanwhile.
std::optional<store::releaserecord> showreleasesscreen(QWidget* parent) {
  frmRelmaster form(parent);
  form.start();
  form.exec();
  if (!form.screen().gotolistchosen) return std::nullopt;
  return store::stg.currelease;
}

}  // namespace jobs
