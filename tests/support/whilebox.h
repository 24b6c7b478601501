#pragma once
// Something another workstation does while a box is up: when a box whose prompt holds the text
// shows, the step runs (once), and the box goes on to the dialogs installed before.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/dialogs.h"

namespace testsupport {

class stepwhilebox : public platform::dialogs {
 public:
  stepwhilebox(std::string text, std::function<void()> step) : text_(std::move(text)), step_(std::move(step)) {}
  platform::msgboxresult msgbox(const std::string& prompt, int style, const std::string& title) override {
    if (step_ && prompt.find(text_) != std::string::npos) std::exchange(step_, nullptr)();
    return next->msgbox(prompt, style, title);
  }
  std::string inputbox(const std::string& prompt, const std::string& title, const std::string& defaulttext) override {
    return next->inputbox(prompt, title, defaulttext);
  }
  bool inputboxcancelled() const override { return next->inputboxcancelled(); }
  void displaybox(const std::string& text, double seconds) override { next->displaybox(text, seconds); }
  void hourglass(bool on) override { next->hourglass(on); }
  std::shared_ptr<platform::dialogs> next;

 private:
  std::string text_;
  std::function<void()> step_;
};

// Installs it for the scope, over the dialogs installed before.
struct whilebox {
  whilebox(std::string text, std::function<void()> step)
      : box(std::make_shared<stepwhilebox>(std::move(text), std::move(step))) {
    box->next = platform::setui(box);
  }
  ~whilebox() { (void)platform::setui(box->next); }
  whilebox(const whilebox&) = delete;
  whilebox& operator=(const whilebox&) = delete;
  std::shared_ptr<stepwhilebox> box;
};

}  // namespace testsupport
