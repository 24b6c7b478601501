/*
 * Builds a dialog's widgets from a calculator model and keeps both sides in step. Input goes to
 * the model first: typed text through type, keys through keydown and keypress, focus moves through
 * setfocus, and clicks to the clicked callback. Then refresh copies texts and visibility back, and
 * after keys and focus moves applyfocus puts the keyboard where the model wants it. The
 * refreshing_ flag stops focus changes caused by that copying from being reported to the model as
 * the user's. The constructor does not fill the text boxes, so refresh must run before they show
 * the model's text.
 */
#include "detailing/ui/calcview.h"

#include "platform/qt/fonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <vector>

#include "core/text.h"
#include "platform/text.h"

namespace detailing::ui {

namespace {
QString qs(const std::string& t) { return QString::fromStdString(platform::cp1252toutf8(t)); }
std::string ss(const QString& t) { return platform::utf8tocp1252(t.toStdString()); }
bool startswith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }
// 15 twips make one pixel, rounded to the nearest for sizes from zero up: 100 twips give 6.67 +
// 0.5, cut to 7.
int px(double twips) { return static_cast<int>(twips / 15.0 + 0.5); }
}  // namespace

// The model is held by reference and must outlive the dialog. Enabled states and captions are read
// here once; refresh does not update them.
calcview::calcview(calcwindow& model, const std::map<std::string, twipsrect>& rects, QWidget* parent)
    : QDialog(parent), model_(model) {
  std::vector<std::pair<int, QWidget*>> order;
  for (auto& c : model_.controls) {
    auto r = rects.find(c.name);
    if (r == rects.end()) continue;
    QWidget* w = nullptr;
    const std::string& n = c.name;
    if (n == "txtInstructions") {
      auto* e = new QPlainTextEdit(this);
      e->setReadOnly(true);
      w = e;
    } else if (startswith(n, "txt")) {
      auto* e = new QLineEdit(this);
      // textEdited fires for the user's typing but not for setText, so refresh cannot feed the
      // model its own text. The name is captured as a copy.
      connect(e, &QLineEdit::textEdited, this, [this, n](const QString& t) {
        model_.type(n, ss(t));
        refresh();
      });
      w = e;
    } else if (startswith(n, "cmd")) {
      auto* b = new QPushButton(qs(c.text), this);
      // Otherwise Enter in a dialog could press a button by itself; here Enter is offered to the
      // model as key 13.
      b->setAutoDefault(false);
      connect(b, &QPushButton::clicked, this, [this, n] {
        if (clicked) clicked(n);
        refresh();
      });
      w = b;
    } else if (startswith(n, "Label")) {
      auto* l = new QLabel(qs(c.text), this);
      l->setWordWrap(true);
      w = l;
    } else if (startswith(n, "lst")) {
      auto* l = new QListWidget(this);
      l->setFont(platform::qt::fixedfont(9.75));
      connect(l, &QListWidget::itemClicked, this, [this, n] {
        if (clicked) clicked(n);
        refresh();
      });
      w = l;
    } else if (startswith(n, "opt")) {
      auto* o = new QRadioButton(qs(c.text), this);
      o->setAutoExclusive(false);  // the model keeps each frame's pair exclusive
      connect(o, &QRadioButton::clicked, this, [this, n] {
        if (clicked) clicked(n);
        refresh();
      });
      w = o;
    } else if (startswith(n, "chk")) {
      auto* o = new QCheckBox(qs(c.text), this);
      connect(o, &QCheckBox::clicked, this, [this, n] {
        if (clicked) clicked(n);
        refresh();
      });
      w = o;
    } else if (startswith(n, "Frame")) {
      w = new QGroupBox(this);
    }
    if (!w) continue;
    w->setObjectName(qs(n));
    w->setGeometry(px(r->second.left), px(r->second.top), px(r->second.width), px(r->second.height));
    // A wrapped label is never shorter than its text needs at the font in use.
    if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty())
      l->resize(l->width(), std::max(l->height(), l->heightForWidth(l->width())));
    w->setEnabled(c.enabled);
    w->installEventFilter(this);
    // Frames are siblings of the controls drawn inside them, so they go to the back or they could
    // cover those controls and take their clicks.
    if (startswith(n, "Frame")) w->lower();
    widgets_[n] = w;
    order.emplace_back(c.tabindex, w);
  }
  // Tab order follows the model's indexes, not creation order: controls with 3, 1, 2 are chained
  // 1, 2, 3.
  std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (std::size_t k = 1; k < order.size(); ++k) setTabOrder(order[k - 1].second, order[k].second);
  // The signal covers the whole application, so other windows are filtered out, as are widgets
  // whose name is no control of the model.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (refreshing_ || !now || now->window() != this) return;
    const std::string n = ss(now->objectName());
    if (calccontrol* c = model_.find(n)) {
      model_.setfocus(c->tabindex);
      refresh();
      applyfocus();
    }
  });
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

QWidget* calcview::widget(const std::string& name) const {
  auto it = widgets_.find(name);
  return it == widgets_.end() ? nullptr : it->second;
}

void calcview::refresh() {
  refreshing_ = true;
  for (auto& c : model_.controls) {
    QWidget* w = widget(c.name);
    if (!w) continue;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      if (ss(e->text()) != c.text) e->setText(qs(c.text));
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
      if (ss(p->toPlainText()) != c.text) p->setPlainText(qs(core::replaceall(c.text, "\r\n", "\n")));
    }
    // Hiding the focused widget makes Qt move the focus; refreshing_ is still set here, so the
    // model's focus stays put.
    w->setVisible(c.visible);
  }
  refreshing_ = false;
}

// The model's focus is a tab index, resolved to a control and then to its widget; if either is
// absent, the keyboard stays where it is.
void calcview::applyfocus() {
  calccontrol* c = model_.bytab(model_.focus);
  if (!c) return;
  QWidget* w = widget(c->name);
  if (w && QApplication::focusWidget() != w) {
    refreshing_ = true;
    w->setFocus(Qt::OtherFocusReason);
    refreshing_ = false;
  }
}

bool calcview::eventFilter(QObject* watched, QEvent* event) {
  // A box reached by the keyboard has its text selected, so typing replaces a placeholder.
  if (event->type() == QEvent::FocusIn) {
    auto* f = static_cast<QFocusEvent*>(event);
    if (auto* e = qobject_cast<QLineEdit*>(watched); e && f->reason() != Qt::MouseFocusReason) e->selectAll();
  }
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* k = static_cast<QKeyEvent*>(event);
  bool consumed = false;
  if (k->key() == Qt::Key_Up) consumed = model_.keydown(38);
  else if (k->key() == Qt::Key_Down) consumed = model_.keydown(40);
  else if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) consumed = model_.keypress(13);
  else if (!k->text().isEmpty()) consumed = model_.keypress(k->text().at(0).unicode());
  // A consumed key never reaches the widget. An unconsumed character goes on to the text box,
  // whose textEdited then tells the model.
  if (consumed) {
    refresh();
    applyfocus();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace detailing::ui
