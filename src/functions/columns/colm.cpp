// COLM: a column storey as its vertical bars, dowels and couplers (the column bar generator)
// followed by its ties, one tie line per run of equal ties in height order.
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bending/types/bendclass.h"
#include "bending/types/hooklengths.h"
#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/columns/columnbars.h"
#include "functions/engine/engine.h"
#include "functions/engine/generatedlines.h"
#include "functions/engine/handlers.h"
#include "functions/columns/beamcolm.h"
#include "functions/inputs/inputslots.h"
#include "functions/runs/runtexts.h"
#include "functions/inputs/structureinputs.h"
#include "units/lengths.h"

namespace functions {

namespace {

// Builds a column's lines in two stages that share the positions found by the first. The handler
// copies the inputs into the generator's parameters, appends the vertical bars it returns, then
// passes the positions in here to the tie generator. The resulting tie rows are sorted and merged,
// and each row with a positive count is given its inside size, hooks and placement note before
// addrectangularties adds it. The grade is applied last, when all the lines exist.
bool oneof(const std::string& t, std::initializer_list<const char*> list) {
  for (const char* x : list)
    if (t == x) return true;
  return false;
}

void colmhandler(engineframe& f) {
  store::barline& fl = f.functionline;
  const columninputs in = detailinginputs(fl);
  columnparameters params;
  // Parameters are numbered from 1; 52 and 54 lie outside the copied range and are filled from
  // named inputs.
  for (int q = 1; q <= 47; ++q) params.p[static_cast<std::size_t>(q)] = in.p[static_cast<std::size_t>(q)];
  params.p[52] = in.wbeamclearance;
  params.p[54] = in.zonetiespacing;
  params.wbeam = in.wbeamdesignation;
  params.nocrank = in.nocrank;
  const flag imperial = settings::gs.isimperiallengths;

  // Element 0 is a filler, so bars are read from 1; the tie rows below follow the same rule.
  std::vector<store::barline> column(2);
  columnpositions here, above;
  const std::string refused = columnbarsgenerate(false, column, here, above, imperial, fl, params);
  if (!refused.empty()) throw generationfailure(refused);
  // A lone bar with quantity 0 means there is nothing to make, so the ties and the grade step are
  // left out as well.
  if (column.size() == 2 && column[1].qty == 0) return;

  for (std::size_t i = 1; i < column.size(); ++i) {
    const store::barline& c = column[i];
    if (c.qty < 1) continue;
    appendgeneratedline(f.lines, f.count, fl, c.qty);
    store::barline& l = f.lines[static_cast<std::size_t>(f.count)];
    l.qty = c.qty;
    // The text fields are cut or padded to fixed widths.
    l.szgr = core::padright(c.szgr, 12);
    l.taglen = c.taglen;
    l.cutlen = c.cutlen;
    l.mark = core::padright(core::left(c.mark, 8), 8);
    l.comment = core::padright(core::left(c.comment, 30), 30);
    l.accdesc = core::padright(core::left(c.accdesc, 30), 30);
    l.typ = core::padright(c.typ, 3);
    for (std::size_t d = 1; d <= 12; ++d) l.dim[d] = c.dim[d];
    if (settings::gs.cadproductmode) l.detlabel = core::padright(core::left(c.detlabel, 4), 4);
  }

  std::vector<tierow> rows(1);
  columntiesgenerate(fl, here, rows);
  std::string tietype = core::trimvariant(in.tietype);
  if (tietype.empty()) tietype = "T1";
  // Taken before the merge, and the loop below runs to this n, so merging must leave the vector at
  // its size. Rows whose count rounds to 0 or less are passed over.
  const std::size_t n = rows.size() - 1;
  if (n >= 1) {
    sortandmergecolumnties(rows);
    const std::int32_t tiesize = in.p[33];
    // The tie size has to be in the function line before the loop, because the default hook length
    // is worked out from it.
    fl.szgr = core::padright(std::to_string(tiesize), 12);
    const double d = bardiameterunits(in.p[16], imperial, imperial);
    const double side1 = in.p[1] - 2.0 * in.p[3], side2 = in.p[2] - 2.0 * in.p[3];
    for (std::size_t i = 1; i <= n; ++i) {
      const tierow& r = rows[i];
      const std::int32_t count = static_cast<std::int32_t>(core::roundhalfeven(r[5]));
      if (count <= 0) continue;
      const std::int16_t kind = static_cast<std::int16_t>(r[4]);
      tievalues t;
      // Kind 8 has its own size; the other kinds add the row's own allowance r[2] to the column
      // sides less cover.
      if (kind != 8) {
        t.insidelength = r[2] + side1;
        t.insidewidth = r[2] + side2;
      } else if (in.nocrank && in.zonetiespacing > 0) {
        t.insidelength = side1 + d;
        t.insidewidth = side2;
      } else {
        // Cover and one bar diameter come off each face: p[4] of 80 with cover 6 and d of 4 gives
        // 80 - 20 = 60.
        t.insidelength = in.p[4] - 2 * (in.p[3] + d);
        t.insidewidth = in.p[5] - 2 * (in.p[3] + d);
      }
      // The hooks of the tie type.
      double hook = bending::hooklengtht1t2(fl.szgr, 0);
      const auto sizenumber = static_cast<std::int16_t>(tiesize);
      if (oneof(tietype, {"T2", "T4", "S4", "S4D", "S5", "S6", "S7", "S8", "S9", "T6", "T7", "T8", "T3B", "T12",
                          "T20", "T21"}))
        hook = bending::hooklength(1, tietype, sizenumber, false);
      else if (oneof(tietype, {"T1", "S1", "S2", "S3", "T3A", "B1", "B2", "B3", "B4", "B5"}))
        hook = bending::hooklength(1, tietype, sizenumber, true);
      double second = 0;
      if (oneof(tietype, {"T6", "T8", "T3A"})) second = bending::hooklength(7, tietype, sizenumber, true);
      const std::string word = tietype[0] == 'S' ? "STIRRUPS" : "TIES";
      std::int32_t spacing = static_cast<std::int32_t>(core::roundhalfeven(r[3]));
      std::string note;
      columnplacementtext(kind, word, note, spacing, in.nocrank, in.zonetiespacing);
      // Without a positive spacing the note ends at the placement words.
      if (spacing > 0) {
        if (imperial)
          note += " @" + core::trimvariant(core::formatlengthorinches(spacing)) + core::lengthunitsuffix();
        else
          note += " @" + std::to_string(core::lengthininchesormm(spacing)) + core::lengthunitmark();
      }
      f.pendingcount = count;
      f.pendingnote = note;
      t.hook = hook;
      t.gvalue = second;
      t.bendtype = tietype;
      addrectangularties(f, t);
    }
  }
  // Reached even when there are no tie rows, so a column of verticals alone still gets its grade.
  applygradetolines(core::decodecharcodes(fl.dfinputs[48]), f.lines);
}

}  // namespace

void registercolmhandler() { registerfunctionhandler(inputs::colmindex, colmhandler); }

}  // namespace functions
