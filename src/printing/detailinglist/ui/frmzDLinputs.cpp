/*
 * Shows the print choices of the detailing list in a Qt dialog and leaves the decisions to a
 * dlinputsform object, which holds the values, captions and enabled states. Data goes round in a
 * loop: collect copies the controls into the form, a handler of the form works on it, and refresh
 * copies the form back to the controls. Handlers must therefore run between the two, or they would
 * see old input or their changes would stay invisible. Okay, Cancel and the close box each ask the
 * form whether the dialog may end. The dialog is reached through a hook that installdlinputsdialog
 * sets.
 */
#include "printing/detailinglist/ui/frmzDLinputs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/text.h"

namespace printing {

namespace {

// The form keeps its texts in code page 1252 while Qt works in Unicode, so each text is converted
// on its way in here and on its way out in cp.
QString qs(const std::string& s) { return QString::fromStdString(platform::cp1252toutf8(s)); }
std::string cp(const QString& s) { return platform::utf8tocp1252(s.toStdString()); }
// A caption shows "&" as itself.
QString plain(const std::string& s) { return qs(s).replace("&", "&&"); }

}  // namespace

// The dialog keeps a reference to the form and not a copy, so the form must outlive it. Child
// widgets are owned by their Qt parents and need no delete.
frmzDLinputs::frmzDLinputs(dlinputsform& form, QWidget* parent) : QDialog(parent), form_(form) {
  setObjectName("frmzDLinputs");
  setWindowTitle(qs(form.caption));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // The parent matters beyond layout: radio buttons exclude each other among those sharing a
  // parent, so the frame given here decides the group.
  auto radio = [](QWidget* parent, const char* name, const dlinputsform::option& o) {
    auto* b = new QRadioButton(plain(o.caption), parent);
    b->setObjectName(name);
    return b;
  };
  auto check = [](QWidget* parent, const char* name, const char* text) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
  };
  auto pair = [](QGroupBox* box, QRadioButton* a, QRadioButton* b) {
    auto* l = new QVBoxLayout(box);
    l->addWidget(a);
    l->addWidget(b);
    return box;
  };

  // The three unit pairs side by side, each in its own frame.
  auto* frame2 = new QGroupBox(this);
  optLenimperial_ = radio(frame2, "optLenimperial", form.optLenimperial);
  optLenmetric_ = radio(frame2, "optLenmetric", form.optLenmetric);
  auto* frame3 = new QGroupBox(this);
  optSzImperial_ = radio(frame3, "optSzImperial", form.optSzImperial);
  optSzMetric_ = radio(frame3, "optSzMetric", form.optSzMetric);
  auto* frame4 = new QGroupBox(this);
  optWtlbs_ = radio(frame4, "optWtlbs", form.optWtlbs);
  optWtkg_ = radio(frame4, "optWtkg", form.optWtkg);
  auto* units = new QHBoxLayout;
  units->addWidget(pair(frame2, optLenimperial_, optLenmetric_));
  units->addWidget(pair(frame3, optSzImperial_, optSzMetric_));
  units->addWidget(pair(frame4, optWtlbs_, optWtkg_));

  // The line range with the page options on the left, the totals and list options on the right.
  auto* frame1 = new QGroupBox(this);
  auto* range = new QVBoxLayout(frame1);
  auto* label1 = new QLabel("&First Line in File to Print", frame1);
  txtLinenumberstart_ = new QLineEdit(frame1);
  txtLinenumberstart_->setObjectName("txtLinenumberstart");
  // The buddy makes the letter after "&" in the label move the focus to its edit: Alt+F for the
  // first line, Alt+L for the last.
  label1->setBuddy(txtLinenumberstart_);
  auto* label2 = new QLabel("&Last Line in File to Print", frame1);
  txtLinenumberend_ = new QLineEdit(frame1);
  txtLinenumberend_->setObjectName("txtLinenumberend");
  label2->setBuddy(txtLinenumberend_);
  const int digit = fontMetrics().horizontalAdvance('0');
  // Room for about eight digits, measured in the font in use. It limits only the width on screen,
  // not the length of the text.
  for (QLineEdit* e : {txtLinenumberstart_, txtLinenumberend_}) e->setFixedWidth(digit * 8);
  chkWeightssuppress_ = check(frame1, "chkWeightssuppress", "Hide Weights");
  chkPagenumberssupress_ = check(frame1, "chkPagenumberssupress", "Suppress Page Numbers");
  range->addWidget(label1);
  range->addWidget(txtLinenumberstart_);
  range->addWidget(label2);
  range->addWidget(txtLinenumberend_);
  range->addSpacing(digit);
  range->addWidget(chkWeightssuppress_);
  range->addWidget(chkPagenumberssupress_);
  range->addStretch();

  auto* frame5 = new QGroupBox(this);
  auto* lists = new QVBoxLayout(frame5);
  chkTotalspageonly_ = check(frame5, "chkTotalspageonly", "Print ONLY a Totals Page");
  chkTotalspageyes_ = check(frame5, "chkTotalspageyes", "Include a Totals Page ");
  chkPrintbendtypes_ = check(frame5, "chkPrintbendtypes", "Also Print Bend Types");
  for (QCheckBox* c : {chkTotalspageonly_, chkTotalspageyes_, chkPrintbendtypes_}) lists->addWidget(c);
  lists->addSpacing(digit);
  // The list options are one group: they share their frame.
  optLandscape_ = radio(frame5, "optLandscape", form.optLandscape);
  optPortrait_ = radio(frame5, "optPortrait", form.optPortrait);
  optCutsheet_ = radio(frame5, "optCutsheet", form.optCutsheet);
  OptLandscape11x17_ = radio(frame5, "OptLandscape11x17", form.OptLandscape11x17);
  optLandscape85x14_ = radio(frame5, "optLandscape85x14", form.optLandscape85x14);
  optBendingdetails_ = radio(frame5, "optBendingdetails", form.optBendingdetails);
  optLabellist_ = radio(frame5, "optLabellist", form.optLabellist);
  optVarystrbarslist_ = radio(frame5, "optVarystrbarslist", form.optVarystrbarslist);
  for (QRadioButton* b : {optLandscape_, optPortrait_, optCutsheet_, OptLandscape11x17_, optLandscape85x14_,
                          optBendingdetails_, optLabellist_, optVarystrbarslist_})
    lists->addWidget(b);
  auto* middle = new QHBoxLayout;
  middle->addWidget(frame1, 0, Qt::AlignTop);
  middle->addWidget(frame5);

  cmdOkay_ = new QPushButton("&Okay", this);
  cmdOkay_->setObjectName("cmdOkay");
  // The default button is the one the Enter key presses.
  cmdOkay_->setDefault(true);
  cmdCancel_ = new QPushButton("&Cancel", this);
  cmdCancel_->setObjectName("cmdCancel");
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cmdOkay_);
  buttons->addWidget(cmdCancel_);
  buttons->addStretch();

  auto* choices = new QVBoxLayout;
  choices->addLayout(units);
  choices->addLayout(middle);
  auto* all = new QHBoxLayout(this);
  all->addLayout(choices);
  all->addLayout(buttons);
  // As large as the controls need at the font in use, and no larger.
  all->setSizeConstraint(QLayout::SetFixedSize);

  // The unit pairs lie in their frames, so each pair is exclusive by itself.
  for (QRadioButton* b : {optLenimperial_, optLenmetric_, optSzImperial_, optSzMetric_, optWtlbs_, optWtkg_})
    connect(b, &QRadioButton::clicked, this, [this] { collect(); });
  // Collecting first gives the form's handler the current state of all controls; refreshing
  // afterwards shows what it changed in the others. The signal is clicked and not toggled because
  // clicked is not sent when refresh sets a button from code, so a handler cannot set itself off
  // again.
  auto list = [this](QRadioButton* b, void (dlinputsform::*handler)()) {
    connect(b, &QRadioButton::clicked, this, [this, handler] {
      collect();
      (form_.*handler)();
      refresh();
    });
  };
  list(optLandscape85x14_, &dlinputsform::optLandscape85x14_Click);
  list(optLandscape_, &dlinputsform::optLandscape_Click);
  list(optPortrait_, &dlinputsform::optPortrait_Click);
  list(optCutsheet_, &dlinputsform::optCutsheet_Click);
  list(OptLandscape11x17_, &dlinputsform::OptLandscape11x17_Click);
  list(optBendingdetails_, &dlinputsform::optBendingdetails_Click);
  list(optLabellist_, &dlinputsform::optLabellist_Click);
  list(optVarystrbarslist_, &dlinputsform::optVarystrbarslist_Click);
  connect(cmdOkay_, &QPushButton::clicked, this, [this] { cmdOkay_Click(); });
  connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

  // The chain names one button of each radio group; within a group the arrow keys move between the
  // options.
  setTabOrder(optLenimperial_, optSzImperial_);
  setTabOrder(optSzImperial_, optWtlbs_);
  setTabOrder(optWtlbs_, txtLinenumberstart_);
  setTabOrder(txtLinenumberstart_, txtLinenumberend_);
  setTabOrder(txtLinenumberend_, chkWeightssuppress_);
  setTabOrder(chkWeightssuppress_, chkPagenumberssupress_);
  setTabOrder(chkPagenumberssupress_, chkTotalspageonly_);
  setTabOrder(chkTotalspageonly_, chkTotalspageyes_);
  setTabOrder(chkTotalspageyes_, chkPrintbendtypes_);
  setTabOrder(chkPrintbendtypes_, optLandscape_);
  setTabOrder(optLandscape_, cmdOkay_);
  setTabOrder(cmdOkay_, cmdCancel_);
  // Comes after all controls exist, since refresh touches each of them, and gives them their first
  // values from the form.
  refresh();
  cmdOkay_->setFocus();
}

void frmzDLinputs::show(const dlinputsform::option& o, QRadioButton* b) {
  b->setText(plain(o.caption));
  // Captions and enabled states come from the form each time, so its handlers can relabel or
  // disable an option.
  b->setEnabled(o.enabled);
  // An exclusive button cannot be unchecked by itself: the group is cleared first.
  if (!o.value && b->isChecked()) {
    b->setAutoExclusive(false);
    b->setChecked(false);
    // Turned on again at once; otherwise the button would drop out of its group and two options
    // could be chosen together.
    b->setAutoExclusive(true);
  } else if (o.value) {
    // Checking a button unchecks the others of its group by itself.
    b->setChecked(true);
  }
}

// Overwrites everything on screen with the form's state. Input that has not been collected is
// lost, so each path that ends here calls collect first, except the constructor, where there is
// none yet.
void frmzDLinputs::refresh() {
  show(form_.optLenimperial, optLenimperial_);
  show(form_.optLenmetric, optLenmetric_);
  show(form_.optSzImperial, optSzImperial_);
  show(form_.optSzMetric, optSzMetric_);
  show(form_.optWtlbs, optWtlbs_);
  show(form_.optWtkg, optWtkg_);
  show(form_.optLandscape, optLandscape_);
  show(form_.optPortrait, optPortrait_);
  show(form_.optCutsheet, optCutsheet_);
  show(form_.OptLandscape11x17, OptLandscape11x17_);
  show(form_.optLandscape85x14, optLandscape85x14_);
  show(form_.optBendingdetails, optBendingdetails_);
  show(form_.optLabellist, optLabellist_);
  show(form_.optVarystrbarslist, optVarystrbarslist_);
  auto setcheck = [](QCheckBox* c, int v) {
    // The form holds a check box as a number: 0 is off, 2 is the greyed middle state and any other
    // value is on.
    c->setCheckState(v == 2 ? Qt::PartiallyChecked : v ? Qt::Checked : Qt::Unchecked);
  };
  setcheck(chkTotalspageonly_, form_.chkTotalspageonly);
  setcheck(chkWeightssuppress_, form_.chkWeightssuppress);
  setcheck(chkPagenumberssupress_, form_.chkPagenumberssupress);
  setcheck(chkTotalspageyes_, form_.chkTotalspageyes);
  setcheck(chkPrintbendtypes_, form_.chkPrintbendtypes);
  txtLinenumberstart_->setText(qs(form_.txtLinenumberstart));
  txtLinenumberend_->setText(qs(form_.txtLinenumberend));
}

// Copies only what the user can change: values, check states and the two line numbers. Captions
// and enabled states belong to the form and go one way, through show.
void frmzDLinputs::collect() {
  form_.optLenimperial.value = optLenimperial_->isChecked();
  form_.optLenmetric.value = optLenmetric_->isChecked();
  form_.optSzImperial.value = optSzImperial_->isChecked();
  form_.optSzMetric.value = optSzMetric_->isChecked();
  form_.optWtlbs.value = optWtlbs_->isChecked();
  form_.optWtkg.value = optWtkg_->isChecked();
  auto state = [](QCheckBox* c) {
    // The middle state is tested first because isChecked is also true for it; the other way round
    // a 2 would come back as 1.
    return c->checkState() == Qt::PartiallyChecked ? 2 : c->isChecked() ? 1 : 0;
  };
  form_.chkTotalspageonly = state(chkTotalspageonly_);
  form_.chkWeightssuppress = state(chkWeightssuppress_);
  form_.chkPagenumberssupress = state(chkPagenumberssupress_);
  form_.chkTotalspageyes = state(chkTotalspageyes_);
  form_.chkPrintbendtypes = state(chkPrintbendtypes_);
  form_.txtLinenumberstart = cp(txtLinenumberstart_->text());
  // The line numbers travel as typed text; nothing here checks that they are numbers.
  form_.txtLinenumberend = cp(txtLinenumberend_->text());
}

void frmzDLinputs::cmdOkay_Click() {
  collect();
  // The form decides: on true the dialog ends as accepted, on false it stays open and shows
  // whatever the form has changed.
  if (form_.cmdOkay_Click()) done(Accepted);
  else refresh();
}

void frmzDLinputs::cmdCancel_Click() {
  collect();
  // Cancel collects as well, so the form sees the last input even when the dialog is given up. It
  // ends through done and not reject, which would lead straight back here.
  if (form_.cmdCancel_Click()) done(Rejected);
  else refresh();
}

// Qt calls reject for the Esc key. Sending it through Cancel lets the form have its say there too.
void frmzDLinputs::reject() { cmdCancel_Click(); }

void frmzDLinputs::closeEvent(QCloseEvent* event) {
  // The event is ignored first so that Qt does not close the window on its own; it is done that
  // ends the dialog, once the form agrees.
  event->ignore();
  if (form_.closed()) {
    // The form already counts as closed, so it is not asked again and the result code set before
    // is kept.
    done(result());
    return;
  }
  collect();
  // The close box has its own question to the form, separate from Cancel, and ends the dialog as
  // accepted.
  if (form_.closebox()) done(Accepted);
  else refresh();
}

void installdlinputsdialog() {
  // The dialog lives only for this call: exec blocks until it ends, and the choices are then in
  // the form. The return value of exec is not used. Without an active window the parent is null
  // and the dialog stands on its own.
  dlinputshook = [](dlinputsform& form) {
    frmzDLinputs dialog(form, QApplication::activeWindow());
    dialog.exec();
  };
}

}  // namespace printing
