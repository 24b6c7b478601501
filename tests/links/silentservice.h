#pragma once
// A job-tracker service that takes every request and never answers. Its client waits as the
// real one does, asking the call's waiting callback every step while the call runs, but it
// waits through core::waitseconds: on the waiting clock (core::setwaitingclock) a call costs no
// time, and `waited` tells how long the program let each call wait, whatever the machine's
// speed. The step is an eighth of a second, so the clock's sums stay exact.
#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/files.h"
#include "data/settingsstate.h"
#include "platform/http.h"

namespace linkstest {

struct silentservice : platform::httpclient {
  using platform::httpclient::send;
  static constexpr double step = 0.125;
  std::vector<std::string> calls;  // "METHOD path", the path after the tracker's base address
  std::vector<double> waited;      // the seconds each call waited before the program ended it
  platform::httpanswer send(const std::string& method, const std::string& url, const platform::httpheaders&,
                            const std::string*, const platform::httpwait& wait) override {
    const std::string& base = settings::gs.jobtrackerbaseurl;
    calls.push_back(method + " " + (url.rfind(base, 0) == 0 ? url.substr(base.size()) : url));
    platform::httpanswer a;
    const double start = core::monotonicseconds();
    for (;;) {
      core::waitseconds(step);
      const double seconds = core::monotonicseconds() - start;
      if (wait.waiting && wait.waiting(seconds)) {
        waited.push_back(seconds);
        a.cancelled = true;
        a.error = "The request was cancelled";
        return a;
      }
      if (seconds >= static_cast<double>(wait.totalseconds)) {
        waited.push_back(seconds);
        a.error = "Timeout was reached";
        return a;
      }
    }
  }
};

// The silent service in use for one test's scope, the libcurl client back afterwards (also
// when the test stops early).
class silentinuse {
 public:
  silentinuse() { platform::sethttp(service_); }
  ~silentinuse() { platform::sethttp(nullptr); }
  silentinuse(const silentinuse&) = delete;
  silentinuse& operator=(const silentinuse&) = delete;
  silentservice* operator->() const { return service_.get(); }

 private:
  std::shared_ptr<silentservice> service_ = std::make_shared<silentservice>();
};

}  // namespace linkstest
