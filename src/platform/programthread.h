#pragma once
// The program's own thread: the one it started on, where its event loop runs. Only that thread
// may show a box, play a sound, touch a widget or call a seam; the services that belong to it
// ask programthreadonly() first, so that work handed to another thread (by a later change, or
// a library's callback) is refused there and reported, instead of racing the screen.
#include <functional>
#include <stdexcept>
#include <string>

namespace platform {

class offthreaderror : public std::logic_error {
 public:
  explicit offthreaderror(const std::string& service);
  std::string service;
};

bool onprogramthread();

// True on the program's thread. On any other the caller must not go on with the service: the
// violation is reported (the handler is called with the service's name; unset, as in tests,
// offthreaderror is thrown, failing the test that made it) and false returned.
bool programthreadonly(const char* service);

// What a violation does besides refusing the call. The program logs it.
void setoffthreadhandler(std::function<void(const std::string& service)> handler);

}  // namespace platform
