#include "functions/engine/functioncodes.h"

#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/engine/state.h"
#include "materials/materials.h"
#include "units/quantities.h"

namespace functions {

namespace {

constexpr std::int16_t lastcode = 34;

const char* const entries[lastcode + 1] = {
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

constexpr std::int16_t rangindex = 28;

// The table as loaded; a lookup before the start-up load still sees the codes.
const std::vector<std::string>& table() {
  if (fg.functioncodes.size() != lastcode + 1 || fg.functioncodes[1].empty()) loadfunctioncodetable();
  return fg.functioncodes;
}

// The canonical code of a slot: its first four characters upper-cased.
std::string canonical(std::int16_t index) {
  const auto& t = table();
  if (index < 0 || index > lastcode) return "";
  return core::ucase(core::left(t[static_cast<std::size_t>(index)], 4));
}

}  // namespace

void loadfunctioncodetable() {
  fg.functioncodes.assign(lastcode + 1, std::string());
  for (std::int16_t i = 1; i <= lastcode; ++i) {
    if (i == rangindex && !settings::gs.cadproductmode) continue;
    fg.functioncodes[static_cast<std::size_t>(i)] = entries[i];
  }
}

std::int16_t functioncodefromabbreviation(const std::string& text) {
  const std::string t = core::ucase(core::trimvariant(text));
  const auto& codes = table();
  std::int16_t result = 0;
  for (std::int16_t i = 1; i <= lastcode; ++i) {
    const std::string lead = core::left(core::ucase(codes[static_cast<std::size_t>(i)]),
                                        static_cast<std::int64_t>(t.size()));
    if (codes[static_cast<std::size_t>(i)].empty() && !t.empty()) continue;
    if (core::sametextignorecase(lead, t)) {
      result = i;
      break;
    }
  }
  if (t == "3" && settings::gs.parmsline130) return 0;
  if (t.size() == 2) {
    if (t == "FC") result = 32;
    else if (t == "CO") result = 31;
    else if (t == "GR") result = 21;
  } else if (t.size() == 1) {
    if (t == "B") result = 19;
    else if (t == "C") result = 26;
    else if (t == "R" && settings::gs.cadproductmode) result = rangindex;
    else if (t == "E") result = 29;
  }
  return result;
}

void lookupfunctioncode(std::string& text, std::int16_t& index) {
  text = core::ucase(core::trimvariant(text));
  index = 0;
  if (text.size() < 3) {
    index = functioncodefromabbreviation(text);
  } else {
    const auto& codes = table();
    for (std::int16_t i = 1; i <= lastcode && index == 0; ++i)
      if (core::rtrimblanks(core::ucase(core::left(codes[static_cast<std::size_t>(i)], 4))) == text) index = i;
    if (index == 0) index = functioncodefromabbreviation(text);
  }
  if (core::sametextignorecase(text, "RANG")) {
    index = rangindex;
    text = "RANG";
    return;
  }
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
  std::int16_t index = 0;
  std::string code = line.code;
  lookupfunctioncode(code, index);
  // Only a typed code is written back in its canonical form: a blank field keeps its own bytes,
  // so a list saved unchanged stays byte for byte what it was.
  if (!core::isblanktext(line.code)) line.code = code;
  return index >= 2;
}

bool iscolmcode(const std::string& text) { return core::ucase(core::trimvariant(text)) == "COLM"; }

bool isdrprcode(const std::string& text) { return core::ucase(core::trimvariant(text)) == "DRPR"; }

bool iscommentline(const store::barline& line) {
  for (const char* c : {"PANL", "DRPR", "COLM", "FCON", "STIF"})
    if (core::sametextignorecase(line.code, c)) return false;
  return core::ucase(core::trimvariant(line.code)) == "C" || !core::isblanktext(line.commentexpanded);
}

bool ismeshline(const store::barline& line) {
  if (line.code == "MESH") return true;
  const std::int16_t row = materials::materialindexbysize(line.szgr);
  return row != 0 && materials::materialcategory(row) == 2;
}

bool iscalcfunctionline(store::barline& line) {
  if (iscommentline(line)) return false;
  return linehasfunctioncode(line);
}

bool linehasweight(store::barline& line) {
  if (linehasfunctioncode(line)) return false;
  if (core::linetotalpieces(line) == 0) return false;
  if (core::isblanktext(line.szgr)) return false;
  return !materials::isrebarsize(line) || line.taglen != 0 || line.cutlen != 0;
}

bool linecountsintotals(store::barline& line) {
  if (linehasweight(line)) return true;
  return linehasfunctioncode(line) && settings::gs.isestimatingmode != 0;
}

bool linehasrecutdata(store::barline& line) {
  if (linehasfunctioncode(line)) return false;
  return line.k9 != 0 || line.rcshoplen != 0 || !core::isblanktext(line.rccode);
}

void clearlinecalloutfields(store::barline& line, flag clearfab) {
  if (clearfab) {
    line.fab = "  ";
    line.relindex = 0;
  }
  line.callno = 0;
  line.calloutondrawing = 0;
  line.functiongroup = 0;
  line.cadentityhandle = std::string(8, ' ');
  if (core::sametextignorecase(line.code, "BEAM")) line.dfinputs[49] = 0;
  if (core::sametextignorecase(line.code, "PANL")) line.dfinputs[47] = 0;
  for (const char* c : {"STIF", "FCON", "FPAD", "BEAM"})
    if (core::sametextignorecase(line.code, c)) line.dfinputs[49] = 0;
  if (isdrprcode(line.code) || iscolmcode(line.code)) line.dfinputs[49] = 0;
}

void blankfunctionandcommentlines(std::vector<store::barline>& lines) {
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (linehasfunctioncode(lines[i]) || iscommentline(lines[i])) lines[i] = store::barline{};
}

}  // namespace functions
