#pragma once
// The detailing grid over the bar line array (on detailing::dg): page arithmetic, redrawing a
// page, a line and a cell, the field text of each slot and the storing of typed text, the array
// operations, the current line with its colours and the read-only lock, the columns by mode,
// the field prompts and the caption, and the two layouts (main screen and popup).
#include <cstdint>
#include <string>
#include <vector>

#include "detailing/gridstate.h"

namespace detailing {

// --- settings of the screen, decoded from the setup and CAD preference lines ---
void decodescreensettings();

// --- page arithmetic (t the scroll bar's value, r rowsperpage) ---
int pagestartofindex(int index);
int gridrowofindex(int index);
int indexofgridrow(int row);
bool samescreen(int x, int y);
bool onsamepage(int x, int y);

// --- redraw ---
void vsbCurrenttopindex_Change();
void showgridpageofindex(int index);
void arraylinetogridrow(int index);
void arraytogrid1lineifonsamepage(int index);
void arraycelltogrid(int index, int col);
void gridcelltoarray(int index, int col);
std::string zcelltext(int row, int col);
void samemarkonpage(int index, bool& found, std::vector<int>& list);  // list 1..25

// --- the array ---
void resetarraytotallines(int& count);
void insertarraylines(int at);
void deletearraylines(int a, int b);

// --- field texts by slot ---
std::string gridcelltextbycolumn(int index, int slot);
void gridcelltexttobarline(int index, std::string& text, int slot);
bool barlinefieldtext(std::string& text, store::barline& line, int slot);
bool relmode();
std::string relorftext(const store::barline& line);
bool relorfempty(const store::barline& line);
void setrelorffield(store::barline& line, const std::string& text);
std::string ftorelcoltext(const std::string& text);
std::string ftorelfieldtext(const std::string& text);

// --- current line, colours, read-only lock ---
void zactivaterowcol(int row, int slot);
void zactivateindex(int index, int slot);
void zactivaterowcolsetbackgroundcolormaybe(int row);
void colorcelliftaglencutlenentered(int row, int slot, int index);
void colorcelllinenumbermaybe(int row, int slot, int index);
void readonlylockgridmaybe();
std::int32_t normalrowcolor();
std::int32_t gridtextcolor();
std::int32_t lockedtextcolor();
std::int32_t holddimensioncolor();
std::int32_t currentrowcolor();

// --- columns by mode ---
void setupgrid();
void setmodevisible();
void zgridhidecol(int slot);
void zgridhidecolundo(int slot);
int Epcolindex();
int Markcolindex();
int timescolfcn();
int reqcolfcn();
int Leftmostcolpermode();
int Leftmostcolpermodeminus();
void renumberlines();

// --- prompts and caption ---
void setprompts();
void zpromptit(int slot);
std::string captionaddmacro(const std::string& caption);
void noticematlist();

// --- stock-and-lap path, panel ID, dated time text ---
std::string stocklapfolder();
std::string stocklapfilepath(const std::string& name);
void copypanelid(store::barline& line);
// The date as MM/DD/YY and a time of day as "HH:MM AM"; the time given in minutes since
// midnight (the callers pass the current time, or a file's time where the text describes the
// file).
std::string datewithweekday(const std::string& datetext, bool weekday, int minutesofday);
std::string datewithweekday(const std::string& datetext, bool weekday);

// --- layouts ---
void setvalueforxor25lines();
void f12waspressed();
void cadfrmbarlstmakesmall();
void barpopupsetformandgridheights();
void zzzcadfrmbarlstadjustmanycontrolstopsettingdownward();

}  // namespace detailing
