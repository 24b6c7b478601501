/*
 * Runs the small grid in which the dimensions of one bent line are edited, and places the picture
 * of its bend type. zgriddimsinputsgetmodify starts it: the line index is set, the bend type's
 * letters become the rows, then the grid is placed and filled. Each edit reaches
 * Zgriddimschangesub, which turns shorthand, defaults, CAD picks and angles into a length and
 * writes it to the line at once. The state is shared in dd, and its row labels tie a grid row to a
 * dimension, so they must be set before prompts or edits are handled.
 */
#include "detailing/dimsgrid/dimsgrid.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "bending/pictures/bendpictures.h"
#include "bending/lengths/hookshorthand.h"
#include "bending/lengths/linelengths.h"
#include "bending/types/bendclass.h"
#include "bending/types/bendletters.h"
#include "bending/types/bendtypes.h"
#include "bending/types/pins.h"
#include "bending/types/shapes.h"
#include "bending/types/stirrups.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/mathconst.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/editing/lineediting.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/screenhooks.h"
#include "functions/inputs/inputslots.h"
#include "platform/dialogs.h"
#include "units/lengths.h"

namespace detailing {

void resetdimsgridstate() {
  dd.Zgriddims.setmaxrows(0);
  dd.Zgriddims.setmaxcols(0);
  dd.Zgriddims.clearcells();
  dd.Zgriddims.setredraw(true);
  // Element 0 stays as an unused place, so rowcount gives 0 for an empty grid and rows count from
  // 1.
  dd.fpromptlabel.assign(1, "");
  dd.fprompttype.assign(1, 0);
  dd.activeindex = 0;
  dd.configuredonce = false;
  dd.infront = false;
  dd.picturefile.clear();
  dd.picture.reset();
  dd.lostfocuswait = core::waitseconds;
}

std::int32_t gridaltcolor() { return holddimensioncolor(); }
std::int32_t gridbackcolor() { return gridtextcolor(); }
std::int32_t gridforecolor() { return lockedtextcolor(); }

namespace {

constexpr double u = 144;  // the layout step in twips

// Gives a pointer into the line array, or null when the index lies outside 1 to n, as after a
// reset. It is looked up anew for each edit.
store::barline* activeline() {
  if (dd.activeindex < 1 || dd.activeindex > dg.n()) return nullptr;
  return &dg.linearray[static_cast<std::size_t>(dd.activeindex)];
}

int rowcount() { return static_cast<int>(dd.fpromptlabel.size()) - 1; }

int dimensionofrow(int row) {
  if (row < 1 || row > rowcount()) return 0;
  return bending::dimensionletterindex(dd.fpromptlabel[static_cast<std::size_t>(row)]);
}

// Exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
std::int32_t nearest(double x) { return static_cast<std::int32_t>(core::roundhalfeven(x)); }
double radians(double degrees) { return degrees * core::pi / 180.0; }

std::string aligned(const std::string& text) {
  return core::trimvariant(text).size() <= 7 ? core::rightalign7chars(text) : text;
}

// The third-group bend types: the dimension an angle entry of a row's dimension works from.
int thirdgroupsource(const std::string& type, int d) {
  auto letter = [](char c) { return bending::dimensionletterindex(std::string(1, c)); };
  struct rule {
    const char* types;
    const char* pairs;  // row letter, source letter
  };
  static const rule rules[] = {
      {"82A 82", "HBKF"}, {"83", "HAKC"},   {"46B 46C", "OD"}, {"14", "HBKD"},         {"22 22A", "HCKE"},
      {"4C", "HCKERAJG"}, {"23 23A", "HCKE"}, {"6A 6F", "HC"}, {"T24", "KD"}, {"S34", "HBJCREKF"},
  };
  for (const rule& r : rules) {
    // The blank added at the end lets the loop find the last type of the list like the others.
    // Whole names are compared, so "22" does not match "22A" by its beginning.
    bool match = false;
    std::string all = std::string(r.types) + " ";
    for (std::size_t at = 0, sp; (sp = all.find(' ', at)) != std::string::npos; at = sp + 1)
      if (core::sametextignorecase(all.substr(at, sp - at), type)) match = true;
    if (!match) continue;
    for (const char* p = r.pairs; p[0] && p[1]; p += 2)
      if (letter(p[0]) == d) return letter(p[1]);
    // The type was found but this row has no source, so the later rules need not be tried. The
    // caller refuses the angle on 0.
    return 0;
  }
  return 0;
}

// The angle entry of step "a<": the text of the dimension, or refused (empty, with the sound).
void angleentry(store::barline& l, const std::string& cell, int col, int row, int d, std::string& t) {
  const std::string typ = core::trimvariant(l.typ);
  const int a0 = core::numtextint16(core::replaceall(cell, "<", ""));
  auto dim = [&](int k) { return k >= 1 && k <= 12 ? l.dim[static_cast<std::size_t>(k)] : 0; };
  if (bending::istype37or9a(typ) || bending::istype37abc(typ) ||
      (core::sametextignorecase(typ, "S31") && col == 2 && row == 3)) {
    // An arc angle outside 5 to 359 is refused; no arc length is stored for it.
    if (a0 < 5 || a0 > 359) {
      core::playerrorsound();
      t.clear();
      return;
    }
    // Dimension 12 serves as the radius. With a radius of 100, 90< gives 157.08, which is rounded
    // down to 157. With no radius the text stays as it came in.
    if (dim(12) > 0) t = core::formatlength(static_cast<std::int32_t>(std::floor(dim(12) * 2 * core::pi * a0 / 360.0)));
    return;
  }
  int a = a0;
  // 91 to 179 is the same inclined leg as 180 - a.
  if (a >= 91 && a <= 179) a = 180 - a;
  // What is left at 90 or more has no sloping leg: 90 itself, and 180 upward, which the step above
  // does not fold. 135 has become 45 by now and passes.
  if (a >= 90) {
    core::playerrorsound();
    t.clear();
    return;
  }
  if (a < 1) return;
  if (bending::bendtypeset3(typ)) {
    const int s = thirdgroupsource(typ, d);
    if (s == 0) {
      // No dimension to work from: an angle is no length of this row.
      core::playerrorsound();
      t.clear();
      return;
    }
    // The row is the side opposite the angle: a source dimension of 100 with 30< gives 50.
    t = core::formatlength(nearest(std::sin(radians(a)) * dim(s)));
    return;
  }
  std::int32_t i = 0, p = 0, q = 0;
  if (!bending::bendtypesets(l.typ, 1, d, i, p, q) || i < 1) return;
  std::int32_t v = 0;
  // i is the sloping length, p the leg opposite the angle and q the leg beside it. With i = 100,
  // 30< gives 50 for p and 87 for q. Without a sloping length the other leg is used: q = 100 with
  // 45< gives p = 100. If that is missing too, the result is 0.
  if (dim(i) != 0) {
    if (d == p) v = nearest(std::sin(radians(a)) * dim(i));
    else if (d == q) v = nearest(std::cos(radians(a)) * dim(i));
  } else if (d == p) {
    v = dim(q) > 0 ? nearest(dim(q) * std::tan(radians(a))) : 0;
  } else if (d == q) {
    v = dim(p) > 0 ? nearest(dim(p) / std::tan(radians(a))) : 0;
  }
  t = core::formatlength(v);
}

}  // namespace

void zgriddimssetupprompts(int arrayindex, int& questioncount, std::vector<std::int16_t>& fprompttype,
                           std::vector<std::string>& fpromptlabel) {
  std::string letters;
  if (arrayindex >= 1 && arrayindex <= dg.n())
    letters = bending::bendtypeletters(core::trimvariant(dg.linearray[static_cast<std::size_t>(arrayindex)].typ));
  letters = core::ucase(letters);
  const auto& s = settings::gs;
  // Each letter goes to its place in the user's order, and the gaps are then closed. With an order
  // that begins "CBA", the letters "ABC" come out as "CBA". A letter that is not among the first
  // 12 places of the order gets no row.
  if (s.isdimletterordervalid) {
    std::string slots(12, ' ');
    for (const char c : letters) {
      const std::size_t at = s.dimletterorder.find(c);
      if (at != std::string::npos && at < slots.size()) slots[at] = c;
    }
    letters = core::replaceall(slots, " ", "");
  }
  questioncount = static_cast<int>(letters.size());
  // Both lists get one element more than there are letters, because zgriddimsconfigure takes the
  // row count from the size minus one. Kind 0 marks each row as a length.
  fprompttype.assign(static_cast<std::size_t>(questioncount) + 1, 0);
  fpromptlabel.assign(static_cast<std::size_t>(questioncount) + 1, "");
  for (int k = 1; k <= questioncount; ++k) fpromptlabel[static_cast<std::size_t>(k)] = letters.substr(k - 1, 1);
}

void zgriddimsconfigure(const std::vector<std::int16_t>& fprompttype, const std::vector<std::string>& fpromptlabel,
                        int arrayindex) {
  auto& g = dd.Zgriddims;
  const int n = static_cast<int>(fprompttype.size()) - 1;
  // Later set-ups stop painting until the grid is filled; the setredraw(true) at the end must be
  // reached to show it again.
  if (!dd.configuredonce) dd.configuredonce = true;
  else g.setredraw(false);
  dd.infront = true;
  g.setfont("courier", 12, false);
  g.setgrayareacolor(ag.buttonfacecolor);
  g.setscrollbars(false);
  g.setfrozencols(0);
  g.setreplaceontyping(true);
  g.setentermovesnext(true);

  auto& box = dg.controls["Zgriddims"];
  box.name = "Zgriddims";
  // The box follows the active row of the main grid. For row 10 the top is (19.8 + 1.5) * 144 =
  // 3067.2 twips, before the popup's correction.
  const double row = dg.zgrid.activerow();
  box.rect.top = (row * 1.98 + 1.5) * u;
  box.rect.left = (61 - 1.65) * u;
  if (dg.popupmode) {
    box.rect.top -= 1.4 * u;
    box.rect.left += 0.8 * u;
  }
  box.rect.left += 3.7 * u;
  box.rect.left += 2.25 * u;
  box.rect.left += 1.2 * u;
  if (!settings::gs.cadparmsline134) box.rect.left += 6.25 * u;
  box.rect.height = (n * 2.005 + 0.25) * u;
  box.rect.width = 9.5 * u;
  box.visible = true;

  const float bottom = static_cast<float>(box.rect.top + box.rect.height);
  const bool partwidth = dg.form.width < dg.screenwidth;
  // A popup form grows until the box fits. Otherwise the box moves up: to a place set by its row
  // count when the form is narrower than the screen, else to just above the screen's lower edge.
  if (dg.popupmode) {
    if (bottom > static_cast<float>(dg.form.height - 1.98 * u)) dg.form.height = bottom + 3.98 * u;
  } else if (bottom > static_cast<float>(dg.screenheight - 3.96 * u) ||
             (partwidth && bottom > static_cast<float>(dg.form.height - 2.4 * u))) {
    if (partwidth) box.rect.top = ((26 - n) * 1.98 + 1.5) * u;
    else box.rect.top = dg.screenheight - box.rect.height - 3.96 * u;
  }

  g.setmaxrows(n);
  g.setmaxcols(2);
  g.setcolumnalign(1, platform::gridalign::right);
  g.setcolumnalign(2, platform::gridalign::left);
  g.setcolumnwidth(1, 2);
  g.setcolumnwidth(2, 9);
  g.setmaxeditlength(1, 7);
  dd.headerhidden = true;
  dd.boldcolumn = 1;
  g.setcolumnlocked(1, true);
  // While the lengths are shown in the other unit the values are locked, since Zgriddimschangesub
  // would read an entry as the normal unit.
  g.setblocklocked(1, 2, n, 2, dg.lenmodereversed != 0);
  for (int r = 1; r <= n; ++r) {
    g.setactivecell(r, 1);
    g.setcelltext(r, 1, fpromptlabel[static_cast<std::size_t>(r)]);
  }
  g.setmaxeditlength(2, 7);
  const store::barline* l =
      arrayindex >= 1 && arrayindex <= dg.n() ? &dg.linearray[static_cast<std::size_t>(arrayindex)] : nullptr;
  for (int r = 1; r <= n; ++r) {
    const int k = bending::dimensionletterindex(fpromptlabel[static_cast<std::size_t>(r)]);
    std::string text;
    // A letter that names no dimension shows nothing.
    if (l && k >= 1 && k <= 12 && fprompttype[static_cast<std::size_t>(r)] == 0)
      text = aligned(core::formatlengthotherunit(l->dim[static_cast<std::size_t>(k)], dg.lenmodereversed));
    g.setactivecell(r, 2);
    g.setcelltext(r, 2, text);
    colorcellifholdthisdimension(r, 2, arrayindex, true, k);
  }
  g.setactivecell(1, 2);
  g.setredraw(true);
}

void zgriddimsinputsgetmodify(int arrayindex) {
  dd.activeindex = arrayindex;
  ag.activecontrol = "Zgriddims";
  dd.Zgriddims.setfocus();
  int count = 0;
  zgriddimssetupprompts(arrayindex, count, dd.fprompttype, dd.fpromptlabel);
  // The labels must be in place before the grid is built from them, and before the focus handler
  // looks up the prompt for row 1.
  zgriddimsconfigure(dd.fprompttype, dd.fpromptlabel, arrayindex);
  Zgriddims_GotFocus();
}

void zgriddimspromptit(int xrow) {
  if (xrow < 1 || xrow > rowcount()) return;
  const int d = dimensionofrow(xrow);
  // Prompts are numbered like the main grid's columns, where dimension 1 is column 25 and
  // dimension 12 is column 36.
  if (d >= 1) zpromptit(24 + d);
}

void Zgriddimschangesub(int col, int row) {
  store::barline* lp = activeline();
  if (!lp) return;
  store::barline& l = *lp;
  auto& g = dd.Zgriddims;
  const int d = dimensionofrow(row);
  g.setactivecell(row, col);
  std::string t = g.celltext(row, col);
  // Keeps the entry as typed. The hold mark and the shorthand may change t below, while the tests
  // for P, -, +, = and < must see the original characters.
  std::string cell = core::ucase(core::trimvariant(t));
  const std::string typ = core::trimvariant(l.typ);

  const std::int16_t held = l.holddims;
  setorclearholddimension(t, dd.activeindex, d);
  if (l.holddims != held) colorcellifholdthisdimension(row, 2, dd.activeindex, true, d);

  t = bending::lengthshorthand(t, l, core::flagtrue);

  if (cell == "P") {
    std::int32_t distance = 0;
    if (editinghooks.cadpicktwopoints(distance) && distance > 0) {
      t = core::formatlength(distance);
    } else {
      t.clear();
      core::playerrorsound();
    }
  }
  if (d >= 1 && (cell == "-" || (cell == "+" && settings::gs.cadparmsline132))) {
    const std::int32_t previous = l.dim[static_cast<std::size_t>(d)];
    // The defaults are tried in turn, and the first that succeeds ends the search. The last one
    // reports nothing, so the dimension is set to 0 first to see whether it was filled; if not,
    // the previous value comes back.
    if (!bending::linedimensionvalue(static_cast<std::int16_t>(d), l) &&
        !bending::stirrupdimsdefault(static_cast<std::int16_t>(d), l)) {
      l.dim[static_cast<std::size_t>(d)] = 0;
      bending::bendtypedashdefault(static_cast<std::int16_t>(d), l);
      if (l.dim[static_cast<std::size_t>(d)] == 0) l.dim[static_cast<std::size_t>(d)] = previous;
    }
    t = core::formatlength(l.dim[static_cast<std::size_t>(d)]);
  }
  // Equals asks for the leg of a 45 degree bend: a sloping length of 141 gives 141 / 1.4142,
  // rounded to 100. Types of the third group are passed on to angleentry as 45< instead.
  if (cell == "=") {
    std::int32_t i = 0, p = 0, q = 0;
    if (!bending::bendtypesets(l.typ, 1, d, i, p, q) || i < 1 || i > 12) t.clear();
    else if (l.dim[static_cast<std::size_t>(i)] != 0)
      t = core::formatlength(nearest(l.dim[static_cast<std::size_t>(i)] / 1.4142));
    if (bending::bendtypeset3(typ)) cell = "45<";
  }
  if (!cell.empty() && cell.back() == '<' &&
      (bending::shaperecordfortype(typ) > 0 || bending::bendtypeset2(typ) || bending::bendtypeset3(typ)))
    angleentry(l, cell, col, row, d, t);

  // The text is put into standard form first and the dimension is then read from that same text,
  // so the line holds what the cell shows.
  if (row < 1 || row >= static_cast<int>(dd.fprompttype.size()) || dd.fprompttype[static_cast<std::size_t>(row)] == 0)
    t = aligned(core::formatlength(lengthcalcwrap(t)));
  g.setactivecell(row, col);
  g.setcelltext(row, col, t);
  // A row without a dimension letter stores nothing.
  if (d >= 1 && d <= 12) l.dim[static_cast<std::size_t>(d)] = lengthcalcwrap(t);
  dg.editedcallno = l.callno;
}

void colorcellifholdthisdimension(int zrow, int zcol, int arrayindex, bool vertical, int thisdim) {
  if (settings::gs.isestimatingmode) return;
  if (!vertical && (zcol < 25 || zcol > 36)) return;
  const int d = vertical ? thisdim : zcol - 24;
  std::int32_t colour = vertical ? 0 : gridbackcolor();
  if (arrayindex >= 1 && arrayindex <= dg.n()) {
    const store::barline& l = dg.linearray[static_cast<std::size_t>(arrayindex)];
    // One number holds up to two dimensions, the first in the hundreds: 307 marks 3 and 7, and -4
    // marks 4 alone. The sign chooses the colour, red for positive. Since d must be at least 1, an
    // empty half matches nothing.
    const int first = std::abs(l.holddims) / 100, second = std::abs(l.holddims) % 100;
    if (bending::linehasbendtype(l) && d >= 1 && (d == first || d == second))
      colour = l.holddims > 0 ? holdredcolor : vertical ? gridaltcolor() : gridforecolor();
  }
  // The colour is set even when the dimension is not held, which clears the mark's colour after a
  // hold is removed.
  if (vertical) dd.Zgriddims.setcellforecolor(zrow, zcol, colour);
  else dg.zgrid.setcellforecolor(zrow, zcol, colour);
}

void Zgriddims_GotFocus() { zgriddimspromptit(1); }

void Zgriddims_LostFocus() {
  // Another handler may set activecontrol during the pause, so it is tested afterwards and changed
  // only if it still names this grid.
  dd.lostfocuswait(0.2f);
  // The focus went elsewhere: the popup's wait ends.
  if (ag.activecontrol == "Zgriddims") ag.activecontrol = "zgrid";
}

void Zgriddims_LeaveCell(int, int, int, int newrow, bool&) { zgriddimspromptit(newrow); }

void Zgriddims_KeyDown(int& key, int) {
  const int row = dd.Zgriddims.activerow();
  const int last = rowcount();
  // Enter goes down to the next letter; from the last one it leaves like Down.
  if (key == platform::gridkeys::enter && row >= 1 && row < last) {
    key = platform::gridkeys::down;
    return;
  }
  // Going past either end returns to the main grid. In a grid with one row, Up, Down and Enter all
  // leave.
  if ((key == platform::gridkeys::up && row == 1) ||
      ((key == platform::gridkeys::enter || key == platform::gridkeys::down) && row == last)) {
    ag.activecontrol = "zgrid";
    dg.zgrid.setfocus();
  }
}

void Zgriddims_KeyPress(int& ascii) {
  // Plus is refused unless one of the two settings gives it a use; cadparmsline132 makes it ask
  // for the default dimension, like minus.
  if (ascii == '+' && !settings::gs.parmsline180 && !settings::gs.cadparmsline132) {
    ascii = 0;
    core::beepunlesssoundsoff();
  }
}

void Zgriddims_DblClick(int col, int row) {
  auto& g = dd.Zgriddims;
  g.setactivecell(row, col);
  std::string text = g.celltext(row, col);
  const auto& s = settings::gs;
  // This is the unit shown in the cell, which is the opposite of the set one while the lengths are
  // reversed.
  const bool imperial = (s.isimperiallengths && !dg.lenmodereversed) || (s.ismetriclengths && dg.lenmodereversed);
  // Imperial values count quarter inches, hence the factor 4: 40 is 10 inches and gives 254 mm,
  // and 254 mm gives 39.999, rounded back to 40.
  const std::int32_t v = lengthcalcpick(text, imperial);
  if (v == 0) return;
  const std::string shown = core::trimvariant(text);
  std::string message;
  if (imperial)
    message = shown + "  =  " + core::trimvariant(core::formatlengthinunit(nearest(v * 25.4 / 4), core::flagfalse)) +
              "  mm";
  else
    message = shown + " mm  =  " + core::trimvariant(core::formatlengthinunit(nearest(v * 4 * 0.03937), core::flagtrue));
  platform::msgbox(message, platform::okonly, "Conversion Utility");
}

void loadbendpic(const std::string& ztyp, const std::string& laborcode) {
  auto& pic = dg.controls["imgBendpic"];
  pic.name = "imgBendpic";
  pic.rect.height = 950;
  pic.rect.width = pic.rect.height * 2.7;
  if (dg.popupmode) {
    dg.form.height += pic.rect.height + 288;
    pic.rect.top = dg.form.height - 1440;
    pic.rect.left = 5407;
  } else {
    pic.rect.top = dg.extragridheight + 7670;
    pic.rect.left = 4975;
  }
  pic.rect.left += 244.8;
  const std::string type = core::trimvariant(ztyp);
  for (const char* wide : {"3A", "3B", "3C", "3F", "T99", "SP", "SPS", "S4A"})
    if (core::sametextignorecase(type, wide)) {
      // Moving left by as much as the width grows keeps the right edge in place.
      pic.rect.left -= 1440;
      pic.rect.width += 1440;
    }
  dg.controls["cmdzBendingdetails"].visible = false;
  pic.visible = true;
  dd.picturestretch = true;
  // Only plain names name a picture file: a bend type or labour code read from a damaged line
  // must not lead the path elsewhere.
  auto plain = [](const std::string& name) {
    for (const char c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
  };
  // A new drive's pictures are drawn the first time one is looked for.
  (void)bending::writedefaultbendpictures();
  std::string path = bending::bendpicturepath(type, 0) + type + ".wmf";
  path = bending::bendblockpath(path, laborcode, 1);
  // The path is built before this test, but no file is looked up under it unless both names pass.
  const bool named = plain(type) && plain(core::trimvariant(laborcode));
  dd.picturefile = named && core::fileexists(path) ? path : std::string();
  // A file that cannot be read shows the empty picture, not the previous line's.
  dd.picture = dd.picturefile.empty() ? nullptr : platform::loadpicture(dd.picturefile);
}

void installdimsgrid() {
  auto& g = dd.Zgriddims;
  // The grid reports row before column, while the handler takes column before row, so the two are
  // swapped here. The focus handler is not wired; set-up calls it directly.
  g.edited = [](int row, int col) { Zgriddimschangesub(col, row); };
  g.leavecell = [](int col, int row, int newcol, int newrow, bool& cancel) {
    Zgriddims_LeaveCell(col, row, newcol, newrow, cancel);
  };
  g.keydown = [](int& key, int shift) { Zgriddims_KeyDown(key, shift); };
  g.keypress = [](int& ascii) { Zgriddims_KeyPress(ascii); };
  g.dblclick = [](int col, int row) { Zgriddims_DblClick(col, row); };
  g.lostfocus = [] { Zgriddims_LostFocus(); };
}

}  // namespace detailing
