/*
 * Builds two parallel arrays for one structure-element code, both indexed by question number: the
 * label to show and the kind of answer expected. structureprompttable resets both arrays to
 * placeholders and hands them to the routine of the code, which lays its rows over them, so a
 * question without a row keeps kind 0 and its placeholder. A table routine first secures the array
 * length, then fills its rows and sets the draw choice; the ones with short labels pad them last.
 * The question numbers also decide in structurestore.cpp where an answer is kept, so a row can't
 * be renumbered here alone.
 */
#include "functions/inputs/structureprompts.h"

#include <initializer_list>

#include "core/basic.h"
#include "data/settingsstate.h"
#include "functions/engine/functioncodes.h"
#include "functions/inputs/inputslots.h"

namespace functions {

namespace {

// Short aliases that keep a table row readable. T occurs only on column and pier questions above
// 50, whose answers are kept as text in the comment; C is the kind whose answers are packed into
// character codes when they are stored as a function input.
constexpr std::int16_t L = inputs::lengthtype, N = inputs::numbertype, S = inputs::sizetype,
                       C = inputs::textcodetype, T = inputs::texttype;

// One table line, written as {question, label, kind}. The brace lists below depend on this member
// order.
struct row {
  // Kept as an int because drilledpierprompts computes it as 7 + k inside braces, where narrowing
  // to a 16-bit type would not compile.
  int question;
  // Only has to stay valid until fill has copied the text into a std::string.
  const char* label;
  std::int16_t kind;
};

// The text is 19 characters followed by ": ", so in the padded tables the cut to 19 and the new ":
// " give back the same 21 characters.
const char* const drawprompt = "1=draw, 2=bars also: ";

// Lets a table routine be called directly with empty or short arrays. It only grows them: arrays
// that are long enough keep their old labels and kinds, so a caller that reuses arrays for another
// code must reset them first, as structureprompttable does.
void ensure(promptkinds& kinds, promptlabels& labels, std::size_t count) {
  // Questions count from 1 and element 0 is spare, hence count + 1: 75 questions need 76 elements.
  if (kinds.size() < count + 1) kinds.resize(count + 1, 0);
  if (labels.size() < count + 1) {
    labels.resize(count + 1, "-");
    // Done only when the array has just grown, so the last question starts empty instead of "-"
    // while a label already set there is not wiped.
    labels[count].clear();
  }
}

// Overwrites label and kind by question number in list order, so the later row wins if a number
// occurs twice. The indexing is unchecked: ensure must have run before with a count no lower than
// the highest question in the rows.
void fill(promptkinds& kinds, promptlabels& labels, std::initializer_list<row> rows) {
  for (const row& r : rows) {
    const auto q = static_cast<std::size_t>(r.question);
    labels[q] = r.label;
    kinds[q] = r.kind;
  }
}

// The draw choice: a whole number everywhere, its prompt only in the drawing product.
void drawrow(promptkinds& kinds, promptlabels& labels, int question) {
  const auto q = static_cast<std::size_t>(question);
  kinds[q] = N;
  // In the other products the label stays as it was, which is "-" after set-up, while the kind set
  // above still makes the question a number.
  if (settings::gs.cadproductmode) labels[q] = drawprompt;
}

// Every label of the table as its first 19 characters, blank-filled, followed by ": ".
void padlabels(promptlabels& labels, std::size_t count) {
  // Covers questions without a row too: "-" becomes a dash, 18 blanks and ": ", and an empty last
  // label becomes 19 blanks and ": ". A second run changes nothing, because the first 19
  // characters are already final.
  for (std::size_t q = 1; q <= count; ++q) labels[q] = core::padright(labels[q], 19) + ": ";
}

}  // namespace

// Questions up to 49 are stored as function inputs and 51 to 58 as six-character fields of the
// comment. The rows from 62 on are notes spread over several label lines; they carry a length kind
// like a real question, but footingstorage keeps nothing for them.
void footingprompts(promptkinds& kinds, promptlabels& labels) {
  ensure(kinds, labels, 75);
  // Numbers left out, such as 5, 10, 21 and 25, are separators that keep kind 0. Quantity and size
  // rows above 50 (53, 54 and 57) must agree with the questions that footingstorage reads as
  // numbers.
  fill(kinds, labels,
       {{1, "Style A,B,C (1,2,3)", N},  {2, "Footing ID number  ", C},  {3, "Footing Width", L},
        {4, "Footing Depth", L},        {6, "Top bars Cont  QTY", N},   {7, "Top bars Cont  SIZE", S},
        {8, "Top bars Cont STOCK", L},  {9, "Top bars Cont   LAP", L},  {11, "Bot bars Cont  QTY", N},
        {12, "Bot bars Cont  SIZE", S}, {13, "Bot bars Cont STOCK", L}, {14, "Bot bars Cont   LAP", L},
        {15, "Piece off round LEN", L}, {16, "If Ties, T?  1 or 2", N}, {17, "Tie or Top Trans SZ", S},
        {18, "Tie or Top Tran SPA", L}, {19, "Bot bars Trans SIZE", S}, {20, "Bot bars Trans SPAC", L},
        {22, "Clearance at Top", L},    {23, "Clearance at Sides", L},  {24, "Clearance at Bot", L},
        {26, "Dowels 1 face or 2", N},  {27, "Dowel bars     SIZE", S}, {28, "Dowel bars     SPAC", L},
        {29, "Dwl hk A dim LENGTH", L}, {30, "Dwl B dim  OVERRIDE", L}, {31, "Optional Wall THICK", L},
        {32, "Length of Wall     ", L}, {33, "Length of Footing  ", L}, {34, "Wall Dist from Rt  ", L},
        {35, "*A Top of Slab ELEV", L}, {36, "*A Top of Ftg  ELEV", L}, {37, "Optional:   Wall HT", L},
        {38, "*B*C dowel Project", L},  {39, "Dwl hk G dim LENGTH", L}, {40, "Dwl bnd typ (1,2,8)", N},
        {41, "Standee        SIZE", S}, {42, "Standee        SPAC", L}, {43, "25,26,26A   (1,2,3)", N},
        {44, "Type 25 Enter K dim", L}, {45, "Height     OVERRIDE", L}, {46, "B,F Dim    OVERRIDE", L},
        {47, "D dim 8\"def OVERRIDE", L}, {48, "Non-std grade ex 75: ", C},
        {51, "Keyway Dist from Rt", L}, {52, "Keywy  Depth       ", L}, {53, "Keywy bars Cont QTY", N},
        {54, "Keywy bars Cont  SZ", S}, {55, "Keywy  Cont   STOCK", L}, {56, "Keywy  Cont     LAP", L},
        {57, "Keywy  DOWEL bar SZ", S}, {58, "Keywy  DOWEL   SPAC", L},
        {62, "For the purpose of", L},  {63, "DRAWING the slab,", L},   {64, "Top of Slab ELEV &", L},
        {65, "Top of Ftg EL apply", L}, {66, "to all styles A,B,C", L}, {69, "*A = for style A", L},
        {70, "*B = for style B", L},    {71, "*C = for style C", L},    {73, "See Manl. 6.70-6.72", L}});
  // Has to come before the padding, so that this label gets the same width as the others whether
  // or not the prompt was set.
  drawrow(kinds, labels, 49);
  padlabels(labels, 75);
}

// Also the table for a structure element that structureprompttable does not name in its switch.
// All its questions lie within 1 to 50, and since nothing above 49 is stored for this code, a new
// question that must be kept needs a free number up to 49.
void spreadfootingprompts(promptkinds& kinds, promptlabels& labels) {
  ensure(kinds, labels, 50);
  fill(kinds, labels,
       {{1, "Name, ex A or F4,0", C},   {3, "Footing Width", L},        {4, "Footing Length", L},
        {5, "Footing Depth", L},        {7, "Top bars       QTY", N},   {8, "Top bars       SIZE", S},
        {9, "Bot bars       QTY", N},   {10, "Bot bars       SIZE", S}, {12, "Top bars       SPAC", L},
        {13, "Bot bars       SPAC", L}, {14, "1st Mat Bar Clr + ?", L}, {15, "Top Hk Type= 0 to 2", N},
        {16, "Bot Hk Type= 0 to 2", N}, {17, "Top hk       LENGTH", L}, {18, "Bot hk       LENGTH", L},
        {20, "Clearance at Top", L},    {21, "Clearance at Sides", L},  {22, "Clearance at Bot", L},
        {26, "Standee        SIZE", S}, {27, "Standee        SPAC", L}, {28, "25,26,26A   (1,2,3)", N},
        {29, "Type 25 Enter K dim", L}, {30, "Height     OVERRIDE", L}, {31, "B,F Dim    OVERRIDE", L},
        {32, "D dim 8\"def OVERRIDE", L}, {34, "Non-std grade ex 75: ", C}});
  // Question 49 lies outside the rows above, so the order of fill and drawrow doesn't matter here;
  // only the padding must follow both.
  drawrow(kinds, labels, 49);
  padlabels(labels, 50);
}

// Questions 51 to 54 go to comment fields whose positions come from columncommentfields. Their
// kinds here and the readings in columnstorage are separate lists: question 54 is a text prompt
// here, yet its field is read back as a length. Row 74 is a note and is not stored.
void columnprompts(promptkinds& kinds, promptlabels& labels) {
  ensure(kinds, labels, 75);
  // Rows 51 to 54 must stay consecutive, because columnstorage picks the reading by question - 51.
  fill(kinds, labels,
       {{1, "Col dimension x", L},      {2, "Col dimension y", L},      {3, "Tie Clearance", L},
        {4, "NEXT col dim x", L},       {5, "NEXT col dim y", L},       {6, "NEXT col offset RT", L},
        {7, "NEXT col offset LT", L},   {8, "NEXT col offset TOP", L},  {9, "NEXT col offset BOT", L},
        {10, "Dist FIN FL-FIN FL", L},  {11, "Vert bar #1 SIZE", S},    {12, "VB1start abv FIN FL", L},
        {13, "VB1 Lap Loc abv NFF", L}, {14, "VB1Crnk T below NFF", L}, {15, "VB1 LapLen .001=cpl", L},
        {16, "NEXT vb #1 bar SIZE", S}, {17, "VB placement N*x,N=", N}, {18, "VB placement M*y,M=", N},
        {19, "Vert bar #2 QTY", N},     {20, "Vert bar #2 SIZE", S},    {21, "VB2start abv FIN FL", L},
        {22, "VB2 Lap Loc abv NFF", L}, {23, "VB2 LapLen .001=cpl", L}, {24, "NEXT vb #2 bar SIZE", S},
        {25, "NEXT VB, N*x,N=", N},     {26, "NEXT VB, M*y,M=", N},     {27, "NEXT vb #2 QTY", N},
        {28, "DWL embed below FF", L},  {29, "Vert Clearance Top", L},  {30, "Vert term. hk 90,91", N},
        {31, "Vert Proj ABV FF", L},    {32, "V term Bot hk 90,91", N}, {33, "Tie Bar SIZE", S},
        {34, "Tie Typ/Arrang CODE", C}, {35, "First Tie DIST Bot", L},  {36, "Tie Spacing Bottom", L},
        {37, "T Bottom Distance", L},   {38, "T Spacing Remainder", L}, {39, "Tie Spa over Lap", L},
        {40, "Tie Spa Lap Length", L},  {41, "Tie Spa Below Crank", L}, {42, "Tie Below Crank QTY", N},
        {43, "Tie Spacing Crank", L},   {44, "Tie Crank QTY", N},       {45, "T Spa Bm/Slab Above", L},
        {46, "Bm/Slab Above Depth", L}, {47, "Alignment Ties QTY", N},  {48, "Non-std grade ex 75: ", C},
        {51, "W-beam Designation", T},  {52, "W-beam VB Clr Dist", L},  {53, "     Vert Crank Y/N", T},
        {54, "Zone Tie Sp Lap NFF", T}, {74, "See Manual 6.60+.61", L}});
  drawrow(kinds, labels, 49);
  padlabels(labels, 75);
}

// Combines single rows with a generated block: 1 to 6 describe the pier, 7 to 42 are three bar
// sets of twelve questions each, and the rest covers ties, dowels and the grade. Questions 51 to
// 64 are kept in comment fields and 65 as character codes in a bend dimension.
void drilledpierprompts(promptkinds& kinds, promptlabels& labels) {
  ensure(kinds, labels, 75);
  fill(kinds, labels,
       {{1, "Drilled Pier Length", L}, {2, "Clearance Top", L}, {3, "Clearance Bottom", L},
        {4, "Pier Diameter", L},       {5, "Pier Clearance Side", L}, {6, "Depth of Pier Cap", L}});
  // The three bar sets share their order of twelve items.
  struct item {
    // The three texts belong to the same position in each set, so one kind serves all of them.
    const char* set1;
    const char* set2;
    const char* centre;
    std::int16_t kind;
  };
  // The position in this list is the question's offset within its set. Inserting or moving an item
  // shifts the question numbers of all three sets, and with them the inputs in which the answers
  // are stored.
  static const item items[12] = {
      {"Vert Bar #1 QTY", "Vert Bar #2 QTY", "Center Bar QTY", N},
      {"Vert Bar #1 SIZE", "Vert Bar #2 SIZE", "Center Bar SIZE", S},
      {"VB#1 Dist from Top", "VB#2 Dist from Top", "C.B. Dist from Top", L},
      {"VB#1 Stock Length", "VB#2 Stock Length", "C.B. Stock Length", L},
      {"VB#1 Lap", "VB#2 Lap", "C.B. Lap", L},
      {"VB#1 Coupler=1", "VB#2 Coupler=1", "C.B. Coupler=1", N},
      {"VB#1 Len Override", "VB#2 Len Override", "C.B. Len Override", L},
      {"VB#1 Cap Projection", "VB#2 Cap Projection", "C.B. Cap Projection", L},
      {"VB#1 Top Hook LEN", "VB#2 Top Hook LEN", "C.B. Top Hook LEN", L},
      {"TPhk 90 91 180 181", "TPhk 90 91 180 181", "C.B. Top Hk 90 180", N},
      {"VB#1 Bot Hook LEN", "VB#2 Bot Hook LEN", "C.B. Bot Hook LEN", L},
      {"BThk 90 91 180 181", "BThk 90 91 180 181", "C.B. Bot Hk 90 180", N}};
  // The sets start at 7, 19 and 31, twelve apart. For k = 1 the size prompts land on 8, 20 and 32;
  // the last pass, k = 11, reaches 18, 30 and 42, just below the tie rows that start at 43.
  for (int k = 0; k < 12; ++k) {
    const item& it = items[k];
    fill(kinds, labels, {{7 + k, it.set1, it.kind}, {19 + k, it.set2, it.kind}, {31 + k, it.centre, it.kind}});
  }
  // Row 50 gives the placeholder label a number kind; no answer is kept for it, as it lies between
  // the inputs, which end at 49, and the comment fields, which start at 51.
  fill(kinds, labels,
       {{43, "Ties Spac/Pitch Top", L}, {44, "T Spa/Pit Top Dist", L},  {45, "T Spa/Pit Middle", L},
        {46, "T Spa/Pit Mid Dist", L},  {47, "T Spa/Pit Bottom", L},    {48, "T Spa/Pit Bot Dist", L},
        {50, "-", N},                   {51, "Tie Spa/Pit Cap", L},     {52, "Ties QTY Cap", N},
        {53, "T: 1-3,3A/B,4,12,99", T}, {54, "If T2/T12, SETS 1,2", N}, {55, "Tie Bar SIZE", S},
        {56, "Dowel Bars QTY", N},      {57, "Dowel Bars SIZE", S},     {58, "D.B. Total Length", L},
        {59, "D.B. Projection Len", L}, {60, "D.B. Top Hook Len", L},   {61, "D.B. Top Hk 90/180", N},
        {62, "D.B. Bot Hook Len", L},   {63, "D.B. Bot Hk 90/180", N},  {64, "Alignment Bars QTY", N},
        {65, "Non-std grade ex 75: ", C}, {74, "See Manual 6.50+.51", L}});
  drawrow(kinds, labels, 49);
  padlabels(labels, 75);
}

// The labels are written at full width, colon included, so no padding follows and a question
// without a row shows a bare "-". A new label should be typed with 19 characters and ": " to line
// up with the rest.
void gradebeamprompts(promptkinds& kinds, promptlabels& labels) {
  ensure(kinds, labels, 75);
  // From 51 to 73 odd rows are right support widths and even rows are clear spans. That
  // alternation is a rule: storage finds the slot and the half of it from the row number alone, so
  // 51 (support of span 2) and 52 (clear span 3) share one dimension.
  fill(kinds, labels,
       {{1, "GB#Style# (Ex. 52) : ", N}, {2, "End Clr (0=Central): ", L}, {3, "Outer/Cntr Supp Wid: ", L},
        {4, "This Clear Span Wid: ", L}, {5, "Central Support Wid: ", L}, {6, "Top Bar Lap Length : ", L},
        {7, "Bot Lap / Embed Len: ", L}, {8, "T Len Override Calc: ", L}, {9, "Top Bar SZ 0=None  : ", S},
        {10, "Bottom Bar SIZE    : ", S}, {11, "Hook Len (Optional): ", L}, {12, "Next Clear Span Wid: ", L},
        {13, "Tie Bar SIZE       : ", S}, {14, "GB Width (Tie Calc): ", L}, {15, "GB Depth (Tie Calc): ", L},
        {16, "L.S. Tie Clearance : ", L}, {17, "R.S. Tie Clearance : ", L}, {18, "Top  Tie Clearance : ", L},
        {19, "Bot. Tie Clearance : ", L}, {20, "(OUTER) Tie QTY    : ", N}, {21, "(OUTER) Tie Spacing: ", L},
        {22, "NEXT Tie QTY       : ", N}, {23, "NEXT Tie Spacing   : ", L}, {24, "REMAINING Ties Spac: ", L},
        {25, "Xtnd cont max ex 40: ", L}, {26, ">Span%, Ex 33 or 50: ", N}, {27, "   PRIOR Clear Span: ", L},
        {28, "(Outer RT) Tie QTY : ", N}, {29, "(Outer RT) Tie Spac: ", L}, {30, "     Beam ID number: ", C},
        {31, "  Top Bars QUANTITY: ", N}, {32, "  Bot Bars QUANTITY: ", N}, {33, "Centr Bar Lap Mid=1: ", N},
        {34, " Hook Bot .001=none: ", L}, {35, "Non-std grade ex 75: ", C}, {36, "Centr Bars QUANTITY: ", N},
        {37, "   Center Bars SIZE: ", S}, {38, "Center Len Override: ", L}, {39, "Cntr Bar LapLength : ", L},
        {40, "NEXT Tie QTY     RT: ", N}, {41, "NEXT Tie Spacing RT: ", L}, {42, "Tie QTY over Lt sup: ", N},
        {43, "Tie QTY over Rt sup: ", N}, {44, "Tie Dst Lt sup face: ", L}, {45, "Tie Dst Rt sup face: ", L},
        {46, "1-5: T5 T9 2 1 T17 : ", N}, {47, "Not T2,T? 1,4,6,7,8: ", N}, {48, "Not T2,S? 1 thru 9 : ", N},
        {51, "Span #2 Rt Supp Wid: ", L}, {52, "Span #3  Clear Span: ", L}, {53, "Span #3 Rt Supp Wid: ", L},
        {54, "Span #4  Clear Span: ", L}, {55, "Span #4 Rt Supp Wid: ", L}, {56, "Span #5  Clear Span: ", L},
        {57, "Span #5 Rt Supp Wid: ", L}, {58, "Span #6  Clear Span: ", L}, {59, "Span #6 Rt Supp Wid: ", L},
        {60, "Span #7  Clear Span: ", L}, {61, "Span #7 Rt Supp Wid: ", L}, {62, "Span #8  Clear Span: ", L},
        {63, "Span #8 Rt Supp Wid: ", L}, {64, "Span #9  Clear Span: ", L}, {65, "Span #9 Rt Supp Wid: ", L},
        {66, "Span#10  Clear Span: ", L}, {67, "Span#10 Rt Supp Wid: ", L}, {68, "Span#11  Clear Span: ", L},
        {69, "Span#11 Rt Supp Wid: ", L}, {70, "Span#12  Clear Span: ", L}, {71, "Span#12 Rt Supp Wid: ", L},
        {72, "Span#13  Clear Span: ", L}, {73, "Span#13 Rt Supp Wid: ", L}, {74, "See Manual 6.45    : ", L}});
  drawrow(kinds, labels, 49);
}

// The first 23 questions are four equal groups built in a loop, followed by the bar and tie rows.
// The labels are already at display width, so they are not padded.
void stiffenerprompts(promptkinds& kinds, promptlabels& labels) {
  ensure(kinds, labels, 50);
  for (int k = 1; k <= 4; ++k) {
    const std::string n = "#" + std::to_string(k);
    // Groups are six apart with five questions each: k = 1 gives 1 to 5, k = 2 gives 7 to 11 and k
    // = 4 gives 19 to 23. The sixth number of a group (6, 12, 18, 24) stays a blank separator row
    // with kind 0.
    const int q = 6 * k - 5;
    // Each tail is 19 characters, so with a one-digit number the whole label comes to 21.
    const std::string texts[5] = {n + " V QTY bars/layer: ", n + " STIF Width      : ", n + " STIF Height     : ",
                                  n + " Dist from LEFT  : ", n + " Dist from Botm  : "};
    for (int j = 0; j < 5; ++j) {
      labels[static_cast<std::size_t>(q + j)] = texts[j];
      // Only the first question of a group is a count; the other four are a width, a height and
      // two distances.
      kinds[static_cast<std::size_t>(q + j)] = j == 0 ? N : L;
    }
  }
  fill(kinds, labels,
       {{26, "Verticals Bar SIZE : ", S}, {27, "Vert Layers, def=2 : ", N}, {28, "Vert EDGE SZ if dif: ", S},
        {29, "Tie Bar SIZE       : ", S}, {30, "Non-std grade ex 75: ", C}, {31, "Typ T?: 1,2,4,6,7,8: ", N},
        {32, "Not T, S? 1 thru 9 : ", N}, {33, "1-5: T5 T9 2 1 T17 : ", N}, {35, "ST Depth (Tie Calc): ", L},
        {37, "BOTTOM Tie QTY     : ", N}, {38, "BOTTOM Tie Spacing : ", L}, {39, "BOTTOM Tie Distance: ", L},
        {41, "MIDDLE Tie QTY     : ", N}, {42, "MIDDLE Tie Spacing : ", L}, {43, "MIDDLE Tie Distance: ", L},
        {45, "TOP    Tie QTY     : ", N}, {46, "TOP    Tie Spacing : ", L}, {47, "TOP    Tie Distance: ", L},
        {48, "See Manl. 6.75", L}});
  drawrow(kinds, labels, 49);
}

// The zones flag changes nothing but the labels of questions 63 to 70, which are set last by
// panelprompts2. The other rows are the same for both kinds of panel.
void panelprompts(promptkinds& kinds, promptlabels& labels, bool zones) {
  ensure(kinds, labels, 75);
  // Question 47 is left out for the draw choice, since 49, the number the other codes use, is
  // taken by the peak distance. Question 62 is the switch between zones and openings; its answer
  // is kept as 1 or 0.
  fill(kinds, labels,
       {{1, "Panel Width        : ", L}, {2, "Panel Height       : ", L}, {3, "Clearance          : ", L},
        {4, "Edge Bar Size Horz : ", S}, {5, "Edge Bar Size Vert : ", S}, {6, "Horiz Bar Size     : ", S},
        {7, "Vertical Bar Size  : ", S}, {8, "Horizontal Spacing : ", L}, {9, "Vertical Spacing   : ", L},
        {10, "Crnr Bars per Crnr : ", N}, {11, "Corner Bar Size    : ", S}, {12, "CB Length (1 Leg)  : ", L},
        {13, "#1 Opg. Width      : ", L}, {14, "#1 Opg. Height     : ", L}, {15, "#1 Dist from LEFT  : ", L},
        {16, "#1 Dist from Botm  : ", L}, {17, "#2 Opg. Width      : ", L}, {18, "#2 Opg. Height     : ", L},
        {19, "#2 Dist from RIGHT : ", L}, {20, "#2 Dist from Botm  : ", L}, {21, "Minimum Bar Length : ", L},
        {22, "Xtra/Diag Bar Size : ", S}, {23, "Diag Bar Length    : ", L}, {24, "Xtra/Diag Bars 0-3 : ", N},
        {25, "Sym H=1 V=2 both=3 : ", N}, {26, "CBLeg2 (if Longer) : ", L}, {27, "Crnr Bar Tot if Dif: ", N},
        {28, "Diag Size if Differ: ", S}, {29, "Diag Bar Tot if Dif: ", N}, {30, "-", N},
        {31, "   Edge Bar Layers : ", N}, {32, "    Mat Bar Layers : ", N}, {33, "1st Mat Bar Clr + ?: ", L},
        {34, "H Extnd Xtra 0=Full: ", L}, {35, "V Extnd Xtra 0=Full: ", L}, {36, "H EdgHk Bot=2 B&T=4: ", N},
        {37, "V Edge    Hooks 0-2: ", N}, {38, "#3 Opg. Width      : ", L}, {39, "#3 Opg. Height     : ", L},
        {40, "#3 Dist from LEFT  : ", L}, {41, "#3 Dist from Botm  : ", L}, {42, "#4 Wid, 0 if Circle: ", L},
        {43, "#4 Ht., 0 if Circle: ", L}, {44, "#4 Dst/Ctr from RT : ", L}, {45, "#4 Dst/Ctr from Bot: ", L},
        {46, "#4 Radius if Circle: ", L}, {48, "If Peak,Peak Height: ", L}, {49, "Peak Dist from Left: ", L},
        {51, "Slab Dowels Spacing: ", L}, {52, "Slab Dowel Bar Size: ", S}, {53, "Dowel Leg Length   : ", L},
        {54, "Dowel Hook Length  : ", L}, {55, "Dowel Dist from Bot: ", L}, {56, "Panel Thickness    : ", L},
        {57, "Knockout opgs ex 23: ", N}, {58, "Panel ID number    : ", C}, {59, "Non-std grade ex 75: ", C},
        {62, "Zones enter 1 or ? : ", N}, {74, "See Manual 6.41    : ", L}});
  // This number must match the draw choice question in the code's traits, which structurestore.cpp
  // uses to find and protect the answer.
  drawrow(kinds, labels, 47);
  panelprompts2(labels, zones);
}

// Can be called alone to switch a panel's prompts after the zone answer changes, without
// rebuilding the table. It takes no kinds array, so the kinds of 63 to 70 stay as they were, 0
// after set-up; panelstorage keeps these answers as lengths whatever the kind.
void panelprompts2(promptlabels& labels, bool zones) {
  // Zones use two questions each (width, distance) and openings four, so both lists fill the same
  // eight places. Question 65 is the width of zone 2 or the left distance of opening 5, and either
  // way it is stored in the same dimension.
  static const char* const zonelabels[8] = {"#1 ZONE WIDTH      : ", "Zone Dist from LEFT: ", "#2 ZONE WIDTH      : ",
                                            "Zone Dist from LEFT: ", "#3 ZONE WIDTH      : ", "Zone Dist from LEFT: ",
                                            "#4 ZONE WIDTH      : ", "Zone Dist from LEFT: "};
  static const char* const openinglabels[8] = {"#5 Opg. Width      : ", "#5 Opg. Height     : ",
                                               "#5 Dist from LEFT  : ", "#5 Dist from Botm  : ",
                                               "#6 Opg. Width      : ", "#6 Opg. Height     : ",
                                               "#6 Dist from RIGHT : ", "#6 Dist from Botm  : "};
  // Question 70 is the highest one written, so 71 elements are enough; a longer array keeps its
  // size.
  if (labels.size() < 71) labels.resize(71, "-");
  for (int k = 0; k < 8; ++k) labels[static_cast<std::size_t>(63 + k)] = zones ? zonelabels[k] : openinglabels[k];
}

// The zero does double duty: it is also how structureprompttable recognizes a code that has no
// table here.
std::int16_t structurequestioncount(std::int16_t codeindex) {
  const codetraits& t = traitsofindex(codeindex);
  return t.structureelement ? t.questions : 0;
}

// The count comes from the code's traits, while each table routine names its own. With equal
// counts the ensure calls find the arrays long enough and do nothing.
bool structureprompttable(std::int16_t codeindex, promptkinds& kinds, promptlabels& labels) {
  const std::int16_t n = structurequestioncount(codeindex);
  if (n == 0) return false;
  const auto count = static_cast<std::size_t>(n);
  // assign replaces the old contents completely, so no label or kind of a previously shown code
  // survives in a row that the new table leaves out.
  kinds.assign(count + 1, 0);
  labels.assign(count + 1, "-");
  labels[0].clear();
  // Must follow the assign, which has just put "-" here. The padded tables later turn this empty
  // label into blanks and a colon; the others leave it empty.
  labels[count].clear();
  switch (codeindex) {
    case inputs::beamindex:
      gradebeamprompts(kinds, labels);
      break;
    case inputs::panlindex:
      // Starts with the labels of openings 5 and 6; a panel that uses zones needs panelprompts2
      // with true afterwards.
      panelprompts(kinds, labels, false);
      break;
    case inputs::drprindex:
      drilledpierprompts(kinds, labels);
      break;
    case inputs::colmindex:
      columnprompts(kinds, labels);
      break;
    case inputs::fconindex:
      footingprompts(kinds, labels);
      break;
    case inputs::stifindex:
      stiffenerprompts(kinds, labels);
      break;
    // Reached only by structure elements, since other codes have returned with a count of 0. A new
    // element without its own case would therefore get the spread footing prompts.
    default:
      spreadfootingprompts(kinds, labels);
  }
  return true;
}

}  // namespace functions
