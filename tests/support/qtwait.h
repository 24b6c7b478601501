#pragma once
// Waiting for a screen's state on a real display. There a window is put on screen, made active
// and given the keyboard by the window system a little later than asked, so a test waits for
// the state it checks (with a generous limit) rather than for a number of event passes.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>

namespace testsupport {

// Passes events until `done` holds, `ms` at most; says whether it came. It waits for events as
// the program's own event loop does, so the keyboard buffer sees the program idle here and hands
// out typed keys, as it does when the program waits for the user.
inline bool waitfor(const std::function<bool()>& done, int ms = 5000) {
  QDeadlineTimer deadline(ms);
  QTimer wake;  // a wait for events ends at the latest at the next of these
  wake.start(5);
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (done()) return true;
    if (deadline.hasExpired()) return false;
  }
}

// The window of `w` on screen, and everything the window system had to say by then delivered
// (an activation it was asked for before the window showed included).
inline bool waitforexposed(QWidget* w, int ms = 5000) {
  const bool up = waitfor([w] { return w->windowHandle() && w->windowHandle()->isExposed(); }, ms);
  QGuiApplication::sync();
  QCoreApplication::processEvents();
  return up;
}

}  // namespace testsupport
