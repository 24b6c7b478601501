#pragma once
// A run state for the detailing list's line, row and column printers, and the page read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bending/types/bendtypes.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "printing/detailinglist/dllinestate.h"
#include "printing/detailinglist/dlstate.h"
#include "printing/helpers.h"
#include "printing/metrics.h"
#include "printing/surface.h"
#include "support/tempdrive.h"
#include "units/bendseqfields.h"

namespace dllinestest {

using namespace printing;

// A text read back from the page in the list's units: x and its end in tenths of an inch from
// the page's printable edge, y in rows.
struct placed {
  std::string text;
  double x = 0, end = 0, row = 0, points = 0;
  bool italic = false;
  std::int16_t angle = 0;
};

class dllinesfixture : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override {
    testsupport::resetglobals();
  }
  void reset() {
    testsupport::resetglobals();
    // The driver's line counter, which every printed line ends with.
    settings::gs.parmsline33 = "Arial";
    settings::gs.parmsline34 = 8;
    settings::gs.parmsline52 = 0;  // lengths keep their quarter digit
    auto& mg = materials::mg;
    const char* sizes[] = {"4", "5", "6", "S6W2.9", "WIRE"};
    const char* cats[] = {"R", "R", "R", "M", "A"};
    for (int i = 0; i < 5; ++i) {
      mg.materials[static_cast<std::size_t>(i + 1)].mat6 = sizes[i];
      mg.materials[static_cast<std::size_t>(i + 1)].category = cats[i];
    }
    mg.materialcount = 6;
    vsprinter().startdoc();
  }

  // Style set-ups, as the driver leaves them.
  static void landscape() {
    settings::gs.parmsline32a = -1;
    dlrun.rightcolumn = 105;
    dlloc.notescolumn = 82;
  }
  static void portrait() {
    dlrun.isportrait = -1;
    dlrun.rightcolumn = 76;
    dlloc.notescolumn = 60;
  }
  static void cutsheet() {
    settings::gs.parmsline32b = -1;
    dlrun.rightcolumn = 105;
    dlloc.notescolumn = 82;
  }
  static void tabloid() {
    settings::gs.parmsline32c = -1;
    settings::gs.parmsline142 = -1;
    dlrun.rightcolumn = 165;
    dlloc.notescolumn = 82;
  }
  static void legal() {
    settings::gs.parmsline32d = -1;
    settings::gs.parmsline142 = -1;
    dlrun.rightcolumn = 135;
    dlloc.notescolumn = 82;
  }

  static store::barline bar(std::int32_t qty, const std::string& size, std::int32_t taglen,
                            const std::string& mark, const std::string& type = "") {
    store::barline l;
    l.qty = qty;
    l.req = 1;
    l.times = 1;
    l.szgr = core::padright(size, 12);
    l.taglen = taglen;
    l.mark = core::padright(mark, 8);
    l.typ = core::padright(type, 3);
    return l;
  }
  static store::barline comment(const std::string& text) {
    store::barline l;
    l.code = "C   ";
    l.commentexpanded = core::padright(text, 50);
    return l;
  }
  static store::barline note(const std::string& text) {
    store::barline l;
    l.comment = core::padright(text, 30);
    return l;
  }

  // The values the driver derives for the line before printing it.
  static void prepare() {
    const store::barline& l = dlloc.printlines[static_cast<std::size_t>(dlloc.lineindex)];
    dlloc.curmark = l.mark;
    dlloc.curbendtype = l.typ;
    dlloc.linevalues.fill(0);
    dlloc.linevalues[1] = l.qty;
    dlloc.linevalues[4] = core::isblanktext(l.typ) ? 0 : 1;
    dlloc.linevalues[5] = l.taglen;
    dlloc.linedims.fill(0);
    if (!core::isblanktext(l.typ)) {
      for (int k = 1; k <= 12; ++k) dlloc.linedims[static_cast<std::size_t>(k)] = l.dim[static_cast<std::size_t>(k)];
      if (l.dim[12] != 0) dlloc.linedims[6] = l.dim[12];
    }
  }
  static void setlines(const std::vector<store::barline>& lines) {
    dlloc.printlines.assign(1, store::barline{});
    dlloc.printlines.insert(dlloc.printlines.end(), lines.begin(), lines.end());
    dlloc.printlast = static_cast<std::int16_t>(lines.size());
  }
  // The print loop's part that matters here: every line prepared and printed in order.
  static void printall(const std::vector<store::barline>& lines) {
    setlines(lines);
    for (dlloc.lineindex = 1; dlloc.lineindex <= dlloc.printlast; ++dlloc.lineindex) {
      prepare();
      dlprintline();
    }
  }
  static void printone(const store::barline& line) { printall({line}); }

  const page& pg() { return vsprinter().doc().pages.back(); }
  std::vector<placed> texts() {
    std::vector<placed> out;
    for (const textitem& t : pg().texts) {
      if (core::isblanktext(t.text)) continue;
      placed p;
      p.text = t.text;
      p.x = t.x * 10;
      p.end = p.x + textwidthtwips(t.fontname, t.points, t.bold, t.italic, t.text) / 144;
      p.row = t.y * 8;
      p.points = t.points;
      p.italic = t.italic;
      p.angle = t.angle;
      out.push_back(p);
    }
    return out;
  }
  // The text printed as given (trailing blanks aside); fails the test when there is none.
  placed text(const std::string& s) {
    for (const placed& p : texts())
      if (core::rtrimblanks(p.text) == core::rtrimblanks(s)) return p;
    ADD_FAILURE() << "no text '" << s << "' on the page:\n" << vsprinter().doc().textdump();
    return {};
  }
  bool printed(const std::string& s) {
    const auto t = texts();
    return std::any_of(t.begin(), t.end(), [&](const placed& p) { return core::rtrimblanks(p.text) == core::rtrimblanks(s); });
  }
  int count(shapeitem::kindtype kind) {
    const auto& s = pg().shapes;
    return static_cast<int>(std::count_if(s.begin(), s.end(), [&](const shapeitem& i) { return i.kind == kind; }));
  }

  testsupport::tempdrive drive;
};

}  // namespace dllinestest
