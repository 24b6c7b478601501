#include "detailing/screenhooks.h"

#include "core/files.h"
#include "core/text.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "store/records.h"

namespace detailing {

screenhookset screenhooks;

bool iscommentline(const store::barline& line) {
  const std::string code = core::ucase(core::trimvariant(line.code));
  if (code == "PANL" || code == "DRPR" || code == "COLM" || code == "FCON" || code == "STIF") return false;
  return code == "C" || !core::isblanktext(line.commentexpanded);
}

bool isgeneratedline(store::barline& line) {
  const bool calcfunction = materials::linehasfunctioncode(line) && !iscommentline(line);
  return !calcfunction && line.functiongroup != 0;
}

}  // namespace detailing
