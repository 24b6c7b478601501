#pragma once
// A small HTTP/1.1 server on the loopback address for tests of the job-tracker link: it records
// every request and answers each with the text set for its method and path (an empty text when
// none is set), or stays silent for the requests named so. One connection at a time, closed after each answer.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct httprequest {
  std::string method, path, body;
  std::vector<std::pair<std::string, std::string>> headers;  // in the order received
  std::string header(const std::string& name) const;        // first of that name, any case
};

class httpserver {
 public:
  httpserver();
  ~httpserver();
  httpserver(const httpserver&) = delete;
  httpserver& operator=(const httpserver&) = delete;
  // "http://127.0.0.1:<port>/"
  std::string baseurl() const;
  // The answer for "METHOD path" (path as received, with its query).
  void answer(const std::string& method, const std::string& path, const std::string& text);
  // "METHOD path" is never answered: the connection stays open and silent until the client
  // gives up (or the server ends).
  void silent(const std::string& method, const std::string& path);
  // Every request is left unanswered (a service that has stopped), or answered again.
  void silentall(bool on);
  std::vector<httprequest> requests() const;
  void clear();

 private:
  void serve();
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::map<std::string, std::string> answers_;
  std::map<std::string, bool> silent_;
  bool silentall_ = false;
  std::vector<httprequest> requests_;
  std::thread thread_;
};

}  // namespace testsupport
