/*
 * Shows the jobs screen and passes its input to the screen model, which owns the grid, the
 * captions and the state of each control. Buttons, clicks and keys go to model methods, and
 * syncview() then copies the model's state back into the widgets. The syncing_ flag keeps changes
 * made by code from being taken for the user's. Keys typed in a cell editor are caught by an
 * application-wide filter and handed on to the grid. Every way out passes through done(), where
 * the model can refuse to close.
 */
#include "jobs/ui/frmJobmaster.h"

#include <QAbstractItemDelegate>
#include <QApplication>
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

#include <algorithm>

#include "jobs/jobutility.h"
#include "jobs/jobview.h"
#include "platform/qt/qtgrid.h"
#include "platform/text.h"
#include "printing/ui/frmViewfile.h"
#include "core/files.h"

namespace jobs {

namespace {

// Captions are Windows-1252 bytes in the model and are converted for Qt.
QString qs(const std::string& s) { return QString::fromStdString(platform::cp1252toutf8(s)); }

// Translates Qt keys into the codes the model uses. Both Enter keys give the same code, and 0
// means the model has no special handling for the key, so the filter treats it as ordinary typing.
std::int16_t vbkeycode(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return key_enter;
    case Qt::Key_PageUp: return key_pageup;
    case Qt::Key_PageDown: return key_pagedown;
    case Qt::Key_End: return key_end;
    case Qt::Key_Home: return key_home;
    case Qt::Key_Up: return key_up;
    case Qt::Key_Down: return key_down;
    case Qt::Key_Insert: return key_insert;
    case Qt::Key_Delete: return key_delete;
    case Qt::Key_F1: return key_f1;
    default: return 0;
  }
}

// 1440 twips an inch at 96 dots an inch. The window's place is remembered in twips, so 1280 pixels
// are stored as 19200.
constexpr double twipsperpixel = 15;

}  // namespace

frmJobmaster::frmJobmaster(QWidget* parent) : QDialog(parent) {
  setObjectName("frmJobmaster");
  auto* layout = new QVBoxLayout(this);
  // Each widget is filed in widgets_ under its control name, which syncview() uses to find its
  // caption and state. The click captures the name by value because it runs long after the
  // constructor has returned.
  auto button = [this](const std::string& name) {
    auto* b = new QPushButton(qs(screen_.control(name).caption), this);
    b->setObjectName(qs(name));
    b->setAutoDefault(false);
    widgets_[name] = b;
    connect(b, &QPushButton::clicked, this, [this, name] {
      if (name == "cmdExit")
        reject();
      else
        screen_.buttonclicked(name);
    });
    return b;
  };
  auto label = [this](const std::string& name) {
    auto* l = new QLabel(qs(screen_.control(name).caption), this);
    l->setObjectName(qs(name));
    widgets_[name] = l;
    return l;
  };
  auto textbox = [this](const std::string& name) {
    auto* t = new QLineEdit(qs(screen_.control(name).caption), this);
    t->setObjectName(qs(name));
    t->setReadOnly(true);
    // The boxes only display text, so they take no focus and typing stays with the grid.
    t->setFocusPolicy(Qt::NoFocus);
    widgets_[name] = t;
    return t;
  };

  // The field prompt is read in full: the longest prompts wrap onto a second line instead of
  // being cut at the box's edge.
  auto prompt = [this](const std::string& name) -> QWidget* {
    auto* l = new QLabel(qs(screen_.control(name).caption), this);
    l->setObjectName(qs(name));
    l->setWordWrap(true);
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Ignoring the width hint keeps a long prompt from widening the columns. It wraps instead.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    // Keeps room for two lines of text at all times, so the layout does not jump when a prompt
    // wraps. With a line spacing of 16 and a frame of 1 that is 32 + 2 + 4 = 38 pixels.
    l->setMinimumHeight(2 * l->fontMetrics().lineSpacing() + 2 * l->frameWidth() + 4);
    widgets_[name] = l;
    return l;
  };

  auto* toprow = new QHBoxLayout;
  toprow->addWidget(button("cmdExit"));
  toprow->addWidget(button("cmdEntrytips"));
  toprow->addWidget(label("Label1"), 1);
  toprow->addWidget(button("cmdEzentry"));
  layout->addLayout(toprow);

  auto* gridrow = new QHBoxLayout;
  grid_ = new platform::qt::qtgrid(this, &screen_.grid());
  grid_->setObjectName("zgrid");
  // Scrolling is done by the separate bar beside the grid, which moves the model's top line and
  // not the table's view.
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->verticalHeader()->hide();
  grid_->installEventFilter(this);
  gridrow->addWidget(grid_, 1);
  vsb_ = new QScrollBar(Qt::Vertical, this);
  vsb_->setObjectName("vsbCurrenttopindex");
  gridrow->addWidget(vsb_);
  layout->addLayout(gridrow, 1);

  auto* rows = new QGridLayout;
  // The position in this table is the position on screen. Empty names are skipped, and the three
  // after FieldPrompt must stay empty because the prompt spans four columns.
  const char* const bottom[4][6] = {
      {"FieldPrompt", "", "", "", "cmdMenubutton", "cmdJobweight"},
      {"txtJobRelInfo", "cmdReport", "Command1", "Command2", "Command3", "txtWhichline"},
      {"Label2", "cmdSavejobs", "cmdDeletejobs", "Command4", "cmdGotojobnumber", "cmdModify"},
      {"cmdJobbysizereport", "cmdOrderreport", "cmdImportmergedatdetfiles", "cmdTruncatejobmasemptylinesatend",
       "cmdProdversusestcomparisonreport", "cmdJobselectedrelstotalchart"},
  };
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 6; ++c) {
      const std::string name = bottom[r][c];
      if (name.empty()) continue;
      // The name decides the kind of widget. rfind with start 0 matches only at the beginning, so
      // names starting with "txt" become text boxes and the remaining ones buttons.
      QWidget* w = name == "Label2" ? static_cast<QWidget*>(label(name))
                   : name == "FieldPrompt"       ? prompt(name)
                   : name.rfind("txt", 0) == 0   ? static_cast<QWidget*>(textbox(name))
                                                 : static_cast<QWidget*>(button(name));
      rows->addWidget(w, r, c, 1, name == "FieldPrompt" ? 4 : 1);
    }
  auto* last = new QHBoxLayout;
  for (const char* name : {"cmdZULprogram", "cmdJobandrelstofromfloppyorzip", "cmdProductionreport",
                           "cmdArchivejobstoorfromdatadrive"})
    last->addWidget(button(name));
  rows->addLayout(last, 4, 0, 1, 6);
  layout->addLayout(rows);

  // Set before Form_Load(), so that a refresh or close requested during loading reaches this form.
  screen_.refreshview = [this] { syncview(); };
  screen_.scrolltoleft = [this] { grid_->horizontalScrollBar()->setValue(0); };
  screen_.closeview = [this] { reject(); };
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    const QModelIndex i = grid_->indexAt(pos);
    if (!i.isValid()) {
      core::playerrorsound();
      return;
    }
    // Qt counts rows from 0 and the model from 1, so the top row is passed as 1. Columns are the
    // same in both.
    zgrid_RightClick(screen_, i.column(), i.row() + 1);
    syncview();
  });
  // syncview() also moves the bar, and without the guard that would come back to the model as
  // scrolling by the user.
  connect(vsb_, &QScrollBar::valueChanged, this, [this](int v) {
    if (!syncing_) screen_.vsbCurrenttopindex_Change(v);
  });
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex& previous) {
            // The first cell to become current has no previous one, so there is nothing to leave.
            if (syncing_ || !current.isValid() || !previous.isValid()) return;
            // The model may move the current cell while it handles the leave. The flag keeps that
            // move from being handled as another one.
            syncing_ = true;
            screen_.zgrid_LeaveCell(previous.column(), previous.row() + 1, current.column(), current.row() + 1);
            syncing_ = false;
            syncview();
          });
  connect(grid_, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
    // The click counts only when the model's active cell is the one clicked. If the model kept or
    // moved the cell while leaving the old one, the click is dropped.
    if (screen_.activerow() == i.row() + 1 && screen_.activecol() == i.column()) screen_.zgrid_Click(i.column(), i.row() + 1);
  });
  connect(grid_, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& i) { screen_.zgrid_DblClick(i.column(), i.row() + 1); });

  // Enter moves on to the next cell, as the detailing grid does; the cell editors' keys come
  // through the application's filter (isgrideditor).
  screen_.grid().setentermovesnext(true);
  // The view creates its cell editors as they are needed, so a filter on the application catches
  // their keys without hooking each editor.
  qApp->installEventFilter(this);
  screen_.Form_Load();
  // Uses the place stored by done() when there is one, and otherwise works out a first size.
  if (jg.jobscreenwidth > 0 && jg.jobscreenheight > 0)
    setGeometry(static_cast<int>(jg.jobscreenleft / twipsperpixel), static_cast<int>(jg.jobscreentop / twipsperpixel),
                static_cast<int>(jg.jobscreenwidth / twipsperpixel), static_cast<int>(jg.jobscreenheight / twipsperpixel));
  else {
    // With its frame inside the desktop's free area (before the first showing the frame is not
    // known: a usual title bar and borders); the grid scrolls what does not fit.
    QSize room(1366 - 8, 768 - 34);
    // A free area of 1280 by 720 leaves room for 1272 by 686 pixels, so the width becomes 1272 and
    // not 1280.
    if (QScreen* s = QWidget::screen()) room = room.boundedTo(s->availableGeometry().size() - QSize(8, 34));
    resize(std::min(1280, room.width()),
           std::min(40 + (screen_.linesperscreen() + 1) * grid_->verticalHeader()->defaultSectionSize() + 200,
                    room.height()));
  }
  syncview();
  grid_->setFocus();
}

// Returns null for a name that has no widget on the form.
QWidget* frmJobmaster::widget(const std::string& name) const {
  auto it = widgets_.find(name);
  return it == widgets_.end() ? nullptr : it->second;
}

// Copies the model's state into the widgets. syncing_ is held while the scroll bar changes, and it
// is cleared at the end, so handlers in this class call this after their own guarded section.
void frmJobmaster::syncview() {
  syncing_ = true;
  setWindowTitle(qs(screen_.control("Form").caption));
  for (auto& [name, w] : widgets_) {
    const jobcontrol& c = screen_.control(name);
    if (auto* b = qobject_cast<QPushButton*>(w)) b->setText(qs(c.caption));
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(qs(c.caption));
    if (auto* t = qobject_cast<QLineEdit*>(w)) {
      t->setText(qs(c.caption));
      // Shows the start of a text that is longer than its box.
      t->setCursorPosition(0);
    }
    w->setVisible(c.visible);
    w->setEnabled(c.enabled);
  }
  // Every column is shown first, so one that the model no longer lists as hidden comes back.
  for (int c = 0; c <= colcount; ++c) grid_->setColumnHidden(c, false);
  for (int c : screen_.hiddencolumns()) grid_->setColumnHidden(c, true);
  // The range reaches at least to the top line, or the bar would clamp the value. With a maximum
  // of 40 and a top line of 45 it runs to 45.
  vsb_->setRange(screen_.scrollmin(), std::max(screen_.scrollmax(), screen_.top()));
  vsb_->setPageStep(screen_.linesperscreen());
  vsb_->setValue(screen_.top());
  const int rowh = grid_->verticalHeader()->defaultSectionSize();
  // Makes room for all the model's lines, since the table has no vertical bar of its own. Twenty
  // lines of 24 pixels need 480 plus the header and 4 for the frame.
  grid_->setMinimumHeight(grid_->horizontalHeader()->height() + rowh * screen_.linesperscreen() + 4);
  syncing_ = false;
}

// The view places its editors directly on its viewport, so a line edit with that parent is a cell
// editor. The form's other text boxes do not match.
bool frmJobmaster::isgrideditor(QObject* o) const {
  auto* w = qobject_cast<QWidget*>(o);
  return w && w->parentWidget() == grid_->viewport() && qobject_cast<QLineEdit*>(w);
}

bool frmJobmaster::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && isgrideditor(watched)) {
    // Keys that leave a cell end the typing first (the change reaches the job), then act on
    // the grid as they do without an open editor.
    auto* k = static_cast<QKeyEvent*>(event);
    const std::int16_t code = vbkeycode(k->key());
    if (code == key_enter || code == key_up || code == key_down || code == key_pageup || code == key_pagedown) {
      auto* w = static_cast<QWidget*>(watched);
      // These slots are protected in the view, so they are called by name. The value must be
      // committed before the editor closes, and the direct connection finishes both before the key
      // is sent on.
      QMetaObject::invokeMethod(grid_, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, w));
      QMetaObject::invokeMethod(grid_, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, w),
                                Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
      // The copy is sent to the grid itself and comes back through this filter, this time into the
      // grid branch below.
      QKeyEvent again(QEvent::KeyPress, k->key(), k->modifiers(), k->text());
      QApplication::sendEvent(grid_, &again);
      return true;
    }
  }
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    std::int16_t code = vbkeycode(k->key());
    if (code == key_f1) {
      screen_.Form_KeyDown(code);
      return true;
    }
    if (code != 0) {
      // The model sets the code to 0 when it has used the key, so the original is kept. Insert and
      // Delete stop here whatever the model answers.
      const std::int16_t before = code;
      syncing_ = true;
      screen_.zgrid_KeyDown(code);
      syncing_ = false;
      syncview();
      if (code == 0 || before == key_insert || before == key_delete) return true;
    }
    const QString text = k->text();
    // Keys without a character, such as the arrows, have empty text and are not offered as typing.
    // A character set to 0 by the model has been used up.
    if (text.size() == 1) {
      std::int16_t ch = static_cast<std::int16_t>(text.at(0).unicode());
      syncing_ = true;
      screen_.zgrid_KeyPress(ch);
      syncing_ = false;
      syncview();
      if (ch == 0) return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Handles F1 when the focus is outside the grid.
void frmJobmaster::keyPressEvent(QKeyEvent* event) {
  std::int16_t code = vbkeycode(event->key());
  if (code == key_f1) {
    screen_.Form_KeyDown(code);
    return;
  }
  QDialog::keyPressEvent(event);
}

// Exit, Escape, the close box and the model's closeview all arrive here. The window's place is
// stored even if the closing is then refused. A true answer from Form_QueryUnload() means stay
// open, so QDialog::done() is not called and the modal run goes on.
void frmJobmaster::done(int result) {
  jg.jobscreenwidth = width() * twipsperpixel;
  jg.jobscreenheight = height() * twipsperpixel;
  jg.jobscreentop = y() * twipsperpixel;
  jg.jobscreenleft = x() * twipsperpixel;
  if (screen_.Form_QueryUnload()) {
    syncview();
    return;
  }
  QDialog::done(result);
}

void showjobsscreen() {
  // The flag is on for the whole life of the form. The inner block destroys the form before the
  // flag is cleared, so its destructor still runs with the flag set.
  jg.jobsfromreleasedialog = true;
  {
    frmJobmaster form;
    form.exec();
  }
  jg.jobsfromreleasedialog = false;
}

}  // namespace jobs
