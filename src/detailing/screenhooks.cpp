/*
 * Holds the hook set that the detailing screen calls through, and two line tests that build on
 * each other: a line with a function code counts as generated only if it passes as a comment.
 */
#include "detailing/screenhooks.h"

#include "core/files.h"
#include "core/text.h"
#include "functions/engine/functioncodes.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "store/records.h"

namespace detailing {

screenhookset screenhooks;

bool iscommentline(const store::barline& line) {
  if (functions::traitsofcode(line.code).commentparameters) return false;
  return core::ucase(core::trimvariant(line.code)) == "C" || !core::isblanktext(line.commentexpanded);
}

bool isgeneratedline(store::barline& line) {
  const bool calcfunction = materials::linehasfunctioncode(line) && !iscommentline(line);
  return !calcfunction && line.functiongroup != 0;
}

}  // namespace detailing
