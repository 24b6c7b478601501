#pragma once
// The bend-dimension grid `Zgriddims` beside the active bent line of the detailing screen: one
// row per dimension letter of the line's bend type, the letter in column 1 and the value in
// column 2; each value typed becomes the line's dimension at once. Dimensions typed with a
// trailing H or K carry a hold mark (printed FB and CR), coloured in this grid and in the main
// grid's dimension columns. Beside the grid the screen shows the picture of the bend type
// (`imgBendpic`). Plain C++ on detailing::dd; the Qt form shows the state.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/files.h"
#include "detailing/gridstate.h"
#include "platform/grid.h"
#include "platform/pictures.h"
#include "platform/seam.h"

namespace detailing {

struct dimsgridstate {
  platform::gridmodel Zgriddims;
  // Row r (1..n; element 0 unused): the dimension letter and the kind (0: a length).
  std::vector<std::string> fpromptlabel = std::vector<std::string>(1);
  std::vector<std::int16_t> fprompttype = std::vector<std::int16_t>(1);
  int activeindex = 0;          // the line being edited
  bool configuredonce = false;  // the first set-up of the run paints throughout
  bool headerhidden = true;
  int boldcolumn = 1;           // the letters column is bold
  bool infront = false;         // brought in front of the other controls
  // The bend picture: the metafile's path and the picture read from it (empty and null: the
  // empty picture), stretched to its box.
  std::string picturefile;
  std::shared_ptr<const platform::picture> picture;
  bool picturestretch = true;
  // The pause of the lost-focus handler; tests count it here.
  platform::seam<void(float seconds)> lostfocuswait{"detailing::dd.lostfocuswait", core::waitseconds};
};

inline dimsgridstate dd;
void resetdimsgridstate();

// The colours of held dimensions (0x00BBGGRR).
constexpr std::int32_t holdredcolor = 255;
std::int32_t gridaltcolor();
std::int32_t gridbackcolor();
std::int32_t gridforecolor();

// --- set-up (the cell-leave handler of the main grid calls it for the line entered) ---
void zgriddimsinputsgetmodify(int arrayindex);
void zgriddimssetupprompts(int arrayindex, int& questioncount, std::vector<std::int16_t>& fprompttype,
                           std::vector<std::string>& fpromptlabel);
void zgriddimsconfigure(const std::vector<std::int16_t>& fprompttype, const std::vector<std::string>& fpromptlabel,
                        int arrayindex);

// --- editing ---
void zgriddimspromptit(int xrow);
void Zgriddimschangesub(int col, int row);
// Colours cell (zrow, zcol) of the dimension grid (vertical set; the dimension thisdim) or of the
// main grid (the dimension column zcol - 24) when the line holds that dimension.
void colorcellifholdthisdimension(int zrow, int zcol, int arrayindex, bool vertical, int thisdim);

// --- events of the grid ---
void Zgriddims_GotFocus();
void Zgriddims_LostFocus();
void Zgriddims_LeaveCell(int col, int row, int newcol, int newrow, bool& cancel);
void Zgriddims_KeyDown(int& key, int shift);
void Zgriddims_KeyPress(int& ascii);
void Zgriddims_DblClick(int col, int row);

// --- the bend picture ---
// Places `imgBendpic` by the layout and loads the picture of the bend type (the labour-code
// variant first when setting 564 asks for it). A missing or damaged file, or a bend type or
// labour code that is no plain name, gives the empty picture.
void loadbendpic(const std::string& ztyp, const std::string& laborcode);

// Wires the grid model's events and installs the grid, the picture and the hold colours into
// the detailing screen's hooks.
void installdimsgrid();

}  // namespace detailing
