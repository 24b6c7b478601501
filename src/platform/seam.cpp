/*
 * Keeps one registry for the process, guarded by its mutex: the seams alive, by address, and the
 * handler for calls to unfilled ones. Construction and destruction keep the set current, and
 * liveseams merges it by name.
 */
#include "platform/seam.h"

#include <map>
#include <mutex>
#include <set>

namespace platform {

namespace {

struct registry {
  std::mutex lock;
  std::set<const seambase*> live;
  std::function<void(const std::string&)> unfilled;
};

registry& seams() {
  // Built on first use, so global seams in other source files can register during start-up in
  // whatever order they are constructed.
  static registry r;
  return r;
}

}  // namespace

seamerror::seamerror(const std::string& name)
    : std::logic_error("the seam " + name + " was called but nothing has filled it"), seam(name) {}

seambase::seambase(const char* name) : name_(name) {
  auto& r = seams();
  std::lock_guard<std::mutex> g(r.lock);
  r.live.insert(this);
}

// A copy registers its own address, since its destructor will erase that one.
seambase::seambase(const seambase& other) : seambase(other.name_) {}

seambase& seambase::operator=(const seambase& other) {
  name_ = other.name_;
  return *this;
}

seambase::~seambase() {
  auto& r = seams();
  std::lock_guard<std::mutex> g(r.lock);
  r.live.erase(this);
}

std::vector<seaminfo> liveseams() {
  auto& r = seams();
  std::lock_guard<std::mutex> g(r.lock);
  std::map<std::string, bool> byname;
  for (const seambase* s : r.live) {
    auto [it, added] = byname.emplace(s->name(), s->filled());
    if (!added) it->second = it->second || s->filled();
  }
  std::vector<seaminfo> out;
  for (const auto& [name, filled] : byname) out.push_back({name, filled});
  return out;
}

void setunfilledhandler(std::function<void(const std::string& name)> handler) {
  auto& r = seams();
  std::lock_guard<std::mutex> g(r.lock);
  r.unfilled = std::move(handler);
}

void reportunfilled(const char* name) {
  // The handler is copied out and run after the lock is released, so it may call liveseams or
  // setunfilledhandler without deadlock.
  std::function<void(const std::string&)> handler;
  {
    auto& r = seams();
    std::lock_guard<std::mutex> g(r.lock);
    handler = r.unfilled;
  }
  if (!handler) throw seamerror(name);
  handler(name);
}

}  // namespace platform
