/*
 * Connects the detailing editor, the function grid and the ring calculators to the drawing by
 * filling their hook tables with small adapters. The adapters capture nothing: picks, placements
 * and reports travel through shared state, chiefly detailing::cq on the editing side and ca and sg
 * on the drawing side. A placement is first written to detailing::cq.callouts, then copied into
 * ca.callouts under the same call number. That copy must come before code that reads the drawing's
 * record, such as the outline handle check.
 */
#include "cad/structures/install.h"

#include <cmath>

#include "cad/drawing/cadentities.h"
#include "cad/drawing/cadpick.h"
#include "cad/structures/dispatch.h"
#include "cad/structures/outlines/outline.h"
#include "cad/structures/picking/picking.h"
#include "cad/structures/range/range.h"
#include "cad/structures/state.h"
#include "cad/drawing/companion.h"
#include "detailing/editing/lineediting.h"
#include "core/text.h"
#include "detailing/editing/codeqty.h"
#include "detailing/functiongrid/functiongrid.h"
#include "detailing/functionlines/functionlines.h"
#include "functions/engine/handlers.h"
#include "platform/dialogs.h"
#include "detailing/editing/lineediting.h"
#include "detailing/gridactions.h"
#include "detailing/gridstate.h"
#include "detailing/screenhooks.h"
#include "functions/inputs/inputslots.h"

namespace cad {

namespace {

// Looks the entity up by handle at each call, because a cadentity carries a handle and not a
// pointer. Gives null when no drawing is open or e is empty, so callers must test the result or
// pass it where null is accepted.
entity* find(const detailing::cadentity& e) {
  platform::cad::document* d = activedocument();
  return d && !e.empty() ? d->byhandle(e.handle) : nullptr;
}

}  // namespace

// The call number is used directly as an index: with three placements, 2 is accepted and 3 is
// refused, as are 0 and negatives. Only values that are set get copied, so a cleared flag or blank
// handle leaves the record's earlier value standing.
void keepstructureplacement(std::int32_t callno) {
  const auto& placements = detailing::cq.callouts;
  if (callno < 1 || static_cast<std::size_t>(callno) >= placements.size()) return;
  const detailing::structureplacement& p = placements[static_cast<std::size_t>(callno)];
  auto& callouts = ca.callouts;
  // Growing comes before the reference below is taken, since a resize can move the records. Call
  // number 5 on a list of two makes it six long.
  if (callouts.size() <= static_cast<std::size_t>(callno)) callouts.resize(static_cast<std::size_t>(callno) + 1);
  calloutrecord& r = callouts[static_cast<std::size_t>(callno)];
  // Point, angle and side flag belong to one placement and are taken together or not at all.
  if (p.structureplaced) {
    r.structureplaced = p.structureplaced;
    r.pointx = p.structurex;
    r.pointy = p.structurey;
    r.rotation = p.structureangle;
    r.lineeditflag = p.lengthsideflag;
  }
  if (p.entitylinked) r.haspoint = p.entitylinked;
  if (!core::isblanktext(p.handle1)) r.handle1 = core::padright(core::left(core::trimvariant(p.handle1), 8), 8);
  if (p.structurepicked) r.deletetest = p.structurepicked;
}

void installstructures() {
  detailing::editinghooks.spanspacing = [](std::string& text, std::string& spacing, std::string& szgr) {
    return spanspacing(text, spacing, szgr);
  };
  detailing::editinghooks.cadpicktwopoints = [](std::int32_t& length) {
    // Starts at 0 so that a pick that leaves it untouched is reported as failed.
    flag ok = 0;
    cadpicktwopoints(length, ok);
    return ok != 0;
  };
  // Within this function cq is the hook table; the editing state is detailing::cq, spelled out in
  // full inside the adapters.
  auto& cq = detailing::codeqtyhooks;
  cq.cadpickstructure = [](const functions::codedline& at, std::string& sizetext, bool retry, bool forced,
                           const std::string& prompt) {
    pickstructure(at, sizetext, core::toflag(retry), core::toflag(forced), prompt);
  };
  cq.pickedlength = [](const detailing::cadentity& e) {
    // cadpickedlength takes no argument, so the entity is lent to it through the shared picked
    // entity, and the user's own pick is put back afterwards.
    const detailing::cadentity saved = detailing::cq.pickedentity;
    detailing::cq.pickedentity = e;
    const double length = cadpickedlength();
    detailing::cq.pickedentity = saved;
    return length;
  };
  cq.entityangle = [](const detailing::cadentity& e, double& x, double& y, double& angle) {
    entity* found = find(e);
    if (!found) {
      // Without a live entity the point stored in e stands in, with no rotation.
      x = e.v1x, y = e.v1y, angle = 0;
      return;
    }
    cadentityangle(found, x, y, angle);
  };
  cq.deleteentity = [](detailing::cadentity& e) {
    if (platform::cad::document* d = activedocument(); d && !e.empty()) d->erase(e.handle);
    // Emptied even when nothing was erased, so the caller never keeps a handle to a deleted
    // entity.
    e = detailing::cadentity{};
  };
  cq.updateentity = [](detailing::cadentity&) {
    if (platform::cad::app().changed) platform::cad::app().changed();
  };
  cq.structureoutline = [](double x, double y, double angle, const functions::codedline& at, flag lengthside) {
    if (!at.valid()) return detailing::cadentity{};
    const store::barline& line = at.line();
    entity* outline = nullptr;
    drawstructureoutline(at.slot, x, y, angle, line, outline, lengthside);
    // Done before the handle test below, because it may lengthen ca.callouts and may itself fill
    // handle1.
    keepstructureplacement(line.callno);
    // An outline drawn alone ("D") is the structure's entity as one drawn with its bars is: the
    // stretch, the copy and the selections find the structure by it.
    auto& callouts = ca.callouts;
    // The size is tested again because keepstructureplacement returns without growing the list
    // when detailing::cq has no entry for this call number.
    if (outline && line.callno >= 1 && static_cast<std::size_t>(line.callno) < callouts.size()) {
      calloutrecord& r = callouts[static_cast<std::size_t>(line.callno)];
      if (core::isblanktext(r.handle1)) r.handle1 = core::padright(core::left(outline->handle, 8), 8);
    }
    return outline ? asstageentity(*outline) : detailing::cadentity{};
  };
  cq.structuredispatch = [](const detailing::cadentity& e, const functions::codedline& at,
                            std::vector<store::barline>& work, flag) {
    if (at.valid()) keepstructureplacement(at.line().callno);
    dispatchstructure(find(e), at, work);
    // A range's runs report goes to the engine's message, once.
    detailing::cq.structurerunsreport = sg.rangrunsreport;
    sg.rangrunsreport.clear();
    detailing::cq.structurenote = sg.rangunlabelled;
  };
  // The lines of a range that ships stock only, and the bend types and notes of generated lines.
  // Sizes that stay cut bars are said with the runs report.
  cq.rangstocklengths = [](const store::barline& line, std::vector<store::barline>& lines) {
    std::vector<std::string> kept;
    cadrangstocklengths(line, lines, kept);
    const std::string note = rangkeptsizesnote(kept);
    if (note.empty()) return;
    std::string& report = detailing::cq.structurerunsreport;
    // Notes add up in one report: "A" followed by note "B" becomes A, line break, B, line break,
    // while a blank report gets no leading break.
    if (!core::isblanktext(report)) report += "\r\n";
    report += note + "\r\n";
  };
  cq.cadbendsubstitute = [](std::vector<store::barline>& lines) { cadbendsubstitute(lines); };
  detailing::functionlineshooks.cadbendsubstitute = [](std::vector<store::barline>& lines) {
    cadbendsubstitute(lines);
  };
  detailing::functionlineshooks.cadrangstocklengths = [](store::barline& line, std::vector<store::barline>& lines) {
    std::vector<std::string> kept;
    cadrangstocklengths(line, lines, kept);
    // On this path the note is shown at once instead of being added to the runs report.
    if (const std::string note = rangkeptsizesnote(kept); !note.empty())
      platform::msgbox(note, platform::okonly + platform::information, "Ship Stock");
  };
  // The function input grid's draw choice: the structure placed by a pick and drawn with its
  // bars when the choice asks for them ("DD").
  detailing::functiongridhooks.cadpickstructure = [](const functions::codedline& at) {
    if (!at.valid()) return false;
    if (!activedocument()) {
      platform::msgbox("No drawing is open", platform::okonly + platform::exclamation, "Draw");
      return false;
    }
    auto& state = detailing::cq;
    // The picked code is appended to the trimmed size, so size "12" with code "DD" is passed as
    // "12DD". It is a local copy, and the line's own szgr is not assigned here.
    std::string size = core::trimvariant(at.line().szgr) + state.pickedfunctioncode;
    pickstructure(at, size, core::flagtrue, core::flagfalse, "");
    if (state.pickedentity.empty()) return false;
    store::barline& line = at.line();
    entity* outline = nullptr;
    drawstructureoutline(at.slot, state.pickedpointx, state.pickedpointy, state.pickedstructureangle, line, outline, -1);
    if (!outline) return false;
    if (line.callno >= 1) {
      // This grows the editing side's list; keepstructureplacement below reads from it and grows
      // the drawing side's list itself.
      if (state.callouts.size() <= static_cast<std::size_t>(line.callno)) state.callouts.resize(line.callno + 1u);
      auto& co = state.callouts[static_cast<std::size_t>(line.callno)];
      co.structureplaced = -1;
      co.structurex = state.pickedpointx;
      co.structurey = state.pickedpointy;
      co.structureangle = state.pickedstructureangle;
      co.lengthsideflag = -1;
      co.handle1 = core::padright(outline->handle, 8);
      keepstructureplacement(line.callno);
    }
    if (core::ucase(state.pickedfunctioncode) == "DD") {
      // Local to this choice: lines the dispatcher leaves in it are dropped when the block ends.
      std::vector<store::barline> work(1);
      dispatchstructure(outline, at, work);
    }
    // Cleared so that a later reader does not take this structure for a new pick.
    state.pickedentity = detailing::cadentity{};
    return true;
  };
  // A ring drawn from an arc or picked as "DD".
  functions::ringhooks.calloutarcflag = [](const store::barline& functionline) {
    // haspoint is set from entitylinked in keepstructureplacement. A call number below 1 or past
    // the list answers false.
    const auto& callouts = ca.callouts;
    return functionline.callno >= 1 && static_cast<std::size_t>(functionline.callno) < callouts.size() &&
           callouts[static_cast<std::size_t>(functionline.callno)].haspoint != 0;
  };
  // The code is read when the calculator asks, not when the hook is installed, so it follows the
  // latest pick.
  functions::ringhooks.pickeddd = [] { return core::ucase(detailing::cq.pickedfunctioncode) == "DD"; };
  cq.cadpanelinit = [](store::barline& line, const detailing::cadentity& picked) {
    // A pick that no longer resolves to an entity leaves the line as it was.
    if (entity* e = find(picked)) cadpanelinit(line, *e);
  };
}

}  // namespace cad
