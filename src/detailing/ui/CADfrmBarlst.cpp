#include "detailing/ui/CADfrmBarlst.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "core/basic.h"
#include "detailing/gridscreen.h"
#include "detailing/releases.h"
#include "detailing/screenhooks.h"
#include "platform/grid.h"
#include "platform/qt/qtgrid.h"
#include "platform/text.h"

namespace detailing {

namespace {
QString qs(const std::string& s) { return QString::fromStdString(platform::cp1252toutf8(s)); }
std::string bytes(const QString& s) { return platform::utf8tocp1252(s.toStdString()); }
}  // namespace

CADfrmBarlst::CADfrmBarlst(QWidget* parent) : QMainWindow(parent) {
  setObjectName("CADfrmBarlst");
  setWindowTitle("TrilkCAD Detailing Screen");
  resize(1280, 800);
  auto* central = new QWidget(this);
  auto* v = new QVBoxLayout(central);
  auto* top = new QHBoxLayout;
  save_ = new QPushButton("Save ", central);
  save_->setObjectName("cmdSavefile");
  release_ = new QPushButton("Release", central);
  release_->setObjectName("cmdRelease");
  tips_ = new QPushButton("Entry Tips", central);
  tips_->setObjectName("cmdEntrytips");
  top->addWidget(save_);
  top->addWidget(release_);
  top->addWidget(tips_);
  top->addStretch();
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
  auto* bottom = new QHBoxLayout;
  prompt_ = new QLabel(central);
  prompt_->setObjectName("FieldPrompt");
  whichline_ = new QLineEdit(central);
  whichline_->setObjectName("txtWhichline");
  whichline_->setEnabled(false);
  whichline_->setMaximumWidth(140);
  // The running total weight of the list, kept up to date by the line editing engine.
  auto* totalweight = new QLineEdit(central);
  totalweight->setObjectName("txtTotalweight");
  totalweight->setReadOnly(true);
  totalweight->setFocusPolicy(Qt::NoFocus);
  totalweight->setMaximumWidth(160);
  bottom->addWidget(prompt_, 1);
  bottom->addWidget(totalweight);
  bottom->addWidget(whichline_);
  v->addLayout(bottom);
  setCentralWidget(central);

  connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) {
    if (syncing_) return;
    dg.vsbCurrenttopindex.setvalue(value);
    refreshfromstate();
  });
  connect(save_, &QPushButton::clicked, this, [this] {
    savebarlst();
    grid_->setFocus();
  });
  connect(release_, &QPushButton::clicked, this, [this] {
    selectreleasesub();
    refreshfromstate();
  });
  connect(tips_, &QPushButton::clicked, this, [this] {
    screenhooks.entrytips();
    grid_->setFocus();
  });
  wiregrid();
}

CADfrmBarlst::~CADfrmBarlst() {
  auto& g = dg.zgrid;
  g.edited = nullptr;
  g.leavecell = nullptr;
  g.keydown = nullptr;
  dg.vsbCurrenttopindex.change = vsbCurrenttopindex_Change;
}

void CADfrmBarlst::wiregrid() {
  auto& g = dg.zgrid;
  // A committed change goes to the line editing engine at once.
  g.edited = [this](int row, int col) {
    screenhooks.aroweditedperformallchanges(indexofgridrow(row), col);
    QTimer::singleShot(0, this, [this] { refreshfromstate(); });
  };
  // A move to another row is made by the screen (paging, appending, the leave-line checks).
  g.leavecell = [this](int col, int row, int newcol, int newrow, bool& cancel) {
    if (newrow <= 0 || dg.inleavingline) return;
    if (dg.cancelnextleave) {
      dg.cancelnextleave = 0;
      cancel = true;
      return;
    }
    if (newrow != row || dg.currentgridrow != row) {
      cancel = true;
      zactivaterowcol(newrow, newcol);
    } else {
      zpromptit(newcol);
    }
    (void)col;
    autosavemaybe();
    QTimer::singleShot(0, this, [this] { refreshfromstate(); });
  };
  g.keydown = [this](int& key, int shift) { onkeydown(key, shift); };
}

void CADfrmBarlst::onkeydown(int& key, int) {
  using namespace platform::gridkeys;
  const int row = dg.zgrid.activerow(), col = dg.zgrid.activecol();
  const int t = dg.vsbCurrenttopindex.value, r = dg.rowsperpage;
  bool handled = true;
  switch (key) {
    case pagedown: dg.vsbCurrenttopindex.setvalue(std::min(t + r, dg.n())); zactivaterowcol(1, col); break;
    case pageup: dg.vsbCurrenttopindex.setvalue(std::max(1, t - r)); zactivaterowcol(1, col); break;
    case up:
      if (row == 1) zactivaterowcol(0, col);
      else handled = false;
      break;
    case down:
      zactivaterowcol(row + 1, col);
      break;
    case f12: f12waspressed(); break;
    default: handled = false;
  }
  if (handled) {
    key = 0;
    refreshfromstate();
  }
}

void CADfrmBarlst::placecomments() {
  const int r = dg.rowsperpage;
  while (static_cast<int>(comments_.size()) < r + 1) {
    auto* e = new QLineEdit(grid_->viewport());
    e->setObjectName("txtComment");
    e->setMaxLength(50);
    e->hide();
    const int row = static_cast<int>(comments_.size());
    connect(e, &QLineEdit::editingFinished, this, [this, e, row] {
      const int i = indexofgridrow(row);
      if (i < 1 || i > dg.n() || !e->isModified()) return;
      dg.linearray[static_cast<std::size_t>(i)].commentexpanded = core::padright(bytes(e->text()), 50);
      e->setModified(false);
      screenhooks.aroweditedperformallchanges(i, -1);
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
    e->show();
  }
}

void CADfrmBarlst::refreshfromstate() {
  syncing_ = true;
  setWindowTitle(qs(dg.caption));
  scroll_->setRange(dg.vsbCurrenttopindex.min, std::max(dg.vsbCurrenttopindex.min, dg.vsbCurrenttopindex.max));
  scroll_->setPageStep(dg.rowsperpage);
  scroll_->setValue(dg.vsbCurrenttopindex.value);
  syncing_ = false;
  prompt_->setText(qs(dg.FieldPrompt));
  whichline_->setText(qs(dg.txtWhichline));
  if (auto* totalweight = findChild<QLineEdit*>("txtTotalweight")) {
    const auto found = dg.controls.find("txtTotalweight");
    totalweight->setText(found == dg.controls.end() ? QString() : qs(found->second.caption));
  }
  save_->setEnabled(dg.controls["cmdSavefile"].enabled);
  const bool popup = dg.popupmode != 0;
  scroll_->setVisible(!popup);
  prompt_->setVisible(!popup);
  whichline_->setVisible(!popup);
  save_->setVisible(!popup);
  release_->setVisible(!popup);
  tips_->setVisible(!popup);
  placecomments();
}

bool CADfrmBarlst::loadform() {
  dg.buttonfacecolor = [] {
    const QColor c = QApplication::palette().color(QPalette::Button);
    return static_cast<std::int32_t>(c.red() | (c.green() << 8) | (c.blue() << 16));
  }();
  dg.vsbCurrenttopindex.change = vsbCurrenttopindex_Change;
  if (!formloadsub()) return false;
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

void CADfrmBarlst::closeEvent(QCloseEvent* event) {
  if (!formqueryunload()) {
    event->ignore();
    refreshfromstate();
    return;
  }
  event->accept();
}

// --- the release-number dialog ---

void installreleasedialog() {
  askreleasenumber = [](const std::vector<std::string>& recent) -> std::string {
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

CADfrmBarlst* showdetailingscreen() {
  installreleasedialog();
  auto* screen = new CADfrmBarlst;
  screen->setAttribute(Qt::WA_DeleteOnClose);
  if (!screen->loadform()) {
    delete screen;
    return nullptr;
  }
  screen->show();
  return screen;
}

}  // namespace detailing
