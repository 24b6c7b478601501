/*
 * Collects drawing entities into lists and measures or reports on them. The count report calls the
 * selection by name, which clears old selection sets, lets the user pick, resolves the handles to
 * entities and sorts them by the entity-type codes in the preferences, so those codes must be set
 * first. The callout gathering follows the same pattern with a rectangle in place of the pick.
 * Lists are 1-based: the running count is raised, then the entity is stored at that index. Without
 * an open drawing nothing is gathered, and outputs keep their starting values.
 */
#include "cad/drawing/cadselect.h"

#include "cad/drawing/cadlink.h"
#include "cad/drawing/cadprefs.h"
#include "core/files.h"
#include "core/text.h"

namespace cad {

namespace {

using platform::cad::entitykind;

bool icad() { return cg.isintellicadhost != 0; }

// The working set, made when missing and emptied.
std::vector<std::string>& workingset(platform::cad::document& d) {
  auto& set = d.selectionset(workingselectionset);
  set.clear();
  return set;
}

// The kind 1..11 of the selection report, by the entity-type codes in their order.
std::int32_t selectionkind(const entity& e) {
  // The first row whose code matches decides, so row order matters if two codes are equal. A
  // circle gives 6; a type with no row gives 1, the "other" kind.
  const std::int32_t code = cadentitytype(e);
  const std::pair<std::int32_t, std::int32_t> order[] = {
      {cg.entitytypeline, 2},   {cg.entitytypearc, 3},        {cg.entitytypelwpolyline, 4},
      {cg.entitytypepolyline, 5}, {cg.entitytypecircle, 6},   {cg.entitytypetext, 7},
      {cg.entitytypemtext, 8},  {cg.entitytypexref, 9},       {cg.entitytypeblockref, 10},
      {cg.entitytypeellipse, 11}};
  for (const auto& [c, kind] : order)
    if (code == c) return kind;
  return 1;
}

// Sizes the list to exactly n + 1 so the item lands at index n: a one-element list with n = 1
// becomes two elements, element 0 staying unused. Whatever lies beyond n is cut off, so n must be
// the list's own running count.
template <class T>
void append(std::vector<T>& v, std::int32_t n, const T& item) {
  v.resize(static_cast<std::size_t>(n) + 1);
  v[static_cast<std::size_t>(n)] = item;
}

}  // namespace

void caddeleteselectionsets() {
  if (icad()) return;
  if (platform::cad::document* d = activedocument()) d->selectionsets.clear();
}

void cadselectbyname(const std::string& name, std::vector<entity*>& entities, std::vector<std::string>& names,
                     std::array<std::int32_t, 12>& counts, std::int32_t& total, std::int32_t& namematches,
                     std::int32_t& blockmatches, std::int32_t colour) {
  // The counts by kind restart at zero, even if the call then returns early; total and the two
  // match counts go on from the caller's values.
  counts.fill(0);
  // Comes before the working set is fetched, since clearing the sets later would remove the one
  // being filled.
  caddeleteselectionsets();
  core::waitseconds(0.1f);
  platform::cad::document* d = activedocument();
  auto& picks = platform::cad::app().picks;
  if (!d || !picks) return;
  auto& set = workingset(*d);
  std::optional<std::vector<std::string>> chosen;
  // A failed pick is treated like an empty one: nothing is added and no error reaches the caller.
  try {
    chosen = picks->select(*d, "Select objects: ");
  } catch (const platform::cad::pickfailure&) {
    chosen.reset();
  }
  // Each chosen entity is looked up once; a large selection stays quick.
  std::vector<entity*> found;
  if (chosen) {
    found.reserve(chosen->size());
    for (const std::string& h : *chosen)
      if (entity* e = d->byhandle(h)) {
        set.push_back(e->handle);
        found.push_back(e);
      }
  }
  entities.reserve(entities.size() + found.size());
  names.reserve(names.size() + found.size());
  // The name is trimmed but not upper-cased, while the tests for "BLOCK" and for a substring are
  // case-sensitive. Callers therefore pass it in upper case, as the count report does.
  const std::string wanted = core::trimvariant(name);
  for (entity* e : found) {
    ++total;
    append(entities, total, e);
    const std::int32_t kind = selectionkind(*e);
    std::string text;
    if (kind == 7 || kind == 8) text = e->text;
    else if (kind == 10) text = e->blockname;
    // An array insert places each of its copies: each is counted as a block reference.
    const std::int32_t copies = kind == 10 ? platform::cad::insertcopies(*e) : 1;
    // An array insert standing for 6 copies adds 6 here but only 1 to total, so the kinds can add
    // up to more than total.
    counts[static_cast<std::size_t>(kind)] += copies;
    append(names, total, text);
    if (!core::isblanktext(wanted)) {
      const std::string uppertext = core::ucase(text);
      // "BLOCKDOOR" is compared as "DOOR" and counted under blockmatches. This test comes first,
      // so a trailing * in such a name is not a wildcard.
      if (wanted.find("BLOCK") != std::string::npos) {
        if (core::sametextignorecase(uppertext, core::replaceall(wanted, "BLOCK", ""))) blockmatches += copies;
      } else if (wanted.back() == '*') {
        // The part before the * may stand anywhere in the text: "COL*" also matches "MAINCOL 3".
        if (uppertext.find(wanted.substr(0, wanted.size() - 1)) != std::string::npos) ++namematches;
      } else if (core::sametextignorecase(uppertext, wanted)) {
        ++namematches;
      }
    }
    if (colour > 0) {
      e->color = colour;
      d->modified = true;
    }
  }
  set.clear();
}

void cadcountentities(std::string& report, std::int32_t& total, const std::string& name) {
  std::string wanted = core::ucase(core::trimvariant(name));
  // A lone * would leave an empty substring, which every text contains, so it is taken as no name
  // and the match lines are left out.
  if (wanted == "*") wanted.clear();
  std::vector<entity*> entities(1);
  std::vector<std::string> names(1);
  std::array<std::int32_t, 12> counts{};
  std::int32_t namematches = 0, blockmatches = 0;
  // The report prints total as it comes back, so a caller wanting this selection alone must pass
  // it in as 0.
  cadselectbyname(wanted, entities, names, counts, total, namematches, blockmatches, 0);
  const std::string crlf = "\r\n";
  report = std::to_string(total) + " = Total entities you just Selected" + crlf + crlf;
  // Rows stand in display order, not kind order, with the other entities last; a kind with a zero
  // count gets no row.
  const std::pair<int, const char*> lines[] = {
      {2, " Lines found"},          {3, " Arcs found"},
      {4, " Lightweight Polylines found"}, {5, " Polylines (non-lightweight) found"},
      {6, " Circles found"},        {11, " Ellipses found"},
      {7, " Text entities found"},  {8, " Mtext entities found"},
      {9, " External References found"}, {10, " Block references found"},
      {1, " Other entities found"}};
  for (const auto& [kind, text] : lines)
    if (counts[static_cast<std::size_t>(kind)] > 0)
      report += std::to_string(counts[static_cast<std::size_t>(kind)]) + text + crlf;
  if (!wanted.empty()) {
    if (namematches > 0) {
      report += crlf;
      if (wanted.back() == '*')
        report += std::to_string(namematches) + " Text/Mtext Entities included the substring " +
                  wanted.substr(0, wanted.size() - 1) + crlf;
      else
        report += std::to_string(namematches) + " Text/Mtext Entities matched the string " + wanted + crlf;
    }
    if (blockmatches > 0)
      report += crlf + std::to_string(blockmatches) + " Total Blocks with Name = " +
                core::trimvariant(core::replaceall(wanted, "BLOCK", "")) + crlf;
  }
}

void cadselectcalloutsinarea(const void*, std::vector<entity*>& entities, std::int32_t& count, double& x1,
                             double& y1, double& x2, double& y2, flag& anypolyline, flag& includetexts) {
  platform::cad::document* d = activedocument();
  if (!d) return;
  auto& set = workingset(*d);
  // The window only supplies candidates; except for texts, the reference point is tested again at
  // the end of the loop.
  set = d->inwindow({x1, y1, 0}, {x2, y2, 0}, false);
  for (const std::string& h : set) {
    entity* e = d->byhandle(h);
    if (!e) continue;
    const std::int32_t code = cadentitytype(*e);
    const bool circle = code == cg.entitytypecircle;
    if (circle && (core::sametextignorecase(e->layer, "REBAR-TEXT") || core::sametextignorecase(e->layer, "REBAR-BAR")))
      continue;
    const bool lw = code == cg.entitytypelwpolyline;
    const bool poly = code == cg.entitytypepolyline;
    const bool ellipse = code == cg.entitytypeellipse;
    const bool text = code == cg.entitytypetext;
    if (!(lw || circle || ellipse || poly || (text && includetexts))) continue;
    std::string other, mark;
    cadreadcalloutxdata(e, other, mark);
    if (core::ucase(core::right(other, 2)) == "SA") continue;
    // A far-off starting point makes an entity fail the rectangle test when no branch below sets
    // one, such as an open polyline with anypolyline off.
    double x = -99999999, y = -99999999;
    // Texts are taken on the window's word, without a reference-point test.
    if (text) {
      append(entities, ++count, e);
      continue;
    }
    if (lw && (cadisclosedlwpoly(e) || anypolyline)) {
      double a = 0;
      cadentityangle(e, x, y, a);
    } else if ((circle || ellipse) && !e->points.empty()) {
      x = e->points[0].x;
      y = e->points[0].y;
    } else if (poly && (e->closed || anypolyline) && !e->points.empty()) {
      x = e->points[0].x;
      y = e->points[0].y;
    }
    // The corners must come in ascending order: with x1 = 10 and x2 = 0 no x can pass.
    if (x1 <= x && x <= x2 && y1 <= y && y <= y2) append(entities, ++count, e);
  }
}

void cadentitiesextents(const std::vector<std::string>& handles, double& minx, double& miny, double& maxx,
                        double& maxy) {
  // This value of minx marks that no box has been taken yet; it becomes 0 at the end if none was.
  minx = -9999999;
  miny = maxx = maxy = 0;
  platform::cad::document* d = activedocument();
  if (d)
    for (const std::string& h : handles) {
      const entity* e = d->byhandle(h);
      if (!e) continue;
      const auto b = d->boundingbox(*e);
      // A box of four zeros counts as no box, so it cannot pull the extents to the origin.
      if (!b || (b->min.x == 0 && b->min.y == 0 && b->max.x == 0 && b->max.y == 0)) continue;
      // The first box is copied whole. Merging it with the starting zeros would go wrong for
      // negative coordinates: a box from -8 to -5 would get a maximum of 0.
      if (minx == -9999999) {
        minx = b->min.x;
        miny = b->min.y;
        maxx = b->max.x;
        maxy = b->max.y;
        continue;
      }
      minx = std::min(minx, b->min.x);
      miny = std::min(miny, b->min.y);
      maxx = std::max(maxx, b->max.x);
      maxy = std::max(maxy, b->max.y);
    }
  if (minx == -9999999) minx = 0;
}

void cadentitybyhandle(const std::string& handle, entity*& e) {
  if (core::isblanktext(handle)) return;
  platform::cad::document* d = activedocument();
  if (!d) return;
  if (entity* found = d->byhandle(core::trimvariant(handle))) e = found;
}

// Index 3 stays 3 on IntelliCAD and becomes 2 otherwise.
std::int32_t cadindexbase(std::int32_t i) { return icad() ? i : i - 1; }

void cadprompt(const std::string& text) {
  if (auto& picks = platform::cad::app().picks) picks->prompt(text);
}

}  // namespace cad
