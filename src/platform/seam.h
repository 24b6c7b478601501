#pragma once
// A seam: the one way a lower library reaches a service of a higher one. The higher library
// fills it once at start-up (installall). A seam nobody filled is never silent: calling it
// reports its name through the unfilled handler (tests: the call throws seamerror, failing the
// test that reached it; the program: the user is told the command is not available yet) and
// then returns a value-initialised result. Every live seam is listed by liveseams(), so the
// start-up check can name each one still waiting. A seam is called from the program's thread
// alone (platform/programthread.h).
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/programthread.h"

namespace platform {

class seamerror : public std::logic_error {
 public:
  explicit seamerror(const std::string& name);
  std::string seam;
};

struct seaminfo {
  std::string name;
  bool filled = false;
};

// Every seam object alive (globals and any copies), by name; a name held by several objects is
// listed once, filled when the program's own (any object holding it) is filled.
std::vector<seaminfo> liveseams();

// What calling an unfilled seam does. Unset (tests): throw seamerror. The program installs one
// that tells the user and returns.
void setunfilledhandler(std::function<void(const std::string& name)> handler);
void reportunfilled(const char* name);

class seambase {
 public:
  const char* name() const { return name_; }
  virtual bool filled() const = 0;

 protected:
  explicit seambase(const char* name);
  seambase(const seambase& other);
  seambase& operator=(const seambase& other);
  virtual ~seambase();

 private:
  const char* name_;
};

template <class Sig>
class seam;

template <class R, class... A>
class seam<R(A...)> final : public seambase {
 public:
  using function = std::function<R(A...)>;
  explicit seam(const char* name) : seambase(name) {}
  // A seam whose declared behaviour stands until a higher library gives its own (a clock, a
  // plain reader). Never a do-nothing default.
  template <class F>
  seam(const char* name, F&& fallback) : seambase(name), fn_(std::forward<F>(fallback)) {}
  seam(const seam&) = default;
  seam& operator=(const seam& other) {
    fn_ = other.fn_;
    return *this;
  }
  template <class F, class = std::enable_if_t<std::is_constructible_v<function, F&&> &&
                                              !std::is_same_v<std::decay_t<F>, seam>>>
  seam& operator=(F&& f) {
    fn_ = function(std::forward<F>(f));
    return *this;
  }
  seam& operator=(std::nullptr_t) {
    fn_ = nullptr;
    return *this;
  }
  bool filled() const override { return static_cast<bool>(fn_); }
  explicit operator bool() const { return filled(); }
  const function& get() const { return fn_; }
  const std::type_info& target_type() const noexcept { return fn_.target_type(); }

  // Only from the program's thread: elsewhere the call is refused and gives what an unfilled
  // seam gives.
  R operator()(A... args) const {
    if (fn_) {
      if (programthreadonly(name())) return fn_(std::forward<A>(args)...);
    } else {
      reportunfilled(name());
    }
    if constexpr (!std::is_void_v<R>) {
      if constexpr (std::is_reference_v<R>) {
        throw seamerror(name());
      } else {
        return R{};
      }
    }
  }

 private:
  function fn_;
};

}  // namespace platform
