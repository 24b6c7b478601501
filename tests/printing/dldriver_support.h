/*
 * Gives each test a clean detailing list driver and a log of what it calls. The driver's state,
 * choices and routine table are globals, so they are reset both before and after a test. In
 * between, SetUp() loads materials and settings, installs the driver and lays the logging stubs
 * over part of its table. A test then prints through run(), or drives a single routine itself, and
 * compares the calls log.
 */
#pragma once
// The fixture of the detailing list driver's tests: a fresh drive with the setup preferences
// folder, the standard materials, recording stubs in the routine table for the other groups'
// routines (the line printer stub places and counts its line as the real one does).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/basic.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "detailing/menus/menus.h"
#include "materials/materials.h"
#include "printing/detailinglist/dldriver.h"
#include "printing/detailinglist/dlinputs.h"
#include "printing/detailinglist/dlloop.h"
#include "printing/detailinglist/dlroutines.h"
#include "printing/detailinglist/dlstate.h"
#include "printing/helpers.h"
#include "printing/pages.h"
#include "printing/surface.h"
#include "settings/parms.h"
#include "support/tempdrive.h"

namespace dltestsupport {

inline store::barline bar(std::int32_t qty, const std::string& size, std::int32_t taglen, const std::string& typ,
                          const std::string& mark, const std::string& note = "") {
  store::barline l;
  l.qty = qty;
  l.szgr = size;
  l.taglen = taglen;
  l.typ = typ;
  l.mark = mark;
  l.comment = note;
  return l;
}

// The text is padded to 50 characters, the width the tests use for commentexpanded throughout.
inline store::barline commentline(const std::string& text) {
  store::barline l;
  l.code = "C";
  l.commentexpanded = core::padright(text, 50);
  return l;
}

class dlfixture : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  std::vector<std::string> calls;

  void SetUp() override {
    resetall();
    std::vector<materials::materialrecord> rows = materials::standardmaterials();
    // Materials count from 1, so slot 0 is left alone; the count is set only after the rows are
    // in.
    std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
    materials::setmaterialcount();
    drive.write("C:\\TRILK97\\SYSTEM\\PARMS.TXT", "");
    drive.write("C:\\TRILK97\\SYSTEM\\misc\\keep.txt", "");
    // A setup line holds its value after 40 leading characters. Writing the raw line changes no
    // decoded setting until the refresh that follows.
    settings::gs.parmslines[1] = std::string(40, ' ') + "C:";
    settings::refreshparmsettings();
    printing::installdldriver();
    // Comes after installdldriver(), so that the stubs are what stays in the table.
    record();
  }
  // The stubs hold a pointer to this fixture, and the global table outlives it, so they must be
  // dropped here.
  void TearDown() override { resetall(); }

  static void resetall() {
    printing::resethooks();
    printing::resetdetailinglist();
    printing::dlr = printing::dlroutinetable{};
    printing::dldrv = printing::dldriverlocals{};
    printing::dllp = printing::dlloopstate{};
    printing::dlpeers = printing::dlpeervalues{};
    detailing::resetmenuhooks();
    detailing::dlc = detailing::detaillistchoices{};
    printing::dlinputshook = nullptr;
  }

  // A setup line as the file holds it, decoded again.
  static void line(int n, const std::string& value) {
    settings::setparmsvalue(n, value);
    settings::refreshparmsettings();
  }

  // Only the routines set here are replaced; a test that swaps one for its own can call this again
  // to get the logging back.
  void record() {
    using namespace printing;
    dlr.dlprintheading = [this] { calls.push_back("heading"); };
    dlr.dlprintcolumnheads = [this] { calls.push_back("heads"); };
    dlr.dlprintfooter = [this] { calls.push_back("footer"); };
    dlr.dlcomputetotals = [this] { calls.push_back("computetotals"); };
    dlr.dlprinttotalspage = [this] { calls.push_back("totalspage"); };
    dlr.dlasktotalsonpageone = [this] { calls.push_back("asktotals"); };
    dlr.dlprintline = [this] {
      calls.push_back("line " + std::to_string(dlloc.lineindex));
      // The first line of a page is two rows below toprow and each later one two rows further:
      // with toprow 7 and three lines counted, 7 + 2 + 6 = 15. Halves go to the even row, so 9.5
      // becomes 10 and 10.5 also 10.
      dlloc.currow = static_cast<std::int16_t>(core::roundhalfeven(dlrun.toprow + 2 + 2 * dlrun.pagelinecount));
      // Counting comes after the row is set, since the row is based on the lines already on the
      // page.
      dlr.dlnextline();
    };
  }
  // Wraps dlnewpage so the record shows where pages end.
  std::string joined() const {
    std::string s;
    for (const std::string& c : calls) s += (s.empty() ? "" : "|") + c;
    return s;
  }

  void run(const std::vector<store::barline>& lines, core::flag noask = 0) {
    printing::printdetailinglist(lines, "J1", "AB_123", "CUSTOMER", "JOB NAME", "WALLS", "D-1", "MC", "60",
                                 noask);
  }
};

}  // namespace dltestsupport
