/*
 * Shows the job selection form and keeps its widgets in step with the model, which holds all
 * choices and does the work. The constructor loads the model first, because positions, captions
 * and starting values come from it, then builds the widgets and wires each action to a model
 * method. Actions that use typed text call boxestomodel() first, and those that can change the job
 * list call refresh() afterwards. Every way of closing ends in done(), which gives the model its
 * Okay or Cancel if no button has done so.
 */
#include "jobs/reports/ui/frmJobselect.h"

#include "platform/qt/fonts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

#include "jobs/reports/jobreport.h"
#include "platform/qt/qtgrid.h"
#include "platform/text.h"
#include "printing/ui/frmViewfile.h"
#include "store/hooks.h"

namespace jobs {

namespace {

// An inch is 1440 twips, so at 96 dots an inch a pixel is 15 twips.
constexpr double twipsperpixel = 15;

// The model keeps its text as Windows-1252 bytes and Qt keeps Unicode, so text is converted with
// qs() on the way to a widget and with bytes() on the way back. Skipping either one garbles
// accented letters.
QString qs(const std::string& s) { return QString::fromStdString(platform::cp1252toutf8(s)); }
std::string bytes(const QString& s) { return platform::utf8tocp1252(s.toStdString()); }
// The fraction is dropped: 1700 twips give 113 pixels, not 113.3.
int px(double twips) { return static_cast<int>(twips / twipsperpixel); }

}  // namespace

frmJobselect::frmJobselect(QWidget* parent) : QDialog(parent) {
  setObjectName("frmProductionreport");
  setWindowTitle(qs(model_.caption));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  // The screen fills the desktop's free area with its frame (before the first showing the frame
  // is not known: a usual title bar and borders).
  QRect screen(0, 0, 1024, 768);
  // Without a primary screen the 1024 by 768 rectangle stands. After the margins it leaves 1016 by
  // 734 pixels, which the model receives as 15240 by 11010 twips.
  if (QScreen* s = QApplication::primaryScreen()) screen = s->availableGeometry();
  screen.adjust(4, 30, -4, -4);
  // This has to come before the first place() call, which reads the control positions from the
  // model, and before the boxes take their starting text.
  model_.load(screen.width() * twipsperpixel, screen.height() * twipsperpixel);
  setGeometry(screen);

  auto label = [this](const char* text, const std::string& control) {
    auto* l = new QLabel(text, this);
    l->setWordWrap(true);
    place(l, control);
    return l;
  };
  label("Click a Job to Remove", "lblList");
  label("Click a Job Below to Add It to the List", "lblGrid");

  list_ = new QListWidget(this);
  list_->setObjectName("List1");
  list_->setFont(platform::qt::fixedfont(10));
  // Lets eventFilter() see the list's keys before the list and the dialog do.
  list_->installEventFilter(this);
  place(list_, "List1");
  // The row is worked out before refresh(), which clears the list and deletes the item passed in
  // here.
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    model_.List1_Click(list_->row(item));
    refresh();
  });

  grid_ = new platform::qt::qtgrid(this, &model_.zgrid);
  grid_->setObjectName("zgrid");
  place(grid_, "zgrid");
  model_.zgrid.click = [this](int, int row) {
    model_.zgrid_Click(row);
    refresh();
  };
  // This copies the handler, so click must already be assigned at this point.
  model_.zgrid.dblclick = model_.zgrid.click;
  // Enter or Space adds the job of the current row, as a click does.
  model_.zgrid.keydown = [this](int& key, int) {
    if (key == platform::gridkeys::enter) {
      model_.zgrid_Click(model_.zgrid.activerow());
      refresh();
      key = 0;
    }
  };
  model_.zgrid.keypress = [this](int& ascii) {
    if (ascii == ' ') {
      model_.zgrid_Click(model_.zgrid.activerow());
      refresh();
      ascii = 0;
    }
  };

  auto button = [this](const char* text, const char* name, const std::string& control, auto action) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    // A dialog's push buttons are auto-default unless told otherwise, and Enter would then press
    // whichever has the focus. Only Okay is meant to be the default.
    b->setAutoDefault(false);
    place(b, control);
    connect(b, &QPushButton::clicked, this, action);
    return b;
  };
  button("Select ALL", "cmdSelectallmand1", "cmdSelectallmand1", [this] {
    model_.cmdSelectall_Click();
    refresh();
  });
  button("Unselect ALL", "cmdUnselectallCommand2", "cmdUnselectallCommand2", [this] {
    model_.cmdUnselectall_Click();
    refresh();
  });
  // The typed text goes to the model before its click handler runs. closing_ is set before
  // accept(), so a date box that loses the focus while the window closes is not validated any
  // more.
  QPushButton* ok = button("Okay", "cmdOkay", "cmdOkay", [this] {
    boxestomodel();
    model_.cmdOkay_Click();
    closing_ = true;
    accept();
  });
  ok->setDefault(true);
  button("Cancel", "cmdCancel", "cmdCancel", [this] {
    boxestomodel();
    model_.cmdCancel_Click();
    closing_ = true;
    reject();
  });

  // Registers the box under its object name. boxestomodel() finds the boxes by these same names,
  // so a renamed box must be changed there too.
  auto newbox = [this](QWidget* parent, const char* name, const std::string& text) {
    auto* e = new QLineEdit(qs(text), parent);
    e->setObjectName(name);
    boxes_[name] = e;
    return e;
  };
  // Builds one start and end range with its Apply button and returns the end box, so that the
  // caller can attach more to it. The action takes no arguments and works from the model's fields,
  // which is why Apply copies the boxes over first.
  auto rangeframe = [&](const char* title, const std::string& control, const char* start, const char* end,
                        const char* apply, const std::string& startvalue, const std::string& endvalue,
                        auto action) {
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QString::fromStdString(control));
    place(frame, control);
    auto* g = new QGridLayout(frame);
    g->setContentsMargins(6, 2, 6, 4);
    g->setVerticalSpacing(1);
    g->addWidget(new QLabel(title, frame), 0, 0);
    g->addWidget(new QLabel("End", frame), 0, 1);
    auto* s = newbox(frame, start, startvalue);
    g->addWidget(s, 1, 0);
    auto* e = newbox(frame, end, endvalue);
    g->addWidget(e, 1, 1);
    auto* b = new QPushButton("Apply", frame);
    b->setObjectName(apply);
    b->setAutoDefault(false);
    g->addWidget(b, 1, 2);
    connect(b, &QPushButton::clicked, this, [this, action] {
      boxestomodel();
      action();
      refresh();
    });
    // Enter in either box applies the range.
    connect(s, &QLineEdit::returnPressed, b, &QPushButton::click);
    connect(e, &QLineEdit::returnPressed, b, &QPushButton::click);
    return e;
  };
  QLineEdit* lineend = rangeframe("Job Line Start", "fraJobline", "txtJoblinestart", "txtJoblineend", "cmdJoblineapply",
                                  model_.txtJoblinestart, model_.txtJoblineend, [this] { model_.cmdJoblineapply_Click(); });
  // textEdited fires for typing but not for setText(), so writing the model's version back does
  // not call this again. The text is replaced only when the model changed it, because setText()
  // moves the cursor to the end.
  connect(lineend, &QLineEdit::textEdited, this, [this](const QString& t) {
    model_.txtJoblineend = bytes(t);
    model_.txtJoblineend_Change();
    if (bytes(boxes_["txtJoblineend"]->text()) != model_.txtJoblineend)
      boxes_["txtJoblineend"]->setText(qs(model_.txtJoblineend));
  });
  rangeframe("Job# Start", "fraJobno", "txtJobnostart", "txtJobnoend", "cmdJobnorangeapply", model_.txtJobnostart,
             model_.txtJobnoend, [this] { model_.cmdJobnorangeapply_Click(); });

  // The production report's own choices.
  label("Date Start", "lblDatestart");
  label("Date End", "lblDateend");
  for (const char* name : {"txtDatestart", "txtDateend"}) {
    // One side is a std::string so that the characters are compared and not the two pointers.
    QLineEdit* e = newbox(this, name, name == std::string("txtDatestart") ? model_.txtDatestart : model_.txtDateend);
    place(e, name);
    // Runs on Enter or when the box loses the focus. The model may rewrite the text it is given,
    // and the box then shows the rewritten form.
    connect(e, &QLineEdit::editingFinished, this, [this, e] {
      if (closing_) return;
      std::string text = bytes(e->text());
      model_.datebox_Validate(text);
      if (text != bytes(e->text())) e->setText(qs(text));
    });
  }
  label("Length Brk", "lblLengthbreak");
  place(newbox(this, "txtLengthbreak1", model_.txtLengthbreak1), "txtLengthbreak1");
  place(newbox(this, "txtLengthbreak2", model_.txtLengthbreak2), "txtLengthbreak2");
  label("Only releases with Fab Location", "lblFablocation");
  QLineEdit* fab = newbox(this, "txtOnlythisfablocation", model_.txtOnlythisfablocation);
  fab->setMaxLength(10);
  place(fab, "txtOnlythisfablocation");

  // Numbers the radio buttons from 1 in the order given, matching the model's option numbers and
  // the caption arrays. Reordering the items changes which number each choice stores.
  auto optionframe = [this](const std::string& control, std::initializer_list<std::pair<const char*, const char*>> items) {
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QString::fromStdString(control));
    place(frame, control);
    auto* v = new QVBoxLayout(frame);
    v->setContentsMargins(6, 2, 6, 2);
    v->setSpacing(0);
    auto* group = new QButtonGroup(frame);
    int id = 1;
    for (const auto& [name, text] : items) {
      auto* b = new QRadioButton(text, frame);
      b->setObjectName(name);
      group->addButton(b, id++);
      v->addWidget(b);
    }
    // The designed frame was measured in another font: each option keeps the height its text
    // needs.
    frame->resize(frame->width(), std::max(frame->height(), v->minimumSize().height()));
    return group;
  };
  QButtonGroup* andor = optionframe("fraAndor", {{"optAnd", "Job# --AND-- Date Range"}, {"optOr", "Job# --OR-- Date Range"}});
  optAnd_ = static_cast<QRadioButton*>(andor->button(1));
  optOr_ = static_cast<QRadioButton*>(andor->button(2));
  units_ = optionframe("fraUnits", {{"optLbs", unitcaptions[1]}, {"optPieces", unitcaptions[2]},
                                    {"optLinearfeet", unitcaptions[3]}});
  datekinds_ = optionframe("fraDatekind", {{"optDeliverydate", datekindcaptions[1]}, {"optDatetagged", datekindcaptions[2]},
                                           {"optDateordered", datekindcaptions[3]}, {"optDatefabbed", datekindcaptions[4]}});
  optAnd_->setChecked(model_.optAnd);
  optOr_->setChecked(model_.optOr);
  // Option 0 means nothing is chosen. No button has id 0, so button(0) would return null.
  if (model_.unitoption > 0) units_->button(model_.unitoption)->setChecked(true);
  if (model_.datekindoption > 0) datekinds_->button(model_.datekindoption)->setChecked(true);

  // Tab order: grid, list, the range boxes, the choices, then the buttons.
  QWidget* order[] = {grid_, list_, boxes_["txtJoblinestart"], boxes_["txtJoblineend"], boxes_["txtJobnostart"],
                      boxes_["txtJobnoend"]};
  // Links each widget to the one before it: six entries make five links.
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  refresh();
  grid_->setFocus();
}

// Takes place, size and visibility from the model's entry for the control name, so an unknown name
// has no designed position to use.
void frmJobselect::place(QWidget* w, const std::string& control) {
  const selectcontrol& c = model_.controls[control];
  w->setGeometry(px(c.left), px(c.top), px(c.width), px(c.height));
  w->setVisible(c.visible);
  placed_[control] = w;
}

// Copies every box and option into the model. A group with nothing checked reports -1, and the
// model then keeps the option it had.
void frmJobselect::boxestomodel() {
  model_.txtJoblinestart = bytes(boxes_["txtJoblinestart"]->text());
  model_.txtJoblineend = bytes(boxes_["txtJoblineend"]->text());
  model_.txtJobnostart = bytes(boxes_["txtJobnostart"]->text());
  model_.txtJobnoend = bytes(boxes_["txtJobnoend"]->text());
  model_.txtDatestart = bytes(boxes_["txtDatestart"]->text());
  model_.txtDateend = bytes(boxes_["txtDateend"]->text());
  model_.txtLengthbreak1 = bytes(boxes_["txtLengthbreak1"]->text());
  model_.txtLengthbreak2 = bytes(boxes_["txtLengthbreak2"]->text());
  model_.txtOnlythisfablocation = bytes(boxes_["txtOnlythisfablocation"]->text());
  model_.optAnd = optAnd_->isChecked();
  model_.optOr = optOr_->isChecked();
  if (units_->checkedId() > 0) model_.unitoption = static_cast<std::int16_t>(units_->checkedId());
  if (datekinds_->checkedId() > 0) model_.datekindoption = static_cast<std::int16_t>(datekinds_->checkedId());
}

// Rebuilds the list from the model. The current row is read first because clear() loses it, then
// it is held within the new list: with row 4 of five entries removed, row 3 becomes current. With
// no current row before, the first entry is taken.
void frmJobselect::refresh() {
  const int current = list_->currentRow();
  list_->clear();
  for (const std::string& job : model_.List1) list_->addItem(qs(job));
  if (list_->count() > 0) list_->setCurrentRow(std::min(std::max(current, 0), list_->count() - 1));
}

// Removes the current entry by keyboard. Returning true stops the key here, so Enter does not go
// on to press the default Okay button. With no current row the key passes through.
bool frmJobselect::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Delete) && list_->currentRow() >= 0) {
      model_.List1_Click(list_->currentRow());
      refresh();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// QDialog::closeEvent() calls reject(), which arrives in done() as Rejected just as Escape does.
// The flag must be set before that call for done() to tell them apart.
void frmJobselect::closeEvent(QCloseEvent* event) {
  closebox_ = true;
  QDialog::closeEvent(event);
}

// Okay and Cancel have already called the model, and when that left it unloaded nothing is called
// a second time.
void frmJobselect::done(int result) {
  closing_ = true;
  if (!model_.unloaded) {
    // Escape is Cancel; the close box counts as Okay.
    boxestomodel();
    if (result == QDialog::Rejected && !closebox_)
      model_.cmdCancel_Click();
    else
      model_.cmdOkay_Click();
  }
  QDialog::done(result);
}

// Each request builds a new form with a freshly loaded model, and the form is gone once
// showjobselect returns.
void installjobreportscreens() {
  store::storehooks.showproductionreportscreen = [] {
    frmJobselect screen;
    showjobselect(screen);
  };
  jobreportshooks.showviewfilebig = [] { printing::showviewfilebig(); };
  jobreportshooks.showtotals20viewer = [] { printing::frmViewfile::totals20displaytoscreen(); };
}

}  // namespace jobs
