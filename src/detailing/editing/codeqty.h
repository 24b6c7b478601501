#pragma once
// The Code and Qty column stages of the line editing engine: a function code typed into a line
// (group placement, the spiral quantity, the size prompt with its pick-and-draw suffix, the
// range outline and openings, the structure-element start, the completion with the function
// input grid and the bars drawn in the drawing), the Qty column commands (vary groups, copies of
// the line above or below, the calculators, span and spacing, the pop-up macro), copy and move of
// lines, varied lengths over two lines and the tag length picked in the drawing.
//
// The drawing, the function input grid, the calculators and the varying-bars generator belong to
// other parts of the program; the stages reach them through codeqtyhooks, whose defaults behave
// as a program without a drawing: nothing is picked, nothing drawn, nothing generated.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/basic.h"
#include "functions/engine/functioncodes.h"
#include "platform/seam.h"
#include "store/records.h"

namespace detailing {

using flag = core::flag;

// An entity of the drawing as the stages see it. An empty handle is no entity.
enum class entitykind { none, line, circle, arc, lwpolyline, polyline, ellipse, other };
struct cadentity {
  std::string handle;  // the drawing's handle (hexadecimal text)
  entitykind kind = entitykind::none;
  bool closed = false;
  bool hasbbox = true;                       // the drawing gave a bounding box
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;     // bounding box, lower left and upper right
  double area = 0;
  double centerx = 0, centery = 0, radius = 0;
  double bulge1 = 0;                          // bulge of the first vertex of a polyline
  double v1x = 0, v1y = 0, v2x = 0, v2y = 0;  // vertices 1 and 2
  bool empty() const { return handle.empty(); }
};

// Where a structure of a callout lies in the drawing (the part of the callout record the
// stages write).
struct structureplacement {
  flag structurepicked = 0;
  flag structureplaced = 0;
  double structurex = 0, structurey = 0, structureangle = 0;
  flag lengthsideflag = 0;
  flag entitylinked = 0;
  std::string handle1 = std::string(8, ' ');
};

// State shared with the drawing parts for the whole run.
struct codeqtystate {
  std::string pickedfunctioncode;  // "P", "PD", "D", "DD" or empty
  cadentity pickedentity;
  double pickedpointx = 0, pickedpointy = 0, pickedstructureangle = 0;
  flag pickedlengthsideflag = 0;
  std::string structurerunsreport;
  // What the structure's drawing could not show (pieces left without a label), for the status line
  // after the lines it made.
  std::string structurenote;
  // The callouts' structure placements by call number (1..); element 0 unused.
  std::vector<structureplacement> callouts = std::vector<structureplacement>(1);
  // The quantity calculators' shared values.
  std::int32_t qtycalctotalquantity = 0;
  double qtycalcformtop = 0, qtycalcformleft = 0;
  std::int32_t qtycalcpickedlength = 0, qtycalcpickedwidth = 0;
  // The quantity of the edited line before the current row apply (kept by the install wrapper).
  std::int32_t oldqty = 0;
  // A RANG size typed with "PO": openings are picked after the outline.
  bool openingsrequested = false;
};
inline codeqtystate cq;
void resetcodeqtystate();

// The structure pick while no drawing gives one: nothing picked, the size stored without its
// pick suffix.
void nopickstructure(const functions::codedline& at, std::string& sizetext, bool retry, bool forced,
                     const std::string& prompt);

// The drawing's services of the Code and Qty stages; the drawing library fills them. Each is
// reached only once the user asked for drawing work (a picked or placed structure, a pick suffix,
// "Pick Area"), so an unfilled one names itself then.
struct codeqtyhookset {
  // The structure pick (the line, size text, retry allowed, forced pick, prompt): with a suffix in
  // pickedfunctioncode or a forced pick, the user picks an entity (left in cq.pickedentity) or
  // places the structure by points; then the size text without its suffix goes into szgr unless
  // the code is COLM, DRPR, BEAM or PANL or the size is blank. Until the drawing gives its own,
  // nothing is picked and the size is stored without its suffix.
  platform::seam<void(const functions::codedline&, std::string& sizetext, bool retry, bool forced,
                      const std::string& prompt)>
      cadpickstructure{"detailing::codeqtyhooks.cadpickstructure", nopickstructure};
  // Closes an open lightweight polyline; false when the drawing refused.
  platform::seam<bool(cadentity&)> closepolyline{"detailing::codeqtyhooks.closepolyline"};
  // The outline entities whose reference point lies in the box.
  platform::seam<std::vector<cadentity>(double x1, double y1, double x2, double y2)> selectoutlinesinarea{
      "detailing::codeqtyhooks.selectoutlinesinarea"};
  // The reference point and angle of a line-like entity.
  platform::seam<void(const cadentity&, double& x, double& y, double& angle)> entityangle{
      "detailing::codeqtyhooks.entityangle"};
  // The length of the picked entity.
  platform::seam<double(const cadentity&)> pickedlength{"detailing::codeqtyhooks.pickedlength"};
  platform::seam<void(cadentity&)> deleteentity{"detailing::codeqtyhooks.deleteentity"};
  platform::seam<void(cadentity&)> updateentity{"detailing::codeqtyhooks.updateentity"};
  // The concrete outline of the function line drawn at a point.
  platform::seam<cadentity(double x, double y, double angle, const functions::codedline&, flag lengthside)>
      structureoutline{"detailing::codeqtyhooks.structureoutline"};
  // The bars of the function line generated and drawn in the structure, into dwork (1..).
  platform::seam<void(const cadentity&, const functions::codedline&, std::vector<store::barline>& work,
                      flag lengthside)>
      structuredispatch{"detailing::codeqtyhooks.structuredispatch"};
  platform::seam<void(const store::barline&, std::vector<store::barline>&)> rangstocklengths{
      "detailing::codeqtyhooks.rangstocklengths"};
  platform::seam<void()> rangbentlabelsdraw{"detailing::codeqtyhooks.rangbentlabelsdraw"};
  // A panel line's inputs from a picked outline.
  platform::seam<void(store::barline&, const cadentity&)> cadpanelinit{"detailing::codeqtyhooks.cadpanelinit"};
  // An area picked for the quantity calculator: length and width.
  platform::seam<bool(std::int32_t& length, std::int32_t& width)> qtycalcpickarea{
      "detailing::codeqtyhooks.qtycalcpickarea"};
  // The bend types of a macro's generated lines replaced as the drawing settings ask: runs on
  // every function line and macro, drawing or not.
  platform::seam<void(std::vector<store::barline>&)> cadbendsubstitute{"detailing::codeqtyhooks.cadbendsubstitute"};
};
extern codeqtyhookset codeqtyhooks;
void resetcodeqtyhooks();

// The detailing screen hidden while the user works in the drawing, and shown again.
void hidescreenwhilepicking(bool hidden);
// Two points (x, y) picked in the drawing, the screen hidden meanwhile; false when either pick
// failed.
bool picktwopoints(double first[2], double second[2], const std::string& firstprompt,
                   const std::string& secondprompt);

// The stiffener groups of a STIF line from a panel line and a stiffener width.
void stiffenersfrompanel(store::barline& stif, const store::barline& panel, std::int32_t width);

// --- the stages (index: the edited line) ---
// `oldcode`: the code the line held before the edit, which a cancelled size box puts back.
bool codecolumnstage(int index, std::string& celltext, std::int16_t entry, const std::string& oldcode = "");
// index: the edited line; a command that replaced it by lines of its own (a varying set) moves
// it on to the line the cursor went to, the row apply's current line from then on.
int qtycommands(int& index, std::string& celltext);
// 'C / 'M / C / M: false when the text is none of them (nothing done).
bool copymovelines(int index, std::string& celltext);
// "V" on line index; false: the row apply ends without its epilogue. When the set replaced the
// lines, index becomes the line after it, where the cursor goes.
bool variedlengths(int& index);
void popupmacro(int index);
void qtyspanspacing(int index, const std::string& text);
void sizepickfromdrawing(int index, std::string& celltext);
// The mesh area of a picked MESH outline into inputs 1 and 2.
void mesharea(int index);
// The net area of a picked closed outline (its own area less the outlines inside its box) shown
// under the title, and the side of a square of that area read back as the length the user saw;
// false when nothing was shown or no side came out. The MESH line and the quantity calculator's
// area pick both measure by it.
bool netareapicked(const cadentity& outline, const std::string& title, std::int32_t& side);

// The function-code table: resolves a typed code (or description) to its entry, writing the
// canonical code back (the picker list when the text names no code); defined with the function
// input grid (detailing/functiongrid/fgread.cpp).
void zpickfunctioncode(std::string& code, std::int16_t& scode);

// Services used by several stages, defined with the grid actions (detailing/gridactions.cpp).
int callnohigh();
// The first (first true) or last line carrying the call number, 0 none.
int lastorfirstlineofcallout(int callno, bool first);
// The stored length of a drawing distance (inches or millimetres), rounded down / by settings.
std::int32_t inchestostoredlength(double d);
std::int32_t inchestostoredlength2(double d);

}  // namespace detailing
