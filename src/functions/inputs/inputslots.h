#pragma once
// Where each function code keeps its answers: slot k of a function line's dfinputs holds the
// answer to question k of the function grid (slot 0 none). The structure-element codes keep
// their further questions elsewhere (their own headers). And the storing of one typed answer
// by its prompt type.
#include <cstdint>
#include <string>

#include "platform/seam.h"
#include "store/records.h"

namespace functions::inputs {

// Function-code indexes.
inline constexpr std::int16_t noneindex = 1, lineindex = 2, gridindex = 3, varyindex = 4, dnutindex = 5,
                              circindex = 6, radiindex = 7, sprlindex = 8, meshindex = 9, rtiindex = 10,
                              rtisindex = 11, ctiindex = 12, ctisindex = 13, rt3index = 14, rt3sindex = 15,
                              bdtindex = 16, bdtsindex = 17, colvindex = 18, beamindex = 19, panlindex = 20,
                              grixindex = 21, mlenindex = 22, octaindex = 23, cmuvindex = 24, macrindex = 25,
                              commentindex = 26, hexaindex = 27, rangindex = 28, elliindex = 29, drprindex = 30,
                              colmindex = 31, fconindex = 32, stifindex = 33, fpadindex = 34;

namespace line {
inline constexpr int length = 1, span = 2, spacing = 3, stock = 4, lap = 5, qty = 6, hook1 = 7, hook2 = 8,
                     clearance = 9, hookcode = 10, stockrounding = 11, hookstock = 12, questions = 13;
}
namespace grid {
inline constexpr int length = 1, width = 2, spacing = 3, stock = 4, lap = 5, lengthhook1 = 6, lengthhook2 = 7,
                     widthhook1 = 8, widthhook2 = 9, clearance = 10, hookcode = 11, layers = 12, questions = 13;
}
namespace vary {
inline constexpr int length1 = 1, length2 = 2, span = 3, spacing = 4, stock = 5, lap = 6, qty = 7, clearance = 8,
                     hook1 = 9, hook2 = 10, hookcode = 11, questions = 12;
}
namespace dnut {
inline constexpr int radius1 = 1, radius2 = 2, spacing = 3, stock = 4, lap = 5, clearance = 6, degrees = 7,
                     sectorclearance = 8, bendall = 9, questions = 10;
}
namespace circ {
inline constexpr int diameter = 1, spacing = 2, stock = 3, lap = 4, clearance = 5, hook = 6, hookcode = 7,
                     eachway = 8, layers = 9, centrebar = 10, questions = 11;
}
namespace radi {
inline constexpr int radius = 1, spacing = 2, stock = 3, lap = 4, clearance = 5, innerradius1 = 6,
                     innerradius2 = 7, innerradius3 = 8, degrees = 9, questions = 10;
}
namespace sprl {
inline constexpr int diameter = 1, height = 2, pitch = 3, turns = 4, stock = 5, clearance = 6,
                     turnadjustment = 7, questions = 8;
}
namespace mesh {
inline constexpr int length = 1, width = 2, scrap = 3, clearance = 4, questions = 5, sheets = 6,
                     sheetsr = 7;
}
// RTI and RTIS.
namespace rti {
inline constexpr int length = 1, width = 2, span = 3, spacing = 4, qty = 5, clearance = 6, leftclearance = 7,
                     rightclearance = 8, topclearance = 9, bottomclearance = 10, questions = 11;
}
// CTI and CTIS.
namespace cti {
inline constexpr int diameter = 1, span = 2, spacing = 3, stock = 4, lap = 5, qty = 6, clearance = 7,
                     questions = 8;
}
// 3RT, 3RTS, BDT and BDTS.
namespace rt3 {
inline constexpr int length = 1, width = 2, span = 3, spacing = 4, qty = 5, clearance = 6, questions = 7;
}
namespace colv {
inline constexpr int length = 1, span = 2, spacing = 3, stock = 4, lap = 5, qty = 6, clearance = 7,
                     questions = 8;
}
namespace grix {
inline constexpr int length = 1, width = 2, lengthspacing = 3, lengthstock = 4, lengthlap = 5,
                     lengthhook1 = 6, lengthhook2 = 7, widthhook1 = 8, widthhook2 = 9, widthsize = 10,
                     widthspacing = 11, widthstock = 12, widthlap = 13, clearance = 14, hookcode = 15,
                     layers = 16, questions = 17;
}
namespace mlen {
inline constexpr int span = 1, spacing = 2, qty = 3, length1 = 4, length6 = 9, clearance = 10, hook = 11,
                     bendtype = 12, questions = 13;
}
// OCTA and HEXA (HEXA asks up to outtoout).
namespace octa {
inline constexpr int radius = 1, side = 2, clearance = 3, spacing = 4, stock = 5, lap = 6, matlayers = 7,
                     edgesize = 8, edgelayers = 9, edgelap = 10, outtoout = 11, type14 = 12, centrebar = 13,
                     questions = 14, hexaquestions = 12;
}
namespace cmuv {
inline constexpr int wallheight = 1, topclearance = 2, span = 3, spacing = 4, qty = 5, liftheight = 6, lap = 7,
                     barsperposition = 8, tophook = 9, hookcode = 10, questions = 11;
}
namespace macr {
inline constexpr int span = 1, spacing = 2, qty = 3, macroid = 4, l1 = 5, l8 = 12, questions = 13;
}
namespace rang {
inline constexpr int horizontalspacing = 1, horizontalstock = 2, horizontallap = 3, horizontalhook1 = 4,
                     horizontalhook2 = 5, verticalhook1 = 6, verticalhook2 = 7, verticalsize = 8,
                     verticalspacing = 9, verticalstock = 10, verticallap = 11, clearance = 12,
                     clearanceleft = 13, clearanceright = 14, clearancebottom = 15, clearancetop = 16,
                     direction = 17, horizontallapmax = 18, verticallapmax = 19, hookcode = 20,
                     openinghookhorizontal = 21, openinghookcodehorizontal = 22, openinghookvertical = 23,
                     openinghookcodevertical = 24, bendtype = 25, order = 26, shipstockonly = 27,
                     horizontalshortmax = 29, verticalshortmax = 30, symmetry = 32, hookscircles = 33,
                     hookonstock = 34, quarterinch = 35, questions = 50;
}
namespace elli {
inline constexpr int radiuslong = 1, radiusshort = 2, span = 3, spacing = 4, stock = 5, lap = 6, clearance = 7,
                     questions = 8;
}

// Prompt types of the function grid.
inline constexpr std::int16_t lengthtype = 0, numbertype = 1, sizetype = 2, textcodetype = 3, texttype = 4;

// An answer that cannot be stored comes back with the reason; the slot is left as it was.
struct storeresult {
  bool ok = true;
  std::string message;
};

// Stores the answer typed for question slot (1..49) of a line of the code index by the prompt
// type: a length (brackets negate for DNUT 8, RANG 12 to 16 and COLM 12), a whole number, a
// size or code number, or up to 4 characters packed as character codes (type 4 answers are
// text fields kept elsewhere: nothing is stored here). An empty answer stores 0. RANG inputs 8
// to 11 take their defaults when they come out 0 or negative.
storeresult storefunctioninput(store::barline& line, std::int16_t codeindex, int slot, std::int16_t prompttype,
                               const std::string& answer);
// True when a length answer of that question may be typed in brackets for a negative value.
bool bracketnegativeslot(std::int16_t codeindex, int slot);
// The RANG defaults of an input 8 to 11 that is 0 or negative: input 8 the whole number of the
// size text, 9 to 11 inputs 1 to 3.
void applyrangdefault(store::barline& line, int slot);
void applyrangdefaults(store::barline& line);

// The length calculator of the drawing side, which fills it once at start-up. Until then
// (defaultlengthcalcwrap): the text read as a length; a pick ("--") says "No drawing is open"
// and gives 0, "SQ" gives the side of a square of that area.
std::int32_t defaultlengthcalcwrap(std::string& text);
struct inputhookset {
  platform::seam<std::int32_t(std::string& text)> lengthcalcwrap{"functions::inputs::inputhooks.lengthcalcwrap",
                                                                  defaultlengthcalcwrap};
};
extern inputhookset inputhooks;
void resetinputhooks();
std::int32_t lengthcalcwrap(std::string& text);
// A typed length answer: an area with "SQ" gives the side of its square; E or D is refused with
// the error sound; setup line 180 reads "+" as "."; otherwise the length text.
std::int32_t lengthfromanswer(const std::string& text);

}  // namespace functions::inputs
