#include "detailing/ui/CADfrmBarlst.h"

#include "platform/qt/fonts.h"
#include "platform/qt/qtplatform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QAbstractItemDelegate>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QResizeEvent>
#include <QStatusBar>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "core/basic.h"
#include "platform/os.h"
#include "detailing/calculators.h"
#include "detailing/comments.h"
#include "detailing/editing/lineediting.h"
#include "detailing/functiongrid/functiongrid.h"
#include "detailing/gridactions.h"
#include "detailing/shutdown.h"
#include "detailing/gridkeys.h"
#include "detailing/gridscreen.h"
#include "detailing/guidelines.h"
#include "detailing/releases.h"
#include "detailing/screenhooks.h"
#include "detailing/topbuttons.h"
#include "detailing/ui/dimsgridview.h"
#include "detailing/ui/flowlayout.h"
#include "detailing/ui/functiongridview.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/grid.h"
#include "platform/qt/qtgrid.h"
#include "platform/text.h"
#include "store/barlistfiles.h"
#include "store/hooks.h"
#include "data/settingsstate.h"

namespace detailing {

namespace {
QString qs(const std::string& s) { return QString::fromStdString(platform::cp1252toutf8(s)); }
std::string bytes(const QString& s) { return platform::utf8tocp1252(s.toStdString()); }
// The screen alive now; the drawing's picks hide and show it.
CADfrmBarlst* shownscreen = nullptr;

// The field prompt: two lines high at the least, and as high as its wrapped text needs at the
// width it is given, so that a narrow screen beside the drawing cuts none of it.
class promptlabel : public QLabel {
 public:
  using QLabel::QLabel;
  void fit() {
    const int least = 2 * fontMetrics().lineSpacing() + 4;
    const int need = text().isEmpty() ? least : std::max(least, heightForWidth(width()));
    if (minimumHeight() != need) setMinimumHeight(need);
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QLabel::resizeEvent(e);
    fit();
  }
};

// The status line's note in a band of fixed height: two lines of the bar's font, measured
// once when the window is made, so that no note (a save's result, a wait, a refusal, a
// function's count) moves the grid's rows or the button rows above it under the detailer's
// pointer. The note wraps within the band; a note longer than the band holds is cut at its end
// with an ellipsis, and is whole in the tooltip and the accessible description. The bar keeps
// the note as its message, so a passing note (a wait) covers it and gives it back as on any
// status bar; this label shows whatever message the bar holds.
class statusnote : public QLabel {
 public:
  static constexpr int bandlines = 2;
  explicit statusnote(QStatusBar* bar) : QLabel(bar) {
    setObjectName("statusnote");
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // No note widens the window either: a long word (a path) is cut like any long note.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(bandlines * fontMetrics().lineSpacing() + contentsMargins().top() + contentsMargins().bottom());
    // A permanent item, so a message does not hide it; stretched over the bar, it leaves the
    // bar's own one-line message no room.
    bar->addPermanentWidget(this, 1);
    connect(bar, &QStatusBar::messageChanged, this, [this, bar](const QString& message) {
      whole_ = message;
      bar->setToolTip(message);
      setToolTip(message);
      setAccessibleDescription(message);
      fit();
    });
  }
  // The band's height does not follow its text.
  bool hasHeightForWidth() const override { return false; }
  // The note as it fits the band at the label's width: whole, or its longest beginning that
  // fits with the ellipsis after it.
  void fit() {
    const QString shown = fitted(whole_);
    if (text() != shown) setText(shown);
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QLabel::resizeEvent(e);
    fit();
  }

 private:
  bool fits(const QString& s, int width) const {
    const QRect need = fontMetrics().boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap | Qt::AlignLeft, s);
    return need.height() <= contentsRect().height() && need.width() <= width;
  }
  QString fitted(const QString& note) const {
    const int width = contentsRect().width();
    if (note.isEmpty() || width <= 0 || fits(note, width)) return note;
    const QString more(QChar(0x2026));
    int fit = 0, over = static_cast<int>(note.size());
    while (over - fit > 1) {
      const int mid = (fit + over) / 2;
      if (fits(note.left(mid).trimmed() + more, width)) fit = mid;
      else over = mid;
    }
    return note.left(fit).trimmed() + more;
  }
  QString whole_;
};

// When the list's file was last written, where this save wrote it (not a list the database
// alone keeps, nor a file left from before): the time a save's result names, however long its
// boxes stood after the write.
QTime writtenat(const std::string& path, const QDateTime& savestarted) {
  if (const std::optional<platform::filetime> t = platform::filemodified(path)) {
    const QDateTime written(QDate(t->year, t->month, t->day), QTime(t->hour, t->minute, t->second));
    if (written.isValid() && written >= savestarted) return written.time();
  }
  return QTime::currentTime();
}
}  // namespace

CADfrmBarlst::CADfrmBarlst(QWidget* parent) : QMainWindow(parent) {
  setObjectName("CADfrmBarlst");
  setWindowTitle("TrilkCAD Detailing Screen");
  resize(1280, 800);
  auto* central = new QWidget(this);
  auto* v = new QVBoxLayout(central);
  // The button rows wrap when the screen is narrow (beside the drawing window), so no button
  // is cut and the screen's least width stays well inside a small display.
  auto* top = new flowlayout;
  static const char* const topcaptions[] = {"New Release", "Entry Tips", "ACC ON", "Convert", "Length Mode",
                                            "Mat List ON", "Setup Menu", "Insert Bends", "CAD Callout", "CAD Screen"};
  for (std::size_t n = 0; n < topbuttonnames.size(); ++n) top->addWidget(addbutton(topbuttonnames[n].c_str(), topcaptions[n], central));
  tips_ = buttons_["cmdEntrytips"];
  v->addLayout(top);
  auto* mid = new QHBoxLayout;
  grid_ = new platform::qt::qtgrid(central, &dg.zgrid);
  grid_->setObjectName("zgrid");
  grid_->verticalHeader()->hide();  // slot 0, the row headers, is never shown
  scroll_ = new QScrollBar(Qt::Vertical, central);
  scroll_->setObjectName("vsbCurrenttopindex");
  mid->addWidget(grid_, 1);
  mid->addWidget(scroll_);
  v->addLayout(mid, 1);
  auto* bottom = new flowlayout;
  // The prompt has a row of its own, wrapped onto a second line when long, so that a long
  // prompt neither is cut nor squeezes the boxes beside it.
  auto* prompt = new promptlabel(central);
  prompt_ = prompt;
  prompt_->setObjectName("FieldPrompt");
  prompt_->setWordWrap(true);
  prompt_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  prompt->fit();
  prompt_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  whichline_ = new QLineEdit(central);
  whichline_->setObjectName("txtWhichline");
  whichline_->setEnabled(false);
  // The running total weight of the list, kept up to date by the line editing engine.
  auto* totalweight = new QLineEdit(central);
  totalweight->setObjectName("txtTotalweight");
  totalweight->setReadOnly(true);
  totalweight->setFocusPolicy(Qt::NoFocus);
  // Both boxes keep room for their longest texts at the font shown.
  auto roomfor = [](QLineEdit* e, const char* longest) {
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString::fromLatin1(longest)) + 16);
    e->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  };
  roomfor(whichline_, "99999 of 99999 lines");
  roomfor(totalweight, "9,999,999.9 lbs  (99,999.9 tons)");
  save_ = addbutton("cmdSavefile", "Save ", central);
  release_ = addbutton("cmdRelease", "Release", central);
  bottom->addWidget(save_);
  bottom->addWidget(release_);
  bottom->addWidget(addbutton("cmd3Donoff", "3D OFF", central));
  bottom->addWidget(addbutton("cmdTcadpreferenceline12onoff", "Req", central));
  bottom->addWidget(addbutton("cmdMiscmenu", "Menu", central));
  bottom->addWidget(addbutton("cmdTextht", "TxHt", central));
  bottom->addWidget(addbutton("cmdCopycallouts", "Copy", central));
  bottom->addWidget(addbutton("cmdStretchedit", "-Stretch-", central));
  bottom->addWidget(addbutton("cmdLibrary", "Library", central));
  bottom->addWidget(totalweight);
  bottom->addWidget(whichline_);
  // The two boxes keep to the right end of their row.
  bottom->setAlignment(totalweight, Qt::AlignRight);
  bottom->setAlignment(whichline_, Qt::AlignRight);
  v->addWidget(prompt_);
  v->addLayout(bottom);
  // The rows keep to the top: the popup's window, grown for the dimension grid and the bend
  // picture, keeps its fixed-height strip where it was and leaves the room below to them (the
  // main screen's grid, stretching, takes all the height there).
  v->addStretch(0);
  setCentralWidget(central);
  // The status line is there from the start: made by the first note (a save's), it would push
  // the rows above it up under the user's pointer.
  new statusnote(statusBar());
  dims_ = new dimsgridview(central);
  dims_->placed = [this] {
    showprompt();
    fitpopup();
  };
  functions_ = new functiongridview(central);
  lstMats_ = new QListWidget(central);
  lstMats_->setObjectName("lstMats");
  lstMats_->setFont(platform::qt::fixedfont(10));
  lstMats_->hide();
  {
    // The text height list: an edit field with its list always open, shown while in use.
    texthts_ = new QWidget(central);
    texthts_->setObjectName("ComboTextht");
    texthts_->setAutoFillBackground(true);
    auto* box = new QVBoxLayout(texthts_);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    auto* edit = new QLineEdit(texthts_);
    edit->setObjectName("ComboTexthtText");
    auto* list = new QListWidget(texthts_);
    list->setObjectName("ComboTexthtList");
    QFont f = texthts_->font();
    f.setPointSize(12);
    texthts_->setFont(f);
    box->addWidget(edit);
    box->addWidget(list, 1);
    texthts_->hide();
    auto apply = [this, edit] {
      ag.ComboTextht.text = bytes(edit->text());
      actionhooks.ComboTextht_Click();
      refreshfromstate();
      if (!ag.ComboTextht.visible) grid_->setFocus();
    };
    connect(edit, &QLineEdit::returnPressed, this, apply);
    connect(list, &QListWidget::itemClicked, this, [this, list, edit, apply](QListWidgetItem* item) {
      if (syncing_) return;
      ag.ComboTextht.selected = list->row(item);
      edit->setText(item->text());
      apply();
    });
    // Leaving the list hides it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
      if (!ag.ComboTextht.visible || (now && texthts_->isAncestorOf(now))) return;
      ag.ComboTextht.visible = ag.ComboTextht.focused = false;
      texthts_->hide();
    });
  }
  connect(lstMats_, &QListWidget::itemPressed, this, [this] {
    lstMats_MouseDown();
    dg.zgrid.setactivetext(dg.zgrid.activetext());
  });
  {
    const QPalette p = QApplication::palette();
    auto bgr = [](const QColor& c) { return static_cast<std::int32_t>(c.red() | (c.green() << 8) | (c.blue() << 16)); };
    ag.buttonfacecolor = bgr(p.color(QPalette::Button));
    ag.activebordercolor = bgr(p.color(QPalette::Highlight));
  }

  connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) {
    if (syncing_) return;
    dg.vsbCurrenttopindex.setvalue(value);
    refreshfromstate();
  });
  auto on = [this](const char* name, std::function<void()> fn) {
    connect(buttons_[name], &QPushButton::clicked, this, [this, fn] {
      fn();
      refreshfromstate();
      if (ag.activecontrol == "zgrid") grid_->setFocus();
    });
  };
  on("cmdSavefile", [this] { savefromscreen(); });
  on("cmdRelease", [] { selectreleasesub(); });
  on("cmdEntrytips", cmdEntrytips_Click);
  on("cmdNewrelease", [] { cmdNewrelease_Click(); });
  on("cmdAccessoriesonoroff", cmdAccessoriesonoroff_Click);
  on("cmdConvertIM", cmdConvertIM_Click);
  on("cmdLenmode", cmdLenmode_Click);
  on("cmdMatlistonoff", cmdMatlistonoff_Click);
  on("cmdSetup", cmdSetup_Click);
  on("cmdInsertbendtypes", [] { actionhooks.cmdInsertbendtypes_Click(); });
  on("cmdAutocadcall", [] { actionhooks.cmdAutocadcall_Click(); });
  on("cmdCadsetfocus", [] { actionhooks.cmdCadsetfocus_Click(); });
  on("cmd3Donoff", cmd3Donoff_Click);
  on("cmdTcadpreferenceline12onoff", cmdTcadpreferenceline12onoff_Click);
  on("cmdMiscmenu", cmdMiscmenu_Click);
  on("cmdCopycallouts", [] { actionhooks.cmdCopycallouts_Click(); });
  on("cmdStretchedit", [] { actionhooks.cmdStretchedit_Click(); });
  on("cmdLibrary", [] { actionhooks.cmdLibrary_Click(); });
  connect(buttons_["cmdTextht"], &QPushButton::clicked, this, [this] {
    actionhooks.cmdTextht_Click();
    refreshfromstate();
    if (ag.ComboTextht.focused)
      if (auto* edit = texthts_->findChild<QLineEdit*>("ComboTexthtText")) edit->setFocus();
  });
  shownscreen = this;
  // The keys come back here after a box a drawing command showed over the drawing window.
  platform::qt::setkeyboardhome(this);
  qApp->installEventFilter(this);
  wiregrid();
}

CADfrmBarlst::~CADfrmBarlst() {
  qApp->removeEventFilter(this);
  dims_->placed = nullptr;
  auto& g = dg.zgrid;
  g.edited = nullptr;
  g.leavecell = nullptr;
  g.keydown = nullptr;
  g.keypress = nullptr;
  g.click = g.dblclick = nullptr;
  g.rightclick = nullptr;
  g.lostfocus = nullptr;
  g.wheel = nullptr;
  dg.vsbCurrenttopindex.change = vsbCurrenttopindex_Change;
  if (shownscreen == this) {
    shownscreen = nullptr;
    platform::qt::setkeyboardhome(nullptr);
  }
}

QPushButton* CADfrmBarlst::addbutton(const char* name, const char* caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setFocusPolicy(Qt::TabFocus);  // a click leaves the keyboard with the grid
  buttons_[name] = b;
  dg.controls[name].caption = caption;
  return b;
}

void CADfrmBarlst::savefromscreen() {
  // The save says on the screen's status line whether the list reached its file: a save that
  // wrote nothing (a list open to view only) does not read as saved.
  const std::string path = dg.curbarlistpath;
  const bool writes = !path.empty() && !settings::gs.isviewonly && !listreadonlybymirror();
  // A part of the save refused on the way (the release's weights, the job's) is named with the
  // result: the list saved alone does not read as a whole save.
  (void)platform::takenotstored();
  QDateTime started = QDateTime::currentDateTime();
  started.setTime(QTime(started.time().hour(), started.time().minute(), started.time().second()));
  const bool ok = savebarlst();
  if (ok) screenhooks.savedrawing();
  const std::vector<std::string> missing = platform::takenotstored();
  const std::string name = store::filenamefrompath(path);
  QString text;
  if (!ok) {
    text = "NOT saved: " + qs(name);
  } else if (writes) {
    text = "Saved " + qs(name) + " at " + writtenat(path, started).toString("HH:mm:ss");
    for (const std::string& part : missing) text += "; " + qs(part);
  } else if (path.empty()) {
    text = "Nothing saved: no release is open";
  } else if (settings::gs.isviewonly) {
    text = "Not saved: " + qs(name) + " is open to view only";
  } else {
    text = "Not saved: " + qs(mirrorreadonlytext);
  }
  statusBar()->showMessage(text);
  savednote_ = text;
  savednotepath_ = path;
}

void CADfrmBarlst::refreshlater() {
  if (refreshqueued_) return;
  refreshqueued_ = true;
  QTimer::singleShot(0, this, [this] {
    refreshqueued_ = false;
    refreshfromstate();
  });
}

void CADfrmBarlst::wiregrid() {
  installgridhandlers();
  auto& g = dg.zgrid;
  // Each handler of the grid's events runs headless; the widgets follow once it is done.
  auto edited = g.edited;
  g.edited = [this, edited](int row, int col) {
    edited(row, col);
    refreshlater();
  };
  auto leave = g.leavecell;
  g.leavecell = [this, leave](int col, int row, int newcol, int newrow, bool& cancel) {
    leave(col, row, newcol, newrow, cancel);
    refreshlater();
  };
  auto key = g.keydown;
  g.keydown = [this, key](int& k, int shift) {
    key(k, shift);
    refreshfromstate();
  };
  auto press = g.keypress;
  g.keypress = [this, press](int& a) {
    press(a);
    if (a == 0) refreshfromstate();
  };
  for (auto* fn : {&g.click, &g.dblclick}) {
    auto inner = *fn;
    *fn = [this, inner](int col, int row) {
      inner(col, row);
      refreshfromstate();
    };
  }
  auto right = g.rightclick;
  g.rightclick = [this, right](int kind, int col, int row, int x, int y) {
    right(kind, col, row, x, y);
    refreshfromstate();
  };
  auto wheel = g.wheel;
  g.wheel = [this, wheel](int rows) {
    wheel(rows);
    refreshfromstate();
  };
}

int CADfrmBarlst::commentrow(QObject* o) const {
  for (std::size_t r = 1; r < comments_.size(); ++r)
    if (comments_[r] == o) return static_cast<int>(r);
  return 0;
}

bool CADfrmBarlst::isgrideditor(QObject* o) const {
  auto* w = qobject_cast<QWidget*>(o);
  return w && commentrow(o) == 0 && w->parentWidget() == grid_->viewport() && qobject_cast<QLineEdit*>(w);
}

namespace {
int virtualkey(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return platform::gridkeys::enter;
    case Qt::Key_PageUp: return platform::gridkeys::pageup;
    case Qt::Key_PageDown: return platform::gridkeys::pagedown;
    case Qt::Key_End: return platform::gridkeys::end;
    case Qt::Key_Home: return platform::gridkeys::home;
    case Qt::Key_Up: return platform::gridkeys::up;
    case Qt::Key_Down: return platform::gridkeys::down;
    case Qt::Key_Insert: return platform::gridkeys::insert;
    case Qt::Key_Delete: return platform::gridkeys::del;
    case Qt::Key_F9: return 120;
    case Qt::Key_F12: return platform::gridkeys::f12;
    default: return 0;
  }
}
// Ends the typing in a grid's cell editor before the screen acts on a key itself: the text is
// handed in, then the editor is closed if it is still there. The change's handlers may run a
// nested dialogue (the function grid waits for its answers) whose events close and delete the
// editor, or the grid; true when the grid is left to take the key.
bool endcelltyping(QAbstractItemView* view, QWidget* editor) {
  QPointer<QAbstractItemView> grid(view);
  QPointer<QWidget> alive(editor);
  QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
  if (grid && alive)
    QMetaObject::invokeMethod(grid.data(), "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, alive.data()),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
  return !grid.isNull();
}

int shiftstate(const QKeyEvent* e) {
  int s = 0;
  if (e->modifiers() & Qt::ShiftModifier) s |= platform::gridkeys::shiftmask;
  if (e->modifiers() & Qt::ControlModifier) s |= platform::gridkeys::ctrlmask;
  if (e->modifiers() & Qt::AltModifier) s |= platform::gridkeys::altmask;
  return s;
}
}  // namespace

void CADfrmBarlst::keyboardbacktostate() {
  if (!isVisible() || !isActiveWindow() || QApplication::activeModalWidget()) return;
  QWidget* want = grid_;
  if (functions_->grid()->isVisible()) {
    want = functions_->grid();
  } else if (ag.activecontrol == "Zgriddims" && dims_->grid()->isVisible()) {
    want = dims_->grid();
  } else if (ag.activecontrol == "txtComment" && ag.focusedcomment >= 1 &&
             ag.focusedcomment < static_cast<int>(comments_.size()) &&
             comments_[static_cast<std::size_t>(ag.focusedcomment)]->isVisible()) {
    want = comments_[static_cast<std::size_t>(ag.focusedcomment)];
  } else if (ag.activecontrol != "zgrid") {
    return;  // a list or a box of the screen's own has it
  }
  QWidget* f = QApplication::focusWidget();
  if (f && (f == want || want->isAncestorOf(f))) return;
  // Only a keyboard that sits on nothing, on a top button or on the other grid is moved: a
  // place the user clicked or typed into on purpose (the text heights, the materials list)
  // keeps it.
  const bool astray = !f || f->window() != this || qobject_cast<QPushButton*>(f) || f == grid_ ||
                      grid_->isAncestorOf(f) || f == dims_->grid() || dims_->grid()->isAncestorOf(f);
  if (!astray) return;
  want->setFocus(Qt::OtherFocusReason);
}

bool CADfrmBarlst::eventFilter(QObject* watched, QEvent* event) {
  auto* w = qobject_cast<QWidget*>(watched);
  // After the window system has given the window back (a box closed, a pick ended), once
  // whatever it focuses by itself has been focused; also when a top button took the keyboard
  // without the user's Tab or click (Qt gives the first button of the window "Tab" focus when
  // the cell editor that had it went while a box was up).
  if (event->type() == QEvent::KeyPress && w && (w == this || isAncestorOf(w))) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    tabpressed_ = key == Qt::Key_Tab || key == Qt::Key_Backtab;
  }
  bool backtostate = watched == this && event->type() == QEvent::WindowActivate;
  if (event->type() == QEvent::FocusIn && qobject_cast<QPushButton*>(watched) && w && isAncestorOf(w)) {
    const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
    const bool tab = (why == Qt::TabFocusReason || why == Qt::BacktabFocusReason) && tabpressed_;
    backtostate = !tab && why != Qt::MouseFocusReason && why != Qt::ShortcutFocusReason;
  }
  if (backtostate)
    QTimer::singleShot(0, this, [self = QPointer<CADfrmBarlst>(this)] {
      if (self) self->keyboardbacktostate();
    });
  if (!w || (w != this && !isAncestorOf(w))) return QMainWindow::eventFilter(watched, event);
  const QEvent::Type type = event->type();
  const int crow = commentrow(watched);
  if (type == QEvent::KeyPress) {
    auto* e = static_cast<QKeyEvent*>(event);
    int vk = virtualkey(e);
    // The screen sees every key first (F12 anywhere).
    if (vk == platform::gridkeys::f12) {
      // A value being typed in the main grid is handed in first: the layout switch rebuilds the
      // grid, and an editor hidden by that would move the cursor as if the user had left the
      // cell (from Note of a bent line that opens the dimension grid halfway through the switch).
      if (isgrideditor(watched)) {
        QPointer<CADfrmBarlst> self(this);
        if (!endcelltyping(grid_, w) || !self) return true;
        grid_->setFocus();
      }
      Form_KeyDown(vk, shiftstate(e));
      if (vk == 0) {
        refreshfromstate();
        return true;
      }
    }
    if (crow > 0) {
      int key = vk;
      if (key != 0) {
        txtComment_KeyDown(crow, key, shiftstate(e));
        if (key == 0) {
          refreshfromstate();
          return true;
        }
      }
      if (!e->text().isEmpty()) {
        int ascii = e->text()[0].unicode();
        txtComment_KeyPress(crow, ascii);
        if (ascii == 0) {
          refreshfromstate();
          return true;
        }
      }
      return false;
    }
    if (auto* dims = dims_->grid(); qobject_cast<QLineEdit*>(w) && w->parentWidget() == dims->viewport()) {
      // As in the main grid: Enter, Up and Down end the value typed, then move in the grid.
      using namespace platform::gridkeys;
      if (vk == enter || vk == up || vk == down) {
        QPointer<QAbstractItemView> grid(dims);
        QKeyEvent again(QEvent::KeyPress, e->key(), e->modifiers(), e->text());
        if (endcelltyping(dims, w) && grid) QApplication::sendEvent(grid.data(), &again);
        return true;
      }
      return false;
    }
    if (isgrideditor(watched)) {
      // Leaving keys end the typing first (the change is reported), then act on the grid.
      using namespace platform::gridkeys;
      if (vk == enter || vk == up || vk == down || vk == pageup || vk == pagedown || vk == 120) {
        // The key is copied first: the event may not outlive a nested dialogue of the commit.
        QKeyEvent again(QEvent::KeyPress, e->key(), e->modifiers(), e->text());
        QPointer<CADfrmBarlst> self(this);
        if (endcelltyping(grid_, w) && self) QApplication::sendEvent(grid_, &again);
        return true;
      }
      if (e->text() == "+") {
        int ascii = '+';
        zgrid_KeyPress(ascii);
        if (ascii == 0) {
          QPointer<CADfrmBarlst> self(this);
          if (endcelltyping(grid_, w) && self) refreshfromstate();
          return true;
        }
      }
    }
  } else if (type == QEvent::KeyRelease && (watched == grid_ || isgrideditor(watched))) {
    auto* e = static_cast<QKeyEvent*>(event);
    if (auto* ed = qobject_cast<QLineEdit*>(w); ed && watched != grid_) {
      const std::string typed = bytes(ed->text());
      zgrid_KeyUp(virtualkey(e), shiftstate(e), &typed);
    } else {
      zgrid_KeyUp(virtualkey(e), shiftstate(e));
    }
    placematlist();
  } else if (crow > 0 && type == QEvent::FocusIn) {
    txtComment_GotFocus(crow);
  } else if (crow > 0 && type == QEvent::FocusOut) {
    // The lost-focus step runs after the handler that moved the focus has finished.
    QTimer::singleShot(0, this, [this, crow] {
      txtComment_LostFocus(crow);
      refreshfromstate();
    });
  } else if (crow > 0 && type == QEvent::MouseButtonPress) {
    txtComment_Click(crow);
  }
  return QMainWindow::eventFilter(watched, event);
}

void CADfrmBarlst::placecomments() {
  const int r = dg.rowsperpage;
  while (static_cast<int>(comments_.size()) < r + 1) {
    auto* e = new QLineEdit(grid_->viewport());
    e->setObjectName("txtComment");
    e->setMaxLength(50);
    e->hide();
    const int row = static_cast<int>(comments_.size());
    connect(e, &QLineEdit::textEdited, this, [this, row](const QString& text) {
      if (row < static_cast<int>(dg.txtComment.size())) dg.txtComment[static_cast<std::size_t>(row)].text = bytes(text);
      txtComment_Change(row);
    });
    comments_.push_back(e);
  }
  for (int row = 1; row < static_cast<int>(comments_.size()); ++row) {
    auto* e = comments_[static_cast<std::size_t>(row)];
    const bool show = row <= r && row < static_cast<int>(dg.txtComment.size()) &&
                      dg.txtComment[static_cast<std::size_t>(row)].visible;
    if (!show) {
      e->hide();
      continue;
    }
    // Over the row, from the Code column to the end of the Note column.
    const QModelIndex first = grid_->model()->index(row - 1, 10);
    const QRect a = grid_->visualRect(first);
    const QModelIndex last = grid_->model()->index(row - 1, 22);
    const QRect b = grid_->visualRect(last);
    e->setGeometry(a.left(), a.top(), std::max(200, b.right() - a.left()), a.height());
    const QString text = qs(dg.txtComment[static_cast<std::size_t>(row)].text);
    if (e->text() != text && !e->hasFocus()) e->setText(text);
    e->setEnabled(!settings::gs.isviewonly);
    if (const int z = dg.txtComment[static_cast<std::size_t>(row)].zorder; z != 0) z > 0 ? e->raise() : e->lower();
    e->show();
  }
  if (ag.activecontrol == "txtComment" && ag.focusedcomment >= 1 &&
      ag.focusedcomment < static_cast<int>(comments_.size()) && comments_[static_cast<std::size_t>(ag.focusedcomment)]->isVisible()) {
    auto* e = comments_[static_cast<std::size_t>(ag.focusedcomment)];
    if (!e->hasFocus()) {
      e->setFocus();
      e->end(false);
    }
  }
}

void CADfrmBarlst::placematlist() {
  if (!dg.lstMatsvisible) {
    lstMats_->hide();
    return;
  }
  lstMats_->clear();
  for (const auto& t : ag.lstMats) lstMats_->addItem(qs(t));
  if (ag.lstMatsselected >= 0) lstMats_->setCurrentRow(ag.lstMatsselected);
  // Twips to pixels at 15 twips a pixel, below the grid cell that is typed into.
  const QRect cell = grid_->visualRect(grid_->model()->index(dg.zgrid.activerow() - 1, dg.zgrid.activecol() - 1));
  const QPoint at = grid_->viewport()->mapTo(centralWidget(), cell.bottomLeft());
  const int height = std::max(40, static_cast<int>(ag.lstMatsrect.height / 15));
  lstMats_->setGeometry(at.x(), at.y(), std::max(160, static_cast<int>(ag.lstMatsrect.width / 15)), height);
  lstMats_->raise();
  lstMats_->show();
}

void CADfrmBarlst::placepopup(bool popup) {
  if (popup == inpopup_ && !popup) return;
  if (popup != inpopup_) {
    inpopup_ = popup;
    statusBar()->setVisible(!popup);
    if (popup) {
      mainlayout_ = geometry();
      mainmargins_ = centralWidget()->layout()->contentsMargins();
      centralWidget()->layout()->setContentsMargins(2, 2, 2, 2);
    } else {
      centralWidget()->layout()->setContentsMargins(mainmargins_);
      grid_->setMinimumHeight(0);
      grid_->setMaximumHeight(QWIDGETSIZE_MAX);
      if (mainlayout_.isValid()) setGeometry(mainlayout_);
      return;
    }
  }
  // The popup is a strip of the grid's rows across the top of the screen: the grid as high as
  // its header and rows, the window no higher than the grid.
  int rows = 0;
  for (int r = 0; r < grid_->model()->rowCount(); ++r) rows += grid_->rowHeight(r);
  const int bar = grid_->horizontalScrollBar()->isVisible() ? grid_->horizontalScrollBar()->sizeHint().height() : 0;
  const int height = grid_->horizontalHeader()->height() + rows + bar + 2 * grid_->frameWidth();
  if (grid_->height() != height || grid_->minimumHeight() != height) grid_->setFixedHeight(height);
  centralWidget()->layout()->activate();
  fitpopup();
}

void CADfrmBarlst::fitpopup() {
  if (!inpopup_) return;
  // The window is as high as the strip's rows, or as far down as the dimension grid and the
  // bend picture reach while they are open, so neither is cut and nothing empty stays below.
  const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1366, 768);
  // Measured afresh: a hidden button that stops keeping its room does not tell the layouts,
  // and the window's own layout holds its least size at what it last measured.
  centralWidget()->layout()->invalidate();
  centralWidget()->layout()->activate();
  centralWidget()->updateGeometry();
  layout()->invalidate();
  layout()->activate();
  int windowheight = minimumSizeHint().height();
  if (const int bottom = dims_->shownbottom(); bottom >= 0)
    windowheight = std::max(windowheight, centralWidget()->geometry().top() + bottom + 1 + 4);
  if (grid_->height() != 0 && (geometry().height() != windowheight || geometry().top() != screen.top()))
    setGeometry(screen.left(), screen.top(), screen.width(), windowheight);
}

void CADfrmBarlst::applybuttons() {
  for (auto& [name, b] : buttons_) {
    auto c = dg.controls.find(name);
    if (c != dg.controls.end()) {
      if (!c->second.caption.empty()) b->setText(qs(c->second.caption));
      b->setEnabled(c->second.enabled);
      b->setVisible(c->second.visible && !dg.popupmode);
    }
    auto l = ag.looks.find(name);
    if (l == ag.looks.end()) continue;
    QFont f = b->font();
    f.setUnderline(l->second.underline);
    f.setItalic(l->second.italic);
    f.setStrikeOut(l->second.strikeout);
    b->setFont(f);
    if (l->second.backcolor >= 0) {
      const auto c2 = l->second.backcolor;
      b->setStyleSheet(QString("background-color: rgb(%1,%2,%3)").arg(c2 & 0xff).arg((c2 >> 8) & 0xff).arg((c2 >> 16) & 0xff));
    }
  }
}

void CADfrmBarlst::placetextheights() {
  const textheightlist& c = ag.ComboTextht;
  if (!c.visible) {
    texthts_->hide();
    return;
  }
  auto* edit = texthts_->findChild<QLineEdit*>("ComboTexthtText");
  auto* list = texthts_->findChild<QListWidget*>("ComboTexthtList");
  const bool wassyncing = syncing_;
  syncing_ = true;
  list->clear();
  for (const std::string& item : c.items) list->addItem(qs(item));
  list->setCurrentRow(c.selected);
  if (!edit->hasFocus() || edit->text().isEmpty()) edit->setText(qs(c.text));
  syncing_ = wassyncing;
  // Below the top buttons beside the grid's right edge, as tall as the list (twips).
  const double px = logicalDpiY() / 1440.0;
  const int width = edit->fontMetrics().horizontalAdvance("1200 mm") + 48;
  const int height = std::min(static_cast<int>(c.height * px), centralWidget()->height() - 8);
  const int top = std::min(static_cast<int>(c.top * px), std::max(0, centralWidget()->height() - height));
  const QPoint at = grid_->mapTo(centralWidget(), QPoint(grid_->width() - width - 4, 0));
  texthts_->setGeometry(std::max(0, at.x()), top, width, height);
  texthts_->show();
  texthts_->raise();
}

void CADfrmBarlst::refreshfromstate() {
  runningtotalifstale();
  syncing_ = true;
  setWindowTitle(qs(dg.caption));
  scroll_->setRange(dg.vsbCurrenttopindex.min, std::max(dg.vsbCurrenttopindex.min, dg.vsbCurrenttopindex.max));
  scroll_->setPageStep(dg.rowsperpage);
  scroll_->setValue(dg.vsbCurrenttopindex.value);
  syncing_ = false;
  prompt_->setText(qs(dg.FieldPrompt));
  static_cast<promptlabel*>(prompt_)->fit();
  if (!savednote_.isEmpty() && savednotepath_ != dg.curbarlistpath) {
    if (statusBar()->currentMessage() == savednote_) statusBar()->clearMessage();
    savednote_.clear();
  }
  if (fcg.noticewithdrawn) {
    if (!functionnote_.isEmpty() && statusBar()->currentMessage() == functionnote_) statusBar()->clearMessage();
    functionnote_.clear();
    fcg.noticewithdrawn = false;
  }
  if (!fcg.notice.empty()) {
    functionnote_ = qs(fcg.notice);
    statusBar()->showMessage(functionnote_);
    fcg.notice.clear();
  } else if (!settings::gs.isviewonly && listreadonlybymirror() && statusBar()->currentMessage().isEmpty()) {
    statusBar()->showMessage(qs(mirrorreadonlytext));
  }
  whichline_->setText(qs(dg.txtWhichline));
  if (auto* totalweight = findChild<QLineEdit*>("txtTotalweight")) {
    const auto found = dg.controls.find("txtTotalweight");
    totalweight->setText(found == dg.controls.end() ? QString() : qs(found->second.caption));
  }
  const bool popup = dg.popupmode != 0;
  scroll_->setVisible(!popup);
  showprompt();
  whichline_->setVisible(!popup);
  if (auto* totalweight = findChild<QLineEdit*>("txtTotalweight")) totalweight->setVisible(!popup);
  // The buttons first: the popup's height is measured without them.
  applybuttons();
  placepopup(popup);
  placecomments();
  placematlist();
  placetextheights();
  dims_->place();
  functions_->place();
  // The function grid's view decides whether the hidden buttons keep their room.
  fitpopup();
}

// The field prompt names the main grid's column: hidden while the dimension grid is open (its
// rows are the letters), its room kept so that nothing under it moves; hidden in the popup.
void CADfrmBarlst::showprompt() {
  const bool popup = dg.popupmode != 0;
  QSizePolicy policy = prompt_->sizePolicy();
  policy.setRetainSizeWhenHidden(!popup);
  prompt_->setSizePolicy(policy);
  prompt_->setVisible(!popup && dg.controls["FieldPrompt"].visible);
}

bool CADfrmBarlst::loadform() {
  dg.buttonfacecolor = [] {
    const QColor c = QApplication::palette().color(QPalette::Button);
    return static_cast<std::int32_t>(c.red() | (c.green() << 8) | (c.blue() << 16));
  }();
  dg.vsbCurrenttopindex.change = vsbCurrenttopindex_Change;
  if (!formloadsub()) return false;
  Somebuttonsset();
  refreshfromstate();
  return true;
}

void CADfrmBarlst::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (activated_ || dg.sawreleaseselection) return;
  activated_ = true;
  // The first activation asks for the release, once the window stands.
  QTimer::singleShot(0, this, [this] {
    selectreleasesub();
    refreshfromstate();
  });
}

// The window system's close comes through the pauses of work the user waits for (a save that
// waits for another workstation's lock, this workstation's own save lock perhaps held): taken
// up there, the close's saves and questions would run inside that work and under its lock, its
// boxes held back and its question first. The close is taken up once the work is over, from
// the program's own event loop (not from a box the work shows).
static bool closepending = false;
static bool insidework() {
  return platform::busy() || platform::savelocksheld() > 0 || QThread::currentThread()->loopLevel() > 1;
}
static void closewhendone(CADfrmBarlst* screen) {
  QTimer::singleShot(50, screen, [screen] {
    if (insidework() && !shuttingdown()) return closewhendone(screen);
    closepending = false;
    screen->close();
  });
}

void CADfrmBarlst::closeEvent(QCloseEvent* event) {
  // The program's end closes the screen where it stands: it does not come back to it.
  if (!shuttingdown() && (platform::busy() || platform::savelocksheld() > 0)) {
    event->ignore();
    if (!closepending) {
      closepending = true;
      closewhendone(this);
    }
    return;
  }
  if (!formqueryunload()) {
    event->ignore();
    refreshfromstate();
    return;
  }
  event->accept();
}

// --- the release-number dialog ---

void installscreenhiding() {
  actionhooks.hidescreen = [](bool hidden) {
    ag.screenhidden = hidden;
    if (!shownscreen) return;
    shownscreen->setVisible(!hidden);
    // A command that picked in the drawing without hiding the screen leaves the drawing in
    // front: bringing the screen back means making it the window the keys go to.
    if (!hidden) {
      shownscreen->raise();
      shownscreen->activateWindow();
    }
  };
}

void installreleasedialog() {
  screenhooks.askreleasenumber = [](const std::vector<std::string>& recent) -> std::string {
    QDialog d(QApplication::activeWindow());
    d.setObjectName("CADfrmzRelnumber");
    d.setWindowTitle("Enter Release Number");
    auto* v = new QVBoxLayout(&d);
    v->addWidget(new QLabel("Enter Release Number", &d));
    auto* box = new QComboBox(&d);
    box->setEditable(true);
    for (const auto& r : recent) box->addItem(qs(r));
    v->addWidget(box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    auto* jobs = buttons->addButton("Job and Releases Screens", QDialogButtonBox::ActionRole);
    std::string result;
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, [&] {
      result = bytes(box->currentText());
      d.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    // Enter in the number takes it: the editable box keeps the key from the dialog's OK.
    QObject::connect(box->lineEdit(), &QLineEdit::returnPressed, &d, [&] {
      result = bytes(box->currentText());
      d.accept();
    });
    QObject::connect(jobs, &QPushButton::clicked, &d, [&] {
      result = "*JOBS*";
      d.accept();
    });
    v->addWidget(buttons);
    box->setFocus();
    if (d.exec() != QDialog::Accepted) return "";
    return result;
  };
}

namespace {
// The window with its frame inside the desktop's free area: no larger than it, moved in where
// it stands out. Before the window is first shown its frame is not known yet and is taken as
// the style's title bar and borders. (Fitted once, before the first show: a window moved while
// the release dialog opens over it can lose the keyboard to nothing on a real display.)
void fitondesktop(QWidget* w) {
  const QScreen* desk = w->screen();
  if (!desk) return;
  const QRect free = desk->availableGeometry();
  QSize frame = w->frameGeometry().size() - w->size();
  if (frame.isEmpty()) {
    // Window managers' frames are wider than the style's own frames: a few pixels to spare.
    const int border = std::max(4, w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    const int title = std::max(30, w->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    frame = frame.expandedTo(QSize(2 * border, title + 2 * border));
  }
  const QSize size = w->size().boundedTo(free.size() - frame).expandedTo(w->minimumSizeHint());
  if (size != w->size()) w->resize(size);
  const QRect outer(w->frameGeometry().topLeft(), size + frame);
  QPoint at = outer.topLeft();
  if (outer.right() > free.right()) at.setX(free.right() + 1 - outer.width());
  if (outer.bottom() > free.bottom()) at.setY(free.bottom() + 1 - outer.height());
  at.setX(std::max(at.x(), free.left()));
  at.setY(std::max(at.y(), free.top()));
  if (at != w->frameGeometry().topLeft()) w->move(at);
}
}  // namespace

CADfrmBarlst* showdetailingscreen() {
  auto* screen = new CADfrmBarlst;
  screen->setAttribute(Qt::WA_DeleteOnClose);
  if (!screen->loadform()) {
    delete screen;
    return nullptr;
  }
  fitondesktop(screen);
  screen->show();
  return screen;
}

void endprogramwithscreen(CADfrmBarlst* screen) {
  QGuiApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(screen, &QObject::destroyed, qApp, [] { QCoreApplication::quit(); });
}

}  // namespace detailing
