#pragma once
// Globals of weights, marks and line checks: the answers the user gives for the rest of the run,
// the switches a caller sets around one totals pass, the one-entry size memory of the totals,
// and the seams through which this library reaches the calculation functions, the job tracker
// and the text viewer. One program-wide instance; others in src/lines add their globals here.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"
#include "platform/seam.h"
#include "platform/state.h"
#include "store/bundling.h"
#include "store/records.h"

namespace lines {

using flag = core::flag;

// Answers kept until the program ends; every field starts false or empty.
struct runchoicesrecord {
  bool matchmarkwithoutasking = false;  // an empty mark takes an identical line's mark unasked
  bool emptymarkchecksoff = false;      // lines entered with an empty mark are left alone
  std::string nextmarkanswer;           // last answer at the next-mark question ("N", "NN", ...)
  bool nextmarkwithoutasking = false;   // an empty mark of a new bent line gets the next mark
  bool nextmarkquestionasked = false;   // the without-asking question has been put once
  bool nextmarkoff = false;             // the next-mark offer is turned off
};

// The line tests that stand until the calculation functions give theirs (lines/totals.cpp).
bool plainlinecountsintotals(store::barline& line);
bool plainismeshline(store::barline& line);

// Services of the libraries above this one, which fill them once at start-up. Two have a
// behaviour of their own until then (the plain tests stated with them).
struct lineshookset {
  // Generates the bar lines of a calculation function line into out (1-based, resized as
  // needed) and reports their total weight in pounds.
  platform::seam<void(const store::barline& functionline, std::vector<store::barline>& out, double& totalweight,
                      flag imperiallengths)>
      computefunctioncode{"lines::lineshooks.computefunctioncode"};
  // Whether a line counts in the weight totals. Until the calculation functions fill it: a
  // calculation function line counts only in estimating mode; another line when its pieces are
  // not 0, its size text is not blank and it is not a rebar size or has a tag or cut length.
  // A totals pass asks it from several threads at once about lines with a blank code.
  platform::seam<bool(store::barline&)> linecountsintotals{"lines::lineshooks.linecountsintotals", plainlinecountsintotals};
  // A mesh line: function code "MESH", or its material is of category M (that plain test until
  // the calculation functions fill it).
  platform::seam<bool(store::barline&)> ismeshline{"lines::lineshooks.ismeshline", plainismeshline};

  // Sends a job whose weight table changed to the job tracker (asked only while
  // settings::gs.isjobtrackerusing is set); its answer is not used.
  platform::seam<void(const store::jobrecord&)> jobtrackerputjob{"lines::lineshooks.jobtrackerputjob"};
  // Shows a text file in the text viewer, modally, with its caption and width in characters.
  platform::seam<void(const std::string& path, const std::string& title, std::int16_t width)> showtextfile{
      "lines::lineshooks.showtextfile"};
  // "Panels Total Square Feet = ..." and "Grid/Grix Total Square Feet = ..." of the PANL and
  // GRID/GRIX lines of a list, or "" when it has none.
  platform::seam<std::string(const std::vector<store::barline>&)> panelgridsquarefeettext{
      "lines::lineshooks.panelgridsquarefeettext"};
};

struct linesglobals {
  runchoicesrecord runchoices;

  // Set by a caller just before a totals pass and cleared right after it (both normally 0):
  // totalsflag1 counts function lines as themselves and takes bend groups from bend classes;
  // totalsnostockgroup keeps lines out of the stock group their bundle quantity gives them.
  flag totalsflag1 = 0;
  flag totalsnostockgroup = 0;

  // The last size text looked up by the totals and its material row, valid only for the size
  // mode and the materials table it was found in.
  std::string rememberedsizetext;
  std::int16_t rememberedsizerow = 0;
  std::string rememberedsizemode;
  std::int32_t rememberedmaterialcount = -1;

  // The markup table has been asked for once in this run (found or not).
  bool markuploadtried = false;

  // Switches of the bar line check (lines/barcheck.h), set by the user's answers and kept for
  // the run: the zero-quantity and bad-spiral messages turned off, the spiral question put
  // once, and the last answer to the J hook box (3 silences that offer).
  bool zeroquantitycheckoff = false;
  bool spiralturnscheckoff = false;
  bool spiralturnsasked = false;
  std::int16_t jhookchoice = 0;

  // The record number (1-based) of the current job in the jobs file, set by the jobs screen
  // when it opens the job's releases; 0 when unknown. Lets the weight roll-up rewrite just the
  // weight table of that record.
  std::int32_t curjobline = 0;

  // The bundling tables last loaded, kept for the run: the file name, its write time
  // (year, month, day, hour, minute, second; all 0 for no file) and both tables.
  bool bundlingcached = false;
  std::string bundlingcachename;
  std::array<int, 6> bundlingcachetime{};
  store::bundlingfirsttable bundlingfirst{};
  store::bundletable bundlingtable{};
};

// The program-wide instances.
inline linesglobals lg;
inline lineshookset lineshooks;
// Back to start values (tests).
inline void resetlines() { lg = linesglobals{}; }
inline void resetlineshooks() { lineshooks = lineshookset{}; }
inline const int linesstatereset = platform::registerstatereset(&resetlines);
inline const int lineshooksreset = platform::registerstatereset(&resetlineshooks);

}  // namespace lines
