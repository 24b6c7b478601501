#pragma once
// The release drawing and its CAD companion files stood in for while a test opens, saves and
// leaves releases without the drawing library: nothing is opened, drawn or read, every save of
// the companion files succeeds, and the calls are counted. The screen's seams are put back when
// the stand-in goes.
#include <string>

#include "detailing/screenhooks.h"
#include "support/kept.h"

namespace testsupport {

struct nodrawing {
  kept<detailing::screenhookset> keep{detailing::screenhooks};
  int opened = 0, saved = 0, closed = 0, companionssaved = 0, companionsread = 0;
  nodrawing() {
    auto& sh = detailing::screenhooks;
    sh.loadcadcompanionfiles = [this](const std::string&) { ++companionsread; };
    sh.savecadcompanionfiles = [this](const std::string&) {
      ++companionssaved;
      return true;
    };
    sh.openreleasedrawing = [this](const std::string&) { ++opened; };
    sh.savedrawing = [this] { ++saved; };
    sh.closereleasedrawing = [this] { ++closed; };
    sh.cadfeaturenotices = [] {};
  }
  nodrawing(const nodrawing&) = delete;
  nodrawing& operator=(const nodrawing&) = delete;
};

}  // namespace testsupport
