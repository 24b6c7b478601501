#pragma once
// Globals of materials and pricing: the materials table, the size-grade table of the current
// size mode, the markup table and the switches that totals passes set around a run. One
// program-wide instance; others in src/materials add theirs here.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/records.h"
#include "platform/state.h"

namespace materials {

constexpr std::size_t materialrecordsize = 150;
constexpr std::int32_t materialfilerecords = 1500;

// One line of the materials file, fields in file order.
struct materialrecord {
  std::string category = store::cleartext(1);   // R rebar, M mesh, A accessories, L labor
  std::string ish = store::cleartext(1);        // size mode I, S or H of a rebar row; blank: any
  std::string mat6 = store::cleartext(6);       // short name: the size-grade key of bar lines
  std::string mat12 = store::cleartext(12);     // long name (description)
  std::string wtfactor = store::cleartext(2);   // Q quantity, L length, F linear feet, B bags
  double lbsperunit = 0;                        // pounds per piece, per foot or per bag
  std::string priceunits = store::cleartext(2);
  std::int64_t price1 = 0;                      // prices in ten-thousandths (4 decimals)
  std::int64_t price2 = 0;
  std::int64_t price3 = 0;
  std::string fabcode = store::cleartext(2);
  std::string keycode = store::cleartext(6);    // another name the material may be typed as
  std::string tagsizetoprint = store::cleartext(10);
  std::string taggradetoprint = store::cleartext(10);
  std::string millcerttoprint = store::cleartext(26);
  std::int32_t sqftper = 0;                     // square feet per unit (mesh)
  std::int32_t mathashcode = 0;
  std::int32_t qtyperbag = 0;                   // pieces per bag
  std::int32_t tagqtyperbundle = 0;
  std::string qbiitemname = store::cleartext(12);
  std::string reserved = store::cleartext(12);  // not used; written as held
};

// The materials record's field table, as the bar line's (data/records.h): every field once, in
// file order, with its width and its column of the database mirror's Materials table ("" for
// none). The materials file packs and unpacks by it and the mirror's rows walk it. Besides the
// bar line's visitor calls it uses f64(column, field) and price(column, field) (ten-thousandths).
// Four columns are spelled in two cases by older statements; names match without regard to
// case, so one spelling serves.
template <class M, class V>
void eachmaterialfield(M& m, V& v) {
  using a = store::dbread;
  v.text("category", m.category, 1, a::asis);
  v.text("ish", m.ish, 1, a::asis);
  v.text("mat6", m.mat6, 6, a::asis);
  v.text("mat12", m.mat12, 12, a::asis);
  v.text("wtfactor", m.wtfactor, 2, a::asis);
  v.f64("lbsperunit", m.lbsperunit);
  v.text("priceunits", m.priceunits, 2, a::asis);
  v.price("price1", m.price1);
  v.price("price2", m.price2);
  v.price("price3", m.price3);
  v.text("fabcode", m.fabcode, 2, a::asis);
  v.text("keycode", m.keycode, 6, a::asis);
  v.text("tagsizetoprint", m.tagsizetoprint, 10, a::asis);
  v.text("taggradetoprint", m.taggradetoprint, 10, a::asis);
  v.text("millcerttoprint", m.millcerttoprint, 26, a::asis);
  v.i32("sqftper", m.sqftper);
  v.i32("mathashcode", m.mathashcode);
  v.i32("qtyperbag", m.qtyperbag);
  v.i32("tagqtyperbundle", m.tagqtyperbundle);
  v.text("qbiitemname", m.qbiitemname, 12, a::asis);
  v.text("", m.reserved, 12, a::asis);
}

// Columns of one size-grade table entry (1 to 9; element 0 unused).
using sizegradeentry = std::array<std::string, 10>;

// The rows of the materials table by trimmed short name, in table order, for the lookups by
// size. It belongs to the rows it was built from: their count and their storage.
struct materialsizeindex {
  std::unordered_map<std::string, std::vector<std::int16_t>> rows;
  bool built = false;
  std::int32_t count = 0;
  const void* storage = nullptr;
  std::size_t size = 0;
};

struct materialsglobals {
  // The materials table, rows from 1 (element 0 unused). `materialcount` is one more than the
  // last row with a short name (0 when none): row `materialcount` is the spare row that totals
  // use for their grand total, and it always exists in the vector.
  std::vector<materialrecord> materials = std::vector<materialrecord>(materialfilerecords + 1);
  std::int32_t materialcount = 0;

  // Size-grade names of the current size mode: entry e (from 1), column c (1 name, 2 its
  // description, further columns as the size-name file holds them).
  std::vector<sizegradeentry> sizegradetable = std::vector<sizegradeentry>(1);
  std::string sizegradetablemode;     // size mode it was built for; empty: not built
  std::string sizegradetablefile;     // size-name file it was read from (setup line 163)
  bool sizegradetablefromfile = false;

  // Scrap markup percentages by imperial bar size 1 to 20: column 1 plain, 2 epoxy-coated.
  std::array<std::array<double, 3>, 21> markuppersize{};
  std::int16_t markuppersizecount = 0;  // -1 once the markup file has been found and read

  // Handed to the unit pricing screen: the job whose file it edits (set only while the jobs
  // screen has it open), and a file name chosen by the pricing screens, which comes first.
  std::string unitpricingjobnumber;
  std::string unitpricingfilename;

  // Set by a totals pass that wants the twelve coating columns, cleared right after it.
  std::int16_t coatingtotalsflag = 0;

  // Kept by the materials library (materials::rebuildsizeindex); goes with the table.
  materialsizeindex sizeindex;
};

// The program-wide instance.
inline materialsglobals mg;
// Back to start values (tests).
inline void resetmaterials() { mg = materialsglobals{}; }
inline const int materialsglobalsreset = platform::registerstatereset(&resetmaterials);

}  // namespace materials
