#pragma once
// Operating-system services: sounds, keeping the screen alive during waits, starting other
// programs. Other programs are always started with an argument list, never through a shell.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class sound { done, error, beep };
// Best effort; silent where no sound device is used.
void playsound(sound s);
// The Qt program installs a player; without one sounds are only recorded.
void setsoundplayer(std::function<void(sound)> player);

// Lets the window system handle waiting events (the Qt program installs the event pump; in
// tests and batch use it does nothing).
void processevents();
void setprocessevents(std::function<void()> pump);

// Sleeps for the seconds given while processing events.
void sleepprocessing(double seconds);

// One short pass of a wait for the user (a popup grid that runs until it is left): unlike the
// passes of work, the keys typed meanwhile are handed to what has the keyboard during it. The
// Qt program installs it; without it, a pass of events and a short sleep.
void waitforuserpass();
void setwaitforuserpass(std::function<void()> pass);

// Work the user waits for as one step (a release opening): while a scope of it stands, the
// pauses inside it let the window system repaint and run timers, but the user's keys and
// clicks wait in the queue and arrive, in order, once the work is done. Otherwise a key typed
// halfway would be handled against a list the rest of the work then replaces.
struct busyscope {
  busyscope();
  ~busyscope();
  busyscope(const busyscope&) = delete;
  busyscope& operator=(const busyscope&) = delete;
};
bool busy();

// A wait for something another copy of the program holds (its save lock of a file): while one
// stands, on the program's thread, the pointer shows busy, the status bars say what is waited
// for (recorded as "wait:" + text), and each pause repaints the screen and runs its timers
// while the user's keys and clicks wait in the queue, as in a busyscope. Off the program's
// thread, and without a screen, the pauses are plain sleeps and nothing is shown.
class waitingfor {
 public:
  explicit waitingfor(const std::string& text);
  ~waitingfor();
  waitingfor(const waitingfor&) = delete;
  waitingfor& operator=(const waitingfor&) = delete;
  void pause(double seconds);

 private:
  bool shown_ = false;
  std::optional<busyscope> busy_;
};

// Starts a program detached with its arguments. False when it could not be started.
bool launchprogram(const std::string& program, const std::vector<std::string>& args, std::string* error = nullptr);
void setlauncher(std::function<bool(const std::string&, const std::vector<std::string>&, std::string*)> launcher);

// Keyboard helpers. Keystrokes are not synthesized: a text reaches the focused widget as the
// literal characters it holds (no key notation). A picture of the active window (or of the
// screen) goes onto the clipboard. The lock keys are read where the toolkit tells them, else
// "off"; togglelockkey flips one where an installed toggler can. Without an installed implementation nothing happens.
void sendtext(const std::string& text);
void setsendtext(std::function<void(const std::string&)> sender);
void screenpicturetoclipboard(bool activewindow);
void setscreenpicturetaker(std::function<void(bool activewindow)> taker);
enum class lockkey { capslock, numlock, scrolllock };
bool lockkeyon(lockkey key);
void setlockkeyreader(std::function<bool(lockkey)> reader);
// Flips a lock key's state (recorded as "lockkey:capslock" and so on); the installed toggler
// does the flipping where the window system allows it.
void togglelockkey(lockkey key);
void setlockkeytoggler(std::function<void(lockkey)> toggler);

// The sounds, pictures, typed texts, lock keys and launches asked for, latest last, for the tests
// to read. Only the latest 1,024 are kept: past that the older half is dropped, so a long run
// of the program does not grow it.
std::vector<std::string>& recordedcalls();

}  // namespace platform
