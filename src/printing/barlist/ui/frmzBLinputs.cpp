/*
 * Puts the bar list choices on screen as a modal dialog that edits a blinputsbox owned by the
 * caller. The constructor builds the controls, hides the ones the model rules out, fills them
 * through showmodel and only then connects signals. Data comes back through takecontrols, which
 * runs before the model is told of a new style text, an okay, a cancel or a close. The
 * barlisthooks hook opens the dialog, so the code that asks for the choices sees only the model.
 */
#include "printing/barlist/ui/frmzBLinputs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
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

// The model keeps its text in code page 1252 while Qt works in Unicode, so text passes through qs
// on its way to a control and through cp on its way back. Skipping either one garbles accented
// letters.
QString qs(const std::string& s) { return QString::fromStdString(platform::cp1252toutf8(s)); }
std::string cp(const QString& s) { return platform::utf8tocp1252(s.toStdString()); }

// Radio buttons with the same parent exclude each other in Qt. Adding them to this layout makes
// the box their parent, so each frame becomes one independent choice. The box itself has no parent
// until a layout of the dialog takes it in.
QGroupBox* frame(const QString& title, std::initializer_list<QRadioButton*> options) {
  auto* g = new QGroupBox(title);
  auto* l = new QVBoxLayout(g);
  for (QRadioButton* o : options) l->addWidget(o);
  return g;
}

}  // namespace

// Keeps a reference to box rather than a copy, so the box must outlive the dialog.
frmzBLinputs::frmzBLinputs(blinputsbox& box, QWidget* parent) : QDialog(parent), box_(box) {
  setWindowTitle(blinputsbox::caption);
  // This replaces the whole set of window flags instead of adding to it, so any button not named
  // here is not asked for.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  optLenimperial = new QRadioButton("Print IMPERIAL Lengths");
  optLenmetric = new QRadioButton("Print METRIC Lengths");
  optLenboth = new QRadioButton("BOTH (Imperial and Metric)");
  optWtimperial = new QRadioButton("Print IMPERIAL LBS");
  optWtmetric = new QRadioButton("Print METRIC  KG");
  optTaglen = new QRadioButton("Tag Lengths");
  optCutlen = new QRadioButton("Cut Lengths");
  optLQXrecutlist = new QRadioButton("Union Recut List");
  optStandardbarlist = new QRadioButton("Portrait Barlist");
  optLandscapebarlist = new QRadioButton("Landscape Barlist");
  optBendschedule = new QRadioButton("Bend Schedule");
  optDotschedule = new QRadioButton("DOT Schedule");
  optOLXall = new QRadioButton("All Bars");
  optOLXblack = new QRadioButton("Black");
  optOLXepoxy = new QRadioButton("Epoxy");
  chkTotalspageonly = new QCheckBox("ONLY Totals Page");
  chkPrintbendtypes = new QCheckBox("Also Print Bend Types");
  chkHidewts = new QCheckBox("Hide Weights");
  chkChecklist = new QCheckBox("Checklist ");
  chkUnitpric = new QCheckBox("Unit Pricing List");
  txtBarliststyle = new QLineEdit;
  txtPagelength = new QLineEdit;
  txtBarlistsequencenumber = new QLineEdit;
  cmdOkay = new QPushButton("Okay");
  cmdCancel = new QPushButton("Cancel");
  cmdOkay->setDefault(true);

  // The five style options stand on the form as one group of their own.
  auto* stylegroup = new QButtonGroup(this);
  auto* styleframe = new QGroupBox("Printout");
  auto* stylebox = new QVBoxLayout(styleframe);
  for (QRadioButton* o : {optLQXrecutlist, optStandardbarlist, optLandscapebarlist,
                          optBendschedule, optDotschedule}) {
    stylegroup->addButton(o);
    stylebox->addWidget(o);
  }
  stylebox->addStretch();
  colourframe_ = frame("Colour", {optOLXall, optOLXblack, optOLXepoxy});

  auto* optionsframe = new QGroupBox("Options");
  auto* checks = new QVBoxLayout(optionsframe);
  for (QCheckBox* c : {chkTotalspageonly, chkPrintbendtypes, chkHidewts, chkChecklist, chkUnitpric})
    checks->addWidget(c);
  checks->addStretch();

  // Three columns: the units, the printout, the options; the boxes and buttons below them.
  auto* units = new QVBoxLayout;
  units->addWidget(frame("Lengths", {optLenimperial, optLenmetric, optLenboth}));
  units->addWidget(frame("Weights", {optWtimperial, optWtmetric}));
  units->addWidget(frame("Lengths Printed", {optTaglen, optCutlen}));
  units->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(optionsframe);
  right->addWidget(colourframe_);
  right->addStretch();
  auto* columns = new QHBoxLayout;
  columns->addLayout(units);
  columns->addWidget(styleframe, 0, Qt::AlignTop);
  columns->addLayout(right);

  auto* texts = new QFormLayout;
  texts->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  // The ampersand marks the shortcut letter and the buddy receives the focus: Alt+S goes to the
  // style box, Alt+L to the page length and Alt+N to the sequence number.
  auto* stylelabel = new QLabel("Barlist &Style");
  stylelabel->setBuddy(txtBarliststyle);
  texts->addRow(stylelabel, txtBarliststyle);
  auto* lengthlabel = new QLabel("Page &Length");
  lengthlabel->setBuddy(txtPagelength);
  texts->addRow(lengthlabel, txtPagelength);
  // Kept as a member because the label has to be hidden together with its box further down.
  sequencelabel_ = new QLabel("Bar List &Number");
  sequencelabel_->setBuddy(txtBarlistsequencenumber);
  texts->addRow(sequencelabel_, txtBarlistsequencenumber);
  // Wide enough for what each box holds at the default font, no wider.
  const int digit = fontMetrics().horizontalAdvance('0');
  txtBarliststyle->setFixedWidth(digit * 6);
  txtPagelength->setFixedWidth(digit * 6);
  txtBarlistsequencenumber->setFixedWidth(digit * 14);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOkay);
  buttons->addWidget(cmdCancel);
  auto* bottom = new QHBoxLayout;
  bottom->addLayout(texts);
  bottom->addStretch();
  bottom->addLayout(buttons);
  bottom->setAlignment(buttons, Qt::AlignBottom);
  auto* all = new QVBoxLayout(this);
  all->addLayout(columns);
  all->addLayout(bottom);
  // The dialog is as large as its controls need (it never outgrows a small screen) and stays so.
  all->setSizeConstraint(QLayout::SetFixedSize);

  // Visibility is set only after the layouts have given the controls a parent. In Qt,
  // setVisible(true) on a widget without a parent would open it as a window of its own.
  colourframe_->setVisible(box_.colourvisible());
  optLQXrecutlist->setVisible(box_.unionrecutvisible());
  txtBarlistsequencenumber->setVisible(box_.sequencenumbervisible());
  sequencelabel_->setVisible(box_.sequencenumbervisible());
  showmodel();

  // textEdited fires for typing but not for setText, so the showmodel call in here cannot trigger
  // the handler again. The other controls are taken first, because showmodel rewrites them all
  // from the model and would otherwise undo choices made since the last transfer.
  connect(txtBarliststyle, &QLineEdit::textEdited, this, [this](const QString& t) {
    takecontrols();
    box_.setstyletext(cp(t));
    showmodel();
  });
  connect(cmdOkay, &QPushButton::clicked, this, [this] {
    takecontrols();
    box_.okay();
    accept();
  });
  // Calls QDialog::reject directly, past the override below, so that a cancel reaches the model as
  // cancel() and not as closebox().
  connect(cmdCancel, &QPushButton::clicked, this, [this] {
    takecontrols();
    box_.cancel();
    QDialog::reject();
  });
  // With the old style selected, the first key typed replaces it.
  txtBarliststyle->setFocus();
  txtBarliststyle->selectAll();
}

// Copies the model into the controls. Within an exclusive group, checking one button unchecks the
// one before it, so the order of the calls in a group does not matter.
void frmzBLinputs::showmodel() {
  using L = blinputsbox::lengthsoption;
  using S = blinputsbox::styleoption;
  using C = blinputsbox::colouroption;
  optLenimperial->setChecked(box_.lengths == L::imperial);
  optLenmetric->setChecked(box_.lengths == L::metric);
  optLenboth->setChecked(box_.lengths == L::both);
  (box_.weightsimperial ? optWtimperial : optWtmetric)->setChecked(true);
  (box_.cutlengths ? optCutlen : optTaglen)->setChecked(true);
  optLQXrecutlist->setChecked(box_.style == S::unionrecut);
  optStandardbarlist->setChecked(box_.style == S::portrait);
  optLandscapebarlist->setChecked(box_.style == S::landscape);
  optBendschedule->setChecked(box_.style == S::bendschedule);
  optDotschedule->setChecked(box_.style == S::dotschedule);
  optOLXall->setChecked(box_.colour == C::all);
  optOLXblack->setChecked(box_.colour == C::black);
  optOLXepoxy->setChecked(box_.colour == C::epoxy);
  chkTotalspageonly->setChecked(box_.totalspageonly);
  chkPrintbendtypes->setChecked(box_.printbendtypes);
  chkHidewts->setChecked(box_.hideweights);
  chkChecklist->setChecked(box_.checklist);
  chkUnitpric->setChecked(box_.unitpricing);
  // Written only when the text differs, since setText moves the cursor to the end and would
  // disturb someone typing in the middle of the box.
  if (txtBarliststyle->text() != qs(box_.styletext())) txtBarliststyle->setText(qs(box_.styletext()));
  txtPagelength->setText(qs(box_.pagelengthtext));
  txtBarlistsequencenumber->setText(qs(box_.sequencenumbertext));
}

// Copies the controls into the model, except the style text, which goes in through setstyletext in
// the edit handler.
void frmzBLinputs::takecontrols() {
  using L = blinputsbox::lengthsoption;
  using S = blinputsbox::styleoption;
  using C = blinputsbox::colouroption;
  // Metric is the fallback when neither of the other two buttons is checked.
  box_.lengths = optLenboth->isChecked() ? L::both : optLenimperial->isChecked() ? L::imperial : L::metric;
  box_.weightsimperial = optWtimperial->isChecked();
  box_.cutlengths = optCutlen->isChecked();
  box_.style = optLQXrecutlist->isChecked()       ? S::unionrecut
               : optStandardbarlist->isChecked()  ? S::portrait
               : optLandscapebarlist->isChecked() ? S::landscape
               : optBendschedule->isChecked()     ? S::bendschedule
               : optDotschedule->isChecked()      ? S::dotschedule
                                                  : S::none;
  // While the colour frame is hidden the user cannot choose, so the model's colour stays
  // untouched. It also stays when no colour button is checked.
  if (box_.colourvisible())
    box_.colour = optOLXall->isChecked()     ? C::all
                  : optOLXblack->isChecked() ? C::black
                  : optOLXepoxy->isChecked() ? C::epoxy
                                             : box_.colour;
  box_.totalspageonly = chkTotalspageonly->isChecked();
  box_.printbendtypes = chkPrintbendtypes->isChecked();
  box_.hideweights = chkHidewts->isChecked();
  box_.checklist = chkChecklist->isChecked();
  box_.unitpricing = chkUnitpric->isChecked();
  box_.pagelengthtext = cp(txtPagelength->text());
  box_.sequencenumbertext = cp(txtBarlistsequencenumber->text());
}

// Handles a close request for the window. The closed() test keeps closebox() from running on a box
// that is already closed, and accepting the event lets the window go.
void frmzBLinputs::closeEvent(QCloseEvent* e) {
  if (!box_.closed()) {
    takecontrols();
    box_.closebox();
  }
  e->accept();
}

// Esc arrives here without a close event, so the same guarded transfer is needed before the base
// class ends the dialog.
void frmzBLinputs::reject() {
  if (!box_.closed()) {
    takecontrols();
    box_.closebox();
  }
  QDialog::reject();
}

void installbarlistdialog() {
  // exec blocks until the dialog is gone. Its return value is not used, because the outcome is
  // already recorded in box.
  barlisthooks.choicesdialog = [](blinputsbox& box) {
    frmzBLinputs dialog(box);
    dialog.exec();
  };
}

}  // namespace printing
