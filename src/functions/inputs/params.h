#pragma once
// The services of the function-parameter grid's cells: the short entries a detailer types in
// place of a length ("-" for the standard stock, lap, hook or clearance of the cell's bar, a
// lap code, "40D", a formula ending in "L", "Q10" in a spacing cell), the hook kind of a hook
// cell, and the checks of the cells that hold codes. They read the grid through paramcells, so
// they run on any grid (platform::gridmodel through gridcells).
//
// Cells are named (column, row) as the grid's layouts place them: row 0 is the header row; a
// run-type code keeps parameter k in column k of row 1, a structure code keeps parameter k in
// column 2 (k 1 to 25), 4 (26 to 50) or 6 (51 to 75) of row k, k - 25 or k - 50.
#include <cstdint>
#include <string>

#include "core/basic.h"
#include "store/records.h"

namespace platform {
class gridmodel;
}

namespace functions {

// What the cell services read of a grid.
class paramcells {
 public:
  virtual ~paramcells() = default;
  // The text of a cell; row 0 is the column's header.
  virtual std::string text(int col, int row) const = 0;
  virtual int columns() const = 0;
  virtual int currentcol() const = 0;
  virtual int currentrow() const = 0;
  virtual void setcurrent(int col, int row) = 0;
};

// A platform grid model as paramcells (its headers are row 0, its rows count from 1).
class gridcells : public paramcells {
 public:
  explicit gridcells(platform::gridmodel& grid) : grid_(grid) {}
  std::string text(int col, int row) const override;
  int columns() const override;
  int currentcol() const override;
  int currentrow() const override;
  void setcurrent(int col, int row) override;

 private:
  platform::gridmodel& grid_;
};

// The hook kind of hook cell (c, r): 1 the 180-degree hook, 2 the 135-degree hook, anything
// else the 90-degree hook. The line's code is upper-cased in place.
std::int32_t hookkindforcell(store::barline& line, paramcells& grid, int r, int c);

// The length text an entry of the current cell stands for ("-", a lap code with lap set, a
// text ending in D with dflag set, a formula ending in L with lflag set); empty when nothing
// applies to a structure code's cell, "-" when nothing applies to a run-type code's cell. The
// grid's current cell is the edited cell again on return.
std::string expandparametercelltext(store::barline& line, paramcells& grid, core::flag dflag,
                                    const std::string& entry, core::flag lap, core::flag epoxy, core::flag lflag);

// "Q" and a bar count typed in a spacing cell: the spacing that gives that many bars over the
// line's span; any other entry comes back unchanged (trimmed).
std::string spacingforquantity(store::barline& line, paramcells& grid, const std::string& entry);
// The length typed in (col, row); the cell becomes the current one. 0 when unreadable.
std::int32_t gridcelllength(paramcells& grid, int row, int col);

// Checks the text typed into code cell (c, r) of the function line: it may be normalised, or
// refused (the error sound, the text emptied), for three cells with a box saying what is allowed.
void checkparametercell(std::string& text, store::barline& line, int c, int r);

}  // namespace functions
