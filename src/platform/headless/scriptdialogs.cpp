/*
 * Plays the user's part in dialogs from a queue of expected boxes. The expect calls append steps
 * and return the object so that they can be chained; each message, input or wait box then tests
 * the front step for its kind and a piece of its text. A match removes the step and gives its
 * answer. Otherwise a permitted box gets a default outcome and the step stays queued, while one
 * not permitted throws. These outcomes go into one transcript, which also forms the exception's
 * text.
 */
#include "platform/headless/scriptdialogs.h"

namespace platform::headless {

namespace {
const char* answername(msgboxresult r) {
  switch (r) {
    case resok: return "OK";
    case rescancel: return "Cancel";
    case resabort: return "Abort";
    case resretry: return "Retry";
    case resignore: return "Ignore";
    case resyes: return "Yes";
    case resno: return "No";
  }
  return "?";
}
}  // namespace

scriptdialogs& scriptdialogs::expectmsgbox(const std::string& promptpart, msgboxresult answer) {
  script_.push_back({false, promptpart, answer, {}});
  return *this;
}

scriptdialogs& scriptdialogs::expectinput(const std::string& promptpart, const std::string& answer) {
  script_.push_back({true, promptpart, resok, answer});
  return *this;
}

scriptdialogs& scriptdialogs::expectinputcancel(const std::string& promptpart) {
  step s{true, promptpart, rescancel, {}};
  // inputbox reads this flag, not the answer above, to tell Cancel from an empty text that was
  // entered.
  s.cancel = true;
  script_.push_back(s);
  return *this;
}

scriptdialogs& scriptdialogs::expectwaitbox(const std::string& textpart, bool cancel) {
  // The last value marks a wait box. Its cancellation travels in the answer, which waitboxopen
  // compares with rescancel; the step's own cancel flag stays false.
  script_.push_back({false, textpart, cancel ? rescancel : resok, {}, true});
  return *this;
}

scriptdialogs& scriptdialogs::allowunscripted(bool on) {
  unscripted_ = on;
  return *this;
}

scriptdialogs& scriptdialogs::allowunscriptedwaits(bool on) {
  unscriptedwaits_ = on;
  return *this;
}

msgboxresult scriptdialogs::msgbox(const std::string& prompt, int style, const std::string& title) {
  std::string entry = "msgbox[" + title + "]: " + prompt;
  // Only the front step is tried, so order counts: with "Save" and then "Delete" expected, a
  // "Delete file?" box does not match, and both steps stay queued.
  if (!script_.empty() && !script_.front().input && !script_.front().wait && prompt.find(script_.front().promptpart) != std::string::npos) {
    msgboxresult a = script_.front().answer;
    script_.pop_front();
    transcript_.push_back(entry + " -> " + answername(a));
    return a;
  }
  if (unscripted_) {
    msgboxresult a = defaultanswer(style);
    transcript_.push_back(entry + " -> " + answername(a) + " (unscripted)");
    return a;
  }
  // Logged before the throw so that the exception's text includes the offending box.
  transcript_.push_back(entry + " -> UNEXPECTED");
  throw unexpecteddialog("unexpected message box:\n" + transcripttext());
}

std::string scriptdialogs::inputbox(const std::string& prompt, const std::string& title, const std::string& defaulttext) {
  std::string entry = "inputbox[" + title + "]: " + prompt;
  if (!script_.empty() && script_.front().input && prompt.find(script_.front().promptpart) != std::string::npos) {
    std::string a = script_.front().text;
    inputcancelled_ = script_.front().cancel;
    script_.pop_front();
    transcript_.push_back(entry + (inputcancelled_ ? std::string(" -> Cancel") : " -> \"" + a + "\""));
    return a;
  }
  // Clears a Cancel left by an earlier box, which inputboxcancelled would otherwise still report.
  inputcancelled_ = false;
  if (unscripted_) {
    transcript_.push_back(entry + " -> \"" + defaulttext + "\" (unscripted)");
    return defaulttext;
  }
  transcript_.push_back(entry + " -> UNEXPECTED");
  throw unexpecteddialog("unexpected input box:\n" + transcripttext());
}

// Logged without consulting the script, so it neither uses up a step nor throws; the seconds are
// ignored.
void scriptdialogs::displaybox(const std::string& text, double seconds) {
  transcript_.push_back("displaybox: " + text);
}

// A depth, not a flag: nested calls must balance to bring it back to zero.
void scriptdialogs::hourglass(bool on) { hourglass_ += on ? 1 : -1; }

void scriptdialogs::waitboxopen(const std::string& text, const std::string& title) {
  std::string entry = "waitbox[" + title + "]: " + text;
  // Set before matching, so the box counts as open even when this call throws, until waitboxclose.
  waitopen_ = true;
  if (!script_.empty() && script_.front().wait && text.find(script_.front().promptpart) != std::string::npos) {
    waitcancel_ = script_.front().answer == rescancel;
    script_.pop_front();
    transcript_.push_back(entry + (waitcancel_ ? " -> Cancel" : " -> waited"));
    return;
  }
  waitcancel_ = false;
  if (unscripted_ || unscriptedwaits_) {
    transcript_.push_back(entry + " -> waited (unscripted)");
    return;
  }
  transcript_.push_back(entry + " -> UNEXPECTED");
  throw unexpecteddialog("unexpected wait box:\n" + transcripttext());
}

bool scriptdialogs::waitboxcancelled() { return waitopen_ && waitcancel_; }

void scriptdialogs::waitboxclose() {
  waitopen_ = false;
  waitcancel_ = false;
}

std::string scriptdialogs::transcripttext() const {
  std::string s;
  for (const auto& t : transcript_) s += "  " + t + "\n";
  if (!script_.empty()) {
    s += "  still expected:\n";
    for (const auto& st : script_) s += std::string("    ") + (st.wait ? "waitbox: " : st.input ? "inputbox: " : "msgbox: ") + st.promptpart + "\n";
  }
  return s;
}

}  // namespace platform::headless
