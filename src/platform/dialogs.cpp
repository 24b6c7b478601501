/*
 * Implements the dialog layer's shared state and its fallbacks for running without a screen. Calls
 * to ui() go to the installed implementation on the program's thread and to silent default answers
 * on other threads. The save-lock count decides when kept notices come out: they wait in a list
 * until countsavelocks brings the count to zero. Lists that outlive one call sit in function-local
 * statics, so the reset hooks registered at static initialisation can reach them in whatever order
 * they run.
 */
#include "platform/dialogs.h"

#include <exception>
#include <utility>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/programthread.h"
#include "platform/state.h"

namespace platform {

// Splits the style into its button set (low three bits) and default button (256 and 512), then
// looks up the answer. Example: yesno + question + defaultbutton2 is 4 + 32 + 256 = 292, so
// buttons is 4, def is 1 and the answer is resno.
msgboxresult defaultanswer(int style) {
  int buttons = style & 7;
  int def = (style & 768) / 256;
  static const msgboxresult table[6][3] = {
      {resok, resok, resok},      {resok, rescancel, rescancel}, {resabort, resretry, resignore},
      {resyes, resno, rescancel}, {resyes, resno, resno},        {resretry, rescancel, rescancel}};
  // Button values 6 and 7 have no row and count as OK alone.
  if (buttons < 0 || buttons > 5) buttons = 0;
  // With both default bits set def is 3, past the last column, so the first button is taken.
  return table[buttons][def > 2 ? 0 : def];
}

std::string dialogs::checkedinputbox(const std::string& prompt, const std::string& title,
                                     const std::string& defaulttext,
                                     const std::function<std::string(const std::string&)>& refusal) {
  std::string offered = defaulttext;
  bool refused = false;
  for (;;) {
    const std::string answer = inputbox(prompt, title, offered);
    // Asked before the check, so an empty text that was really entered still goes to refusal.
    if (inputboxcancelled()) return "";
    const std::string why = refusal ? refusal(answer) : std::string();
    if (why.empty()) return answer;
    // The refused flag lets an unchanged default text be refused with a message once; only the
    // same text coming back after that ends the loop.
    if (refused && answer == offered) return "";
    msgbox(why, okonly + exclamation, title);
    offered = answer;
    refused = true;
  }
}

namespace {
// Batch use without a screen: every box takes its default button, every input box its
// default text, and the prompt is written to standard error so nothing is asked silently.
class defaultdialogs : public dialogs {
 public:
  msgboxresult msgbox(const std::string& prompt, int style, const std::string& title) override {
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), prompt.c_str());
    return defaultanswer(style);
  }
  std::string inputbox(const std::string& prompt, const std::string& title, const std::string& defaulttext) override {
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), prompt.c_str());
    return defaulttext;
  }
  void displaybox(const std::string&, double) override {}
  void hourglass(bool) override {}
};

std::shared_ptr<dialogs>& current() {
  static std::shared_ptr<dialogs> impl = std::make_shared<defaultdialogs>();
  return impl;
}

// What a thread other than the program's gets: no box, every question its default answer.
class refuseddialogs : public dialogs {
 public:
  msgboxresult msgbox(const std::string&, int style, const std::string&) override { return defaultanswer(style); }
  std::string inputbox(const std::string&, const std::string&, const std::string& defaulttext) override {
    return defaulttext;
  }
  void displaybox(const std::string&, double) override {}
  void hourglass(bool) override {}
};
}  // namespace

namespace {
int heldsavelocks = 0;
// The count follows the locks themselves and is never reset; the faults seen are.
const int boxesreset = registerstatereset([] { boxesunderlock().clear(); });
}  // namespace

int savelocksheld() { return heldsavelocks; }
namespace {
struct keptbox {
  std::string prompt;
  int style;
  std::string title;
};
std::vector<keptbox>& keptnotices() {
  static std::vector<keptbox> kept;
  return kept;
}
const int keptreset = registerstatereset([] { keptnotices().clear(); });
}  // namespace

void keepnotice(const std::string& prompt, int style, const std::string& title) {
  keptnotices().push_back({prompt, style, title});
}

void countsavelocks(int change) {
  // Held at zero, so a surplus release cannot cancel out a later lock.
  heldsavelocks = std::max(0, heldsavelocks + change);
  if (heldsavelocks > 0 || keptnotices().empty()) return;
  // The list is emptied before any box shows, so notices kept meanwhile go into a new list and do
  // not disturb this loop.
  const std::vector<keptbox> kept = std::exchange(keptnotices(), {});
  if (std::uncaught_exceptions() > 0) return;
  for (const keptbox& b : kept) (void)ui().msgbox(b.prompt, b.style, b.title);
}

namespace {
std::vector<std::string>& partsnotstored() {
  static std::vector<std::string> parts;
  return parts;
}
const int notstoredreset = registerstatereset([] { partsnotstored().clear(); });
}  // namespace

void notstored(const std::string& part) { partsnotstored().push_back(part); }
// Taking empties the list, so a second take with nothing added between gives none.
std::vector<std::string> takenotstored() { return std::exchange(partsnotstored(), {}); }

std::vector<std::string>& boxesunderlock() {
  static std::vector<std::string> boxes;
  return boxes;
}

void noteboxunderlock(const std::string& prompt, const std::string& title) {
  boxesunderlock().push_back(title + ": " + prompt);
  const char* v = std::getenv("TRILK_BOX_UNDER_LOCK");
  const std::string how = v ? v : "";
  // With the variable unset or holding another value, the box is only recorded.
  if (how != "abort" && how != "print") return;
  std::fprintf(stderr, "A box was asked for while a save lock is held: [%s] %s\n", title.c_str(), prompt.c_str());
  if (how == "abort") std::abort();
}

std::shared_ptr<dialogs> batchdialogs() { return std::make_shared<defaultdialogs>(); }

dialogs& ui() {
  if (!programthreadonly("a message box")) {
    static refuseddialogs refused;
    return refused;
  }
  // The reference lasts only while the implementation is owned: after setui, it dangles unless
  // someone keeps the returned pointer.
  return *current();
}

std::shared_ptr<dialogs> setui(std::shared_ptr<dialogs> impl) {
  auto previous = current();
  // Null installs a fresh batch implementation, so current() never holds null for ui() to
  // dereference.
  current() = impl ? std::move(impl) : std::make_shared<defaultdialogs>();
  return previous;
}

}  // namespace platform
