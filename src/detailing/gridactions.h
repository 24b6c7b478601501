#pragma once
// The state and the outside services of the detailing grid's keys, comment boxes, clicks, right
// clicks, searches and top buttons (plain C++, on detailing::ag next to detailing::dg). The
// services of the drawing and of the Qt screen are seams the program fills at start-up.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/clock.h"
#include "detailing/gridstate.h"
#include "platform/seam.h"
#include "store/records.h"

namespace detailing {

// How a button of the screen looks (part of the form's state the Qt form shows).
struct buttonlook {
  bool underline = false, italic = false, strikeout = false;
  std::int32_t backcolor = -1;  // -1: the toolkit's own
};

// The list of callout text heights behind the "TxHt" button (a simple combo box: an edit field
// with its list open), shown while in use; the drawing's callouts fill and apply it.
struct textheightlist {
  std::vector<std::string> items;  // from 0, in list order
  int selected = -1;               // -1: no item selected
  std::string text;                // the edit field
  bool visible = false;
  bool focused = false;
  std::int32_t top = 0, height = 0;  // twips
  flag texthtlistsetting = 0;        // the selection is being set by code: its click does nothing
};

struct actionstate {
  // --- keys (grid and comment boxes) ---
  flag typedoncalloutline = 0;
  int lastkeycode = 0;
  flag forwardkeypressed = 0;
  // The line whose Code cell a typed change just reached: the Enter that ended that typing
  // arrives next and is no request to open the line's function inputs again.
  int codetypedline = 0;
  int dimslineindex = 0;
  store::barline dimslinecopy;
  // --- comment boxes ---
  flag commentchanged = 0, commentleftbykey = 0;
  flag commentkeymoved = 0;  // a box key moved the cursor itself: the lost-focus step keeps that move
  // Which control has the keyboard focus: "zgrid", "txtComment" (focusedcomment is its row),
  // "Zgriddims" while the dimensions popup is open, "lstMats".
  std::string activecontrol = "zgrid";
  int focusedcomment = 0;
  // --- clicks ---
  flag calloutclickpending = 0;
  double calloutclicktime = 0;
  std::int32_t calloutclickfirst = 0, calloutclicklast = 0;
  flag drawbarbusy = 0, rightclickbusy = 0;
  // --- top buttons and the materials list ---
  flag is3dview = 0;
  flag calloutshowsreq = 0;
  flag matlistclicked = 0;
  std::string menubarlistpath;
  std::int32_t dwgselectionfirstline = 0;
  std::vector<std::string> lstMats;  // entry texts, from 0
  int lstMatsselected = -1;
  twipsrect lstMatsrect;
  bool topbuttonsvisible = true;
  std::map<std::string, buttonlook> looks;
  bool screenhidden = false;  // hidden while the user picks in the drawing
  textheightlist ComboTextht;
  // The two system colours of the toolkit (0x00BBGGRR); the Qt form sets them from its palette.
  std::int32_t buttonfacecolor = 0xF0F0F0, activebordercolor = 0xB4B4B4;
};

inline actionstate ag;
void resetactionstate();

// The screen's top-row buttons, left to right.
inline const std::vector<std::string> topbuttonnames = {
    "cmdNewrelease", "cmdEntrytips", "cmdAccessoriesonoroff", "cmdConvertIM", "cmdLenmode",
    "cmdMatlistonoff", "cmdSetup", "cmdInsertbendtypes", "cmdAutocadcall", "cmdCadsetfocus"};

struct point2d {
  double x = 0, y = 0;
};

struct actionhookset {
  // --- CAD callouts ---
  // The CAD Callout operation (the "CAD Callout" button, and the range of two call-number
  // clicks). The drawing's callouts fill it.
  platform::seam<void()> cmdAutocadcall_Click{"detailing::actionhooks.cmdAutocadcall_Click"};
  // The "TxHt" button opens the text height list; choosing in it (a click, or Enter in its
  // edit field) applies the height.
  platform::seam<void()> cmdTextht_Click{"detailing::actionhooks.cmdTextht_Click"};
  platform::seam<void()> ComboTextht_Click{"detailing::actionhooks.ComboTextht_Click"};
  // The drawing fills these: the callouts of the lines blink; their texts are erased (leaders
  // and user-picked structures kept, the callout records' formats cleared).
  platform::seam<void(int first, int last, bool textonly)> blinkcalloutsfromdrawingforlines{
      "detailing::actionhooks.blinkcalloutsfromdrawingforlines"};
  platform::seam<void(int first, int last)> deletecalloutsfromdrawingforlines{
      "detailing::actionhooks.deletecalloutsfromdrawingforlines"};
  // The colour question (1-7, 0 for none).
  platform::seam<int(const std::string& prompt, const std::string& title)> zcolorask{"detailing::actionhooks.zcolorask"};
  // callnos: indexed by call number, 1 marks one; colour 0 only regenerates.
  platform::seam<void(const std::vector<std::int32_t>& callnos, int colour)> zcolororjustupdatecallouts{
      "detailing::actionhooks.zcolororjustupdatecallouts"};
  // choice 1 all, 2 the text callout only, 3 all but the text callout.
  // The drawing fills it.
  platform::seam<void(int callno, double dx, double dy, int choice, bool rang)> cadmovecallouttext{
      "detailing::actionhooks.cadmovecallouttext"};
  // --- picks and bars in the drawing ---
  // A point picked in the drawing (false: cancelled or failed); full draws a rubber band from base.
  platform::seam<bool(point2d& p, const std::string& prompt)> cadpickpoint{"detailing::actionhooks.cadpickpoint"};
  platform::seam<bool(point2d& p, const std::string& prompt, point2d base)> cadpickpointfull{
      "detailing::actionhooks.cadpickpointfull"};
  // The drawing path of the line's bar; shorter than 6 characters when it cannot be drawn.
  // The drawing library fills it.
  platform::seam<std::string(store::barline& line)> barlinebenddims{"detailing::actionhooks.barlinebenddims"};
  // Draws the bar to scale at the point, turned towards the second one, asking for the view.
  // ascallout: the bar becomes the line's callout; otherwise a plain drawing. The drawing
  // library fills it.
  platform::seam<void(const std::string& benddims, store::barline& line, point2d at, point2d towards, bool ascallout)>
      caddrawbentbar{"detailing::actionhooks.caddrawbentbar"};
  // --- input grids and functions ---
  // The drawing's codes for the fraction markers of a text.
  // The drawing library fills it; until then (the grid alone, as in the screen's own tests) the
  // markers stay as typed.
  platform::seam<std::string(const std::string& text)> fractionstocadcodes{
      "detailing::actionhooks.fractionstocadcodes", [](const std::string& text) { return text; }};
  // --- screens of other parts ---
  // The large text viewer over a file at the top left of the screen, 0.9 of its width, its
  // height fitted to the lines, with "Press Enter" and "Print Screen" (the printing library's
  // viewer fills it).
  platform::seam<void(const std::string& path, const std::string& title, int linecount)> showguidelinesviewer{
      "detailing::actionhooks.showguidelinesviewer"};
  // The "Library" button: export the drawing to the drawing library or import from it.
  platform::seam<void()> cmdLibrary_Click{"detailing::actionhooks.cmdLibrary_Click"};
  // The "Copy" button: copy or mirror the callouts chosen on the drawing with their lines.
  platform::seam<void()> cmdCopycallouts_Click{"detailing::actionhooks.cmdCopycallouts_Click"};
  // The "-Stretch-" button: a drawn structure or drawn bar made longer or shorter by two picks.
  platform::seam<void()> cmdStretchedit_Click{"detailing::actionhooks.cmdStretchedit_Click"};
  // "Insert Bends": the chart of the bend types in the drawing (the drawing library fills it).
  platform::seam<void()> cmdInsertbendtypes_Click{"detailing::actionhooks.cmdInsertbendtypes_Click"};
  // "CAD Screen": the drawing window brought to the front (the drawing's connection fills it).
  platform::seam<void()> cmdCadsetfocus_Click{"detailing::actionhooks.cmdCadsetfocus_Click"};
  // --- the window ---
  // The screen hidden while the user picks in the drawing, and shown again. Until the Qt screen
  // fills it (the grid alone, as in the screen's own tests) the state alone records it.
  platform::seam<void(bool hidden)> hidescreen{"detailing::actionhooks.hidescreen",
                                               [](bool hidden) { ag.screenhidden = hidden; }};
  // Seconds since midnight, to the fraction (the callout-range window of two clicks, the blink
  // of erased callouts); tests stand in for it with a clock of their own.
  platform::seam<double()> timer{"detailing::actionhooks.timer",
                                          [] { return core::secondssincemidnight(); }};
};

extern actionhookset actionhooks;

// The screen is read-only (view-only mode or the database lock): changes of lines and callouts
// are refused with the read-only message. True when refused.
bool refusedreadonly();
inline const char* const readonlymessage = "READ ONLY MODE - No Changes Allowed";
// The open list came from the database mirror, and this screen edits only the record files, so
// it is shown read only. Where a list was opened decides it, not the setting now: a list opened
// from its file before the mirror was switched on is saved to that file. With no list open, the
// setting decides.
bool listreadonlybymirror();
// Why, where the user looks (caption, status line, the refusal).
inline const char* const mirrorreadonlytext =
    "READ ONLY: the database mirror is on (Setup Preferences line 468 EDBUSING); this screen does not change "
    "its lists";
// The caption's short form: a window manager that cuts a long title in its middle keeps the
// end of the caption, and this whole.
inline const char* const mirrorreadonlycaption = "READ ONLY: the database mirror is on";

// The length a text stands for (quarter-inches when imperial, else millimetres; 0 for a blank
// text or a negative result). "--" in the text opens the length calculator.
std::int32_t lengthcalcpick(std::string& text, bool imperial);

// Hands the focus to the grid (from a comment box or the materials list).
void gridtakesfocus();

// The line at an index (1..n); nullptr outside.
store::barline* lineat(int index);

// The first (first true) or the last line carrying a call number; 0 for call number 0 or none.
int lastorfirstlineofcallout(int callno, bool first);
// The largest call number of the list; 0 when none.
int callnohigh();

// The callout of a call number is drawn: each line carrying that call number is marked (a line
// between its first and last line that carries another call number is not). Call numbers
// below 1 mark nothing.
void showthiscalltobeondrawing(int callno);
// Some line carrying the call number is marked as drawn; false for 0 and for a call number
// no line carries.
bool Iscalloutondrawing(int thiscall);

}  // namespace detailing
