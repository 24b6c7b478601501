#include "detailing/programhooks.h"

#include "bending/types/bendtypes.h"
#include "bending/types/pins.h"
#include "bending/types/shapes.h"
#include "bending/types/state.h"
#include "core/bendseqfields.h"
#include "lines/compare.h"
#include "materials/materials.h"
#include "platform/files.h"
#include "settings/parms.h"
#include "settings/state.h"
#include "store/datafile.h"
#include "store/hooks.h"

namespace detailing {

void installprogramhooks() {
  store::installsettingshooks();
  settings::parmshook.standardcolorrgb = [](const std::string& name) { return materials::standardcolorrgb(name); };
  settings::parmshook.isvalidlettersfield = [](std::string& text) { return bending::isvalidlettersfield(text); };
  core::dimletterindexhook = [](const std::string& letter) { return bending::dimletterindexab(letter); };
  store::hooks.isedbon = [] { return settings::isedbon(); };
  // A blank line is judged by the line checks' own comparison (which ignores, e.g., a lone
  // coating "B"); it must not call back into store::islineblank.
  store::hooks.islineblank = [](const store::barline& l) { return lines::islineblank(l); };
}

bool loadprogramdata() {
  settings::readparmsfile();
  if (!platform::fileexists(settings::parmsfilepath())) return false;
  materials::loadmaterials();
  bending::loadpinsizes();
  bending::loadshapes(bending::bs.shapes, "");
  return true;
}

}  // namespace detailing
