#include "printing/detailinglist/ui/frmzDLinputs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "platform/text.h"

namespace printing {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(platform::cp1252toutf8(s)); }
std::string cp(const QString& s) { return platform::utf8tocp1252(s.toStdString()); }
// Places are given in twips as the form was designed, at 13 twips to the pixel: a little
// larger than the designed 15, so today's fonts fit the designed widths.
QRect tw(int left, int top, int width, int height) {
  return QRect(left / 13, top / 13, width / 13, height / 13);
}
// A caption shows "&" as itself.
QString plain(const std::string& s) { return qs(s).replace("&", "&&"); }

}  // namespace

frmzDLinputs::frmzDLinputs(dlinputsform& form, QWidget* parent) : QDialog(parent), form_(form) {
  setObjectName("frmzDLinputs");
  setWindowTitle(qs(form.caption));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const QSize size(std::max(area.width() * 3 / 4, 720), std::max(area.height() * 3 / 4, 520));
  setFixedSize(size);
  move(area.left() + area.width() / 8, area.top() + area.height() / 8);

  auto frame = [this](int l, int t, int w, int h) {
    auto* f = new QFrame(this);
    f->setFrameShape(QFrame::Box);
    f->setFrameShadow(QFrame::Sunken);
    f->setGeometry(tw(l, t, w, h));
    return f;
  };
  auto radio = [](QWidget* parent, const char* name, const dlinputsform::option& o, QRect r) {
    auto* b = new QRadioButton(plain(o.caption), parent);
    b->setObjectName(name);
    b->setGeometry(r);
    return b;
  };
  auto check = [](QWidget* parent, const char* name, const char* text, QRect r) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    c->setGeometry(r);
    return c;
  };

  QFrame* frame2 = frame(240, 360, 2300, 1815);
  optLenimperial_ = radio(frame2, "optLenimperial", form.optLenimperial, tw(120, 360, 2100, 495));
  optLenmetric_ = radio(frame2, "optLenmetric", form.optLenmetric, tw(120, 960, 2055, 495));
  QFrame* frame3 = frame(2540, 360, 2300, 1815);
  optSzImperial_ = radio(frame3, "optSzImperial", form.optSzImperial, tw(120, 360, 2100, 495));
  optSzMetric_ = radio(frame3, "optSzMetric", form.optSzMetric, tw(120, 960, 2100, 495));
  QFrame* frame4 = frame(4840, 360, 2300, 1815);
  optWtlbs_ = radio(frame4, "optWtlbs", form.optWtlbs, tw(120, 360, 2055, 495));
  optWtkg_ = radio(frame4, "optWtkg", form.optWtkg, tw(120, 960, 2055, 495));

  QFrame* frame1 = frame(240, 2400, 6900, 3630);
  auto* label1 = new QLabel("&First Line in File to Print", frame1);
  label1->setGeometry(tw(840, 1450, 2200, 255));
  txtLinenumberstart_ = new QLineEdit(frame1);
  txtLinenumberstart_->setObjectName("txtLinenumberstart");
  txtLinenumberstart_->setGeometry(tw(840, 1810, 855, 285));
  label1->setBuddy(txtLinenumberstart_);
  auto* label2 = new QLabel("&Last Line in File to Print", frame1);
  label2->setGeometry(tw(840, 2460, 2200, 375));
  txtLinenumberend_ = new QLineEdit(frame1);
  txtLinenumberend_->setObjectName("txtLinenumberend");
  txtLinenumberend_->setGeometry(tw(840, 2820, 855, 285));
  label2->setBuddy(txtLinenumberend_);
  chkTotalspageonly_ = check(frame1, "chkTotalspageonly", "Print ONLY a Totals Page", tw(3960, 495, 2700, 495));
  auto* line1 = new QFrame(frame1);
  line1->setFrameShape(QFrame::VLine);
  line1->setGeometry(tw(3420, 90, 60, 3510));

  // These lie over the line range frame as the form was designed.
  chkWeightssuppress_ = check(this, "chkWeightssuppress", "Hide Weights", tw(1080, 2700, 2295, 300));
  chkPagenumberssupress_ = check(this, "chkPagenumberssupress", "Suppress Page Numbers", tw(1080, 3200, 2400, 300));
  chkTotalspageyes_ = check(this, "chkTotalspageyes", "Include a Totals Page ", tw(4200, 2610, 2600, 375));
  chkPrintbendtypes_ = check(this, "chkPrintbendtypes", "Also Print Bend Types", tw(4200, 3360, 2600, 255));
  optLandscape_ = radio(this, "optLandscape", form.optLandscape, tw(4200, 3675, 2655, 375));
  optPortrait_ = radio(this, "optPortrait", form.optPortrait, tw(4200, 3950, 2655, 375));
  optCutsheet_ = radio(this, "optCutsheet", form.optCutsheet, tw(4200, 4225, 2655, 375));
  OptLandscape11x17_ = radio(this, "OptLandscape11x17", form.OptLandscape11x17, tw(4200, 4500, 2655, 375));
  optLandscape85x14_ = radio(this, "optLandscape85x14", form.optLandscape85x14, tw(4200, 4775, 2655, 375));
  optBendingdetails_ = radio(this, "optBendingdetails", form.optBendingdetails, tw(4200, 5050, 2655, 375));
  optLabellist_ = radio(this, "optLabellist", form.optLabellist, tw(4200, 5325, 2655, 375));
  optVarystrbarslist_ = radio(this, "optVarystrbarslist", form.optVarystrbarslist, tw(4200, 5600, 2655, 375));

  cmdOkay_ = new QPushButton("&Okay", this);
  cmdOkay_->setObjectName("cmdOkay");
  cmdOkay_->setGeometry(tw(7560, 480, 1215, 495));
  cmdOkay_->setDefault(true);
  cmdCancel_ = new QPushButton("&Cancel", this);
  cmdCancel_->setObjectName("cmdCancel");
  cmdCancel_->setGeometry(tw(7560, 1680, 1215, 495));

  // The unit pairs lie in their frames, so each pair is exclusive by itself.
  for (QRadioButton* b : {optLenimperial_, optLenmetric_, optSzImperial_, optSzMetric_, optWtlbs_, optWtkg_})
    connect(b, &QRadioButton::clicked, this, [this] { collect(); });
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
  refresh();
  cmdOkay_->setFocus();
}

void frmzDLinputs::show(const dlinputsform::option& o, QRadioButton* b) {
  b->setText(plain(o.caption));
  b->setEnabled(o.enabled);
  // An exclusive button cannot be unchecked by itself: the group is cleared first.
  if (!o.value && b->isChecked()) {
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
  } else if (o.value) {
    b->setChecked(true);
  }
}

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

void frmzDLinputs::collect() {
  form_.optLenimperial.value = optLenimperial_->isChecked();
  form_.optLenmetric.value = optLenmetric_->isChecked();
  form_.optSzImperial.value = optSzImperial_->isChecked();
  form_.optSzMetric.value = optSzMetric_->isChecked();
  form_.optWtlbs.value = optWtlbs_->isChecked();
  form_.optWtkg.value = optWtkg_->isChecked();
  auto state = [](QCheckBox* c) {
    return c->checkState() == Qt::PartiallyChecked ? 2 : c->isChecked() ? 1 : 0;
  };
  form_.chkTotalspageonly = state(chkTotalspageonly_);
  form_.chkWeightssuppress = state(chkWeightssuppress_);
  form_.chkPagenumberssupress = state(chkPagenumberssupress_);
  form_.chkTotalspageyes = state(chkTotalspageyes_);
  form_.chkPrintbendtypes = state(chkPrintbendtypes_);
  form_.txtLinenumberstart = cp(txtLinenumberstart_->text());
  form_.txtLinenumberend = cp(txtLinenumberend_->text());
}

void frmzDLinputs::cmdOkay_Click() {
  collect();
  if (form_.cmdOkay_Click()) done(Accepted);
  else refresh();
}

void frmzDLinputs::cmdCancel_Click() {
  collect();
  if (form_.cmdCancel_Click()) done(Rejected);
  else refresh();
}

void frmzDLinputs::reject() { cmdCancel_Click(); }

void frmzDLinputs::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (form_.closed()) {
    done(result());
    return;
  }
  collect();
  if (form_.closebox()) done(Accepted);
  else refresh();
}

void installdlinputsdialog() {
  dlinputshook = [](dlinputsform& form) {
    frmzDLinputs dialog(form, QApplication::activeWindow());
    dialog.exec();
  };
}

}  // namespace printing
