#pragma once
// Which boxes a test's code showed while this copy held a save lock: a box left up under a lock
// holds every other workstation that saves the file.
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "store/filelock.h"

namespace testsupport {

// Notes every box shown while this copy holds the save lock of one of the files, and passes the
// box on to the test's scripted dialogs.
class boxesunderlock : public platform::dialogs {
 public:
  explicit boxesunderlock(std::vector<std::string> paths) : paths_(std::move(paths)) {}
  std::vector<std::string> seen;

  platform::msgboxresult msgbox(const std::string& prompt, int style, const std::string& title) override {
    note(title, prompt);
    return next->msgbox(prompt, style, title);
  }
  std::string inputbox(const std::string& prompt, const std::string& title, const std::string& defaulttext) override {
    note(title, prompt);
    return next->inputbox(prompt, title, defaulttext);
  }
  bool inputboxcancelled() const override { return next->inputboxcancelled(); }
  void displaybox(const std::string& text, double seconds) override { next->displaybox(text, seconds); }
  void hourglass(bool on) override { next->hourglass(on); }
  std::shared_ptr<platform::dialogs> next;

 private:
  void note(const std::string& title, const std::string& prompt) {
    for (const std::string& p : paths_)
      if (store::holdssharedfile(p)) seen.push_back(title + ": " + prompt + " (under the lock of " + p + ")");
  }
  std::vector<std::string> paths_;
};

// Installs the watch for the scope, over the dialogs installed before.
struct watchboxes {
  explicit watchboxes(std::vector<std::string> paths) : watch(std::make_shared<boxesunderlock>(std::move(paths))) {
    watch->next = platform::setui(watch);
  }
  ~watchboxes() { (void)platform::setui(watch->next); }
  std::shared_ptr<boxesunderlock> watch;
};

}  // namespace testsupport
