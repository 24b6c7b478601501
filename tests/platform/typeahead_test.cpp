// The keyboard buffer: every key is typed into the program's own event queue at once, as a
// keyboard fills it while the program works, addressed to the window the window system had
// focused when it was typed. Whatever the keys raise on the way (a box, a second box, a box
// that takes no keys) must end as it would had each key been typed once the program was done
// with the one before.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/os.h"
#include "platform/paths.h"
#include "platform/qt/qtplatform.h"
#include "platform/qt/typeahead.h"
#include "support/qtapp.h"
#include "support/qtwait.h"

namespace {

// Posts the keys of `text` to `to` as the window system would, press and release; a capital
// is typed with Shift. \n is Enter, \x1b Escape.
void typeinto(QWindow* to, const std::string& text) {
  for (char c : text) {
    const bool capital = c >= 'A' && c <= 'Z';
    const int key = c == '\n' ? Qt::Key_Return : c == '\x1b' ? Qt::Key_Escape : QChar(c).toUpper().unicode();
    const QString t = c == '\n' ? QStringLiteral("\r") : QString(QChar(c));
    const Qt::KeyboardModifiers mods = capital ? Qt::ShiftModifier : Qt::NoModifier;
    if (capital) QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier));
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, mods, t));
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, key, mods, t));
    if (capital) QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier));
  }
}

// A screen with a text field; the key '!' typed there runs `onbang` (a handler that works a
// while, passing events, and raises its boxes), as a key of the program does.
class typeahead : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::qt::installtypeahead();
    auto* layout = new QVBoxLayout(&screen);
    edit = new QLineEdit(&screen);
    layout->addWidget(edit);
    edit->installEventFilter(&bang);
    screen.show();
    screen.activateWindow();
    edit->setFocus();
    ASSERT_TRUE(testsupport::waitforexposed(&screen));
    ASSERT_TRUE(testsupport::waitfor([&] { return QGuiApplication::focusWindow() == screen.windowHandle(); }));
  }
  // Types everything at once and waits until the program has taken every key.
  void typeall(const std::string& text) {
    typeinto(screen.windowHandle(), text);
    ASSERT_TRUE(testsupport::waitfor([&] { return !platform::qt::keystypedahead() && !QApplication::activeModalWidget(); },
                                     20000))
        << "the keys never all went in; a box still up: " << (QApplication::activeModalWidget() != nullptr);
    testsupport::waitfor([] { return false; }, 30);
  }
  // Some work of a handler: passes of events, as the program's waits make.
  static void work() {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  }
  struct bangfilter : QObject {
    std::function<void()> run;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->text() != "!" || !run) return false;
      run();
      return true;
    }
  };

  bool app = (testsupport::qtapp(), true);
  QWidget screen;
  QLineEdit* edit = nullptr;
  bangfilter bang;
};

int ask(QWidget* over, const QString& title, QMessageBox::StandardButtons buttons, QMessageBox::StandardButton def) {
  QMessageBox box(QMessageBox::Question, title, title, buttons, over);
  box.setDefaultButton(def);
  return box.exec();
}

// The keys typed after the one that raises a box answer it, as they would typed at the box: its
// letter or Enter, a key that is none of its answers doing nothing there; a second box raised
// after the first takes the keys after the first's answer; the rest go to the screen, in order.
TEST_F(typeahead, theKeysAfterTheOneThatRaisesABoxAnswerItAndTheRestGoToTheScreen) {
  struct road {
    const char* what;
    std::string typed;
    std::string screen;   // the screen's text field at the end
    std::string answers;  // the boxes' answers in order: Y, N, O (Ok), C (Cancel), or the text
  };
  std::string answers;
  bang.run = [&] {
    work();
    const int first = ask(&screen, "First", QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    answers += first == QMessageBox::Yes ? "Y" : first == QMessageBox::No ? "N" : "?";
    work();
    QInputDialog input(&screen);
    input.setInputMode(QInputDialog::TextInput);
    answers += input.exec() == QDialog::Accepted ? input.textValue().toStdString() : "C";
  };
  const road roads[] = {
      {"letters answer, the field takes its text", "ab!yWalls 2\ncd", "abcd", "YWalls 2"},
      {"Enter takes the default, a digit is nothing at a yes/no box", "!5\n\x1bxY", "xY", "NC"},
      {"the input box's Escape, then the screen", "!n12\x1b" "34", "34", "NC"},
  };
  for (const road& r : roads) {
    SCOPED_TRACE(r.what);
    edit->clear();
    answers.clear();
    typeall(r.typed);
    EXPECT_EQ(answers, r.answers);
    EXPECT_EQ(edit->text().toStdString(), r.screen);
  }
}

// A handler's own passes of events are not the program waiting for the user: the keys typed
// meanwhile wait for the handler to finish, and a box that takes no keys (one that goes by
// itself) lets them wait until it has gone.
TEST_F(typeahead, keysWaitForTheHandlerAndForABoxThatTakesNoKeys) {
  std::string seenduring;
  bang.run = [&] {
    work();
    seenduring = edit->text().toStdString();
    QDialog shown(&screen);
    platform::qt::takesnokeys(&shown);
    QTimer::singleShot(50, &shown, &QDialog::accept);
    QPointer<QDialog> alive(&shown);
    shown.exec();
    seenduring += "|" + edit->text().toStdString();
  };
  edit->clear();
  typeall("a!bc\x1b" "d");
  EXPECT_EQ(seenduring, "a|a") << "a key went in while the handler worked or the box that takes none was up";
  EXPECT_EQ(edit->text().toStdString(), "abcd");
}

// The window system sends a key to a box that the key before it has just closed (its focus has
// not moved yet): the key goes to what has the keyboard then, the screen, neither lost nor taken
// by the box.
TEST_F(typeahead, aKeySentToABoxThatHasClosedGoesToTheScreen) {
  QPointer<QWindow> boxwindow;
  int result = -1;
  bang.run = [&] {
    QMessageBox box(QMessageBox::Question, "Box", "Box", QMessageBox::Yes | QMessageBox::No, &screen);
    box.setDefaultButton(QMessageBox::No);
    box.winId();
    boxwindow = box.windowHandle();
    // The keys the user typed once the box was on screen, sent where the window system sends
    // them: to the box, the second one after the first has closed it.
    QTimer::singleShot(0, &box, [&] {
      typeinto(boxwindow, "\n");
      QObject::connect(&box, &QDialog::finished, [&] { typeinto(boxwindow, "zq"); });
    });
    result = box.exec();
    work();  // the handler goes on a little: the window system's events come in meanwhile
  };
  edit->clear();
  typeall("a!");
  ASSERT_TRUE(testsupport::waitfor([&] { return edit->text().size() >= 3; }, 5000)) << edit->text().toStdString();
  EXPECT_EQ(result, QMessageBox::No) << "the box's answer";
  EXPECT_EQ(edit->text().toStdString(), "azq") << "the keys sent to the box after it closed";
}

// A window shown beside the screen without the keyboard (the drawing beside the list) that the
// window system focuses all the same: the keys go on to the screen, until the user clicks in it
// or the program brings it forward.
TEST_F(typeahead, aWindowShownBesideTakesNoKeysUntilClickedOrBroughtForward) {
  QWidget beside;
  auto* besideedit = new QLineEdit(&beside);
  (new QVBoxLayout(&beside))->addWidget(besideedit);
  beside.setAttribute(Qt::WA_ShowWithoutActivating);
  beside.show();
  platform::qt::showsbeside(beside.windowHandle());
  ASSERT_TRUE(testsupport::waitforexposed(&beside));
  auto focusbeside = [&] {
    beside.activateWindow();
    besideedit->setFocus();
    ASSERT_TRUE(testsupport::waitfor([&] { return QGuiApplication::focusWindow() == beside.windowHandle(); }));
  };
  auto typeatbeside = [&](const std::string& text) {
    typeinto(beside.windowHandle(), text);
    ASSERT_TRUE(testsupport::waitfor([] { return !platform::qt::keystypedahead(); }, 20000));
    testsupport::waitfor([] { return false; }, 30);
  };
  edit->clear();
  focusbeside();
  typeatbeside("10");
  EXPECT_EQ(edit->text().toStdString(), "10") << "the keys sent to the window beside";
  EXPECT_EQ(besideedit->text().toStdString(), "");

  // The user's click in it.
  const QPointF at(besideedit->mapTo(&beside, QPoint(2, 2)));
  QMouseEvent press(QEvent::MouseButtonPress, at, beside.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(beside.windowHandle(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, beside.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(beside.windowHandle(), &release);
  focusbeside();
  typeatbeside("ab");
  EXPECT_EQ(besideedit->text().toStdString(), "ab") << "the keys after the click";

  // Hidden, shown beside again as the screen types on, focused by the window system, then
  // brought forward by the program.
  beside.hide();
  screen.activateWindow();
  ASSERT_TRUE(testsupport::waitfor([&] { return QGuiApplication::focusWindow() == screen.windowHandle(); }));
  beside.show();
  platform::qt::showsbeside(beside.windowHandle());
  focusbeside();
  typeatbeside("c");
  platform::qt::bringsforward(beside.windowHandle());
  typeatbeside("d");
  EXPECT_EQ(edit->text().toStdString(), "10c");
  EXPECT_EQ(besideedit->text().toStdString(), "abd");
}

// A box that tells of a failure nobody asked for (a save refused while the user typed on) is
// answered only by a key pressed once it could be read, after its first second on the screen:
// the keys typed before it came and in that second, an Enter among them, go to the screen once
// it is answered, in order, ahead of the keys typed after its answer.
TEST_F(typeahead, aBoxOfFailureIsAnsweredOnlyByAKeyTypedOnceItCouldBeRead) {
  struct road {
    const char* what;
    std::string during;  // typed while the handler works, before the box comes
    std::string unread;  // typed as soon as the box is on the screen, in its first second
    std::string atbox;   // typed once the box has been on the screen for more than a second
    std::string screen;  // the screen's field at the end
    bool handed = true;  // the keys reached the program before the box came (else still queued)
  };
  const road roads[] = {
      {"an Enter typed before the box is not its answer", "ab\ncd", "", "\n", "abcd"},
      {"digits typed before it wait for it; the keys after its answer follow them", "55", "", "\nxy", "55xy"},
      {"keys typed before it, still in the window system's queue as it comes", "ab\ncd", "", "\n", "abcd", false},
      {"an Enter a moment after it came is not its answer either", "ab", "\n", "\n", "ab"},
      {"keys of its first second go on after it, ahead of those after its answer", "ab", "c\nd", "\nxy", "abcdxy"},
      {"keys typed before it still queued as it comes, and keys of its first second", "5", "\n6\n", "\n7", "567", false},
  };
  const auto boxes = platform::qt::makeqtdialogs();
  for (const road& r : roads) {
    SCOPED_TRACE(r.what);
    bool typedlate = false, answeredlate = false;
    bang.run = [&] {
      typeinto(screen.windowHandle(), r.during);
      if (r.handed) work();
      (void)boxes->msgbox("The bar list was NOT saved.", platform::okonly + platform::critical + platform::unasked, "Save ");
      answeredlate = typedlate;
    };
    // The box drawn on the screen: the keys of its first second at once, its answer well after
    // that second (counted from here, so however late this look comes the answer is late).
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible() || !box->windowHandle() || !box->windowHandle()->isExposed()) return;
      watch.stop();
      typeinto(box->windowHandle(), r.unread);
      QTimer::singleShot(1300, box, [&, box = QPointer<QMessageBox>(box)] {
        typedlate = true;
        if (box) typeinto(box->windowHandle(), r.atbox);
      });
    });
    watch.start(5);
    edit->clear();
    typeall("!");
    watch.stop();
    EXPECT_TRUE(answeredlate) << "the box was closed by a key typed before it could be read";
    EXPECT_EQ(edit->text().toStdString(), r.screen);
  }
}

// A box that refuses its answer says why and stays up with the answer selected to be typed
// over; the keys typed after the refused answer (meant for what was to come after the box) are
// dropped, neither taken as its next answer nor left for the screen; the answer typed once the
// refusal shows is taken.
TEST_F(typeahead, aRefusedAnswerKeepsItsBoxSaysWhyAndTheKeysAfterItAreNotItsAnswer) {
  const std::string root = platform::drivesroot();
  const auto previous = platform::setui(nullptr);
  platform::qt::installqtplatform();
  platform::setdrivesroot(root);
  std::string answer = "none";
  bang.run = [&] {
    answer = platform::checkedinputbox("Enter the Rotation Angle", "Rotation", "0", [](const std::string& a) {
      return std::abs(std::atof(a.c_str())) <= 359.99 ? std::string() : a + " is no rotation.";
    });
  };
  std::string shown, selected;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (!box || platform::qt::keystypedahead() || !box->findChild<QLabel*>()) return;
    const QString label = box->findChild<QLabel*>()->text();
    if (!label.contains("is no rotation")) return;
    watch.stop();
    shown = label.toStdString();
    if (auto* field = box->findChild<QLineEdit*>()) selected = field->selectedText().toStdString();
    typeinto(box->windowHandle(), "45\n");
  });
  watch.start(10);
  typeall("!1000,1000\n40-00\nzz");
  watch.stop();
  EXPECT_EQ(answer, "45");
  EXPECT_NE(shown.find("1000,1000 is no rotation."), std::string::npos) << shown;
  EXPECT_EQ(selected, "1000,1000") << "the refused answer is there to be typed over";
  EXPECT_EQ(edit->text().toStdString(), "") << "keys typed after the refused answer reached the screen";
  platform::setui(previous);
  platform::setprocessevents(nullptr);
  platform::setwaitforuserpass(nullptr);
  platform::setsoundplayer(nullptr);
  platform::setlauncher(nullptr);
}

}  // namespace
