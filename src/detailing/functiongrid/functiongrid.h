#pragma once
// The function-parameter grid `zgridfcn` of the detailing screen: the questions of a function
// line's code (one row of cells, or 25-row caption/value column pairs for RANG and the
// structure elements), the line's stored answers with proposed defaults, the check and
// expansion of every typed cell, the reading of the answers back into the line ("Act Y/N" with
// Y computes its generated lines), the function-code picker list and the listing of a function
// line's generated lines. Plain C++ over platform::gridmodel on detailing::fcg; the Qt form
// shows the state and feeds the events in.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/basic.h"
#include "platform/seam.h"
#include "detailing/editing/codeqty.h"
#include "detailing/gridstate.h"
#include "platform/grid.h"
#include "store/records.h"

namespace detailing {

// A value cell's own format (the page layout formats cell by cell).
struct fcncellformat {
  platform::gridalign align = platform::gridalign::left;
  int maxlength = 0;  // 0: no limit
};

struct functiongridstate {
  platform::gridmodel zgridfcn;
  // Position and size of the grid in twips (the top may be negative: over the button row).
  twipsrect rect;
  bool headershown = true;
  int zorder = 1;  // 0: in front
  // Formats of single cells (row, col); whole columns keep theirs in the model.
  std::map<std::pair<int, int>, fcncellformat> cellformats;

  // The screen's prompt arrays (1..count; element 0 unused).
  std::vector<std::int16_t> fprompttype = std::vector<std::int16_t>(1);
  std::vector<std::string> fpromptlabel = std::vector<std::string>(1);
  flag tfzgridfcnstructure = 0;  // the page layout is shown
  flag tfzgridfcndone = 0;       // the grid lost the focus: the editing is over
  // The line being edited in the grid (the change handler works on a copy of it).
  store::barline editedline;
  int editedlineindex = 0;
  std::int32_t redocallnofcn = 0;
  flag lencalcopen = 0;  // the length calculator is open from a cell

  // The function-code picker list `lstFunctioncodes` (rows 0..lastfunctioncode, 0 the heading row).
  std::vector<std::string> lstrows;
  std::vector<bool> lstselected;
  bool lstvisible = false;
  std::string lstfont;
  twipsrect lstrect{6293, 720, 6135, 0};
  // The view's notice that the picker list was shown or hidden (fcg.lstvisible), so the window
  // follows at once; unset while no window shows the list.
  std::function<void()> listshownorhidden;
  // The open window's pass of the waits (its events run); unset while no window shows the grid.
  std::function<void()> windowwaitpass;
  flag functionlistleft = 0, guidelineswanted = 0, pickerbusy = 0, screenclosing = 0;
  // The last pick ended with the list left (Escape, a click elsewhere, the screen closing)
  // rather than a row chosen, so a caller can keep the code the line had.
  bool lstabandoned = false;

  // The viewer placement of the generated-lines listing (twips; all 0 outside the listing).
  double viewertop = 0, viewerleft = 0, viewerwidth = 0;
  bool viewerfitheight = false, viewerenterexit = false;
  // What the screen's status line should say after a function line's dialogue (how many lines
  // were generated, or why none were); the screen takes it and empties it.
  std::string notice;
  // A function line's dialogue began: the notice of an earlier one no longer holds, and the
  // screen takes it off the status line.
  bool noticewithdrawn = false;
};
inline functiongridstate fcg;
void resetfunctiongridstate();

// The waits' pass without a window: nobody can edit the grid or pick from the list, so the
// waits end at once, as when the focus leaves.
void headlesswaitpass();
// One pass of the waits: the open window's (fcg.windowwaitpass), else the headless pass.
void screenwaitpass();

// Services of higher libraries, filled at start-up (the drawing, the viewer), and the wait.
struct functiongridhookset {
  // One pass of the waits (the grid's editing, the picker): lets the events run. A test puts
  // its own steps here; the Qt view never swaps it, it sets fcg.windowwaitpass while it lives.
  platform::seam<void()> waitpass{"detailing::functiongridhooks.waitpass", screenwaitpass};
  // Places and draws a structure element of the line in the drawing (pick mode in
  // cq.pickedfunctioncode). True when it was drawn.
  platform::seam<bool(const functions::codedline&)> cadpickstructure{"detailing::functiongridhooks.cadpickstructure"};
  // A rectangle measured on a picked entity (drawing units): side 1 (vertex 1 to 2), side 2 (2 to
  // 3), the side nearest the picked point and whether that side runs at 0 to 89 degrees. False:
  // the entity is no rectangle (a lightweight polyline of 4 vertices at right angles). The
  // drawing library fills it.
  platform::seam<bool(const cadentity& e, double px, double py, double& side1, double& side2, double& nearest,
                      bool& at0to89)>
      rectanglepickedindex{"detailing::functiongridhooks.rectanglepickedindex"};
  // The large text viewer shows the file with the title (modal).
  platform::seam<void(const std::string& path, const std::string& title)> showviewer{
      "detailing::functiongridhooks.showviewer"};
};
extern functiongridhookset functiongridhooks;
void resetfunctiongridhooks();

// --- prompts and layout ---
void zgridfcnsetupprompts(std::int16_t zcode, int& questioncount, std::vector<std::int16_t>& fprompttype,
                          std::vector<std::string>& fpromptlabel);
void zgridfcnconfigure(std::int16_t zcode, const std::vector<std::int16_t>& fprompttype,
                       const std::vector<std::string>& fpromptlabel, int arrayindex, bool sizechanged,
                       bool tfpromptsonly);
// The field prompt of grid cell (col, row) of the line being edited: what the cell asks for
// and how it is answered; empty for a caption cell or with no line in the grid.
std::string zgridfcncellprompt(int col, int row);
// The grid cell (row, col) of question q in the current layout.
std::pair<int, int> zgridfcncellof(int q);
// The question of grid cell (col, row) in the current layout, 0 for a caption cell.
int zgridfcnquestionat(int col, int row);

// --- editing ---
void zgridfcn_Change(int col, int row);
void zgridfcn_KeyDown(int& key, int shift);
void zgridfcn_KeyPress(int& ascii);
void zgridfcn_LostFocus();
void Zgridfcncodespanspacingqtyptr(int arrayindex, std::int16_t& spanptr, std::int16_t& spacingptr,
                                   std::int16_t& qtyptr);
std::int16_t Zgridfcncodestockorlapptr(int arrayindex, bool stocknotlap);

// --- the whole dialogue of a function line ---
void zgridfcnfunctioninputsgetmodifyandcompute(int arrayindex, bool sizechanged);

// --- the function-code picker ---
void zpickfunctioncode(std::string& code, std::int16_t& scode);
void lstFunctioncodes_GotFocus();
void lstFunctioncodes_LostFocus();
// A left click toggles the row's selection.
void lstFunctioncodes_Click(int row);
void lstFunctioncodes_MouseDown(int button, int shift, double x, double y);

// --- the generated lines ---
void DetEstfcncomputeandshowgeneratedbarlines(int arrayindex);
// Writes the listing into TEMP.TXT (the viewer form with show, the printout form without) and
// shows it with show.
void showgeneratedlines(const store::barline& functionline, const std::vector<store::barline>& lines,
                        const std::string& title, bool show);
std::string generatedlinesfilepath();

// Puts the grid, the picker and the listing into the line editing engine and the screen.
void installfunctiongrid();

}  // namespace detailing
