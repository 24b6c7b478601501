/*
 * Builds the Qt forms of the detailing menus: the custom dialog, the misc and setup menus and the
 * file search, and hangs them on the hooks through which the menu logic opens them. Rules and data
 * stay with the models and click functions. A form passes clicks, typing and focus to them by
 * control name, then copies what they changed back into its widgets. Because that copying raises
 * Qt signals and focus events of its own, the custom dialog and the file search each keep a flag
 * that stops the echo from reaching the model as user input. installmenuforms must run before the
 * hooks are used, and addmenubuttons needs a screen that already holds its menu button.
 */
#include "detailing/ui/menuforms.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <string>

#include "detailing/gridstate.h"
#include "detailing/menus/customdialog.h"
#include "detailing/menus/menus.h"
#include "detailing/menus/winseek.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "settings/ui/frmGetparms.h"

namespace detailing {
namespace {

// Model strings are held in code page 1252 and Qt's in Unicode, so text crosses through q on its
// way to a widget and through b on its way back. A direct conversion would garble accented
// letters.
QString q(const std::string& s) { return QString::fromStdString(platform::cp1252toutf8(s)); }
std::string b(const QString& s) { return platform::utf8tocp1252(s.toStdString()); }
// Twips to pixels at 15 twips each (96 to the inch), halves rounded up for sizes of zero or more:
// 375 gives 25, while 345 and 350 both give 23.
int px(double twips) { return static_cast<int>(twips / 15.0 + 0.5); }

// Enter walks the dialog's own tab order; every other key goes on to the focused control.
class customform : public QDialog {
 public:
  // The model is kept by reference and must outlive the form. Each control's starting state is set
  // before its signal is connected, so building the form reports nothing back to the model.
  customform(customdialog& d, QWidget* parent) : QDialog(parent), d_(d) {
    setObjectName("CADfrmCustomdialog1");
    setWindowTitle(q(d.caption));
    setFixedSize(px(d.width), std::max(1, px(d.height) - 30));
    for (const dlgcontrol& c : d.controls()) {
      QWidget* w = nullptr;
      if (c.kind == "label") {
        auto* l = new QLabel(q(c.text), this);
        l->setWordWrap(true);
        w = l;
      } else if (c.kind == "text") {
        auto* e = new QLineEdit(q(c.text), this);
        e->setSelection(c.selstart, c.sellength);
        if (c.sellength == 0) e->setCursorPosition(c.selstart);
        // textEdited fires for typing but not for setText, so the text that refresh() writes does
        // not return here. The name is copied because the handler outlives the loop.
        connect(e, &QLineEdit::textEdited, this, [this, name = c.name](const QString& t) { d_.c(name).text = b(t); });
        w = e;
      } else if (c.kind == "option") {
        auto* r = new QRadioButton(q(c.text), this);
        r->setChecked(c.value);
        // Choosing one option also toggles the former one off; that second signal is dropped, and
        // the model hears just the new choice.
        connect(r, &QRadioButton::toggled, this, [this, name = c.name](bool on) {
          if (on) d_.select(name);
        });
        w = r;
      } else if (c.kind == "check") {
        auto* x = new QCheckBox(q(c.text), this);
        x->setChecked(c.value);
        connect(x, &QCheckBox::toggled, this, [this, name = c.name](bool on) { d_.c(name).value = on; });
        w = x;
      } else {
        // Any kind other than the four above becomes a button. Without auto-default, the dialog
        // does not press it for an Enter typed elsewhere.
        auto* p = new QPushButton(q(c.text), this);
        p->setAutoDefault(false);
        w = p;
        connect(p, &QPushButton::clicked, this, [this, name = c.name] { press(name); });
      }
      w->setObjectName(QString::fromStdString(c.name));
      w->setGeometry(px(c.left), px(c.top) - 4, px(c.width), px(c.height));
      // Must follow setGeometry: the fit starts from the laid-out size, and a wrapped label's
      // height depends on its width.
      fittext(w);
      w->setVisible(c.visible);
      w->installEventFilter(this);
      widgets_[c.name] = w;
    }
    // A control that grew taller moves the rows below it down by as much, so it covers none of
    // them; the window then grows to hold them all.
    std::sort(grown_.begin(), grown_.end(), [](const auto& a, const auto& b) { return a.first->y() < b.first->y(); });
    // Going from top to bottom, each control is measured where earlier pushes have left it. Say
    // one at y 100 grew from 20 to 36 pixels: rows from y 110 on count as below, and a control at
    // 122 in the same columns needs 100 + 36 + 2 - 122 = 16 more pixels.
    for (const auto& [w, before] : std::as_const(grown_)) {
      if (w->height() <= before || w->isHidden()) continue;
      // The rows below start past the middle of the control as it was laid out; the nearest
      // control under it must start clear of its new foot.
      const int below = w->y() + before / 2;
      int more = 0;
      for (QWidget* o : std::as_const(placed_))
        if (o != w && !o->isHidden() && o->y() >= below && o->x() < w->x() + w->width() && w->x() < o->x() + o->width())
          more = std::max(more, w->y() + w->height() + 2 - o->y());
      if (more <= 0) continue;
      // Everything lower moves by the same amount, in other columns and hidden controls too, so
      // that controls sharing a row stay level.
      for (QWidget* o : std::as_const(placed_))
        if (o != w && o->y() >= below) o->move(o->x(), o->y() + more);
    }
    // Starting from the present window size means that the window can grow but not shrink; 8
    // pixels are kept free to the right of and below each visible control.
    QRect all(0, 0, width(), height());
    for (QWidget* w : std::as_const(placed_))
      if (!w->isHidden()) all |= w->geometry().adjusted(0, 0, 8, 8);
    if (all.size() != size()) setFixedSize(all.size());
    // The labels that name the option buttons click them.
    for (auto [label, option] : {std::pair{"Label6", "Option1"}, std::pair{"Label7", "Option2"}})
      static_cast<QLabel*>(widgets_[label])->setBuddy(widgets_[option]);
    syncfocus();
  }

  // Sizes in twips were laid out for another font: a control is made at least as large as its
  // text needs, so nothing is cut.
  void fittext(QWidget* w) {
    QSize need = w->size();
    if (auto* l = qobject_cast<QLabel*>(w)) {
      // A wrapped label keeps its width and grows downwards; the other kinds may also grow
      // sideways.
      if (l->wordWrap() && !l->text().isEmpty()) need.setHeight(std::max(need.height(), l->heightForWidth(l->width())));
    } else if (auto* p = qobject_cast<QPushButton*>(w)) {
      if (!p->text().isEmpty()) {
        const QFontMetrics fm = p->fontMetrics();
        int text = 0;
        // The ampersand marks the shortcut letter and takes no room, so it is removed before the
        // widest line is measured.
        for (const QString& line : p->text().remove('&').split('\n')) text = std::max(text, fm.horizontalAdvance(line));
        need = need.expandedTo(QSize(text + 12, fm.height() + 6));
      }
    } else if (auto* x = qobject_cast<QAbstractButton*>(w)) {
      if (!x->text().isEmpty()) need = need.expandedTo(x->sizeHint());
    }
    // Recorded whether it grew or not, since a control that kept its size may still have to move
    // down.
    placed_.push_back(w);
    if (need != w->size()) {
      // The old height has to be saved before the resize; the constructor works out from it where
      // the rows below begin.
      grown_.push_back({w, w->height()});
      w->resize(need);
    }
  }
  QList<QWidget*> placed_;
  QList<std::pair<QWidget*, int>> grown_;

  // Runs the model's handler for the button, shows the result, and closes the form once the model
  // says it is closed. A name not listed here runs no handler.
  void press(const std::string& name) {
    if (name == "cmdOkay") d_.cmdOkay_Click();
    else if (name == "cmdCancel") d_.cmdCancel_Click();
    else if (name == "Command1") d_.Command1_Click();
    refresh();
    if (d_.closed) accept();
  }

 protected:
  // Watches every control of the dialog. The object name is the control's name in the model, which
  // is how a focus change or an Enter finds its way there.
  bool eventFilter(QObject* o, QEvent* e) override {
    const std::string name = o->objectName().toStdString();
    // A click or Tab moved the focus: the model is told, and refresh() then puts the keyboard
    // wherever the model says it belongs, which may be another control.
    if (e->type() == QEvent::FocusIn && !syncing_ && name != d_.focused()) {
      d_.setfocus(name);
      refresh();
    }
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // On a button Enter presses it, as on any desktop button; in a box it walks on.
        if (qobject_cast<QPushButton*>(o)) {
          press(name);
          return true;
        }
        // The model is first told which control the key came from, so that its walk starts there.
        // Returning true keeps the key from QDialog, which would otherwise handle Enter itself.
        d_.setfocus(name);
        d_.enterkey();
        refresh();
        return true;
      }
    }
    return QDialog::eventFilter(o, e);
  }

 private:
  void refresh() {
    for (const dlgcontrol& c : d_.controls()) {
      QWidget* w = widgets_[c.name];
      // Text that already matches is left alone, because setText would move the cursor and drop
      // the selection while the user is typing.
      if (auto* e = qobject_cast<QLineEdit*>(w); e && b(e->text()) != c.text) e->setText(q(c.text));
    }
    syncfocus();
  }
  // setFocus can raise FocusIn at once; the flag keeps eventFilter from taking that for the user's
  // own move. A focus name without a widget is passed over.
  void syncfocus() {
    syncing_ = true;
    if (QWidget* w = widgets_[d_.focused()]) w->setFocus();
    syncing_ = false;
  }
  customdialog& d_;
  std::map<std::string, QWidget*> widgets_;
  bool syncing_ = false;
};

// The buttons of a QDialog are auto-default unless told otherwise, so Enter could set off a menu
// command that nobody chose.
QPushButton* menubutton(const std::string& name, const std::string& caption, QWidget* parent) {
  auto* p = new QPushButton(q(caption), parent);
  p->setObjectName(QString::fromStdString(name));
  p->setAutoDefault(false);
  return p;
}

}  // namespace

QDialog* makecustomdialogform(customdialog& d, QWidget* parent) { return new customform(d, parent); }

namespace {
// The misc menu on the screen, hidden while the user selects on the drawing.
QPointer<QDialog> shownmiscmenu;
}  // namespace

// The caller owns the form. Buttons stand 540 twips apart from 480 down, so the third is at 1560
// twips, or 104 pixels.
QDialog* makemiscmenuform(QWidget* parent) {
  auto* f = new QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool);
  f->setObjectName("CADfrmMiscmenu");
  f->setWindowTitle("Misc. Menu");
  // The captions were made for a small dialog font; a smaller one keeps each on its button.
  QFont small = f->font();
  small.setPointSizeF(7.5);
  f->setFont(small);
  f->setFixedSize(px(mst.miscmenurect.width), px(mst.miscmenurect.height));
  f->move(px(mst.miscmenurect.left), px(mst.miscmenurect.top));
  auto* shape = new QFrame(f);
  shape->setObjectName("Shape1");
  shape->setFrameShape(QFrame::Box);
  shape->setGeometry(px(240), px(240), px(2895), px(9900));
  int top = 480;
  for (const auto& [name, caption] : miscmenubuttons()) {
    auto* p = menubutton(name, mst.miscmenucaptions[name], f);
    const int h = name == "cmdViewotalschart" ? 345 : name == "cmdInsertfile" ? 375 : 350;
    p->setGeometry(px(480), px(top), px(2415), px(h));
    top += 540;
    // The click function's answer decides whether the menu closes; on false it stays up for
    // another choice.
    QObject::connect(p, &QPushButton::clicked, f, [f, n = name] {
      if (miscmenuclick(n)) f->accept();
    });
  }
  // The pointer clears itself when the form is deleted, after which hiding or showing the menu
  // does nothing.
  shownmiscmenu = f;
  return f;
}

QDialog* makesetupmenuform(QWidget* parent) {
  auto* f = new QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  f->setObjectName("CADfrmSetup");
  f->setWindowTitle("TrilkCAD Setup Menu");
  f->move(px(4000), px(75));
  // One column of buttons in a layout: every caption whole at the font shown, the dialog as
  // high as its buttons, however many there are.
  auto* column = new QVBoxLayout(f);
  column->setContentsMargins(px(480), px(240), px(480), px(240));
  column->setSpacing(px(600 - 375));
  for (const auto& [name, caption] : setupmenubuttons()) {
    // This button's caption follows a setting: the stored one wins over the list's unless it is
    // empty, and it is read again after each click, as the handler may have changed it.
    const bool dims = name == "cmdDimsVerticalorHorizontal" && !mst.setupdimscaption.empty();
    auto* p = menubutton(name, dims ? mst.setupdimscaption : caption, f);
    p->setMinimumSize(px(5655), std::max(px(375), p->sizeHint().height()));
    p->setEnabled(setupmenubuttonenabled(name));
    column->addWidget(p);
    QObject::connect(p, &QPushButton::clicked, f, [f, p, n = name] {
      if (n == "cmdExit") {
        f->accept();
        return;
      }
      setupmenuclick(n);
      if (n == "cmdDimsVerticalorHorizontal") p->setText(q(mst.setupdimscaption));
    });
  }
  // Ties the dialog to its layout's size, so it also follows a caption that changes length while
  // it is open.
  column->setSizeConstraint(QLayout::SetFixedSize);
  return f;
}

// The form works on m by reference, so m must outlive it. The caller owns the form.
QDialog* makewinseekform(winseekmodel& m, QWidget* parent) {
  auto* f = new QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  f->setObjectName("winseek");
  f->setWindowTitle(q(m.caption));
  f->setStyleSheet("QDialog, QWidget#Picture1, QWidget#Picture2, QLabel { background: #C0C0C0; color: #800000; }");
  QFont bold = f->font();
  bold.setBold(true);
  f->setFont(bold);
  auto* outer = new QHBoxLayout(f);
  auto* picture1 = new QWidget(f);
  picture1->setObjectName("Picture1");
  auto* p1 = new QVBoxLayout(picture1);
  auto* drv = new QComboBox(picture1);
  drv->setObjectName("drvList");
  auto* dir = new QListWidget(picture1);
  dir->setObjectName("dirList");
  auto* fil = new QListWidget(picture1);
  fil->setObjectName("filList");
  auto* criteria = new QLabel("Search &Criteria:", picture1);
  criteria->setObjectName("lblCriteria");
  auto* pattern = new QLineEdit(q(m.searchpattern), picture1);
  pattern->setObjectName("txtSearchPattern");
  criteria->setBuddy(pattern);
  p1->addWidget(drv);
  p1->addWidget(dir, 1);
  p1->addWidget(fil, 1);
  p1->addWidget(criteria);
  p1->addWidget(pattern);
  auto* picture2 = new QWidget(f);
  picture2->setObjectName("Picture2");
  auto* p2 = new QVBoxLayout(picture2);
  auto* foundlabel = new QLabel("&Files Found:", picture2);
  foundlabel->setObjectName("lblfound");
  auto* count = new QLabel("0", picture2);
  count->setObjectName("lblCount");
  auto* found = new QListWidget(picture2);
  found->setObjectName("lstFoundFiles");
  auto* row = new QHBoxLayout;
  row->addWidget(foundlabel);
  row->addWidget(count, 1);
  p2->addLayout(row);
  p2->addWidget(found, 1);
  auto* buttons = new QVBoxLayout;
  auto* search = new QPushButton("&Search", f);
  search->setObjectName("cmdSearch");
  search->setDefault(true);
  auto* exit = new QPushButton("O&kay", f);
  exit->setObjectName("cmdExit");
  // Keeps Search the default button even while this one has the focus.
  exit->setAutoDefault(false);
  buttons->addWidget(search);
  buttons->addWidget(exit);
  buttons->addStretch();
  outer->addWidget(picture1, 1);
  outer->addWidget(picture2, 1);
  outer->addLayout(buttons);
  f->resize(560, 420);
  // The handlers copy their captures and outlive this function, so the flag they share lives on
  // the heap until the form is destroyed.
  bool* filling = new bool(false);
  QObject::connect(f, &QObject::destroyed, [filling] { delete filling; });

  // Redraws the whole form from the model. Clearing and filling the lists emits the same signals
  // as a user's choice, so the flag is up meanwhile; otherwise the first drive added would be set
  // as the model's drive.
  auto show = [=, &m] {
    *filling = true;
    drv->clear();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      const std::string d = std::string(1, letter) + ":";
      if (platform::folderexists(d + "\\")) drv->addItem(q(d));
    }
    drv->setCurrentText(q(m.drive));
    dir->clear();
    dir->addItem(q(m.dirpath));
    if (m.dirpath.size() > 3) dir->addItem("..");
    for (const std::string& s : m.subfolders(m.dirpath)) dir->addItem(q(m.subfolderpath(s)));
    dir->setCurrentRow(0);
    fil->clear();
    for (const std::string& s : m.files()) fil->addItem(q(s));
    found->clear();
    for (const std::string& s : m.foundfiles) found->addItem(q(s));
    count->setText(q(m.lblCount));
    search->setText(q(m.cmdSearchcaption));
    exit->setText(q(m.cmdExitcaption));
    picture1->setVisible(m.picture1visible);
    picture2->setVisible(m.picture2visible);
    *filling = false;
  };
  show();
  // The keyboard starts in the folder list, where the user picks first; Enter still searches.
  if (m.picture1visible) dir->setFocus();
  else search->setFocus();
  QObject::connect(drv, &QComboBox::currentTextChanged, f, [=, &m](const QString& t) {
    if (*filling) return;
    m.setdrive(b(t));
    show();
  });
  QObject::connect(dir, &QListWidget::currentTextChanged, f, [=, &m](const QString& t) {
    if (*filling) return;
    std::string path = b(t);
    if (path == "..") {
      const std::size_t cut = m.dirpath.rfind('\\');
      path = cut <= 2 ? m.dirpath.substr(0, 3) : m.dirpath.substr(0, cut);
    }
    m.highlight(path);
  });
  // Moving through the list just highlights a folder; activating an entry opens the highlighted
  // one and redraws everything.
  QObject::connect(dir, &QListWidget::itemActivated, f, [=, &m] {
    m.setdirpath(m.highlighted);
    show();
  });
  QObject::connect(fil, &QListWidget::currentTextChanged, f, [&m](const QString& t) { m.selectedfile = b(t); });
  // Refills the file list alone; a full show() would send the folder list back to its first row at
  // each typed letter.
  QObject::connect(pattern, &QLineEdit::textEdited, f, [=, &m](const QString& t) {
    m.setsearchpattern(b(t));
    fil->clear();
    for (const std::string& s : m.files()) fil->addItem(q(s));
  });
  // Lets the model show its progress and keep the window alive. It holds the form's widgets by
  // pointer, so it may be called only while the form exists. Clicks are delivered inside
  // processEvents, so a button's handler can run before the search that yielded has returned.
  m.yield = [=, &m] {
    found->clear();
    for (const std::string& s : m.foundfiles) found->addItem(q(s));
    count->setText(q(m.lblCount));
    picture1->setVisible(m.picture1visible);
    picture2->setVisible(m.picture2visible);
    exit->setText(q(m.cmdExitcaption));
    QApplication::processEvents();
  };
  QObject::connect(search, &QPushButton::clicked, f, [=, &m] {
    // A click that arrives through yield must not start a second search inside the first.
    if (m.searching) return;
    m.cmdSearch_Click();
    show();
  });
  QObject::connect(exit, &QPushButton::clicked, f, [=, &m] {
    if (m.cmdExit_Click()) f->accept();
  });
  return f;
}

void installmenuforms() {
  menuhooks.hidemiscmenu = [](bool hidden) {
    if (shownmiscmenu) shownmiscmenu->setVisible(!hidden);
  };
  // The form is built for one showing, with the active window as parent if there is one, and
  // deleted when showmenuform returns. The misc menu, setup menu and search hooks do the same.
  menuhooks.showcustomdialog = [](customdialog& d) {
    QDialog* f = makecustomdialogform(d, QApplication::activeWindow());
    showmenuform(*f);
    delete f;
  };
  menuhooks.showmiscmenu = [] {
    QDialog* f = makemiscmenuform(QApplication::activeWindow());
    showmenuform(*f);
    delete f;
  };
  menuhooks.showsetupmenu = [] {
    QDialog* f = makesetupmenuform(QApplication::activeWindow());
    showmenuform(*f);
    delete f;
  };
  showwinseekform = [](winseekmodel& m) {
    QDialog* f = makewinseekform(m, QApplication::activeWindow());
    showmenuform(*f);
    delete f;
  };
  menuhooks.CADfrmGetparms = [] {
    settings::CADfrmGetparms f(QApplication::activeWindow());
    f.exec();
  };
  menuhooks.frmGetparms = [] {
    settings::frmGetparms f(QApplication::activeWindow());
    f.exec();
  };
}

// Adds the weight and bending buttons right after the menu button, in the order listed. Does
// nothing if the screen has no such button or no box layout holds it directly. Call it once for a
// screen, as it does not look for buttons added before.
void addmenubuttons(QWidget* screen) {
  auto* menu = screen->findChild<QPushButton*>("cmdMiscmenu");
  if (!menu || !menu->parentWidget()) return;
  // The bottom row that holds "Menu".
  QBoxLayout* row = nullptr;
  for (QBoxLayout* l : menu->parentWidget()->findChildren<QBoxLayout*>())
    if (l->indexOf(menu) >= 0) row = l;
  if (!row) return;
  int at = row->indexOf(menu) + 1;
  struct buttondef {
    const char* name;
    const char* caption;
    int width;
    void (*fn)();
  };
  for (const buttondef& s : {buttondef{"cmdTotalweight", "Total Wt", 730, cmdTotalweight_Click},
                        buttondef{"cmTotwtrefresh", "Wt", 495, cmTotwtrefresh_Click},
                        buttondef{"cmdzBendingdetails", "Bent", 495, cmdzBendingdetails_Click}}) {
    auto* p = menubutton(s.name, s.caption, menu->parentWidget());
    p->setMinimumWidth(px(s.width));
    row->insertWidget(at++, p);
    // The screen is the connection's context, so the handler goes when the screen does. The
    // function pointer is copied because the table lasts no longer than the loop.
    QObject::connect(p, &QPushButton::clicked, screen, [screen, fn = s.fn] {
      fn();
      // The screen shows what the handler changed (the running total among it).
      if (auto* t = screen->findChild<QLineEdit*>("txtTotalweight"))
        t->setText(q(dg.controls["txtTotalweight"].caption));
    });
  }
}

}  // namespace detailing
