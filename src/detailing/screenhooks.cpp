#include "detailing/screenhooks.h"

#include "core/files.h"
#include "units/lengths.h"
#include "core/text.h"
#include "functions/engine/functioncodes.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "store/records.h"

namespace detailing {

screenhookset screenhooks;

std::int32_t plainlengthtext(std::string& text) {
  const std::string u = core::ucase(text);
  if (u.find('E') != std::string::npos || u.find('D') != std::string::npos) {
    core::playerrorsound();
    return 0;
  }
  return core::parselength(text);
}

bool iscommentline(const store::barline& line) {
  if (functions::traitsofcode(line.code).commentparameters) return false;
  return core::ucase(core::trimvariant(line.code)) == "C" || !core::isblanktext(line.commentexpanded);
}

bool isgeneratedline(store::barline& line) {
  const bool calcfunction = materials::linehasfunctioncode(line) && !iscommentline(line);
  return !calcfunction && line.functiongroup != 0;
}

}  // namespace detailing
