/*
 * Puts the release selection model on screen as a modal form. Clicks and keys are passed to the
 * model, which changes its own list and calls back through listchanged to have the list redrawn
 * and through closerequested to end the dialog. The model belongs to the caller and outlives the
 * form, so the installed hook detaches the form's callbacks after each showing.
 */
#include "jobs/reports/ui/relselectform.h"

#include "platform/qt/fonts.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#include "jobs/reports/releasereports.h"
#include "platform/qt/qtgrid.h"
#include "platform/text.h"
#include "printing/ui/frmViewfile.h"

namespace jobs::reports {

namespace {

// Places in twips as the screen was designed; 15 twips a pixel at 96 dots an inch.
QRect twips(int left, int top, int width, int height) { return {left / 15, top / 15, width / 15, height / 15}; }

// The model's text is Windows-1252 bytes, so it is converted before Qt shows it.
QString qtext(const std::string& s) { return QString::fromStdString(platform::cp1252toutf8(s)); }

}  // namespace

// Keeps a reference to the model, which must therefore live as long as the form.
frmRelselect::frmRelselect(relselectscreen& model, QWidget* parent) : QDialog(parent), model_(model) {
  setObjectName("frmRelselect");
  setWindowTitle(qtext(model.caption));
  // The form fills the screen from its top left corner, its frame inside the screen too (before
  // the first showing the frame is not known: a usual title bar and borders).
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    // With a free area of 1024 by 768 this gives a form of 1016 by 734 pixels.
    const QRect free = s->availableGeometry();
    setGeometry(free.adjusted(4, 30, -4, -4));
  }

  auto* label1 = new QLabel("Click a File to Remove", this);
  label1->setGeometry(twips(120, 120, 1695, 255));
  // The designed width was measured in another font: the caption keeps its whole text.
  label1->resize(std::max(label1->width(), label1->sizeHint().width()), label1->height());
  list_ = new QListWidget(this);
  list_->setObjectName("List1");
  list_->setFont(platform::qt::fixedfont(10));
  list_->setGeometry(twips(120, 480, 1695, 7860));
  auto* label2 = new QLabel("Click a Release Below to Add It to the List", this);
  label2->setGeometry(twips(2280, 120, 4095, 255));
  label2->setBuddy(list_);

  grid_ = new platform::qt::qtgrid(this, &model.grid);
  grid_->setObjectName("zgrid");
  grid_->setGeometry(twips(2040, 480, 6570, 7935));
  grid_->horizontalHeader()->setStretchLastSection(true);

  // The four buttons differ only in caption, height on the form and the model method they call.
  // Okay must stay first, because the tab order below uses buttons_[0].
  const struct {
    const char* caption;
    int top;
    void (relselectscreen::*click)();
  } buttons[] = {{"Okay", 480, &relselectscreen::cmdOkay_Click},
                 {"Cancel", 1320, &relselectscreen::cmdCancel_Click},
                 {"Select ALL", 2160, &relselectscreen::cmdSelectallmand1_Click},
                 {"Unselect ALL", 3000, &relselectscreen::cmdUnselectallCommand2_Click}};
  for (const auto& b : buttons) {
    auto* button = new QPushButton(b.caption, this);
    button->setGeometry(twips(10320, b.top, 1215, 495));
    // The designed width was measured in another font: the caption keeps its whole text.
    button->resize(std::max(button->width(), button->sizeHint().width()), button->height());
    button->setAutoDefault(false);
    // The method pointer is copied because the table is local to the constructor, while the
    // connection lasts as long as the button.
    const auto click = b.click;
    connect(button, &QPushButton::clicked, this, [this, click] { (model_.*click)(); });
    buttons_.push_back(button);
  }

  // These callbacks capture the form but are stored in the caller's model, so they must be cleared
  // before the form is destroyed.
  model.grid.click = [this](int col, int row) { model_.zgrid_Click(col, row); };
  model.grid.dblclick = [this](int col, int row) { model_.zgrid_DblClick(col, row); };
  model.grid.keydown = [this](int& key, int) {
    if (key == 13 || key == 114) {  // Enter, F3: add the current row
      model_.zgrid_Click(model_.grid.activecol(), model_.grid.activerow());
      key = 0;
    }
  };
  model.grid.keypress = [this](int& ascii) {
    if (ascii == 32) {  // Space: add the current row
      model_.zgrid_Click(model_.grid.activecol(), model_.grid.activerow());
      ascii = 0;
    }
  };
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { model_.List1_Click(list_->row(item)); });
  list_->installEventFilter(this);
  model.listchanged = [this] { refreshlist(); };
  // Goes straight to QDialog::done(), so the model's own request to close does not pass through
  // closeEvent() and call Form_Unload() from there.
  model.closerequested = [this] { QDialog::done(QDialog::Accepted); };

  setTabOrder(grid_, list_);
  setTabOrder(list_, buttons_[0]);
  refreshlist();
  grid_->setFocus();
}

// Finds a button by its exact caption, or returns null when none matches.
QPushButton* frmRelselect::button(const QString& caption) const {
  for (QPushButton* b : buttons_)
    if (b->text() == caption) return b;
  return nullptr;
}

// Clearing also drops the current row, so a caller that wants one must set it again.
void frmRelselect::refreshlist() {
  list_->clear();
  for (const std::string& e : model_.List1) list_->addItem(qtext(e));
}

// Delete and Enter are swallowed here even when nothing is selected, so they never travel on to
// the dialog.
bool frmRelselect::eventFilter(QObject* watched, QEvent* e) {
  if (watched == list_ && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Delete || key == Qt::Key_Return || key == Qt::Key_Enter) {
      const int row = list_->currentRow();
      if (row >= 0 && list_->currentItem() && list_->currentItem()->isSelected()) {
        model_.List1_Click(row);
        // The count is read after the removal. Removing row 2 of three entries selects row 1, and
        // an emptied list gives -1, which means no current row.
        list_->setCurrentRow(std::min(row, list_->count() - 1));
      }
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

// Escape goes to the model's Cancel. QDialog's own handling would close the form without telling
// the model.
void frmRelselect::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    model_.cmdCancel_Click();
    return;
  }
  QDialog::keyPressEvent(e);
}

void frmRelselect::closeEvent(QCloseEvent* e) {
  // The close box hands the list back as Okay does.
  model_.Form_Unload();
  e->accept();
  QDialog::closeEvent(e);
}

// Both hooks are assigned together. The callbacks are cleared while the form still exists, since
// afterwards they would point at a destroyed window.
void installrelselectscreen() {
  showrelselecthook = [](relselectscreen& model) {
    frmRelselect form(model);
    showrelselectform(form);
    model.grid.click = nullptr;
    model.grid.dblclick = nullptr;
    model.grid.keydown = nullptr;
    model.grid.keypress = nullptr;
    model.listchanged = nullptr;
    model.closerequested = nullptr;
  };
  releasereportshooks.showviewfilebig = [] { printing::showviewfilebig(); };
}

}  // namespace jobs::reports
