#pragma once
// Message boxes, input boxes, the timed display box and the hourglass. The program talks to
// whichever implementation is installed: the Qt one in the program, a scripted one in tests.
// Texts are Windows-1252 bytes; line breaks are CR LF as the program writes them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Buttons, icons and default button combine by addition, as the program's message boxes
// always have: msgbox("Save?", yesno + question + defaultbutton2, "Title").
enum msgboxstyle : int {
  okonly = 0, okcancel = 1, abortretryignore = 2, yesnocancel = 3, yesno = 4, retrycancel = 5,
  critical = 16, question = 32, exclamation = 48, information = 64,
  defaultbutton1 = 0, defaultbutton2 = 256, defaultbutton3 = 512,
  // A box nobody asked for, that tells of a failure or a refusal (a save not written, a lock
  // another workstation holds, a file that cannot be read): only a key pressed while it shows
  // answers it. The keys typed before it came were meant for the screen and go there once it is
  // answered, in order.
  unasked = 4096,
};
enum msgboxresult : int {
  resok = 1, rescancel = 2, resabort = 3, resretry = 4, resignore = 5, resyes = 6, resno = 7
};

// The answer a box gives when it is closed on its default button.
msgboxresult defaultanswer(int style);

class dialogs {
 public:
  virtual ~dialogs() = default;
  virtual msgboxresult msgbox(const std::string& prompt, int style, const std::string& title) = 0;
  // Cancel gives the empty text.
  virtual std::string inputbox(const std::string& prompt, const std::string& title, const std::string& defaulttext) = 0;
  // Whether the last input box was closed with Cancel or Escape rather than answered (with
  // any text, the empty one included), for the questions that tell the two apart.
  virtual bool inputboxcancelled() const { return false; }
  // An input box whose answer `refusal` checks: its text, empty, takes the answer; otherwise
  // the answer is refused and the box says why and asks again with it, and the keys typed
  // ahead after the refused answer (meant for what was to come after the box) are dropped, not
  // taken as its next answer. Cancel gives the empty text. Here: the refusal in a message box
  // and the box again, until an answer passes; a box that gives back the refused answer it was
  // offered (nobody at the screen) is not asked again and the empty text is given.
  virtual std::string checkedinputbox(const std::string& prompt, const std::string& title,
                                      const std::string& defaulttext,
                                      const std::function<std::string(const std::string&)>& refusal);
  // The timed display box: shows the text for the seconds given, then closes by itself.
  virtual void displaybox(const std::string& text, double seconds) = 0;
  // The hourglass pointer while long work runs.
  virtual void hourglass(bool on) = 0;
  // The wait box: a box with a Cancel button while a call to an outside service has been
  // waiting for a while. waitboxopen shows it; waitboxcancelled keeps it painted and answers
  // true once the user pressed Cancel; waitboxclose takes it away. Without a screen there is
  // no box and nobody to cancel, so a batch run just waits.
  virtual void waitboxopen(const std::string& text, const std::string& title) { (void)text, (void)title; }
  virtual bool waitboxcancelled() { return false; }
  virtual void waitboxclose() {}
  // A standing note on the status lines of the program's windows (a link that is down, say);
  // the empty text takes it away. It stays until replaced, whatever the screens show beside it.
  virtual void statusline(const std::string& text) { (void)text; }
  // A passing note while the program waits for something another copy holds (whose save it
  // waits for), beside the busy pointer; the empty text takes it away. The standing note of
  // statusline stays as it is.
  virtual void waitnote(const std::string& text) { (void)text; }
  // Whether an OK box asked for now is kept to be shown later (once the save locks are given
  // back) rather than shown at once.
  virtual bool keepsnotices() const { return false; }
};

// The save locks this copy holds at the moment (the lock core counts them in and out). No box
// may wait for a person while one is held, since every other workstation's save of that file
// waits on the answer: each box asked for meanwhile is still shown, and is kept as a fault in
// boxesunderlock ("title: prompt", oldest first) for the tests to read and clear. With the
// environment's TRILK_BOX_UNDER_LOCK set to "print" each such box is also written to standard
// error, and with "abort" it ends the program at once, so a whole test run names them.
int savelocksheld();
void countsavelocks(int change);
std::vector<std::string>& boxesunderlock();
void noteboxunderlock(const std::string& prompt, const std::string& title);
// A box that only tells (OK alone) asked for while a save lock is held is kept, answered OK at
// once, and shown in order as soon as this copy holds no save lock any more; a step left by an
// exception drops what it kept.
void keepnotice(const std::string& prompt, int style, const std::string& title);

// The parts of a save that were not stored beside its own file (a release's weights, the job's),
// each told as it is refused ("its release weights were NOT stored: ..."), for the screen that
// saved to name on its status line with the save's result: the screen takes them before its
// save and after it.
void notstored(const std::string& part);
std::vector<std::string> takenotstored();

// The installed implementation; a headless one that answers every box with its default when
// nothing else was installed (batch use).
dialogs& ui();
// The batch implementation: every box takes its default and its text goes to standard error.
std::shared_ptr<dialogs> batchdialogs();
// Installs an implementation and returns the previous one (tests restore it).
std::shared_ptr<dialogs> setui(std::shared_ptr<dialogs> impl);

// Short forms.
inline msgboxresult msgbox(const std::string& prompt, int style = okonly, const std::string& title = "") {
  if (savelocksheld() > 0) {
    if ((style & 15) == okonly) {
      if (ui().keepsnotices()) return ui().msgbox(prompt, style, title);
      keepnotice(prompt, style, title);
      return resok;
    }
    noteboxunderlock(prompt, title);
  }
  return ui().msgbox(prompt, style, title);
}
inline std::string inputbox(const std::string& prompt, const std::string& title = "", const std::string& defaulttext = "") {
  if (savelocksheld() > 0) noteboxunderlock(prompt, title);
  return ui().inputbox(prompt, title, defaulttext);
}
inline bool inputboxcancelled() { return ui().inputboxcancelled(); }
inline std::string checkedinputbox(const std::string& prompt, const std::string& title, const std::string& defaulttext,
                                   const std::function<std::string(const std::string&)>& refusal) {
  if (savelocksheld() > 0) noteboxunderlock(prompt, title);
  return ui().checkedinputbox(prompt, title, defaulttext, refusal);
}

}  // namespace platform
