#pragma once
// The line editing engine: every committed cell of the detailing grid reaches its bar line
// through aroweditedperformallchanges, which normalises the text, tests whether the cell really
// changed, stores it, runs the stage of the column (size, bend type, mark, lengths, dimensions,
// labor, coating, quantity formula, recut) and ends in one epilogue (lengths, weight, lines with
// the same mark, redisplay). It works on detailing::dg and runs without a window.
//
// The Code and Qty column stages and the function-code picker are called directly; the drawing
// picks, span and spacing and the bend types chart come in through the checked seams of
// editinghooks.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "detailing/gridstate.h"
#include "platform/seam.h"
#include "store/records.h"

namespace detailing {

// Screen flags of the engine that the grid state does not hold itself. The screen's own flags
// stand in for the rest: dg.cancelnextleave keeps the cursor in the refused cell, the leave-cell
// handler acts on dg.copiedfromsamemark, dg.leavecellbusy is set while the engine moves or
// changes lines, and no edit is applied while dg.lenmodereversed or dg.formunloading is set.
struct editingstate {
  flag bentlinechanged = 0;     // a stage changed a bent line's geometry; the epilogue acts on it
  flag releasechanged = 0;      // the list was edited since it was opened
  flag mustchangemark = 0;      // a copy from a same-mark line was declined; the leave-line check acts
  flag matlistclicked = 0;      // a size was clicked in the materials list
  std::string changedmatchingmark;  // mark whose matching lines were just changed together
  std::string chosenbendtype;       // the picture clicked in the bend types chart
  std::int16_t lastkeycode = 0;     // a navigation key pending while the row is applied
  int nextactivateindex = 0;        // a line the cursor goes to after the edit
  store::barline fcnline;           // the function line shown in the function input grid
  int fcnlineindex = 0;
  std::vector<std::string> lstMats;  // the items of the materials list ("Mat List ON")
  int lstMatsindex = -1;              // its selected item, -1 none
  std::string totalweighttext;      // the running total weight as the screen shows it
};
inline editingstate eds;
void reseteditingstate();

// What the stages need of the drawing and the printouts; those libraries fill it at start-up.
struct editinghookset {
  // Span and spacing: the count of bars as text, the spacing text for the note; szgr may be
  // rewritten.
  platform::seam<std::string(std::string& text, std::string& spacingtext, std::string& szgr)> spanspacing{
      "detailing::editinghooks.spanspacing"};
  // The bend types chart, shown modally; sets eds.chosenbendtype (blank: nothing chosen). The
  // printing library's bend types form fills it.
  platform::seam<void()> showbendtypeschart{"detailing::editinghooks.showbendtypeschart"};
  // Two points picked in the drawing: their distance in stored units; false when nothing was
  // picked.
  platform::seam<bool(std::int32_t& distance)> cadpicktwopoints{"detailing::editinghooks.cadpicktwopoints"};
  // The drawing zoomed to a callout for a moment (the drawing library fills it).
  platform::seam<void(std::int16_t callno)> zoomcallout{"detailing::editinghooks.zoomcallout"};
};
extern editinghookset editinghooks;
void reseteditinghooks();


// --- the row apply and its parts ---
void aroweditedperformallchanges(int index, int col);
bool Zcellchanged(const std::string& text, int index, int col);
void setsomefieldssameaslineabove(int index);
// A line whose code has become RANG: the Rq and X it took over from the line above go back to
// what the line held before, since a range's bars are counted by the runs it draws.
void rangkeepsitsownmultipliers(int index);
std::string Markdata(int index);

// --- lines with the same mark ---
// start is set to 1 by the caller; changedmark comes back empty, or mark when lines changed.
void changematchingmarklines(const std::string& mark, int edited, std::vector<store::barline>& lines,
                             int& start, std::string& changedmark);
std::string choosematchingmarknote(int edited, std::vector<store::barline>& lines, bool& nonote);

// --- services the stages share ---
// The hold and critical marks of a line's dimensions in its packed code (first x 100 + second,
// negative when critical): a text ending in "H" holds dimension k, "K" marks it critical (the
// letter is taken off the text), any other text clears the mark of k.
void setorclearholddimension(std::string& text, int index, int k);
bool anydimensionabovezero(const store::barline& line);
// The text of a length typed in a length cell (the length calculator's hook of the screen).
std::int32_t lengthcalcwrap(std::string& text);
// The running total weight: "  12,345 lbs " (quiet total of the list).
std::string releaseweighttext(std::vector<store::barline>& lines);
void cmdtotwtrefreshsub();
// The running total again when lines were inserted or deleted since it was last shown (generated,
// copied, imported or removed lines), once however many arrived.
void runningtotalifstale();

}  // namespace detailing
