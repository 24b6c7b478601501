#pragma once
// The function-code table and the tests every walk over a bar list asks of a line: function
// line, comment line, mesh line, carries weight, counts in the totals, has recut data; and the
// two resets (a copied line's drawing links, a list's function and comment lines).
//
// A test that looks at a line's function code writes the code's canonical spelling back into
// the line: an abbreviation is spelled out, an unknown code erased.
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"
#include "store/records.h"

namespace functions {

using flag = core::flag;

// The last slot of the function-code table (slot 0 stays empty).
inline constexpr std::int16_t lastfunctioncode = 34;

// Fills slots 1..lastfunctioncode of fg.functioncodes (RANG's only with cadproductmode);
// earlier contents are dropped. Called once at start-up, after cadproductmode is set.
void loadfunctioncodetable();

// Normalises text in place (trimmed, upper case, then the canonical code; an unknown code is
// erased, a blank one stays blank) and writes its index 0..lastfunctioncode into index.
void lookupfunctioncode(std::string& text, std::int16_t& index);
// The prefix and abbreviation rule alone: 0 when nothing matches.
std::int16_t functioncodefromabbreviation(const std::string& text);
// lookupfunctioncode as a function (the text is normalised the same way).
std::int16_t functioncodeindex(std::string& text);
// The line's code is looked up and written back; true for index 2 and up (the comment code too).
bool linehasfunctioncode(store::barline& line);

// What the program does with each code, one row per table slot: the engine, the detailing
// screen, the function grid and the drawing ask these instead of listing codes of their own.
// A new code is one row here plus the handler, prompt page, dispatch branch and outline its
// row promises (tests/cad/structures/codetable_test.cpp walks the table against them).
enum class pickchoices : std::uint8_t {
  none,      // the size cell takes no pick suffix
  all,       // P, PD, D and DD
  drawonly,  // D and DD
  mesh,      // P: a polyline of the sheets or rolls
  range,     // PD (and PO for the openings)
};

// Where a typed quantity ("Q12") is spread on a code's row of questions: the spacing it
// becomes, the span it covers and the clearance taken off both ends (0: none).
struct quantitycells {
  std::int8_t spacing = 0, span = 0, clearance = 0;
};

// How -Stretch- changes a code's drawn structure.
enum class stretchkind : std::uint8_t {
  none,       // refused as no structure it can stretch
  rectangle,  // by its length and width questions (stretchaxes); the structure must not be rotated
  diameter,   // a circle: the first question is the diameter, grown or shrunk by the drag
  range,      // laid over the user's own outline: stretched without a callout record of its own
};

// The questions a stretch of a rectangle changes, across and up the drawing; 0 and 0: the
// length (1) along the structure's length side and the width (2) across it.
struct stretchquestions {
  std::int8_t horizontal = 0, vertical = 0;
};

// How a structure's line starts from an earlier line (the dimension fields the copy takes).
enum class initdimensions : std::uint8_t {
  keep,   // the new line keeps its own
  copy,   // the earlier line's (a panel drawn from a picked outline keeps its own)
  clear,  // none: they are worked out again from the drawing
};

// How the drawing lays a code's runs of bars, and so which of its questions are the clearance,
// the spacing, the stock, the lap and the hooks of a run; a straight layout's outline and a pick
// of it follow the same questions.
enum class runlayout : std::uint8_t {
  none,      // no runs of its own: another generator draws its bars, or nothing does
  oneway,    // straight runs one way over a rectangle, hooks at both ends (LINE); no span: no outline
  twoway,    // both ways over a rectangle, one size (GRID)
  twosizes,  // both ways, the second way with its own size, spacing, stock and lap (GRIX)
  wall,      // lift bars up a wall from its foot to its top clearance, spread across its span (CMUV);
             // its outline and a pick of it take the span across and the wall height up
  varying,   // bars of a length varying across a trapezoid (VARY)
  range,     // over an outline the user drew, cut at its openings (RANG)
};

struct codetraits {
  std::int16_t index = 0;
  const char* code = "";             // the canonical spelling, trimmed ("RTI", "C")
  bool calculates = false;           // the engine has a handler for it
  bool structureelement = false;     // BEAM, PANL, DRPR, COLM, FCON, STIF, FPAD: marks of their own
  bool page = false;                 // the function grid asks its questions on a page, not in a row
  bool draws = false;                // the drawing's dispatcher has a branch for it
  bool outline = false;              // the outline drawer draws its structure
  bool rotates = true;               // placed by a point, the rotation is asked (else angle 0)
  bool rectangle = false;            // its outline is a rectangle: stretched, runs counted as drawn
  bool blinksonce = false;           // its callouts are a structure with its runs: erased with one blink
  bool sizeinquestions = false;      // the bar sizes are answers: a pick does not store the size cell
  bool commentparameters = false;    // commentexpanded holds text answers, not a comment
  bool onemark = false;              // every generated bar gets the one mark
  bool marked = false;               // its generated set is marked when the screen computes it
  std::int16_t drawchoice = 0;       // the question holding the draw choice (0: none)
  std::int16_t questions = 0;        // questions on its prompt page (0: none)
  quantitycells quantity = {};       // codes with one plain span; the others have rules of their own
  pickchoices picks = pickchoices::none;
  const char* sizesuffix = "";       // added to the size prompt of the Code column
  const char* pickprompt = "";       // asked when its structure is picked ("": "Pick the Length")
  const char* pointprompt = "";      // asked for a centre point ("": the lower left point)
  stretchkind stretch = stretchkind::none;
  stretchquestions stretchaxes = {};
  std::int8_t layersquestion = 0;    // the question of bar layers, at most 8 (0: none)
  std::int8_t onetwoquestions[2] = {};  // row questions answered 1, 2 or blank (0: unused)
  std::int8_t markhooks[2] = {};     // marked only when one of these hook questions is given
  std::int8_t secondsize = 0;        // the size question of the bars the other way: marked again
  bool matchesmarks = true;          // new lines may take the marks of matching earlier lines
  std::int16_t initfrom = 0;         // the slot of another code whose line may start this one
  initdimensions initdims = initdimensions::keep;
  runlayout runs = runlayout::none;
};

// The layouts of straight runs over a four-sided outline that the structure's own outline
// draws: oneway, twoway, twosizes, wall and varying.
bool straightruns(runlayout runs);

// Slots 0..lastfunctioncode; slot 0 (no known code, or an index outside the table) has every
// trait off.
const codetraits& traitsofindex(std::int16_t index);
// The row of a code spelled in full, compared trimmed and upper-cased; no abbreviation is read
// and nothing is written back. An unknown or blank code gives slot 0.
const codetraits& traitsofcode(const std::string& code);

// A function line as a screen hands it to the drawing: the list it stands in, its place there
// and its code's table slot, looked up once where the line's code was read. The drawing asks
// the slot's row instead of reading the code again.
struct codedline {
  std::vector<store::barline>* lines = nullptr;
  std::int32_t index = 0;
  std::int16_t slot = 0;
  // A line of the list (index 1 and up); the line list's row 0 is no line.
  bool valid() const { return lines && index >= 1 && static_cast<std::size_t>(index) < lines->size(); }
  // Only when valid().
  store::barline& line() const { return (*lines)[static_cast<std::size_t>(index)]; }
  const codetraits& traits() const { return traitsofindex(slot); }
};
// The line at index with its code's slot (traitsofcode of its code); slot 0 where there is no
// line at index.
codedline codedlineat(std::vector<store::barline>& lines, std::int32_t index);

bool iscolmcode(const std::string& text);
bool isdrprcode(const std::string& text);
// Code "C", or text in commentexpanded; never for PANL, DRPR, COLM, FCON and STIF, which keep
// text parameters there. The code is not rewritten.
bool iscommentline(const store::barline& line);
// Code field exactly "MESH", or a mesh material. The code is not rewritten.
bool ismeshline(const store::barline& line);
// A function line the engine expands: no comment line, and a function code.
bool iscalcfunctionline(store::barline& line);
// No function code, pieces not 0, a size, and a tag or cut length unless it is no rebar size.
bool linehasweight(store::barline& line);
// Carries weight, or is a function line in estimating mode.
bool linecountsintotals(store::barline& line);
// No function code and a ship quantity, recut shop length or recut code.
bool linehasrecutdata(store::barline& line);

// Unlinks a copied line from the drawing; with clearfab also its F field and REL number.
void clearlinecalloutfields(store::barline& line, flag clearfab);
// Every function or comment line from index 1 on becomes an empty record.
void blankfunctionandcommentlines(std::vector<store::barline>& lines);

}  // namespace functions
