/*
 * Turns a function code, typed in full or shortened, into a table slot and answers questions about
 * bar lines from that slot. Two tables share the slot numbers: the picker texts, copied into the
 * shared fg.functioncodes by the load, and the constant rows of traits. lookupfunctioncode reads
 * the loaded texts, accepts abbreviations and rewrites its argument; traitsofcode reads the
 * constant rows, wants the full spelling and changes nothing. The line tests that go through
 * linehasfunctioncode therefore edit the line they ask about, while iscommentline and ismeshline
 * leave it alone. The load depends on cadproductmode, so that setting has to stand before the
 * first lookup.
 */
#include "functions/engine/functioncodes.h"

#include <iterator>

#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/engine/state.h"
#include "functions/inputs/inputslots.h"
#include "materials/materials.h"
#include "units/quantities.h"

namespace functions {

namespace {

constexpr std::int16_t lastcode = lastfunctioncode;

// The first four characters of an entry are its code, so a three-letter code needs a blank before
// the colon. Order matters twice: the position is the slot number, and a shortened code goes to
// the first entry it begins. "M" gives MESH (9) because MLEN (22) and MACR (25) come later.
const char* const entries[] = {
    "",
    "NONE: YOU ENTER THE LENGTH OF THE BAR",
    "Line: BARS COVER A RECTANGLE IN ONE DIRECTION",
    "Grid: BARS COVER A RECTANGLE IN BOTH DIRECTIONS",
    "Vary: VARIABLE LENGTH BARS BETWEEN TWO LENGTHS",
    "Dnut: DONUT SHAPE (CONCENTRIC CIRCLES)",
    "CIrc: CIRCULAR AREA SPANNED 1-WAY BY PARALLEL BARS",
    "RAdi: BARS RADIATE OUT FROM THE CENTER OF A CIRCLE",
    "Sprl: SPIRAL BARS COMPUTATION",
    "Mesh: WIRE MESH COMPUTATION FOR SHEETS OR ROLLS",
    "RTi : RECTANGULAR TIE (NOT SEISMIC)",
    "RTIS: RECTANGULAR TIE (SEISMIC)",
    "CTi : CIRCULAR TIE (NOT SEISMIC)",
    "CTIS: CIRCULAR TIE (SEISMIC)",
    "3rt : 3 RECTANGULAR TIES IN COMBINATION",
    "3RTS: 3 RECTANGULAR TIES IN COMBINATION (SEISMIC)",
    "BDt : BOX AND DIAMOND TIE (NOT SEISMIC)",
    "BDTS: BOX AND DIAMOND TIE (SEISMIC)",
    "COLv: COLUMN VERTICAL WITH LAP",
    "Beam: GRADE BEAM DETAILING",
    "Panl: TILT-UP WALLS WITH OPENING(S)",
    "GRix: LIKE GRID BUT 2 SIZES OR SPACINGS",
    "MLen: MULTIPLE LENGTHS ARE ADDED TOGETHER",
    "Octa: RECTANGULAR GRID OVER OCTAGON W/EDGE BARS",
    "CMuv: CONCRETE MASONRY WALL VERTICAL BARS",
    "MAcr: MACRO FORMULA COMPUTATION (1-900)",
    "C   : COMMENT LINE ONLY (OTHERWISE, LINE IS EMPTY)",
    "Hexa: RECTANGULAR GRID OVER HEXAGON W/EDGE BARS",
    "Rang: RECTANGULAR GRID OVER ANY SHAPE (LWPLINE)",
    "Elli: CONCENTRIC ELLIPSES (OVAL RUNS OF BARS)",
    "DRpr: DRILLED PIER (CAISSON)",
    "COlm: COLUMN VERTS,DOWELS,TIES",
    "FCon: FTG CONT, W/CONT BARS, TRANSV, DWL, STANDEE",
    "STif: STIFFENER CAGES FOR TILT-WALL PANELS",
    "FPad: SPREAD FOOTING (FTG PAD) WITH STANDEE",
};
// Checks only the count. An entry put in the wrong place still compiles and shifts every slot
// behind it away from its row of traits.
static_assert(std::size(entries) == lastcode + 1, "one picker entry for every slot up to lastfunctioncode");

// RANG needs its slot by number because its table text is blank without cadproductmode, so a scan
// of the table cannot find it then.
constexpr std::int16_t rangindex = 28;

using pc = pickchoices;
using sk = stretchkind;
constexpr const char* eachway = ", this is the size of the bars Each Way";

// Every code's row by table slot; the rows list only what differs from codetraits' defaults.
constexpr codetraits traits[] = {
    {},
    {.index = 1, .code = "NONE"},
    {.index = 2, .code = "LINE", .calculates = true, .draws = true, .outline = true, .rectangle = true,
     .marked = true, .questions = 13, .quantity = {3, 2, 9}, .picks = pc::all, .stretch = sk::rectangle,
     .onetwoquestions = {10}, .runs = runlayout::oneway},
    {.index = 3, .code = "GRID", .calculates = true, .draws = true, .outline = true, .rectangle = true,
     .marked = true, .questions = 13, .picks = pc::all, .sizesuffix = eachway, .stretch = sk::rectangle,
     .layersquestion = 12, .onetwoquestions = {11}, .runs = runlayout::twoway},
    {.index = 4, .code = "VARY", .calculates = true, .draws = true, .outline = true, .rotates = false,
     .blinksonce = true, .marked = true, .questions = 12, .quantity = {4, 3, 8}, .picks = pc::drawonly,
     .onetwoquestions = {11}, .markhooks = {inputs::vary::hook1, inputs::vary::hook2},
     .runs = runlayout::varying},
    {.index = 5, .code = "DNUT", .calculates = true, .draws = true, .outline = true, .blinksonce = true,
     .marked = true, .questions = 10, .picks = pc::drawonly,
     .pointprompt = "DNUT: Pick the Center Point of the concentric circles"},
    {.index = 6, .code = "CIRC", .calculates = true, .draws = true, .outline = true, .blinksonce = true,
     .marked = true, .questions = 11, .quantity = {2, 1, 5}, .picks = pc::all, .pickprompt = "Pick the Circle",
     .pointprompt = "Pick the Center Point of the Circle", .stretch = sk::diameter, .layersquestion = 9,
     .onetwoquestions = {7}, .markhooks = {inputs::circ::hook}},
    {.index = 7, .code = "RADI", .calculates = true, .draws = true, .outline = true, .blinksonce = true,
     .marked = true, .questions = 10, .picks = pc::drawonly, .pointprompt = "Pick the Center Point of the Circle"},
    {.index = 8, .code = "SPRL", .calculates = true, .questions = 8},
    {.index = 9, .code = "MESH", .calculates = true, .questions = 5, .picks = pc::mesh,
     .sizesuffix = ", sheets/rolls, examples are: SW2.1   RW1.4", .pickprompt = "Pick the Structure for MESH"},
    {.index = 10, .code = "RTI", .calculates = true, .onemark = true, .marked = true, .questions = 11,
     .quantity = {4, 3, 6}},
    {.index = 11, .code = "RTIS", .calculates = true, .onemark = true, .marked = true, .questions = 11,
     .quantity = {4, 3, 6}},
    {.index = 12, .code = "CTI", .calculates = true, .onemark = true, .marked = true, .questions = 8,
     .quantity = {3, 2, 7}},
    {.index = 13, .code = "CTIS", .calculates = true, .onemark = true, .marked = true, .questions = 8,
     .quantity = {3, 2, 7}},
    {.index = 14, .code = "3RT", .calculates = true, .questions = 7, .quantity = {4, 3, 6}},
    {.index = 15, .code = "3RTS", .calculates = true, .questions = 7, .quantity = {4, 3, 6}},
    {.index = 16, .code = "BDT", .calculates = true, .questions = 7, .quantity = {4, 3, 6}},
    {.index = 17, .code = "BDTS", .calculates = true, .questions = 7, .quantity = {4, 3, 6}},
    // COLV's clearance is the question labelled "Clrance", 7, as for the other codes.
    {.index = 18, .code = "COLV", .calculates = true, .questions = 8, .quantity = {3, 2, 7}},
    {.index = 19, .code = "BEAM", .calculates = true, .structureelement = true, .page = true, .draws = true,
     .outline = true, .rotates = false, .blinksonce = true, .sizeinquestions = true, .marked = true, .drawchoice = 49,
     .questions = 75, .initdims = initdimensions::copy},
    {.index = 20, .code = "PANL", .calculates = true, .structureelement = true, .page = true, .draws = true,
     .outline = true, .rotates = false, .blinksonce = true, .sizeinquestions = true, .commentparameters = true,
     .marked = true, .drawchoice = 47, .questions = 75, .pickprompt = "Pick an outer edge of the pre-drawn PANEL",
     .initdims = initdimensions::copy},
    {.index = 21, .code = "GRIX", .calculates = true, .draws = true, .outline = true, .rectangle = true,
     .marked = true, .questions = 17, .picks = pc::all,
     .sizesuffix = ", this is the size of the bars running Lengthwise", .stretch = sk::rectangle,
     .layersquestion = inputs::grix::layers, .onetwoquestions = {inputs::grix::hookcode},
     .secondsize = inputs::grix::widthsize, .runs = runlayout::twosizes},
    {.index = 22, .code = "MLEN", .calculates = true, .questions = 13, .quantity = {2, 1, 10}},
    {.index = 23, .code = "OCTA", .calculates = true, .draws = true, .outline = true, .blinksonce = true,
     .questions = 14, .picks = pc::all, .sizesuffix = eachway, .pickprompt = "Pick an edge of the Octagon"},
    {.index = 24, .code = "CMUV", .calculates = true, .draws = true, .outline = true, .rotates = false,
     .rectangle = true, .onemark = true, .marked = true, .questions = 11, .quantity = {4, 3, 0}, .picks = pc::all,
     .pickprompt = "Pick any edge of the CMU Wall", .stretch = sk::rectangle,
     .stretchaxes = {inputs::cmuv::span, inputs::cmuv::wallheight},
     .onetwoquestions = {inputs::cmuv::barsperposition, inputs::cmuv::hookcode}, .runs = runlayout::wall},
    {.index = 25, .code = "MACR", .calculates = true, .questions = 13, .quantity = {2, 1, 0}},
    {.index = 26, .code = "C"},
    {.index = 27, .code = "HEXA", .calculates = true, .draws = true, .outline = true, .blinksonce = true,
     .questions = 12, .picks = pc::all, .sizesuffix = eachway, .pickprompt = "Pick an edge of the Hexagon"},
    // The range's bars are laid by the drawing over an outline the user drew: no handler and
    // no outline of its own.
    {.index = 28, .code = "RANG", .page = true, .draws = true, .blinksonce = true, .questions = 50,
     .picks = pc::range, .sizesuffix = ", this is the size of the bars running L-R (HORZ)",
     .pickprompt = "Pick the Structure for Range", .stretch = sk::range,
     .onetwoquestions = {inputs::rang::direction}, .secondsize = inputs::rang::verticalsize, .matchesmarks = false,
     .initdims = initdimensions::clear, .runs = runlayout::range},
    {.index = 29, .code = "ELLI", .calculates = true, .marked = true, .questions = 8},
    {.index = 30, .code = "DRPR", .calculates = true, .structureelement = true, .page = true, .draws = true,
     .outline = true, .rotates = false, .blinksonce = true, .sizeinquestions = true, .commentparameters = true,
     .marked = true, .drawchoice = 49, .questions = 75},
    {.index = 31, .code = "COLM", .calculates = true, .structureelement = true, .page = true, .draws = true,
     .outline = true, .rotates = false, .blinksonce = true, .sizeinquestions = true, .commentparameters = true,
     .marked = true, .drawchoice = 49, .questions = 75},
    {.index = 32, .code = "FCON", .calculates = true, .structureelement = true, .page = true, .draws = true,
     .outline = true, .rotates = false, .blinksonce = true, .commentparameters = true, .marked = true,
     .drawchoice = 49, .questions = 75},
    {.index = 33, .code = "STIF", .calculates = true, .structureelement = true, .page = true, .draws = true,
     .outline = true, .rotates = false, .blinksonce = true, .commentparameters = true, .marked = true,
     .drawchoice = 49, .questions = 50, .initfrom = inputs::panlindex},
    {.index = 34, .code = "FPAD", .calculates = true, .structureelement = true, .page = true, .draws = true,
     .outline = true, .rotates = false, .blinksonce = true, .marked = true, .drawchoice = 49, .questions = 50},
};
// Again the count alone is checked. A row's index must equal its position by hand: traitsofindex
// goes by position, while codedlineat and the abbreviations take the index stored in the row.
static_assert(std::size(traits) == lastcode + 1, "one row of traits for every slot up to lastfunctioncode");

// Short abbreviations that name another code than the first entry they begin.
struct abbreviation {
  // Compared with the whole upper-cased text, not as a prefix, so "CO" does not catch "COL".
  const char* typed;
  // Must be a full spelling from traits; anything else resolves to slot 0 and would wipe out the
  // match already found.
  const char* code;
};
// By prefix alone "B" would give BDT (16), "CO" COLV (18), "GR" GRID (3) and "C" CIRC (6); these
// pairs send them to BEAM (19), COLM (31), GRIX (21) and C (26).
constexpr abbreviation abbreviations[] = {{"FC", "FCON"}, {"CO", "COLM"}, {"GR", "GRIX"},
                                          {"B", "BEAM"},   {"C", "C"},     {"E", "ELLI"}};

// The table as loaded; a lookup before the start-up load still sees the codes.
const std::vector<std::string>& table() {
  // Slot 1 shows whether the load has run, since it is filled in every mode, whereas an empty RANG
  // slot is normal. The size is tested first so that slot 1 is not read from a shorter vector.
  if (fg.functioncodes.size() != lastcode + 1 || fg.functioncodes[1].empty()) loadfunctioncodetable();
  return fg.functioncodes;
}

// The canonical code of a slot: its first four characters upper-cased.
std::string canonical(std::int16_t index) {
  // A three-letter code keeps its padding: slot 10 gives "RTI " with a trailing blank. Code that
  // compares the result must trim it first, as traitsofcode does. Slot 0 and an unloaded RANG slot
  // give an empty string.
  const auto& t = table();
  if (index < 0 || index > lastcode) return "";
  return core::ucase(core::left(t[static_cast<std::size_t>(index)], 4));
}

}  // namespace

// The row is a constant that lives as long as the program, so callers may keep the reference. The
// answer does not depend on the load or on cadproductmode; slot 28 describes RANG in either case.
const codetraits& traitsofindex(std::int16_t index) {
  return traits[index >= 0 && index <= lastcode ? static_cast<std::size_t>(index) : 0];
}

// An abbreviation ends in slot 0 here: "GR" has every trait off, though lookupfunctioncode reads
// it as GRIX. Callers holding typed text need to normalise it first.
const codetraits& traitsofcode(const std::string& code) {
  const std::string c = core::ucase(core::trimvariant(code));
  if (c.empty()) return traits[0];
  for (const codetraits& t : traits)
    if (c == t.code) return t;
  return traits[0];
}

// The layouts are listed by name, so a new runlayout value counts as not straight until it is
// added here.
bool straightruns(runlayout runs) {
  return runs == runlayout::oneway || runs == runlayout::twoway || runs == runlayout::twosizes ||
         runs == runlayout::wall || runs == runlayout::varying;
}

// The result points at the caller's vector, which must outlive it, and the slot is a snapshot: a
// later change of the line's code does not reach it. The code must already be spelled in full,
// otherwise a valid line gets slot 0.
codedline codedlineat(std::vector<store::barline>& lines, std::int32_t index) {
  codedline at{&lines, index, 0};
  if (at.valid()) at.slot = traitsofcode(at.line().code).index;
  return at;
}

void loadfunctioncodetable() {
  fg.functioncodes.assign(lastcode + 1, std::string());
  for (std::int16_t i = 1; i <= lastcode; ++i) {
    // The skipped slot stays an empty string, which the prefix scan passes over. table() does not
    // notice a later change of cadproductmode; only another load fills or empties the slot.
    if (i == rangindex && !settings::gs.cadproductmode) continue;
    fg.functioncodes[static_cast<std::size_t>(i)] = entries[i];
  }
}

// Runs the prefix scan first and then lets the special cases replace its result, so their order
// decides. Blank text is a prefix of the first entry and gives 1, NONE, not 0.
std::int16_t functioncodefromabbreviation(const std::string& text) {
  const std::string t = core::ucase(core::trimvariant(text));
  const auto& codes = table();
  std::int16_t result = 0;
  for (std::int16_t i = 1; i <= lastcode; ++i) {
    // The entry is cut to the typed length before comparing: for "MA" the leads are "ME" at slot
    // 9, "ML" at 22 and "MA" at 25, which matches. Text that runs on past the code is compared
    // with the picker's description too.
    const std::string lead = core::left(core::ucase(codes[static_cast<std::size_t>(i)]),
                                        static_cast<std::int64_t>(t.size()));
    // Only a blank text may be compared with an empty slot; any other text passes over it.
    if (codes[static_cast<std::size_t>(i)].empty() && !t.empty()) continue;
    if (core::sametextignorecase(lead, t)) {
      // The first match ends the scan, which makes the table order the rule for ambiguous
      // prefixes.
      result = i;
      break;
    }
  }
  // "3" alone would otherwise mean 3RT (14). With parmsline130 set it names no function, and
  // lookupfunctioncode then erases it.
  if (t == "3" && settings::gs.parmsline130) return 0;
  for (const abbreviation& a : abbreviations)
    if (t == a.typed) result = traitsofcode(a.code).index;
  // The scan gives RADI (7) for "R"; RANG takes the letter over only where its slot is loaded.
  if (t == "R" && settings::gs.cadproductmode) result = rangindex;
  return result;
}

// Tries the exact code, then the abbreviation rule, then writes the canonical spelling back. Blank
// text stays blank but gets index 1, so an index above 0 does not by itself mean a function.
void lookupfunctioncode(std::string& text, std::int16_t& index) {
  text = core::ucase(core::trimvariant(text));
  index = 0;
  // No code but C is shorter than three characters, and C is in the abbreviation list, so short
  // text skips the exact scan.
  if (text.size() < 3) {
    index = functioncodefromabbreviation(text);
  } else {
    const auto& codes = table();
    // Exact codes go before prefixes so that RTI cannot be taken for RTIS, whatever their order.
    // The trailing blank of a three-letter entry is cut, or "RTI" would never equal it.
    for (std::int16_t i = 1; i <= lastcode && index == 0; ++i)
      if (core::rtrimblanks(core::ucase(core::left(codes[static_cast<std::size_t>(i)], 4))) == text) index = i;
    // Reached by partial codes: "COL" has no exact match and becomes COLV (18), the first entry it
    // begins, although "CO" becomes COLM (31).
    if (index == 0) index = functioncodefromabbreviation(text);
  }
  // RANG in full is known in every mode. It must return before the line below, where the empty
  // slot of a table loaded without cadproductmode would erase the text.
  if (core::sametextignorecase(text, "RANG")) {
    index = rangindex;
    text = "RANG";
    return;
  }
  // An unknown code has index 0, whose canonical spelling is empty; this is where it is erased.
  if (!core::isblanktext(text)) text = canonical(index);
}

std::int16_t functioncodeindex(std::string& text) {
  std::int16_t index = 0;
  lookupfunctioncode(text, index);
  return index;
}

bool linehasfunctioncode(store::barline& line) {
  // Most lines carry no code: a blank field reads as NONE, no function, and nothing to write
  // back (the grid asks this for every cell it shows).
  if (core::isblanktext(line.code)) return false;
  // The lookup works on a copy and the result is then stored, so asking about a line with "gr"
  // leaves "GRIX" in it, and an unknown code leaves the field empty.
  std::int16_t index = 0;
  std::string code = line.code;
  lookupfunctioncode(code, index);
  // Only a typed code is written back in its canonical form: a blank field keeps its own bytes,
  // so a list saved unchanged stays byte for byte what it was.
  if (!core::isblanktext(line.code)) line.code = code;
  // Leaves out 0, an unknown code, and 1, NONE, where the user enters the bar's length and nothing
  // is generated.
  return index >= 2;
}

bool iscolmcode(const std::string& text) { return core::ucase(core::trimvariant(text)) == "COLM"; }

bool isdrprcode(const std::string& text) { return core::ucase(core::trimvariant(text)) == "DRPR"; }

// The traits are asked first because PANL and the like keep answers in commentexpanded; without
// that test a filled-in panel would pass for a comment and iscalcfunctionline would refuse it.
bool iscommentline(const store::barline& line) {
  if (traitsofcode(line.code).commentparameters) return false;
  return core::ucase(core::trimvariant(line.code)) == "C" || !core::isblanktext(line.commentexpanded);
}

// Row 0 stands for no material and is not asked for a category. The code is compared as it stands,
// so lower case or padding falls through to the size.
bool ismeshline(const store::barline& line) {
  if (line.code == "MESH") return true;
  const std::int16_t row = materials::materialindexbysize(line.szgr);
  return row != 0 && materials::materialcategory(row) == 2;
}

// The comment test must come first: C is slot 26 and would pass as a function code. A comment line
// also returns before its code can be rewritten.
bool iscalcfunctionline(store::barline& line) {
  if (iscommentline(line)) return false;
  return linehasfunctioncode(line);
}

// The function test comes first and normalises the code, so even a line that turns out to have no
// weight may be changed. A line with pieces and a size but no length passes only when its size is
// no rebar size.
bool linehasweight(store::barline& line) {
  if (linehasfunctioncode(line)) return false;
  if (core::linetotalpieces(line) == 0) return false;
  if (core::isblanktext(line.szgr)) return false;
  // A line with a length weighs whatever its size; only one without asks the materials.
  return line.taglen != 0 || line.cutlen != 0 || !materials::isrebarsize(line);
}

// A function line never passes linehasweight, so it gets in only through the second test, in
// estimating mode. That test takes every index from 2 up.
bool linecountsintotals(store::barline& line) {
  if (linehasweight(line)) return true;
  return linehasfunctioncode(line) && settings::gs.isestimatingmode != 0;
}

bool linehasrecutdata(store::barline& line) {
  if (linehasfunctioncode(line)) return false;
  return line.k9 != 0 || line.rcshoplen != 0 || !core::isblanktext(line.rccode);
}

// The draw choice is reset in the question the code's row names, 49 for BEAM and 47 for PANL.
// Codes without one have 0 there, and the test for q above 0 keeps their answers untouched.
void clearlinecalloutfields(store::barline& line, flag clearfab) {
  if (clearfab) {
    line.fab = "  ";
    line.relindex = 0;
  }
  line.callno = 0;
  line.calloutondrawing = 0;
  line.functiongroup = 0;
  // An unlinked handle is eight blanks, not an empty string; a test for a link has to allow for
  // that.
  line.cadentityhandle = std::string(8, ' ');
  // A copy is no drawn structure yet: its draw choice asks again.
  if (const std::int16_t q = traitsofcode(line.code).drawchoice; q > 0) line.dfinputs[static_cast<std::size_t>(q)] = 0;
}

// Records are emptied in place, not removed, so the lines behind them keep their indices. Lines
// that stay can change too, since the function test rewrites their codes; an unknown code is
// erased while the rest of its line remains.
void blankfunctionandcommentlines(std::vector<store::barline>& lines) {
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (linehasfunctioncode(lines[i]) || iscommentline(lines[i])) lines[i] = store::barline{};
}

}  // namespace functions
