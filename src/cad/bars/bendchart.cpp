/*
 * Draws a chart of bend type pictures into the active drawing, one cell per type, and writes the
 * block files those pictures come from. The command turns the user's answer into a list of types,
 * which goes on to the chart routine for sorting, placing and layout. Each cell is filled from a
 * block that is loaded from the block folder once per drawing, or from a labelled rectangle when
 * no block can be had. A block file is made by drawing a bar at default dimensions in a scratch
 * drawing and scaling the result into a fixed box. The type and file lists are 1-based: element 0
 * is unused, and a blank element 1 means nothing was found.
 */
#include "cad/selections/selections.h"
#include "cad/bars/bendchart.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "bending/paths/barpath.h"
#include "bending/types/bendclass.h"
#include "bending/types/bendletters.h"
#include "bending/types/bendtypes.h"
#include "bending/types/pins.h"
#include "cad/bars/drawbar.h"
#include "cad/bars/drawpath.h"
#include "cad/drawing/cadpick.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/cadstyle.h"
#include "cad/drawing/cadtext.h"
#include "cad/drawing/calloutfile.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/gridactions.h"
#include "detailing/gridstate.h"
#include "platform/cad.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace cad {

namespace {

using platform::cad::entitykind;
using platform::cad::point;

const std::string crlf = "\r\n";

// Compares the range directly, so a char with a negative value is simply no digit.
bool isdigit(char c) { return c >= '0' && c <= '9'; }

// A block is looked up only under a name of letters and digits (a labour-code variant adds one
// hyphen and its code), so no entry can lead outside the block folder.
bool isblockname(const std::string& name) {
  // Only the first hyphen divides the name. "S1-A" passes, "S1-A-2" fails because its second part
  // still holds a hyphen, and "-A" fails on its empty first part.
  const std::size_t hyphen = name.find('-');
  auto plain = [](const std::string& s) {
    if (s.empty()) return false;
    // std::isalnum needs a value in the unsigned char range, hence the loop type.
    for (unsigned char c : s)
      if (!std::isalnum(c)) return false;
    return true;
  };
  if (hyphen == std::string::npos) return plain(name);
  return plain(name.substr(0, hyphen)) && plain(name.substr(hyphen + 1));
}

std::string withoutextension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The message of a block folder that holds too few blocks: Yes writes the program's set, No
// goes on without, Cancel ends. A new drive has no blocks yet, so this is an ordinary first use
// rather than an error: Yes, the answer a detailer means then, is the default.
platform::msgboxresult askwriteblocks() {
  return platform::msgbox("The bend type blocks needed for this operation were not found" + crlf + crlf +
                              "The program can write its own set of bend type blocks into " + bendblockfolder() +
                              crlf + crlf + "Do you want the program to write them now?",
                          platform::yesnocancel, "Bent bar blocks insert");
}

// The drawing being drawn into, put back as it was.
struct activedrawing {
  // Holding the shared pointer keeps the former drawing alive during the swap. The destructor puts
  // it back on every way out of the scope, an exception included, and copying is deleted so that
  // it is restored once.
  std::shared_ptr<platform::cad::document> saved;
  explicit activedrawing(std::shared_ptr<platform::cad::document> d) : saved(platform::cad::app().active) {
    platform::cad::app().active = std::move(d);
  }
  ~activedrawing() { platform::cad::app().active = saved; }
  activedrawing(const activedrawing&) = delete;
  activedrawing& operator=(const activedrawing&) = delete;
};

// A bar line of the type at its default dimensions: each hook its standard length, every other
// leg the type uses 2 feet (600 mm) for the first and 1 foot (300 mm) for the rest. The hooks are
// drawn whatever the preference that leaves them blank on a typed line: without them a hook leg
// would take the first leg's 2 feet, and a stirrup's picture would cross its own sides.
store::barline defaultbar(const std::string& type) {
  store::barline l;
  l.typ = type;
  l.qty = 1;
  const bool imperial = settings::gs.isimperiallengths != 0;
  l.szgr = settings::gs.isimperialsizes ? "5" : "16";
  // Runs before the legs are filled: a slot that gets a standard length here is above 0 and keeps
  // it in the loop below.
  for (std::int16_t n = 1; n <= 12; ++n) bending::bendtypedashdefault(n, l);
  const std::string letters = bending::bendtypeletters(type);
  bool first = true;
  for (char c : letters) {
    const std::int16_t slot = bending::dimensionletterindex(std::string(1, c));
    if (slot < 1 || slot > 12) continue;
    auto& v = l.dim[static_cast<std::size_t>(slot)];
    // Imperial lengths count quarter inches, so 96 is 24 inches and 48 is 12.
    if (v <= 0) v = first ? (imperial ? 96 : 600) : (imperial ? 48 : 300);
    first = false;
  }
  l.taglen = imperial ? 96 : 600;
  return l;
}

// The block of one type: the bar drawn at its default dimensions, fitted into the box the chart's
// scales assume with its lower left at the origin. False when the type draws nothing.
bool blockdrawing(const std::string& type, platform::cad::document& block) {
  store::barline line = defaultbar(type);
  const std::string path = barlinebenddims(line);
  if (path.size() < 6) return false;
  auto scratch = std::make_shared<platform::cad::document>("block.dxf");
  {
    // The drawing call below is given no document and draws into the active one, so the scratch
    // drawing takes that place until the closing brace.
    const activedrawing use(scratch);
    entity* e = nullptr;
    std::string none;
    drawbaroptions o;
    o.nolabel = core::flagtrue;
    caddrawbentbar(path, line, 0, 0, 1, 0, o, e, none);
  }
  if (scratch->count() == 0) return false;
  // The box starts inside out, so the first entity with bounds sets all four sides. If none has
  // bounds, it stays inside out and the test after the loop answers false.
  double minx = 1e300, miny = 1e300, maxx = -1e300, maxy = -1e300;
  for (const auto& h : scratch->order()) {
    const auto b = scratch->boundingbox(*scratch->bykey(h));
    if (!b) continue;
    minx = std::min(minx, b->min.x), miny = std::min(miny, b->min.y);
    maxx = std::max(maxx, b->max.x), maxy = std::max(maxy, b->max.y);
  }
  // Only a box without extent both ways is refused; a straight bar, which has width but no height,
  // still makes a block.
  if (!(maxx > minx) && !(maxy > miny)) return false;
  const double margin = 0.05;
  // The floor keeps the division below defined for a flat bar. With a width of 600 and a height of
  // 0, the height's factor is huge and the width decides: 64.844 * 0.9 / 600, about 0.0973.
  const double w = std::max(maxx - minx, 1e-9), h = std::max(maxy - miny, 1e-9);
  // The smaller factor is used both ways, so the bar keeps its proportions and leaves at least 5
  // percent of the box free on each side.
  const double f = std::min(64.844 * (1 - 2 * margin) / w, 36.5 * (1 - 2 * margin) / h);
  for (const auto& key : scratch->order()) {
    entity copy = *scratch->bykey(key);
    copy.handle.clear();
    copy.xdata.clear();
    for (auto& p : copy.points) {
      // The second term centres the bar: a scaled width of 58.36 leaves 6.484 over, so the bar
      // starts 3.242 from the left.
      p.x = (p.x - minx) * f + (64.844 - w * f) / 2;
      p.y = (p.y - miny) * f + (36.5 - h * f) / 2;
      p.z *= f;
    }
    // Only the points were scaled. A width left on the copy would keep its full-size value in the
    // reduced picture.
    copy.constantwidth = 0;
    copy.startwidths.clear();
    copy.endwidths.clear();
    block.add(std::move(copy));
  }
  return true;
}

// The block of the type in the drawing: defined from its block file the first time the drawing
// needs it, so each file is read once a drawing. nullptr when the file is missing or unreadable.
const platform::cad::blockdef* drawingblock(platform::cad::document& d, const std::string& name) {
  // A block already defined in the drawing wins over the file, so a block file changed later does
  // not alter a drawing that has loaded it.
  if (const platform::cad::blockdef* b = d.block(name)) return b;
  const std::string path = bendblockfolder() + name + ".DXF";
  if (!platform::fileexists(path)) return nullptr;
  platform::cad::document file;
  if (!platform::cad::opendxf(path, file).ok) return nullptr;
  platform::cad::blockdef* b = d.addblock(name);
  if (!b) return nullptr;
  // The base is the origin, which is where the written blocks have the lower left of their box, so
  // a reference is placed by that corner.
  b->base = {};
  for (const auto& key : file.order()) {
    entity e = *file.bykey(key);
    // The handle belongs to the document read from the file, which ends with this call, so the
    // entity enters the block without it.
    e.handle.clear();
    e.xdata.clear();
    b->entities.push_back(std::move(e));
  }
  return b;
}

// A reference to the block at (x, y), scaled, on the layer of kind 3.
void insertblock(platform::cad::document& d, const platform::cad::blockdef& b, double x, double y, double sx,
                 double sy) {
  entity ref;
  ref.kind = entitykind::blockref;
  ref.blockname = b.name;
  ref.points = {{x, y, 0}};
  ref.scale = {sx, sy, 1};
  entity* added = &d.add(std::move(ref));
  cadsetlayer(added, 3);
  d.modified = true;
}

std::vector<std::string> listblockfiles() {
  std::vector<std::string> names;
  core::listfiles(bendblockfolder() + "*.DXF", names);
  std::vector<std::string> out(1);
  for (std::size_t i = 1; i < names.size(); ++i)
    if (!names[i].empty()) out.push_back(names[i]);
  return out;
}

// Distinct bend types of lines first..last of the array (1-based); element 1 blank for none.
std::vector<std::string> typesinlines(const std::vector<store::barline>& lines, std::int32_t first, std::int32_t last) {
  std::vector<std::string> names(2);
  bending::bentlinesinrange(lines, first, last, names, 0);
  return names;
}

}  // namespace

// Ends in a separator, so callers append a file name directly.
std::string bendblockfolder() { return settings::gs.miscfolder + "bendsblx\\"; }

// Less one for the unused element 0.
std::int32_t bendblockcount() { return static_cast<std::int32_t>(listblockfiles().size()) - 1; }

// The key is three characters of letters, padded left with blanks, then three digits. "S4A" drops
// its suffix and gives "  S004", "T10" gives "  T010", and "3A" gives "   003", ahead of the
// lettered types because a blank sorts before a letter. "S4" and "S4A" share one key. A name
// without digits, such as "STR", gives "STR000".
std::string bendchartsortkey(const std::string& entry) {
  std::string t = core::ucase(core::trimvariant(entry));
  if (t.size() >= 2 && !isdigit(t.back()) && isdigit(t[t.size() - 2])) t.pop_back();
  std::string digits;
  for (char c : t)
    if (isdigit(c)) digits += c;
  const std::string number = core::right("000" + digits, 3);
  std::string letters;
  if (!t.empty() && !isdigit(t[0])) letters = digits.empty() ? t : core::replaceall(t, digits, "");
  return core::right("   " + letters, 3) + number;
}

// The rule table hands out its names in no fixed order, so they are sorted by chart key. Types
// with equal keys, such as S4 and S4A, are then ordered by name, which makes the result the same
// on each run.
std::vector<std::string> drawablebendtypes() {
  std::vector<std::string> types;
  bending::pathrules().eachname([&](const std::string& name) {
    if (isblockname(name) && name.find('-') == std::string::npos && name != "STR") types.push_back(name);
  });
  std::sort(types.begin(), types.end(), [](const std::string& a, const std::string& b) {
    const std::string ka = bendchartsortkey(a), kb = bendchartsortkey(b);
    return ka != kb ? ka < kb : a < b;
  });
  return types;
}

// Returns the number of files written by this call, not the number in the folder. It is 0 when the
// folder cannot be made.
std::int32_t writebendtypeblocks() {
  const std::string folder = bendblockfolder();
  if (const auto made = platform::makefolders(folder); !made.ok) {
    platform::msgbox(made.error, platform::okonly + platform::exclamation, "Bent bar blocks insert");
    return 0;
  }
  std::int32_t written = 0;
  for (const std::string& type : drawablebendtypes()) {
    const std::string path = folder + type + ".DXF";
    // A file already there is kept, so a user's own block is never overwritten and a second run
    // adds only what is absent.
    if (platform::pathexists(path)) continue;
    platform::cad::document block(type + ".DXF");
    if (!blockdrawing(type, block)) continue;
    if (const auto saved = platform::cad::savedxf(block, path); !saved.ok) {
      platform::msgbox(saved.error, platform::okonly + platform::exclamation, "Bent bar blocks insert");
      // The first failed save ends the run, so a full or locked drive gives one message instead of
      // one per type. Files written before it stay.
      break;
    }
    ++written;
  }
  return written;
}

// Changes the caller's list: it may be reordered, and its entries are rewritten as upper-case
// picture names while the cells are drawn.
void bendchartblocks(std::vector<std::string>& types, double chartscale, flag all) {
  if (types.size() < 2) return;
  const std::size_t n = types.size() - 1;
  // A chart of all types is sorted without asking. Otherwise the default button is No, which keeps
  // the order of the detailing list.
  bool sort = all != 0;
  if (!sort)
    sort = platform::msgbox("The bend types will be in the same order as the detailing list," + crlf + crlf +
                                "or sorted in numeric order" + crlf + crlf +
                                "Do you want to sort the bend types Y/N: ",
                            platform::yesno + platform::defaultbutton2, "Bent bar blocks insert") == platform::resyes;
  if (sort) {
    std::vector<std::string> keys(n + 1);
    std::vector<std::int32_t> index(n + 1);
    for (std::size_t i = 1; i <= n; ++i) {
      keys[i] = bendchartsortkey(types[i]);
      index[i] = static_cast<std::int32_t>(i);
    }
    // The index moves with its key, so afterwards index[i] is the old position of the entry that
    // belongs at i.
    core::sortlist(keys, index, core::flagtrue);
    std::vector<std::string> sorted(n + 1);
    for (std::size_t i = 1; i <= n; ++i) sorted[i] = types[static_cast<std::size_t>(index[i])];
    types = sorted;
  }
  double cx = 0, cy = 0;
  flag picked = 0;
  cadpickpoint(cx, cy, picked, "Pick Upper Left Point of Bend Types Chart");
  if (!picked) return;
  if (bendblockcount() < 10) {
    const auto answer = askwriteblocks();
    if (answer == platform::rescancel) return;
    // After No the chart goes on, and a type whose block is absent gets a labelled rectangle.
    if (answer == platform::resyes) writebendtypeblocks();
  }
  // The proposed layout is close to square: 10 types give 3 per row, the floor of the root, and
  // (10 + 3 - 1) / 3 = 4 rows. The row count leaves out the extra cells of wide types.
  const auto fallback = static_cast<std::int32_t>(std::floor(std::sqrt(static_cast<double>(n))));
  const auto rows = static_cast<std::int32_t>((n + static_cast<std::size_t>(fallback) - 1) / static_cast<std::size_t>(fallback));
  core::playdonesound();
  const std::string answer = core::trimvariant(platform::inputbox(
      "There are a total of " + std::to_string(n) + " bend types." + crlf + crlf + crlf + "There will be " +
          std::to_string(rows) + " rows with " + std::to_string(fallback) + " Bend Types per Row" + crlf + crlf +
          "If you want, you can change this layout below." + crlf + crlf + crlf +
          "How Many Bend Types per Row do you want?",
      "How Many bend types per Row?", std::to_string(fallback)));
  const double v = core::val(answer);
  // The lower limit also keeps p, the divisor in the row arithmetic, at 1 or more. A fraction is
  // accepted and rounded half to even, so 2.5 gives 2.
  if (!core::isnumeric(answer) || v < 1 || v > static_cast<double>(n)) {
    core::playerrorsound();
    return;
  }
  const auto p = static_cast<std::int32_t>(core::roundhalfeven(v));
  // The unit of the cell grid: a cell is 54 units wide and 24 high, with 0.3 between rows.
  const double a = chartscale / 48;
  double h = 0;
  platform::cad::document* d = activedocument();
  if (cg.isintellicadhost && d) {
    if (const platform::cad::textstyle* s = d->style(d->activestyle)) h = s->height > 0 ? s->height : s->lastheight;
  }
  if (h == 0) h = core::val(detailing::dg.dwgsettings[1]);
  std::int32_t k = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    std::string entry = core::ucase(types[i]);
    const std::string bare = core::replaceall(entry, ".DXF", "");
    const bool wide = bare == "3A" || bare == "S4A";
    // Brings the spellings to one form: "t1.wmf" becomes "T1.BMP", and a bare "T1" gains the same
    // extension. The block name is then what stands before it.
    entry = core::replaceall(entry, ".WMF", ".BMP");
    entry = core::replaceall(entry, ".BMP.BMP", ".BMP");
    if (entry.find('.') == std::string::npos) entry += ".BMP";
    types[i] = entry;
    const std::string name = core::trimvariant(core::replaceall(entry, ".BMP", ""));
    ++k;
    // k counts cells from 1, blank ones included. With p = 4, k = 6 is row 2, column 2.
    std::int32_t row = (k - 1) / p + 1;
    std::int32_t col = k - (row - 1) * p;
    // A wide type needs the cell to its right, so in the last column it moves to the next row:
    // with p = 4, k = 4 becomes 5, row 2, column 1. With one column each cell is the last, so
    // there the move is left out.
    if (wide && col == p && p > 1) {
      ++k;
      row = (k - 1) / p + 1;
      col = k - (row - 1) * p;
    }
    const double x = cx + 54 * a * (col - 1);
    // The lower edge of the cell. Row 1 gives cy - 24a, so its top lies at the picked point, and
    // row 2 has its top at cy - 24.3a.
    const double y = cy - a * (24.3 * row - 0.3);
    // The name is checked before it becomes part of a file path. A refused name falls through to
    // the rectangle.
    const platform::cad::blockdef* block = d && isblockname(name) ? drawingblock(*d, name) : nullptr;
    if (block) {
      // Maps the 64.844 by 36.5 block box onto about one cell. The factors differ, 0.827a across
      // and 0.658a up, so pictures come out somewhat flattened.
      insertblock(*d, *block, x, y, a * 53.609 / 64.844, a * 24.016 / 36.5);
    } else {
      flag ok = 0;
      cadaddrectangle(x, y + 24 * a, x + 54 * a, y, ok, 0, 0, 0, 3);
      entity* t = nullptr;
      cadaddtextvisible(x + 0.1 * 54 * a, y + 0.8 * 24 * a, name, h / 5, 0, t);
      if (t) cadsetlayer(t, 3);
    }
    // Leaves the cell beside a wide type free. In a one-column chart there is none to leave.
    if (wide && col != p) ++k;
  }
}

void insertbendtypeblocksintodwg(std::vector<std::string>& types, flag all) {
  auto& dwg = detailing::dg.dwgsettings;
  // The text height is a factor of the chart scale. At 0 every cell would shrink to the picked
  // point, so it is asked for first.
  if (core::val(dwg[1]) == 0) {
    flag cancelled = 0;
    asktextheightwidth(core::flagfalse, core::flagfalse, cancelled);
  }
  const double scale = cg.cadprefline22 * core::val(dwg[1]);
  // The program's window is hidden while the user picks a point in the drawing, and shown again
  // whether or not the chart was drawn.
  detailing::actionhooks.hidescreen(true);
  bendchartblocks(types, scale, all);
  core::waitseconds(2);
  detailing::actionhooks.hidescreen(false);
}

void cmdInsertbendtypes_Click() {
  auto& lines = detailing::dg.linearray;
  const std::int32_t last = detailing::dg.n();
  const std::string prompt = crlf + "Note: A bent bar will be included" + crlf + crlf +
                             "only if its quantity is non-zero" + crlf + crlf + crlf +
                             "Enter start line, end line for " + crlf + crlf +
                             "bend type insertion (separate with comma)" + crlf + crlf + crlf + "-OR-" + crlf + crlf +
                             crlf + "to select on the cad drawing screen, enter: P" + crlf + crlf + crlf + crlf +
                             "-OR-" + crlf + crlf + crlf +
                             "to include all built-in TRILK 97 bend types, enter: ALL" + crlf;
  const std::string answer = core::ucase(
      core::trimvariant(platform::inputbox(prompt, "Insert Bend Pictures", "1, " + std::to_string(last))));
  if (answer.empty()) {
    core::playerrorsound();
    detailing::gridtakesfocus();
    return;
  }
  // Element 1 starts blank, which the check before the insertion reads as no bends selected.
  std::vector<std::string> types(2);
  flag all = 0;
  if (answer == "P") {
    std::vector<std::int32_t> picked;
    bool useprevious = false;
    if (bendschedulepickedlines.size() > 1 && bendschedulepickedlines[1] > 0)
      useprevious = platform::msgbox("For this Insert Bends procedure, " + crlf + crlf +
                                         "Do you want to use the previously picked Bend Schedule selection set?",
                                     platform::yesno, "Use the previous Bend Schedule bar selection set?") ==
                    platform::resyes;
    if (useprevious) picked = bendschedulepickedlines;
    else zonscreenselectcalloutbarlines(picked);
    // Picked lines are copied to their own positions in an otherwise blank array. The types are
    // therefore gathered in list order, not pick order, a line picked twice counts once, and
    // numbers outside 1 to last are dropped.
    std::vector<store::barline> chosen(lines.size());
    for (std::int32_t i : picked)
      if (i > 0 && i <= last) chosen[static_cast<std::size_t>(i)] = lines[static_cast<std::size_t>(i)];
    types = typesinlines(chosen, 1, last);
  } else if (answer == "ALL") {
    all = core::flagtrue;
    // Asked here as well as in the chart routine, because the type list is read from the folder's
    // files and they must exist before it is made.
    if (bendblockcount() < 10) {
      const auto a = askwriteblocks();
      if (a == platform::rescancel) {
        detailing::gridtakesfocus();
        return;
      }
      if (a == platform::resyes) writebendtypeblocks();
    }
    // The names without their extension, so that the sort keys read the type alone.
    const std::vector<std::string> files = listblockfiles();
    types.assign(1, "");
    for (std::size_t i = 1; i < files.size(); ++i) types.push_back(withoutextension(files[i]));
    if (types.size() < 2) types.push_back("");
  } else {
    std::string t = core::replaceall(answer, "-", ",");
    if (t.find(',') == std::string::npos && core::fixpart(core::val(t)) != 0) t = t + "," + t;
    std::int32_t first = 1, end = last;
    const std::size_t comma = t.find(',');
    // With nothing before or after the comma, the range stays at 1 to last.
    if (comma != std::string::npos && comma > 0 && comma + 1 < t.size()) {
      first = core::numtextint16(t.substr(0, comma));
      end = core::numtextint16(t.substr(comma + 1));
      // The end is corrected first because the start is tested against it. With 40 lines, "5,99"
      // gives 5 to 40, and "9,3" gives 1 to 3, since a start beyond the end falls back to 1.
      if (end > last || end < 1) end = last;
      if (first > end || first < 1) first = 1;
    }
    types = typesinlines(lines, first, end);
  }
  if (types.size() < 2 || core::isblanktext(types[1])) {
    core::playerrorsound();
    platform::msgbox("No Bends were Selected", platform::okonly, "Insert Bend Types");
    detailing::gridtakesfocus();
    return;
  }
  insertbendtypeblocksintodwg(types, all);
  detailing::gridtakesfocus();
}

}  // namespace cad
