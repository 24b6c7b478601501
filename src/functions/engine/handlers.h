#pragma once
// The everyday calculation functions besides LINE and GRID, one file per family
// (handlers_<family>.cpp), and the engine steps they share with the structure-element
// functions: rectangular and diamond ties, tie groups with their notes, spiral runs, and the
// dimensions of a generated tie or stirrup by its bend type.
#include <cstdint>
#include <string>

#include "functions/engine/engine.h"
#include "platform/seam.h"
#include "platform/state.h"
#include "store/records.h"

namespace functions {

// --- registration (called from functionhandlers() on first use) ---
void registervaryhandler();      // VARY
void registerringhandlers();     // DNUT, ELLI
void registercirclehandlers();   // CIRC, RADI
void registerspiralhandler();    // SPRL
void registertiehandlers();      // RTI, RTIS, 3RT, 3RTS, BDT, BDTS, CTI, CTIS
void registercolumnhandlers();   // COLV, MLEN
void registerpolygonhandlers();  // HEXA, OCTA
void registermasonryhandler();   // CMUV

// --- ties ---

// What a rectangular or diamond tie step needs besides the frame's pending count and note.
struct tievalues {
  double insidelength = 0;  // Li
  double insidewidth = 0;   // Wi
  double hook = 0;          // k, the hook at each end
  bool seismic = false;     // "T1" instead of "T2"
  std::string mark;         // given mark (blank: none)
  std::string bendtype;     // given bend type (blank: none)
  bool giventype = false;   // the type text replaces the bend type, no stirrup dims
  std::string typetext;
  double gvalue = 0;        // dimension G when above 0
  // Further measures of the element handlers for tiedimensions.
  bool pier = false;
  double corediameter = 0;
  double secondhook = 0;
};

// n ties (the pending count) of tag length 2 Li + 2 Wi + 2 k: "T1"/"T2" or the given type,
// the pending note, dimensions by footingbarsgenerate and stirrupdims, G when given; with
// setting 282 a note on a tie with J, O, H or K moves to a following blank line.
void addrectangularties(engineframe& f, const tievalues& t);
// n "T4" diamond ties: A = G = k, H = Li, K = Wi.
void adddiamondties(engineframe& f, const tievalues& t);

// One group of ties or stirrups of a structural element (the pending count set by the caller).
struct tiegroup {
  std::string tietype;   // "T1", "T2", "S4" ...
  bool t1 = false;       // T1 hooks and type
  std::string label;     // element label, e.g. GB5
  std::int32_t location = 0;  // -1 left support, -2 right support, 0 none, > 0 the spacing
  bool piermode = false;
  std::string variantmark;
  double insidelength = 0, insidewidth = 0;
  bool pier = false;
  double corediameter = 0;
};
// Hook and legs of the size, the group's note by location, then addrectangularties.
void addtiegroup(engineframe& f, const tiegroup& g);
// The note addtiegroup writes (for the element handlers that word their own lines).
std::string tiegroupnote(const tiegroup& g);

// The bend dimensions of a generated tie (hookedbar false) or hooked bar (true) by its type.
void tiedimensions(store::barline& tie, const store::barline& functionline, bool hookedbar,
                   const std::string& hooktype, double h, double w, double d, bool pier, double corediameter,
                   double g);
// The tie dimensions of a generated tie line: tiedimensions of a closed tie.
void footingbarsgenerate(store::barline& tie, const store::barline& functionline, const tievalues& t);

// --- spirals ---

struct spiralvalues {
  double diameter = 0;   // D, clearance removed
  double turns = 0;      // T
  double pitch = 0;      // P
  double height = 0;     // h
  std::int32_t stock = 0;  // S
  std::int32_t quantity = 0;  // spirals (the pending count of one piece per spiral)
  bool drilledpier = false;  // "T99" lines with the pier's diameter and pitch
  std::int32_t pierdiameter = 0;
  std::int32_t pierpitch = 0;
  double pierlength = 0;        // the pier's spiral developed over its zones' pitches
  std::int32_t piecepitch = 0;  // the pitch a stock piece of the pier's spiral is wound at
};
// The spirals as lines: one piece per spiral, or with setting 165 pieces of whole stock bars.
void addspiralruns(engineframe& f, const spiralvalues& s);

}  // namespace functions

namespace functions {

// What the ring function reads of the drawing side, which fills it once at start-up.
struct ringhookset {
  // The arc flag of the function line's callout (by its call number).
  platform::seam<bool(const store::barline& functionline)> calloutarcflag{"functions::ringhooks.calloutarcflag"};
  // True while the code was picked from the drawing as "DD".
  platform::seam<bool()> pickeddd{"functions::ringhooks.pickeddd"};
};
inline ringhookset ringhooks;
inline void resetringhooks() { ringhooks = ringhookset{}; }
inline const int ringhooksreset = platform::registerstatereset(&resetringhooks);

}  // namespace functions
