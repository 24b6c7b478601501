#include "platform/qt/endsignals.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <utility>

namespace platform::qt {
namespace {

constexpr int taken[] = {SIGTERM, SIGHUP, SIGINT};

// The self-pipe: the handler only writes the signal's number into it (all it may safely do);
// the event loop reads it on the program's thread.
int pipefds[2] = {-1, -1};

std::function<void(int)>& endcall() {
  static std::function<void(int)> call;
  return call;
}

extern "C" void onendsignal(int signal) {
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  // A full pipe already holds a signal still to be handled: this one adds nothing.
  [[maybe_unused]] const ssize_t written = ::write(pipefds[1], &number, 1);
  errno = saved;
}

void readsignals() {
  unsigned char numbers[16];
  const ssize_t n = ::read(pipefds[0], numbers, sizeof numbers);
  for (ssize_t i = 0; i < n; ++i)
    if (endcall()) endcall()(numbers[i]);
}

}  // namespace

void endonsignals(std::function<void(int)> end) {
  endcall() = std::move(end);
  if (pipefds[0] >= 0) return;
  if (::pipe2(pipefds, O_CLOEXEC | O_NONBLOCK) != 0) {
    pipefds[0] = pipefds[1] = -1;
    return;
  }
  // Owned by the application: it lives as long as the event loop that reads it.
  auto* notifier = new QSocketNotifier(pipefds[0], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { readsignals(); });
  struct sigaction action {};
  action.sa_handler = onendsignal;
  sigemptyset(&action.sa_mask);
  // A slow call the signal cuts into goes on where the system can: the program's own file steps
  // see no EINTR they do not expect.
  action.sa_flags = SA_RESTART;
  for (const int signal : taken) ::sigaction(signal, &action, nullptr);
#ifndef QT_NO_SESSIONMANAGER
  // A logout: the desktop asks each program to keep its data and then ends it. No person is
  // there to answer a box, so the same end runs as for a signal.
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, [](QSessionManager&) {
    if (endcall()) endcall()(0);
  });
#endif
}

}  // namespace platform::qt
