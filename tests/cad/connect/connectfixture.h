#pragma once
// A drive, scripted dialogs, the drawing application fresh, and waits that only count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/connect/connection.h"
#include "cad/drawing/cadprefs.h"
#include "platform/files.h"
#include "cad/drawing/companion.h"
#include "core/clock.h"
#include "core/files.h"
#include "data/settingsstate.h"
#include "detailing/gridactions.h"
#include "detailing/gridstate.h"
#include "detailing/menus/menus.h"
#include "detailing/menus/winseek.h"
#include "detailing/screenhooks.h"
#include "detailing/shutdown.h"
#include "platform/cad.h"
#include "support/kept.h"
#include "support/tempdrive.h"

namespace testsupport {

class connectfixture : public ::testing::Test {
 protected:
  tempdrive drive;
  scripteddialogs dialogs;
  // The detailing screen's seams the test stands in for, or the drawing fills, go back.
  kept<detailing::actionhookset> actions{detailing::actionhooks};
  kept<detailing::screenhookset> screens{detailing::screenhooks};
  // The waits the program asked for, and the seconds its clock moved by them since start.
  static std::vector<double>& waits() { return core::waitsseen(); }
  double start = 0;
  double waited() const { return core::monotonicseconds() - start; }
  std::vector<int> exits;

  static void resetall() {
    platform::cad::resetapp();
    detailing::resetmenuhooks();
    detailing::resetshutdownhooks();
    detailing::showwinseekform = nullptr;
    detailing::browse = {};
  }
  void SetUp() override {
    resetall();
    settings::gs.cadproductmode = -1;  // the detailing program: bar lists are .DET files
    core::setwaitingclock();
    start = core::monotonicseconds();
    detailing::shutdownhooks.closescreens = [this] { ++screensclosed; };
    detailing::shutdownhooks.exitprocess = [this](int code) { exits.push_back(code); };
    // The drawing's connection is what these tests look at: its feature notices and the
    // release's companion files stay out of the way.
    detailing::screenhooks.cadfeaturenotices = [] {};
    detailing::screenhooks.loadcadcompanionfiles = [](const std::string&) {};
    detailing::screenhooks.savecadcompanionfiles = [](const std::string&) { return true; };
  }
  int screensclosed = 0;  // the orderly end closed the screens
  void TearDown() override {
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
    resetall();
  }
  // The scripted picker the application starts with.
  static platform::cad::scriptpicker& picks() {
    return static_cast<platform::cad::scriptpicker&>(*platform::cad::app().picks);
  }
  static platform::cad::entity line(double x1, double y1, double x2, double y2) {
    platform::cad::entity e;
    e.kind = platform::cad::entitykind::line;
    e.points = {{x1, y1, 0}, {x2, y2, 0}};
    return e;
  }
  // A drawing file with the given lines at the release's place.
  static void writedrawing(const std::string& winpath, int lines) {
    platform::cad::document d;
    for (int i = 0; i < lines; ++i) d.add(line(0, i, 10, i));
    ASSERT_TRUE(core::makedirectorypath(winpath.substr(0, winpath.rfind('\\'))).ok);
    ASSERT_TRUE(platform::cad::savedxf(d, winpath).ok);
  }
  static int entitiesin(const std::string& winpath) {
    platform::cad::document d;
    if (!platform::cad::opendxf(winpath, d).ok) return -1;
    return static_cast<int>(d.count());
  }
  // Connected, with the release's drawing current (made new when missing: the browse refused).
  void opendrawing(const std::string& relno) {
    cad::cadconnectifneeded();
    if (!platform::fileexists(cad::drawingfullpath(relno)) &&
        !platform::listfiles(cad::cg.caddrawingpath + "DWGPROTO\\*.DXF").empty())
      dialogs->expectmsgbox("Browse for Prototype Drawing?", platform::resno);
    cad::setDDtoactivedocument(relno);
    ASSERT_TRUE(cad::cadcurrentdoc());
  }
};

}  // namespace testsupport
