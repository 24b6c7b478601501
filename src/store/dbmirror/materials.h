#pragma once
// The Materials table: the filled lines of the materials table, one row a line, shared by all
// program modes.
#include <cstdint>

#include "core/basic.h"
#include "data/materialsstate.h"
#include "store/dbmirror/rowfields.h"

namespace store::dbmirror {

// Sizes materials::mg.materials to lines 1 to 1500 and fills it from line 1 with the rows in
// `line` order; leaves materialcount alone.
void EDBfgetahmaterials();
// Replaces every row by the lines 1 to materialcount that have a short name, numbered from 1,
// in one transaction. A count of 0 writes nothing: the table stays as it was.
void EDBfputahmaterials();

// Line i of materials from a row (columns from category on). `failed` is cleared, and set when
// a column fails.
void EDBxmatlinefromrecmaterial(const rowin& row, std::int32_t i, core::flag& failed);
// One row from line i of materials: line, then the columns from category on. `failed` is
// cleared, and set when a column fails. The row is not stored here.
void EDBxrecmaterialfrommatline(rowout& row, std::int32_t i, std::int32_t line, core::flag& failed);

// The same on one record (tests and the routines above).
void materialfromrow(const rowin& row, materials::materialrecord& m, core::flag& failed);
void rowfrommaterial(rowout& row, const materials::materialrecord& m, std::int32_t line, core::flag& failed);

}  // namespace store::dbmirror
