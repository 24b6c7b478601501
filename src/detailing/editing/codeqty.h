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

struct codeqtyhookset {
  // The structure pick (index, size text, retry allowed, forced pick, prompt): with a suffix in
  // pickedfunctioncode or a forced pick, the user picks an entity (left in cq.pickedentity) or
  // places the structure by points; then the size text without its suffix goes into szgr unless
  // the code is COLM, DRPR, BEAM or PANL or the size is blank. Default: nothing picked, the size
  // stored.
  std::function<void(int index, std::string& sizetext, bool retry, bool forced, const std::string& prompt)>
      cadpickstructure;
  // Closes an open lightweight polyline; false when the drawing refused. Default: false.
  std::function<bool(cadentity&)> closepolyline;
  // The outline entities whose reference point lies in the box. Default: none.
  std::function<std::vector<cadentity>(double x1, double y1, double x2, double y2)> selectoutlinesinarea;
  // The reference point and angle of a line-like entity. Default: its first vertex, angle 0.
  std::function<void(const cadentity&, double& x, double& y, double& angle)> entityangle;
  // The length of the picked entity. Default: 0.
  std::function<double(const cadentity&)> pickedlength;
  std::function<void(cadentity&)> deleteentity, updateentity;  // defaults: nothing
  // The concrete outline of the function line drawn at a point. Default: none drawn.
  std::function<cadentity(double x, double y, double angle, const store::barline&, flag lengthside)>
      structureoutline;
  // The bars of the function line generated and drawn in the structure, into dwork (1..).
  // Default: none.
  std::function<void(const cadentity&, int index, std::vector<store::barline>& work, flag lengthside)>
      structuredispatch;
  std::function<void(const store::barline&, std::vector<store::barline>&)> rangstocklengths;  // nothing
  std::function<void()> rangbentlabelsdraw;                                                  // nothing
  std::function<void(bool)> zordertext;                                                      // nothing
  std::function<void(bool)> showscreen;  // the detailing screen hidden and shown; nothing
  // A point picked in the drawing (with a rubber band from the base when full). Default: none.
  std::function<bool(double& x, double& y, const std::string& prompt)> pickpoint;
  std::function<bool(double& x, double& y, const std::string& prompt, double bx, double by)> pickpointfull;
  // Marks of lines generated by the function line at index. Default: marks kept.
  std::function<void(int index, std::vector<store::barline>& work)> markgeneratedlines;
  // Bend types of generated lines replaced as the drawing settings ask. Default: nothing.
  std::function<void(std::vector<store::barline>&)> cadbendsubstitute;
  // A panel line's inputs from a picked outline. Default: nothing.
  std::function<void(store::barline&, const cadentity&)> cadpanelinit;
  // An area picked for the quantity calculator: length and width. Default: nothing picked.
  std::function<bool(std::int32_t& length, std::int32_t& width)> qtycalcpickarea;
};
extern codeqtyhookset codeqtyhooks;
void resetcodeqtyhooks();

// The stiffener groups of a STIF line from a panel line and a stiffener width.
void stiffenersfrompanel(store::barline& stif, const store::barline& panel, std::int32_t width);

// Installs the stages into editinghooks (called by installlineediting).
void installcodeqtystages();

// --- the stages (index: the edited line) ---
bool codecolumnstage(int index, std::string& celltext, std::int16_t entry);
int qtycommands(int index, std::string& celltext);
// 'C / 'M / C / M: false when the text is none of them (nothing done).
bool copymovelines(int index, std::string& celltext);
// "V" on line index; false: the row apply ends without its epilogue.
bool variedlengths(int index);
void popupmacro(int index);
void qtyspanspacing(int index, const std::string& text);
void sizepickfromdrawing(int index, std::string& celltext);
// The mesh area of a picked MESH outline into inputs 1 and 2.
void mesharea(int index);

// Services used by several stages, defined with the grid actions (detailing/gridactions.cpp).
int callnohigh();
// The first (first true) or last line carrying the call number, 0 none.
int lastorfirstlineofcallout(int callno, bool first);
// The stored length of a drawing distance (inches or millimetres), rounded down / by settings.
std::int32_t inchestostoredlength(double d);
std::int32_t inchestostoredlength2(double d);

}  // namespace detailing
