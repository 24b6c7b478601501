#pragma once
// What the row apply and its column stages share inside the engine: the call's context, the
// outcome of a stage, and the small helpers over the screen state.
#include <cstdint>
#include <string>

#include "detailing/gridstate.h"
#include "store/records.h"

namespace detailing::editing {

// Grid columns the stages name.
constexpr int collabor = 2, colcode = 11, colqty = 15, colsize = 16, coltag = 18, colcut = 19,
              colmark = 20, coltyp = 21, colnote = 23, coldima = 25, coldimr = 36, colrecut = 41,
              colshipqty = 42, colshiplen = 43, colwholeline = 999, colcomment = -1;

// One call of the row apply.
struct rowcall {
  int index = 0;
  int col = 0;
  std::string text;  // the edited cell's text, normalised
  std::int32_t oldqty = 0;
  std::string oldcode, oldtyp;
  std::string enteredmark;  // the mark as stored by the cell store (mark stages)
  bool wholeline = false;   // called with 999
  bool pageredisplay = false;
  bool zoomrequested = false;
};

enum class outcome { epilogue, noepilogue };

inline store::barline& lineat(int index) { return dg.linearray[static_cast<std::size_t>(index)]; }

extern const std::string crlf;

// The grid row of the line when it is on the current page, else 0.
int rowonpage(int index);
// Writes the cell text of the call's column when the line is on the page.
void setcell(rowcall& c, const std::string& text);

// CAD preference line n is "Y".
bool cadprefyes(int n);

// The call-out fields of a copied line cleared (clearf: also the F field and REL number).
void clearlinecalloutfields(store::barline& line, bool clearf);

// --- stages ---
// Shorthands of every column before the change test.
void commonshorthands(rowcall& c);
// Span and spacing in the multiplier columns and Qty.
void spanspacingentry(rowcall& c);
// Code column: label, LL, NL. True when the edit is complete (epilogue follows).
bool codequickentries(rowcall& c);
outcome codecolumn(rowcall& c);
outcome qtycolumn(rowcall& c);
outcome sizeentry(rowcall& c);
void bendtypeentry(rowcall& c);
void markentry(rowcall& c);
void lengthentry(rowcall& c);
void laborentry(rowcall& c);
void coatingentry(rowcall& c);
void recutentry(rowcall& c);
void dimensionentry(rowcall& c);
void benddimensionrules(rowcall& c, int k);

}  // namespace detailing::editing
