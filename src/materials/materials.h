#pragma once
// The materials table and its services: the record of one material (rebar sizes, mesh,
// accessories, labor), loading and saving the materials file, the lookups by size and name,
// the accessory and tag tests, coatings, grades, colours, bags, mesh areas, markups and the
// inch roundings that the length, weight, printing and CAD code share.
//
// The table and its companions live in materials/state.h (`materials::mg`). Lookups run over
// rows 1 to `materialcount`; a row outside that range, a blank text or a size that no row
// holds gives 0, false or an empty text, never a neighbouring row.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/pack.h"
#include "data/materialsstate.h"
#include "platform/files.h"
#include "platform/seam.h"
#include "units/lengths.h"
#include "store/records.h"
#include "platform/state.h"

namespace materials {

using flag = std::int16_t;  // -1 true, 0 false

// --- the record and the file ---

void pack(const materialrecord& r, core::packer& p);
void unpack(core::unpacker& u, materialrecord& r);
std::string packmaterialrecord(const materialrecord& r);
materialrecord unpackmaterialrecord(const std::string& bytes, std::size_t offset = 0);

// A price field as a number and back (four decimals kept, halves away from zero).
double pricevalue(std::int64_t scaled);
std::int64_t pricescaled(double value);

// "<data drive>\TRILK97\DATA\MATERIAL\MATERIAL.TXT".
std::string materialfilepath();

// The standard bar sizes of the three size modes with their nominal weights in pounds per
// foot: imperial #2 to #11, #14, #18, #20; their soft-metric names; hard-metric 10 to 55.
std::vector<materialrecord> standardmaterials();

// Sets `materialcount` from the table: one more than the last row with a short name, 0 when
// none; makes sure that spare row exists.
void setmaterialcount();

// Reads the materials file into `materials` (at least 1500 rows; a short file leaves the rest
// blank, a cut-off last record is dropped). When the file does not exist yet the standard
// materials are written as a new file first, so weights work on a fresh data drive (in
// view-only mode they fill the table without being written). A file
// that cannot be read leaves an empty table and the failure is returned. While the database
// mirror is on (and the flat files are not asked for) the mirror's copy is read instead; an
// empty copy falls back to the file.
platform::fileresult loadmaterials();
// Writes rows 1 to the end of the table (at least 1500) as a whole, atomically. With the
// mirror on, the mirror's copy is replaced and the file written too only in dual-write mode
// with materials in the table. Nothing is written in view-only mode.
platform::fileresult savematerials();
// A screen's edits laid onto the materials as they stand now (theirs, read just before the
// save): a row mine changed against base (the table the screen opened with) is taken where
// theirs has not changed it since; a row both changed, differently, keeps theirs and is named
// in notwritten with each field the two changed, what stands and what this screen had
// ("Row 4 (#4): Lbs/Unit stays 0.668 (here 0.7)"). Rows are the file's positions, 1-based.
std::vector<materialrecord> mergematerialrows(const std::vector<materialrecord>& base,
                                              const std::vector<materialrecord>& mine,
                                              const std::vector<materialrecord>& theirs,
                                              std::vector<std::string>& notwritten);
// The screen's save: the materials read again (loadmaterials), the edits merged in
// (mergematerialrows) and the result saved and made the program's table. A read that fails
// saves nothing and keeps the table as it was.
platform::fileresult savematerialedits(const std::vector<materialrecord>& base, const std::vector<materialrecord>& mine,
                                       std::vector<std::string>& notwritten);

// --- hooks filled by higher libraries ---

struct materialshookset {
  // Whether a line carries a calculation-function code. The function-code table lives with the
  // calculation functions, which install the full test (it also writes the canonical code
  // back); until then a line has a code when its code field is not blank.
  platform::seam<bool(store::barline&)> linehasfunctioncode{"materials::materialshooks.linehasfunctioncode"};
  // The materials file screen and the unit pricing files screen, shown modally; installed by
  // the screens' library at start-up (installmaterialscreens), nothing until then.
  platform::seam<void()> showmaterialscreen{"materials::materialshooks.showmaterialscreen"};
  platform::seam<void()> showunitpricingscreen{"materials::materialshooks.showunitpricingscreen"};
  // The database mirror's copy of the materials: read it into `materials`, and replace it by
  // the filled rows. Installed by the mirror; asked only while store::storehooks.isedbon() holds.
  platform::seam<void()> edbgetmaterials{"materials::materialshooks.edbgetmaterials"};
  platform::seam<void()> edbputmaterials{"materials::materialshooks.edbputmaterials"};
};
inline materialshookset materialshooks;
inline void resetmaterialshooks() { materialshooks = materialshookset{}; }
inline const int materialshooksreset = platform::registerstatereset(&resetmaterialshooks);

bool linehasfunctioncode(store::barline& line);

// --- lookups by size and name ---

// The size mode letter of the current job: "I", "S" or "H" (from the size flags).
std::string currentsizemode();

// Index of the first row from 1 to `materialcount` whose trimmed short name equals the trimmed
// text exactly (case counts), counting a rebar row only when its size mode is blank or the
// current one; 0 when the text is blank or nothing matches. Several threads may look up at
// once while nobody changes the table, once rebuildsizeindex has run since its last change
// (then no lookup rebuilds the index).
std::int16_t materialindexbysize(const std::string& sizetext);
// Builds the index materialindexbysize looks rows up in. setmaterialcount and the loaders
// call it; a writer that changes short names, categories or size modes of rows in place calls
// setmaterialcount or this. A lookup also rebuilds it when the row count or the table's storage
// changed, and checks the row it finds, so a renamed row is never answered from the old index.
void rebuildsizeindex();

// Brings `sizegradetable` up to date for the current size mode: from the size-name file that
// setup line 163 names when it exists (one comma-separated line per entry), otherwise one entry
// per mesh or accessory row whose short name is neither blank nor "ACC" and whose size mode is
// blank or the current one (short name, long name).
void loadsizemodes();

// Index of the first size-grade table entry whose first column equals the text ignoring case
// and surrounding blanks; 0 when none, and always 0 when setup line 163 names no file.
std::int16_t materialindexbyname(const std::string& text);

// Category number of a row: 1 R, 2 M, 3 A, 4 L; 0 for another letter or a row outside 1 to
// `materialcount`.
std::int16_t materialcategory(std::int32_t index);

// The text names (by size) a material of category R.
bool materialisrebar(const std::string& sizetext);
// The line's size-grade names a rebar material.
bool isrebarsize(const store::barline& line);

// The size text of a short name: the part before "GR", or before "G" when there is no "GR";
// the whole text when that part would be empty or there is neither.
std::string sizewithoutgrade(const std::string& shortname);

// The grade code of a short name or description ("60", "75", "706"): the word after "GR"
// (or "GRADE"), else the number after "G"; empty when there is none.
std::string gradecode(const std::string& text);

// The size text followed by " Gr" and the grade, unless the grade is blank or already in it.
std::string gradetext(const std::string& sizetext, const std::string& grade);

// Size, description and grade of a row. For a rebar row: the size part of its short name, its
// long name (the size when the long name is blank) and the given grade when not blank, else
// empty for an inch-fraction size, else the grade code of the description. For another row:
// the short name, its long name (or the short name) and an empty grade. All trimmed. An index
// outside 1 to `materialcount` changes nothing.
void materiallookup(std::int32_t index, const std::string& grade, std::string& size,
                    std::string& description, std::string& gradeout);

// As materiallookup for the row of a short name; a name that no row holds takes size and
// description from the size-grade table; all three empty when neither knows it.
void materialdescription(const std::string& shortname, const std::string& grade,
                         std::string& size, std::string& description, std::string& gradeout);

// For a rebar size its short name (so that its grade code can be read); for another material
// or a key code its description; from the size-grade table when no row holds it; else empty.
std::string materialnamefor(const std::string& text);

// A typed size: blank gives false (and the text becomes empty); a material size gives true; a
// key code of a material gives true and its short name in keycodesize; otherwise whether the
// size-grade table knows it.
flag validatesizetext(std::string& sizetext, std::string& keycodesize);

// The short name of the material a size text stands for, after the alternate size names (when
// they are in use); the text itself when no material holds it.
std::string sizealias(const std::string& sizetext);

// The size is known: a material size, a size-grade table name, or an alternate size name of a
// material size.
flag issizeknown(std::string& sizetext);

// The rebar rows of size mode H all carry hard-metric sizes (10, 15, 20, 25, 30, 35, 45, 55);
// false when there are none.
flag hashardmetricrebaronly();
flag hashardmetricsizenames();

// --- accessory and tag tests ---

// Tagged bars: the line's fab field, trimmed of blanks and NULs and upper-cased, is "T".
bool istypet(const store::barline& line);

// An accessory line: no calculation-function code, and its size text is "ACC" (trimmed, any
// case). A line naming a category A material is not one: it is weighed by its material's
// weight factor (see linematerialindex for the wider accessory kind).
bool isaccessoryline(store::barline& line);
bool isaccessoryline(const store::barline& line);  // on a copy: the code is not written back

// Of the accessory kind: an accessory line, a size whose material is of category A, or a size
// that no row holds by size but the size-grade table knows.
flag linematerialindex(store::barline& line);
flag linematerialindex(const store::barline& line);
flag isaccessoryitemline(const store::barline& line);
flag isaccessorykindline(const store::barline& line);

// "Accessories: " (or seven blanks with setup line 612), the pieces when the quantity is not 0,
// the units and the description; with showweight and a weight, " (" and the weight in LBS or
// whole KG. keptunits set: the printout shows the job's own units, so a caller with a
// "convert lengths" switch passes its inverse. KG when the units shown are metric.
std::string accessoriesweighttext(const store::barline& line, flag keptunits, flag& showweight,
                                  flag nolabel);

// A plain material line (no mark, bend type or tag length, a material, not yet an accessory
// line) rewritten as an accessory line whose description carries its quantity and unit.
void accessoryunittext(store::barline& line);

// --- coatings ---

// "E", "EP", "1", "10" or "7", trimmed, any case.
flag isepoxycoating(const std::string& code);
// Coating column of the line's coating code (2 black, 3 epoxy, 4 galvanized; with
// `coatingtotalsflag` the twelve columns).
std::int16_t coatingcodefromtext(const store::barline& line);
// Coating number of the first two characters of the coating code; 0 for an unknown code.
std::int16_t linecoatingnumber(const store::barline& line);
flag isknowncoatingcode(const std::string& code);
// The coating name of a code; the trimmed code itself when it names no coating.
std::string coatingnamefromcode(const std::string& code);
// The two-character suffix of a coating number; two blanks for others.
std::string coatingsuffix(std::int16_t coating);
// The release's material code and grade are set and every line agrees with them.
bool linesmatchreleasematerial(const store::releaserecord& release,
                               const std::vector<store::barline>& lines);

// --- colours (red + 256 green + 65536 blue) ---

std::int32_t standardcolorrgb(const std::string& name);
std::int32_t colorrgbbyname(const std::string& name);
std::int32_t colorrgbblackoption(const std::string& name);
std::string colornamebyindex(std::int32_t index);
std::string colorindexbyname(const std::string& text);

// One-character codes: codevalue of a character as decimal text, indexdigitchar its inverse.
std::string codevalue(const std::string& ch);
std::string indexdigitchar(std::int32_t n);

// --- bags, mesh, markups ---

// Bags for a number of pieces: whole part of (pieces - 1) / pieces per bag, plus 1, when the
// row exists and has pieces per bag above 0; else 0.
std::int32_t bagsforpieces(std::int32_t pieces, std::int32_t index);
std::int32_t bagsforquantity(std::int32_t quantity, std::int32_t index);

// Square feet per unit of a row: its own when above 0, else the per-roll (light) or per-sheet
// (heavy) default of setup lines 11 and 12.
double unitpricelight(std::int32_t index);
double unitpriceheavy(std::int32_t index);
// Square feet of a quantity of a mesh row (0 for another category).
double meshsqftforquantity(std::int32_t index, double quantity);
double linepricefactor(std::int32_t index, double quantity);

// Reads `markuppersize` once from markuppersize.txt in the misc folder, when it exists.
void loadmarkuppersize();

// The SAC code lines of a company or job, cleaned, from element 1 (element 0 unused); one
// empty line when there is no file.
void loadsaccodes(std::int16_t company, const std::string& jobnumber,
                  std::vector<std::string>& lines);

// --- unit pricing files ---

// Columns of a unit pricing row (1 to 20; element 0 unused): 1 MATERIAL (short name), 2 STR
// ITEM #, 3 STR $/UNIT, 4 LT ITEM #, 5 LT $/UNIT, 6 HVY ITEM #, 7 HVY $/UNIT, 8 STOCK ITEM #,
// 9 STOCK $/UNIT, 10 PRICE UNIT CODE, further columns free.
constexpr std::size_t unitpricecolumns = 20;
using unitpricerow = std::array<std::string, unitpricecolumns + 1>;

// "<data drive>\TRILK97\DATA\UNITPRIC\" + name, or the path itself when it is a full path
// with a drive letter. Empty for anything else (a piece of a path, an unusable file name).
std::string unitpricingpath(const std::string& nameorpath);

// Reads a unit pricing file (one text line per material row, the columns comma-separated) into
// rows 1 to `materialcount`. A missing or empty file is offered for initialisation with the
// short names of the materials; on Yes it is written so. Returns false when nothing was read.
bool initunitpricingfile(const std::string& nameorpath, std::vector<unitpricerow>& table);
// The file the unit pricing screen edits: the name handed over by the pricing screens when set,
// else the trimmed, upper-cased `unitpricingjobnumber`, else "default". Empty when the job
// number is no plain file name (it would reach outside the pricing folder).
std::string unitpricingscreenfile();
// The heading of a material row on the unit pricing screen: the row number and what kind of
// material the row is, for rebar its size mode ("Imperial", "Soft metric", "Hard metric"), so
// that rows of the same short name (the 10 of each size mode) can be told apart.
std::string unitpricingrowheading(std::size_t row);

// Show the two screens (through the hooks).
void frmMaterial();
void frmUnitPric();

// Writes the rows 1.. of a table as the file of that name.
platform::fileresult saveunitpricingfile(const std::string& nameorpath,
                                         const std::vector<unitpricerow>& table);

// The unit pricing screen's save: under the file's save lock, the file read again (every line)
// and the rows mine changed against base (the rows as the screen read them) laid over it; a row
// both changed keeps the file's and is named in notwritten ("Row 4 (#4)"). A read that fails
// writes nothing.
platform::fileresult saveunitpricingedits(const std::string& nameorpath, const std::vector<unitpricerow>& base,
                                          const std::vector<unitpricerow>& mine, std::vector<std::string>& notwritten);

// --- roundings ---

// The inch roundings of lengths (units/lengths.h), under the names the materials code uses.
using core::roundquarterstoinch;
using core::roundtoinchnearest;
using core::roundtoinchup;
// The whole part of value + 0.9999999.
double roundupint(double value);

}  // namespace materials
