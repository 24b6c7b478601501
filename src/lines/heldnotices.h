#pragma once
// The notices a save raises while it holds save locks wait until the locks are given back: a box
// left up under a lock holds every other workstation that saves the same file for as long as
// nobody presses OK. A scope of its own around the held step: what the step (and every save it
// calls) tells with an OK box alone is kept, in order, and shown once the outermost scope ends,
// with the same words, icon and title; its answer (OK) is given to the caller at once, as the
// box would. A question (any box with another button, an input box) needs its answer inside the
// step and is asked there.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialogs.h"

namespace lines {

class noticesafterlocks {
 public:
  noticesafterlocks() : unwinding_(std::uncaught_exceptions()) {
    if (depth()++ > 0) return;
    held_ = std::make_shared<holder>();
    held_->next = platform::setui(held_);
  }
  // A box shown here may throw (a test's scripted dialogs); it leaves as from the step.
  ~noticesafterlocks() noexcept(false) {
    if (--depth() > 0 || !held_) return;
    (void)platform::setui(held_->next);
    // A step that throws leaves with its exception; the boxes kept for after it are dropped.
    if (std::uncaught_exceptions() > unwinding_) return;
    for (const notice& n : held_->notices) (void)platform::msgbox(n.prompt, n.style, n.title);
  }
  noticesafterlocks(const noticesafterlocks&) = delete;
  noticesafterlocks& operator=(const noticesafterlocks&) = delete;

 private:
  struct notice {
    std::string prompt;
    int style;
    std::string title;
  };
  class holder : public platform::dialogs {
   public:
    std::shared_ptr<platform::dialogs> next;
    std::vector<notice> notices;

    platform::msgboxresult msgbox(const std::string& prompt, int style, const std::string& title) override {
      if ((style & 15) != platform::okonly) return next->msgbox(prompt, style, title);
      notices.push_back({prompt, style, title});
      return platform::resok;
    }
    std::string inputbox(const std::string& prompt, const std::string& title, const std::string& defaulttext) override {
      return next->inputbox(prompt, title, defaulttext);
    }
    bool inputboxcancelled() const override { return next->inputboxcancelled(); }
    std::string checkedinputbox(const std::string& prompt, const std::string& title, const std::string& defaulttext,
                                const std::function<std::string(const std::string&)>& refusal) override {
      return next->checkedinputbox(prompt, title, defaulttext, refusal);
    }
    void displaybox(const std::string& text, double seconds) override { next->displaybox(text, seconds); }
    void hourglass(bool on) override { next->hourglass(on); }
    void waitboxopen(const std::string& text, const std::string& title) override { next->waitboxopen(text, title); }
    bool waitboxcancelled() override { return next->waitboxcancelled(); }
    void waitboxclose() override { next->waitboxclose(); }
    void statusline(const std::string& text) override { next->statusline(text); }
    void waitnote(const std::string& text) override { next->waitnote(text); }
    bool keepsnotices() const override { return true; }
  };
  static int& depth() {
    static int d = 0;
    return d;
  }
  std::shared_ptr<holder> held_;
  int unwinding_;
};

}  // namespace lines
