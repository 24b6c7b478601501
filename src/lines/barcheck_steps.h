#pragma once
// The steps of the bar line check (lines/barcheck.h), one group per file, on the state of one
// run of the check. Each step that can end the check returns stop.
#include <cstdint>
#include <string>
#include <utility>

#include "core/basic.h"
#include "store/records.h"

namespace lines::barcheck {

// Dimension slots of barline.dim in the order of "ABCDEFGJOHKR".
enum slot : int { A = 1, B, C, D, E, F, G, J, O, H, K, R };

enum class next { go, stop };

inline const std::string crlf = "\r\n";

struct run {
  run(store::barline& l, std::string number, bool shown, core::flag& problemflag,
      core::flag& adjustedflag)
      : line(l), n(std::move(number)), show(shown), problem(problemflag), adjusted(adjustedflag) {}

  store::barline& line;
  std::string n;          // the line number as printed, with its sign position
  bool show = false;
  core::flag& problem;
  core::flag& adjusted;
  bool recheck = false;
  bool hasfunctioncode = false;
  bool imperial = true;
  bool bent = false;
  bool standard = false;
  double base = 4.0;      // 1 inch in quarter-inches, or 25 mm
  std::string type;       // bend type trimmed
  std::string utype;      // bend type trimmed and upper-cased

  std::int32_t d(int s) const { return line.dim[s]; }
  std::string title() const { return "Line" + n + " WARNING!"; }
  // Tolerances of the geometry comparisons (a difference equal to one passes).
  double arctolerance() const { return imperial ? 4.0 : 25.4; }
  double widetolerance() const { return imperial ? 8.0 : 50.8; }
  bool is(std::initializer_list<const char*> types) const;

  // The error sound and an exclamation OK box, when messages are shown.
  void warn(const std::string& text) const;
  void warn(const std::string& text, const std::string& boxtitle) const;
  // A problem: the flag is set and the warning shown.
  next fire(const std::string& text);
};

// The line solved again on a copy, without the solver's own messages; err tells a geometry the
// solver could not form.
store::barline recomputed(store::barline copy, std::int16_t& err);

// The "turn off for this session" question after a warning; true for Yes.
bool askturnoff(const std::string& product, const std::string& what, const std::string& boxtitle);

// Steps 1 to 7.
next sizestep(run& r);
next fpadstep(run& r);
next straightstep(run& r);
next letterstep(run& r);
next dimensioncountstep(run& r);
next bothhookszerostep(run& r);
// Steps 8 to 11 and 13 to 22.
next shapestepsbeforetriangles(run& r);
next shapestepsaftertriangles(run& r);
// Step 12.
next trianglestep(run& r);
// Steps 23 to 25.
bool hashooktableentry(const std::string& utype);
void hookstep(run& r);
void missingdimensionstep(run& r);
bool isjhooktype(const run& r);
void jhookstep(run& r);
// Steps 26 to 31.
next lengthstep(run& r);
next zeroquantitystep(run& r);
void emptytagstep(run& r);
next gallopingstep(run& r);
next clegsstep(run& r);
void laststep(run& r);

}  // namespace lines::barcheck
