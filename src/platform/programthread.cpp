/*
 * Remembers the thread the program started on and refuses services asked for on another, reporting
 * to a handler or throwing when none is set. The handler sits in one shared slot behind a mutex,
 * so it can be set on one thread while another reports.
 */
#include "platform/programthread.h"

#include <mutex>
#include <thread>
#include <utility>

namespace platform {

namespace {

// The first call fixes the id, so it has to come from the starting thread.
const std::thread::id& programthread() {
  static const std::thread::id id = std::this_thread::get_id();
  return id;
}
// Taken while the program starts, before main and before any thread of its own exists.
[[maybe_unused]] const bool programthreadtaken = (programthread(), true);

struct handlerslot {
  std::mutex lock;
  std::function<void(const std::string&)> handler;
};
handlerslot& handlers() {
  static handlerslot h;
  return h;
}

}  // namespace

offthreaderror::offthreaderror(const std::string& s)
    : std::logic_error(s + " was asked for off the program's thread; only that thread may reach the user"),
      service(s) {}

bool onprogramthread() { return std::this_thread::get_id() == programthread(); }

bool programthreadonly(const char* service) {
  if (onprogramthread()) return true;
  std::function<void(const std::string&)> handler;
  {
    auto& h = handlers();
    const std::lock_guard<std::mutex> hold(h.lock);
    // Copied under the lock and called after its release, so the handler may itself call
    // setoffthreadhandler without a deadlock.
    handler = h.handler;
  }
  if (!handler) throw offthreaderror(service);
  handler(service);
  return false;
}

void setoffthreadhandler(std::function<void(const std::string&)> handler) {
  auto& h = handlers();
  const std::lock_guard<std::mutex> hold(h.lock);
  h.handler = std::move(handler);
}

}  // namespace platform
