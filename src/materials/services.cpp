// Mesh areas, markups by size and the SAC code lists.
#include <cmath>

#include "units/quantities.h"
#include "core/text.h"
#include "materials/materials.h"
#include "platform/paths.h"
#include "data/settingsstate.h"
#include "materials/lineweights.h"

namespace materials {

namespace {

// Row 0 is the unused element of the table, so an index of 0 is no row. The second test keeps the
// subscript inside the vector even if the count says more than it holds.
bool rowexists(std::int32_t index) {
  return index >= 1 && index <= mg.materialcount &&
         static_cast<std::size_t>(index) < mg.materials.size();
}

// The area held in the material's own row wins. A row without one (0 or less), or an index outside
// the table, takes the fallback.
double sqftperunit(std::int32_t index, double fallback) {
  if (rowexists(index)) {
    const std::int32_t own = mg.materials[static_cast<std::size_t>(index)].sqftper;
    if (own > 0) return own;
  }
  return fallback;
}

}  // namespace

// This and the next differ only in the default they pass on; a row with its own area gives the
// same answer from both.
double unitpricelight(std::int32_t index) { return sqftperunit(index, settings::gs.parmsline11); }
double unitpriceheavy(std::int32_t index) { return sqftperunit(index, settings::gs.parmsline12); }

double meshsqftforquantity(std::int32_t index, double quantity) {
  // Has to come before the next line, which subscripts the table without a range test of its own.
  if (materialcategory(index) != 2) return 0;
  const std::string name = core::ucase(core::trimvariant(mg.materials[static_cast<std::size_t>(index)].mat6));
  // Rolls ("R...") and sheets have their own default area per unit.
  const double per = (!name.empty() && name[0] == 'R') ? unitpricelight(index) : unitpriceheavy(index);
  // Example: 3 of a category 2 row named RW1.4 with 750 square feet of its own give 2250, and the
  // default does not come into it.
  return quantity * per;
}

// The factor is an area, so it is 0, not 1, for a row outside category 2.
double linepricefactor(std::int32_t index, double quantity) {
  return meshsqftforquantity(index, quantity);
}

void loadmarkuppersize() {
  // Nonzero means the file was already read in. A missing or unreadable file leaves the count at
  // 0, so the next call tries again.
  if (mg.markuppersizecount) return;
  const std::string path = platform::joinpath(settings::gs.miscfolder, "markuppersize.txt");
  if (!platform::fileexists(path)) return;
  std::vector<std::string> lines;
  if (!platform::readlines(path, lines)) return;
  for (const std::string& line : lines) {
    if (line.find(',') == std::string::npos) continue;
    const double size = core::val(core::commafield(line, 1));
    // Only bar sizes 1 to 20 have a place in the table.
    if (!(size >= 1 && size <= 20) || size != std::floor(size)) continue;
    // The tests above leave a whole number from 1 to 20, so the cast loses nothing. A later line
    // for the same size overwrites an earlier one: "5,10,12.5" puts 10 and 12.5 in row 5.
    auto& row = mg.markuppersize[static_cast<std::size_t>(size)];
    row[1] = core::val(core::commafield(line, 2));
    row[2] = core::val(core::commafield(line, 3));
  }
  // A mark for "read", not a number of rows. It is set even when no line was usable, so such a
  // file is not read again.
  mg.markuppersizecount = -1;
}

void loadsaccodes(std::int16_t company, const std::string& jobnumber,
                  std::vector<std::string>& lines) {
  lines.assign(2, "");  // element 0 unused; one empty line
  const std::string folder = core::trimvariant(settings::gs.datadrive) + "\\TRILK97\\DATA\\ESTIMATE";
  std::string path = platform::joinpath(folder, "SACCODES.TXT");
  // A company number takes precedence and the job number is then ignored: company 3 looks for
  // SACCODES.C3, while company 0 with job 1234 looks for SACCODES-1234.txt. Either falls back to
  // the common SACCODES.TXT.
  if (company != 0) {
    const std::string own = platform::joinpath(folder, "SACCODES.C" + std::to_string(company));
    if (platform::fileexists(own)) path = own;
  } else {
    const std::string job = core::trimvariant(jobnumber);
    // A job number becomes part of a file name: only a plain name is looked for.
    if (!job.empty() && platform::issafefilename("SACCODES-" + job + ".txt")) {
      const std::string own = platform::joinpath(folder, "SACCODES-" + job + ".txt");
      if (platform::fileexists(own)) path = own;
    }
  }
  std::vector<std::string> raw;
  if (!platform::fileexists(path) || !platform::readlines(path, raw)) return;
  std::vector<std::string> cleaned(1);
  for (const std::string& r : raw) {
    std::string t = core::trimvariant(r);
    // The quote-comma-quote separators go first; were single quotes replaced before them, the
    // commas would stay in the text. "A1","BEND" becomes A1 BEND after the last trim.
    t = core::replaceall(t, "\",\"", " ");
    t = core::replaceall(t, "\"", " ");
    t = core::trimvariant(core::ucase(t));
    if (!t.empty()) cleaned.push_back(t);
  }
  // A file with nothing but blank lines leaves the one empty line set at the start, so the caller
  // has an element 1 either way.
  if (cleaned.size() > 1) lines = cleaned;
}

std::string accessoriesweighttext(const store::barline& line, flag keptunits, flag& showweight,
                                  flag nolabel) {
  const bool indented = settings::gs.parmsline612 != 0;
  const std::string sep = indented ? std::string(7, ' ') : std::string(" ");
  std::string text;
  if (!nolabel) text = indented ? std::string(7, ' ') : std::string("Accessories: ");
  if (line.qty != 0) text += core::numstr(core::linetotalpieces(line));
  text += sep + core::trimvariant(line.accunits) + sep + core::trimvariant(line.accdesc);
  if (showweight && line.acclbs != 0) {
    const bool metric = settings::gs.ismetriclengths != 0;
    // With keptunits set the weight follows the length unit, kilograms for metric lengths; with it
    // clear the weight is shown in the other unit.
    const bool kilograms = keptunits ? metric : !metric;
    if (kilograms)
      text += " (" + core::numtext(core::fixpart(line.acclbs * 0.4536)) + " KG)";
    else
      text += " (" + core::numtext(line.acclbs) + " LBS)";
  }
  return text;
}

void accessoryunittext(store::barline& line) {
  // Only a line without mark, type and tag length is turned into an accessory; any other is left
  // as it is.
  if (!core::isblanktext(line.mark) || !core::isblanktext(line.typ) || line.taglen != 0) return;
  const std::int16_t i = materialindexbysize(line.szgr);
  if (i == 0 || isaccessoryline(line)) return;
  const materialrecord& m = mg.materials[static_cast<std::size_t>(i)];
  std::string name = core::trimvariant(m.mat12);
  if (name.empty()) name = core::trimvariant(m.mat6);
  const std::string factor = core::ucase(core::trimvariant(m.wtfactor));
  // The weight moves into the accessory weight so that the line weighs what it did.
  const double weight = core::lineweightbyweightfactor(line, settings::gs.isimperiallengths);
  std::string units = "Pcs";
  std::string description = name;
  if (factor == "B") {
    const std::int32_t bags =
        bagsforpieces(core::clng32(core::linetotalpieces(line)), static_cast<std::int32_t>(i));
    description = core::numtext(bags) + " bags " + name;
  } else if (factor == "L" || factor == "F") {
    // Factors other than B, L and F keep "Pcs". Bags keep it too, with their number written into
    // the description.
    units = "LF";
  }
  // The size is overwritten only now, because the material lookup and the weight above are worked
  // out from the line as it was.
  line.szgr = core::padright("ACC", 12);
  line.accunits = core::padright(units, 5);
  line.accdesc = core::padright(description, 30);
  line.acclbs = core::clng32(weight);
}

}  // namespace materials
