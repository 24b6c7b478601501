#include "detailing/ui/frmStocklap.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "detailing/menus/menus.h"
#include "platform/qt/qtgrid.h"
#include "platform/state.h"
#include "platform/text.h"

namespace detailing::ui {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(platform::cp1252toutf8(s)); }
std::string bytes(const QString& s) { return platform::utf8tocp1252(s.toStdString()); }

}  // namespace

platform::seam<void(frmStocklap&)> showstocklapform{"detailing::ui::showstocklapform", [](frmStocklap& f) { f.exec(); }};

namespace {
// Tests get the modal run back.
void resetshowstocklapform() { showstocklapform = [](frmStocklap& f) { f.exec(); }; }
const int showstocklapformreset = platform::registerstatereset(&resetshowstocklapform);
}  // namespace

frmStocklap::frmStocklap(QWidget* parent) : QDialog(parent) {
  setObjectName("frmStocklap");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  model_.load();

  auto* top = new QHBoxLayout;
  auto* setbox = new QGroupBox("Set shown", this);
  auto* setrow = new QHBoxLayout(setbox);
  sets_ = new QButtonGroup(this);
  for (int s = 1; s <= 3; ++s) {
    auto* b = new QRadioButton(QString("Set &%1").arg(s), setbox);
    b->setObjectName(QString("optSet%1").arg(s));
    sets_->addButton(b, s);
    setrow->addWidget(b);
  }
  top->addWidget(setbox);
  active_ = new QLabel(this);
  active_->setObjectName("lblActive");
  top->addWidget(active_, 1);

  grid_ = new platform::qt::qtgrid(this, &model_.grid);
  grid_->setObjectName("grdStocklap");
  grid_->setentermovesdown(true);
  for (int c = 1; c <= 3; ++c) grid_->setColumnWidth(c - 1, grid_->charwidthpixels(c == 1 ? 11 : 15));
  grid_->setMinimumWidth(grid_->charwidthpixels(48));

  auto* buttons = new QVBoxLayout;
  auto button = [this, buttons](const char* name, const char* text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  QPushButton* save = button("cmdSave", "&Save Sets");
  QPushButton* activate = button("cmdActivate", "&Activate This Set");
  buttons->addSpacing(12);
  auto* filebox = new QGroupBox("Own file of a job or a company", this);
  auto* files = new QGridLayout(filebox);
  job_ = new QLineEdit(filebox);
  job_->setObjectName("txtJob");
  job_->setMaxLength(8);
  company_ = new QLineEdit(filebox);
  company_->setObjectName("txtCompany");
  company_->setMaxLength(5);
  auto* joblabel = new QLabel("&Job Number:", filebox);
  joblabel->setBuddy(job_);
  auto* companylabel = new QLabel("C&ompany Number:", filebox);
  companylabel->setBuddy(company_);
  auto filebutton = [filebox](const char* name, const char* text) {
    auto* b = new QPushButton(text, filebox);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
  };
  QPushButton* createjob = filebutton("cmdCreatejob", "Create from Set");
  QPushButton* deletejob = filebutton("cmdDeletejob", "Delete");
  QPushButton* createcompany = filebutton("cmdCreatecompany", "Create from Set");
  QPushButton* deletecompany = filebutton("cmdDeletecompany", "Delete");
  files->addWidget(joblabel, 0, 0);
  files->addWidget(job_, 0, 1);
  files->addWidget(createjob, 1, 0);
  files->addWidget(deletejob, 1, 1);
  files->addWidget(companylabel, 2, 0);
  files->addWidget(company_, 2, 1);
  files->addWidget(createcompany, 3, 0);
  files->addWidget(deletecompany, 3, 1);
  buttons->addWidget(filebox);
  buttons->addStretch();
  QPushButton* exit = button("cmdExit", "Esc to Exit");

  auto* middle = new QHBoxLayout;
  middle->addWidget(grid_, 1);
  middle->addLayout(buttons);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(middle, 1);
  // The window opens in the grid; Tab goes up to the sets above it, then down the buttons.
  QWidget* before = grid_;
  for (QAbstractButton* b : sets_->buttons()) {
    setTabOrder(before, b);
    before = b;
  }
  setTabOrder(before, save);

  connect(sets_, &QButtonGroup::idClicked, this, [this](int set) {
    model_.showset(set);
    refresh();
    grid_->setFocus();
  });
  auto after = [this] {
    refresh();
    grid_->setFocus();
  };
  connect(save, &QPushButton::clicked, this, [this, after] {
    model_.savesets();
    after();
  });
  connect(activate, &QPushButton::clicked, this, [this, after] {
    model_.activate();
    after();
  });
  connect(createjob, &QPushButton::clicked, this, [this] {
    model_.createjobfile(bytes(job_->text()));
    refresh();
  });
  connect(deletejob, &QPushButton::clicked, this, [this] {
    model_.deletejobfile(bytes(job_->text()));
    refresh();
  });
  connect(createcompany, &QPushButton::clicked, this, [this] {
    model_.createcompanyfile(bytes(company_->text()));
    refresh();
  });
  connect(deletecompany, &QPushButton::clicked, this, [this] {
    model_.deletecompanyfile(bytes(company_->text()));
    refresh();
  });
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  model_.grid.edited = [this](int, int) { refresh(); };

  model_.grid.setactivecell(1, stocklapscreen::colstock);
  refresh();
  resize(sizeHint().expandedTo(QSize(grid_->charwidthpixels(48) + 320, 560)));
  grid_->setFocus();
}

void frmStocklap::refresh() {
  setWindowTitle(qs(model_.caption()));
  if (QAbstractButton* b = sets_->button(model_.shownset())) b->setChecked(true);
  active_->setText(qs("Active set: " + std::to_string(model_.activeset())));
}

void frmStocklap::done(int result) {
  // Every way of closing offers to save what was typed; Cancel keeps the screen open.
  if (!model_.close()) return;
  QDialog::done(result);
}

void installstocklapscreen() {
  menuhooks.frmStocklap = [] {
    frmStocklap form;
    showstocklapform(form);
  };
}

}  // namespace detailing::ui
