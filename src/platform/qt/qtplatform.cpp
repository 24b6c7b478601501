#include "platform/qt/qtplatform.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QStatusBar>
#include <QVariant>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

#include "platform/dialogs.h"
#include "platform/qt/cadwindow.h"
#include "platform/os.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/qt/typeahead.h"

namespace platform::qt {

namespace {

QString q(const std::string& cp1252) {
  // Message texts use CR LF line breaks; Qt wants LF.
  QString s = QString::fromStdString(cp1252toutf8(cp1252));
  s.replace("\r\n", "\n");
  return s;
}

// The width a box needs for the window manager to show its title whole: the title as a frame
// draws it (bold, a little larger than the text of the box) with room for the frame's icon and
// buttons, but never wider than the screen the box is on, with its frame.
int titlewidth(const QWidget& box, const QString& title) {
  QFont f = box.font();
  f.setBold(true);
  const int needed = QFontMetrics(f).horizontalAdvance(title) * 6 / 5 + 150;
  const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
  const int available = screen ? screen->availableGeometry().width() - 16 : 1350;
  return std::min(needed, available);
}

// A message box gives itself a fixed size from its text as it shows and whenever it is laid
// out again, its title allowed only a width well short of the screen, so a long title came out
// cut with "...". After each of those it is made as wide as its title needs, its height taken
// again from its layout at that width, and as it first shows it is kept centred where it
// stood. Only the box's own figures are used: the size the window system reports may still be
// the one the window had before it was laid out (X sends it late), and a box sized from that
// squeezes its buttons to nothing.
class titledmessagebox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  bool event(QEvent* e) override {
    const bool shown = e->type() == QEvent::Show;
    const bool r = QMessageBox::event(e);
    if ((shown || e->type() == QEvent::LayoutRequest) && isVisible()) widenfortitle(shown);
    return r;
  }

 private:
  void widenfortitle(bool recentre) {
    QLayout* grid = layout();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!grid || !screen) return;
    const QRect area = screen->availableGeometry();
    // As wide as the title needs, and (a box that made itself as wide as a small screen) no
    // wider than the screen with a frame.
    const int own = minimumWidth();  // the fixed width the box has just given itself
    const int width = std::min(std::max(own, titlewidth(*this, windowTitle())), area.width() - 16);
    const int left = x() - (width - own) / 2;
    if (width != own) {
      grid->activate();
      const int height = grid->hasHeightForWidth() ? grid->totalHeightForWidth(width) : grid->totalMinimumSize().height();
      setFixedSize(width, height);
      // The resize asks for a new layout, which would size the box to its text again.
      QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    }
    if (recentre) move(std::clamp(left, area.left(), std::max(area.left(), area.right() + 1 - width - 16)), y());
  }
};

QPointer<QWidget>& keyboardhomewindow() {
  static QPointer<QWidget> home;
  return home;
}

// A drawing window waiting for a pick: it keeps the keys.
bool drawingpicking() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<platform::cad::cadwindow*>(w); d && d->picking()) return true;
  return false;
}

// After a box: when it was shown over the drawing window (or over no window, an activation
// being on its way), the keys go to the main screen if it is shown and nothing else is open
// or picking. Asked again once the window system has dealt with the box's going, which may
// activate the drawing after this call.
void handbackkeys(QWidget* shownover) {
  // The keyboard goes back to the window the box came over, where the window system has not
  // given it to another (without a window manager nothing does).
  const QWindow* focus = QGuiApplication::focusWindow();
  if (shownover && shownover->isVisible() && (!focus || !focus->isVisible())) shownover->activateWindow();
  QWidget* home = keyboardhomewindow();
  if (!home) return;
  // A box over another dialog: the keys go back to that dialog.
  if (shownover && shownover != home && !qobject_cast<platform::cad::cadwindow*>(shownover)) return;
  auto give = [](QWidget* home) {
    if (!home || !home->isVisible() || home->isMinimized() || QApplication::activeModalWidget() || drawingpicking())
      return;
    if (QApplication::activeWindow() == home) return;
    // The next keys go to the screen now, before the window system has moved its focus there.
    if (home->windowHandle()) keyboardgoesto(home->windowHandle());
    home->raise();
    home->activateWindow();
  };
  give(home);
  QTimer::singleShot(0, home, [home = QPointer<QWidget>(home), give] { give(home); });
  QTimer::singleShot(150, home, [home = QPointer<QWidget>(home), give] { give(home); });
}

// The window a box comes over: the active one, else the screen that holds the keyboard; a box
// raised right after another has gone, before the window system has given the keyboard back,
// comes over the window the first one came over.
QPointer<QWidget>& lastowner() {
  static QPointer<QWidget> owner;
  return owner;
}
QWidget* boxowner() {
  QWidget* w = QApplication::activeWindow();
  // A box that has closed can still be the active window until the window system moves the
  // keyboard; it is taken apart then, and a box over it would go with it.
  if (w && !w->isVisible()) w = nullptr;
  if (!w) w = QApplication::activeModalWidget();
  if (!w && lastowner() && lastowner()->isVisible()) w = lastowner();
  if (!w && keyboardhomewindow() && keyboardhomewindow()->isVisible()) w = keyboardhomewindow();
  lastowner() = w;
  return w;
}

// A box kept until the window system has taken the keyboard from it: keys it still sends there
// once the box has closed reach the program and go on to what has the keyboard, where a box
// taken apart at once would have its window's keys dropped.
struct retired {
  QWidget* box;
  ~retired() { retirebox(box); }
};

// An input box that refuses an answer its check finds wrong: the box stays up with the reason
// under its prompt and the answer selected to be typed over, and the keys typed ahead after the
// refused answer are dropped, so what was meant for the next box or cell is not taken as this
// box's answer.
class checkedinputdialog : public QInputDialog {
 public:
  checkedinputdialog(QWidget* parent, QString prompt, std::function<std::string(const std::string&)> refusal)
      : QInputDialog(parent), prompt_(std::move(prompt)), refusal_(std::move(refusal)) {}

  void done(int result) override {
    if (result == QDialog::Accepted && refusal_) {
      const std::string why = refusal_(utf8tocp1252(textValue().toStdString()));
      if (!why.empty()) {
        droptypedahead();
        QApplication::beep();
        setLabelText(prompt_ + "\n\n" + q(why));
        if (auto* field = findChild<QLineEdit*>()) {
          field->setFocus(Qt::OtherFocusReason);
          field->selectAll();
        }
        return;
      }
    }
    QInputDialog::done(result);
  }

 private:
  QString prompt_;
  std::function<std::string(const std::string&)> refusal_;
};

class qtdialogs : public dialogs {
 public:
  msgboxresult msgbox(const std::string& prompt, int style, const std::string& title) override {
    const QPointer<QWidget> over = boxowner();
    auto& box = *new titledmessagebox(over);
    const retired keep{&box};
    box.setWindowTitle(q(title.empty() ? std::string("TrilkCAD") : title));
    box.setText(q(prompt));
    switch (style & 0x70) {
      case critical: box.setIcon(QMessageBox::Critical); break;
      case question: box.setIcon(QMessageBox::Question); break;
      case exclamation: box.setIcon(QMessageBox::Warning); break;
      case information: box.setIcon(QMessageBox::Information); break;
      default: break;
    }
    struct button { QMessageBox::StandardButton b; msgboxresult r; };
    std::vector<button> buttons;
    switch (style & 7) {
      case okcancel: buttons = {{QMessageBox::Ok, resok}, {QMessageBox::Cancel, rescancel}}; break;
      case abortretryignore: buttons = {{QMessageBox::Abort, resabort}, {QMessageBox::Retry, resretry}, {QMessageBox::Ignore, resignore}}; break;
      case yesnocancel: buttons = {{QMessageBox::Yes, resyes}, {QMessageBox::No, resno}, {QMessageBox::Cancel, rescancel}}; break;
      case yesno: buttons = {{QMessageBox::Yes, resyes}, {QMessageBox::No, resno}}; break;
      case retrycancel: buttons = {{QMessageBox::Retry, resretry}, {QMessageBox::Cancel, rescancel}}; break;
      default: buttons = {{QMessageBox::Ok, resok}}; break;
    }
    QMessageBox::StandardButtons all;
    for (auto& b : buttons) all |= b.b;
    box.setStandardButtons(all);
    std::size_t def = static_cast<std::size_t>((style & 768) / 256);
    if (def < buttons.size()) box.setDefaultButton(buttons[def].b);
    // The keys typed after those that raised the box answer it, however fast they came; a box
    // that tells of a failure nobody asked for is answered only by keys typed while it shows.
    if (style & unasked) answeredafter(&box);
    box.exec();
    handbackkeys(over.data());
    auto clicked = box.standardButton(box.clickedButton());
    for (auto& b : buttons)
      if (b.b == clicked) return b.r;
    // Closed with Escape or the window button: the box's cancel answer.
    for (auto& b : buttons)
      if (b.r == rescancel || b.r == resno) return b.r;
    return buttons.front().r;
  }

  std::string inputbox(const std::string& prompt, const std::string& title, const std::string& defaulttext) override {
    return checkedinputbox(prompt, title, defaulttext, nullptr);
  }

  std::string checkedinputbox(const std::string& prompt, const std::string& title, const std::string& defaulttext,
                              const std::function<std::string(const std::string&)>& refusal) override {
    const QPointer<QWidget> over = boxowner();
    auto& box = *new checkedinputdialog(over, q(prompt), refusal);
    const retired keep{&box};
    const QString caption = q(title.empty() ? std::string("TrilkCAD") : title);
    box.setWindowTitle(caption);
    box.setLabelText(q(prompt));
    box.setInputMode(QInputDialog::TextInput);
    box.setTextEchoMode(QLineEdit::Normal);
    box.setTextValue(q(defaulttext));
    // The title shown whole: the box's layout (made by the size query) holds the box to its own
    // minimum, so a strut in it as wide as the title needs widens the box, its height still the
    // layout's.
    (void)box.sizeHint();
    if (QLayout* l = box.layout()) {
      const QMargins m = l->contentsMargins();
      l->addItem(new QSpacerItem(titlewidth(box, caption) - m.left() - m.right(), 0, QSizePolicy::Fixed,
                                 QSizePolicy::Minimum));
    }
    const bool ok = box.exec() == QDialog::Accepted;
    handbackkeys(over.data());
    cancelled_ = !ok;
    if (!ok) return "";
    return utf8tocp1252(box.textValue().toStdString());
  }

  bool inputboxcancelled() const override { return cancelled_; }

  void displaybox(const std::string& text, double seconds) override {
    // The timed display box: borderless, half the screen wide and a quarter high, centred,
    // a framed large text; it closes itself when the time is up.
    const QPointer<QWidget> over = boxowner();
    auto& box = *new QDialog(over, Qt::FramelessWindowHint | Qt::Tool);
    const retired keep{&box};
    box.setObjectName("frmZZDisplaybox");
    QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 1024, 768);
    box.setGeometry(screen.width() / 4, screen.height() * 3 / 8, screen.width() / 2, screen.height() / 4);
    box.setStyleSheet("QDialog { border: 4px solid black; background: white; }");
    auto* layout = new QVBoxLayout(&box);
    auto* label = new QLabel(q(text), &box);
    QFont f = label->font();
    f.setPointSize(40);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    QTimer::singleShot(static_cast<int>(seconds * 1000), &box, &QDialog::accept);
    // A box that goes by itself after a while: a key typed while it shows is for what has the
    // keyboard once it has gone, or the same keys would do different things at different speeds.
    takesnokeys(&box);
    box.exec();
    handbackkeys(over.data());
  }

  void hourglass(bool on) override {
    if (on) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      ++depth_;
    } else if (depth_ > 0) {
      QApplication::restoreOverrideCursor();
      --depth_;
    }
  }

  void waitboxopen(const std::string& text, const std::string& title) override {
    waitboxclose();
    // Modal, so nothing else is started while the call waits; a busy bar without a range.
    wait_ = std::make_unique<QProgressDialog>(q(text), QStringLiteral("Cancel"), 0, 0, QApplication::activeWindow());
    wait_->setWindowTitle(q(title.empty() ? std::string("TrilkCAD") : title));
    wait_->setWindowModality(Qt::ApplicationModal);
    wait_->setMinimumDuration(0);
    takesnokeys(wait_.get());
    wait_->show();
    QCoreApplication::processEvents();
  }

  bool waitboxcancelled() override {
    if (!wait_) return false;
    QCoreApplication::processEvents();
    return wait_->wasCanceled();
  }

  void waitboxclose() override { wait_.reset(); }

  // A label at the right end of the status bar of every main window that has one; a window
  // without a status bar is left as it is laid out.
  void statusline(const std::string& text) override {
    const QString shown = q(text);
    forstatusbars([&](QStatusBar* bar) {
      auto* label = bar->findChild<QLabel*>(QStringLiteral("statusline"));
      if (!label) {
        if (shown.isEmpty()) return;
        label = new QLabel(bar);
        label->setObjectName(QStringLiteral("statusline"));
        bar->addPermanentWidget(label);
      }
      label->setText(shown);
      label->setVisible(!shown.isEmpty());
    });
  }

  // The status bar's passing message, which leaves its standing label alone; the message it
  // covered (the last save's result) comes back when the wait is over. A screen without a status
  // bar (the jobs, releases and materials screens, which come over the main window and may hide
  // it) shows the note in a band across its bottom, so the window in front says what is waited
  // for.
  void waitnote(const std::string& text) override {
    const QString shown = q(text);
    static const char* covered = "trilk_coveredmessage";
    forstatusbars([&](QStatusBar* bar) {
      if (shown.isEmpty()) {
        const QVariant before = bar->property(covered);
        bar->setProperty(covered, QVariant());
        if (before.isValid() && !before.toString().isEmpty()) bar->showMessage(before.toString());
        else bar->clearMessage();
        return;
      }
      if (!bar->property(covered).isValid()) bar->setProperty(covered, bar->currentMessage());
      bar->showMessage(shown);
    });
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* screen = qobject_cast<QDialog*>(w);
      if (!screen || qobject_cast<QMessageBox*>(w) || qobject_cast<QInputDialog*>(w) ||
          qobject_cast<QProgressDialog*>(w) || screen->findChild<QStatusBar*>())
        continue;
      auto* band = screen->findChild<QLabel*>(QStringLiteral("waitnote"), Qt::FindDirectChildrenOnly);
      if (shown.isEmpty() || !screen->isVisible()) {
        delete band;
        continue;
      }
      if (!band) {
        band = new QLabel(screen);
        band->setObjectName(QStringLiteral("waitnote"));
        band->setAutoFillBackground(true);
        band->setStyleSheet(QStringLiteral("QLabel { background: #ffffe1; color: black; border-top: 1px solid gray; "
                                           "padding: 2px 6px; }"));
        band->setWordWrap(true);
      }
      band->setText(shown);
      const int height = band->heightForWidth(screen->width());
      band->setGeometry(0, screen->height() - height, screen->width(), height);
      band->show();
      band->raise();
    }
  }

  // Each main window's own status bar (a window without one is left as it is laid out).
  template <typename F>
  static void forstatusbars(F each) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* main = qobject_cast<QMainWindow*>(w);
      if (!main) continue;
      if (auto* bar = main->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly)) each(bar);
    }
  }


 private:
  int depth_ = 0;
  bool cancelled_ = false;
  std::unique_ptr<QProgressDialog> wait_;
};

}  // namespace

std::string defaultdrivesroot() {
  if (const char* env = std::getenv("TRILK_DRIVES"); env && *env) return env;
  QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (base.isEmpty()) base = QDir::homePath() + "/.local/share/TrilkCAD";
  return (base + "/drives").toStdString();
}

void setkeyboardhome(QWidget* home) { keyboardhomewindow() = home; }

std::shared_ptr<platform::dialogs> makeqtdialogs() { return std::make_shared<qtdialogs>(); }

void installqtplatform() {
  setui(makeqtdialogs());
  installtypeahead();
  // While the program is busy the user's input stays queued for after the work.
  setprocessevents([] {
    QApplication::processEvents(busy() ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
  });
  // A wait for the user is an event loop of its own for a moment, as a box's is: the keyboard
  // buffer hands the keys typed meanwhile to what has the keyboard.
  setwaitforuserpass([] {
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  });
  setsoundplayer([](sound) { QApplication::beep(); });
  setlauncher([](const std::string& program, const std::vector<std::string>& args, std::string* error) {
    QStringList list;
    for (const auto& a : args) list << QString::fromStdString(cp1252toutf8(a));
    bool ok = QProcess::startDetached(QString::fromStdString(cp1252toutf8(program)), list);
    if (!ok && error) *error = "could not start " + program;
    return ok;
  });
  std::string root = defaultdrivesroot();
  QDir().mkpath(QString::fromStdString(root + "/c"));
  setdrivesroot(root);
}

}  // namespace platform::qt
