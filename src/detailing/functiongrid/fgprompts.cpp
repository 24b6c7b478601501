// The questions of every function code and the grid's layout, captions and cell texts.
#include <cmath>
#include <cstdlib>

#include "core/basic.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/editing/codeqty.h"
#include "detailing/editing/lineediting.h"
#include "detailing/functiongrid/functiongrid.h"
#include "detailing/guidelines.h"
#include "functions/engine/functioncodes.h"
#include "functions/inputs/inputslots.h"
#include "functions/inputs/structureinputs.h"
#include "functions/inputs/structureprompts.h"
#include "functions/inputs/structurestore.h"
#include "materials/sizelookups.h"
#include "platform/dialogs.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace detailing {

namespace slots = functions::inputs;

functiongridhookset functiongridhooks;

// Puts the shared grid state back to its starting values, with handlers detached so that no event
// reaches the editing code. The window's wait callback and the hooks are not touched here; the
// hooks have their own reset.
void resetfunctiongridstate() {
  fcg.zgridfcn.setmaxrows(0);
  fcg.zgridfcn.setmaxcols(0);
  fcg.zgridfcn.edited = nullptr;
  fcg.zgridfcn.keydown = nullptr;
  fcg.zgridfcn.keypress = nullptr;
  fcg.zgridfcn.lostfocus = nullptr;
  fcg.zgridfcn.setvisible(false);
  fcg.rect = twipsrect{};
  fcg.headershown = true;
  fcg.zorder = 1;
  fcg.cellformats.clear();
  // One unused entry at index 0 keeps the arrays counting from 1, so size minus one gives zero
  // questions.
  fcg.fprompttype.assign(1, 0);
  fcg.fpromptlabel.assign(1, "");
  fcg.tfzgridfcnstructure = 0;
  fcg.tfzgridfcndone = 0;
  fcg.editedline = store::barline{};
  fcg.editedlineindex = 0;
  fcg.redocallnofcn = 0;
  fcg.lencalcopen = 0;
  fcg.lstrows.clear();
  fcg.lstselected.clear();
  fcg.lstvisible = false;
  fcg.lstfont.clear();
  fcg.lstrect = twipsrect{6293, 720, 6135, 0};
  fcg.functionlistleft = fcg.guidelineswanted = fcg.pickerbusy = fcg.screenclosing = 0;
  fcg.lstabandoned = false;
  fcg.viewertop = fcg.viewerleft = fcg.viewerwidth = 0;
  fcg.viewerfitheight = fcg.viewerenterexit = false;
  fcg.notice.clear();
}

// Without a window nobody can leave the grid or the function list, so both are reported as left at
// once.
void headlesswaitpass() {
  fcg.tfzgridfcndone = -1;
  fcg.functionlistleft = -1;
}

// A window that has installed its own callback handles the pass; otherwise the headless version
// ends the waiting.
void screenwaitpass() {
  if (fcg.windowwaitpass)
    fcg.windowwaitpass();
  else
    headlesswaitpass();
}

void resetfunctiongridhooks() { functiongridhooks = functiongridhookset{}; }

namespace {

using list = std::vector<std::string>;

// Builds both arrays with count + 1 entries, index 0 unused, and moves the captions up by one so
// that they match the question numbers. Questions not listed keep type 0, a length; t1 marks whole
// numbers, t2 sizes or code numbers and t3 texts. The listed numbers are not checked, so they must
// not exceed count.
void fill(int count, std::vector<std::int16_t>& types, std::vector<std::string>& labels, const list& l,
          std::initializer_list<int> t1, std::initializer_list<int> t2 = {}, std::initializer_list<int> t3 = {}) {
  types.assign(static_cast<std::size_t>(count) + 1, 0);
  labels.assign(static_cast<std::size_t>(count) + 1, "");
  for (std::size_t k = 0; k < l.size() && k + 1 < labels.size(); ++k) labels[k + 1] = l[k];
  for (int k : t1) types[static_cast<std::size_t>(k)] = 1;
  for (int k : t2) types[static_cast<std::size_t>(k)] = 2;
  for (int k : t3) types[static_cast<std::size_t>(k)] = 3;
}

// Two functions share these captions: index 23 uses all thirteen and index 27 the first eleven.
const list octalabels{"Radi-OR", "LenSide", "Clrance", "Spacing", "Stock", "Lap", "MatLayrs",
                      "EdgSize", "EdgLayrs", "EdgLap", "Out-Out", "Typ14=1", "CtrBar1"};

// Position decides the question number: the first entry is question 1. The empty strings hold the
// places of questions 28 and 31, and removing one would shift the later captions away from their
// stored answers.
const char* const ranglabels[] = {
    "Horz bars SPACING  : ", "Horz STOCK Length  : ", "Horz LAP Length    : ", "Hor Hk#1 (left) Len: ",
    "Hor Hk#2 (rt)   Len: ", "Vrt Hk#1 (bot)  Len: ", "Vrt Hk#2 (top)  Len: ", "Vrt Size, if differ: ",
    "Vrt SPAC, if differ: ", "Vert STOCK Length  : ", "Vert LAP Length    : ", "Clr (L,R,B,T,Opgs) : ",
    "Clr Left, Optional : ", "Clr Rt,   Optional : ", "Clr Bot,  Optional : ", "Clr Top,  Optional : ",
    "1=V only, 2=H only : ", "Horz Lap Max Length: ", "Vert Lap Max Length: ", "Hk:0=90 1=180 2=135: ",
    "Opg Hook Horz, Len : ", "Opg Hk Horz, 0 1 2 : ", "Opg Hook Vert, Len : ", "Opg Hk Vert, 0 1 2 : ",
    "BendTyp: 1 2 8 etc.: ", "1=R-L  2=T-B  3=BOTH: ", "1= Ship Stock only  : ", "",
    "Hor shortbar Len MAX: ", "Vrt shortbar Len MAX: ", "", "Sym H=1 V=2 both=3  : ",
    "1=draw hks as circle: ", "1=allow hk on stock : "};

}  // namespace

// The returned count includes the confirmation cell, so it is one more than the number of captions
// in the short lists. For an index without prompts neither count nor the arrays are changed, which
// is why callers start count at 0.
void zgridfcnsetupprompts(std::int16_t zcode, int& count, std::vector<std::int16_t>& types,
                          std::vector<std::string>& labels) {
  switch (zcode) {
    case 2:
      // Twelve questions plus the confirmation cell. The same sum applies to the other short
      // lists, and a new caption needs a higher count or fill drops it or lets it take the
      // confirmation cell.
      count = 13;
      fill(count, types, labels,
           {"Length", "Span", "Spacing", "Stock", "Lap", "Qty", "Hook #1", "Hook #2", "Clrance", "Hk=0to2", "StkRnd",
            "HkStk=1"},
           {6, 10, 12});
      return;
    case 3:
      count = 13;
      fill(count, types, labels,
           {"Length", "Width", "Spacing", "Stock", "Lap", "LenHk#1", "LenHk#2", "WidHk#1", "WidHk#2", "Clrance",
            "Hk=0to2", "Layers "},
           {11, 12});
      return;
    case 4:
      count = 12;
      fill(count, types, labels,
           {"Length1", "Length2", "Span", "Spacing", "Stock", "Lap", "Qty", "Clrance", "Hook #1", "Hook #2", "Hk=0to2"},
           {7, 11});
      return;
    case 5:
      count = 10;
      fill(count, types, labels,
           {"Radius1", "Radius2", "Spacing", "Stock", "Lap", "Clrance", "Deg<360", "Clr<360", "BndALL1"}, {7, 9});
      return;
    case 6:
      count = 11;
      fill(count, types, labels,
           {"Diametr", "Spacing", "Stock", "Lap", "Clrance", "Hook", "Hk=0to2", "E.W.= 2", "Layers ", "CtrBar1"},
           {7, 8, 9, 10});
      return;
    case 7:
      count = 10;
      fill(count, types, labels,
           {"Radius", "Spacing", "Stock", "Lap", "Clrance", "InRad#1", "InRad#2", "InRad#3", "Deg<360"}, {9});
      return;
    case 8:
      count = 8;
      fill(count, types, labels, {"Diametr", "Height", "Pitch", "Turns", "Stock", "Clrance", "+-Turns"}, {4}, {}, {7});
      return;
    case 9:
      count = 5;
      fill(count, types, labels, {"Length", "Width", "Scrap", "Clrance"}, {3});
      return;
    case 10:
    case 11:
      count = 11;
      fill(count, types, labels,
           {"Length", "Width", "Span", "Spacing", "Qty", "Clrance", "LS Clr", "RS Clr", "Top Clr", "Bot Clr"}, {5});
      return;
    case 12:
    case 13:
      count = 8;
      fill(count, types, labels, {"Diametr", "Span", "Spacing", "Stock", "Lap", "Qty", "Clrance"}, {6});
      return;
    case 14:
    case 15:
    case 16:
    case 17:
      count = 7;
      fill(count, types, labels, {"Length", "Width", "Span", "Spacing", "Qty", "Clrance"}, {5});
      return;
    case 18:
      count = 8;
      fill(count, types, labels, {"Length", "Span", "Spacing", "Stock", "Lap", "Qty", "Clrance"}, {6});
      return;
    case 21:
      count = 17;
      fill(count, types, labels,
           {"Length", "Width", "LenSpac", "LenStk", "LenLap", "LenHk#1", "LenHk#2", "WidHk#1", "WidHk#2", "WidSize",
            "WidSpac", "WidStk", "WidLap", "Clrance", "Hk=0to2", "Layers "},
           {15, 16}, {10});
      return;
    case 22: {
      count = 13;
      list l{"Span", "Spacing", "Qty"};
      // Questions 4 to 9 become "Len 1" to "Len 6", so the caption number is the question number
      // less three.
      for (int k = 4; k <= 9; ++k) l.push_back("Len " + std::to_string(k - 3));
      l.insert(l.end(), {"Clrance", "Hook", "L=2,H=3"});
      fill(count, types, labels, l, {3}, {12});
      return;
    }
    case 23:
      count = 14;
      fill(count, types, labels, octalabels, {7, 9, 12, 13}, {8});
      return;
    case 27:
      count = 12;
      // Stopping after eleven captions leaves out "Typ14=1" and "CtrBar1".
      fill(count, types, labels, list(octalabels.begin(), octalabels.begin() + 11), {7, 9}, {8});
      return;
    case 24:
      count = 11;
      fill(count, types, labels,
           {"WallHt", "Clr-top", "Span", "Spacing", "Qty", "LiftHt", "Lap", "1or2bar", "TopHook", "Hk=0to2"},
           {5, 8, 10});
      return;
    case 25:
      count = 13;
      fill(count, types, labels,
           {"Span", "Spacing", "Qty", "Mac ID", "L1 or ?", "L2 Len", "L3 Len", "L4 Len", "L5 Len", "L6 Len", "L7 Len",
            "L8 Len"},
           {3}, {}, {4});
      return;
    case 29:
      count = 8;
      fill(count, types, labels, {"RadLong", "RadShrt", "Span", "Spacing", "Stock", "Lap", "Clrance"}, {});
      return;
    case 28: {
      // There are fewer captions than places: 35 entries are supplied, and the rest up to the
      // confirmation cell at 50 stay blank. Fifty places fill two answer columns of 25 rows.
      count = 50;
      list l(std::begin(ranglabels), std::end(ranglabels));
      // With metric lengths the caption is blank, but the entry is still added so that question 35
      // keeps its place.
      l.push_back(settings::gs.isimperiallengths ? "1=Qtr inch precision: " : "");
      fill(count, types, labels, l, {27, 32, 33, 34, 35}, {8, 17, 20, 22, 24, 25, 26});
      return;
    }
    default:
      break;
  }
  // Functions not listed above take their captions and types from the structure table.
  const std::int16_t n = functions::structurequestioncount(zcode);
  if (n <= 0) return;  // NONE, C and unknown indexes keep what the arrays held
  count = n;
  functions::structureprompttable(zcode, types, labels);
  // The table may fill the arrays to another length, so they are fitted to count + 1. The last
  // entry is then blanked because it belongs to the confirmation cell.
  types.resize(static_cast<std::size_t>(count) + 1, 0);
  labels.resize(static_cast<std::size_t>(count) + 1, "");
  labels[static_cast<std::size_t>(count)].clear();
  types[static_cast<std::size_t>(count)] = 0;
}

// --- layout ---

namespace {

// Scale for the layout numbers below: the rectangle is in twips, and 144 twips make a tenth of an
// inch.
constexpr double u = 144;

bool ispage(std::int16_t zcode) { return functions::traitsofindex(zcode).page; }
// A page of 25 rows shows two caption and answer pairs; more questions need a third.
bool iswide(std::int16_t zcode) { return functions::traitsofindex(zcode).questions > 50; }

std::string up(const std::string& s) { return core::ucase(core::trimvariant(s)); }

// The comment padded to 50 characters (a blank one counts as empty), and field [start, start+width).
std::string commentfield(const store::barline& l, int start, int width) {
  std::string c = core::trimrightnulsandblanks(l.commentexpanded);
  if (core::isblanktext(c)) c.clear();
  c = core::padright(c, 50);
  // Positions count from 1. The check must come before the subtraction, since a start of 0 would
  // become a huge unsigned offset. A field running past the end of the text is simply shorter.
  if (start < 1 || start > 50) return "";
  return c.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(width));
}

std::string lengthtext(std::int32_t v) { return core::rightalign7chars(core::formatlength(v)); }

// Cuts the text to the field width. The second trim is needed because the cut can end on a blank:
// "AB CD" in a width of 3 becomes "AB".
std::string fieldtext(std::string field, int width) {
  field = core::trimvariant(field);
  return core::trimvariant(core::left(core::padright(field, static_cast<std::size_t>(width)), static_cast<std::size_t>(width)));
}

// The display text of a structure element's cell above 49.
std::string highcelltext(std::int16_t zcode, const store::barline& l, int i) {
  // Answers above 49 have no place in dfinputs. The storage lookup tells whether one lies in the
  // comment text or in the dimension array, and how it is to be read back.
  const auto where = functions::structurestoragefor(zcode, i);
  using k = functions::structurestoragekind;
  switch (where.kind) {
    case k::textfield: {
      std::string field = core::trimvariant(commentfield(l, where.start, where.width));
      if (core::isblanktext(field)) return "";
      switch (where.reading) {
        // The stored text is evaluated and formatted again, so a length appears in the current
        // notation however it was written into the comment.
        case functions::fieldreading::length: {
          std::string t = field;
          field = core::formatlength(lengthcalcwrap(t));
          break;
        }
        case functions::fieldreading::firstletter:
          // Anything filled in other than N is shown as Y; a blank field has already returned as
          // empty text.
          field = up(field) == "N" ? "N" : "Y";
          break;
        default:
          // The limit of seven characters agrees with the edit length given to this cell by
          // zgridfcnconfigure.
          if (zcode == slots::colmindex && i == 51) field = core::left(up(field), 7);
          break;
      }
      return fieldtext(field, where.width);
    }
    // Two answers share one stored number here. beamspanrow separates them by the question number,
    // so both halves take the same path.
    case k::packedlow:
    case k::packedhigh:
      return core::trimvariant(core::formatlength(functions::beamspanrow(l, i)));
    case k::dimension:
      return lengthtext(l.dim[static_cast<std::size_t>(where.index)]);
    case k::dimcodes:
      return core::decodecharcodes(l.dim[static_cast<std::size_t>(where.index)]);
    // Zero and negative values count as no choice and leave the cell blank.
    case k::zoneswitch: {
      const std::int32_t v = l.dim[static_cast<std::size_t>(where.index)];
      return v >= 1 ? std::to_string(v) : "";
    }
    default:
      return "";
  }
}

// Imperial lengths are kept in quarter inches, so a picked distance of 10.5 is stored as 42.
// Metric distances are only rounded.
std::int32_t tostored(double drawingunits) {
  return static_cast<std::int32_t>(std::nearbyint(drawingunits * (settings::gs.isimperiallengths ? 4 : 1)));
}

// The table is converted when bar sizes and lengths use different systems: 120 quarter inches
// become 30 × 25.4 = 762 mm. Row and column are not checked here, so the caller must supply a
// valid pair.
std::int32_t stocklapvalue(int row, int column) {
  double v = store::stg.stocklaptable[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  if (settings::gs.ishardmetricsizes && settings::gs.isimperiallengths) {
    v = v * 4 * 0.03937;
  } else if (!settings::gs.ishardmetricsizes && settings::gs.ismetriclengths) {
    v = v / 4 * 25.4;
  }
  return static_cast<std::int32_t>(std::nearbyint(v));
}

bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// The proposed default of cell i replacing its text (a fresh line or a new bar size).
void defaulttext(std::int16_t zcode, const store::barline& l, int i, const std::string& caption, std::string& text) {
  // The text is replaced only where a rule below applies; otherwise the stored value shown by
  // displaytext remains. The rules run in order, so a later one can overwrite the result of an
  // earlier one.
  const std::string cap = up(caption);
  const cadentity& e = cq.pickedentity;
  if (!e.empty() && (cap == "WIDTH" || cap == "SPAN" || cap == "LENGTH" || cap == "DIAM" || cap == "LENSIDE" ||
                     cap == "WALLHT")) {
    const std::string code = up(l.code);
    // Question 2 is the side length. With vertices at (0,0) and (36,48) the side is 60, stored as
    // 240 when lengths are imperial.
    if (i == 2 && e.kind == entitykind::lwpolyline && (code == "OCTA" || code == "HEXA")) {
      // A polygon's side: vertex 1 to vertex 2.
      text = core::formatlength(tostored(std::hypot(e.v2x - e.v1x, e.v2y - e.v1y)));
      return;
    }
    double side1 = 0, side2 = 0, nearest = 0;
    bool at0to89 = false;
    if (e.kind == entitykind::lwpolyline &&
        functiongridhooks.rectanglepickedindex(e, cq.pickedpointx, cq.pickedpointy, side1, side2, nearest, at0to89)) {
      // A wall picked by any edge: the side nearest the pick is its height, the other its span.
      const bool wall = functions::traitsofindex(zcode).runs == functions::runlayout::wall;
      // For a wall picked with this flag set, the sides change places and the nearest becomes the
      // former second side. With sides 8 and 20, the height is then 20 and the span 8, whatever
      // nearest was before. The order matters: nearest is taken from side1 after the swap.
      if (wall && at0to89) {
        at0to89 = false;
        std::swap(side1, side2);
        nearest = side1;
      }
      // The flag goes into the shared pick state after the wall adjustment, so a wall that was
      // swapped leaves it at 0.
      cq.pickedlengthsideflag = at0to89 ? -1 : 0;
      // The remaining side is found by comparing nearest with side1. For a square both choices are
      // equal, so the comparison cannot go wrong there.
      const double other = nearest != side1 ? side1 : side2;
      double v = 0;
      if (wall) {
        v = cap == "WALLHT" ? nearest : cap == "SPAN" ? other : 0;
      } else {
        v = cap == "LENGTH" ? nearest : (cap == "WIDTH" || cap == "SPAN") ? other : 0;
      }
      text = core::formatlength(tostored(v));
    }
  }
  // A picked circle supplies twice its radius: radius 30 gives 60, or 240 in quarter inches. The
  // match is on part of the caption and minds case, so "Diametr" qualifies.
  if (!e.empty() && e.kind == entitykind::circle && contains(caption, "Diam")) {
    text = core::formatlength(tostored(2 * e.radius));
  }
  const std::string trimmedcap = up(caption);
  // These captions contain STOCK or STK but ask for a switch or a rounding choice. They must leave
  // before the test below, which would otherwise fill them with a stock length.
  if (trimmedcap == "STKRND" || trimmedcap == "SHPSTK1" || trimmedcap == "1= SHIP STOCK ONLY  :" ||
      trimmedcap == "1=ALLOW HK ON STOCK :" || trimmedcap == "HKSTK=1") {
    return;
  }
  const std::string ucap = core::ucase(caption);
  if (contains(ucap, "STOCK") || contains(ucap, "LAP") || contains(ucap, "STK")) {
    std::int16_t size = static_cast<std::int16_t>(std::nearbyint(core::val(l.szgr)));
    std::int16_t row = core::stocklaprow(size);
    // A size without a table row falls back to row 1, which keeps the index within the rows 1 to
    // 21 used here.
    if (row < 1 || row > 21) row = 1;
    const bool stock = contains(ucap, "STOCK") || contains(ucap, "STK");
    // Column 1 holds stock lengths and column 2 laps. A caption naming both would take the stock
    // length, because stock is tested first.
    text = core::formatlength(stocklapvalue(row, stock ? 1 : 2));
  }
}

// Turns a stored answer into what the cell shows, the reverse of the entry handling in
// zgridfcn_Change. Questions above 49 are passed on before dfinputs is indexed.
std::string displaytext(std::int16_t zcode, const std::vector<std::int16_t>& types, const store::barline& l, int i) {
  if (i > 49) return highcelltext(zcode, l, i);
  const std::int32_t v = l.dfinputs[static_cast<std::size_t>(i)];
  const std::int16_t type = i < static_cast<int>(types.size()) ? types[static_cast<std::size_t>(i)] : 0;
  if (type == 0) {
    // In the slots that allow it, a negative length is shown as its positive amount in brackets:
    // -48 appears as the length text of 48 between [ and ]. Other slots format the signed value
    // directly.
    if (v < 0 && functions::inputs::bracketnegativeslot(zcode, i)) {
      return "[" + core::trimvariant(core::rightalign7chars(core::formatlength(-v))) + "]";
    }
    return lengthtext(v);
  }
  if (type == 3) {
    // This COLM answer stores 1 or 2 for the texts T1 and T2. Other values are character codes
    // packed into the number and are decoded below.
    if (zcode == slots::colmindex && i == 34 && (v == 1 || v == 2)) return v == 1 ? "T1" : "T2";
    return core::decodecharcodes(v);
  }
  std::string q = std::to_string(v);
  return core::quantitytext(q);
}

// Formats are kept by row and column, so setting a cell again replaces its earlier format.
void formatcell(int row, int col, platform::gridalign align, int maxlength) {
  fcg.cellformats[{row, col}] = fcncellformat{align, maxlength};
}

}  // namespace

// The reverse of zgridfcnquestionat for answer cells. On the page, question 30 lies at row 5,
// column 4, and question 62 at row 12, column 6; in the one-row grid the question number is the
// column.
std::pair<int, int> zgridfcncellof(int q) {
  if (!fcg.tfzgridfcnstructure) return {1, q};
  if (q <= 25) return {q, 2};
  if (q <= 50) return {q - 25, 4};
  return {q - 50, 6};
}

std::string zgridfcncellprompt(int col, int row) {
  const int q = zgridfcnquestionat(col, row);
  const int count = static_cast<int>(fcg.fprompttype.size()) - 1;
  // Caption cells map to question 0 and leave here with no hint, as do cells past the confirmation
  // cell.
  if (q < 1 || q > count || q >= static_cast<int>(fcg.fpromptlabel.size())) return "";
  const std::string code = core::trimvariant(fcg.editedline.code);
  if (code.empty()) return "";
  if (q == count) {
    return "Act Y/N: type Y to compute the lines of this " + code +
           " function now.  Left empty or N, the answers are kept and no lines are generated.";
  }
  std::string label = core::trimvariant(fcg.fpromptlabel[static_cast<std::size_t>(q)]);
  // Questions with a blank caption are still reachable, so they are named by their number.
  if (label.empty()) label = "input " + std::to_string(q);
  // Counted with the Act cell, so the last input does not read as the last cell of the line.
  const std::string head = code + " " + std::to_string(q) + " of " + std::to_string(count) + ": " + label;
  switch (fcg.fprompttype[static_cast<std::size_t>(q)]) {
    case 0:
      return head + " - Enter a length (" + core::lengthmodecaption() +
             ").  For the standard value (stock, lap, hook, clearance), type - (minus).  Enter = next cell.";
    case 1: return head + " - Enter a whole number.  Enter = next cell.";
    case 2: return head + " - Enter a bar size or code number.  Enter = next cell.";
    // Covers the text types 3 and 4.
    default: return head + " - Enter the text.  Enter = next cell.";
  }
}

// In the one-row grid the row is ignored. On the page the caption columns 1, 3 and 5 give 0, so
// callers must check the range before using the result as an index.
int zgridfcnquestionat(int col, int row) {
  if (!fcg.tfzgridfcnstructure) return col;
  if (col == 2) return row;
  if (col == 4) return row + 25;
  if (col == 6) return row + 50;
  return 0;
}

// Lays out the grid as one row under the main grid's line or as a page of caption and answer
// columns, then fills in the stored or proposed answers. It ends with the first answer active and
// the grid visible. With promptsonly on a page it rewrites the captions and stops there.
void zgridfcnconfigure(std::int16_t zcode, const std::vector<std::int16_t>& types,
                       const std::vector<std::string>& labels, int arrayindex, bool sizechanged, bool promptsonly) {
  auto& g = fcg.zgridfcn;
  // The position is noted before the grid is resized, so that a captions-only call can put the
  // user back in the same cell.
  const int keptrow = g.activerow(), keptcol = g.activecol();
  const int n = static_cast<int>(types.size()) - 1;
  g.setfont("courier", 12, false);
  g.setgrayareacolor(dg.buttonfacecolor);
  g.setscrollbars(false);
  g.setreplaceontyping(true);
  g.setentermovesnext(true);
  const bool page = ispage(zcode);
  if (!page) {
    // This flag must be set before zgridfcncellof is called, since that function reads it to
    // choose between row and page positions. The page branch sets it first for the same reason.
    fcg.tfzgridfcnstructure = 0;
    const int r = dg.zgrid.activerow();
    const int x = settings::gs.parmsline246 ? 3 : 0;
    fcg.rect.top = ((r + x) * 1.99 - 2.81) * u;
    fcg.rect.left = 1.8 * u;
    fcg.rect.height = 4.3 * u;
    // Thirteen cells ask for 13 × 7.63 × 144, rounded to 14283 twips. If the form is narrower than
    // the screen, the width stops at the form's right edge; otherwise the screen width is the
    // limit.
    const double w = std::nearbyint(n * 7.63 * u);
    const bool partwidth = dg.form.width < dg.screenwidth;
    const double limit = partwidth ? dg.form.width - fcg.rect.left : dg.screenwidth;
    fcg.rect.width = limit < w ? limit : w;
    fcg.cellformats.clear();
    g.clearcells();
    g.setmaxrows(1);
    g.setmaxcols(n);
    fcg.headershown = true;
    for (int i = 1; i <= n; ++i) {
      g.setcolumnlocked(i, false);
      g.setcolumnwidth(i, 9);
      const std::int16_t t = types[static_cast<std::size_t>(i)];
      g.setcolumnalign(i, t == 3 ? platform::gridalign::left : platform::gridalign::right);
      // Edit lengths by type: 8 characters for lengths, 4 for whole numbers, 6 for sizes and 3 for
      // texts. The page has its own limits, set cell by cell further down.
      g.setmaxeditlength(i, t == 0 ? 8 : t == 1 ? 4 : t == 2 ? 6 : t == 3 ? 3 : 0);
      g.setcolumnheader(i, i < static_cast<int>(labels.size()) ? labels[static_cast<std::size_t>(i)] : "");
    }
  } else {
    fcg.tfzgridfcnstructure = -1;
    g.setentermovesnext(false);  // Enter moves down
    const bool wide = iswide(zcode);
    fcg.rect.top = 1.53 * u;
    fcg.rect.left = wide ? 0 : 23 * u;
    fcg.rect.height = 49.79 * u;
    fcg.rect.width = wide ? 57.2 * u * 1.5 : 57.2 * u;
    g.setmaxrows(25);
    g.setmaxcols(wide ? 6 : 4);
    fcg.headershown = false;
    for (int c = 1; c <= g.maxcols(); ++c) {
      // Odd columns hold the captions and are locked; the even ones next to them take the answers.
      const bool caption = c % 2 == 1;
      g.setcolumnalign(c, caption ? platform::gridalign::right : platform::gridalign::left);
      g.setcolumnwidth(c, caption ? (wide ? 24 : 25) : 9);
      g.setcolumnlocked(c, caption);
      g.setmaxeditlength(c, caption ? 23 : 0);
      g.setcolumnheader(c, "");
    }
    // Three answer columns of 25 rows hold 75 questions, so higher numbers have no cell and are
    // not drawn.
    for (int i = 1; i <= n && i <= 75; ++i) {
      const auto [row, col] = zgridfcncellof(i);
      std::string cap = i < static_cast<int>(labels.size()) ? labels[static_cast<std::size_t>(i)] : "";
      const std::string head = core::replaceall(core::left(cap, 2), " ", "");
      // A caption starting with a lone dash is a continuation mark. Blanks are put before the dash
      // and the length is kept, so "-    " becomes "    -" and the dash stands next to the answer.
      if (head == "-") cap = std::string(cap.size() > 0 ? cap.size() - 1 : 0, ' ') + "-";
      g.setcelltext(row, col - 1, cap);
    }
    // Returning here leaves formats and answers alone; going on would overwrite what the user has
    // typed but not yet stored.
    if (promptsonly) {
      g.setactivecell(keptrow, keptcol);
      return;
    }
    fcg.cellformats.clear();
    for (int i = 1; i <= n && i <= 75; ++i) {
      const auto [row, col] = zgridfcncellof(i);
      switch (types[static_cast<std::size_t>(i)]) {
        case 0: formatcell(row, col, platform::gridalign::left, 7); break;
        case 1: formatcell(row, col, platform::gridalign::left, 4); break;
        case 2: formatcell(row, col, platform::gridalign::left, 6); break;
        // Text answers have no common limit on the page. These two cells get their own, and the
        // others stay with the column's settings.
        case 3:
          if (zcode == slots::fconindex && i == 2) formatcell(row, col, platform::gridalign::left, 4);
          if (zcode == slots::panlindex && i == 58) formatcell(row, col, platform::gridalign::left, 6);
          break;
        case 4: formatcell(row, col, platform::gridalign::left, zcode == slots::colmindex && i == 51 ? 7 : 6); break;
        default: break;
      }
    }
  }
  // Cell values.
  static const store::barline none{};
  // An index outside the lines selects the empty line, so the grid shows blank answers. That line
  // is static because the reference must stay valid for the rest of the function.
  const store::barline& l =
      arrayindex >= 1 && arrayindex <= dg.n() ? dg.linearray[static_cast<std::size_t>(arrayindex)] : none;
  // A line counts as fresh when its answers before the confirmation cell are zero, and then
  // defaults may be proposed. Functions with more than 50 places never count as fresh, as their
  // higher answers are stored outside dfinputs and are not examined here.
  bool noinputs = n <= 50;
  for (int i = 1; i < n && i <= 49 && noinputs; ++i) {
    if (l.dfinputs[static_cast<std::size_t>(i)] != 0) noinputs = false;
  }
  for (int i = 1; i <= n; ++i) {
    const auto [row, col] = zgridfcncellof(i);
    g.setactivecell(row, col);
    // The confirmation cell has no stored value, so it skips the lookup. In the one-row grid it is
    // emptied, and a Y from an earlier round cannot remain.
    if (i == n) {
      if (!page) g.setactivetext("");
      continue;
    }
    std::string text = displaytext(zcode, types, l, i);
    // A changed bar size proposes stock and lap again even over stored answers, since those
    // belonged to the old size. Questions above 49 keep their stored text.
    if ((noinputs || sizechanged) && i <= 49) {
      defaulttext(zcode, l, i, i < static_cast<int>(labels.size()) ? labels[static_cast<std::size_t>(i)] : "", text);
    }
    g.setactivetext(text);
  }
  // On the page column 1 is a caption, so the first answer is in column 2.
  g.setactivecell(1, page ? 2 : 1);
  g.setvisible(true);
}

}  // namespace detailing
