#include "detailing/programhooks.h"

#include <cstdio>

#include "bending/types/bendtypes.h"
#include "bending/types/pins.h"
#include "bending/types/shapes.h"
#include "bending/types/state.h"
#include "core/text.h"
#include "detailing/dimsgrid/dimsgrid.h"
#include "detailing/editing/lineediting.h"
#include "detailing/shutdown.h"
#include "functions/engine/functioncodes.h"
#include "functions/engine/install.h"
#include "functions/inputs/inputslots.h"
#include "units/bendseqfields.h"
#include "lines/bundles.h"
#include "lines/compare.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "settings/parms.h"
#include "data/settingsstate.h"
#include "store/datafile.h"
#include "store/hooks.h"
#include "store/mirror.h"

namespace detailing {
namespace {

const std::string b2 = "\r\n\r\n";

void startupmessage(const std::string& text, const std::string& title) {
  platform::msgbox(text, platform::okonly + platform::exclamation, title);
}

}  // namespace

void installprogramhooks() {
  store::installsettingshooks();
  // A blank line is judged by the line checks' own comparison (which ignores, e.g., a lone
  // coating "B"); it must not call back into store::islineblank.
  store::storehooks.islineblank = [](const store::barline& l) { return lines::islineblank(l); };
  // "Quit TRILK 97?" answered Yes frees this workstation's locks before the program ends.
  installshutdown();
  // The function-code table decides which lines are calculation functions, comments or mesh.
  functions::installfunctionhooks();
  // A function input is read as the screen's length cells are: "--" opens the length
  // calculator, any other text is read in the job's unit.
  functions::inputs::inputhooks.lengthcalcwrap = [](std::string& text) { return lengthcalcwrap(text); };
  installdimsgrid();
  // Bundle quantities and the stock rebar summary of the longest-bar texts.
  lines::installweighthooks();
}

bool programdriveready() {
  if (settings::programdriveconnected()) return true;
  platform::msgbox(settings::programdriveawaytext(), platform::okonly + platform::exclamation + platform::unasked,
                   "TrilkCAD");
  return false;
}

bool loadprogramdata() {
  if (!programdriveready()) return false;
  settings::readparmsfile();
  const std::string parms = settings::parmsfilepath();
  if (!platform::fileexists(parms)) {
    startupmessage("The setup preferences file " + parms + " could not be read or created." + b2 +
                       "TrilkCAD cannot start without it. Check that the folder exists and may "
                       "be written, then start TrilkCAD again.",
                   "Setup Preferences");
    return false;
  }
  // Without a database mirror the record files serve; the user hears once that the setting
  // is ignored.
  store::databasesettingignoredmessage();
  // Writes killed midway on this workstation leave temporary files beside the data files.
  const std::string data = core::trimvariant(settings::gs.datadrive) + "\\TRILK97\\DATA\\";
  for (const char* folder : {"", "REL\\", "BARLISTS\\", "MATERIAL\\", "ESTIMATE\\"})
    platform::removestaletemporaryfiles(data + folder);

  if (platform::fileresult r = materials::loadmaterials(); !r.ok) {
    const std::string path = materials::materialfilepath();
    std::string text = "The materials file " + path + " could not be read.";
    if (!r.error.empty()) text += "\r\n" + r.error;
    startupmessage(text + b2 + "Weights and prices are not available until it can be read.",
                   "TrilkCAD Materials");
  }
  // The pin sizes and the shapes have told the user of any failure, naming the file; the
  // program goes on with what could be read (pins 0, no shop-defined shapes).
  if (!bending::loadpinsizes()) std::fprintf(stderr, "trilkcad: pin sizes not read\n");
  if (!bending::loadshapes(bending::bs.shapes, "")) std::fprintf(stderr, "trilkcad: shapes file not read\n");
  functions::loadfunctioncodetable();
  return true;
}

}  // namespace detailing
