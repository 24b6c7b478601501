#pragma once
// The ends that come from outside the program: SIGTERM (a shutdown), SIGHUP (the terminal or
// the session gone), SIGINT (Ctrl+C at the terminal that started it) and the session manager's
// commit request at a logout. Each becomes a call on the program's own thread from its event
// loop (a box's loop or a wait's pause as well), so the program ends through its own close,
// never inside a signal handler. A signal that comes before the loop runs waits for it.
#include <functional>

namespace platform::qt {

// end gets the signal's number, or 0 for the session manager's request. It is called again for
// each later signal, also while an earlier call is still running (from a pause inside it): the
// second call is the user's "now". Installed once, after the application object exists; a later
// call only replaces end.
void endonsignals(std::function<void(int signal)> end);

}  // namespace platform::qt
