#pragma once
// Globals of weights, marks and line checks: the answers the user gives for the rest of the run,
// the switches a caller sets around one totals pass, the one-entry size memory of the totals,
// and the hooks through which this library reaches services built later: the calculation
// functions and the bundle quantities of straight stock bars. One program-wide instance;
// others in src/lines add their globals here.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/basic.h"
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

// Services of the libraries above this one. An empty function means "not installed": the
// default stated with each is used instead, so weights and totals work on their own.
struct lineshooks {
  // Generates the bar lines of a calculation function line into out (1-based, resized as
  // needed) and reports their total weight in pounds. Default: no lines, weight 0.
  std::function<void(const store::barline& functionline, std::vector<store::barline>& out,
                     double& totalweight, flag imperiallengths)>
      computefunctioncode;
  // Whether a line counts in the weight totals. Default: a calculation function line counts
  // only in estimating mode; another line when its pieces are not 0, its size text is not blank
  // and it is not a rebar size or has a tag or cut length.
  std::function<bool(store::barline&)> linecountsintotals;
  // A mesh line: function code "MESH", or its material is of category M. Default: that test.
  std::function<bool(store::barline&)> ismeshline;
  // Bundle quantity of a straight rebar line from the bundling table of the prefix ("" the
  // default table). Default: 0 (no bundling tables known).
  std::function<std::int32_t(const std::string& prefix, const store::barline&)>
      bundlequantityforline;
  // Mesh units of a line. Default: the sheet area of a "MESH" line divided by the square feet
  // per unit of its material; the pieces of any other line.
  std::function<double(const store::barline&)> meshsheetcount;

  // Sends a job whose weight table changed to the job tracker (asked only while
  // settings::gs.isjobtrackerusing is set); its answer is not used. Default: nothing sent.
  std::function<void(const store::jobrecord&)> jobtrackerputjob;
  // This workstation already holds the jobs-file lock (the jobs screen in modify mode), given
  // the holder the lock names. Default: the lock names this workstation (store::thisworkstation).
  std::function<bool(const std::string& holder)> jobfilelockheldhere;
  // Shows a text file in the text viewer, modally, with its caption and width in characters.
  // Default: nothing shown (the file is still written).
  std::function<void(const std::string& path, const std::string& title, std::int16_t width)>
      showtextfile;
  // "Panels Total Square Feet = ..." and "Grid/Grix Total Square Feet = ..." of the PANL and
  // GRID/GRIX lines of a list, or "" when it has none. Default: "".
  std::function<std::string(const std::vector<store::barline>&)> panelgridsquarefeettext;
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
inline lineshooks hooks;
// Back to start values (tests).
inline void resetlines() { lg = linesglobals{}; }
inline void resethooks() { hooks = lineshooks{}; }

}  // namespace lines
