/*
 * Builds the printer dialog from the model it is given and carries the user's choices back into
 * it. The model is held by reference, so it must outlive the dialog. Picking a printer and leaving
 * the copies box reach the model at once, and the dialog then shows the text the model holds; the
 * orientation waits for Okay. Either way out calls the model first, okay() or cancel(), and then
 * closes the dialog.
 */
#include "printing/ui/frmPrinterdialogbox.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/text.h"

namespace printing {

namespace {
// The model keeps its text in code page 1252 and Qt works in Unicode, so text passes through UTF-8
// in both directions.
QString qs(const std::string& s) { return QString::fromStdString(platform::cp1252toutf8(s)); }
std::string cp(const QString& s) { return platform::utf8tocp1252(s.toStdString()); }
}  // namespace

frmPrinterdialogbox::frmPrinterdialogbox(printerdialogbox& box, QWidget* parent)
    : QDialog(parent), box_(box) {
  setObjectName("frmPrinterdialogbox");
  setWindowTitle(qs(box.caption()));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Selected Printer", this));
  selected_ = new QLineEdit(qs(box.selected), this);
  selected_->setObjectName("txtPrinter");
  selected_->setReadOnly(true);
  layout->addWidget(selected_);
  printers_ = new QListWidget(this);
  printers_->setObjectName("lstPrinters");
  for (const std::string& p : box.printers()) printers_->addItem(qs(p));
  layout->addWidget(printers_, 1);
  // Connected after the list is filled but before the preselection at the end of the constructor,
  // so setCurrentRow there runs clickprinter as a user's click would.
  connect(printers_, &QListWidget::currentRowChanged, this, [this](int row) {
    box_.clickprinter(row);
    selected_->setText(qs(box_.selected));
  });
  connect(printers_, &QListWidget::itemActivated, this, [this] { cmdOkay_Click(); });
  if (box.showsorientation()) {
    auto* group = new QGroupBox("Orientation", this);
    auto* g = new QHBoxLayout(group);
    // The two buttons share a parent and so exclude each other; keeping portrait_ alone is enough,
    // as unchecked means landscape.
    portrait_ = new QRadioButton("&Portrait", group);
    portrait_->setObjectName("optPortrait");
    auto* landscape = new QRadioButton("&Landscape", group);
    landscape->setObjectName("optLandscape");
    (box.portrait ? portrait_ : landscape)->setChecked(true);
    g->addWidget(portrait_);
    g->addWidget(landscape);
    layout->addWidget(group);
  }
  if (box.showscopies()) {
    auto* row = new QHBoxLayout;
    auto* label = new QLabel("&Copies", this);
    copies_ = new QLineEdit(qs(box.copiestext), this);
    copies_->setObjectName("txtCopies");
    copies_->setMaxLength(2);
    copies_->setMaximumWidth(60);
    label->setBuddy(copies_);
    row->addWidget(label);
    row->addWidget(copies_);
    row->addStretch();
    layout->addLayout(row);
    // leavecopies() may change the text, so the box is filled again from the model afterwards.
    connect(copies_, &QLineEdit::editingFinished, this, [this] {
      box_.copiestext = cp(copies_->text());
      box_.leavecopies();
      copies_->setText(qs(box_.copiestext));
    });
  }
  if (box.showsfonttext()) {
    auto* font = new QLineEdit(qs(box.fonttext()), this);
    font->setObjectName("txtFont");
    font->setReadOnly(true);
    layout->addWidget(font);
  }
  auto* buttons = new QHBoxLayout;
  auto* okay = new QPushButton("&Okay", this);
  okay->setObjectName("cmdOkay");
  okay->setDefault(true);
  auto* cancel = new QPushButton("C&ancel", this);
  cancel->setObjectName("cmdCancel");
  buttons->addStretch();
  buttons->addWidget(okay);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(okay, &QPushButton::clicked, this, &frmPrinterdialogbox::cmdOkay_Click);
  connect(cancel, &QPushButton::clicked, this, &frmPrinterdialogbox::reject);
  // The focus goes where the user acts next: the copies when asked for, else the printer list.
  for (int i = 0; i < printers_->count(); ++i)
    if (printers_->item(i)->text().compare(selected_->text().trimmed(), Qt::CaseInsensitive) == 0)
      printers_->setCurrentRow(i);
  if (copies_) {
    copies_->setFocus();
    copies_->selectAll();
  } else {
    printers_->setFocus();
  }
  resize(420, 360);
}

void frmPrinterdialogbox::cmdOkay_Click() {
  // Taken again here because Okay can come by its shortcut while the box still has the focus,
  // before editingFinished. The model must hold both values before okay() runs.
  if (copies_) box_.copiestext = cp(copies_->text());
  if (portrait_) box_.portrait = portrait_->isChecked();
  box_.okay();
  accept();
}

void frmPrinterdialogbox::reject() {
  box_.cancel();
  QDialog::reject();
}

}  // namespace printing
