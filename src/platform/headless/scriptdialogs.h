#pragma once
// Scripted dialogs for tests: each expected box names a piece of its prompt and the answer to
// give. A box that was not expected, or one that does not match the next expectation, throws
// unexpecteddialog carrying the transcript, so the test fails with what was shown.
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace platform::headless {

class unexpecteddialog : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class scriptdialogs : public dialogs {
 public:
  // A message box whose prompt contains the text is answered with the result.
  scriptdialogs& expectmsgbox(const std::string& promptpart, msgboxresult answer = resok);
  // An input box whose prompt contains the text is answered with the text.
  scriptdialogs& expectinput(const std::string& promptpart, const std::string& answer);
  // An input box whose prompt contains the text is closed with Cancel (Escape).
  scriptdialogs& expectinputcancel(const std::string& promptpart);
  // A wait box whose text contains the part; cancel: the user presses Cancel at once.
  scriptdialogs& expectwaitbox(const std::string& textpart, bool cancel);
  // When set, boxes beyond the script are answered with their default button and logged.
  scriptdialogs& allowunscripted(bool on = true);
  // When set, a wait box beyond the script is waited through and logged: it comes of a call
  // that took longer than a moment, which a loaded machine can make of any call.
  scriptdialogs& allowunscriptedwaits(bool on = true);

  msgboxresult msgbox(const std::string& prompt, int style, const std::string& title) override;
  std::string inputbox(const std::string& prompt, const std::string& title, const std::string& defaulttext) override;
  bool inputboxcancelled() const override { return inputcancelled_; }
  void displaybox(const std::string& text, double seconds) override;
  void hourglass(bool on) override;
  void waitboxopen(const std::string& text, const std::string& title) override;
  bool waitboxcancelled() override;
  void waitboxclose() override;
  bool waitboxshown() const { return waitopen_; }
  void statusline(const std::string& text) override { statusline_ = text; }
  const std::string& statuslineshown() const { return statusline_; }

  // Everything shown, one entry a box: "msgbox[title]: prompt -> answer".
  const std::vector<std::string>& transcript() const { return transcript_; }
  std::string transcripttext() const;
  bool done() const { return script_.empty(); }  // every expected box came
  int hourglassdepth() const { return hourglass_; }

 private:
  struct step {
    bool input;
    std::string promptpart;
    msgboxresult answer;
    std::string text;
    bool wait = false;
    bool cancel = false;
  };
  bool inputcancelled_ = false;
  std::deque<step> script_;
  std::vector<std::string> transcript_;
  bool unscripted_ = false;
  bool unscriptedwaits_ = false;
  int hourglass_ = 0;
  bool waitopen_ = false;
  bool waitcancel_ = false;
  std::string statusline_;
};

}  // namespace platform::headless
