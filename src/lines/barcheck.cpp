/*
 * Runs the check of one bar line as a fixed chain of steps that share one run object. checkbarline
 * fills that object with the line, its type and the unit settings, then calls the steps in order;
 * a step that returns next::stop ends the check. Steps report through fire or warn, and the
 * problem flag is kept apart from the boxes, so a silent check still gives its result. The order
 * matters, since later steps rely on what earlier ones have ruled out or flagged.
 */
#include "lines/barcheck.h"

#include "bending/types/bendtypes.h"
#include "bending/lengths/linelengths.h"
#include "core/files.h"
#include "units/quantities.h"
#include "core/text.h"
#include "lines/barcheck_steps.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "data/settingsstate.h"

namespace lines {

namespace barcheck {

// Compares with the upper-cased type, so the listed types must be written in capitals.
bool run::is(std::initializer_list<const char*> types) const {
  for (const char* t : types)
    if (utype == t) return true;
  return false;
}

void run::warn(const std::string& text) const { warn(text, title()); }

// Leaves the problem flag alone; a step that does not go through fire sets it itself.
void run::warn(const std::string& text, const std::string& boxtitle) const {
  if (!show) return;
  core::playerrorsound();
  platform::msgbox(text, platform::okonly + platform::exclamation, boxtitle);
}

// The flag is set before the box, so it also holds when show is false and nothing appears.
next run::fire(const std::string& text) {
  problem = core::flagtrue;
  warn(text);
  return next::stop;
}

// Works on a by-value copy, so the caller's line keeps its lengths and the two can be compared.
store::barline recomputed(store::barline copy, std::int16_t& err) {
  err = 0;
  bending::computelinelengths(copy, err, 0, 0, 0);
  return copy;
}

// No is the default button: pressing Enter keeps the check on.
bool askturnoff(const std::string& product, const std::string& what, const std::string& boxtitle) {
  const std::string text = "For the duration of this " + product + " session (until you exit " +
                           product + "):" + crlf + crlf + "Do you want to Turn OFF checking of " +
                           what;
  return platform::msgbox(text, platform::yesno + platform::question + platform::defaultbutton2,
                          boxtitle) == platform::resyes;
}

}  // namespace barcheck

void checkbarline(store::barline& line, std::int16_t linenumber, bool showmessages,
                  core::flag& problemfound, bool rechecklengths, bool /*spare*/,
                  core::flag& adjusted) {
  using namespace barcheck;
  problemfound = core::flagfalse;
  const auto& gs = settings::gs;
  const bool estimating = gs.isestimatingmode != 0;

  run r(line, core::numstr(linenumber), showmessages, problemfound, adjusted);
  r.recheck = rechecklengths;
  r.imperial = gs.isimperiallengths != 0;
  // One inch in the job's units: 4 quarter-inches or 25 mm. Step limits are multiples of it.
  r.base = r.imperial ? 4.0 : 25.0;
  r.type = core::trimvariant(line.typ);
  r.utype = core::ucase(r.type);
  r.bent = bending::linehasbendtype(line);
  r.standard = bending::bendtypestandardcode(line.typ);
  r.hasfunctioncode = materials::linehasfunctioncode(line);

  // Checks that need no bend geometry.
  if (!r.hasfunctioncode && core::linetotalpieces(line) != 0 && line.taglen > 0 &&
      sizestep(r) == next::stop)
    return;
  if (!estimating && gs.isbarlistingmode == 0 && r.hasfunctioncode &&
      core::sametextignorecase(line.code, "FPAD") != 0 && fpadstep(r) == next::stop)
    return;
  // Accessories, other materials and function lines without a rebar size end here, quietly.
  if (!materials::isrebarsize(line)) return;
  // Estimating lists get the size check alone.
  if (estimating) return;
  if (!r.bent && straightstep(r) == next::stop) return;
  if (r.bent && r.standard && letterstep(r) == next::stop) return;
  if (r.bent && !(r.type == "FB" && gs.parmsline337 != 0) && dimensioncountstep(r) == next::stop)
    return;
  if (bothhookszerostep(r) == next::stop) return;

  // The shape rules of particular bend types, the right triangles between them.
  if (shapestepsbeforetriangles(r) == next::stop) return;
  if (r.bent && r.standard && trianglestep(r) == next::stop) return;
  if (r.bent && shapestepsaftertriangles(r) == next::stop) return;

  // Hooks, a missing dimension and the J hook; none of them counts as a problem.
  if (r.bent && hashooktableentry(r.utype)) hookstep(r);
  if (r.bent) missingdimensionstep(r);
  if (r.bent && isjhooktype(r)) {
    // A J hook line ends here, so its lengths, quantity and tag limit are not tested.
    jhookstep(r);
    return;
  }

  // Lengths, quantity, galloping cranks, the limit and spirals.
  if (r.bent && r.standard && (rechecklengths || line.taglenentered != 0 || line.cutlenentered != 0) &&
      lengthstep(r) == next::stop)
    return;
  if (zeroquantitystep(r) == next::stop) return;
  // Returns no verdict: the galloping step must still run, as it can withdraw the problem set
  // here.
  emptytagstep(r);
  if (gallopingstep(r) == next::stop) return;
  if (clegsstep(r) == next::stop) return;
  laststep(r);
}

}  // namespace lines
