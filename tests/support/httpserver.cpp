/*
 * Answers HTTP requests from a single background thread, so a test can point a client at it and
 * later look at what arrived. The constructor binds the socket and starts serve, which takes one
 * connection at a time: read the head, split it, read the body, record the request, then reply or
 * stay quiet. The test's thread and serve share the answers, the silent marks and the recorded
 * requests, all under mutex_. Answers must be set before the client asks, since they are looked up
 * as each request comes in.
 */
#include "support/httpserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace testsupport {

namespace {

std::string lower(std::string s) {
  // tolower is undefined for negative values, which a plain char above 127 may be, hence the cast.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool readsome(int fd, std::string& into) {
  char buf[4096];
  const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
  // Zero (the peer closed) and an error both answer false, so the reading loops end either way.
  if (n <= 0) return false;
  into.append(buf, static_cast<std::size_t>(n));
  return true;
}

}  // namespace

std::string httprequest::header(const std::string& name) const {
  for (const auto& [k, v] : headers)
    if (lower(k) == lower(name)) return v;
  return "";
}

httpserver::httpserver() {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listener_ < 0) throw std::runtime_error("socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port; getsockname below reads back which one it was.
  addr.sin_port = 0;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 8) != 0)
    throw std::runtime_error("bind");
  socklen_t len = sizeof addr;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last, because serve uses the listener at once.
  thread_ = std::thread([this] { serve(); });
}

httpserver::~httpserver() {
  stop_ = true;
  // Joined before the listener is closed, so serve cannot poll a closed descriptor.
  thread_.join();
  ::close(listener_);
}

std::string httpserver::baseurl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void httpserver::answer(const std::string& method, const std::string& path, const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_[method + " " + path] = text;
}

void httpserver::silent(const std::string& method, const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  silent_[method + " " + path] = true;
}

void httpserver::silentall(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  silentall_ = on;
}

std::vector<httprequest> httpserver::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void httpserver::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.clear();
}

void httpserver::serve() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    // The 50 ms limit brings the loop back to look at stop_ even when nobody connects.
    if (::poll(&p, 1, 50) <= 0) continue;
    const int fd = ::accept(listener_, nullptr, nullptr);
    if (fd < 0) continue;
    std::string data;
    std::size_t headend = std::string::npos;
    while ((headend = data.find("\r\n\r\n")) == std::string::npos)
      if (!readsome(fd, data)) break;
    if (headend == std::string::npos) {
      ::close(fd);
      continue;
    }
    httprequest req;
    const std::string head = data.substr(0, headend);
    std::size_t lineend = head.find("\r\n");
    const std::string first = head.substr(0, lineend);
    // For "GET /jobs?x=1 HTTP/1.1" the spaces are at 3 and 13, giving the path "/jobs?x=1";
    // without its leading slash the key becomes "GET jobs?x=1".
    const std::size_t s1 = first.find(' '), s2 = first.rfind(' ');
    req.method = first.substr(0, s1);
    req.path = first.substr(s1 + 1, s2 - s1 - 1);
    if (!req.path.empty() && req.path[0] == '/') req.path.erase(0, 1);
    std::size_t at = lineend == std::string::npos ? head.size() : lineend + 2;
    while (at < head.size()) {
      std::size_t e = head.find("\r\n", at);
      if (e == std::string::npos) e = head.size();
      const std::string line = head.substr(at, e - at);
      const std::size_t colon = line.find(':');
      if (colon != std::string::npos) {
        std::size_t v = colon + 1;
        while (v < line.size() && line[v] == ' ') ++v;
        req.headers.emplace_back(line.substr(0, colon), line.substr(v));
      }
      // After the last line this passes the end of head, which ends the loop.
      at = e + 2;
    }
    // A missing header gives "", which atol turns into 0: no body is waited for.
    const std::size_t length = static_cast<std::size_t>(std::atol(req.header("content-length").c_str()));
    // The reads for the head may already have brought part of the body.
    std::string body = data.substr(headend + 4);
    while (body.size() < length)
      if (!readsome(fd, body)) break;
    req.body = body.substr(0, length);
    std::string text;
    bool quiet = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const auto it = answers_.find(req.method + " " + req.path);
      if (it != answers_.end()) text = it->second;
      quiet = silentall_ || silent_.count(req.method + " " + req.path) != 0;
      // Recorded before any reply goes out, so a client that has its answer can already find its
      // request here.
      requests_.push_back(req);
    }
    if (quiet) {
      // Hold the connection without a word until the client closes it.
      std::string ignored;
      while (!stop_) {
        pollfd q{fd, POLLIN, 0};
        if (::poll(&q, 1, 50) > 0 && !readsome(fd, ignored)) break;
      }
      ::close(fd);
      continue;
    }
    const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                              std::to_string(text.size()) + "\r\nConnection: close\r\n\r\n" + text;
    std::size_t sent = 0;
    while (sent < reply.size()) {
      // send may take only part of the reply. MSG_NOSIGNAL turns a departed client into an error
      // return instead of a SIGPIPE that would end the test process.
      const ssize_t n = ::send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    ::close(fd);
  }
}

}  // namespace testsupport
