#include "detailing/ui/frmGetmacros.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "detailing/menus/menus.h"
#include "platform/qt/qtgrid.h"

namespace detailing::ui {

namespace {

QPushButton* button(QWidget* parent, const char* name, const char* text) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

frmGetmacros::frmGetmacros(QWidget* parent) : QDialog(parent) {
  setObjectName("frmGetmacros");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  model_.load();

  files_ = new QListWidget(this);
  files_->setObjectName("File1");
  auto* label1 = new QLabel(
      "<<<  Click on a file name to the left, or create a new  file by clicking to the right >>>", this);
  label1->setObjectName("Label1");
  label1->setWordWrap(true);
  label2_ = new QLabel(this);
  label2_->setObjectName("Label2");
  QFont big = label2_->font();
  big.setPointSize(18);
  label2_->setFont(big);
  auto* create = button(this, "cmdCreateandeditnewmacroformulasfile", "Create a New Macro Formulas File for a Specific Job");
  auto* del = button(this, "cmdDeleteafile", "Delete a Job's Macro Formulas File");
  auto* print = button(this, "cmdPrintmacroformuals", "Print a Job's Macro Formulas File");
  auto* save = button(this, "cmdSave", "Save");
  auto* closebutton = button(this, "cmdClose", "Close");
  grid_ = new platform::qt::qtgrid(this, &model_.grid);
  grid_->setObjectName("vaSpread1");

  auto* layout = new QGridLayout(this);
  layout->addWidget(files_, 0, 0, 3, 1);
  layout->addWidget(label1, 0, 1);
  layout->addWidget(label2_, 1, 1, 2, 1);
  layout->addWidget(create, 0, 2);
  layout->addWidget(del, 1, 2);
  layout->addWidget(print, 2, 2);
  layout->addWidget(grid_, 3, 0, 1, 3);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(save);
  row->addWidget(closebutton);
  layout->addLayout(row, 4, 0, 1, 3);
  layout->setRowStretch(3, 1);
  layout->setColumnStretch(1, 1);

  auto after = [this] {
    refresh();
    if (model_.gridfocus) grid_->setFocus();
  };
  connect(files_, &QListWidget::itemClicked, this, [this, after](QListWidgetItem* item) {
    model_.fileclick(item->text().toStdString());
    after();
  });
  connect(create, &QPushButton::clicked, this, [this, after] {
    model_.createclick();
    after();
  });
  connect(del, &QPushButton::clicked, this, [this, after] {
    model_.deleteclick();
    after();
  });
  connect(save, &QPushButton::clicked, this, [this, after] {
    model_.saveclick();
    after();
  });
  connect(closebutton, &QPushButton::clicked, this, &QDialog::accept);
  connect(print, &QPushButton::clicked, this, [this, after] {
    model_.printclick();
    after();
  });

  // As large as the desktop's free area allows with the frame about it, at its top left corner
  // (before the first showing the frame is not known: a usual title bar and borders).
  if (QScreen* s = QApplication::primaryScreen()) {
    const QRect free = s->availableGeometry().adjusted(4, 30, -4, -4);
    setGeometry(free);
  }
  refresh();
}

void frmGetmacros::refresh() {
  setWindowTitle(QString::fromStdString(model_.caption));
  label2_->setText(QString::fromStdString(model_.label2));
  files_->clear();
  for (const auto& f : model_.files) files_->addItem(QString::fromStdString(f));
}

void frmGetmacros::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  model_.activate();
  refresh();
  grid_->setFocus();
}

void frmGetmacros::done(int result) {
  // Every way of closing saves the grid into the edited file.
  if (!closed_) {
    closed_ = true;
    model_.close();
  }
  QDialog::done(result);
}

void installmacrosscreen() {
  menuhooks.frmGetmacros = [] {
    frmGetmacros f(QApplication::activeWindow());
    f.exec();
  };
}

}  // namespace detailing::ui
