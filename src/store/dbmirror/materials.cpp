/*
 * Carries the materials between the shared table materials::mg.materials and the database rows.
 * One field walk serves both directions, so reading and writing cover the same columns. Loading
 * resizes the table and fills it from index 1; saving hands the filled lines to replacelistrows
 * through a callback.
 */
#include "store/dbmirror/materials.h"

#include <algorithm>

#include "core/text.h"
#include "store/dbmirror/listframe.h"

namespace store::dbmirror {

namespace {

// The columns from category to qbiitemname, by the record's field table.
template <class M, class V>
void eachmaterialcolumn(M& m, V& v) {
  recordcolumns<V> c{v};
  materials::eachmaterialfield(m, c);
}

// Grows the table so that index i exists: with 3 entries, i = 5 resizes it to 6. The reference
// holds only until the table grows again.
materials::materialrecord& line(std::int32_t i) {
  auto& t = materials::mg.materials;
  if (i >= 0 && static_cast<std::size_t>(i) >= t.size()) t.resize(static_cast<std::size_t>(i) + 1);
  return t[static_cast<std::size_t>(i < 0 ? 0 : i)];
}

}  // namespace

void materialfromrow(const rowin& row, materials::materialrecord& m, core::flag& failed) {
  failed = core::flagfalse;
  fieldreader r{row, failed};
  eachmaterialcolumn(m, r);
}

void rowfrommaterial(rowout& row, const materials::materialrecord& m, std::int32_t n, core::flag& failed) {
  failed = core::flagfalse;
  fieldwriter w{row, failed};
  // Written apart from the field walk; the reader has no counterpart, since line only sorts the
  // rows in the SELECT.
  w.int32("line", n);
  eachmaterialcolumn(m, w);
}

void EDBxmatlinefromrecmaterial(const rowin& row, std::int32_t i, core::flag& failed) {
  materialfromrow(row, line(i), failed);
}

void EDBxrecmaterialfrommatline(rowout& row, std::int32_t i, std::int32_t n, core::flag& failed) {
  rowfrommaterial(row, line(i), n, failed);
}

}  // namespace store::dbmirror

namespace store::dbmirror {

void EDBfgetahmaterials() {
  edbframe frame("EDBfgetahmaterials", "File Conversion Error");
  rowset rows;
  // Leaves before the assign below, so a failed select keeps the table as it was.
  if (!frame.select(rows, "SELECT * FROM Materials ORDER BY line")) return;
  auto& table = materials::mg.materials;
  // One entry more than the line limit, since index 0 is not filled; assign also wipes lines of an
  // earlier load.
  table.assign(static_cast<std::size_t>(materials::materialfilerecords) + 1, materials::materialrecord{});
  const setrow row(rows);
  std::int32_t i = 1;
  for (rows.movefirst(); !rows.eof() && i <= materials::materialfilerecords; rows.movenext()) {
    core::flag failed = 0;
    EDBxmatlinefromrecmaterial(row, i++, failed);
  }
}

void EDBfputahmaterials() {
  // A count of 0 is a table that failed to load or was never filled: the shared table stays,
  // as the materials file does.
  const std::int32_t count = materials::mg.materialcount;
  if (count <= 0) return;
  (void)edbwritelist("EDBfputahmaterials", "EDB Error", [&](edbframe& frame) {
    const auto& lines = materials::mg.materials;
    // Index 0 is not counted: 1501 entries and a count of 1600 give 1500. The empty test keeps
    // size() - 1 from wrapping.
    const std::size_t n = std::min(static_cast<std::size_t>(count), lines.empty() ? 0 : lines.size() - 1);
    return replacelistrows(frame, "Materials", "Materials", "DELETE FROM Materials", {}, n,
                           [&](editrow& row, std::size_t i, std::int32_t line) {
                             if (core::isblanktext(lines[i].mat6)) return false;
                             core::flag failed = 0;
                             // i is the place in the table, line the number stored in the row.
                             EDBxrecmaterialfrommatline(row, static_cast<std::int32_t>(i), line, failed);
                             return !failed;
                           });
  });
}

}  // namespace store::dbmirror
