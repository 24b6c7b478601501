#pragma once
// Copying and mirroring callouts: the detailer selects callouts on the drawing (any of their
// entities will do), every entity of those callouts is copied or mirrored, the copies get new
// call numbers with their own callout and link records, and the callouts' bar lines are added
// to the list again under the new numbers. Further copies of the same selection place the
// source callouts again.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/basic.h"
#include "platform/state.h"

namespace cad {

// Kept from the first copy of a selection for its later copies, and for the whole run.
struct copyglobals {
  std::vector<std::string> copyselection;  // entity handles; the user's first, then added ones
  std::size_t copyselectioncount = 0;      // how many of them the user chose
  core::flag copyismirror = 0;
  double copybasex = 0, copybasey = 0;
  core::flag addtoendquitasking = 0, addtoendasked = 0;
};
inline copyglobals cpg;
inline void resetcopyglobals() { cpg = copyglobals{}; }
inline const int copyglobalsreset = platform::registerstatereset(&resetcopyglobals);

// One copy's working data.
struct calloutcopy {
  // Row c (1..): column 0 the mark (1 to copy), column 1 the new call number (0 none yet).
  std::vector<std::array<std::int32_t, 2>> calloutcopymarks = std::vector<std::array<std::int32_t, 2>>(1);
  // (copy's handle, source entity's handle) for every entity copied, in order.
  std::vector<std::pair<std::string, std::string>> copyhandlemap;
  bool mirror = false;
  double dx = 0, dy = 0;                  // plain copy
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // mirror line
  std::int32_t linestocopy = 0;
  // The kinds the copy could not move or mirror exactly (each with how many), told at its end.
  std::map<std::string, int> notmoved;
  // How many texts of the copy stand over texts that were drawn before it (told at its end).
  std::int32_t overtexts = 0;
  bool marked(std::int32_t c) const {
    return c >= 1 && static_cast<std::size_t>(c) < calloutcopymarks.size() && calloutcopymarks[static_cast<std::size_t>(c)][0] > 0;
  }
  void mark(std::int32_t c);
};

// The "Copy" button: one copy, then "ANOTHER COPY?" as long as the user says Yes.
void cmdCopycallouts_Click();
void cmdCopycalloutsSUB(core::flag& tfcopymade, std::int32_t copycount);

// The drawing half: linked and RANG entities added to the selection, new call numbers and
// records, every entity copied or mirrored with its links.
void copycalloutentities(calloutcopy& w);
// The bar list half: the marked callouts' lines duplicated under their new numbers, function
// groups renumbered, inserted at p (or at the end when the user says so); returns where the
// block went.
int copycalloutbarlines(calloutcopy& w, int p, const std::string& title);

// The weight line of the summary ("12,345 lbs = 6.2 tons\n\n( 5,599 kg = 5.6 metric tons )").
std::string copyweighttext(double pounds, bool metric);

void installcopying();

}  // namespace cad
