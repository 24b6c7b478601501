#pragma once
// The calculation-function engine: a function line (a bar line whose code names a calculation
// function) expanded into the bar lines it stands for. One call runs a prologue (the code
// normalised and looked up), the handler registered for the code's table index, and a common
// epilogue (lengths by bend type, the total weight, the function line's quantity, mark
// clearing and mark styles).
//
// Handlers are registered by function-code index (functionhandlers()); an index without a
// handler generates nothing. A handler appends through the shared steps below, which read the
// pending values of the frame. A handler that cannot go on throws generationfailure: its lines
// are discarded (the array holds one empty line again) and the caller gets the reason, so a
// half-made set never passes for a complete one.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/basic.h"
#include "functions/engine/generatedlines.h"
#include "store/records.h"

namespace functions {

using flag = core::flag;

// Thrown by a handler (or a shared step) that cannot finish its set.

// The working values of one engine call. Later handlers add their own pending values and
// variant flags here; every value starts at zero.
struct engineframe {
  store::barline& functionline;
  std::vector<store::barline>& lines;  // 1-based, element 0 unused
  std::int32_t count = 0;               // lines generated so far
  std::int16_t index = 0;               // function-code index, 0 unknown
  std::string code;                     // the code as the table spells it
  double unitsperinch = 4.0;            // 4 in quarter-inches, 25 in millimetres
  double entryquantity = 0;             // the function line's qty on entry
  flag imperiallengths = 0;             // passed to the line weights

  // The next line an append step adds.
  std::int32_t pendingcount = 0;
  double pendinglength = 0;
  std::string pendingnote;

  // addbars variants.
  bool footrules = false;  // tag lengths by the foot rules instead of whole inches

  // addties.
  double ringradius = 0;
  bool t3tie = false;
  std::int32_t t3kvalue = 0;

  // addstockplacementtext.
  std::string placementprefix;

  engineframe(store::barline& fl, std::vector<store::barline>& out) : functionline(fl), lines(out) {}
  int input(int k) const { return functionline.dfinputs[static_cast<std::size_t>(k)]; }
};

using functionhandler = std::function<void(engineframe&)>;
// Slots 0..lastfunctioncode by function-code index; an empty slot generates nothing.
std::vector<functionhandler>& functionhandlers();
void registerfunctionhandler(std::int16_t index, functionhandler handler);

// What became of a call.
struct generationresult {
  bool ok = true;
  std::string reason;  // why the set could not be made
};

// The engine. lines comes back 1-based with the generated lines (one empty line when nothing
// was generated), totalweight their weight in pounds; the function line's code is normalised
// and its qty set as the epilogue says. On failure lines holds one empty line, the weight is 0
// and the function line's quantity is left as the handler left it.
generationresult computefunctioncode(store::barline& functionline, std::vector<store::barline>& lines,
                                     double& totalweight, flag imperiallengths);
// computefunctioncode with the lengths flag of the job.
generationresult generatefunctionbars(store::barline& functionline, std::vector<store::barline>& lines,
                                      double& totalweight);

// The longest stock bar of the active stock-and-lap table in the job's length unit (0: none).
std::int32_t longeststocklength();
// Warns once per function line when a generated bar is longer than the longest stock bar.
void warnbarsoverstock(const store::barline& functionline, const std::vector<store::barline>& lines);
// Warns once per function line, as it stands, that a bar it would make cannot be bent; what says
// which bar and what it lacks.
void warnunbendable(const store::barline& functionline, const std::string& what);

// --- shared steps (each does nothing for a pending count below 1) ---
// One line of the pending count, length (whole inches, or by the foot rules) and note.
void addbars(engineframe& f);
// A circular tie or hoop of the pending length on the ring radius: "T3" with the K value, "9"
// up to half a circle, else the circular type of the bend-type option.
void addties(engineframe& f);
// The handler's prefix in front of the first bar line's note, where it fits.
void addstockplacementtext(engineframe& f);
// The weight of every line of the array.
double totalweight(engineframe& f);

// Appends a run bar through addhookedbarlinebycode from the given header line and counts it.
void addrunbar(engineframe& f, const store::barline& header, std::int32_t quantity, std::int32_t length,
               const std::string& note, std::int32_t hook1, std::int32_t hook2, std::int16_t hookcode);

// The built-in handlers, registered on first use of functionhandlers().
void registerlinehandler();
void registergridhandlers();

}  // namespace functions
