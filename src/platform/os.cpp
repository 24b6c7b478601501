/*
 * Connects the program to the desktop through installable hooks, and to the system for starting
 * programs. Hooks live in function-local statics, so they can be installed at any time, and an
 * empty one is skipped or replaced by a plain fallback. Requests such as sounds, typed text and
 * launches are recorded before their hook runs, so the record shows them even with nothing
 * installed. Waits are built from short sleeps with event passes between them, and a nesting
 * counter tells others when work is under way.
 */
#include "platform/os.h"

#include "platform/dialogs.h"
#include "platform/programthread.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <thread>
#include <utility>

extern char** environ;

namespace platform {

namespace {
std::function<void()>& pump() {
  static std::function<void()> p;
  return p;
}
std::function<bool(const std::string&, const std::vector<std::string>&, std::string*)>& launcherref() {
  static std::function<bool(const std::string&, const std::vector<std::string>&, std::string*)> l;
  return l;
}
std::function<void(sound)>& soundref() {
  static std::function<void(sound)> s;
  return s;
}
std::function<void(const std::string&)>& senderref() {
  static std::function<void(const std::string&)> f;
  return f;
}
std::function<void(bool)>& pictureref() {
  static std::function<void(bool)> f;
  return f;
}
// The latest calls are kept for the tests to read; a long run keeps no more than these.
constexpr std::size_t recordedkept = 1024;
// At 1,024 entries the oldest 512 are erased before the new one is added, leaving 513. Dropping
// half at once avoids shifting the whole vector on every later call.
void record(std::string call) {
  std::vector<std::string>& calls = recordedcalls();
  if (calls.size() >= recordedkept)
    calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(recordedkept / 2));
  calls.push_back(std::move(call));
}
std::function<bool(lockkey)>& lockref() {
  static std::function<bool(lockkey)> f;
  return f;
}
std::function<void(lockkey)>& togglerref() {
  static std::function<void(lockkey)> f;
  return f;
}
}  // namespace

void sendtext(const std::string& text) {
  // A refused call returns before recording, so it leaves no entry.
  if (!programthreadonly("typing into a window")) return;
  record("sendtext:" + text);
  if (senderref()) senderref()(text);
}
void setsendtext(std::function<void(const std::string&)> sender) { senderref() = std::move(sender); }

void screenpicturetoclipboard(bool activewindow) {
  if (!programthreadonly("a picture of the screen")) return;
  record(activewindow ? "picture:window" : "picture:screen");
  if (pictureref()) pictureref()(activewindow);
}
void setscreenpicturetaker(std::function<void(bool)> taker) { pictureref() = std::move(taker); }

bool lockkeyon(lockkey key) { return lockref() ? lockref()(key) : false; }
void setlockkeyreader(std::function<bool(lockkey)> reader) { lockref() = std::move(reader); }
void togglelockkey(lockkey key) {
  if (!programthreadonly("a lock key")) return;
  record(key == lockkey::capslock   ? "lockkey:capslock"
                            : key == lockkey::numlock ? "lockkey:numlock"
                                                      : "lockkey:scrolllock");
  if (togglerref()) togglerref()(key);
}
void setlockkeytoggler(std::function<void(lockkey)> toggler) { togglerref() = std::move(toggler); }

std::vector<std::string>& recordedcalls() {
  static std::vector<std::string> calls;
  return calls;
}

void playsound(sound s) {
  if (!programthreadonly("a sound")) return;
  record(s == sound::done ? "sound:done" : s == sound::error ? "sound:error" : "sound:beep");
  if (soundref()) soundref()(s);
}

void setsoundplayer(std::function<void(sound)> player) { soundref() = std::move(player); }

namespace {
std::function<void()>& userpass() {
  static std::function<void()> p;
  return p;
}
}  // namespace

void waitforuserpass() {
  // The hook is tested first, so the thread check is made only when there is something to run.
  // Without a hook, or when the check refuses, the fallback's short sleep keeps a caller's loop
  // from spinning.
  if (userpass() && programthreadonly("the window system's events")) {
    userpass()();
    return;
  }
  processevents();
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
}
void setwaitforuserpass(std::function<void()> pass) { userpass() = std::move(pass); }

void processevents() {
  if (pump() && programthreadonly("the window system's events")) pump()();
}

void setprocessevents(std::function<void()> p) { pump() = std::move(p); }

namespace {
// Counts the standing scopes, so leaving an inner one does not end the outer one's busy state.
int& busydepth() {
  static int depth = 0;
  return depth;
}
}  // namespace

busyscope::busyscope() { ++busydepth(); }
busyscope::~busyscope() { --busydepth(); }
bool busy() { return busydepth() > 0; }

waitingfor::waitingfor(const std::string& text) {
  // Off the program's thread shown_ stays false, which makes the destructor do nothing and pause a
  // plain sleep.
  if (!onprogramthread()) return;
  shown_ = true;
  // Started before the first event pass below, so busy() is already true when that pass runs. The
  // optional allows the scope to begin here rather than with the object.
  busy_.emplace();
  record("wait:" + text);
  ui().hourglass(true);
  ui().waitnote(text);
  processevents();
}

// Undoes the note and the pointer; busy_ is destroyed after this body, so busy() stays true
// throughout it.
waitingfor::~waitingfor() {
  if (!shown_) return;
  ui().waitnote("");
  ui().hourglass(false);
}

void waitingfor::pause(double seconds) {
  // Chosen by what the constructor found, so an object should be paused on the thread that made
  // it.
  if (shown_) sleepprocessing(seconds);
  else std::this_thread::sleep_for(std::chrono::duration<double>(seconds < 0 ? 0 : seconds));
}

void sleepprocessing(double seconds) {
  using clock = std::chrono::steady_clock;
  // The end is fixed at the start, so time spent handling events counts towards the wait. Negative
  // seconds become zero.
  const auto end = clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds < 0 ? 0 : seconds));
  // Plain sleeps of at most 10 ms, the screen painted between them.
  for (;;) {
    // Comes before the time check, so even a zero wait handles events once.
    processevents();
    const auto now = clock::now();
    if (now >= end) break;
    // The last sleep is cut to what remains: 25 ms, with negligible event work, is slept as about
    // 10, 10 and 5. A slow event pass can still overrun the end.
    std::this_thread::sleep_for(std::min<clock::duration>(end - now, std::chrono::milliseconds(10)));
  }
}

bool launchprogram(const std::string& program, const std::vector<std::string>& args, std::string* error) {
  std::string call = "launch:" + program;
  for (const auto& a : args) call += " [" + a + "]";
  record(call);
  // An installed launcher replaces the real start entirely, and its result is returned as it is.
  if (launcherref()) return launcherref()(program, args, error);
  // No shell: the program and its arguments go to the new process as they are.
  std::vector<char*> argv;
  // By convention the first argument is the program's own name, and a null pointer ends the list.
  // The pointers borrow the callers' strings, which must stay unchanged until the spawn returns;
  // the casts only satisfy the call's signature.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // Looks a bare name up in PATH and passes on this process's environment. The error number is the
  // return value, not errno. Success means that a process was started, not that the program did
  // its work.
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    if (error) *error = std::strerror(rc);
    return false;
  }
  return true;
}

void setlauncher(std::function<bool(const std::string&, const std::vector<std::string>&, std::string*)> launcher) {
  launcherref() = std::move(launcher);
}

}  // namespace platform
