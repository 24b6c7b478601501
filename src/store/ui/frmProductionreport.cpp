/*
 * Shows the choices held in gs as widgets and copies them back to gs as the dialog closes, so
 * nothing lives on in the dialog itself. The constructor fills the widgets, and QDialog's accept
 * and reject both pass through done, which calls storechoices before the base class closes.
 * Cancelling therefore keeps the edits and differs from OK only in raising isjoblistcancelled. The
 * installed hook builds a new dialog for each showing, and its caller finds the outcome in gs.
 */
#include "store/ui/frmProductionreport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/text.h"
#include "store/hooks.h"
#include "data/storestate.h"

namespace store {

namespace {

// gs holds its text in code page 1252 and Qt works in Unicode; qs and bytes convert between them
// by way of UTF-8.
QString qs(const std::string& s) { return QString::fromStdString(platform::cp1252toutf8(s)); }
std::string bytes(const QString& s) { return platform::utf8tocp1252(s.toStdString()); }

// The parent owns the edit, so nothing here deletes it.
QLineEdit* field(QWidget* parent, const char* name, const std::string& value) {
  auto* e = new QLineEdit(qs(value), parent);
  e->setObjectName(name);
  return e;
}

}  // namespace

frmProductionreport::frmProductionreport(QWidget* parent) : QDialog(parent) {
  setObjectName("frmProductionreport");
  setWindowTitle(gs.isjobselectionmode ? "Jobs Selection Screen"
                                       : "Production Report Selections Screen");
  auto* layout = new QVBoxLayout(this);

  lstJobs_ = new QListWidget(this);
  lstJobs_->setObjectName("lstJobs");
  lstJobs_->setSelectionMode(QAbstractItemView::MultiSelection);
  // Element 0 is not a job, so the rows start at 1.
  for (std::size_t k = 1; k < gs.jobselectionlist.size(); ++k) {
    const auto& row = gs.jobselectionlist[k];
    auto* item = new QListWidgetItem(qs(row[0]) + "  " + qs(row[1]) + "  " + qs(row[2]), lstJobs_);
    // The bare job number is kept beside the three-part label, so storechoices need not take the
    // label apart.
    item->setData(Qt::UserRole, qs(row[0]));
  }
  // Jobs picked the last time stay picked.
  for (int i = 0; i < lstJobs_->count(); ++i) {
    // Converted back to code page 1252, so the comparison is between bytes of the same encoding.
    const std::string job = bytes(lstJobs_->item(i)->data(Qt::UserRole).toString());
    for (std::size_t k = 1; k < gs.joblisttable.size(); ++k)
      if (!job.empty() && gs.joblisttable[k] == job) lstJobs_->item(i)->setSelected(true);
  }
  layout->addWidget(lstJobs_);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Length Brk", this), 0, 0);
  txtLengthbrk_[0] = field(this, "txtLengthbrk1", gs.reportlengthbreaks[0]);
  txtLengthbrk_[1] = field(this, "txtLengthbrk2", gs.reportlengthbreaks[1]);
  grid->addWidget(txtLengthbrk_[0], 0, 1);
  grid->addWidget(txtLengthbrk_[1], 0, 2);
  grid->addWidget(new QLabel("Date Start", this), 1, 0);
  txtDatestart_ = field(this, "txtDatestart", gs.reportdaterange[0]);
  grid->addWidget(txtDatestart_, 1, 1);
  grid->addWidget(new QLabel("Date End", this), 2, 0);
  txtDateend_ = field(this, "txtDateend", gs.reportdaterange[1]);
  grid->addWidget(txtDateend_, 2, 1);
  layout->addLayout(grid);

  chkJobanddaterange_ = new QCheckBox("Job# --AND-- Date Range", this);
  chkJobanddaterange_->setObjectName("chkJobanddaterange");
  chkJobanddaterange_->setChecked(gs.isjobanddaterange != 0);
  layout->addWidget(chkJobanddaterange_);

  // Builds one group of exclusive buttons. A button's id is its place in items counted from 1, and
  // that id is the number kept in gs: a reportquantitykind of 2 checks PIECES. Reordering the
  // items would change the meaning of stored numbers. A current value matching no id leaves the
  // group unchecked.
  auto options = [this, layout](const char* title, const std::vector<std::pair<const char*, const char*>>& items,
                                int current) {
    auto* box = new QGroupBox(title, this);
    auto* v = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    int id = 1;
    for (const auto& [name, text] : items) {
      auto* b = new QRadioButton(text, box);
      b->setObjectName(name);
      // Given explicitly because Qt's automatic ids are negative, and storechoices accepts only
      // ids above 0.
      group->addButton(b, id);
      if (id == current) b->setChecked(true);
      v->addWidget(b);
      ++id;
    }
    layout->addWidget(box);
    return group;
  };
  quantitykind_ = options("Quantity",
                          {{"optTons", "TONS (show on report)"},
                           {"optPieces", "PIECES (show on report)"},
                           {"optLinearft", "LINEAR FT (show on report)"}},
                          gs.reportquantitykind);
  datekind_ = options("Date",
                      {{"optDeliverydate", "Delivery Date"},
                       {"optDatetagged", "Date Tagged"},
                       {"optDateordered", "Date Ordered"},
                       {"optDatefabbed", "Date Fabbed"}},
                      gs.reportdatekind);

  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("cmdOK");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("cmdCancel");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { accept(); });
  connect(cancel, &QPushButton::clicked, this, [this] { cancelchoices(); });
}

// Escape and the window's close button arrive here through reject. Storing comes first, so gs is
// up to date by the time exec returns.
void frmProductionreport::done(int result) {
  storechoices();
  QDialog::done(result);
}

void frmProductionreport::storechoices() {
  // One empty element fills index 0, so picked jobs start at 1, where the constructor looks for
  // them. With nothing picked the table has size 1. Jobs follow the order of the list, not of the
  // clicks.
  gs.joblisttable.assign(1, std::string());
  for (int i = 0; i < lstJobs_->count(); ++i)
    if (lstJobs_->item(i)->isSelected())
      gs.joblisttable.push_back(bytes(lstJobs_->item(i)->data(Qt::UserRole).toString()));
  gs.reportlengthbreaks = {bytes(txtLengthbrk_[0]->text()), bytes(txtLengthbrk_[1]->text())};
  gs.reportdaterange = {bytes(txtDatestart_->text()), bytes(txtDateend_->text())};
  gs.isjobanddaterange = chkJobanddaterange_->isChecked() ? -1 : 0;
  // checkedId is -1 when no button is checked; the earlier choice then stays.
  if (quantitykind_->checkedId() > 0)
    gs.reportquantitykind = static_cast<std::int16_t>(quantitykind_->checkedId());
  if (datekind_->checkedId() > 0)
    gs.reportdatekind = static_cast<std::int16_t>(datekind_->checkedId());
}

// reject leads to done, so the choices are stored on this way out too.
void frmProductionreport::cancelchoices() {
  gs.isjoblistcancelled = -1;
  reject();
}

void installjobselectionscreen() {
  // After OK the cancelled flag is left as it stood; this function only ever sets it.
  hooks.showproductionreportscreen = [] {
    frmProductionreport screen;
    // Closed by the window's close button or Escape: the same as Cancel.
    if (screen.exec() != QDialog::Accepted) gs.isjoblistcancelled = -1;
  };
}

}  // namespace store
