#pragma once
// Synchronous HTTP requests for the job-tracker link. The default client is libcurl with the
// peer's certificate checked and bounded waits, so a service that does not answer holds the
// screen for a limited time only; tests point the link at a server on the loopback address.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct httpanswer {
  bool ok = false;         // the exchange completed (whatever status the service gave)
  bool cancelled = false;  // the waiting callback ended it
  std::string text;        // the answer's body
  std::string error;       // why the exchange failed; empty when ok
};

using httpheaders = std::vector<std::pair<std::string, std::string>>;

// Seconds a request may take to connect and to complete.
constexpr long httpconnectseconds = 10;
constexpr long httptotalseconds = 60;
// The most an answer may hold: a longer one fails the call instead of filling the memory.
constexpr std::size_t httpmaxanswerbytes = std::size_t{16} << 20;

// How long a call may wait and what it may take in.
struct httpwait {
  long totalseconds = httptotalseconds;
  std::size_t maxanswerbytes = httpmaxanswerbytes;
  // Asked about every tenth of a second while the call runs, with the seconds since it began;
  // answering true ends the call at once (a cancelled, failed call).
  std::function<bool(double seconds)> waiting;
};

class httpclient {
 public:
  virtual ~httpclient() = default;
  // method: GET, POST, PUT or DELETE. A body of nullptr sends none.
  virtual httpanswer send(const std::string& method, const std::string& url, const httpheaders& headers,
                          const std::string* body, const httpwait& wait) = 0;
  httpanswer send(const std::string& method, const std::string& url, const httpheaders& headers,
                  const std::string* body) {
    return send(method, url, headers, body, httpwait{});
  }
};

// The client in use: the libcurl one unless replaced.
httpclient& http();
void sethttp(std::shared_ptr<httpclient> client);

// Percent-encodes every byte but letters, digits and "-._~", so a text becomes one segment of
// a URL path whatever it holds.
std::string urlpathsegment(const std::string& text);

}  // namespace platform
